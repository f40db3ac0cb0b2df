// The charge support patterns: an enemy turns to its support charge
// attacks (charge lists 7, 8 and 9) when it or its side is hurt, and spends
// its whole gauge when its own HP is low.
#include "game/sento/ai/ai_access.h"
#include "game/sento/ai/ai_common.h"
#include "game/sento/ai/ai_funcs.h"

namespace {

// The aimed-at bit that keeps a unit from being served again.
constexpr u32 AIMED_SUPPORT = 0x2;
// The charge attack a first pass never takes as a support charge.
constexpr u16 HELD_CHARGE = 29;
constexpr u32 SUPPORT_LISTS[] = {7, 8, 9};

// The first single-target and the first group item of a charge list; 0
// where it has none.
struct Firsts {
    u32 single = 0, group = 0;
};
Firsts first_items(EeCtx* c, u32 list) {
    Firsts f;
    s32 n = (s32)BlgfChargeList::held(c, list);
    for (s32 k = 0; k < n && !(f.single && f.group); k++) {
        u32 item = BlgfChargeList::item(list, (u32)k);
        u32& slot = BlgfChargeItem::targetMode.get(c, item) < 2 ? f.single : f.group;
        if (!slot) slot = item;
    }
    return f;
}

// Takes the item of list `list` into C when its revise flag allows it now:
// kind 3, class 2, decision 6, the attack's own target, and the weapon of
// its weapon sub-list's first entry (bit 15 = that entry's flag).
bool take(EeCtx* c, u32 self, const SentoLayout& L, u32 e, u32 list, u32 item, u32 cmd) {
    u16 id = BlgfChargeItem::id.get(c, item);
    if (sento_call(c, self, L, L.BLGF_LogicReviseSetFlag, (u32)id, (u32)-1) == 0) return false;
    BlgfLogicCommand::kind.set(c, cmd, 3);
    BlgfLogicCommand::id.set(c, cmd, id);
    BlgfLogicCommand::cls.set(c, cmd, 2);
    BlgfLogicCommand::decision.set(c, cmd, 6);
    sento_call(c, self, L, L.BLGF_LogicReviseTarget, e, item, cmd);
    s8 j = BlgfChargeItem::sublist.get(c, item);
    // A sub-list index past the list's fourteen names no sub-list.
    if (j >= 0 && j < (s8)BlgfChargeList::MAX) {
        u32 first = BlgfWeaponList::item(BlgfChargeList::sublist(list, (u32)j), 0);
        BlgfLogicCommand::id2.set(c, cmd, blgf_flagged_weapon(c, first));
    }
    return true;
}

s32 select_support_charge(EeCtx* c, u32 self, const SentoLayout& L, u32 e, u32 cmd, s32 list) {
    if (BlgfLogicData::aimed.get(c, e) & AIMED_SUPPORT) return 0;
    bool first_pass = BlgfWork::variant.get(c, blgf::work(c, L)) == 0;
    for (u32 g : SUPPORT_LISTS) {
        if (list >= 0) g = (u32)list;
        u32 l = BlgfLogicData::charges(e, g);
        Firsts f = first_items(c, l);
        u32 item = f.single ? f.single : f.group;
        if (item && !(first_pass && BlgfChargeItem::id.get(c, item) == HELD_CHARGE) && take(c, self, L, e, l, item, cmd))
            return 1;
        if (list >= 0) break;
    }
    return 0;
}

bool hp_at_most(EeCtx* c, u32 e, u32 rule) {
    return (s32)BlgfLogicData::hpPercent.get(c, e) <= BlgfPatternRule::threshold.get(c, rule);
}
bool chance(EeCtx* c, u32 self, const SentoLayout& L, u32 rule) {
    return sento_call(c, self, L, L.BLGF_PercentTest, 100u, (u32)BlgfPatternRule::chance.get(c, rule)) == 1;
}

}  // namespace

// (E, R, C): its own HP percent at or below the rule's threshold and the
// rule's chance passed, the first usable support charge of lists 7, 8, 9.
void BLGF_LogicChargeHealSelf_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_LogicChargeHealSelf);
    u32 e = arg(c, 0), rule = arg(c, 1), cmd = arg(c, 2);
    if (!hp_at_most(c, e, rule) || !chance(c, self, L, rule)) return ret(c, 0);
    ret(c, sento_call(c, self, L, L.BLGF_SelectSupportCharge, e, cmd, (u32)-1) == 1 ? 1 : 0);
}

// (E, C, list) -> 1 with a charge attack in C, else 0 with C unchanged.
// Each list offers one candidate: its first single-target item, else its
// first group item. A negative list examines lists 7, 8, 9 in turn; a
// number past the last list names none. Nothing is taken for a unit that
// is already being served (aimed-at bit 0x2), nor charge attack 29 in the
// first pass.
void BLGF_SelectSupportCharge_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_SelectSupportCharge);
    u32 e = arg(c, 0), cmd = arg(c, 1);
    s32 list = arg<s32>(c, 2);
    if (list >= (s32)BlgfLogicData::CHARGE_LISTS) return ret(c, 0);
    ret(c, select_support_charge(c, self, L, e, cmd, list));
}

// (E, R, C): when entries of the enemy side (E among them) are hurt to the
// rule's threshold and not yet served, and the chance passes, a support
// charge of lists 7, 8, 9: with one hurt entry the list's first
// single-target item, with more its first group item (each falling back
// on the other kind).
void BLGF_LogicChargeHealAlly_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_LogicChargeHealAlly);
    u32 e = arg(c, 0), rule = arg(c, 1), cmd = arg(c, 2);
    u32 w = blgf::work(c, L);
    u32 count = blgf::entry_count(c, w), hurt = 0;
    for (u32 i = 0; i < count; i++) {
        u32 other = BlgfWork::entry(w, i);
        if (hp_at_most(c, other, rule) && !(BlgfLogicData::aimed.get(c, other) & AIMED_SUPPORT)) hurt++;
    }
    if (hurt == 0 || !chance(c, self, L, rule)) return ret(c, 0);
    for (u32 g : SUPPORT_LISTS) {
        u32 l = BlgfLogicData::charges(e, g);
        Firsts f = first_items(c, l);
        u32 item = f.single && hurt < 2 ? f.single : (f.group ? f.group : f.single);
        if (item && take(c, self, L, e, l, item, cmd)) return ret(c, 1);
    }
    ret(c, 0);
}

// (E, R, C) -> 0: at or below the rule's HP threshold the whole gauge
// becomes this turn's usable charge level, and the pattern list goes on.
void BLGF_LogicSpendChargeAtLowHp_body(EeCtx* c, const SentoLayout&) {
    u32 e = arg(c, 0), rule = arg(c, 1);
    if (hp_at_most(c, e, rule)) BlgfLogicData::usableCharge.set(c, e, (s16)BlgfLogicData::charge.get(c, e));
    ret(c, 0);
}

SENTO_AI_REGISTER(charge_support, "the charge support patterns", charge_support_funcs);

// The technique support patterns: an enemy spends its turn restoring HP,
// curing an ailment or on a last technique at low HP. Each decides (writes
// the command, marks its targets, answers 1) or leaves everything as it was
// and answers 0, so that the logic driver tries the pattern list's next rule.
#include "game/main/core/glb_data.h"
#include "game/sento/ai/ai_access.h"
#include "game/sento/ai/ai_common.h"
#include "game/sento/ai/ai_funcs.h"

namespace {

constexpr u32 HEAL_LIST = 11, CURE_LISTS[] = {9, 10}, LOW_HP_LIST = 15;
constexpr u32 AIMED_HP = 0x8;
constexpr u16 PILOT_CURABLE = 0xF000;
constexpr u32 VREK_CURABLE = 0xA8540000, AIMED_CURE = 0xA854F000;
constexpr u8 KIND_TECHNIQUE = 2, CLASS_TECHNIQUE = 3, DECIDED_SUPPORT = 3, DECIDED_LOW_HP = 8;

bool is_single(EeCtx* c, u32 item) { return BlgfTechItem::targetMode.get(c, item) < 2; }

// The first item of a list aiming at one unit (single) or at a side; 0 none.
u32 first_item(EeCtx* c, u32 list, bool single) {
    for (s32 k = 0, n = (s32)BlgfTechList::held(c, list); k < n; k++) {
        u32 it = BlgfTechList::item(list, (u32)k);
        if (is_single(c, it) == single) return it;
    }
    return 0;
}

bool curable(EeCtx* c, u32 e) {
    return (BlgfLogicData::pilotBits.get(c, e) & PILOT_CURABLE) || (BlgfLogicData::vrekBits.get(c, e) & VREK_CURABLE);
}
// The rule's trigger on the entry's HP percent (a signed comparison).
bool hp_low(EeCtx* c, u32 e, u32 rule) {
    return (s32)BlgfLogicData::hpPercent.get(c, e) <= (s32)BlgfPatternRule::threshold.get(c, rule);
}
bool chance(EeCtx* c, u32 self, const SentoLayout& L, u32 rule) {
    return sento_call(c, self, L, L.BLGF_PercentTest, 100, (s32)BlgfPatternRule::chance.get(c, rule)) == 1;
}

void write_command(EeCtx* c, u32 cmd, u8 target, u16 id, u8 decision) {
    BlgfLogicCommand::kind.set(c, cmd, KIND_TECHNIQUE);
    BlgfLogicCommand::target.set(c, cmd, target);
    BlgfLogicCommand::id.set(c, cmd, id);
    BlgfLogicCommand::cls.set(c, cmd, CLASS_TECHNIQUE);
    BlgfLogicCommand::decision.set(c, cmd, decision);
}
// The decided support technique: the command, its target fitted to the
// technique's area (a group technique aims at the whole enemy side) and the
// mark on every unit it covers; answers 1.
void decide(EeCtx* c, u32 self, const SentoLayout& L, u32 e, u32 cmd, u8 target, u16 id, u32 bits) {
    write_command(c, cmd, target, id, DECIDED_SUPPORT);
    blgf::fit_technique_area(c, self, L, e, id, cmd);
    sento_call(c, self, L, L.BLGF_AddTargetState, cmd, bits);
    ret(c, 1);
}
u8 self_code(EeCtx* c, u32 e) { return (u8)(BLGF_ENEMY0 + BlgfLogicData::index.get(c, e)); }

}  // namespace

// (E, R, C): E heals itself when its HP percent is at most the rule's
// threshold, the chance hits and no other enemy heals it already.
void BLGF_LogicTechnicHealSelf_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_LogicTechnicHealSelf);
    u32 e = arg(c, 0), rule = arg(c, 1), cmd = arg(c, 2);
    if (!hp_low(c, e, rule) || !chance(c, self, L, rule)) return ret(c, 0);
    // The mark is looked at only after the draw.
    if (BlgfLogicData::aimed.get(c, e) & AIMED_HP) return ret(c, 0);
    u32 list = BlgfLogicData::techs(e, HEAL_LIST);
    u32 it = first_item(c, list, true);
    if (!it) it = first_item(c, list, false);
    if (!it) return ret(c, 0);
    decide(c, self, L, e, cmd, self_code(c, e), BlgfTechItem::id.get(c, it), AIMED_HP);
}

// (E, R, C): E heals the enemy-side unit with the lowest HP percent among
// those at or below the threshold that no one heals yet (E itself
// included); with two or more of them a group technique goes first.
void BLGF_LogicTechnicHealAlly_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_LogicTechnicHealAlly);
    u32 e = arg(c, 0), rule = arg(c, 1), cmd = arg(c, 2);
    u32 w = blgf::work(c, L);
    s32 candidates = 0, lowest = 0x7FFFFFFF, kept = 0;
    for (s32 i = 0, n = (s32)blgf::entry_count(c, w); i < n; i++) {
        u32 x = BlgfWork::entry(w, (u32)i);
        if (!hp_low(c, x, rule) || (BlgfLogicData::aimed.get(c, x) & AIMED_HP)) continue;
        candidates++;
        s32 hp = BlgfLogicData::hpPercent.get(c, x);
        if (hp < lowest) lowest = hp, kept = i;
    }
    if (candidates == 0 || !chance(c, self, L, rule)) return ret(c, 0);
    u32 list = BlgfLogicData::techs(e, HEAL_LIST);
    u32 it = first_item(c, list, true);
    if (!it || candidates >= 2) {
        u32 group = first_item(c, list, false);
        if (group) it = group;
        if (!it) return ret(c, 0);
    }
    decide(c, self, L, e, cmd, (u8)(BLGF_ENEMY0 + kept), BlgfTechItem::id.get(c, it), AIMED_HP);
}

// (E, R, C): E cures its own ailment with the first technique of list 9,
// then list 10, that the target test accepts (single-target ones first).
void BLGF_LogicTechnicCureSelf_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_LogicTechnicCureSelf);
    u32 e = arg(c, 0), rule = arg(c, 1), cmd = arg(c, 2);
    if (!curable(c, e) || !chance(c, self, L, rule)) return ret(c, 0);
    if (BlgfLogicData::aimed.get(c, e) & AIMED_CURE) return ret(c, 0);
    u8 code = self_code(c, e);
    for (u32 g : CURE_LISTS) {
        u32 list = BlgfLogicData::techs(e, g);
        for (bool single : {true, false})
            for (s32 k = 0, n = (s32)BlgfTechList::held(c, list); k < n; k++) {
                u32 it = BlgfTechList::item(list, (u32)k);
                if (is_single(c, it) != single) continue;
                u16 id = BlgfTechItem::id.get(c, it);
                u32 bits = (u32)sento_call(c, self, L, L.BLGF_QueryTechnicTarget, e, (u32)id, (u32)code, 0u, (u32)-1);
                if (bits) return decide(c, self, L, e, cmd, code, id, bits);
            }
    }
    ret(c, 0);
}

// (E, R, C): E cures an enemy-side unit (itself included) that has a
// curable ailment no one cures yet; the target test picks the unit. With
// two or more such units an accepted group technique goes first.
void BLGF_LogicTechnicCureAlly_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_LogicTechnicCureAlly);
    u32 e = arg(c, 0), rule = arg(c, 1), cmd = arg(c, 2);
    u32 w = blgf::work(c, L);
    s32 ailing = 0;
    for (s32 i = 0, n = (s32)blgf::entry_count(c, w); i < n; i++) {
        u32 x = BlgfWork::entry(w, (u32)i);
        if (curable(c, x) && !(BlgfLogicData::aimed.get(c, x) & AIMED_CURE)) ailing++;
    }
    if (ailing == 0 || !chance(c, self, L, rule)) return ret(c, 0);
    GuestFrame f(c, 4);
    u32 index_at = f.addr(0);
    struct Taken { u16 id; u32 bits; s32 index; };
    // The first item of one kind the test accepts for the enemy side.
    auto first_accepted = [&](u32 list, bool single, Taken& t) {
        for (s32 k = 0, n = (s32)BlgfTechList::held(c, list); k < n; k++) {
            u32 it = BlgfTechList::item(list, (u32)k);
            if (is_single(c, it) != single) continue;
            u16 id = BlgfTechItem::id.get(c, it);
            u32 bits = (u32)sento_call(c, self, L, L.BLGF_QueryTechnicTarget, e, (u32)id, (u32)BLGF_ALL_ENEMIES,
                                       index_at, (u32)-1);
            if (bits) {
                t = {id, bits, ld<s32>(c, index_at)};
                return true;
            }
        }
        return false;
    };
    for (u32 g : CURE_LISTS) {
        u32 list = BlgfLogicData::techs(e, g);
        Taken single{}, group{};
        bool has_single = first_accepted(list, true, single);
        const Taken* t = nullptr;
        if ((!has_single || ailing >= 2) && first_accepted(list, false, group)) t = &group;
        else if (has_single) t = &single;
        if (t) return decide(c, self, L, e, cmd, (u8)(BLGF_ENEMY0 + t->index), t->id, t->bits);
    }
    ret(c, 0);
}

// (E, R, C): at or below the threshold, and when the chance hits, E spends
// its turn on the first technique of list 15 (single-target first); a group
// technique aims at the whole enemy side. No target fitting, no mark.
void BLGF_LogicLowHpTechnicSelf_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_LogicLowHpTechnicSelf);
    u32 e = arg(c, 0), rule = arg(c, 1), cmd = arg(c, 2);
    if (!hp_low(c, e, rule) || !chance(c, self, L, rule)) return ret(c, 0);
    u32 list = BlgfLogicData::techs(e, LOW_HP_LIST);
    u32 it = first_item(c, list, true);
    if (!it) it = first_item(c, list, false);
    if (!it) return ret(c, 0);
    write_command(c, cmd, is_single(c, it) ? self_code(c, e) : BLGF_ALL_ENEMIES, BlgfTechItem::id.get(c, it),
                  DECIDED_LOW_HP);
    ret(c, 1);
}

SENTO_AI_REGISTER(technique_support, "the technique support patterns", technique_support_funcs);

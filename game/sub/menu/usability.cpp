// The item and technique usability: which top commands are enabled, which
// items and techniques may be used from the sub-menu and on which party
// slot, and the effect of the modification items. Every check answers 0
// when allowed and -1 when refused, and keeps no state of its own.
#include "game/dispatch_table.h"
#include "game/dll_main_calls.h"
#include "game/sub/menu/menu_funcs.h"

using namespace sub_target_rule;

namespace {

constexpr u32 VREK_DOWN = 0x40, VREK_CODE0 = 0x1;
constexpr u16 CHAR_CODE45 = 0x30;
constexpr u8 EMPTY_SLOT = 0xFF;
constexpr u16 NO_ENTRY = 0xFFFF;
constexpr u16 FIRST_RULED_ITEM = 852, LAST_RULED_ITEM = 890;
constexpr u16 FIRST_RULED_TECH = 18, LAST_RULED_TECH = 62;
constexpr u16 FIRST_KAIZO_ITEM = 885, LAST_KAIZO_ITEM = 890;
constexpr u32 TECH_LIST = 28;
constexpr u8 UNCOUNTED_TECH_KIND = 14;
constexpr u8 KAIZO_LEVELS = 8;
constexpr u8 CLASS_USABLE = 0, CLASS_EQUIPMENT = 1;
constexpr u8 MODE_MAP = 2, MODE_4 = 4, MODE_BATTLE = 5;
constexpr u16 EVT_TOWN_BAR = 78, EVT_MODE4_BAR = 81;

// What the target rules read of the target slot.
struct Target {
    u32 v;   // Vrek ailments
    u16 ch;  // pilot ailments
    s16 hp, tp, max_hp, max_tp;
    u32 vrek;
    bool down() const { return (v & VREK_DOWN) != 0; }
};
Target read_target(EeCtx* c, const SubSlotRecs& r) {
    return {GlbPartyMemberRec::vrekJyotai.get(c, r.member), GlbPartyMemberRec::charJyotai.get(c, r.member),
            GlbPartyMemberRec::hp.get(c, r.member),         GlbPartyMemberRec::tp.get(c, r.member),
            GlbVrekRec::maxHp.get(c, r.vrek),               GlbPilotRec::maxTp.get(c, r.pilot),
            r.vrek};
}

// Whether some occupied slot holds a member that `pick` accepts.
template <class F>
bool any_member(EeCtx* c, F pick) {
    for (u32 s = 0; s < GLB_SLOTS; s++) {
        SubSlotRecs r = sub_slot_recs(c, s);
        if (r.ok && pick(GlbPartyMemberRec::vrekJyotai.get(c, r.member), GlbPartyMemberRec::charJyotai.get(c, r.member)))
            return true;
    }
    return false;
}

bool evt_clear(EeCtx* c, u32 self, u16 n) { return call<s32>(c, self, dll_main_calls.EvtGetHensu, (u32)n) == 0; }

// The cases of the three dispatch tables: the item check has every rule,
// the technique check only the rules techniques have, the modification
// items every effect.
constexpr bool items_only(TargetRule r) {
    return r == TP_RECOVERY || r == PARTY_CURE_VREK || r == KAIZO_LEVEL_0 || r == KAIZO_LEVEL_1 || r == KAIZO_LEVEL_2;
}
static_assert(std::size(SUB_ITEM_TARGET_CASES) == TARGET_RULES);
static_assert(std::size(SUB_TECH_TARGET_CASES) == std::size(SUB_TECH_TARGET_RULES) &&
              std::size(SUB_TECH_TARGET_RULES) == TARGET_RULES - 5 && [] {
                  for (TargetRule r : SUB_TECH_TARGET_RULES)
                      if (items_only(r)) return false;
                  return true;
              }());
static_assert(std::size(SUB_KAIZO_EFFECT_CASES) == sub_kaizo_effect::KAIZO_EFFECTS);

// The answer of a target rule for an item (tech false) or a technique.
s32 rule_answer(EeCtx* c, u32 self, TargetRule rule, const Target& t, bool tech) {
    bool ok = false;
    u8 mode = GAME_ModeNow.get(c);
    switch (rule) {
    case HP_RECOVERY: ok = !t.down() && (s32)t.max_hp - (s32)t.hp > 0; break;
    case TP_RECOVERY: ok = !t.down() && (s32)t.max_tp - (s32)t.tp > 0; break;
    case REVIVAL: ok = t.down(); break;
    case CURE_VREK_0: ok = !t.down() && (t.v & VREK_CODE0); break;
    case CURE_VREK_ALL: ok = t.v != 0; break;
    case CURE_PILOT_45: ok = !t.down() && (t.ch & CHAR_CODE45); break;
    case CURE_PILOT_ALL: ok = !t.down() && t.ch != 0; break;
    case PARTY_CURE_VREK:
        ok = any_member(c, [](u32 v, u16) { return v != 0; });
        break;
    case PARTY_CURE_PILOT:
        ok = tech ? any_member(c, [](u32 v, u16 ch) { return !(v & VREK_DOWN) && ch != 0; })
                  : any_member(c, [](u32, u16 ch) { return ch != 0; });
        break;
    case MODE_4_ONLY: ok = mode == MODE_4 && evt_clear(c, self, EVT_MODE4_BAR); break;
    case TOWN_TRAVEL:
        ok = GlbTownSelectBits.get(c) != 0 && mode == MODE_MAP && evt_clear(c, self, EVT_TOWN_BAR);
        break;
    case MODES_2_4: ok = mode == MODE_MAP || mode == MODE_4; break;
    case KAIZO_LEVEL_0:
    case KAIZO_LEVEL_1:
    case KAIZO_LEVEL_2:
        ok = !t.down() && GlbVrekRec::levels.get(c, t.vrek, (u32)(rule - KAIZO_LEVEL_0)) < KAIZO_LEVELS;
        break;
    case NEVER:
    case TARGET_RULES: ok = false; break;
    }
    return ok ? 0 : -1;
}

// The answer 0 at the first occupied slot that `target_ok` accepts, else -1.
template <class F>
s32 first_target(EeCtx* c, F target_ok) {
    for (u32 s = 0; s < GLB_SLOTS; s++) {
        if (GlbBattleSlot.get(c, s) == EMPTY_SLOT) continue;
        if (target_ok(s) == 0) return 0;
    }
    return -1;
}

}  // namespace

// (): 0 when the inventory list holds any item, usable or not.
void SubWinNaibu_ItemCmdChk_body(EeCtx* c, const SubMenuLayout&) {
    for (u32 i = 0; i < GLB_ITEMS; i++)
        if (GlbInventoryItem.get(c, i) != NO_ENTRY) return ret(c, 0);
    ret(c, -1);
}

// (): 0 when some member's TP pays for a technique of its list that the
// command counts; always -1 during a battle. Down members count too.
void SubWinNaibu_TechCmdChk_body(EeCtx* c, const SubMenuLayout&) {
    if (GAME_ModeNow.get(c) == MODE_BATTLE) return ret(c, -1);
    for (u32 s = 0; s < GLB_SLOTS; s++) {
        SubSlotRecs r = sub_slot_recs(c, s);
        if (!r.ok) continue;
        s16 tp = GlbPartyMemberRec::tp.get(c, r.member);
        for (u32 i = 0; i < TECH_LIST; i++) {
            u16 t = GlbPilotRec::techs.get(c, r.pilot, i);
            if (t == NO_ENTRY) break;
            if (t >= GlbTechRec::COUNT) continue;  // no record to pay for
            u32 rec = GlbTechRec::at(t);
            if ((s32)GlbTechRec::tpCost.get(c, rec) <= (s32)tp && GlbTechRec::techKind.get(c, rec) != UNCOUNTED_TECH_KIND)
                return ret(c, 0);
        }
    }
    ret(c, -1);
}

// (): 0 when the inventory list holds an equipment piece, whether or not it
// fits anywhere.
void SubWinNaibu_SobiCmdChk_body(EeCtx* c, const SubMenuLayout&) {
    for (u32 i = 0; i < GLB_ITEMS; i++) {
        u16 n = GlbInventoryItem.get(c, i);
        if (n < GlbItemRec::COUNT && GlbItemRec::itemClass.get(c, GlbItemRec::at(n)) == CLASS_EQUIPMENT)
            return ret(c, 0);
    }
    ret(c, -1);
}

// (): 0 when two or more party slots are occupied.
void SubWinNaibu_ChangeCmdChk_body(EeCtx* c, const SubMenuLayout&) {
    u32 n = 0;
    for (u32 s = 0; s < GLB_SLOTS; s++)
        if (GlbBattleSlot.get(c, s) != EMPTY_SLOT) n++;
    ret(c, n >= 2 ? 0 : -1);
}

// (item): 0 when the usable item may be used from the current game mode:
// outside battle (modes 2-4) use kinds 0 and 1 with some valid target,
// in battle (mode 5) use kinds 0 and 2 without any target or count test.
void SubWinNaibu_ItemUseChk_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SubWinNaibu_ItemUseChk);
    u16 n = arg<u16>(c, 0);
    // An item number without a record (0xFFFF among them) is no usable item.
    if (n >= GlbItemRec::COUNT) return ret(c, -1);
    u32 item = GlbItemRec::at(n);
    if (GlbItemRec::itemClass.get(c, item) != CLASS_USABLE) return ret(c, -1);
    u8 k = GlbUseItemRec::useKind.get(c, GlbUseItemRec::at(GlbItemRec::index.get(c, item)));
    u8 mode = GAME_ModeNow.get(c);
    if (mode < MODE_MAP) return ret(c, -1);
    if (mode < MODE_BATTLE) {
        if (k >= 2) return ret(c, -1);
        return ret(c, first_target(c, [&](u32 s) {
                       return sub_call(c, self, L, L.SubWinNaibu_SelectItemTaishoChk, (u32)n, s);
                   }));
    }
    if (mode == MODE_BATTLE) return ret(c, k == 0 || k == 2 ? 0 : -1);
    ret(c, -1);
}

// (item, slot): 0 when the slot is a valid target of the held item under
// the item's rule (items 852-890 only).
void SubWinNaibu_SelectItemTaishoChk_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SubWinNaibu_SelectItemTaishoChk);
    u16 n = arg<u16>(c, 0);
    u8 slot = arg<u8>(c, 1);
    // The count table has an entry per item record; no other number is
    // held (nor ruled).
    if (n >= GLB_ITEMS || GlbInventoryNum.get(c, n) == 0) return ret(c, -1);
    SubSlotRecs r = sub_slot_recs(c, slot);
    if (!r.ok) return ret(c, -1);
    Target t = read_target(c, r);
    if (n < FIRST_RULED_ITEM || n > LAST_RULED_ITEM) return ret(c, -1);
    u32 rule = table_case(c, L, L.SubWinNaibu_ItemTaishoTbl, n - FIRST_RULED_ITEM, SUB_ITEM_TARGET_CASES) - 1;
    ret(c, rule_answer(c, self, (TargetRule)rule, t, false));
}

// (user, technique): 0 when some occupied slot is a valid target; neither
// the game mode nor the technique's kind is looked at.
void SubWinNaibu_TechUseChk_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SubWinNaibu_TechUseChk);
    u8 user = arg<u8>(c, 0);
    u16 tech = arg<u16>(c, 1);
    ret(c, first_target(c, [&](u32 s) {
            return sub_call(c, self, L, L.SubWinNaibu_SelectTechTaishoChk, (u32)user, (u32)tech, s);
        }));
}

// (user, technique, slot): 0 when the user's TP pays the technique's cost
// and the slot is a valid target under the technique's rule (techniques
// 18-62 only).
void SubWinNaibu_SelectTechTaishoChk_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SubWinNaibu_SelectTechTaishoChk);
    u8 user = arg<u8>(c, 0);
    u16 tech = arg<u16>(c, 1);
    u8 slot = arg<u8>(c, 2);
    // An empty user slot pays for nothing; a number outside the ruled ones
    // is refused before its (possibly missing) record is read.
    SubSlotRecs u = sub_slot_recs(c, user);
    if (!u.ok || tech < FIRST_RULED_TECH || tech > LAST_RULED_TECH) return ret(c, -1);
    if ((s32)GlbPartyMemberRec::tp.get(c, u.member) < (s32)GlbTechRec::tpCost.get(c, GlbTechRec::at(tech)))
        return ret(c, -1);
    SubSlotRecs r = sub_slot_recs(c, slot);
    if (!r.ok) return ret(c, -1);
    Target t = read_target(c, r);
    u32 k = table_case(c, L, L.SubWinNaibu_TechTaishoTbl, tech - FIRST_RULED_TECH, SUB_TECH_TARGET_CASES) - 1;
    ret(c, rule_answer(c, self, SUB_TECH_TARGET_RULES[k], t, true));
}

// (item, slot): the effect of a modification item (885-890) on a party
// unit: one level step of maximum HP, of melee and shooting, or of speed,
// from the base values of the Vrek's body part; the level byte then grows
// by one. The additions are 16-bit and unclamped.
void SubWinNaibu_ItemUse_body(EeCtx* c, const SubMenuLayout& L) {
    using namespace sub_kaizo_effect;
    u32 self = L.at(c, L.SubWinNaibu_ItemUse);
    u16 n = arg<u16>(c, 0);
    u8 slot = arg<u8>(c, 1);
    if (n < FIRST_KAIZO_ITEM || n > LAST_KAIZO_ITEM) return;
    u8 effect = (u8)(table_case(c, L, L.SubWinNaibu_ItemUseTbl, n - FIRST_KAIZO_ITEM, SUB_KAIZO_EFFECT_CASES) - 1);
    // Only a player-side unit is changed: an empty slot, an enemy or the
    // whole-party target 255 changes nothing.
    if (sub_call(c, self, L, L.TekiMikataHantei, (u32)slot) != 1) return;
    if (effect == NONE) return;
    SubSlotRecs r = sub_slot_recs(c, slot);
    if (!r.ok) return;
    u16 body = GlbVrekRec::parts.get(c, r.vrek, 0);
    if (body >= GlbItemRec::COUNT) {
        rt_log("sub", "SubWinNaibu_ItemUse: the Vrek of slot %u has no body part (%04X): item %u changes nothing", slot,
               body, n);
        return;
    }
    u32 part = GlbPartsRec::at(GlbItemRec::index.get(c, GlbItemRec::at(body)));
    u32 level = (u32)(effect - LEVEL_0);
    u8 lv = GlbVrekRec::levels.get(c, r.vrek, level);
    auto gain = [&](const Field<s16>& base, s32 kind) {
        return sub_call(c, self, L, L.ComonNaibu_CulcKaizoParam, (u32)(u16)base.get(c, part), (u32)lv, kind);
    };
    auto grow = [&](const Field<s16>& f, s32 g) { f.set(c, r.vrek, (s16)(u16)((u32)(u16)f.get(c, r.vrek) + (u32)g)); };
    switch (effect) {
    case LEVEL_0: {
        s32 g = gain(GlbPartsRec::hp, 0);
        s16 hp = GlbPartyMemberRec::hp.get(c, r.member), max = GlbVrekRec::maxHp.get(c, r.vrek);
        s32 now = sub_call(c, self, L, L.ComonNaibu_CulcHpUp, (s32)hp, (s32)max, (s32)(s16)g);
        GlbPartyMemberRec::hp.set(c, r.member, (s16)now);
        grow(GlbVrekRec::maxHp, g);
        break;
    }
    case LEVEL_1:
        grow(GlbVrekRec::melee, gain(GlbPartsRec::melee, 1));
        grow(GlbVrekRec::shooting, gain(GlbPartsRec::shooting, 1));
        break;
    case LEVEL_2: grow(GlbVrekRec::speed, gain(GlbPartsRec::speed, 2)); break;
    default: break;
    }
    GlbVrekRec::levels.set(c, r.vrek, level, (u8)(lv + 1));
}

SUBMENU_REGISTER(usability, "the item and technique usability", usability_funcs);

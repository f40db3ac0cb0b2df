// The rows of the item and technique usability: its module data, tables, their case labels
// and call words (no offsets known).
#pragma once
#include "game/main/core/glb_data.h"

// The target rules of the two target checks: which condition makes a
// party slot a valid target of an item or a technique.
namespace sub_target_rule {
enum TargetRule : u8 {
    HP_RECOVERY,       // not down, HP below the maximum
    TP_RECOVERY,       // not down, TP below the maximum (items only)
    REVIVAL,           // down
    CURE_VREK_0,       // not down, Vrek ailment bit 0
    CURE_VREK_ALL,     // any Vrek ailment bit, down included
    CURE_PILOT_45,     // not down, pilot ailment bit 4 or 5
    CURE_PILOT_ALL,    // not down, any pilot ailment bit
    PARTY_CURE_VREK,   // some member has a Vrek ailment (items only)
    PARTY_CURE_PILOT,  // some member has a pilot ailment (techniques: a member not down)
    MODE_4_ONLY,       // game mode 4, event variable 81 clear
    TOWN_TRAVEL,       // a town to reach, game mode 2, event variable 78 clear
    MODES_2_4,         // game mode 2 or 4
    KAIZO_LEVEL_0,     // not down, modification level 0 below 8 (items only)
    KAIZO_LEVEL_1,     // not down, modification level 1 below 8 (items only)
    KAIZO_LEVEL_2,     // not down, modification level 2 below 8 (items only)
    NEVER,
    TARGET_RULES
};
}  // namespace sub_target_rule

// The effects of the modification items.
namespace sub_kaizo_effect {
enum KaizoEffect : u8 {
    NONE,    // no effect, the level stays
    LEVEL_0, // maximum HP (and the current HP in proportion)
    LEVEL_1, // melee and shooting
    LEVEL_2, // speed
    KAIZO_EFFECTS
};
}  // namespace sub_kaizo_effect

struct SubUsabilityRows {
    // The dispatch tables: the jump tables of compiled switches, a word per
    // index holding the address of the case label it selects (the labels
    // below).
    //   u32[39] by item number - 852: the target rule of each usable item;
    Off SubWinNaibu_ItemTaishoTbl{"SubWinNaibu_SelectItemTaishoChk rule table"};
    //   u32[45] by technique number - 18: the target rule of each technique;
    Off SubWinNaibu_TechTaishoTbl{"SubWinNaibu_SelectTechTaishoChk rule table"};
    //   u32[6] by item number - 885: the effect of each modification item.
    Off SubWinNaibu_ItemUseTbl{"SubWinNaibu_ItemUse effect table"};
};

// The case labels of the tables above, each the place of its case's code in
// the image: the item check's sixteen rules (in the order of TargetRule),
// the technique check's eleven (the rules techniques have, in the same
// order) and the four effects (KaizoEffect).
struct SubUsabilityCaseRows {
    Off SubWinNaibu_SelectItemTaishoChk_HpRecovery{"SubWinNaibu_SelectItemTaishoChk rule HP recovery"};
    Off SubWinNaibu_SelectItemTaishoChk_TpRecovery{"SubWinNaibu_SelectItemTaishoChk rule TP recovery"};
    Off SubWinNaibu_SelectItemTaishoChk_Revival{"SubWinNaibu_SelectItemTaishoChk rule revival"};
    Off SubWinNaibu_SelectItemTaishoChk_CureVrek0{"SubWinNaibu_SelectItemTaishoChk rule Vrek ailment 0"};
    Off SubWinNaibu_SelectItemTaishoChk_CureVrekAll{"SubWinNaibu_SelectItemTaishoChk rule all Vrek ailments"};
    Off SubWinNaibu_SelectItemTaishoChk_CurePilot45{"SubWinNaibu_SelectItemTaishoChk rule pilot ailments 4 and 5"};
    Off SubWinNaibu_SelectItemTaishoChk_CurePilotAll{"SubWinNaibu_SelectItemTaishoChk rule all pilot ailments"};
    Off SubWinNaibu_SelectItemTaishoChk_PartyCureVrek{"SubWinNaibu_SelectItemTaishoChk rule party Vrek ailments"};
    Off SubWinNaibu_SelectItemTaishoChk_PartyCurePilot{"SubWinNaibu_SelectItemTaishoChk rule party pilot ailments"};
    Off SubWinNaibu_SelectItemTaishoChk_Mode4Only{"SubWinNaibu_SelectItemTaishoChk rule mode 4 only"};
    Off SubWinNaibu_SelectItemTaishoChk_TownTravel{"SubWinNaibu_SelectItemTaishoChk rule town travel"};
    Off SubWinNaibu_SelectItemTaishoChk_Modes24{"SubWinNaibu_SelectItemTaishoChk rule modes 2 and 4"};
    Off SubWinNaibu_SelectItemTaishoChk_KaizoLevel0{"SubWinNaibu_SelectItemTaishoChk rule modification level 0"};
    Off SubWinNaibu_SelectItemTaishoChk_KaizoLevel1{"SubWinNaibu_SelectItemTaishoChk rule modification level 1"};
    Off SubWinNaibu_SelectItemTaishoChk_KaizoLevel2{"SubWinNaibu_SelectItemTaishoChk rule modification level 2"};
    Off SubWinNaibu_SelectItemTaishoChk_Never{"SubWinNaibu_SelectItemTaishoChk rule never"};
    Off SubWinNaibu_SelectTechTaishoChk_HpRecovery{"SubWinNaibu_SelectTechTaishoChk rule HP recovery"};
    Off SubWinNaibu_SelectTechTaishoChk_Revival{"SubWinNaibu_SelectTechTaishoChk rule revival"};
    Off SubWinNaibu_SelectTechTaishoChk_CureVrek0{"SubWinNaibu_SelectTechTaishoChk rule Vrek ailment 0"};
    Off SubWinNaibu_SelectTechTaishoChk_CureVrekAll{"SubWinNaibu_SelectTechTaishoChk rule all Vrek ailments"};
    Off SubWinNaibu_SelectTechTaishoChk_CurePilot45{"SubWinNaibu_SelectTechTaishoChk rule pilot ailments 4 and 5"};
    Off SubWinNaibu_SelectTechTaishoChk_CurePilotAll{"SubWinNaibu_SelectTechTaishoChk rule all pilot ailments"};
    Off SubWinNaibu_SelectTechTaishoChk_PartyCurePilot{"SubWinNaibu_SelectTechTaishoChk rule party pilot ailments"};
    Off SubWinNaibu_SelectTechTaishoChk_Mode4Only{"SubWinNaibu_SelectTechTaishoChk rule mode 4 only"};
    Off SubWinNaibu_SelectTechTaishoChk_TownTravel{"SubWinNaibu_SelectTechTaishoChk rule town travel"};
    Off SubWinNaibu_SelectTechTaishoChk_Modes24{"SubWinNaibu_SelectTechTaishoChk rule modes 2 and 4"};
    Off SubWinNaibu_SelectTechTaishoChk_Never{"SubWinNaibu_SelectTechTaishoChk rule never"};
    Off SubWinNaibu_ItemUse_NoEffect{"SubWinNaibu_ItemUse effect none"};
    Off SubWinNaibu_ItemUse_Level0{"SubWinNaibu_ItemUse effect level 0"};
    Off SubWinNaibu_ItemUse_Level1{"SubWinNaibu_ItemUse effect level 1"};
    Off SubWinNaibu_ItemUse_Level2{"SubWinNaibu_ItemUse effect level 2"};
};

// The case labels of each dispatch table in the order of their numbers:
// entry k is the label of case k + 1.
inline constexpr const Off SubUsabilityCaseRows::* const SUB_ITEM_TARGET_CASES[] = {
    &SubUsabilityCaseRows::SubWinNaibu_SelectItemTaishoChk_HpRecovery,
    &SubUsabilityCaseRows::SubWinNaibu_SelectItemTaishoChk_TpRecovery,
    &SubUsabilityCaseRows::SubWinNaibu_SelectItemTaishoChk_Revival,
    &SubUsabilityCaseRows::SubWinNaibu_SelectItemTaishoChk_CureVrek0,
    &SubUsabilityCaseRows::SubWinNaibu_SelectItemTaishoChk_CureVrekAll,
    &SubUsabilityCaseRows::SubWinNaibu_SelectItemTaishoChk_CurePilot45,
    &SubUsabilityCaseRows::SubWinNaibu_SelectItemTaishoChk_CurePilotAll,
    &SubUsabilityCaseRows::SubWinNaibu_SelectItemTaishoChk_PartyCureVrek,
    &SubUsabilityCaseRows::SubWinNaibu_SelectItemTaishoChk_PartyCurePilot,
    &SubUsabilityCaseRows::SubWinNaibu_SelectItemTaishoChk_Mode4Only,
    &SubUsabilityCaseRows::SubWinNaibu_SelectItemTaishoChk_TownTravel,
    &SubUsabilityCaseRows::SubWinNaibu_SelectItemTaishoChk_Modes24,
    &SubUsabilityCaseRows::SubWinNaibu_SelectItemTaishoChk_KaizoLevel0,
    &SubUsabilityCaseRows::SubWinNaibu_SelectItemTaishoChk_KaizoLevel1,
    &SubUsabilityCaseRows::SubWinNaibu_SelectItemTaishoChk_KaizoLevel2,
    &SubUsabilityCaseRows::SubWinNaibu_SelectItemTaishoChk_Never,
};
inline constexpr const Off SubUsabilityCaseRows::* const SUB_TECH_TARGET_CASES[] = {
    &SubUsabilityCaseRows::SubWinNaibu_SelectTechTaishoChk_HpRecovery,
    &SubUsabilityCaseRows::SubWinNaibu_SelectTechTaishoChk_Revival,
    &SubUsabilityCaseRows::SubWinNaibu_SelectTechTaishoChk_CureVrek0,
    &SubUsabilityCaseRows::SubWinNaibu_SelectTechTaishoChk_CureVrekAll,
    &SubUsabilityCaseRows::SubWinNaibu_SelectTechTaishoChk_CurePilot45,
    &SubUsabilityCaseRows::SubWinNaibu_SelectTechTaishoChk_CurePilotAll,
    &SubUsabilityCaseRows::SubWinNaibu_SelectTechTaishoChk_PartyCurePilot,
    &SubUsabilityCaseRows::SubWinNaibu_SelectTechTaishoChk_Mode4Only,
    &SubUsabilityCaseRows::SubWinNaibu_SelectTechTaishoChk_TownTravel,
    &SubUsabilityCaseRows::SubWinNaibu_SelectTechTaishoChk_Modes24,
    &SubUsabilityCaseRows::SubWinNaibu_SelectTechTaishoChk_Never,
};
// The rule of each technique case, in the order of its labels.
inline constexpr sub_target_rule::TargetRule SUB_TECH_TARGET_RULES[] = {
    sub_target_rule::HP_RECOVERY,      sub_target_rule::REVIVAL,        sub_target_rule::CURE_VREK_0,
    sub_target_rule::CURE_VREK_ALL,    sub_target_rule::CURE_PILOT_45,  sub_target_rule::CURE_PILOT_ALL,
    sub_target_rule::PARTY_CURE_PILOT, sub_target_rule::MODE_4_ONLY,    sub_target_rule::TOWN_TRAVEL,
    sub_target_rule::MODES_2_4,        sub_target_rule::NEVER,
};
inline constexpr const Off SubUsabilityCaseRows::* const SUB_KAIZO_EFFECT_CASES[] = {
    &SubUsabilityCaseRows::SubWinNaibu_ItemUse_NoEffect,
    &SubUsabilityCaseRows::SubWinNaibu_ItemUse_Level0,
    &SubUsabilityCaseRows::SubWinNaibu_ItemUse_Level1,
    &SubUsabilityCaseRows::SubWinNaibu_ItemUse_Level2,
};

// The records behind a party slot, as the usability and equipment rules
// find them: slot, member index, member record, character, then the
// character's pilot and Vrek records. A slot past the table, an empty slot,
// or one whose member or character names no record counts as empty.
struct SubSlotRecs {
    bool ok = false;
    u32 member = 0, pilot = 0, vrek = 0;
    u8 chara = 0;
};
inline SubSlotRecs sub_slot_recs(EeCtx* c, u32 slot) {
    SubSlotRecs r;
    if (slot >= GLB_SLOTS) return r;
    u8 m = GlbBattleSlot.get(c, slot);
    if (m >= GlbPartyMemberRec::COUNT) return r;  // 0xFF: empty
    r.member = GlbPartyMemberRec::at(m);
    r.chara = GlbPartyMemberRec::chara.get(c, r.member);
    if (r.chara >= GlbPilotRec::COUNT) return r;
    r.pilot = GlbPilotRec::at(r.chara);
    r.vrek = GlbVrekRec::at(r.chara);
    r.ok = true;
    return r;
}

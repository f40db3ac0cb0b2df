// The rows of the item and technique usability: its module data, tables and call words (no
// offsets known).
#pragma once
#include "game/main/core/glb_data.h"

// The codes of the image's two target-rule tables: which condition makes a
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

// The codes of the image's effect table of the modification items.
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
    // u8[39] by item number - 852: the target rule of each usable item.
    Off SubWinNaibu_ItemTaishoTbl{"SubWinNaibu_SelectItemTaishoChk rule table"};
    // u8[45] by technique number - 18: the target rule of each technique.
    Off SubWinNaibu_TechTaishoTbl{"SubWinNaibu_SelectTechTaishoChk rule table"};
    // u8[6] by item number - 885: the effect of each modification item.
    Off SubWinNaibu_ItemUseTbl{"SubWinNaibu_ItemUse effect table"};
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

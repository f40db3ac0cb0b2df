// A battle unit's part items and equipment as the unit models read them:
// units 0-5 from their party member's Vrek record (through the battle slot
// table), units 6-10 from their enemy's Vrek record (through the enemy
// slot and enemy kind records).
#pragma once
#include "game/main/core/glb_data.h"
#include "game/sento/presentation/analysis_lists.h"
#include "game/sento/sento_records.h"

namespace ses_parts {
// The Vrek record of a unit.
inline u32 player_vrek(EeCtx* c, u32 unit) {
    u8 member = GlbBattleSlot.get(c, unit);
    return GlbVrekRec::at(GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(member)));
}
inline u32 vrek(EeCtx* c, u32 unit) {
    return sento_enemy_side(unit) ? ses_analysis::enemy_vrek(c, unit) : player_vrek(c, unit);
}
// Part item p (0-9) of a unit: 0 the body (an enemy's model type), 6-9
// the extra parts.
inline u16 part_item(EeCtx* c, u32 unit, u32 p) {
    u32 v = vrek(c, unit);
    return sento_enemy_side(unit) ? GlbEnemyVrekRec::parts.get(c, v, p) : GlbVrekRec::parts.get(c, v, p);
}
// Equipment entry w (0-5) of a unit: its mount position and weapon item.
inline u16 equip_pos(EeCtx* c, u32 unit, u32 w) {
    u32 base = sento_enemy_side(unit) ? GlbEnemyVrekRec::equip : GlbVrekRec::equip;
    return GlbEquipEntry::pos.get(c, GlbEquipEntry::at(vrek(c, unit) + base, w));
}
inline u16 equip_item(EeCtx* c, u32 unit, u32 w) {
    u32 base = sento_enemy_side(unit) ? GlbEnemyVrekRec::equip : GlbVrekRec::equip;
    return GlbEquipEntry::item.get(c, GlbEquipEntry::at(vrek(c, unit) + base, w));
}

// The first motion-model slot of a unit: 6u + 4 for the front line, 45 +
// 6(u - 3) from the escorts on.
inline s32 motion_base(u32 unit) { return unit <= 2 ? (s32)(6 * unit + 4) : (s32)(6 * (unit - 3) + 45); }
}  // namespace ses_parts

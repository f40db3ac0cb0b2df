// Helpers the party, stock-unit, built-in-part and experience bodies share:
// the master records behind an item number and the C library's strcpy.
#pragma once
#include "game/main/core/glb_data.h"
#include "game/sento/sento_layout.h"
#include "game/sento/units/unit_access.h"

// Equipment entry k of a Vrek record: position code, item, and the two
// words the equipment screen keeps with it.
inline u32 party_equip_pos(u32 vrek, u32 k) {
    return GlbEquipEntry::pos.at(GlbEquipEntry::at(vrek + GlbVrekRec::equip, k));
}
inline u32 party_equip_item(u32 vrek, u32 k) {
    return GlbEquipEntry::item.at(GlbEquipEntry::at(vrek + GlbVrekRec::equip, k));
}
inline u32 party_equip_grid(u32 vrek, u32 k) { return vrek + GlbVrekRec::equipGrid + 4 * k; }

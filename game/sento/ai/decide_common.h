// What the pickers share: a weapon item as a command's weapon id, and a
// charge attack's weapon from its sub-list.
#pragma once
#include "game/sento/ai/ai_records.h"

// A weapon item's id with its flag as bit 15.
inline u16 blgf_flagged_weapon(EeCtx* c, u32 item) {
    return (u16)(BlgfWeaponItem::id.get(c, item) | ((BlgfWeaponItem::flag.get(c, item) & 1) << 15));
}

// A charge attack's weapon: the first item of its sub-list (the sub-list's
// count is not consulted); an item without a sub-list leaves the command's
// second id as it was.
inline void blgf_set_charge_weapon(EeCtx* c, u32 list, u32 item, u32 cmd) {
    s8 w = BlgfChargeItem::sublist.get(c, item);
    if (w < 0) return;
    BlgfLogicCommand::id2.set(c, cmd, blgf_flagged_weapon(c, BlgfWeaponList::item(BlgfChargeList::sublist(list, (u32)w), 0)));
}

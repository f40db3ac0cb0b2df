// What the pickers and searches share: the command they write (or leave
// undecided), and a charge attack's weapon from its sub-list.
#pragma once
#include "game/sento/ai/ai_common.h"

// Nothing chosen: the command stays undecided (kind 0) and the call
// answers 0.
inline void blgf_no_command(EeCtx* c, u32 cmd) {
    BlgfLogicCommand::kind.set(c, cmd, 0);
    ret(c, 0);
}

// The chosen command's kind, id, class and decision code.
inline void blgf_set_command(EeCtx* c, u32 cmd, u8 kind, u16 id, u8 cls, u8 decision) {
    BlgfLogicCommand::kind.set(c, cmd, kind);
    BlgfLogicCommand::id.set(c, cmd, id);
    BlgfLogicCommand::cls.set(c, cmd, cls);
    BlgfLogicCommand::decision.set(c, cmd, decision);
}

// A charge attack's weapon: the first item of its sub-list (the sub-list's
// count is not consulted); an item without a sub-list leaves the command's
// second id as it was.
inline void blgf_set_charge_weapon(EeCtx* c, u32 list, u32 item, u32 cmd) {
    s8 w = BlgfChargeItem::sublist.get(c, item);
    if (w < 0) return;
    BlgfLogicCommand::id2.set(c, cmd, blgf_flagged_weapon(c, BlgfWeaponList::item(BlgfChargeList::sublist(list, (u32)w), 0)));
}

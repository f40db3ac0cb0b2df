// What the item use and the technique use share: the scopes that reach the
// whole party, the field-use kind the image's table gives a number, and
// the request the menu leaves for the map when the effect happens there.
#pragma once
#include "game/sub/menu/menu_layout.h"

namespace field_use {

// Scopes 1, 4, 5 and 6 reach the whole party.
inline bool whole_party(u8 scope) { return scope == 1 || scope == 4 || scope == 5 || scope == 6; }

// The answer of a field-use kind query, its request kind and message number.
struct Use {
    s32 answer;
    u32 kind, msg;
};
// Asks the query at `row` (the item or the technique form) about `number`.
inline Use use_kind(EeCtx* c, u32 self, const SubMenuLayout& L, const Off& row, u16 number) {
    GuestFrame f(c, 8);
    s32 a = sub_call(c, self, L, row, (u32)number, f.addr(0), f.addr(4));
    return {a, ld<u32>(c, f.addr(0)), ld<u32>(c, f.addr(4))};
}

// Hands a thing used on the map to the exit: the request (with its user,
// -1 for an item), its flag, and the main task's way out with `exit` and
// the sub-state `sub_state`.
inline void request(EeCtx* c, const SubMenuLayout& L, u32 work, u16 flag, u16 number, u16 town, const Use& u,
                    s16 user, s16 exit, s16 sub_state) {
    u32 req = L.at(c, L.SBMF_FieldUseReq);
    st<u16>(c, L.at(c, L.field_use), flag);
    Req::user.set(c, req, user);
    Req::number.set(c, req, number);
    Req::town.set(c, req, town);
    Req::kind.set(c, req, (u8)u.kind);
    Req::msg.set(c, req, (u16)u.msg);
    SBMF_SubMainWork::exit_code.set(c, work, exit);
    SBMF_SubMainWork::state.set(c, work, SBMF_ST_EXIT);
    SBMF_SubMainWork::sub_state.set(c, work, sub_state);
}

}  // namespace field_use

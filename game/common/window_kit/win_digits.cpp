// Digit display: the number of decimal digits of a value and the digit
// field's prims switched to the pictures of its digits.
#include "game/common/window_kit/win_common.h"

using PR = ::B3D2DPrim;

namespace {

s32 ketasu(EeCtx* c, s32 v) {
    s32 n = 1;
    for (s32 q = div_q(c, v, 10); q != 0; q = div_q(c, q, 10)) n++;
    return n;
}

// The digits of the value's magnitude on prims first + at .. : at most
// `room` of them, the lowest first.
void put_digits(EeCtx* c, const WinLayout& L, u32 self, u32 table, s32 first, s32 at, s32 value, s32 room) {
    u32 mag = value < 0 ? 0u - (u32)value : (u32)value;
    for (s32 i = 0; i < room; i++) {
        u32 row = table + WINUVRect::SIZE * divu_r(c, mag, 10);
        mag = divu_q(c, mag, 10);
        u32 prim = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, add32(first, add32(at, i)));
        GuestRec r(c, row, WINUVRect::SIZE), p(c, prim, B3D_PRIM_SIZE);
        s32 tex = r.get(WINUVRect::tex);
        p.set(PR::texture, (s16)ld<u32>(c, L.at(c, L.tex_table) + 4 * (u32)tex));
        p.set(PR::u, r.get(WINUVRect::u));
        p.set(PR::v, r.get(WINUVRect::v));
        p.set(PR::w, r.get(WINUVRect::w));
        p.set(PR::h, r.get(WINUVRect::h));
    }
}
void hide(EeCtx* c, u32 self, s32 first, s32 from, s32 to) {
    for (s32 i = from; i < to; i++) {
        u32 prim = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, add32(first, i));
        prim_show(c, prim, false);
    }
}

}  // namespace

void WINCMN_GetKetasu_body(EeCtx* c, const WinLayout&) { ret(c, ketasu(c, arg<s32>(c, 0))); }

// A negative value shows its magnitude; a number longer than the field
// shows its lowest `count` digits, so no prim outside the field is written.
void WINCMN_SetUVWH_NO_body(EeCtx* c, const WinLayout& L) {
    u32 table = arg(c, 0);
    s32 first = arg<s32>(c, 1), value = arg<s32>(c, 2), count = arg<s32>(c, 3);
    u32 self = L.at(c, L.set_digits);
    s32 n = call<s32>(c, self, L.at(c, L.get_ketasu), value);
    s32 shown = n < count ? n : count;
    put_digits(c, L, self, table, first, 0, value, shown);
    hide(c, self, first, n, count);
}

void WINCMN_SetUVWH_NO_LeftShift_body(EeCtx* c, const WinLayout& L) {
    u32 table = arg(c, 0);
    s32 first = arg<s32>(c, 1), value = arg<s32>(c, 2), count = arg<s32>(c, 3);
    u32 self = L.at(c, L.set_digits_left);
    s32 n = call<s32>(c, self, L.at(c, L.get_ketasu), value);
    s32 s = sub32(count, n);
    if (s < 0) {
        put_digits(c, L, self, table, first, 0, value, count);
        return;
    }
    put_digits(c, L, self, table, first, s, value, n);
    hide(c, self, first, 0, s);
}

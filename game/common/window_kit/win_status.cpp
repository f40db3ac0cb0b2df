// Status icon lists: gathering a unit's robot and pilot icon codes from the
// battle unit data, and updating a shown list so that icons already on
// screen keep their places.
#include "game/common/window_kit/win_common.h"

namespace {

constexpr u8 NONE = 0xFF;

s32 query(EeCtx* c, const WinLayout& L, u32 self, const Off& jal, u32 unit, u32 a) {
    return call<s32>(c, self, L.call_target(c, jal), unit, a);
}

void set_status(EeCtx* c, u32 shown, u32 fresh, u32 w) {
    u8 K[6], N[6];
    for (u32 j = 0; j < w; j++) K[j] = N[j] = NONE;
    for (u32 j = 0; j < w; j++) {
        u8 v = ld<u8>(c, fresh + j);
        if (v == NONE) break;
        N[j] = v;
    }
    u32 k = 0;
    for (u32 i = 0; i < w; i++) {
        u8 s = ld<u8>(c, shown + i);
        for (u32 j = 0; j < w; j++)
            if (N[j] != NONE && s == N[j]) {
                K[k++] = s;
                N[j] = NONE;
            }
    }
    for (u32 j = 0; j < w; j++)
        if (N[j] != NONE) K[k++] = N[j];
    for (u32 j = 0; j < w; j++) st<u8>(c, shown + j, K[j]);
}

}  // namespace

// A unit that is neither the player's nor the enemy's (the ailment query
// answers -1) gathers from 0, so nothing is written before the buffer.
void WINCMN_GetVREKStatus_body(EeCtx* c, const WinLayout& L) {
    u32 unit = arg<u8>(c, 0), buf = arg(c, 1), self = L.at(c, L.get_vrek_status);
    s32 n = query(c, L, self, L.vrek_ijyo_jal, unit, buf);
    if (n < 0) n = 0;
    for (s32 i = n; i < 6; i++) st<u8>(c, buf + (u32)i, NONE);
    for (u32 k : {1u, 3u, 5u})
        if (query(c, L, self, L.vrek_chk_jal, unit, k) != 1 && query(c, L, self, L.vrek_tokushu_jal, unit, k) == 1)
            st<u8>(c, buf + (u32)n++, (u8)k);
}

void WINCMN_GetCharaStatus_body(EeCtx* c, const WinLayout& L) {
    u32 unit = arg<u8>(c, 0), buf = arg(c, 1), self = L.at(c, L.get_chara_status);
    s32 n = query(c, L, self, L.char_ijyo_jal, unit, buf);
    if (n < 0) n = 0;
    for (s32 i = n; i < 4; i++) st<u8>(c, buf + (u32)i, NONE);
    if (query(c, L, self, L.vrek_chk_jal, unit, 6) == 1) return;
    if (query(c, L, self, L.char_chk_jal, unit, 8) != 1 && query(c, L, self, L.vrek_tokushu_jal, unit, 7) == 1)
        st<u8>(c, buf + (u32)n++, 8);
    if (query(c, L, self, L.vrek_tokushu_jal, unit, 9) == 1) st<u8>(c, buf + (u32)n, 9);
}

void WINCMN_SetVREKStatus_body(EeCtx* c, const WinLayout&) { set_status(c, arg(c, 0), arg(c, 1), 6); }
void WINCMN_SetCharaStatus_body(EeCtx* c, const WinLayout&) { set_status(c, arg(c, 0), arg(c, 1), 4); }

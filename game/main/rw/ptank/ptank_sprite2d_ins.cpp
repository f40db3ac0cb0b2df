// The 2-D sprite attribute instancers: a per-particle attribute copied from
// the tank's array, a constant one replicated from the tank's constant
// field, each as one scratchpad block operation when the strides allow it
// and particle by particle otherwise.
#include "game/guest_memory.h"
#include "game/main/rw/ptank/ptank_sprite2d.h"

namespace {

// Format-block offsets of the sources (record offset - 80).
constexpr u32 POS_LOCK = 4, SIZE_LOCK = 28, COLOR_LOCK = 36, UV_LOCK = 60;
constexpr u32 CONST_SIZE = 112, CONST_COLOR = 124, CONST_UVS = 144;

// One element: whole words, or single bytes when the unit carries no
// alignment (colours and sizes).
void copy_element(EeCtx* c, u32 dst, u32 src, u32 bytes, bool words) {
    if (words)
        copy_words(c, dst, src, bytes);
    else
        copy_bytes(c, dst, src, bytes);
}

// The copy scheme: one block copy when the strides agree, else the first
// `bytes` of each particle's element.
void copy_attr(EeCtx* c, u32 from, u32 pair, s32 n, u32 lock, u32 bytes, bool words) {
    u32 dst = ld<u32>(c, pair), src = ld<u32>(c, lock);
    s32 dstride = ld<s32>(c, pair + 4), sstride = ld<s32>(c, lock + 4);
    if (dstride == sstride) return call(c, from, addr_of::_rptankscrMemCopy, dst, src, mul32(n, dstride));
    for (s32 k = 0; k < n; k++) {
        copy_element(c, dst + (u32)mul32(k, dstride), src + (u32)mul32(k, sstride), bytes, words);
        preempt(c);
    }
}

// The fill scheme: the scratchpad fill of the element's width when the
// destination is packed, else the element written at each particle.
void fill_attr(EeCtx* c, u32 from, u32 pair, s32 n, u32 src, u32 bytes, bool words) {
    u32 dst = ld<u32>(c, pair);
    s32 dstride = ld<s32>(c, pair + 4);
    if (dstride == (s32)bytes) {
        s32 total = mul32(n, (s32)bytes);
        if (bytes == 4) return call(c, from, addr_of::_rptankscrMemSet32, dst, total, ld<u32>(c, src));
        GuestFrame f(c, 16);
        copy_element(c, f.addr(), src, bytes, words);
        return call(c, from, bytes == 8 ? addr_of::_rptankscrMemSet64 : addr_of::_rptankscrMemSet128, dst, total,
                    f.addr());
    }
    for (s32 k = 0; k < n; k++) {
        copy_element(c, dst + (u32)mul32(k, dstride), src, bytes, words);
        preempt(c);
    }
}

}  // namespace

GAME_FUNC(rpPTankSkyInsPos_Spr2dGen, 0x1634B0, 332) {
    enter(c, 0x1634B0);
    copy_attr(c, addr_of::rpPTankSkyInsPos_Spr2dGen, arg(c, 0), arg<s32>(c, 3), arg(c, 4) + POS_LOCK, 12, true);
}

GAME_FUNC(rpPTankSkyInsColorPP_Spr2dGen, 0x163708, 292) {
    enter(c, 0x163708);
    copy_attr(c, addr_of::rpPTankSkyInsColorPP_Spr2dGen, arg(c, 0), arg<s32>(c, 1), arg(c, 2) + COLOR_LOCK, 4, false);
}

GAME_FUNC(rpPTankSkyInsColorPPC_Spr2dGen, 0x163600, 260) {
    enter(c, 0x163600);
    fill_attr(c, addr_of::rpPTankSkyInsColorPPC_Spr2dGen, arg(c, 0), arg<s32>(c, 1), arg(c, 2) + CONST_COLOR, 4, false);
}

GAME_FUNC(rpPTankSkyInsUV2_Spr2dGen, 0x1639D0, 412) {
    enter(c, 0x1639D0);
    copy_attr(c, addr_of::rpPTankSkyInsUV2_Spr2dGen, arg(c, 0), arg<s32>(c, 1), arg(c, 2) + UV_LOCK, 16, true);
}

GAME_FUNC(rpPTankSkyInsUV2C_Spr2dGen, 0x163830, 412) {
    enter(c, 0x163830);
    fill_attr(c, addr_of::rpPTankSkyInsUV2C_Spr2dGen, arg(c, 0), arg<s32>(c, 1), arg(c, 2) + CONST_UVS, 16, true);
}

GAME_FUNC(rpPTankSkyInsSizePP_Spr2dGen, 0x163C90, 292) {
    enter(c, 0x163C90);
    copy_attr(c, addr_of::rpPTankSkyInsSizePP_Spr2dGen, arg(c, 0), arg<s32>(c, 1), arg(c, 2) + SIZE_LOCK, 8, false);
}

GAME_FUNC(rpPTankSkyInsSizePC_Spr2dGen, 0x163B70, 284) {
    enter(c, 0x163B70);
    fill_attr(c, addr_of::rpPTankSkyInsSizePC_Spr2dGen, arg(c, 0), arg<s32>(c, 1), arg(c, 2) + CONST_SIZE, 8, false);
}

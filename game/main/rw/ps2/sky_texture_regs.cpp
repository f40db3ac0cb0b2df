// The GS texture register images a raster's extension keeps: TEX0 and the
// two MIPTBP registers as word pairs (high word first in the arguments),
// TEX1 built for a filter mode, and the raster's base block.
#include "game/main/rw/ps2/skytexcache.h"

namespace {

using X = RwSkyRasterExt;

u32 ext_of(EeCtx* c, u32 raster) { return sky_raster_ext(c, raster); }

}  // namespace

// The base block is the low 14 bits of TEX0: a low word of 0x20042800 gives 0x2800.
GAME_FUNC(RpSkyTexCacheRasterGetAddr, 0x1E1370, 20) {
    ret(c, X::tex0Low.get(c, ext_of(c, arg(c, 0))) & 0x3FFF);
}

// Changes only the stored image; nothing is sent to the GS here.
GAME_FUNC(RpSkyTexSetTex0, 0x1E1388, 24) {
    u32 r = arg(c, 0), e = ext_of(c, r);
    X::tex0High.set(c, e, arg(c, 1));
    X::tex0Low.set(c, e, arg(c, 2));
    ret(c, r);
}

GAME_FUNC(RpSkyTexGetTex0, 0x1E13A0, 32) {
    u32 r = arg(c, 0), e = ext_of(c, r);
    st<u32>(c, arg(c, 1), X::tex0High.get(c, e));
    st<u32>(c, arg(c, 2), X::tex0Low.get(c, e));
    ret(c, r);
}

// Combines the stored low bits with K and L. The low 12 bits of mipmapKL go to bits 32 to 43 as K,
// and the next two to bits 19 and 20 as L: 0x1FC0 gives K = 0xFC0 and L = 1.
GAME_FUNC(RpSkyTexCalcTex1, 0x1E13C0, 116) {
    u32 r = arg(c, 0), out = arg(c, 1);
    s32 mode = arg<s32>(c, 2);
    u32 e = ext_of(c, r);
    u32 kl = X::mipmapKL.get(c, e);
    u64 t = (u64)(kl & 0xFFF) << 32 | (u64)((kl >> 12) & 3) << 19 | X::tex1Low.get(c, e);
    // Bit 5 is the magnification filter and bits 6 to 8 the minification filter. Mode 6 gives
    // 0x160, which is linear magnification (0x20) plus minification 5 (5 << 6 = 0x140). Modes
    // below 2, negative ones included, add no filter bits.
    if (mode >= 2) {
        switch (mode) {
        case 2: t |= 0x60; break;
        case 3: t |= 0x80; break;
        case 4: t |= 0x120; break;
        case 6: t |= 0x160; break;
        default: t |= 0xC0; break;  // 5 and above
        }
    }
    st<u64>(c, out, t);
    ret(c, r);
}

GAME_FUNC(RpSkyTexSetMiptbp1, 0x1E1438, 24) {
    u32 r = arg(c, 0), e = ext_of(c, r);
    X::miptbp1High.set(c, e, arg(c, 1));
    X::miptbp1Low.set(c, e, arg(c, 2));
    ret(c, r);
}

GAME_FUNC(RpSkyTexGetMiptbp1, 0x1E1450, 32) {
    u32 r = arg(c, 0), e = ext_of(c, r);
    st<u32>(c, arg(c, 1), X::miptbp1High.get(c, e));
    st<u32>(c, arg(c, 2), X::miptbp1Low.get(c, e));
    ret(c, r);
}

// Takes the words for levels 1 to 3 first, then those for levels 4 to 6.
GAME_FUNC(RpSkyTexSetMiptbp12, 0x1E1470, 32) {
    u32 r = arg(c, 0), e = ext_of(c, r);
    X::miptbp1High.set(c, e, arg(c, 1));
    X::miptbp1Low.set(c, e, arg(c, 2));
    X::miptbp2High.set(c, e, arg(c, 3));
    X::miptbp2Low.set(c, e, arg(c, 4));
    ret(c, r);
}

GAME_FUNC(RpSkyTexGetMiptbp12, 0x1E1490, 48) {
    u32 r = arg(c, 0), e = ext_of(c, r);
    st<u32>(c, arg(c, 1), X::miptbp1High.get(c, e));
    st<u32>(c, arg(c, 2), X::miptbp1Low.get(c, e));
    st<u32>(c, arg(c, 3), X::miptbp2High.get(c, e));
    st<u32>(c, arg(c, 4), X::miptbp2Low.get(c, e));
    ret(c, r);
}

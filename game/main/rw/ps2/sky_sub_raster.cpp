// Sub-rasters (views of a rectangle of a parent, camera textures as
// drawable windows of the frame buffer) and raster destruction once no
// queued DMA reads the raster's memory.
#include "game/main/rw/ps2/rwsky.h"

namespace {

using R = ::RwRaster;
constexpr Field<u32> rasParent{0}, rasBlock{36};
constexpr Field<s32> rasCreatedWidth{40}, rasCreatedHeight{44}, rasCreatedStride{48};
constexpr Field<s32> rasStride{24};

s32 msb(u32 v) { return v ? 31 - __builtin_clz(v) : -1; }
s32 pow2_up(s32 v) {
    s32 n = msb((u32)v);
    if (n < 0) return v;
    return ((u32)v & ((1u << n) - 1)) ? (s32)(1u << (n + 1)) : v;
}

}  // namespace

GAME_FUNC(_rwSkyRasterSubRaster, 0x1CCF48, SIZE_UNKNOWN) {
    enter(c, 0x1CCF48);
    u32 ras = arg(c, 0), par = arg(c, 1);
    u32 top = rasParent.get(c, par);
    u32 ext = sky_raster_ext(c, ras), pext = sky_raster_ext(c, par);
    u8 ptwiddle = RwSkyRasterExt::uploadFlags.get(c, pext) & 2;
    if ((R::cType.get(c, ras) & 7) == 4)
        RwSkyRasterExt::uploadFlags.set(c, ext, (RwSkyRasterExt::uploadFlags.get(c, ext) & ~3) | ptwiddle);
    if (ptwiddle) {
        if (ld<u32>(c, ras + 28) & 0x70015) return ret(c, 0u);
        RwSkyRasterExt::uploadFlags.set(c, ext, RwSkyRasterExt::uploadFlags.get(c, ext) | 2);
    }
    R::cFormat.set(c, ras, R::cFormat.get(c, par));
    rasStride.set(c, ras, rasStride.get(c, par));
    R::depth.set(c, ras, R::depth.get(c, par));
    s32 x = R::nOffsetX.get(c, ras), y = R::nOffsetY.get(c, ras);
    s32 w = R::width.get(c, ras), h = R::height.get(c, ras);
    if ((R::cType.get(c, par) & 7) == 2 && (R::cType.get(c, ras) & 7) == 5) {
        s32 pstride = rasStride.get(c, par);
        // The row alignment divides by the stride in 256-byte units.
        if (pstride < 256) return ret(c, 0u);
        R::cType.set(c, ras, R::cType.get(c, par) | 0x80);
        w += x & 0x3F;
        x -= x & 0x3F;
        w = pow2_up(w);
        s32 excess = x + w - R::width.get(c, par);
        if (excess > 0 && excess < x) x -= excess;
        s32 a = div_q(c, 320, pstride >> 8);
        s32 m = a > 0 ? (y & (a - 1)) : 0;
        h += m;
        y -= m;
        h = pow2_up(h);
        excess = y + h - R::height.get(c, par);
        if (excess > 0 && excess < y) y -= excess;
        u64 frame = skyFrame1Image.get(c);
        u32 fbw = (u32)(frame >> 16) & 0x3F, psm = (u32)(frame >> 24) & 0x3F;
        u32 tbp = ((u32)x / 2 + (u32)y * ((u32)pstride / 256)) & 0x3FFF;
        u32 lw = (u32)msb((u32)w), lh = (u32)msb((u32)h);
        RwSkyRasterExt::tex0Low.set(c, ext, fbw << 14 | psm << 20 | tbp | (lw & 0xF) << 26 | lh << 30);
        RwSkyRasterExt::tex0High.set(c, ext, (lh & 0xF) >> 2);
        RwSkyRasterExt::tex1Low.set(c, ext, 0);
        R::nOffsetX.set(c, ras, (s16)x);
        R::nOffsetY.set(c, ras, (s16)y);
        R::width.set(c, ras, w);
        R::height.set(c, ras, h);
    } else {
        R::cType.set(c, ras, R::cType.get(c, par));
    }
    s32 tdepth = R::depth.get(c, top);
    u32 pix = R::cpPixels.get(c, top) + (u32)(rasStride.get(c, top) * (s32)(s16)y) +
              ((u32)((s32)(s16)x * ((tdepth + 3) >> 2)) >> 1);
    R::cpPixels.set(c, ras, pix);
    rasBlock.set(c, ras, pix);
    rasCreatedWidth.set(c, ras, w);
    rasCreatedHeight.set(c, ras, h);
    rasCreatedStride.set(c, ras, rasStride.get(c, ras));
    R::palette.set(c, ras, R::palette.get(c, top));
    ret(c, 1u);
}

GAME_FUNC(_rwSkyRasterDestroy, 0x1CD2F0, SIZE_UNKNOWN) {
    enter(c, 0x1CD2F0);
    u32 ras = arg(c, 1), ext = sky_raster_ext(c, ras);
    if (RwSkyRasterExt::cacheLock.get(c, ext) != 0)
        call(c, addr_of::_rwSkyRasterDestroy, addr_of::RpSkyTexCacheRasterLock, ras, 0);
    call(c, addr_of::_rwSkyRasterDestroy, addr_of::RpSkyTexCacheReleaseRaster, ras);
    // A raster destroyed while it is the render states' texture raster is
    // unset from them first: the layers above set the texture raster only
    // when it differs from the current one, so a raster made later at the
    // same address would be taken as the one the GS registers already hold
    // and drawn with the destroyed raster's registers.
    if (skyTextureRaster.get(c) == ras) call(c, addr_of::_rwSkyRasterDestroy, addr_of::_rwSkySetRenderState, 1u, 0u);
    if (R::cFlags.get(c, ras) & 0x80) return ret(c, 1u);
    while ((s32)RwSkyRasterExt::dmaRefPending.get(c, ext) > 0) {
        call(c, addr_of::_rwSkyRasterDestroy, _rwDMAForceBufferSwap);
        call(c, addr_of::_rwSkyRasterDestroy, _rwDMAForceBufferSwap);
        preempt(c);
    }
    RwSkyRasterExt::dmaRefPending.set(c, ext, 0);
    const u32 free_fn = rwFreeFn.get(c);
    if (u32 b = rasBlock.get(c, ras)) call(c, addr_of::_rwSkyRasterDestroy, free_fn, b);
    bool idle = RwSkyRasterExt::dmaRefPending.get(c, ext) == 0;
    for (u32 off = 56; off <= 84; off += 4) {
        u32 p = ld<u32>(c, ext + off);
        if (p == 0) continue;
        if (idle) call(c, addr_of::_rwSkyRasterDestroy, free_fn, p);
        st<u32>(c, ext + off, 0);
    }
    ret(c, 1u);
}

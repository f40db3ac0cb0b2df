// Small standard functions of the driver: the camera's end of update, the
// flip, palette locks, attaching a raster to a texture, the mip-level count
// and the native texture size, and the two trivial ones.
#include "game/main/lib/sce.h"
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/ps2/rwsky.h"

using R = ::RwRaster;

// Does the driver's small per-call jobs, taking arguments from the context and returning 1 for
// success or 0 for refusal. Ending a camera update flushes the GS texture cache and may build mip
// levels; showing a frame advances the flip counter and then re-points the buffer rasters. The
// palette lock and unlock work as a pair through the raster's private flags, and flag 0x40 decides
// how a cached copy is brought up to date.
GAME_FUNC(_rwSkyCameraEndUpdate, 0x1D2C70, SIZE_UNKNOWN) {
    enter(c, 0x1D2C70);
    u32 ras = ld<u32>(c, arg(c, 1) + 96);
    if ((R::cType.get(c, ras) & 7) == 5) {
        call(c, addr_of::_rwSkyCameraEndUpdate, _rwDMAOpenVIFPkt, 0x80000000u, 2);
        u32 wp = dmaWritePtr.get(c);
        st<u64>(c, wp, 0x1000000000008001ull);
        st<u64>(c, wp + 8, 0xE);
        st<u64>(c, wp + 16, 0);
        st<u64>(c, wp + 24, 0x3F);  // TEXFLUSH
        dmaWritePtr.set(c, wp + 32);
        // cFormat is the raster format shifted down by 8, so 0x90 stands for the mipmap (0x8000)
        // and auto-mipmap (0x1000) bits; both must be set.
        if ((R::cFormat.get(c, ras) & 0x90) == 0x90)
            call(c, addr_of::_rwSkyCameraEndUpdate, addr_of::_rwSkyRasterBuildMipmapsGS, ras);
    }
    if (skyFrameBegun.get(c) != 0) skyFrameBegun.set(c, 0);
    ret(c, 1u);
}

GAME_FUNC(_rwSkyShowFrame, 0x1D2D28, SIZE_UNKNOWN) {
    enter(c, 0x1D2D28);
    if (skyFrameBegunClear.get(c) != 0) {
        skyFrameBegunClear.set(c, 0);
        skyFrameBegun.set(c, 0);
    }
    call(c, addr_of::_rwSkyShowFrame, addr_of::skyTexCacheEndFrame);
    // The flip gets the old count, but the counter moves on first because
    // _rpSkyFrameBufferRastersUpdate reads it afterwards. With n 0 the counter becomes 1 and the
    // rasters go to slots 0 and 2.
    s32 n = skyFlipState.get(c);
    skyFlipState.set(c, add32(n, 1));
    call(c, addr_of::_rwSkyShowFrame, _rwDMAReqFlip, skyDisplayContext, (u32)n & 0xFF);
    call(c, addr_of::_rwSkyShowFrame, addr_of::_rpSkyFrameBufferRastersUpdate);
    for (u32 i = 0; i < 4; i++)
        if (ld<u32>(c, skyDisplayContext + 960 + 4 * i) != 0) skyTexCacheRestorePending.set(c, 1);
    ret(c, 1u);
}

GAME_FUNC(_rwSkyTextureAttachRaster, 0x1D2DC0, SIZE_UNKNOWN) {
    enter(c, 0x1D2DC0);
    st<u32>(c, arg(c, 0), arg(c, 1));
    ret(c, 1u);
}

GAME_FUNC(_rwSkyRasterPaletteLock, 0x1D2DD0, SIZE_UNKNOWN) {
    enter(c, 0x1D2DD0);
    u32 out = arg(c, 0), ras = arg(c, 1), mode = arg(c, 2);
    if (!(R::cFormat.get(c, ras) & 0x60)) return ret(c, 0u);
    u8 flags = R::cFlags.get(c, ras);
    if (flags & 0x80) return ret(c, 0u);
    // A write lock drops the cached copy, which new colours would leave stale. Rasters with flag
    // 0x40 keep it, and the unlock uploads the palette instead.
    if ((mode & 1) && !(flags & 0x40))
        call(c, addr_of::_rwSkyRasterPaletteLock, addr_of::RpSkyTexCacheReleaseRaster, ras);
    st<u32>(c, out, R::palette.get(c, ras));
    u8 p = R::privateFlags.get(c, ras);
    if (mode & 1) p |= 0x10;
    if (mode & 2) p |= 0x08;
    R::privateFlags.set(c, ras, p);
    ret(c, 1u);
}

GAME_FUNC(_rwSkyRasterPaletteUnlock, 0x1D2E88, SIZE_UNKNOWN) {
    enter(c, 0x1D2E88);
    u32 ras = arg(c, 1);
    u32 format = (u32)R::cFormat.get(c, ras) << 8;
    if (!(format & 0x6000)) return ret(c, 0u);
    u32 pal = R::palette.get(c, ras);
    if (pal == 0) return ret(c, 1u);
    u32 entries = (format & 0x4000) ? 16 : 256, bytes;
    switch (format & 0xF00) {
    case 0x100: bytes = 2; break;
    case 0x500: bytes = 4; break;
    default:
        rw_raise(c, addr_of::_rwSkyRasterPaletteUnlock, 0x8000000Du);
        return ret(c, 0u);
    }
    if (!(R::cFlags.get(c, ras) & 0x40)) {
        // The range ends 127 bytes past the palette, so a partly filled last cache line is written
        // back too: 16 entries of 2 bytes flush pal to pal + 159.
        call(c, addr_of::_rwSkyRasterPaletteUnlock, SyncDCache, pal, pal + entries * bytes + 127);
    } else if ((R::privateFlags.get(c, ras) & 1) &&
               RwSkyRasterExt::cacheEntry.get(c, sky_raster_ext(c, ras)) != 0) {
        call(c, addr_of::_rwSkyRasterPaletteUnlock, addr_of::skyTexCacheUploadPalette, ras);
    }
    // Clears 0x08 and 0x10 together, so one unlock ends both a read and a write lock.
    R::privateFlags.set(c, ras, R::privateFlags.get(c, ras) & 0xE7);
    ret(c, 1u);
}

GAME_FUNC(_rwSkyRasterCountMipLevels, 0x1D2F88, SIZE_UNKNOWN) {
    enter(c, 0x1D2F88);
    u32 out = arg(c, 0), ras = arg(c, 1);
    if (R::cpPixels.get(c, ras) == 0) return ret(c, 0u);
    s32 n = 1;
    // The bits from 2 up hold the number of levels below the base: 0x0C gives 3, so 4 levels in
    // all.
    if (R::cFormat.get(c, ras) & 0x80) n = (RwSkyRasterExt::tex1Low.get(c, sky_raster_ext(c, ras)) >> 2) + 1;
    st<s32>(c, out, n);
    ret(c, 1u);
}

GAME_FUNC(_rwSkyNativeTextureSize, 0x1D2FE8, SIZE_UNKNOWN) {
    enter(c, 0x1D2FE8);
    u32 out = arg(c, 0), tex = arg(c, 1);
    u32 ext = sky_raster_ext(c, ld<u32>(c, tex));
    u32 name = call<u32>(c, addr_of::_rwSkyNativeTextureSize, addr_of::_rwStringStreamGetSize, tex + 16);
    u32 mask = call<u32>(c, addr_of::_rwSkyNativeTextureSize, addr_of::_rwStringStreamGetSize, tex + 48);
    // Each string carries a 12-byte chunk header. Strings of 8 and 4 bytes, 4096 texel bytes and
    // 64 palette bytes give 20 + 20 + 16 + 4096 + 64 + 100 = 4316.
    u32 size = 20 + (name + 12) + (mask + 12) + RwSkyRasterExt::texelBytes.get(c, ext) +
               RwSkyRasterExt::paletteBytes.get(c, ext) + 100;
    st<s32>(c, out, (s32)size);
    ret(c, 1u);
}

GAME_FUNC(_rwSkyStandardNop, 0x1D3078, SIZE_UNKNOWN) {
    enter(c, 0x1D3078);
    ret(c, 1u);
}

GAME_FUNC(_rwSkyStandardNotSupported, 0x1D3080, SIZE_UNKNOWN) {
    enter(c, 0x1D3080);
    ret(c, 0u);
}

// The raster the driver's 2-D operations draw into, its clear, and the two
// raster shells without pixel memory that the raster renders use as
// sub-raster targets.
#include "game/main/rw/ps2/rwsky.h"

using R = ::RwRaster;

// Both shells must exist for a result of 1. If the second creation fails, the first is destroyed
// and its slot zeroed, so a failed start leaves no shell behind for the stop to find.
GAME_FUNC(_rwSkyRasterFinaliseStart, 0x1D8FA8, SIZE_UNKNOWN) {
    enter(c, 0x1D8FA8);
    skyContextRaster.set(c, 0);
    skySubRasterShells.set(c, 0,
                           call<u32>(c, addr_of::_rwSkyRasterFinaliseStart, addr_of::RwRasterCreate, 0, 0, 0, 0x80));
    if (skySubRasterShells.get(c, 0) == 0) return ret(c, 0u);
    skySubRasterShells.set(c, 1,
                           call<u32>(c, addr_of::_rwSkyRasterFinaliseStart, addr_of::RwRasterCreate, 0, 0, 0, 0x80));
    if (skySubRasterShells.get(c, 1) == 0) {
        call(c, addr_of::_rwSkyRasterFinaliseStart, addr_of::RwRasterDestroy, skySubRasterShells.get(c, 0));
        skySubRasterShells.set(c, 0, 0);
        return ret(c, 0u);
    }
    skySubRasterShellIndex.set(c, 0);
    ret(c, 1u);
}

GAME_FUNC(_rwSkyRasterInitiateStop, 0x1D9018, SIZE_UNKNOWN) {
    enter(c, 0x1D9018);
    // Empty slots are skipped and a freed slot is zeroed, so stopping twice, or after a failed
    // start, destroys no shell a second time.
    for (u32 i = 0; i < 2; i++) {
        if (u32 shell = skySubRasterShells.get(c, i)) {
            call(c, addr_of::_rwSkyRasterInitiateStop, addr_of::RwRasterDestroy, shell);
            skySubRasterShells.set(c, i, 0);
        }
    }
}

GAME_FUNC(_rwSkyRasterClear, 0x1D9058, SIZE_UNKNOWN) {
    enter(c, 0x1D9058);
    u32 value = arg(c, 2);
    u32 ras = skyContextRaster.get(c);
    if (ras == 0) return ret(c, 0u);
    GuestFrame f(c, 16);
    u32 rect = f.addr();
    // The rectangle is four words in guest memory, x, y, width and height, because the callee
    // takes its address. It starts at 0, 0 and takes the raster's own size, not skyContextRect.
    st<s32>(c, rect, 0);
    st<s32>(c, rect + 4, 0);
    st<s32>(c, rect + 8, R::width.get(c, ras));
    st<s32>(c, rect + 12, R::height.get(c, ras));
    ret(c, call<u32>(c, addr_of::_rwSkyRasterClear, addr_of::_rwSkyRasterClearRect, 0, rect, value));
}

GAME_FUNC(_rwSkyRasterSetContext, 0x1D90A0, SIZE_UNKNOWN) {
    enter(c, 0x1D90A0);
    u32 ras = arg(c, 1);
    skyContextRaster.set(c, ras);
    // A null raster leaves no context to describe (the clear then refuses).
    if (ras == 0) return ret(c, 1u);
    // These four words are rewritten only for a non-null raster. After a null one they keep the
    // earlier raster's numbers, so skyContextRaster has to be tested first.
    skyContextRect.set(c, 0, R::nOffsetX.get(c, ras));
    skyContextRect.set(c, 1, R::nOffsetY.get(c, ras));
    skyContextRect.set(c, 2, R::width.get(c, ras));
    skyContextRect.set(c, 3, R::height.get(c, ras));
    ret(c, 1u);
}

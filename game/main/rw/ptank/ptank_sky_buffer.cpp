// The double buffers of a chain-mode tank: moving between the instance
// buffers, whether a buffer is still read by queued DMA, the arrays of the
// current and previous buffer, and waiting until no DMA refers to the tank.
#include "game/main/rw/ptank/ptank_sky.h"

using D = RpPTankData;
using S = RpPTankSkyData;
using H = RpPTankSkyBufferHeader;

static u32 sky_of(EeCtx* c, u32 d) { return D::platformData.get(c, d); }
// A buffer counts as free once no queued use of its chain is pending; uses counted for the frame
// still being built are not looked at.
static bool buffer_free(EeCtx* c, u32 sky, s32 b) { return H::dmaPending.get(c, S::header(sky, b)) == 0; }

// Reads the address from the record's own slot table, so the result follows the current buffer. A
// flag that is not exactly one attribute, such as two flags combined, returns 0.
GAME_FUNC(RpPTankAtomicSkyLock, 0x161B00, 392) {
    enter(c, 0x161B00);
    u32 sky = sky_of(c, ptank_data(c, arg(c, 0)));
    s32 k = ptank_attr_index(arg(c, 1));
    if (k < 0) return ret(c, 0u);
    ret(c, ld<u32>(c, S::attribute_slot(sky, S::currentBuffer.get(c, sky) & 1, (u32)k)));
}

GAME_FUNC(RpPTankAtomicSkyGetPreviousBuffer, 0x161C88, 616) {
    enter(c, 0x161C88);
    u32 a = arg(c, 0), flag = arg(c, 1), d = ptank_data(c, a), sky = sky_of(c, d);
    if (D::platformFlags.get(c, d) & ptankSkyAltCallBacks) {
        GuestFrame f(c, 8);
        call(c, addr_of::RpPTankAtomicSkyGetPreviousBuffer, addr_of::RpPTankAtomicLock, a, f.addr(), flag,
             ptankLockWrite);
        return ret(c, ld<u32>(c, f.addr()));
    }
    s32 k = ptank_attr_index(flag);
    if (k < 0) return ret(c, 0u);
    if (S::chainMode.get(c, sky) == 0) return ret(c, ld<u32>(c, d + PTANK_ATTRS[k].lock));
    // With two buffers and current 0, prev becomes -1 and wraps to lastBuffer, 1. With one buffer
    // it wraps to 0, so the previous buffer is the current one.
    s32 prev = S::currentBuffer.get(c, sky) - 1;
    if (prev < 0) prev = S::lastBuffer.get(c, sky);
    ret(c, ld<u32>(c, S::attribute_slot(sky, prev & 1, (u32)k)));
}

// Advances before testing: a return of 0 means the tank has already moved to a buffer that queued
// DMA still uses, not that the swap was refused.
GAME_FUNC(RpPTankAtomicSkySwapFrames, 0x162340, 208) {
    enter(c, 0x162340);
    u32 d = ptank_data(c, arg(c, 0)), sky = sky_of(c, d);
    if (S::chainMode.get(c, sky) == 0) return ret(c, 1);
    s32 cur = S::currentBuffer.get(c, sky), last = S::lastBuffer.get(c, sky);
    cur = cur < last ? cur + 1 : 0;
    S::currentBuffer.set(c, sky, cur);
    // The tank's lock pointers must follow the swap, or writes through them would land in the
    // buffer just left. A single buffer never moves, so its pointers stay.
    if (last != 0)
        for (u32 k = 0; k < 9; k++) st<u32>(c, d + PTANK_ATTRS[k].lock, ld<u32>(c, S::attribute_slot(sky, cur & 1, k)));
    ret(c, buffer_free(c, sky, cur & 1) ? 1 : 0);
}

GAME_FUNC(RpPTankAtomicSkyCurrentBufferStatus, 0x162410, 56) {
    enter(c, 0x162410);
    u32 sky = sky_of(c, ptank_data(c, arg(c, 0)));
    if (S::chainMode.get(c, sky) == 0) return ret(c, 1);
    ret(c, buffer_free(c, sky, S::currentBuffer.get(c, sky) & 1) ? 1 : 0);
}

GAME_FUNC(_rpPTankSkyWaitForDispatch, 0x1622B0, 144) {
    enter(c, 0x1622B0);
    u32 d = ptank_data(c, arg(c, 0)), sky = sky_of(c, d);
    if ((D::platformFlags.get(c, d) & ptankSkyAltCallBacks) || S::chainMode.get(c, sky) == 0) return;
    s32 last = S::lastBuffer.get(c, sky);
    // Each buffer is tested only when its turn comes, so swaps forced for buffer 0 that also drain
    // buffer 1 are not repeated.
    for (s32 b = 0; b <= last && b < 2; b++) {
        if (!buffer_free(c, sky, b)) {
            call(c, addr_of::_rpPTankSkyWaitForDispatch, addr_of::_rwDMAForceBufferSwap);
            call(c, addr_of::_rpPTankSkyWaitForDispatch, addr_of::_rwDMAForceBufferSwap);
        }
    }
}

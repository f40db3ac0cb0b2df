// Start finalisation: the driver's pipelines and rasters, the two rasters
// that stand for the draw and display buffers in GS memory (re-pointed at
// every flip), the VU0 maths routines, and the resume after a suspension.
#include "game/main/lib/sce.h"
#include "game/main/rw/ps2/rwsky.h"

namespace {

using R = ::RwRaster;
using M = RwSkyVideoMode;
// Starts the driver's rendering side and keeps two rasters aimed at the GS buffers in use.
// Creation reads the buffer addresses from the display context into four 16-byte slots, 0 and 1
// for drawing and 2 and 3 for display. After that the parity of the flip counter chooses one slot
// of each pair, and point_at writes its address into the raster's TEX0. Resuming needs a strict
// order: reset the GS, swap and clear the buffers, wait for the transfer, and only then hook DMA
// again.
constexpr u32 DC = skyDisplayContext;

// Rounds the base-2 logarithm up: 512 gives 9 and 640 gives 10. Zero is answered apart because
// __builtin_clz(0) is undefined.
u32 log2_up(u32 v) {
    if (v == 0) return 0;
    u32 l = 31 - (u32)__builtin_clz(v);
    return (v & ((1u << l) - 1)) ? l + 1 : l;
}

// A camera raster for the mode row, sized up to powers of two, locked in
// place with its TEX0 from the buffer's register (TBW and PSM at bit 14).
u32 create_buffer_raster(EeCtx* c, u32 from, u32 row, u32 tbw_psm) {
    u32 ras = call<u32>(c, from, addr_of::RwRasterCreate, M::width.get(c, row), M::height.get(c, row),
                        M::depth.get(c, row), M::format.get(c, row) | 2);
    if (ras == 0) return 0;
    R::cType.set(c, ras, 0x85);
    u32 lw = log2_up((u32)R::width.get(c, ras)), lh = log2_up((u32)R::height.get(c, ras));
    R::width.set(c, ras, (s32)(1u << lw));
    R::height.set(c, ras, (s32)(1u << lh));
    u32 ext = sky_raster_ext(c, ras);
    // The base address stays 0 until point_at fills it in. TH straddles the two words: for a
    // height of 448, lh is 9 (binary 1001), so 01 goes to bits 30-31 here and 10 to the bottom of
    // the high word.
    RwSkyRasterExt::tex0Low.set(c, ext, (tbw_psm << 14) | (lw & 0xF) << 26 | (lh & 3) << 30);
    RwSkyRasterExt::tex0High.set(c, ext, (lh >> 2) & 3);
    RwSkyRasterExt::cacheLock.set(c, ext, 1);
    RwSkyRasterExt::tex1Low.set(c, ext, 0);
    return ras;
}

void point_at(EeCtx* c, u32 ras, u32 slot) {
    u32 ext = sky_raster_ext(c, ras);
    // The old slot must forget the raster before the new one takes it, or two slots would name the
    // same raster. If both are the same slot, the store further down fills it again.
    if (u32 entry = RwSkyRasterExt::cacheEntry.get(c, ext)) {
        st<u32>(c, entry, 0);
        RwSkyRasterExt::cacheEntry.set(c, ext, 0);
    }
    // Slots hold word addresses and TEX0 counts in 64 words. A frame base of 70 is stored as
    // 143360 and becomes 2240 here.
    u32 b = ld<u32>(c, slot + 4) >> 6;
    RwSkyRasterExt::tex0Low.set(c, ext, (RwSkyRasterExt::tex0Low.get(c, ext) & ~0x3FFFu) | (b & 0x3FFF));
    // The palette's place is kept relative to the buffer, so it moves with the base; the sum wraps
    // at 14 bits to fit CBP.
    u32 cbp = (RwSkyRasterExt::paletteOffset.get(c, ext) + b) & 0x3FFF;
    RwSkyRasterExt::tex0High.set(c, ext, (RwSkyRasterExt::tex0High.get(c, ext) & ~(0x3FFFu << 5)) | cbp << 5);
    st<u32>(c, slot, ras);
    RwSkyRasterExt::cacheEntry.set(c, ext, slot);
}

}  // namespace

GAME_FUNC(_rwSkyDeviceFinaliseStart, 0x1CFC08, SIZE_UNKNOWN) {
    enter(c, 0x1CFC08);
    call(c, addr_of::_rwSkyDeviceFinaliseStart, addr_of::_rwSkyOverloadPipelines);
    u32 flag = 0;
    if (call<u32>(c, addr_of::_rwSkyDeviceFinaliseStart, addr_of::_rwSkyRasterFinaliseStart) != 0)
        flag = call<u32>(c, addr_of::_rwSkyDeviceFinaliseStart, _rpSkyCreateFrameBufferRasters) != 0 ? 1 : 0;
    // Either creation step failing undoes the pipeline overload made at the top, and the VU0 maths
    // routines are not installed.
    if (flag == 0) {
        call(c, addr_of::_rwSkyDeviceFinaliseStart, addr_of::_rwSkyUnOverloadPipelines);
    } else {
        call(c, addr_of::_rwSkyDeviceFinaliseStart, addr_of::_rwMatrixSetMultFn, addr_of::matrixASMMult);
        call(c, addr_of::_rwSkyDeviceFinaliseStart, addr_of::_rwVectorSetMultFn, addr_of::vectorASMMultPointSingle,
             addr_of::vectorASMMultPoints, addr_of::vectorASMMultVectorSingle, addr_of::vectorASMMultVectors);
    }
    const u32 m = skyViewMatrix;
    for (u32 off : {0u, 20u, 40u}) st<float>(c, m + off, 1.0f);
    for (u32 off : {4u, 8u, 16u, 24u, 32u, 36u, 48u, 52u, 56u}) st<float>(c, m + off, 0.0f);
    // The flags are merged in with OR, so other bits of the word survive. They mark the matrix
    // just written as an orthonormal identity, and must change if its values do.
    st<u32>(c, m + 12, ld<u32>(c, m + 12) | 0x20003);
    skyCameraUpdateCount.set(c, (s32)0xDEADDEAD);
    ret(c, flag);
}

GAME_FUNC(_rpSkyCreateFrameBufferRasters, 0x1D1DE8, SIZE_UNKNOWN) {
    enter(c, 0x1D1DE8);
    if (skyDeviceStarted.get(c) == 0) return ret(c, 0u);
    // The order fixes the slot numbers that _rpSkyFrameBufferRastersUpdate relies on: two FRAME
    // values, then two DISPFB values. Both registers keep the base in their low 9 bits, in units
    // of 2048 words.
    const u32 regs[4] = {DC + 96, DC + 464, DC + 16, DC + 56};
    for (u32 i = 0; i < 4; i++) {
        u32 slot = skyFrameBufferSlots + 16 * i;
        st<u32>(c, slot + 4, (u32)(ld<u64>(c, regs[i]) & 0x1FF) * 2048);
        st<u32>(c, slot, 0);
    }
    skyDrawBufferRaster.set(c, call<u32>(c, addr_of::_rpSkyCreateFrameBufferRasters, _rpSkyCreateDrawBufferRaster));
    skyDisplayBufferRaster.set(c,
                               call<u32>(c, addr_of::_rpSkyCreateFrameBufferRasters, _rpSkyCreateDisplayBufferRaster));
    call(c, addr_of::_rpSkyCreateFrameBufferRasters, _rpSkyFrameBufferRastersUpdate);
    ret(c, 1u);
}

GAME_FUNC(_rpSkyCreateDrawBufferRaster, 0x1D1A18, SIZE_UNKNOWN) {
    enter(c, 0x1D1A18);
    u64 frame = skyFrame1Image.get(c);
    u32 fbw = (u32)(frame >> 16) & 0x3F, psm = (u32)(frame >> 24) & 0x3F;
    ret(c, create_buffer_raster(c, addr_of::_rpSkyCreateDrawBufferRaster, skyVideoModeState, fbw | psm << 6));
}

GAME_FUNC(_rpSkyCreateDisplayBufferRaster, 0x1D1BF8, SIZE_UNKNOWN) {
    enter(c, 0x1D1BF8);
    u32 dispfb = (u32)ld<u64>(c, DC + 16);
    skyFrameBufferRasterCreate.set(c, 1);
    // DISPFB has its width and format side by side from bit 9, already in TEX0's order, so one
    // shift serves; FRAME has them apart and needs rejoining.
    u32 ras = create_buffer_raster(c, addr_of::_rpSkyCreateDisplayBufferRaster, skyVideoModeState + 24,
                                   (dispfb >> 9) & 0x7FF);
    skyFrameBufferRasterCreate.set(c, 0);
    ret(c, ras);
}

GAME_FUNC(_rpSkyFrameBufferRastersUpdate, 0x1D18E8, SIZE_UNKNOWN) {
    enter(c, 0x1D18E8);
    // The counter has already moved past the flip just requested, so a set low bit here means that
    // flip was given an even number.
    bool even = (skyFlipState.get(c) & 1) != 0;
    u32 draw_slot = skyFrameBufferSlots + 16 * (even ? 0 : 1);
    u32 disp_slot = skyFrameBufferSlots + 16 * (even ? 2 : 3);
    if (u32 r = skyDisplayBufferRaster.get(c)) point_at(c, r, disp_slot);
    if (u32 r = skyDrawBufferRaster.get(c)) point_at(c, r, draw_slot);
}

GAME_FUNC(RpSkyResume, 0x1D17B0, SIZE_UNKNOWN) {
    enter(c, 0x1D17B0);
    if (skyDeviceSuspended.get(c) == 0) return ret(c, 0u);
    call(c, addr_of::RpSkyResume, sceGsSyncV, 0);
    const u32 s = skyVideoModeState;
    u32 out = RwSkyVideoModeState::outputMode.get(c, s), flags = M::flags.get(c, s + 24);
    u32 inter = 0, ff = 1;
    // The order decides between flags: mode 0x50 is non-interlaced whatever they say, and flag 4
    // beats flag 2, so flags 6 give ff 1 and not 0.
    if (out == 0x50) inter = 0, ff = 1;
    else if (flags & 4) inter = 1, ff = 1;
    else if (flags & 2) inter = 1, ff = 0;
    else if (flags & 0x100) inter = 1, ff = 1;
    call(c, addr_of::RpSkyResume, sceGsResetGraph, 0, inter, out, ff);
    s32 n = skyFlipState.get(c);
    call(c, addr_of::RpSkyResume, sceGsSwapDBuffDc, DC, n);
    skyFlipState.set(c, add32(n, 1));
    call(c, addr_of::RpSkyResume, sceDmaSendN, call<u32>(c, addr_of::RpSkyResume, sceDmaGetChan, 2), skyClearPacket,
         13);
    while (call<u32>(c, addr_of::RpSkyResume, sceGsSyncPath, 1, 0) != 0) wait_event(c);
    // Writing a 1 to a D_STAT status bit clears it. The value 6 clears channels 1 and 2, so the
    // completion of the clear packet sent above is not left pending when DMA is hooked.
    st<u32>(c, 0x1000E010, 6);
    call(c, addr_of::RpSkyResume, addr_of::RpSkyTexCacheFlush);
    call(c, addr_of::RpSkyResume, _rwSkyInitGSState);
    // A zero from _rwDMAHook keeps the device marked as suspended, so a later call gets past the
    // test at the top and tries again.
    u32 suspended = call<u32>(c, addr_of::RpSkyResume, _rwDMAHook) == 0 ? 1 : 0;
    skyDeviceSuspended.set(c, (s32)suspended);
    ret(c, suspended);
}

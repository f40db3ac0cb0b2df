// Device start: the hardware reset, the GS reset in the selected mode, the
// wipe of GS memory, the display and drawing environments with the frame
// and Z buffers laid out in GS memory, the texture cache over the rest, the
// DMA manager and the default drawing state.
#include "game/main/lib/sce.h"
#include "game/guest_memory.h"
#include "game/main/rw/ps2/rwsky.h"
#include "runtime/ee/vu0.h"

namespace {

using M = RwSkyVideoMode;
using S = RwSkyVideoModeState;
// From this base, display environments lie at 0 and 40, GIF tags at 80 and 448, the drawing
// environments of buffer 0 at 96 and 224, and those of buffer 1 at 464 and 592.
constexpr u32 DC = skyDisplayContext;

// Pages of a buffer: width to 64, height to 64 (16-bit) or 32, 2048 words a page.
u32 pages(s32 w, s32 h, s32 depth) {
    // The rounding must agree with page_bytes in the validation, or an accepted mode could overrun
    // GS memory. 640 x 448 gives 140 pages at 32 bits and 70 at 16.
    u32 pw = ((u32)w + 63) & ~63u;
    u32 ph = depth == 16 ? (((u32)h + 63) & ~63u) : (((u32)h + 31) & ~31u);
    u32 px = pw * ph;
    if (depth == 16) px /= 2;
    return px / 2048;
}

// Replaces one bit field and keeps the rest of the doubleword; value bits beyond the field are cut
// off. bits must stay below 64 for the mask shift to be defined.
void set_field(EeCtx* c, u32 a, u32 shift, u32 bits, u64 v) {
    u64 mask = ((1ull << bits) - 1) << shift;
    st<u64>(c, a, (ld<u64>(c, a) & ~mask) | ((v << shift) & mask));
}

// Polls the transfer paths and runs wait_event between tries, returning once sceGsSyncPath reports
// 0.
void wait_paths(EeCtx* c, u32 from) {
    while (call<u32>(c, from, sceGsSyncPath, 1, 0) != 0) wait_event(c);
}

void reset_graph(EeCtx* c, u32 from) {
    const u32 s = skyVideoModeState;
    u32 out = S::outputMode.get(c, s), flags = M::flags.get(c, s + 24);
    u32 inter, ff;
    // Output mode 0x50 is non-interlaced whatever the flags say. Otherwise flag 4 wins over 2, and
    // 2 over 0x100, so flags 6 give inter 1 and ff 1.
    if (out == 0x50) inter = 0, ff = 1;
    else if (flags & 4) inter = 1, ff = 1;
    else if (flags & 2) inter = 1, ff = 0;
    else if (flags & 0x100) inter = 1, ff = 1;
    else inter = 0, ff = 1;
    call(c, from, sceGsResetGraph, 0, inter, out, ff);
}

// Writes one GIF address-and-data pair, the value in the low half and the GS register number in
// the high half, and advances the caller's pointer.
void ad(EeCtx* c, u32& at, u64 value, u32 reg) {
    st<u64>(c, at, value);
    st<u64>(c, at + 8, reg);
    at += 16;
}

}  // namespace

GAME_FUNC(_rwSkyInitConfigSystem, 0x1EF1B0, SIZE_UNKNOWN) {
    enter(c, 0x1EF1B0);
    // Writing 1 to these control registers resets VIF1, then VIF0; the GIF follows below. Bits
    // 0x200 and 0x2 of VU0 control register 28 reset VU1 and VU0.
    st<u32>(c, 0x10003C10, 1);
    st<u32>(c, 0x10003810, 1);
    u32 fbrst = vu0_cfc2(c, 28);
    st<u32>(c, 0x10003000, 1);
    vu0_ctc2(c, 28, fbrst | 0x200);
    fbrst = vu0_cfc2(c, 28);
    vu0_ctc2(c, 28, fbrst | 0x2);
    call(c, addr_of::_rwSkyInitConfigSystem, sceGsResetPath);
    call(c, addr_of::_rwSkyInitConfigSystem, sceDmaReset, 1);
}

GAME_FUNC(_rwSkyInitGSState, 0x1CF668, SIZE_UNKNOWN) {
    enter(c, 0x1CF668);
    s64 alpha = (s32)skyDefaultAlpha.get(c);
    // These variables mirror the state sent below. Later code may compare against them, so a value
    // changed in the packet must change here too, as with alpha and the zero clamp.
    skyDestBlendIndex.set(c, 3);
    skyTex11Image.set(c, 0x60);
    skyCullMode.set(c, 2);
    skyDitherState.set(c, 1);
    skySrcBlendIndex.set(c, 2);
    skyAlpha1Image.set(c, alpha);
    skyPrimBits.set(c, 8);
    skyVertexAlpha.set(c, 0);
    skyTextureHasAlpha.set(c, 0);
    skyTextureRaster.set(c, 0);
    skyClamp1Image.set(c, 0);
    // Seven quadwords are the GIF tag plus six register writes. Adding a write means raising this
    // count and the 6 in the low bits of the tag.
    call(c, addr_of::_rwSkyInitGSState, _rwDMAOpenVIFPkt, 0x80000000u, 7);
    u32 wp = dmaWritePtr.get(c);
    ad(c, wp, 0x1000000000008006ull, 0xE);
    ad(c, wp, (u64)alpha, 0x42);
    ad(c, wp, 0, 0x08);
    ad(c, wp, 0, 0x49);
    ad(c, wp, 0x8000000000ull, 0x3B);
    ad(c, wp, 0x6071243571603524ull, 0x44);
    ad(c, wp, 1, 0x46);
    dmaWritePtr.set(c, wp);
    call(c, addr_of::_rwSkyInitGSState, _rwSkySetRenderState, 6, 1);
    call(c, addr_of::_rwSkyInitGSState, _rwSkySetRenderState, 8, 1);
}

GAME_FUNC(_rwSkyDeviceStart, 0x1D0770, SIZE_UNKNOWN) {
    enter(c, 0x1D0770);
    const u32 s = skyVideoModeState;
    // 1. The clear packet: one 1024 x 1024 sprite over the whole of GS memory.
    u32 p = skyClearPacket;
    // One loop of 12 registers, each an address-and-data pair, makes 13 quadwords with the tag;
    // the DMA send below passes that count.
    st<u64>(c, p, 0xC000000000008001ull);
    st<u64>(c, p + 8, 0xFFFFEEEEEEEEEEEEull);
    p += 16;
    // The frame is 1024 pixels wide at 32 bits, so 1024 x 1024 x 4 covers all 4 MB. Z writes are
    // masked. The far corner 0x3FFF is 1023 15/16, as coordinates have four fraction bits.
    const std::pair<u64, u32> clear[12] = {{0, 0x42}, {0x100000, 0x4C}, {1, 0x1A}, {0x3FF000003FF0000ull, 0x40},
                                           {0x30000, 0x47}, {0, 0x18}, {0x10A000100ull, 0x4E}, {6, 0x00},
                                           {0, 0x01}, {0, 0x05}, {0, 0x01}, {0x3FFF3FFF, 0x05}};
    for (auto [v, r] : clear) ad(c, p, v, r);
    // DMA reads main memory, so the packet must leave the data cache first.
    call(c, addr_of::_rwSkyDeviceStart, SyncDCache, skyClearPacket, 0x4F640F);
    // 2. Hardware reset.
    call(c, addr_of::_rwSkyDeviceStart, _rwSkyInitConfigSystem);
    call(c, addr_of::_rwSkyDeviceStart, sceGsSyncV, 0);
    // 3. The selected row again.
    s32 n = skyCurrentVideoMode.get(c);
    // The device open sets only an index, so the row may be loaded here for the first time. For -1
    // or an index outside the table, the state block is used as it stands.
    if (n != -1 && (u32)n < SKY_VIDEO_MODES) {
        u32 row = skyVideoModeTable + 24 * (u32)n;
        copy_dwords(c, s, row, 24);
        copy_dwords(c, s + 24, row, 24);
        if (!(M::flags.get(c, row) & 0x100)) {
            S::drawBuffers.set(c, s, 2);
            S::displayBuffers.set(c, s, 2);
            S::sharedBuffers.set(c, s, 1);
        } else {
            // Halved from the table row, not from the state, so repeating the work of
            // _rwSkyUseVideoMode does not halve the height twice.
            M::height.set(c, s + 24, M::height.get(c, row) >> 1);
            S::drawBuffers.set(c, s, 1);
            S::displayBuffers.set(c, s, 1);
            S::sharedBuffers.set(c, s, 0);
            if (skyDisplayWidthOverride.get(c) == 0) skyDisplayWidthOverride.set(c, M::width.get(c, row));
            else M::width.set(c, s + 24, skyDisplayWidthOverride.get(c));
        }
        S::outputMode.set(c, s, 0);
    }
    // 4, 5. Validation and the GS reset.
    if (call<u32>(c, addr_of::_rwSkyDeviceStart, _rwSkyValidateVideoMode) == 0) return ret(c, 0u);
    skyVideoModeStatePtr.set(c, s);
    reset_graph(c, addr_of::_rwSkyDeviceStart);
    // 6. Wipe GS memory.
    call(c, addr_of::_rwSkyDeviceStart, sceDmaSendN, call<u32>(c, addr_of::_rwSkyDeviceStart, sceDmaGetChan, 2),
         skyClearPacket, 13);
    // The wipe has to finish before the memory is laid out and used.
    wait_paths(c, addr_of::_rwSkyDeviceStart);
    // Writing a 1 bit to the DMA status register clears it. This drops the completion flag of
    // channel 2, for which _rwDMAHook later installs a handler.
    st<u32>(c, 0x1000E010, 4);
    // 7, 8. Environments.
    s32 rw = M::width.get(c, s), rh = M::height.get(c, s), rd = M::depth.get(c, s);
    s32 dw = M::width.get(c, s + 24), dh = M::height.get(c, s + 24), dd = M::depth.get(c, s + 24);
    // 0xA is the GS 16-bit S format and 0 the 32-bit one. Z uses 0x3A for 16 bits, or else 0x31,
    // 24 bits held in 32-bit words.
    u32 rpsm = rd == 16 ? 0xA : 0, dpsm = dd == 16 ? 0xA : 0;
    bool z16 = skyZBufferDepth.get(c) == 16;
    u32 zpsm = z16 ? 0x3A : 0x31;
    for (u32 e : {DC, DC + 40})
        call(c, addr_of::_rwSkyDeviceStart, sceGsSetDefDispEnv, e, dpsm, (s32)(s16)dw, (s32)(s16)dh, 0, 0);
    call(c, addr_of::_rwSkyDeviceStart, sceGsSetDefDrawEnv, DC + 96, rpsm, rw, rh, 2, zpsm);
    call(c, addr_of::_rwSkyDeviceStart, sceGsSetDefDrawEnv2, DC + 224, rpsm, rw, rh, 2, zpsm);
    call(c, addr_of::_rwSkyDeviceStart, sceGsSetDefDrawEnv, DC + 464, rpsm, rw, rh, 2, zpsm);
    call(c, addr_of::_rwSkyDeviceStart, sceGsSetDefDrawEnv2, DC + 592, rpsm, rw, rh, 2, zpsm);
    // Each tag announces 16 register pairs, which covers the two 128-byte drawing environments
    // right after it, such as bytes 96 to 351.
    for (u32 t : {DC + 80, DC + 448}) {
        st<u64>(c, t, 0x1000000000008010ull);
        st<u64>(c, t + 8, 0xE);
    }
    // 9. Buffers in GS pages.
    u32 next;
    u32 f = pages(rw, rh, rd);
    // Buffer 0 is shown from page 0 while drawing goes to page f, and buffer 1 the reverse. At 640
    // x 448 and 32 bits, f is 140 and the Z buffer starts at page 280.
    if (S::sharedBuffers.get(c, s)) {
        set_field(c, DC + 40 + 16, 0, 9, f);
        set_field(c, DC + 96, 0, 9, f);
        set_field(c, DC + 224, 0, 9, f);
        next = 2 * f;
    } else {
        // Display buffers come first, then drawing buffers, then Z. A 640 x 224 display at 32 bits
        // takes 70 pages, and one 640 x 448 drawing buffer then puts Z at page 210.
        u32 sp = pages(dw, dh, dd);
        next = sp;
        if (S::displayBuffers.get(c, s) == 2) {
            set_field(c, DC + 40 + 16, 0, 9, sp);
            next = 2 * sp;
        }
        set_field(c, DC + 464, 0, 9, next);
        set_field(c, DC + 592, 0, 9, next);
        if (S::drawBuffers.get(c, s) == 2) {
            set_field(c, DC + 96, 0, 9, next + f);
            set_field(c, DC + 224, 0, 9, next + f);
            next += 2 * f;
        } else {
            set_field(c, DC + 96, 0, 9, next);
            set_field(c, DC + 224, 0, 9, next);
            next += f;
        }
    }
    // One Z buffer serves all four drawing environments.
    for (u32 zb : {DC + 112, DC + 240, DC + 480, DC + 608}) set_field(c, zb, 0, 9, next);
    u32 z = pages(rw, rh, z16 ? 16 : 32);
    // Pages become words here. With Z at page 280 and 140 pages long, textures start at 420 x 2048
    // = 860160.
    skyTextureAreaStart.set(c, (s32)((next + z) * 2048));
    // 10. Line blending of field mode.
    u32 dflags = M::flags.get(c, s + 24);
    if ((dflags & 2) && (dflags & 0x200)) {
        // The unmodified frame buffer and display settings are saved before the loop below changes
        // them.
        st<u64>(c, DC + 816, ld<u64>(c, DC + 16));
        st<u64>(c, DC + 824, ld<u64>(c, DC + 24));
        st<u64>(c, DC + 832, ld<u64>(c, DC + 56));
        st<u64>(c, DC + 840, ld<u64>(c, DC + 64));
        for (u32 e : {DC, DC + 40}) {
            // Both display circuits are enabled and blended at 0x80, about half. The frame buffer
            // settings here start one line lower, so the display height drops by one to stay
            // inside the buffer.
            st<u64>(c, e, ld<u64>(c, e) | 3);
            st<u8>(c, e + 1, 0x80);
            set_field(c, e + 16, 43, 11, 1);
            u64 disp = ld<u64>(c, e + 24);
            set_field(c, e + 24, 44, 11, ((disp >> 44) & 0x7FF) - 1);
        }
    }
    if (dflags & 2) call(c, addr_of::_rwSkyDeviceStart, SyncDCache, DC, 0x4F5D8F);
    // 11. The texture cache over the rest.
    u32 tex = (u32)skyTextureAreaStart.get(c);
    call(c, addr_of::_rwSkyDeviceStart, addr_of::skyTexCacheOpenCache, tex, 0x100000 - tex);
    skyStartedWord.set(c, 1);
    skyTexCacheRestorePending.set(c, 0);
    skyDeviceSuspended.set(c, 0);
    // 12. The game's start chain.
    call(c, addr_of::_rwSkyDeviceStart, sceDmaSend, call<u32>(c, addr_of::_rwSkyDeviceStart, sceDmaGetChan, 1),
         skyStartChain);
    wait_paths(c, addr_of::_rwSkyDeviceStart);
    // 13. Environment patches and copies.
    st<u64>(c, DC + 496, ld<u64>(c, DC + 128));
    // Turns on the alpha test in both buffers: pixels with alpha of at least 0x40 pass, and the
    // others write colour but not Z.
    for (u32 t : {DC + 208, DC + 576}) st<u64>(c, t, ld<u64>(c, t) | 0x140B);
    // Clears the completion flag of channel 1, which carried the start chain.
    st<u32>(c, 0x1000E010, 2);
    copy_dwords(c, DC + 848, DC, 80);
    copy_dwords(c, DC + 928, DC + 816, 32);
    call(c, addr_of::_rwSkyDeviceStart, SyncDCache, DC, 0x4F5D8F);
    // 14. Show buffer 0.
    skyFlipState.set(c, 1);
    call(c, addr_of::_rwSkyDeviceStart, sceGsSwapDBuffDc, DC, 0);
    wait_paths(c, addr_of::_rwSkyDeviceStart);
    st<u32>(c, 0x1000E010, 4);
    // 15. The DMA manager.
    for (u32 i = 0; i < 4; i++) st<u32>(c, DC + 960 + 4 * i, 0);
    // The manager installs handlers on channels 1 and 2, so it opens after the direct transfers
    // above are done. If it fails, the texture cache is closed again.
    u32 ok = call<u32>(c, addr_of::_rwSkyDeviceStart, _rwDMADmaOpen);
    if (ok == 0) {
        call(c, addr_of::_rwSkyDeviceStart, addr_of::skyTexCacheCloseCache);
        return ret(c, 0u);
    }
    // 16. The images of drawing environment 1 of buffer 0 and the default state.
    skyFrame1Image.set(c, ld<u64>(c, DC + 96));
    skyZbuf1Image.set(c, ld<u64>(c, DC + 112));
    skyTest1Image.set(c, ld<u64>(c, DC + 208));
    u64 xy = ld<u64>(c, DC + 128);
    // Bit 35 is half a line in the Y offset. The two values below keep only the whole pixels: an X
    // field of 27648 gives 1728.
    skyXyoffset1Image.set(c, xy & ~(1ull << 35));
    skyScreenOffsetX.set(c, (xy >> 4) & 0xFFF);
    skyScreenOffsetY.set(c, (xy >> 36) & 0xFFF);
    skyFogEndFromCamera.set(c, 1);
    // This writes into a DMA packet, so it needs the manager opened above.
    call(c, addr_of::_rwSkyDeviceStart, _rwSkyInitGSState);
    skyInterlaceFrame.set(c, (M::flags.get(c, s) & 4) ? 1 : 0);
    if (dflags & 0x100) call(c, addr_of::_rwSkyDeviceStart, addr_of::_rwSkyBuildFieldCopyPackets, DC);
    // Set last, once nothing can fail; from here mode changes are refused and the texture memory
    // request answers.
    skyDeviceStarted.set(c, 1);
    ret(c, ok);
}

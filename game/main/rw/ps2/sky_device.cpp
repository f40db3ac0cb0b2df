// The device record and its system requests, the device open with its fog
// tables, and the video modes: selection before start and validation
// against the 4 MB of GS memory.
#include "game/main/lib/libm.h"
#include "game/guest_memory.h"
#include "game/main/lib/sce.h"
#include "game/main/rw/ps2/rwsky.h"

namespace {

using M = RwSkyVideoMode;
using S = RwSkyVideoModeState;

// Declared ahead because the entry point and the labels below call it before its definition; entry
// is the address execution came in at.
void device_system_body(EeCtx* c, u32 entry);

}  // namespace

GAME_FUNC(_rwSkyDeviceSystem, 0x1D1480, SIZE_UNKNOWN) {
    enter(c, 0x1D1480);
    device_system_body(c, addr_of::_rwSkyDeviceSystem);
}
// Each handler address can also be entered directly: the label passes its own address as entry, so
// the switch reaches that case without the request lookup.
#define SKY_REQ_LABEL(name, addr) \
    GAME_LABEL(name, _rwSkyDeviceSystem, addr) { device_system_body(c, addr); }
SKY_REQ_LABEL(_rwSkyDeviceSystem_3c, 0x1D14BC)
SKY_REQ_LABEL(_rwSkyDeviceSystem_4c, 0x1D14CC)
SKY_REQ_LABEL(_rwSkyDeviceSystem_54, 0x1D14D4)
SKY_REQ_LABEL(_rwSkyDeviceSystem_f0, 0x1D1570)
SKY_REQ_LABEL(_rwSkyDeviceSystem_f8, 0x1D1578)
SKY_REQ_LABEL(_rwSkyDeviceSystem_17c, 0x1D15FC)
SKY_REQ_LABEL(_rwSkyDeviceSystem_18c, 0x1D160C)
SKY_REQ_LABEL(_rwSkyDeviceSystem_19c, 0x1D161C)
SKY_REQ_LABEL(_rwSkyDeviceSystem_1d4, 0x1D1654)
SKY_REQ_LABEL(_rwSkyDeviceSystem_1e4, 0x1D1664)
SKY_REQ_LABEL(_rwSkyDeviceSystem_1fc, 0x1D167C)
SKY_REQ_LABEL(_rwSkyDeviceSystem_204, 0x1D1684)
SKY_REQ_LABEL(_rwSkyDeviceSystem_214, 0x1D1694)
SKY_REQ_LABEL(_rwSkyDeviceSystem_238, 0x1D16B8)
SKY_REQ_LABEL(_rwSkyDeviceSystem_304, 0x1D1784)
SKY_REQ_LABEL(_rwSkyDeviceSystem_314, 0x1D1794)
#undef SKY_REQ_LABEL

namespace {

// The handlers find pOut, pInOut and nIn where the dispatch left them.
void device_system_body(EeCtx* c, u32 entry) {
    u32 out = arg(c, 1), inout = arg(c, 2);
    s32 n = arg<s32>(c, 3);
    switch (entry) {
    case addr_of::_rwSkyDeviceSystem: {
        u32 req = arg(c, 0);
        // The compare is unsigned, so a request of -1 arrives as 0xFFFFFFFF and is refused along
        // with 23 and up.
        if (req > 22) return ret(c, 0u);
        // The table word is a handler address. The body calls itself with it, and the arguments
        // are read from the context again for the chosen case.
        return device_system_body(c, jump_word(c, skyRequestTable, req));
    }
    case 0x1D15FC: return ret(c, call<u32>(c, 0x1D15FC, _rwSkyDeviceOpen));
    case 0x1D160C:
        return ret(c, call<u32>(c, 0x1D160C, addr_of::_rwSkyDeviceStart));
    case 0x1D161C:  // device stop
        // Closing the DMA manager waits until nothing is in flight, so it comes before the texture
        // cache is closed.
        call(c, 0x1D161C, _rwDMADmaClose);
        for (u32 a : {0x4F5D00u, 0x4F5D0Cu, 0x4F5D08u, 0x4F5D04u}) st<u32>(c, a, 0);
        call(c, 0x1D161C, addr_of::skyTexCacheCloseCache);
        // At 0 this lets _rwSkyUseVideoMode accept a mode again.
        skyDeviceStarted.set(c, 0);
        skyStopWordA.set(c, 1);
        skyStartedWord.set(c, 0);
        return ret(c, 1u);
    case 0x1D1578:
        copy_dwords(c, out, RwSkyDevice, 56);
        skyEngineMemoryFuncs.set(c, inout);
        return ret(c, 1u);
    case 0x1D14CC:
        st<s32>(c, out, (s32)SKY_VIDEO_MODES);
        return ret(c, 1u);
    case 0x1D14D4: {
        // Adding 1 before the unsigned compare admits -1, which wraps to 0 and asks for the
        // current state; -2 becomes 0xFFFFFFFF and fails.
        if ((u32)n + 1 > SKY_VIDEO_MODES) return ret(c, 0u);
        u32 from = n < 0 ? skyVideoModeState : skyVideoModeTable + 24 * (u32)n;
        copy_dwords(c, out, from, 24);
        return ret(c, 1u);
    }
    case 0x1D14BC: return ret(c, call<u32>(c, 0x1D14BC, _rwSkyUseVideoMode, n));
    case 0x1D1570:
        st<s32>(c, out, skyCurrentVideoMode.get(c));
        return ret(c, 1u);
    case 0x1D16B8: {  // the standard functions
        // All n slots get the fallback first, so a slot that the list does not name still holds a
        // function address.
        for (s32 i = 0; i < n; i++) st<u32>(c, out + 4 * (u32)i, addr_of::_rwSkyStandardNotSupported);
        for (u32 r = 0; r < 28; r++) {
            // A list record is 8 bytes, an index and then a function address. Indexes outside 0 to
            // n - 1 are skipped, which keeps the writes inside the caller's table.
            s32 index = ld<s32>(c, skyStandardFunctionList + 8 * r);
            if (index >= 0 && index < n) st<u32>(c, out + 4 * (u32)index, ld<u32>(c, skyStandardFunctionList + 8 * r + 4));
        }
        return ret(c, 1u);
    }
    case 0x1D1694: {
        u32 started = skyDeviceStarted.get(c);
        // GS memory is 0x100000 words, and the result is in bytes. A texture area starting at word
        // 0xD2000 leaves 0x2E000 words, or 753664 bytes. Before the start, out is not written and
        // the request returns 0.
        if (started) st<s32>(c, out, (s32)((0x100000u - (u32)skyTextureAreaStart.get(c)) * 4));
        return ret(c, started);
    }
    case 0x1D1654:
        return ret(c, call<u32>(c, 0x1D1654, addr_of::_rwSkyDeviceFinaliseStart));
    case 0x1D1664:
        call(c, 0x1D1664, addr_of::_rwSkyRasterInitiateStop);
        call(c, 0x1D1664, addr_of::_rpSkyDestroyFrameBufferRasters);
        call(c, 0x1D1664, addr_of::_rwSkyUnOverloadPipelines);
        return ret(c, 1u);
    case 0x1D1684:
        st<s32>(c, out, 1024);
        return ret(c, 1u);
    case 0x1D1784:
        st<u16>(c, out, 6);
        return ret(c, 1u);
    case 0x1D167C: return ret(c, 1u);
    case 0x1D1794: return ret(c, 0u);
    default: return jump(c, entry);
    }
}

// Bytes of a buffer rounded to whole GS pages.
u32 page_bytes(s32 w, s32 h, u32 bits) {
    // A GS page is 8192 bytes: 64 x 32 pixels at 32 bits, 64 x 64 at 16. So 512 x 224 at 16 bits
    // is counted as 512 x 256 x 2 = 262144 bytes.
    u32 pw = ((u32)w + 63) & ~63u;
    u32 ph = bits == 16 ? (((u32)h + 63) & ~63u) : (((u32)h + 31) & ~31u);
    return pw * ph * (bits / 8);
}

// The raster format a buffer of that depth must have; false when it is set otherwise.
bool settle_format(EeCtx* c, u32 row, s32 depth) {
    u32 want = depth == 16 ? 0x100 : 0x500;
    u32 have = M::format.get(c, row);
    if (have == 0) M::format.set(c, row, want);
    else if (have != want) return false;
    return true;
}

}  // namespace

GAME_FUNC(_rwDeviceGetHandle, 0x1D25D0, SIZE_UNKNOWN) {
    enter(c, 0x1D25D0);
    ret(c, RwSkyDevice);
}

GAME_FUNC(_rwSkyDeviceOpen, 0x1CF918, SIZE_UNKNOWN) {
    enter(c, 0x1CF918);
    // Bit 30 of the COP0 status register makes coprocessor 2 (VU0) usable; the device start later
    // accesses VU0 control registers.
    rt_mtc0(c, 12, rt_mfc0(c, 12) | 0x40000000u);
    const u32 packets[4] = {0x4F6410, 0x4F64F0, 0x4F65D0, 0x4F66B0};
    for (u32 p : packets) {
        // The headers go in before the fog values, because the table areas overlap the zero words
        // written here: the first area runs from byte 28 to 123, and the word at 124 must survive.
        put_qw(c, p, 0xF000000D, 0xFFFFFFFF, 0x01000102, 0x05000000);
        put_qw(c, p + 16, 0x20000000, 0x3F3F3F3F, 0x71304001, 0);
        put_qw(c, p + 112, 0, 0, 0, 0x71304202);
    }
    float a = skyFogLinearStep.get(c), b = skyFogExpDensity.get(c), cc = skyFogExp2Density.get(c);
    for (u32 k = 0; k < 96; k++) {
        float kf = fpu_cvt_s((s32)k);
        // All three curves start at 255 for k = 0. The linear one falls by a per step, the second
        // is 255 / 256^(k*b), and the third uses k squared in the exponent.
        float lin = fpu_sub(255.0f, fpu_mul(kf, a));
        float ex = fpu_div(255.0f, call<float>(c, addr_of::_rwSkyDeviceOpen, libc::powf, 256.0f, fpu_mul(kf, b)));
        float ex2 = fpu_div(
            255.0f, call<float>(c, addr_of::_rwSkyDeviceOpen, libc::powf, 256.0f, fpu_mul(fpu_mul(kf, cc), kf)));
        // Odd entries fill the first table area, even ones the second, both descending.
        u32 off = (k & 1) ? 28 + 2 * ((95 - k) / 2) : 128 + 2 * ((94 - k) / 2);
        const float v[3] = {lin, ex, ex2};
        // The shift leaves four low bits clear, so 255 is stored as 4080. For k = 95 the offset is
        // 28, for k = 1 it is 122, and k = 0 ends the second area at 222. The fourth packet gets
        // no values here.
        for (u32 t = 0; t < 3; t++) st<u16>(c, packets[t] + off, (u16)((u32)fpu_cvt_w(v[t]) << 4));
    }
    for (u32 p : packets) call(c, addr_of::_rwSkyDeviceOpen, SyncDCache, p, p + 0x15F);
    skyFogTablePacket.set(c, 0x4F6410);
    // Only the index is set; the row itself is loaded by _rwSkyUseVideoMode or by the device
    // start.
    skyCurrentVideoMode.set(c, 89);
    skyDeviceStarted.set(c, 0);
    skyFrameBufferFormat.set(c, ld<u32>(c, 0x355170) == 32 ? 0x500 : 0x100);
    ret(c, 1u);
}

GAME_FUNC(_rwSkyUseVideoMode, 0x1CF7E0, SIZE_UNKNOWN) {
    enter(c, 0x1CF7E0);
    s32 n = arg<s32>(c, 0);
    // The mode is fixed while the device runs. A refusal leaves the state as it was.
    if (skyDeviceStarted.get(c) != 0 || n < -1 || n >= (s32)SKY_VIDEO_MODES) return ret(c, 0u);
    skyCurrentVideoMode.set(c, n);
    const u32 st_ = skyVideoModeState;
    // With -1 the state block is kept as it stands, and the device start does not reload a row
    // over it either.
    if (n != -1) {
        u32 row = skyVideoModeTable + 24 * (u32)n;
        copy_dwords(c, st_, row, 24);
        copy_dwords(c, st_ + 24, row, 24);
        // Without flag 0x100, two buffers take turns being drawn and shown. With it, there is one
        // full-height drawing buffer and a separate display buffer of half height, for example 448
        // and 224.
        if (!(M::flags.get(c, row) & 0x100)) {
            S::drawBuffers.set(c, st_, 2);
            S::displayBuffers.set(c, st_, 2);
            S::sharedBuffers.set(c, st_, 1);
        } else {
            M::height.set(c, st_ + 24, M::height.get(c, row) >> 1);
            S::drawBuffers.set(c, st_, 1);
            S::displayBuffers.set(c, st_, 1);
            S::sharedBuffers.set(c, st_, 0);
            // Zero means no override yet: the row's width is stored, and later selections of such
            // modes take their display width from it.
            if (skyDisplayWidthOverride.get(c) == 0) skyDisplayWidthOverride.set(c, M::width.get(c, row));
            else M::width.set(c, st_ + 24, skyDisplayWidthOverride.get(c));
        }
        // Zero asks the validation to derive the output mode from the display height.
        S::outputMode.set(c, st_, 0);
    }
    skyFrameBufferFormat.set(c, M::depth.get(c, st_) == 32 ? 0x500 : 0x100);
    ret(c, 1u);
}

GAME_FUNC(_rwSkyValidateVideoMode, 0x1D0418, SIZE_UNKNOWN) {
    enter(c, 0x1D0418);
    const u32 s = skyVideoModeState, req = s, disp = s + 24;
    // The display height decides, not the drawing height: a 448 row halved to 224 still gives 2,
    // while a 480 row halved to 240 is refused.
    if (S::outputMode.get(c, s) == 0) {
        switch (M::height.get(c, disp)) {
        case 224: case 448: S::outputMode.set(c, s, 2); break;
        case 256: case 512: S::outputMode.set(c, s, 3); break;
        case 480: S::outputMode.set(c, s, 0x50); break;
        default: return ret(c, 0u);
        }
    }
    u8 out = S::outputMode.get(c, s);
    if (out != 2 && out != 3 && out != 0x50) return ret(c, 0u);
    u32 nd = S::drawBuffers.get(c, s), ns = S::displayBuffers.get(c, s);
    bool shared = S::sharedBuffers.get(c, s) != 0;
    // Shared buffers serve as both drawing and display buffers, so the two counts must both be 2.
    if (shared && (nd != 2 || ns != 2)) return ret(c, 0u);
    if (nd < 1 || nd > 2 || ns < 1 || ns > 2) return ret(c, 0u);
    s32 dd = M::depth.get(c, req), sd = M::depth.get(c, disp);
    if ((dd != 16 && dd != 32) || (sd != 16 && sd != 32)) return ret(c, 0u);
    u32 d = page_bytes(M::width.get(c, req), M::height.get(c, req), (u32)dd);
    u32 sb = page_bytes(M::width.get(c, disp), M::height.get(c, disp), (u32)sd);
    // The Z buffer has the drawing size, and each depth other than 16 takes 32 bits a pixel.
    u32 z = page_bytes(M::width.get(c, req), M::height.get(c, req), skyZBufferDepth.get(c) == 16 ? 16 : 32);
    // Shared buffers are allocated at the drawing size, so the display must fit in that.
    if (shared && d < sb) return ret(c, 0u);
    if (!settle_format(c, req, dd) || !settle_format(c, disp, sd)) return ret(c, 0u);
    // Shared buffers count once. For 640 x 448 at 32 bits with a 32-bit Z buffer that is 3 x
    // 1146880 = 3440640 bytes, under the limit of 4194304.
    u64 total = shared ? (u64)nd * d + z : (u64)nd * d + (u64)ns * sb + z;
    ret(c, total <= 0x400000 ? 1u : 0u);
}

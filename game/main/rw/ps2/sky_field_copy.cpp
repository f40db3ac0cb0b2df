// FSAA mode 0: four ready-made GIF chains, one per shown buffer and field,
// that scale the draw buffer into the half-height display buffer with one
// bilinear sprite.
#include "game/main/lib/sce.h"
#include "game/main/rw/ps2/rwsky.h"

namespace {

// Fills four 0x140-byte packets from the mode sizes and the display context in argument 0, then
// stores their addresses from offset 960 of that context. The packet number's low bit picks the
// source buffer; its upper half can pick another display buffer and vertical shift. Each packet
// sets its own GS state, draws, and puts XYOFFSET, FRAME and ZBUF back.
void ad(EeCtx* c, u32& at, u64 value, u32 reg) {
    st<u64>(c, at, value);
    st<u64>(c, at + 8, reg);
    at += 16;
}
u32 offset16(float num, float den) {
    float v = fpu_add(fpu_div(num, den), 0.5f);
    return (u32)fpu_cvt_w(v);
}
u64 st_pair(float s, float t) { return (u64)float_bits(s) | (u64)float_bits(t) << 32; }

}  // namespace

GAME_FUNC(_rwSkyBuildFieldCopyPackets, 0x1CFCF8, SIZE_UNKNOWN) {
    enter(c, 0x1CFCF8);
    u32 dc = arg(c, 0);
    const u32 s = skyVideoModeState;
    s32 rw = ld<s32>(c, s), rh = ld<s32>(c, s + 4);
    s32 dw = ld<s32>(c, s + 24), dh = ld<s32>(c, s + 28), ddepth = ld<s32>(c, s + 32);
    u32 dflags = ld<u32>(c, s + 36);
    bool field = dflags & 2;
    // Half a display pixel, in sixteenths of a source texel, rounded. With rh 448 and dh 224, y1
    // is 16 (one source line) and y2 is 32, so y2 samples half a display line lower.
    u32 x = offset16(fpu_mul(8.0f, fpu_cvt_s(rw)), fpu_cvt_s(dw));
    u32 y1 = offset16(fpu_mul(8.0f, fpu_cvt_s(rh)), fpu_cvt_s(dh));
    u32 y2 = offset16(fpu_mul(16.0f, fpu_cvt_s(rh)), fpu_cvt_s(dh));
    for (u32 i = 0; i < 4; i++) {
        u32 pkt = skyFieldCopyPackets + 0x140 * i;
        u64 dispfb = ld<u64>(c, dc + ((i >= 2 && !field) ? 864 : 16));
        u64 src = ld<u64>(c, dc + ((i & 1) ? 464 : 96));
        u32 yv = (i >= 2 && !field) ? y2 : y1;
        u32 at = pkt;
        // The DMA end tag counts 19 quadwords: the GIF tag and its 18 register writes. Adding or
        // dropping a write means changing 0x13, 0x12, the 0x140 stride and the flush range
        // together.
        st<u64>(c, at, 0x70000013);
        st<u64>(c, at + 8, 0);
        at += 16;
        ad(c, at, 0x1000000000008012ull, 0xE);
        ad(c, at, ((dispfb >> 15) & 0x1F) << 24 | (u64)((u32)dw >> 6) << 16 | (dispfb & 0x1FF), 0x4C);
        ad(c, at, 0, 0x18);
        ad(c, at, 0x7FFF00007FFF0000ull, 0x40);
        ad(c, at, 0x30000, 0x47);
        ad(c, at, (ld<u64>(c, dc + 480) & 0x0F0001FFull) | 0x100000000ull, 0x4E);
        ad(c, at, ddepth < 24 ? 1 : 0, 0x45);
        ad(c, at, 0xA | (u64)(u32)(rw - 1) << 14 | (u64)(u32)(rh - 1) << 34, 0x08);
        // FRAME counts its base in units of 2048 words and TEX0 in units of 64, hence the shift by
        // 5. The texture is declared 1024 by 1024, so coordinates in sixteenths are divided by
        // 16384.
        ad(c, at, (src & 0x1FF) << 5 | (u64)((u32)rw >> 6) << 14 | ((src >> 24) & 0x3F) << 20 | 0xAA8000000ull, 0x06);
        ad(c, at, 0x61, 0x14);
        ad(c, at, 0x16, 0x00);
        ad(c, at, 0x3F80000000000000ull, 0x01);
        ad(c, at, st_pair(fpu_div(fpu_cvt_s((s32)x), 16384.0f), fpu_div(fpu_cvt_s((s32)yv), 16384.0f)), 0x02);
        ad(c, at, 0, 0x05);
        ad(c, at,
           st_pair(fpu_div(fpu_cvt_s(16 * rw + (s32)x), 16384.0f), fpu_div(fpu_cvt_s(16 * rh + (s32)yv), 16384.0f)),
           0x02);
        ad(c, at, (u64)(u32)dh << 20 | (u64)(u32)dw << 4, 0x05);
        ad(c, at, skyXyoffset1Image.get(c), 0x18);
        ad(c, at, ld<u64>(c, dc + 96), 0x4C);
        ad(c, at, ld<u64>(c, dc + 112), 0x4E);
        // DMA reads main memory, so the packet must leave the data cache before its address is
        // published.
        call(c, addr_of::_rwSkyBuildFieldCopyPackets, SyncDCache, pkt, pkt + 0x13F);
        preempt(c);
    }
    for (u32 i = 0; i < 4; i++) st<u32>(c, dc + 960 + 4 * i, skyFieldCopyPackets + 0x140 * i);
}

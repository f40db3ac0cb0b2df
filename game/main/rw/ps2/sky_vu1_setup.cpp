// VU1 set-up packets: the template quadwords prepared once, and the openers
// that copy a batch's matrix, camera constants, GIF tag and double-buffer
// registers into the frame's chain, calling the microcode's upload chain
// only when it changes.
#include "game/guest_memory.h"
#include "game/main/lib/sce.h"
#include "game/main/rw/ps2/rwsky.h"

namespace {

// One quadword at the write pointer, which moves on past it.
void push_copy(EeCtx* c, u32& wp, u32 from) {
    copy_qw(c, wp, from);
    wp += 16;
}
void push_qw(EeCtx* c, u32& wp, u32 w0, u32 w1, u32 w2, u32 w3) {
    put_qw(c, wp, w0, w1, w2, w3);
    wp += 16;
}
// A matrix row as {x, y, z, z}.
void matrix_rows(EeCtx* c, u32& wp, u32 m) {
    for (u32 r = 0; r < 4; r++) {
        // The row's own fourth word never reaches the packet, because z takes its place.
        u32 z = ld<u32>(c, m + 16 * r + 8);
        push_qw(c, wp, ld<u32>(c, m + 16 * r), ld<u32>(c, m + 16 * r + 4), z, z);
    }
}
// Edits the shared template in place, so it must run before the template is pushed. The mask
// clears bits 15 to 25, the 11-bit PRIM field, so no earlier type lingers. With prim bits 0x10 and
// type 3, the field becomes 0x13.
void patch_gif_tag(EeCtx* c, u32 type) {
    u32 w1 = ld<u32>(c, skyGifTagTemplate + 4);
    u32 prim = ((u32)skyPrimBits.get(c) | type) & 0x7FF;
    st<u32>(c, skyGifTagTemplate + 4, (w1 & 0xFC007FFFu) | prim << 15);
}
// A CALL of the microcode's chain when it is not the one last called.
void call_code(EeCtx* c, u32& wp, u32 code) {
    push_qw(c, wp, 0x50000000, code, 0, 0);
    skyCurrentVU1Code.set(c, code);
}

}  // namespace

GAME_FUNC(_rwSkyInitVU1Templates, 0x1DBC30, SIZE_UNKNOWN) {
    enter(c, 0x1DBC30);
    struct Q {
        u32 at, w0, w1, w2, w3;
    };
    // Both constants are baked into the templates here, so they must be set before this runs, and
    // later changes need another run.
    float a = skyIm2DConstValueA.get(c), b = skyIm2DConstValueB.get(c);
    const Q q[] = {
        {0x3553C0, 0x10000000, 0x17000000, 0, 0}, {0x3553D0, 0x1000000A, 0, 0, 0},
        {0x3553E0, 0x10000001, 0, 0, 0},          {0x3553F0, 0x10000001, 0, 0, 0},
        {0x355400, 0x60000001, 0, 0, 0},          {0x355410, 0x00000001, 0x30004000, 0x00000412, 0},
        {0x355430, 0x11000000, 0x11000000, 0x11000000, 0}, {0x355440, 0x10000001, 0, 0x01000404, 0x6C0103D4},
        {0x355450, 0, 0, 0, 0},                   {0x355460, 0x11000000, 0x15000000, 0, 0},
        {0x355470, 0x11000000, 0, 0, 0},          {0x355480, 0, 0, 0, 0},
        {0x355530, 0x03000000, 0x020001E1, 0, 0}, {0x355540, 0, 0, 0x11000000, 0},
        {0x355550, 0x10000000, 0, 0, 0},
        {0x355560, float_bits(b), float_bits(b), float_bits(b), float_bits(a)},
        {0x355570, float_bits(a), float_bits(a), float_bits(a), float_bits(a)},
        {0x355580, 0x10000003, 0, 0, 0x6C0303F9}, {0x355590, 0x1000000D, 0, 0, 0x6C0D03F0},
    };
    for (const Q& x : q) put_qw(c, x.at, x.w0, x.w1, x.w2, x.w3);
    u32 mode = skyVideoModeStatePtr.get(c);
    s32 w = ld<s32>(c, mode), h = ld<s32>(c, mode + 4);
    float k = skyVU1ScaleBase.get(c);
    // Size over the distance from half the size to the base: a width of 640 gives 640 / (k - 320).
    // The base must differ from both halves.
    st<float>(c, 0x3554F0, fpu_div(fpu_cvt_s(w), fpu_sub(k, fpu_cvt_s(w >> 1))));
    st<float>(c, 0x3554F4, fpu_div(fpu_cvt_s(h), fpu_sub(k, fpu_cvt_s(h >> 1))));
    // Finds the largest batch whose quadwords stay within 510. For 39 vertices the sum is 9 + 32 +
    // 468 = 509; for 40 it is 521, so both limits become 39.
    auto fits = [](s32 n) { return 3 * ((n + 15) / 16) + 32 + 12 * n <= 510; };
    s32 n = 0;
    while (fits(n + 1)) n++;
    skyIm2DTriBatchMax.set(c, n);
    skyIm2DLineBatchMax.set(c, n);
    call(c, addr_of::_rwSkyInitVU1Templates, SyncDCache, 0x355440, 0x3554DF);
}

GAME_FUNC(openVU1SetupPkt, 0x1DB550, SIZE_UNKNOWN) {
    enter(c, 0x1DB550);
    u32 type = arg(c, 0), code = arg(c, 1), m = arg(c, 2), data = arg(c, 3);
    s32 n = arg<s32>(c, 4);
    // A zero code means keep the current microcode, so no call is added.
    bool new_code = code != 0 && code != skyCurrentVU1Code.get(c);
    // The size is one more than the 18 + n quadwords pushed below, or 19 + n with a call. Any
    // added push must raise it. n must not be negative, since it is added as unsigned.
    call(c, addr_of::openVU1SetupPkt, _rwDMAOpenVIFPkt, 0, (u32)n + (new_code ? 20 : 19));
    u32 wp = dmaWritePtr.get(c);
    push_copy(c, wp, 0x3553F0);
    push_qw(c, wp, 0x11000000, 0, 0x11000000, 0);
    // The 0x0D in both words is the 13 quadwords that follow: four matrix rows, six camera
    // constants and three for the GIF tags.
    push_qw(c, wp, 0x1000000D, 0, 0x01000404, 0x6C0D03F0);
    matrix_rows(c, wp, m);
    for (u32 i = 0; i < 6; i++) push_copy(c, wp, skyVU1CameraBlock + 16 * i);
    patch_gif_tag(c, type);
    push_copy(c, wp, skyGifTagTemplate);
    // Taken after the patch, so the saved copy and both tags in the packet carry this batch's
    // primitive type.
    st<u128>(c, skyGifTagCopy, ld<u128>(c, skyGifTagTemplate));
    push_copy(c, wp, 0x355480);
    push_copy(c, wp, skyGifTagCopy);
    push_copy(c, wp, 0x3553F0);
    push_copy(c, wp, 0x355530);
    for (s32 i = 0; i < n; i++) push_copy(c, wp, data + 16 * (u32)i);
    if (new_code) call_code(c, wp, code);
    dmaWritePtr.set(c, wp);
    ret(c, 1u);
}

GAME_FUNC(openVU1SetupPktNew, 0x1DB8D8, SIZE_UNKNOWN) {
    enter(c, 0x1DB8D8);
    u32 m = arg(c, 0), data = arg(c, 1);
    s32 n = arg<s32>(c, 2);
    // Without a matrix the upload starts six quadwords later, at 1014 instead of 1008, so the
    // camera constants land at the same VU1 addresses either way.
    u32 k = m ? 6 : 0, addr = m ? 1008 : 1014;
    call(c, addr_of::openVU1SetupPktNew, _rwDMAOpenVIFPkt, 0, k + (u32)n + 9);
    u32 wp = dmaWritePtr.get(c);
    // Counts what follows this tag: two header quadwords, k, four camera constants, one closing
    // template and n of data.
    push_qw(c, wp, 0x10000000u | (k + (u32)n + 7), 0, 0, 0);
    push_copy(c, wp, 0x355540);
    push_qw(c, wp, 0, 0, 0x01000404, 0x6C000000u | (k + 4) << 16 | addr);
    if (m) {
        matrix_rows(c, wp, m);
        // Two zero quadwords stand where openVU1SetupPkt sends the first two camera constants,
        // keeping the other four in place.
        push_qw(c, wp, 0, 0, 0, 0);
        push_qw(c, wp, 0, 0, 0, 0);
    }
    for (u32 i = 2; i < 6; i++) push_copy(c, wp, skyVU1CameraBlock + 16 * i);
    push_copy(c, wp, 0x355530);
    for (s32 i = 0; i < n; i++) push_copy(c, wp, data + 16 * (u32)i);
    dmaWritePtr.set(c, wp);
    ret(c, 1u);
}

GAME_FUNC(openIm2DPkt, 0x1DB3A0, SIZE_UNKNOWN) {
    enter(c, 0x1DB3A0);
    u32 o = arg(c, 0), q = arg(c, 1), n = arg(c, 2), type = arg(c, 3), code = arg(c, 4);
    // Unlike openVU1SetupPkt, a zero code is not special here and would be called if it differs
    // from the current one.
    bool new_code = code != skyCurrentVU1Code.get(c);
    // Reserves the whole batch, not just the opener. With q = 12, o = 3 and n = 39 this is 468 + 9
    // + 9 + 12 = 498, plus one for a call. The fixed part also covers the four quadwords of
    // closeIm2DPkt.
    call(c, addr_of::openIm2DPkt, _rwDMAOpenVIFPkt, 0, q * n + 9 + o * ((n + 15) >> 4) + 12 + (new_code ? 1 : 0));
    u32 wp = dmaWritePtr.get(c);
    push_copy(c, wp, 0x3553F0);
    push_qw(c, wp, 0x01000404, 0, 0x11000000, 0);
    push_copy(c, wp, 0x355580);
    // This is skyVU1Corner, which the template set-up does not fill, so it must be set before a
    // batch opens.
    push_copy(c, wp, 0x3555A0);
    patch_gif_tag(c, type);
    push_copy(c, wp, skyGifTagTemplate);
    // Bit 0x10 is the texture-mapping bit of PRIM; it is tested in skyPrimBits alone, not in type.
    push_copy(c, wp, (skyPrimBits.get(c) & 0x10) ? skyIm2DConstTex : skyIm2DConstNoTex);
    push_copy(c, wp, 0x3553F0);
    push_copy(c, wp, 0x355530);
    if (new_code) call_code(c, wp, code);
    dmaWritePtr.set(c, wp);
    ret(c, 1u);
}

// Opens no packet of its own: it continues at dmaWritePtr, so the batch's vertices must already be
// written and the pointer moved past them.
GAME_FUNC(closeIm2DPkt, 0x1DBBC8, SIZE_UNKNOWN) {
    enter(c, 0x1DBBC8);
    u32 wp = dmaWritePtr.get(c);
    push_copy(c, wp, 0x3553F0);
    push_qw(c, wp, 0x11000000, 0, 0, 0);
    push_copy(c, wp, 0x3553E0);
    push_copy(c, wp, 0x355470);
    dmaWritePtr.set(c, wp);
}

// Cameras: the begin-update that points the GS at the camera's frame buffer
// and builds the widened frustum of the camera extension, and the clear
// that fills the frame buffer with sprite columns.
#include "game/guest_memory.h"
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/ps2/rwsky.h"

namespace {

using R = ::RwRaster;

struct V3 {
    float x, y, z;
};
V3 load(EeCtx* c, u32 a) { return {ld<float>(c, a), ld<float>(c, a + 4), ld<float>(c, a + 8)}; }
void store(EeCtx* c, u32 a, V3 v) {
    st<float>(c, a, v.x);
    st<float>(c, a + 4, v.y);
    st<float>(c, a + 8, v.z);
}
V3 add(V3 a, V3 b) { return {fpu_add(a.x, b.x), fpu_add(a.y, b.y), fpu_add(a.z, b.z)}; }
V3 sub(V3 a, V3 b) { return {fpu_sub(a.x, b.x), fpu_sub(a.y, b.y), fpu_sub(a.z, b.z)}; }
V3 scale(float k, V3 a) { return {fpu_mul(k, a.x), fpu_mul(k, a.y), fpu_mul(k, a.z)}; }
V3 cross(V3 a, V3 b) {
    return {fpu_sub(fpu_mul(a.y, b.z), fpu_mul(a.z, b.y)), fpu_sub(fpu_mul(a.z, b.x), fpu_mul(a.x, b.z)),
            fpu_sub(fpu_mul(a.x, b.y), fpu_mul(a.y, b.x))};
}
// Keep the grouping of the sums: float addition is not associative, so another order can change
// the last bits.
float dot(V3 a, V3 b) { return fpu_add(fpu_add(fpu_mul(a.x, b.x), fpu_mul(a.y, b.y)), fpu_mul(a.z, b.z)); }

// Widens one set of four corners (0-3 or 4-7) by fx across and fy down.
void widen(EeCtx* c, u32 from, u32 to, float fx, float fy) {
    // All four corners are read before any is stored, so from and to may be the same address.
    V3 k[4];
    for (u32 i = 0; i < 4; i++) k[i] = load(c, from + 12 * i);
    // Corner 2 is where both edges start, and corner 0 lies opposite. Each corner moves outward by
    // fx and fy of the edge lengths, so an edge grows at both ends: fx 0.05 turns a width of 100
    // into 110.
    V3 v = scale(fy, sub(k[1], k[2])), h = scale(fx, sub(k[3], k[2]));
    V3 p = add(h, v), q = sub(v, h);
    store(c, to, add(k[0], p));
    store(c, to + 12, add(k[1], q));
    store(c, to + 24, sub(k[2], p));
    store(c, to + 36, sub(k[3], q));
}

// Fills one 20-byte plane: unit normal, distance of the plane along it, and three sign bytes. The
// normal is stored first because the normalize call works in place on guest memory, and the
// distance must use the normalized result.
void side_plane(EeCtx* c, u32 plane, V3 normal, V3 point) {
    store(c, plane, normal);
    call(c, addr_of::_rwSkyCameraBeginUpdate, addr_of::_rwV3dNormalize, plane, plane);
    V3 n = load(c, plane);
    st<float>(c, plane + 12, dot(n, point));
    // Tests the sign bit and not the value, so -0.0 counts as negative and gives 0.
    st<u8>(c, plane + 16, (float_bits(n.x) >> 31) ? 0 : 1);
    st<u8>(c, plane + 17, (float_bits(n.y) >> 31) ? 0 : 1);
    st<u8>(c, plane + 18, (float_bits(n.z) >> 31) ? 0 : 1);
}

void ad(EeCtx* c, u32& wp, u64 value, u32 reg) {
    st<u64>(c, wp, value);
    st<u64>(c, wp + 8, reg);
    wp += 16;
}

}  // namespace

// Gives the FRAME value for a raster. On false, frame is left as it was, and both callers return 0
// without opening a packet.
bool sky_camera_frame(EeCtx* c, u32 raster, u64& frame) {
    if ((R::cType.get(c, raster) & 7) == 5) {
        u32 ext = sky_raster_ext(c, raster);
        if (RwSkyRasterExt::cacheLock.get(c, ext) == 0) return false;
        u32 w = RwSkyRasterExt::tex0Low.get(c, ext);
        // Rebuilds FRAME from the low word of TEX0: base, width and pixel format move to their
        // FRAME positions. The texture base counts 64-word blocks and the frame base 2048-word
        // pages, hence the division by 32; a block base of 0x1000 becomes page 0x80. The low five
        // base bits are lost, so the texture must start on a page.
        frame = ((w >> 5) & 0x1FF) | ((w << 2) & 0x3F0000) | ((w << 4) & 0x3F000000);
    } else {
        frame = ld<u64>(c, (skyFlipState.get(c) & 1) ? skyDrawFrameOdd : skyDrawFrameEven);
    }
    return true;
}

// Returns bit 35, half a pixel in the Y offset of XYOFFSET, or 0 when not interlacing. The parity
// of the three values decides: 1 pending flip with field 1 and no pause gives 0, and 2 pending
// flips with the same field give 1. They are read between sky_di and sky_ei so that they belong
// together.
u64 sky_field_offset_bit(EeCtx* c) {
    if (skyInterlaceFrame.get(c) == 0) return 0;
    sky_di(c);
    u32 b = (dmaFlipsPending.get(c) & 1) ^ dmaFlipField.get(c) ^ dmaQueuePaused.get(c);
    sky_ei(c);
    return (u64)(b & 1) << 35;
}

GAME_FUNC(_rwSkyCameraBeginUpdate, 0x1C8890, SIZE_UNKNOWN) {
    enter(c, 0x1C8890);
    u32 cam = arg(c, 1);
    u32 ras = ld<u32>(c, cam + 96);
    s32 w = R::width.get(c, ras), h = R::height.get(c, ras);
    u32 mode = skyVideoModeStatePtr.get(c);
    // Rasters larger than the video mode are refused before any state changes.
    if (w > ld<s32>(c, mode) || h > ld<s32>(c, mode + 4)) {
        rw_raise(c, addr_of::_rwSkyCameraBeginUpdate, 0x80000010u);
        return ret(c, 0u);
    }
    call(c, addr_of::_rwSkyCameraBeginUpdate, _rwDMAWaitQueue);
    if (skyFrameBegun.get(c) == 0) skyFrameBegun.set(c, 1);
    u64 frame = 0;
    if (!sky_camera_frame(c, ras, frame)) return ret(c, 0u);
    skyFrame1Image.set(c, frame);
    if (skyTexCacheRestorePending.get(c) != 0) {
        call(c, addr_of::_rwSkyCameraBeginUpdate, addr_of::RpSkyTexCacheRestore);
        skyTexCacheRestorePending.set(c, 0);
    }
    call(c, addr_of::_rwSkyCameraBeginUpdate, _rwDMAOpenVIFPkt, 0x80000000u, 10);
    u32 wp = dmaWritePtr.get(c);
    // ad() also serves to write the GIF tag, with 0xE as its register list. The tag announces nine
    // writes, and the packet is opened for ten quadwords to include the tag; change both when
    // adding a register.
    ad(c, wp, 0x1000000000008009ull, 0xE);

    u64 xy;
    // A type 5 raster is centred on 2048: a width of 256 gives an X offset of 1920, shifted by 4
    // into sixteenths. It takes no field bit, unlike the display frame.
    if ((R::cType.get(c, ras) & 7) == 5)
        xy = ((u64)(u32)(2048 - (h >> 1)) << 36) | ((u64)(u32)(2048 - (w >> 1)) << 4);
    else
        xy = (skyScreenOffsetY.get(c) << 36) | (skyScreenOffsetX.get(c) << 4) | sky_field_offset_bit(c);
    skyXyoffset1Image.set(c, xy);
    s32 x = R::nOffsetX.get(c, ras), y = R::nOffsetY.get(c, ras);
    // Scissor limits are inclusive, hence the - 1: x 0 and w 640 give 0 to 639. The upper limits
    // are not masked, so an empty raster at 0 would spill into the neighbouring fields.
    u64 scissor = ((u64)(u32)x & 0x7FF) | (((u64)(u32)y & 0x7FF) << 32) | ((u64)(u32)(x + w - 1) << 16) |
                  ((u64)(u32)(y + h - 1) << 48);
    u64 test = skyTest1Image.get(c);
    ad(c, wp, xy, 0x18);
    ad(c, wp, xy, 0x19);
    ad(c, wp, scissor, 0x40);
    ad(c, wp, scissor, 0x41);
    ad(c, wp, test, 0x47);
    ad(c, wp, test, 0x48);
    ad(c, wp, (u32)R::depth.get(c, ras) < 24 ? 1 : 0, 0x45);
    ad(c, wp, frame, 0x4C);
    ad(c, wp, frame, 0x4D);
    dmaWritePtr.set(c, wp);

    call(c, addr_of::_rwSkyCameraBeginUpdate, addr_of::_rwSkyPipeSetupForCamera, cam);

    float k = skyFrustumWidening.get(c);
    float w2 = fpu_cvt_s(w >> 1), h2 = fpu_cvt_s(h >> 1);
    // Picks fx so that the half width w2 grows to k - w2. With w2 320 and k 2048, fx is (1728 /
    // 320 - 1) / 2 = 2.2, and the edge becomes 1 + 2 * 2.2 = 5.4 times as long. The halves must
    // not be 0.
    float fx = fpu_mul(fpu_sub(fpu_div(fpu_sub(k, w2), w2), 1.0f), 0.5f);
    float fy = fpu_mul(fpu_sub(fpu_div(fpu_sub(k, h2), h2), 1.0f), 0.5f);
    u32 ext = cam + (u32)skyCameraExtOffset.get(c);
    u32 corners = cam + 292;
    widen(c, corners, ext, fx, fy);
    widen(c, corners + 48, ext + 48, fx, fy);
    // Fills the space between the corners and the side planes from the camera unchanged. Widening
    // slides each set of corners within its own plane, so only the side planes need computing.
    copy_words(c, ext + 96, cam + 148, 40);
    V3 q[8];
    for (u32 i = 0; i < 8; i++) q[i] = load(c, ext + 12 * i);
    // Each side plane comes from two edges that meet in a widened corner, plus a point on that
    // side. The order of the cross product operands sets which way the normal faces, so swapping
    // them turns the plane around.
    side_plane(c, ext + 136, cross(sub(q[1], q[5]), sub(q[6], q[5])), q[1]);
    side_plane(c, ext + 156, cross(sub(q[4], q[5]), sub(q[1], q[5])), q[1]);
    side_plane(c, ext + 176, cross(sub(q[3], q[7]), sub(q[4], q[7])), q[3]);
    side_plane(c, ext + 196, cross(sub(q[6], q[7]), sub(q[3], q[7])), q[3]);

    skyCameraUpdateCount.set(c, add32(skyCameraUpdateCount.get(c), 1));
    for (u32 i = 0; i < 64; i += 16) st<u128>(c, skyViewMatrix + i, ld<u128>(c, cam + 32 + i));
    ret(c, 1u);
}

GAME_FUNC(_rwSkyCameraClear, 0x1C9290, SIZE_UNKNOWN) {
    enter(c, 0x1C9290);
    u32 cam = arg(c, 0), colour = arg(c, 1), flags = arg(c, 2);
    call(c, addr_of::_rwSkyCameraClear, _rwDMAWaitQueue);
    u32 ras = ld<u32>(c, cam + 96);
    u64 frame = 0;
    if (!sky_camera_frame(c, ras, frame)) return ret(c, 0u);
    skyFrame1Image.set(c, frame);
    s32 x = R::nOffsetX.get(c, ras), y = R::nOffsetY.get(c, ras);
    s32 w = R::width.get(c, ras), h = R::height.get(c, ras);
    // Counts the 32-pixel columns touched, and must match the passes of the loop below, as the
    // packet size and the GIF tag depend on it. For x 10 and w 50 it is (64 - 0) / 32 = 2.
    u32 columns = (u32)((((x + w + 31) & ~31) - (x & ~31)) >> 5);
    call(c, addr_of::_rwSkyCameraClear, _rwDMAOpenVIFPkt, 0x80000000u, 3 * columns + 12);
    u32 wp = dmaWritePtr.get(c);
    bool fill = flags & 1, clear_z = flags & 2;
    ad(c, wp, 0x1000000000008000ull | (3 * columns + 11), 0xE);
    // Without the colour flag, the all-ones mask keeps the frame buffer as it is, so the same
    // sprites can clear Z alone.
    ad(c, wp, fill ? (u32)skyFrame1Image.get(c) : (frame | 0xFFFFFFFF00000000ull), 0x4C);
    u64 z = skyZbuf1Image.get(c);
    ad(c, wp, clear_z ? (z & ~(1ull << 32)) : (z | (1ull << 32)), 0x4E);
    ad(c, wp, (u32)R::depth.get(c, ras) < 24 ? 1 : 0, 0x45);
    ad(c, wp, (skyTest1Image.get(c) & ~0x54001ull) | 0x30000, 0x47);
    // With a zero offset and the widest scissor, sprite corners are plain frame-buffer pixels.
    ad(c, wp, 0, 0x18);
    ad(c, wp, 0x7FFF00007FFF0000ull, 0x40);
    ad(c, wp, 6, 0x00);
    u64 rgba = 0;
    if (fill) {
        // The scaled alpha should stay within 0 to 255, since the shift below drops higher bits.
        s32 a = fpu_cvt_w(fpu_mul(fpu_cvt_s(ld<u8>(c, colour + 3)), skyClearAlphaScale.get(c)));
        rgba = (u32)ld<u8>(c, colour) | (u32)ld<u8>(c, colour + 1) << 8 | (u32)ld<u8>(c, colour + 2) << 16 |
               (u32)a << 24;
    }
    s32 right = x + w;
    for (s32 col = x; col < right; col = (col + 32) & ~31) {
        // Z stays 0 in both corners, which is the depth a Z clear writes. That holds while y and y
        // + h are below 4096; beyond it their bits reach the Z field.
        ad(c, wp, ((u64)(u32)col << 4) | ((u64)((u32)y & 0xFFFF) << 20), 0x05);
        ad(c, wp, rgba, 0x01);
        // Only the next start is aligned to 32, so an unaligned first column overlaps the second:
        // 10 to 42, then 32 to 60. The colour is flat and unblended, so drawing twice changes
        // nothing.
        s32 end = col + 32 < right ? col + 32 : right;
        ad(c, wp, ((u64)(u32)end << 4) | ((u64)((u32)(y + h) & 0xFFFF) << 20), 0x05);
    }
    ad(c, wp, skyFrame1Image.get(c), 0x4C);
    ad(c, wp, skyZbuf1Image.get(c), 0x4E);
    u64 xy = (skyXyoffset1Image.get(c) & ~(1ull << 35)) | sky_field_offset_bit(c);
    ad(c, wp, xy, 0x18);
    ad(c, wp, xy, 0x19);
    dmaWritePtr.set(c, wp);
    ret(c, 1u);
}

// The per-camera constants of the VU1 microprograms (frame-buffer extents,
// clip bands, projection terms, Z and fog), and the driver's Im2D render
// functions that hand their vertices to the Im2D packet builders.
#include "game/main/rw/ps2/skytexcache.h"

namespace {

using R = ::RwRaster;

void put4(EeCtx* c, u32 at, float a, float b, float cc, float d) {
    st<float>(c, at, a);
    st<float>(c, at + 4, b);
    st<float>(c, at + 8, cc);
    st<float>(c, at + 12, d);
}
s32 half(EeCtx* c, s32 v) { return div_q(c, v, 2); }

// The code set of the Im2D builders: the fog one when fog is on.
u32 im2d_code_set(EeCtx* c) { return skyIm2DCodeSets + ((skyRenderFlags.get(c) & 1) ? RwSkyIm2DCodeSet::SIZE : 0); }

}  // namespace

// Writes the constants straight into guest memory. far must differ from near, and the fog end from
// the fog start, because both differences are divisors.
GAME_FUNC(_rwSkyPipeSetupForCamera, 0x1DE170, 756) {
    enter(c, 0x1DE170);
    u32 cam = arg(c, 0);
    u32 ras = ld<u32>(c, cam + 96);
    u32 parent = ld<u32>(c, ras);
    float n = ld<float>(c, cam + 128), f = ld<float>(c, cam + 132), fog = ld<float>(c, cam + 136);
    float zs = ld<float>(c, cam + 140), zc = ld<float>(c, cam + 144);
    s32 proj = ld<s32>(c, cam + 20);
    s32 w = R::width.get(c, ras), h = R::height.get(c, ras);
    s32 pw = R::width.get(c, parent), ph = R::height.get(c, parent);
    s32 hw = half(c, w), hh = half(c, h);

    put4(c, 0x3554D0, n, n, n, n);
    put4(c, 0x3554E0, f, f, f, f);
    put4(c, 0x355500, fpu_cvt_s(w), fpu_cvt_s(h), zs, 0.0f);
    put4(c, 0x355510, 0.0f, 0.0f, zc, 0.0f);
    // Places the raster inside its parent, which is centred on 2048. With a parent 640 wide,
    // offset 0 gives 2048 - 320 = 1728; a child at offset 320 with width 320 starts at 2048 and
    // has its centre at 2208.
    s32 x0 = sub32(add32(R::nOffsetX.get(c, ras), 2048), half(c, pw));
    s32 y0 = sub32(add32(R::nOffsetY.get(c, ras), 2048), half(c, ph));
    put4(c, 0x355520, fpu_cvt_s(add32(x0, hw)), fpu_cvt_s(add32(y0, hh)), 0.0f, 0.0f);
    put4(c, skyVU1Corner, fpu_cvt_s(x0), fpu_cvt_s(y0), 0.0f, 0.0f);

    float end = skyFogEndFromCamera.get(c) != 0 ? f : skyFogEndDistance.get(c);
    st<float>(c, skyVU1FogWords + 12, end);
    // 0xC37F0000 is -255.0. With this scale, (z - end) * scale runs from 255 at the fog start to 0
    // at the end: start 100 and end 355 give a scale of -1.
    st<float>(c, skyVU1FogWords + 8, fpu_div(bits_float(0xC37F0000u), fpu_sub(end, fog)));

    float r = fpu_div(1.0f, fpu_sub(f, n));
    float g = skyGuardBandEdge.get(c);
    // Stores a limit, its reciprocal and one clip distance. The word at +8 is skipped here and
    // filled at the end with a projection term, so the limit must not be 0 and all four words are
    // complete only after both steps.
    auto band = [&](u32 at, float v, float last) {
        st<float>(c, at, v);
        st<float>(c, at + 4, fpu_div(1.0f, v));
        st<float>(c, at + 12, last);
    };
    band(0x355490, fpu_sub(g, fpu_cvt_s(hw)), f);
    band(0x3554A0, fpu_sub(g, fpu_cvt_s(hh)), n);
    band(0x3554B0, fpu_cvt_s(add32(hw, 5)), f);
    band(0x3554C0, fpu_cvt_s(add32(hh, 5)), n);

    float p, s;
    // Both branches map near to -1 and far to 1, as s + p / z for projection 1 and as s * z + p
    // otherwise. With n 1 and f 3, the first has p -3 and s 2, giving 2 - 3 = -1 and 2 - 1 = 1;
    // the second has p -2 and s 1. Bit 0x08 of skyRenderFlags records which form applies.
    if (proj == 1) {
        skyRenderFlags.set(c, skyRenderFlags.get(c) & ~0x08);
        p = fpu_mul(fpu_mul(f, fpu_mul(n, -2.0f)), r);
        s = fpu_mul(fpu_add(f, n), r);
    } else {
        skyRenderFlags.set(c, skyRenderFlags.get(c) | 0x08);
        s = fpu_add(r, r);
        p = fpu_mul(fpu_add(f, n), -r);
    }
    st<float>(c, 0x355490 + 8, p);
    st<float>(c, 0x3554B0 + 8, p);
    st<float>(c, 0x3554A0 + 8, s);
    st<float>(c, 0x3554C0 + 8, s);
}

// Installs the four Im2D functions below in the device's slots, so that drawing through the device
// reaches them, and then has the VU1 templates built.
GAME_FUNC(_rwSkyOverloadPipelines, 0x1DE468, 80) {
    enter(c, 0x1DE468);
    st<u32>(c, RW_DEVICE_IM2D_LINE_SLOT, addr_of::_rwSkyIm2DRenderLine);
    st<u32>(c, RW_DEVICE_IM2D_TRIANGLE_SLOT, addr_of::_rwSkyIm2DRenderTriangle);
    st<u32>(c, RW_DEVICE_IM2D_PRIMITIVE_SLOT, addr_of::_rwSkyIm2DRenderPrimitive);
    st<u32>(c, RW_DEVICE_IM2D_INDEXED_SLOT, addr_of::_rwSkyIm2DRenderIndexedPrimitive);
    call(c, addr_of::_rwSkyOverloadPipelines, addr_of::_rwSkyInitVU1Templates);
    ret(c, 1u);
}

GAME_FUNC(_rwSkyUnOverloadPipelines, 0x1DE4B8, 8) {}

// Vertices are 64 bytes apart, so index 3 is at v + 192. Indices are not checked against the
// array; the caller must keep them in range.
GAME_FUNC(_rwSkyIm2DRenderLine, 0x1DE4C0, 84) {
    enter(c, 0x1DE4C0);
    u32 v = arg(c, 0), i0 = arg(c, 2), i1 = arg(c, 3);
    call(c, addr_of::_rwSkyIm2DRenderLine, addr_of::skyIm2DLine, im2d_code_set(c), 0, v + 64 * i0, v + 64 * i1);
    ret(c, 1u);
}

GAME_FUNC(_rwSkyIm2DRenderTriangle, 0x1DE518, 92) {
    enter(c, 0x1DE518);
    u32 v = arg(c, 0), i0 = arg(c, 2), i1 = arg(c, 3), i2 = arg(c, 4);
    call(c, addr_of::_rwSkyIm2DRenderTriangle, addr_of::skyIm2DTriangle, im2d_code_set(c), 0, v + 64 * i0, v + 64 * i1,
         v + 64 * i2);
    ret(c, 1u);
}

GAME_FUNC(_rwSkyIm2DRenderPrimitive, 0x1DE578, 112) {
    enter(c, 0x1DE578);
    u32 type = arg(c, 0), v = arg(c, 1), count = arg(c, 2);
    // The table is indexed by the type itself, so entry 0 is never used. Types outside 1 to 5 draw
    // nothing, yet the result is still 1.
    if (type >= 1 && type <= 5)
        call(c, addr_of::_rwSkyIm2DRenderPrimitive, ld<u32>(c, skyIm2DPrimFuncs + 4 * type), im2d_code_set(c), 0, v,
             count);
    ret(c, 1u);
}

GAME_FUNC(_rwSkyIm2DRenderIndexedPrimitive, 0x1DE5E8, 104) {
    enter(c, 0x1DE5E8);
    u32 type = arg(c, 0), v = arg(c, 1), idx = arg(c, 3), count = arg(c, 4);
    // Same type range as the plain version, but with its own table, whose builders receive the
    // index list ahead of the count.
    if (type >= 1 && type <= 5)
        call(c, addr_of::_rwSkyIm2DRenderIndexedPrimitive, ld<u32>(c, skyIm2DIndexedPrimFuncs + 4 * type),
             im2d_code_set(c), 0, v, idx, count);
    ret(c, 1u);
}

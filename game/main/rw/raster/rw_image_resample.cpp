// Image resampling: every destination pixel is the area average of the
// source rectangle it covers (a box filter), in 16.16 source positions
// with fractional coverage at the four edges, rounded once at the output.
#include "game/main/rw/raster/rwraster.h"

namespace {

using I = RwImage;

constexpr float ONE_16 = 1.0f / 65536.0f;

struct Rgba {
    float v[4];
};

// The weighted average of one source row over x0..x1.
Rgba span(EeCtx* c, u32 row, s32 x0, s32 x1) {
    s32 p0 = x0 >> 16, p1 = x1 >> 16;
    float extent = fpu_mul(fpu_cvt_s(sub32(x1, x0)), ONE_16);
    Rgba out;
    // One word a pixel: the channels are its bytes R, G, B, A from the lowest.
    auto byte = [](u32 px, int ch) { return fpu_cvt_s((s32)(px >> (8 * ch) & 0xFF)); };
    if (p0 == p1) {
        float k = rwResampleScaleOne.get(c);
        u32 px = rd32(c, row + 4 * (u32)p0);
        for (int ch = 0; ch < 4; ch++) out.v[ch] = fpu_mul(fpu_mul(byte(px, ch), k), extent);
    } else {
        float k = rwResampleScaleFirst.get(c), last = rwResampleScaleLast.get(c);
        float wf = fpu_mul(fpu_cvt_s(sub32(mul32(p0 + 1, 65536), x0)), ONE_16);
        u32 px = rd32(c, row + 4 * (u32)p0);
        for (int ch = 0; ch < 4; ch++) out.v[ch] = fpu_mul(fpu_mul(byte(px, ch), k), wf);
        for (s32 p = p0 + 1; p < p1; p++) {
            px = rd32(c, row + 4 * (u32)p);
            for (int ch = 0; ch < 4; ch++) out.v[ch] = fpu_add(out.v[ch], fpu_mul(byte(px, ch), k));
        }
        float wl = fpu_mul(fpu_cvt_s(sub32(x1, mul32(p1, 65536))), ONE_16);
        px = rd32(c, row + 4 * (u32)p1);
        for (int ch = 0; ch < 4; ch++) out.v[ch] = fpu_add(out.v[ch], fpu_mul(fpu_mul(byte(px, ch), last), wl));
    }
    float inv = fpu_div(1.0f, extent);
    for (float& v : out.v) v = fpu_mul(v, inv);
    return out;
}

u32 row_at(EeCtx* c, u32 img, s32 y) {
    return I::cpPixels.get(c, img) + (u32)(y >> 16) * (u32)I::stride.get(c, img);
}

Rgba area(EeCtx* c, u32 src, s32 x0, s32 x1, s32 y0, s32 y1) {
    s32 r0 = y0 >> 16, r1 = y1 >> 16;
    float extent = fpu_mul(fpu_cvt_s(sub32(y1, y0)), ONE_16);
    Rgba out;
    if (r0 == r1) {
        Rgba s = span(c, row_at(c, src, y0), x0, x1);
        for (int ch = 0; ch < 4; ch++) out.v[ch] = fpu_mul(s.v[ch], extent);
    } else {
        float wt = fpu_mul(fpu_cvt_s(sub32(mul32(r0 + 1, 65536), y0)), ONE_16);
        Rgba s = span(c, row_at(c, src, y0), x0, x1);
        for (int ch = 0; ch < 4; ch++) out.v[ch] = fpu_mul(s.v[ch], wt);
        for (s32 r = r0 + 1; r < r1; r++) {
            s = span(c, row_at(c, src, mul32(r, 65536)), x0, x1);
            for (int ch = 0; ch < 4; ch++) out.v[ch] = fpu_add(out.v[ch], s.v[ch]);
        }
        float wb = fpu_mul(fpu_cvt_s(sub32(y1, mul32(r1, 65536))), ONE_16);
        s = span(c, row_at(c, src, mul32(r1, 65536)), x0, x1);
        for (int ch = 0; ch < 4; ch++) out.v[ch] = fpu_add(out.v[ch], fpu_mul(s.v[ch], wb));
    }
    float inv = fpu_div(1.0f, extent);
    for (float& v : out.v) v = fpu_mul(v, inv);
    return out;
}

void store(EeCtx* c, u32 out, const Rgba& v) {
    for (u32 ch = 0; ch < 4; ch++) st<float>(c, out + 4 * ch, v.v[ch]);
}

s32 step(s32 src, s32 dst) { return fpu_cvt_w(fpu_mul(65536.0f, fpu_div(fpu_cvt_s(src), fpu_cvt_s(dst)))); }

}  // namespace

GAME_FUNC(_rwImageResampleSpan, 0x1BE668, SIZE_UNKNOWN) {
    enter(c, 0x1BE668);
    u32 src = arg(c, 0);
    s32 x0 = arg<s32>(c, 1), x1 = arg<s32>(c, 2), y = arg<s32>(c, 3);
    u32 out = arg(c, 4);
    store(c, out, span(c, row_at(c, src, y), x0, x1));
}

GAME_FUNC(_rwImageResampleArea, 0x1BE968, SIZE_UNKNOWN) {
    enter(c, 0x1BE968);
    u32 src = arg(c, 0);
    s32 x0 = arg<s32>(c, 1), x1 = arg<s32>(c, 2), y0 = arg<s32>(c, 3), y1 = arg<s32>(c, 4);
    u32 out = arg(c, 5);
    store(c, out, area(c, src, x0, x1, y0, y1));
}

GAME_FUNC(RwImageResample, 0x1BEBE8, SIZE_UNKNOWN) {
    enter(c, 0x1BEBE8);
    u32 dst = arg(c, 0), src = arg(c, 1);
    s32 dw = I::width.get(c, dst), dh = I::height.get(c, dst);
    s32 xs = step(I::width.get(c, src), dw), ys = step(I::height.get(c, src), dh);
    I::flags.set(c, dst, I::flags.get(c, dst) | (I::flags.get(c, src) & rwIMAGEGAMMACORRECTED));
    u32 row = I::cpPixels.get(c, dst), stride = (u32)I::stride.get(c, dst);
    s32 y0 = 0;
    for (s32 y = 0; y < dh; y++, row += stride, y0 = add32(y0, ys)) {
        s32 y1 = add32(y0, ys - 1), x0 = 0;
        for (s32 x = 0; x < dw; x++, x0 = add32(x0, xs)) {
            Rgba v = area(c, src, x0, add32(x0, xs - 1), y0, y1);
            u32 px = 0;
            for (u32 ch = 0; ch < 4; ch++)
                px |= ((u32)fpu_cvt_w(fpu_add(fpu_mul(v.v[ch], 255.0f), 0.5f)) & 0xFF) << (8 * ch);
            wr32(c, row + 4 * (u32)x, px);
        }
        preempt(c);
    }
    ret(c, dst);
}

// Entered inside the set-up, with a half-built frame of RwImageResample's
// own that no separate function can take over.
GAME_LABEL(RwImageResample_88, RwImageResample, 0x1BEC70) {
    rt_fatal(c, "RwImageResample+0x88 entered by a jump: the resample set-up cannot be resumed");
}

GAME_FUNC(RwImageCreateResample, 0x1BEF30, SIZE_UNKNOWN) {
    enter(c, 0x1BEF30);
    u32 src = arg(c, 0);
    s32 w = arg<s32>(c, 1), h = arg<s32>(c, 2);
    u32 img = call<u32>(c, 0x1BEF30, RwImageCreate, w, h, 32);
    if (img == 0) return ret(c, 0u);
    if (call<u32>(c, 0x1BEF30, RwImageAllocatePixels, img) == 0) {
        call(c, 0x1BEF30, RwImageDestroy, img);
        return ret(c, 0u);
    }
    if (I::depth.get(c, src) == 32) {
        call(c, 0x1BEF30, RwImageResample, img, src);
        return ret(c, img);
    }
    u32 tmp = call<u32>(c, 0x1BEF30, RwImageCreate, I::width.get(c, src), I::height.get(c, src), 32);
    if (tmp == 0 || call<u32>(c, 0x1BEF30, RwImageAllocatePixels, tmp) == 0) {
        if (tmp) call(c, 0x1BEF30, RwImageDestroy, tmp);
        call(c, 0x1BEF30, RwImageFreePixels, img);
        call(c, 0x1BEF30, RwImageDestroy, img);
        return ret(c, 0u);
    }
    call(c, 0x1BEF30, RwImageCopy, tmp, src);
    call(c, 0x1BEF30, RwImageResample, img, tmp);
    call(c, 0x1BEF30, RwImageFreePixels, tmp);
    call(c, 0x1BEF30, RwImageDestroy, tmp);
    ret(c, img);
}

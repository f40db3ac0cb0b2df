// Image resampling: every destination pixel is the area average of the
// source rectangle it covers (a box filter), in 16.16 source positions
// with fractional coverage at the four edges, rounded once at the output.
#include "game/main/rw/raster/rwraster.h"

#include <smmintrin.h>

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
        u32 px = ld<u32>(c, row + 4 * (u32)p0);
        for (int ch = 0; ch < 4; ch++) out.v[ch] = fpu_mul(fpu_mul(byte(px, ch), k), extent);
    } else {
        float k = rwResampleScaleFirst.get(c), last = rwResampleScaleLast.get(c);
        float wf = fpu_mul(fpu_cvt_s(sub32(mul32(p0 + 1, 65536), x0)), ONE_16);
        u32 px = ld<u32>(c, row + 4 * (u32)p0);
        for (int ch = 0; ch < 4; ch++) out.v[ch] = fpu_mul(fpu_mul(byte(px, ch), k), wf);
        for (s32 p = p0 + 1; p < p1; p++) {
            px = ld<u32>(c, row + 4 * (u32)p);
            for (int ch = 0; ch < 4; ch++) out.v[ch] = fpu_add(out.v[ch], fpu_mul(byte(px, ch), k));
        }
        float wl = fpu_mul(fpu_cvt_s(sub32(x1, mul32(p1, 65536))), ONE_16);
        px = ld<u32>(c, row + 4 * (u32)p1);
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

// ---- The resample's four channels at once ----------------------------------------
//
// The same operations as span and area in the same order, with the four
// channels in the lanes of one host vector: each lane is the scalar's IEEE
// single operation followed by fpu_res's rule, so the bits are the same.
// A span whose source words do not all lie in RAM or in the scratchpad
// goes through span word by word.

typedef float v4f __attribute__((vector_size(16)));
typedef u32 v4u __attribute__((vector_size(16)));
typedef s32 v4i __attribute__((vector_size(16)));

[[gnu::noinline, gnu::cold]] v4f res4_slow(v4f f) {
    v4u u = (v4u)f;
    v4u e = u & 0x7F800000u, sign = u & 0x80000000u;
    v4u zero = (v4u)(e == 0u), big = (v4u)(e == 0x7F800000u);
    u = (u & ~zero) | (sign & zero);
    return (v4f)((u & ~big) | ((sign | 0x7F7FFFFFu) & big));
}
// fpu_res on each lane: zeros and normal values pass as they are.
[[gnu::always_inline]] inline v4f res4(v4f f) {
    v4u a = (v4u)f & 0x7FFFFFFFu;
    v4i odd = (v4i)((a - 1u) < 0x007FFFFFu) | (v4i)((v4i)a > 0x7F7FFFFF);
    if (__builtin_expect(_mm_testz_si128((__m128i)odd, (__m128i)odd), 1)) return f;
    return res4_slow(f);
}
[[gnu::always_inline]] inline v4f mul4(v4f a, v4f b) { return res4(a * b); }
[[gnu::always_inline]] inline v4f add4(v4f a, v4f b) { return res4(a + b); }
[[gnu::always_inline]] inline v4f splat4(float f) { return v4f{f, f, f, f}; }
inline v4f from_rgba(const Rgba& v) { return v4f{v.v[0], v.v[1], v.v[2], v.v[3]}; }
// A pixel word's bytes R, G, B, A as floats (CVT.S.W of each).
[[gnu::always_inline]] inline v4f px4(const u8* p) {
    s32 w;
    std::memcpy(&w, p, 4);
    return (v4f)_mm_cvtepi32_ps(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(w)));
}

// What a span over x0..x1 needs besides its row: the pixels, the weights
// of the partial ones and 1 / extent, as span computes them.
struct SpanX {
    s32 x0, x1, p0, p1;
    float extent, wf, wl, inv;
};
SpanX span_x(s32 x0, s32 x1) {
    SpanX s;
    s.x0 = x0;
    s.x1 = x1;
    s.p0 = x0 >> 16;
    s.p1 = x1 >> 16;
    s.extent = fpu_mul(fpu_cvt_s(sub32(x1, x0)), ONE_16);
    s.wf = fpu_mul(fpu_cvt_s(sub32(mul32(s.p0 + 1, 65536), x0)), ONE_16);
    s.wl = fpu_mul(fpu_cvt_s(sub32(x1, mul32(s.p1, 65536))), ONE_16);
    s.inv = fpu_div(1.0f, s.extent);
    return s;
}

struct Scales {
    v4f one, first, last;
};

v4f span4(EeCtx* c, u32 row, const SpanX& x, const Scales& k) {
    // The words read are p0 to p1 (one when they are equal).
    const u8* p = x.p1 >= x.p0 ? rt_guest_range(row + 4 * (u32)x.p0, 4 * (u32)(x.p1 - x.p0) + 4) : nullptr;
    if (!p) return from_rgba(span(c, row, x.x0, x.x1));
    v4f out;
    if (x.p0 == x.p1) {
        out = mul4(mul4(px4(p), k.one), splat4(x.extent));
    } else {
        out = mul4(mul4(px4(p), k.first), splat4(x.wf));
        const u8* end = p + 4 * (u32)(x.p1 - x.p0);
        for (p += 4; p < end; p += 4) out = add4(out, mul4(px4(p), k.first));
        out = add4(out, mul4(mul4(px4(end), k.last), splat4(x.wl)));
    }
    return mul4(out, splat4(x.inv));
}

// area over the rows y0..y1 with the columns of x.
v4f area4(EeCtx* c, u32 src, const SpanX& x, s32 y0, s32 y1) {
    Scales k{splat4(rwResampleScaleOne.get(c)), splat4(rwResampleScaleFirst.get(c)), splat4(rwResampleScaleLast.get(c))};
    u32 pixels = I::cpPixels.get(c, src), stride = (u32)I::stride.get(c, src);
    auto row = [&](s32 y) { return pixels + (u32)(y >> 16) * stride; };
    s32 r0 = y0 >> 16, r1 = y1 >> 16;
    float extent = fpu_mul(fpu_cvt_s(sub32(y1, y0)), ONE_16);
    v4f out;
    if (r0 == r1) {
        out = mul4(span4(c, row(y0), x, k), splat4(extent));
    } else {
        float wt = fpu_mul(fpu_cvt_s(sub32(mul32(r0 + 1, 65536), y0)), ONE_16);
        out = mul4(span4(c, row(y0), x, k), splat4(wt));
        for (s32 r = r0 + 1; r < r1; r++) out = add4(out, span4(c, row(mul32(r, 65536)), x, k));
        float wb = fpu_mul(fpu_cvt_s(sub32(y1, mul32(r1, 65536))), ONE_16);
        out = add4(out, mul4(span4(c, row(mul32(r1, 65536)), x, k), splat4(wb)));
    }
    return mul4(out, splat4(fpu_div(1.0f, extent)));
}

// The output word: each channel fpu_cvt_w(v * 255 + 0.5) & 0xFF, R lowest.
u32 pack4(v4f v) {
    v = add4(mul4(v, splat4(255.0f)), splat4(0.5f));
    __m128i t = _mm_cvttps_epi32((__m128)v);
    // CVT.W.S saturates an exponent of 158 or more by its sign; the host
    // gives 0x80000000 for all of them.
    v4u u = (v4u)v;
    v4i high = (v4i)(((u >> 23) & 0xFFu) >= 158u) & (v4i)((v4i)u >= 0);
    t = (__m128i)(((v4i)t & ~high) | (high & 0x7FFFFFFF));
    t = _mm_shuffle_epi8(t, _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1));
    return (u32)_mm_cvtsi128_si32(t);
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
            SpanX sx = span_x(x0, add32(x0, xs - 1));
            st<u32>(c, row + 4 * (u32)x, pack4(area4(c, src, sx, y0, y1)));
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
    u32 img = call<u32>(c, addr_of::RwImageCreateResample, RwImageCreate, w, h, 32);
    if (img == 0) return ret(c, 0u);
    if (call<u32>(c, addr_of::RwImageCreateResample, RwImageAllocatePixels, img) == 0) {
        call(c, addr_of::RwImageCreateResample, RwImageDestroy, img);
        return ret(c, 0u);
    }
    if (I::depth.get(c, src) == 32) {
        call(c, addr_of::RwImageCreateResample, RwImageResample, img, src);
        return ret(c, img);
    }
    u32 tmp =
        call<u32>(c, addr_of::RwImageCreateResample, RwImageCreate, I::width.get(c, src), I::height.get(c, src), 32);
    if (tmp == 0 || call<u32>(c, addr_of::RwImageCreateResample, RwImageAllocatePixels, tmp) == 0) {
        if (tmp) call(c, addr_of::RwImageCreateResample, RwImageDestroy, tmp);
        call(c, addr_of::RwImageCreateResample, RwImageFreePixels, img);
        call(c, addr_of::RwImageCreateResample, RwImageDestroy, img);
        return ret(c, 0u);
    }
    call(c, addr_of::RwImageCreateResample, RwImageCopy, tmp, src);
    call(c, addr_of::RwImageCreateResample, RwImageResample, img, tmp);
    call(c, addr_of::RwImageCreateResample, RwImageFreePixels, tmp);
    call(c, addr_of::RwImageCreateResample, RwImageDestroy, tmp);
    ret(c, img);
}

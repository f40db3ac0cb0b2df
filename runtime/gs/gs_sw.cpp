// The software rasteriser: completed primitives drawn straight into GS local
// memory through the per-pixel pipeline (scissor, alpha test, depth test,
// texture function, blending, FBA, frame-buffer mask), and the read-out of
// the displayed frame buffer.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <smmintrin.h>

#include "runtime/ee/cpu.h"
#include "runtime/gs/gs_frame.h"
#include "runtime/gs/gs_shown.h"
#include "runtime/ee/kernel.h"
#include "runtime/ee/memory.h"
#include "runtime/ee/prof.h"

namespace {

int fast_on = 1;

// The blend equation ((A - B) * C >> 7) + D on each colour channel, clamped
// to 0..255, the source alpha kept, with its selectors turned into masks:
// each operand is the source or destination channel or 0, picked without a
// branch.
struct Bl {
    __m128i as, ad, bs, bd, ds, dd;  // all-ones or 0, in every lane
    __m128i cs, cd, cf;              // the C operand: source alpha, destination alpha or FIX
};

// The per-pixel state of one context, decoded once per primitive.
struct Px {
    int sx0, sx1, sy0, sy1;
    int ate;
    u32 atst, aref, afail;
    int zte;
    u32 ztst;
    GsFmt zf;
    u32 zbp, zbw, zmsk, zcap;
    GsFmt ff;
    u32 fbp, fbw, fbmsk;
    int abe;
    u32 asel, bsel, csel, dsel, fix;
    int fba;
    int fast;
    // No page the primitive may draw in the frame buffer is one of the depth
    // buffer's (set by the span paths, from the rows and columns they draw).
    int fz_apart;
    Bl bl;  // the blend's selectors as masks
};

bool frame_depth_apart(const Px& k, int y1, int x1);

GsFmt z_fmt(u32 zpsm) {
    switch (zpsm & 0xF) {
    case 1: return {GK_24, 1};
    case 2: return {GK_16, 1};
    case 0xA: return {GK_16S, 1};
    default: return {GK_32, 1};
    }
}

Bl bl_state(const Px& k) {
    auto m = [](bool on) { return _mm_set1_epi32(on ? -1 : 0); };
    return {m(k.asel == 0), m(k.asel == 1), m(k.bsel == 0), m(k.bsel == 1), m(k.dsel == 0), m(k.dsel == 1),
            m(k.csel == 0), m(k.csel == 1), _mm_set1_epi32(k.csel >= 2 ? (int)k.fix : 0)};
}

Px px_state(int ctx) {
    Px k{};
    u64 sc = gs_regs.scissor[ctx], test = gs_regs.test[ctx], zbuf = gs_regs.zbuf[ctx], frame = gs_regs.frame[ctx];
    u64 alpha = gs_regs.alpha[ctx];
    k.sx0 = (int)(sc & 0x7FF);
    k.sx1 = (int)((sc >> 16) & 0x7FF);
    k.sy0 = (int)((sc >> 32) & 0x7FF);
    k.sy1 = (int)((sc >> 48) & 0x7FF);
    k.ate = (int)(test & 1);
    k.atst = (u32)(test >> 1) & 7;
    k.aref = (u32)(test >> 4) & 0xFF;
    k.afail = (u32)(test >> 12) & 3;
    k.zte = (int)((test >> 16) & 1);
    k.ztst = (u32)(test >> 17) & 3;
    k.zf = z_fmt((u32)(zbuf >> 24));
    k.zbp = ((u32)zbuf & 0x1FF) * 32;
    k.zbw = (u32)(frame >> 16) & 0x3F;  // the depth buffer shares the frame's width
    k.zmsk = (u32)(zbuf >> 32) & 1;
    k.zcap = k.zf.kind == GK_24 ? 0xFFFFFFu : (k.zf.kind == GK_32 ? 0xFFFFFFFFu : 0xFFFFu);
    k.fbp = ((u32)frame & 0x1FF) * 32;
    k.fbw = (u32)(frame >> 16) & 0x3F;
    k.ff = gs_fmt((u32)(frame >> 24) & 0x3F);
    k.fbmsk = (u32)(frame >> 32);
    k.abe = (int)((gs_regs.prim >> 6) & 1);
    k.asel = (u32)alpha & 3;
    k.bsel = (u32)(alpha >> 2) & 3;
    k.csel = (u32)(alpha >> 4) & 3;
    k.dsel = (u32)(alpha >> 6) & 3;
    k.fix = (u32)(alpha >> 32) & 0xFF;
    k.fba = (int)(gs_regs.fba[ctx] & 1);
    k.fast = fast_on && !k.ate && (k.ff.kind == GK_32 || k.ff.kind == GK_24) && k.ff.z == 0 &&
             (k.zf.kind == GK_32 || k.zf.kind == GK_24);
    k.bl = bl_state(k);
    return k;
}

// Four pixels at once, one in each 32-bit lane. The channels are widened
// to 16 bits; the product (A - B) * C needs 17, so its arithmetic shift by
// 7 is put together from the high and low halves of the product (the
// result, -510 .. 508, fits 16 bits), and the saturating pack is the clamp.
inline __m128i blend4(const Bl& b, __m128i src, __m128i dst) {
    const __m128i z = _mm_setzero_si128();
    __m128i c = _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_srli_epi32(src, 24), b.cs),
                                          _mm_and_si128(_mm_srli_epi32(dst, 24), b.cd)),
                             b.cf);
    // C in each 16-bit lane of its pixel.
    c = _mm_or_si128(c, _mm_slli_epi32(c, 16));
    const __m128i clo = _mm_unpacklo_epi32(c, c), chi = _mm_unpackhi_epi32(c, c);
    auto half = [&](__m128i s, __m128i d, __m128i cc, __m128i as, __m128i ad, __m128i bs, __m128i bd, __m128i ds,
                    __m128i dd) {
        __m128i a = _mm_or_si128(_mm_and_si128(s, as), _mm_and_si128(d, ad));
        __m128i bb = _mm_or_si128(_mm_and_si128(s, bs), _mm_and_si128(d, bd));
        __m128i e = _mm_or_si128(_mm_and_si128(s, ds), _mm_and_si128(d, dd));
        __m128i diff = _mm_sub_epi16(a, bb);
        __m128i lo = _mm_mullo_epi16(diff, cc), hi = _mm_mulhi_epi16(diff, cc);
        __m128i v = _mm_or_si128(_mm_slli_epi16(hi, 9), _mm_srli_epi16(lo, 7));
        return _mm_add_epi16(v, e);
    };
    __m128i slo = _mm_unpacklo_epi8(src, z), shi = _mm_unpackhi_epi8(src, z);
    __m128i dlo = _mm_unpacklo_epi8(dst, z), dhi = _mm_unpackhi_epi8(dst, z);
    __m128i out = _mm_packus_epi16(half(slo, dlo, clo, b.as, b.ad, b.bs, b.bd, b.ds, b.dd),
                                   half(shi, dhi, chi, b.as, b.ad, b.bs, b.bd, b.ds, b.dd));
    const __m128i amask = _mm_set1_epi32((int)0xFF000000u);
    return _mm_or_si128(_mm_andnot_si128(amask, out), _mm_and_si128(amask, src));
}

inline u32 blend_sel(const Bl& b, u32 src, u32 dst) {
    return (u32)_mm_cvtsi128_si32(blend4(b, _mm_cvtsi32_si128((int)src), _mm_cvtsi32_si128((int)dst)));
}

inline u32 blend(const Px& k, u32 src, u32 dst) { return blend_sel(k.bl, src, dst); }

inline bool alpha_pass(const Px& k, u32 a) {
    switch (k.atst) {
    case 0: return false;
    case 1: return true;
    case 2: return a < k.aref;
    case 3: return a <= k.aref;
    case 4: return a == k.aref;
    case 5: return a >= k.aref;
    case 6: return a > k.aref;
    default: return a != k.aref;
    }
}

inline bool depth_pass(u32 ztst, u32 z, u32 stored) {
    switch (ztst) {
    case 0: return false;
    case 1: return true;
    case 2: return z >= stored;
    default: return z > stored;
    }
}

inline u32 to16(u32 c) {
    return ((c >> 3) & 0x1F) | ((c >> 11) & 0x1F) << 5 | ((c >> 19) & 0x1F) << 10 | ((c >> 31) & 1) << 15;
}
inline u32 from16(u32 v) {
    return (v & 0x1F) << 3 | ((v >> 5) & 0x1F) << 11 | ((v >> 10) & 0x1F) << 19 | ((v & 0x8000) ? 0x80000000u : 0);
}

// The general pipeline, every format.
void px_general(const Px& k, int x, int y, u32 z, u32 rgba) {
    if (x < k.sx0 || x > k.sx1 || y < k.sy0 || y > k.sy1) return;
    bool fb = true, zb = true;
    if (k.ate && !alpha_pass(k, rgba >> 24)) {
        switch (k.afail) {
        case 0: return;
        case 2: fb = false; break;
        default: zb = false; break;
        }
    }
    if (z > k.zcap) z = k.zcap;
    if (k.zte) {
        u32 stored = gs_pixel_read(k.zf, k.zbp, k.zbw, (u32)x, (u32)y);
        if (!depth_pass(k.ztst, z, stored)) return;
    }
    if (fb) {
        u32 old = gs_pixel_read(k.ff, k.fbp, k.fbw, (u32)x, (u32)y);
        u32 c = rgba;
        if (k.abe) {
            u32 dst;
            switch (k.ff.kind) {
            case GK_32: dst = old; break;
            case GK_24: dst = old | 0x80000000u; break;
            case GK_16: case GK_16S: dst = from16(old); break;
            default: dst = old; break;
            }
            c = blend(k, c, dst);
        }
        if (k.fba) c |= 0x80000000u;
        u32 v, m;
        switch (k.ff.kind) {
        case GK_32: case GK_24: v = c, m = k.fbmsk; break;
        case GK_16: case GK_16S: v = to16(c), m = to16(k.fbmsk); break;
        case GK_8: v = c & 0xFF, m = k.fbmsk & 0xFF; break;
        case GK_8H: v = c & 0xFF, m = k.fbmsk >> 24; break;
        case GK_4HL: v = c & 0xF, m = (k.fbmsk >> 24) & 0xF; break;
        case GK_4HH: v = c & 0xF, m = k.fbmsk >> 28; break;
        default: v = c & 0xF, m = k.fbmsk & 0xF; break;
        }
        gs_pixel_write(k.ff, k.fbp, k.fbw, (u32)x, (u32)y, (old & m) | (v & ~m));
    }
    if (zb && !k.zmsk) gs_pixel_write(k.zf, k.zbp, k.zbw, (u32)x, (u32)y, z);
}

// PSMCT32/24 with PSMZ32/24 and no alpha test: the same results with the
// word addresses computed inline.
inline void px_fast(const Px& k, int x, int y, u32 z, u32 rgba) {
    if (x < k.sx0 || x > k.sx1 || y < k.sy0 || y > k.sy1) return;
    if (z > k.zcap) z = k.zcap;
    u32 zw = gs_word32(k.zbp, k.zbw ? k.zbw : 1, (u32)x, (u32)y, 1);
    if (k.zte) {
        u32 stored = gs_vram[zw] & k.zcap;
        if (!depth_pass(k.ztst, z, stored)) return;
    }
    u32 fw = gs_word32(k.fbp, k.fbw ? k.fbw : 1, (u32)x, (u32)y, 0);
    u32 old = gs_vram[fw];
    u32 c = rgba;
    if (k.abe) c = blend(k, c, k.ff.kind == GK_24 ? (old & 0xFFFFFFu) | 0x80000000u : old);
    if (k.fba) c |= 0x80000000u;
    u32 m = k.ff.kind == GK_24 ? k.fbmsk | 0xFF000000u : k.fbmsk;
    gs_vram[fw] = (old & m) | (c & ~m);
    if (!k.zmsk) gs_vram[zw] = k.zf.kind == GK_24 ? (gs_vram[zw] & 0xFF000000u) | z : z;
}

inline void put(const Px& k, int x, int y, u32 z, u32 rgba) {
    if (k.fast) px_fast(k, x, y, z, rgba);
    else px_general(k, x, y, z, rgba);
}

// ---- Textures ----------------------------------------------------------------

struct Tx {
    int on;
    u32 tbp, tbw, psm;
    GsFmt f;
    int w, h;
    u32 wms, wmt, minu, maxu, minv, maxv;
    u32 cbp, cpsm, csa;
    int pal;
    u64 texa;
    u32 tfx, tcc;
    int fst;
};

Tx tx_state(int ctx) {
    Tx t{};
    u64 prim = gs_regs.prim, tex0 = gs_regs.tex0[ctx], clamp = gs_regs.clamp[ctx];
    t.on = (int)((prim >> 4) & 1);
    t.fst = (int)((prim >> 8) & 1);
    t.tbp = (u32)tex0 & 0x3FFF;
    t.tbw = (u32)(tex0 >> 14) & 0x3F;
    t.psm = (u32)(tex0 >> 20) & 0x3F;
    t.f = gs_fmt(t.psm);
    u32 tw = (u32)(tex0 >> 26) & 0xF, th = (u32)(tex0 >> 30) & 0xF;
    t.w = 1 << (tw > 10 ? 10 : tw);
    t.h = 1 << (th > 10 ? 10 : th);
    t.tcc = (u32)(tex0 >> 34) & 1;
    t.tfx = (u32)(tex0 >> 35) & 3;
    t.cbp = (u32)(tex0 >> 37) & 0x3FFF;
    t.cpsm = (u32)(tex0 >> 51) & 0xF;
    t.csa = (u32)(tex0 >> 56) & 0x1F;
    t.pal = t.psm == PSMT8 || t.psm == PSMT8H || t.psm == PSMT4 || t.psm == PSMT4HL || t.psm == PSMT4HH;
    t.texa = gs_regs.texa;
    t.wms = (u32)clamp & 3;
    t.wmt = (u32)(clamp >> 2) & 3;
    t.minu = (u32)(clamp >> 4) & 0x3FF;
    t.maxu = (u32)(clamp >> 14) & 0x3FF;
    t.minv = (u32)(clamp >> 24) & 0x3FF;
    t.maxv = (u32)(clamp >> 34) & 0x3FF;
    return t;
}

inline u32 wrap(int c, u32 mode, int size, u32 lo, u32 hi) {
    switch (mode) {
    case 0: return (u32)c & (u32)(size - 1);
    case 1: return c < 0 ? 0 : c > size - 1 ? (u32)(size - 1) : (u32)c;
    case 2: return c < (int)lo ? lo : c > (int)hi ? hi : (u32)c;
    default: return ((u32)c & lo) | hi;
    }
}

u32 tx_fetch(const Tx& t, int u, int v) {
    u32 x = wrap(u, t.wms, t.w, t.minu, t.maxu), y = wrap(v, t.wmt, t.h, t.minv, t.maxv);
    u32 raw = gs_pixel_read(t.f, t.tbp, t.tbw, x, y);
    if (t.pal) return gs_clut_lookup(t.psm, t.cbp, t.cpsm, t.csa, raw, t.texa);
    return gs_expand(raw, t.psm, t.texa);
}

inline int trunc_i(double v) { return gs_f2i(v, -(1 << 30), 1 << 30); }

// trunc_i of two values, in the low two 32-bit lanes.
inline __m128i trunc_i2(__m128d v) {
    const __m128i r = _mm_cvttpd_epi32(v);
    const __m128d lo = _mm_set1_pd(-(double)(1 << 30)), hi = _mm_set1_pd((double)(1 << 30));
    auto lanes = [](__m128d m) { return _mm_shuffle_epi32(_mm_castpd_si128(m), _MM_SHUFFLE(2, 2, 2, 0)); };
    __m128i out = _mm_blendv_epi8(r, _mm_set1_epi32(1 << 30), lanes(_mm_cmpge_pd(v, hi)));
    return _mm_blendv_epi8(out, _mm_set1_epi32(-(1 << 30)), lanes(_mm_cmpnge_pd(v, lo)));  // also NaN
}

// The integer texel coordinates of two pixels from their S, T, Q, U and V
// (float values, in doubles), in the low two lanes of *tu and *tv: U / 16
// and V / 16 with FST, else S / Q and T / Q (Q of 0 taken as 1) times the
// texture's size, truncated.
inline void tf_coords2(const Tx& t, __m128d s, __m128d tt, __m128d q, __m128d u, __m128d v, __m128i* tu,
                       __m128i* tv) {
    if (t.fst) {
        *tu = _mm_srai_epi32(trunc_i2(u), 4);
        *tv = _mm_srai_epi32(trunc_i2(v), 4);
        return;
    }
    const __m128d q0 = _mm_cmpeq_pd(q, _mm_setzero_pd());
    const __m128d ss = _mm_blendv_pd(_mm_div_pd(s, q), s, q0), st = _mm_blendv_pd(_mm_div_pd(tt, q), tt, q0);
    *tu = trunc_i2(_mm_mul_pd(_mm_set1_pd((double)t.w), ss));
    *tv = trunc_i2(_mm_mul_pd(_mm_set1_pd((double)t.h), st));
}

// The same for one pixel.
inline void tf_coords(const Tx& t, float s, float tt, float q, float u, float v, int* tu, int* tv) {
    __m128i a, b;
    tf_coords2(t, _mm_set1_pd(s), _mm_set1_pd(tt), _mm_set1_pd(q), _mm_set1_pd(u), _mm_set1_pd(v), &a, &b);
    *tu = _mm_cvtsi128_si32(a);
    *tv = _mm_cvtsi128_si32(b);
}

// The texture function on fetched texels, four in the 32-bit lanes of `tc`
// with the colours in `rgba`: the colour channels modulated (TFX 0, 2, 3:
// Ct * Cf >> 7, plus Af for 2 and 3) or the texel's (1), the alpha the
// fragment's or, with TCC, At * Af >> 7 (0), At + Af (2) or At (1, 3); each
// clamped to 255. In 16-bit lanes: a product is at most 255 * 255, a sum at
// most 763, and the saturating pack is the clamp.
template <u32 TFX, u32 TCC>
inline __m128i tf_combine4(__m128i rgba, __m128i tc) {
    const __m128i z = _mm_setzero_si128();
    auto half = [](__m128i f, __m128i t) {
        const __m128i prod = _mm_srli_epi16(_mm_mullo_epi16(t, f), 7);
        const __m128i af = _mm_shufflehi_epi16(_mm_shufflelo_epi16(f, 0xFF), 0xFF);
        __m128i c;
        if constexpr (TFX == 0) c = prod;
        else if constexpr (TFX == 1) c = t;
        else c = _mm_add_epi16(prod, af);
        __m128i a = f;
        if constexpr (TCC != 0) {
            if constexpr (TFX == 0) a = prod;
            else if constexpr (TFX == 2) a = _mm_add_epi16(t, f);
            else a = t;
        }
        return _mm_blend_epi16(c, a, 0x88);
    };
    return _mm_packus_epi16(half(_mm_unpacklo_epi8(rgba, z), _mm_unpacklo_epi8(tc, z)),
                            half(_mm_unpackhi_epi8(rgba, z), _mm_unpackhi_epi8(tc, z)));
}

template <u32 TFX, u32 TCC>
inline u32 tf_combine_k(u32 rgba, u32 tc) {
    return (u32)_mm_cvtsi128_si32(tf_combine4<TFX, TCC>(_mm_cvtsi32_si128((int)rgba), _mm_cvtsi32_si128((int)tc)));
}

// Calls f.template operator()<TFX, TCC>() for the texture's function.
template <class F>
inline void tf_dispatch(const Tx& t, F&& f) {
    switch (t.tfx * 2 + t.tcc) {
    case 0: f.template operator()<0, 0>(); break;
    case 1: f.template operator()<0, 1>(); break;
    case 2: f.template operator()<1, 0>(); break;
    case 3: f.template operator()<1, 1>(); break;
    case 4: f.template operator()<2, 0>(); break;
    case 5: f.template operator()<2, 1>(); break;
    case 6: f.template operator()<3, 0>(); break;
    default: f.template operator()<3, 1>(); break;
    }
}

// The texture function of tx_shade on a fetched texel.
inline u32 tf_combine(const Tx& t, u32 rgba, u32 tc) {
    u32 out = 0;
    tf_dispatch(t, [&]<u32 TFX, u32 TCC>() { out = tf_combine_k<TFX, TCC>(rgba, tc); });
    return out;
}

// The texture function on texels tex[0..n) with colours rgba[i * rs] (a
// step of 0 repeats one), into out; the buffers have room for three more.
inline void tf_combine_row(const Tx& t, const u32* rgba, int rs, const u32* tex, u32* out, int n) {
    tf_dispatch(t, [&]<u32 TFX, u32 TCC>() {
        const __m128i one = _mm_set1_epi32((int)rgba[0]);
        for (int i = 0; i < n; i += 4) {
            const __m128i f = rs ? _mm_loadu_si128((const __m128i*)(rgba + i)) : one;
            _mm_storeu_si128((__m128i*)(out + i), tf_combine4<TFX, TCC>(f, _mm_loadu_si128((const __m128i*)(tex + i))));
        }
    });
}

u32 tx_shade(const Tx& t, u32 rgba, float s, float tt, float q, float u, float v) {
    if (!t.on) return rgba;
    int tu, tv;
    tf_coords(t, s, tt, q, u, v, &tu, &tv);
    return tf_combine(t, rgba, tx_fetch(t, tu, tv));
}

// Raises the counters of the pages that rows y0..y1, up to column x1, of
// both buffers lie in, so that uploads and texture look-ups see what the
// rasteriser drew. Pixels right of the buffer width (a scissor wider than
// the frame buffer) land in the pages after their row's, so those count too.
void mark_rows(const Px& k, int y0, int y1, int x1) {
    if (y0 < k.sy0) y0 = k.sy0;
    if (y1 > k.sy1) y1 = k.sy1;
    if (y1 < y0 || y1 < 0) return;
    if (y0 < 0) y0 = 0;
    if (x1 > k.sx1) x1 = k.sx1;
    if (x1 < 0) x1 = 0;
    auto mark = [&](u32 bp, u32 bw, GsFmt f) {
        u32 bpp = gs_bpp(f.kind == GK_16 || f.kind == GK_16S ? PSMCT16
                         : f.kind == GK_8                    ? PSMT8
                         : f.kind == GK_4                    ? PSMT4
                                                             : PSMCT32);
        u32 ph = bpp >= 24 ? 32 : bpp == 16 ? 64 : bpp == 8 ? 64 : 128;
        u32 pw = bpp >= 16 ? 64 : 128;
        u32 per_row = bw ? bw : 1;
        if (bpp < 16) per_row = per_row / 2 ? per_row / 2 : 1;
        u32 r0 = (u32)y0 / ph, r1 = (u32)y1 / ph;
        u32 last_col = std::max(per_row - 1, (u32)x1 / pw);
        u64 blocks = ((u64)(r1 - r0) * per_row + last_col + 1) * 32;
        if (blocks > GS_PAGES * 32) blocks = GS_PAGES * 32;
        pages_written(bp + r0 * per_row * 32, (u32)blocks - 1);
    };
    mark(k.fbp, k.fbw, k.ff);
    if (!k.zmsk) mark(k.zbp, k.zbw, k.zf);
}

// ---- Span routines ---------------------------------------------------------
//
// The same pipeline as above, fed a row at a time: the coverage of a row is
// found once from the exact edge functions, the attributes of its pixels
// are computed into small buffers, and one writer chosen per primitive from
// its state stores them. Every pixel gets the arithmetic of the per-pixel
// rule; only tests whose outcome is known for the whole primitive or row are
// left out.

// Writes pixels x0..x0+n-1 of row y; the depth and colour of pixel i are
// z[i * zs] and c[i * cs] (a step of 0 repeats one value).
using SpanFn = void (*)(const Px& k, int y, int x0, int n, const u32* z, int zs, const u32* c, int cs);

// Any format: the per-pixel rule (the row is already inside the scissor).
void span_general(const Px& k, int y, int x0, int n, const u32* z, int zs, const u32* c, int cs) {
    for (int i = 0; i < n; i++) px_general(k, x0 + i, y, z[i * zs], c[i * cs]);
}

// PSMCT32/24 frames (and PSMZ32/24 depth when depth is used): the word
// addresses come from a row base and the row of the swizzle table; the
// depth word is neither addressed nor read when depth is off, the old pixel
// is not read when neither blending nor the mask needs it.
// The alpha test and the depth test of four pixels: all-ones lanes pass.
inline __m128i alpha_pass4(const Px& k, __m128i a) {
    const __m128i r = _mm_set1_epi32((int)k.aref), ones = _mm_set1_epi32(-1);
    switch (k.atst) {
    case 0: return _mm_setzero_si128();
    case 1: return ones;
    case 2: return _mm_cmplt_epi32(a, r);
    case 3: return _mm_xor_si128(_mm_cmpgt_epi32(a, r), ones);
    case 4: return _mm_cmpeq_epi32(a, r);
    case 5: return _mm_xor_si128(_mm_cmplt_epi32(a, r), ones);
    case 6: return _mm_cmpgt_epi32(a, r);
    default: return _mm_xor_si128(_mm_cmpeq_epi32(a, r), ones);
    }
}

inline __m128i depth_pass4(u32 ztst, __m128i z, __m128i stored) {
    switch (ztst) {
    case 0: return _mm_setzero_si128();
    case 1: return _mm_set1_epi32(-1);
    case 2: return _mm_cmpeq_epi32(_mm_max_epu32(z, stored), z);  // z >= stored
    default: return _mm_xor_si128(_mm_cmpeq_epi32(_mm_max_epu32(stored, z), stored), _mm_set1_epi32(-1));
    }
}

// Four values from v[0], v[step], ... (a step of 0 repeats one): the span
// buffers have room for three values past their last.
inline __m128i span_load4(const u32* v, int step) {
    if (step == 0) return _mm_set1_epi32((int)v[0]);
    return _mm_loadu_si128((const __m128i*)v);
}

// Whether the PSMCT32 and PSMZ32 layouts keep each even column's pixel and
// the one right of it in consecutive words (then four pixels from a
// multiple of four columns are two pairs of words).
bool word_pairs_of_tables() {
    for (int zf = 0; zf < 2; zf++)
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 64; x += 2)
                if (gs_tab.in32[zf][y][x + 1] != gs_tab.in32[zf][y][x] + 1 || (gs_tab.in32[zf][y][x] & 1)) return false;
    return true;
}
inline bool word_pairs() {
    static const bool ok = word_pairs_of_tables();
    return ok;
}

// The words at a[0..3] of local memory; with `pairs`, a[1] and a[3] follow
// a[0] and a[2] and are read with them.
inline __m128i vram_load4(const u32* a, bool pairs) {
    if (pairs)
        return _mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i*)&gs_vram[a[0]]),
                                  _mm_loadl_epi64((const __m128i*)&gs_vram[a[2]]));
    return _mm_setr_epi32((int)gs_vram[a[0]], (int)gs_vram[a[1]], (int)gs_vram[a[2]], (int)gs_vram[a[3]]);
}

// Lanes 0..lanes-1 of v to the words at a[0..lanes-1], in lane order.
inline void vram_store4(const u32* a, __m128i v, int lanes, bool pairs) {
    if (pairs) {
        _mm_storel_epi64((__m128i*)&gs_vram[a[0]], v);
        _mm_storel_epi64((__m128i*)&gs_vram[a[2]], _mm_unpackhi_epi64(v, v));
        return;
    }
    gs_vram[a[0]] = (u32)_mm_cvtsi128_si32(v);
    if (lanes > 1) gs_vram[a[1]] = (u32)_mm_extract_epi32(v, 1);
    if (lanes > 2) gs_vram[a[2]] = (u32)_mm_extract_epi32(v, 2);
    if (lanes > 3) gs_vram[a[3]] = (u32)_mm_extract_epi32(v, 3);
}

// PSMCT32/24 frames (and PSMZ32/24 depth when depth is used): the word
// addresses come from a row base, a page column's base and the row of the
// swizzle table; the depth word is neither addressed nor read when depth is
// off, the old pixel is not read when neither blending nor the mask needs
// it. Pixels go four at a time through the tests and the blend, each lane
// by the per-pixel rule; where the frame and depth buffers may share pages,
// one at a time, so that every pixel sees the words the ones before it
// wrote.
template <bool ATE, bool ZTE, bool ZW, bool OLD, bool ABE>
void span_fast(const Px& k, int y, int x0, int n, const u32* zp, int zs, const u32* cp, int cs) {
    const u32 fbw = k.fbw ? k.fbw : 1, zbw = k.zbw ? k.zbw : 1;
    const u32 fr = k.fbp + 32 * fbw * ((u32)y / 32), zr = k.zbp + 32 * zbw * ((u32)y / 32);
    const u16* ft = gs_tab.in32[0][y & 31];
    const u16* zt = gs_tab.in32[1][y & 31];
    const bool f24 = k.ff.kind == GK_24, z24 = k.zf.kind == GK_24;
    const u32 m = f24 ? k.fbmsk | 0xFF000000u : k.fbmsk;
    const u32 fba = k.fba ? 0x80000000u : 0, zcap = k.zcap, ztst = k.ztst;
    // Nothing read and no depth test: the stores alone, a page column (64
    // pixels) at a time, the depth after the colour of each pixel.
    if (!ATE && !ZTE && !OLD) {
        for (int i = 0; i < n;) {
            u32 x = (u32)(x0 + i);
            const u32 gb = (fr + 32 * (x / 64)) * 64, zgb = (zr + 32 * (x / 64)) * 64;
            const int end = std::min(n, i + 64 - (int)(x & 63));
            if (cs == 0 && (!ZW || zs == 0)) {
                const u32 c = cp[0] | fba, z = std::min(zp[0], zcap);
                for (; i < end; i++, x++) {
                    gs_vram[(gb + ft[x & 63]) & (GS_VRAM_WORDS - 1)] = c;
                    if (ZW) {
                        u32& w = gs_vram[(zgb + zt[x & 63]) & (GS_VRAM_WORDS - 1)];
                        w = z24 ? (w & 0xFF000000u) | z : z;
                    }
                }
            } else {
                for (; i < end; i++, x++) {
                    gs_vram[(gb + ft[x & 63]) & (GS_VRAM_WORDS - 1)] = cp[i * cs] | fba;
                    if (ZW) {
                        const u32 z = std::min(zp[i * zs], zcap);
                        u32& w = gs_vram[(zgb + zt[x & 63]) & (GS_VRAM_WORDS - 1)];
                        w = z24 ? (w & 0xFF000000u) | z : z;
                    }
                }
            }
        }
        return;
    }
    // The words of the row two pixel rows on (the next column of each block;
    // a cache line holds 8 x 2 pixels) are asked for while this row is
    // drawn: the swizzled order defeats the hardware's own prefetch.
    {
        const u32 py = (u32)y + 2;
        const u32 pfr = k.fbp + 32 * fbw * (py / 32), pzr = k.zbp + 32 * zbw * (py / 32);
        const u16* pft = gs_tab.in32[0][py & 31];
        const u16* pzt = gs_tab.in32[1][py & 31];
        for (u32 x = (u32)x0 & ~7u; x < (u32)(x0 + n); x += 8) {
            _mm_prefetch((const char*)&gs_vram[((pfr + 32 * (x / 64)) * 64 + pft[x & 63]) & (GS_VRAM_WORDS - 1)],
                         _MM_HINT_T0);
            if (ZTE || ZW)
                _mm_prefetch((const char*)&gs_vram[((pzr + 32 * (x / 64)) * 64 + pzt[x & 63]) & (GS_VRAM_WORDS - 1)],
                             _MM_HINT_T0);
        }
    }
    const Bl& b = k.bl;
    const __m128i vcap = _mm_set1_epi32((int)zcap), lane = _mm_setr_epi32(0, 1, 2, 3);
    const __m128i vfba = _mm_set1_epi32((int)fba), vm = _mm_set1_epi32((int)m);
    const bool pairs = word_pairs();
    const int group = k.fz_apart ? 4 : 1;
    // Groups of four start at a multiple of four columns, so that a group
    // lies in one page column: its page base is found once.
    for (int i = 0; i < n;) {
        const u32 x = (u32)(x0 + i), xc = x & 63;
        const int lanes = group == 1 ? 1 : std::min(4 - (int)(x & 3), n - i);
        const bool whole = lanes == 4 && pairs;
        __m128i c = span_load4(cp + i * cs, cs);
        __m128i z = _mm_min_epu32(span_load4(zp + i * zs, zs), vcap);
        __m128i fbm = _mm_cmplt_epi32(lane, _mm_set1_epi32(lanes)), zbm = fbm;
        if (ATE) {
            const __m128i ap = alpha_pass4(k, _mm_srli_epi32(c, 24));
            if (k.afail == 0) fbm = zbm = _mm_and_si128(fbm, ap);
            else if (k.afail == 2) fbm = _mm_and_si128(fbm, ap);
            else zbm = _mm_and_si128(zbm, ap);
        }
        const __m128i any = _mm_or_si128(fbm, zbm);
        // The words of lanes past `lanes` repeat the last one's: they are
        // read (harmlessly) but never stored.
        u32 zw[4] = {}, fw[4];
        {
            // The page base is a whole page, which the wrap round the top of
            // memory keeps: the offset within it is added after.
            const u32 gb = ((fr + 32 * (x / 64)) * 64) & (GS_VRAM_WORDS - 1);
            const u32 zgb = ((zr + 32 * (x / 64)) * 64) & (GS_VRAM_WORDS - 1);
            if (whole) {
                fw[0] = gb + ft[xc], fw[2] = gb + ft[xc + 2], fw[1] = fw[0] + 1, fw[3] = fw[2] + 1;
                if (ZTE || ZW) zw[0] = zgb + zt[xc], zw[2] = zgb + zt[xc + 2], zw[1] = zw[0] + 1, zw[3] = zw[2] + 1;
            } else {
                for (int l = 0; l < 4; l++) {
                    const u32 xl = xc + (u32)std::min(l, lanes - 1);
                    fw[l] = gb + ft[xl];
                    if (ZTE || ZW) zw[l] = zgb + zt[xl];
                }
            }
        }
        __m128i zold = _mm_setzero_si128();
        if (ZTE) {
            zold = vram_load4(zw, whole);
            const __m128i pass = _mm_and_si128(any, depth_pass4(ztst, z, _mm_and_si128(zold, vcap)));
            fbm = _mm_and_si128(fbm, pass);
            zbm = _mm_and_si128(zbm, pass);
        }
        const int fbits = _mm_movemask_ps(_mm_castsi128_ps(fbm));
        const int zbits = ZW ? _mm_movemask_ps(_mm_castsi128_ps(zbm)) : 0;
        const int all = (1 << lanes) - 1;
        i += lanes;
        if (!(fbits | zbits)) continue;
        // A lane that draws nothing stores back the word it read (the lanes'
        // words are apart, or there is one lane): no branch on the tests.
        __m128i out = _mm_or_si128(c, vfba);
        if (OLD && fbits) {
            const __m128i old = vram_load4(fw, whole);
            if (ABE) {
                const __m128i d = f24 ? _mm_or_si128(_mm_and_si128(old, _mm_set1_epi32(0xFFFFFF)),
                                                     _mm_set1_epi32((int)0x80000000u))
                                      : old;
                out = _mm_or_si128(blend4(b, c, d), vfba);
            }
            out = _mm_blendv_epi8(old, _mm_or_si128(_mm_and_si128(old, vm), _mm_andnot_si128(vm, out)), fbm);
            vram_store4(fw, out, lanes, whole);
        } else if (!OLD && fbits) {
            if (fbits == all) {
                vram_store4(fw, out, lanes, whole);
            } else {
                alignas(16) u32 ov[4];
                _mm_store_si128((__m128i*)ov, out);
                for (int l = 0; l < lanes; l++)
                    if (fbits & (1 << l)) gs_vram[fw[l]] = ov[l];
            }
        }
        if (ZW && zbits) {
            if (ZTE) {
                const __m128i zn = z24 ? _mm_or_si128(_mm_and_si128(zold, _mm_set1_epi32((int)0xFF000000u)), z) : z;
                vram_store4(zw, _mm_blendv_epi8(zold, zn, zbm), lanes, whole);
            } else if (!z24 && zbits == all) {
                vram_store4(zw, z, lanes, whole);
            } else {
                alignas(16) u32 zv[4];
                _mm_store_si128((__m128i*)zv, z);
                for (int l = 0; l < lanes; l++)
                    if (zbits & (1 << l)) gs_vram[zw[l]] = z24 ? (gs_vram[zw[l]] & 0xFF000000u) | zv[l] : zv[l];
            }
        }
    }
}

template <bool ATE, bool ZTE, bool ZW>
SpanFn pick3(bool old, bool abe) {
    if (abe) return span_fast<ATE, ZTE, ZW, true, true>;
    return old ? span_fast<ATE, ZTE, ZW, true, false> : span_fast<ATE, ZTE, ZW, false, false>;
}
template <bool ATE>
SpanFn pick1(bool zte, bool zw, bool old, bool abe) {
    if (zte) return zw ? pick3<ATE, true, true>(old, abe) : pick3<ATE, true, false>(old, abe);
    return zw ? pick3<ATE, false, true>(old, abe) : pick3<ATE, false, false>(old, abe);
}

// The writer for the primitive's state.
SpanFn span_pick(const Px& k) {
    bool zte = k.zte && k.ztst != 1;  // ALWAYS passes: the stored depth is not needed
    bool zw = !k.zmsk;
    bool f_ok = (k.ff.kind == GK_32 || k.ff.kind == GK_24) && k.ff.z == 0;
    bool z_ok = k.zf.kind == GK_32 || k.zf.kind == GK_24;
    if (!f_ok || ((zte || zw) && !z_ok)) return span_general;
    bool old = k.abe || k.fbmsk != 0 || k.ff.kind == GK_24;
    return k.ate ? pick1<true>(zte, zw, old, k.abe != 0) : pick1<false>(zte, zw, old, k.abe != 0);
}

// ---- Texturing for spans ----

// The texture state with its palette expanded, each entry the first time a
// texel uses it (a small primitive looks up only the few it needs): the
// palette cannot change while the primitive draws (reads_what_it_writes).
struct Tf {
    const Tx* t;
    int use_pal;
    u64 have[4];  // the entries of pal looked up so far
    u32 pal[256];
};

void tf_init(Tf& T, const Tx& t) {
    T.t = &t;
    T.use_pal = t.pal;
    std::memset(T.have, 0, sizeof T.have);
}

// Palette entry i (0..255) of an expanded palette.
inline u32 tf_pal(Tf& T, u32 i) {
    if (!((T.have[i >> 6] >> (i & 63)) & 1)) {
        const Tx& t = *T.t;
        T.pal[i] = gs_clut_lookup(t.psm, t.cbp, t.cpsm, t.csa, i, t.texa);
        T.have[i >> 6] |= 1ull << (i & 63);
    }
    return T.pal[i];
}

// The texel at wrapped coordinates.
inline u32 tf_texel(Tf& T, u32 x, u32 y) {
    const Tx& t = *T.t;
    if (t.f.kind == GK_32 && !t.f.z && t.psm == PSMCT32)
        return gs_vram[gs_word32(t.tbp, t.tbw ? t.tbw : 1, x, y, 0)];
    if (T.use_pal && t.f.kind == GK_8) {
        u32 bw = t.tbw > 1 ? t.tbw / 2 : 0;  // the 8-bit buffer width of the memory reader
        u32 a = gs_byte8(t.tbp, bw, x, y);
        return tf_pal(T, (gs_vram[a >> 2] >> (8 * (a & 3))) & 0xFF);
    }
    u32 raw = gs_pixel_read(t.f, t.tbp, t.tbw, x, y);
    if (t.pal) return T.use_pal ? tf_pal(T, raw & 0xFF) : gs_clut_lookup(t.psm, t.cbp, t.cpsm, t.csa, raw, t.texa);
    return gs_expand(raw, t.psm, t.texa);
}

// The texels at coordinates (u[i], v[i]), i < n, wrapped in place, into
// out: the wrap modes and the fetch of the common formats picked once for
// the row.
void tf_row(Tf& T, int* u, int* v, u32* out, int n) {
    const Tx& t = *T.t;
    auto wrap_all = [n](int* c, u32 mode, int size, u32 lo, u32 hi) {
        switch (mode) {
        case 0:
            for (int i = 0; i < n; i++) c[i] = (int)((u32)c[i] & (u32)(size - 1));
            break;
        default:
            for (int i = 0; i < n; i++) c[i] = (int)wrap(c[i], mode, size, lo, hi);
            break;
        }
    };
    wrap_all(u, t.wms, t.w, t.minu, t.maxu);
    wrap_all(v, t.wmt, t.h, t.minv, t.maxv);
    if (t.f.kind == GK_32 && !t.f.z && t.psm == PSMCT32) {
        const u32 bw = t.tbw ? t.tbw : 1;
        for (int i = 0; i < n; i++) out[i] = gs_vram[gs_word32(t.tbp, bw, (u32)u[i], (u32)v[i], 0)];
    } else if (T.use_pal && t.f.kind == GK_8) {
        const u32 bw = t.tbw > 1 ? t.tbw / 2 : 0;  // the 8-bit buffer width of the memory reader
        for (int i = 0; i < n; i++) {
            const u32 a = gs_byte8(t.tbp, bw, (u32)u[i], (u32)v[i]);
            out[i] = tf_pal(T, (gs_vram[a >> 2] >> (8 * (a & 3))) & 0xFF);
        }
    } else if (T.use_pal && t.f.kind == GK_4) {
        const u32 bw = t.tbw > 1 ? t.tbw / 2 : 0;  // the same for the 4-bit formats
        for (int i = 0; i < n; i++) {
            const u32 a = gs_nib4(t.tbp, bw, (u32)u[i], (u32)v[i]);
            out[i] = tf_pal(T, (gs_vram[a >> 3] >> (4 * (a & 7))) & 0xF);
        }
    } else if (T.use_pal && (t.f.kind == GK_8H || t.f.kind == GK_4HL || t.f.kind == GK_4HH)) {
        // The index in the top byte or one of its nibbles of a word.
        const u32 bw = t.tbw ? t.tbw : 1;
        const u32 shift = t.f.kind == GK_4HH ? 28 : 24, mask = t.f.kind == GK_8H ? 0xFF : 0xF;
        for (int i = 0; i < n; i++)
            out[i] = tf_pal(T, (gs_vram[gs_word32(t.tbp, bw, (u32)u[i], (u32)v[i], t.f.z)] >> shift) & mask);
    } else {
        for (int i = 0; i < n; i++) out[i] = tf_texel(T, (u32)u[i], (u32)v[i]);
    }
}

// ---- Overlap of what a primitive reads and writes ----

// Pages [first, first + n) of the 512, counted round the top of memory.
struct Pages {
    u32 first, n;
};

bool pages_meet(Pages a, Pages b) {
    if (!a.n || !b.n) return false;
    if (a.n >= GS_PAGES || b.n >= GS_PAGES) return true;
    return ((b.first - a.first) & (GS_PAGES - 1)) < a.n || ((a.first - b.first) & (GS_PAGES - 1)) < b.n;
}

// The pages holding (0..xmax, 0..ymax) of a buffer.
Pages buffer_pages(u32 bp, u32 bw, GsFmt f, u32 xmax, u32 ymax) {
    u32 pw = 64, ph = 32, per_row = bw ? bw : 1;
    switch (f.kind) {
    case GK_16: case GK_16S: ph = 64; break;
    case GK_8: pw = 128, ph = 64, per_row /= 2; break;
    case GK_4: pw = 128, ph = 128, per_row /= 2; break;
    default: break;
    }
    u64 n = (u64)xmax / pw + (u64)per_row * (ymax / ph) + 1 + (bp % 32 != 0);
    return {(bp / 32) & (GS_PAGES - 1), (u32)std::min<u64>(n, GS_PAGES)};
}

// Largest coordinate a wrap mode gives.
u32 wrap_max(u32 mode, int size, u32 lo, u32 hi) {
    switch (mode) {
    case 0: case 1: return (u32)size - 1;
    case 2: return std::max(lo, hi);
    default: return lo | hi;
    }
}

// The pages that rows up to y1 and columns up to x1 of a buffer lie in,
// from its first page on: a generous cover of what the primitive writes.
Pages written_pages(u32 bp, u32 bw, GsFmt f, int y1, int x1) {
    if (y1 < 0 || x1 < 0) return {0, 0};
    return buffer_pages(bp - bp % 32, bw, f, (u32)x1, (u32)y1);
}

// Whether the words a primitive may draw in the frame buffer, in rows up to
// y1 and columns up to x1, and those of the depth buffer are apart (or
// depth is neither read nor written).
bool frame_depth_apart(const Px& k, int y1, int x1) {
    if (k.zmsk && (!k.zte || k.ztst < 2)) return true;
    return !pages_meet(written_pages(k.fbp, k.fbw, k.ff, y1, x1), written_pages(k.zbp, k.zbw, k.zf, y1, x1));
}

// Whether texels or palette entries read by the primitive may be drawn by
// it. Spans fetch a row's texels before storing its pixels, so such a
// primitive keeps the per-pixel order of the rule.
bool reads_what_it_writes(const Px& k, const Tx& t, int y1, int x1) {
    if (!t.on) return false;
    Pages fw = written_pages(k.fbp, k.fbw, k.ff, y1, x1);
    Pages zw = k.zmsk ? Pages{0, 0} : written_pages(k.zbp, k.zbw, k.zf, y1, x1);
    Pages tr = buffer_pages(t.tbp, t.tbw, t.f, wrap_max(t.wms, t.w, t.minu, t.maxu),
                            wrap_max(t.wmt, t.h, t.minv, t.maxv));
    if (pages_meet(fw, tr) || pages_meet(zw, tr)) return true;
    if (!t.pal) return false;
    Pages cr = {(t.cbp / 32) & (GS_PAGES - 1), 1u + (t.cbp % 32 != 0)};
    return pages_meet(fw, cr) || pages_meet(zw, cr);
}

// ---- Triangle coverage ----
//
// The one coverage rule of triangles, used by the span path and by the
// per-pixel path alike. A pixel samples the triangle at its integer
// coordinate. Vertex positions are whole sixteenths of a pixel, so the
// three edge functions are integers on the sixteenths grid and tell exactly
// on which side of an edge a sample lies. A sample exactly on an edge
// belongs to the triangle only when that edge is a left edge (the triangle
// lies to its right) or a top edge (horizontal, the triangle below it): two
// triangles that share an edge draw each of its pixels once, and a quad
// from x = a to x = b covers columns a to b - 1, as a sprite does.
struct TriCover {
    // Edge i runs between the two vertices other than vertex i. At pixel
    // (x, y) its value is e[i] + dx[i] * x + dy[i] * y, in 256ths of a
    // square pixel and signed so that the triangle's side is positive; a
    // pixel is covered when all three are at least 0. An edge that does not
    // own the samples on it has 1 taken off e[i].
    s64 e[3], dx[3], dy[3];
};

inline s64 sixteenths(float v) { return (s64)std::lrint((double)v * 16.0); }

// False for a triangle of no area, which covers nothing.
bool tri_cover(const GsVertex* q, TriCover* out) {
    s64 X[3], Y[3];
    for (int i = 0; i < 3; i++) X[i] = sixteenths(q[i].x), Y[i] = sixteenths(q[i].y);
    s64 f = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (f == 0) return false;
    const s64 sg = f > 0 ? 1 : -1;  // both windings are drawn
    for (int i = 0; i < 3; i++) {
        int a = (i + 1) % 3, b = (i + 2) % 3;
        s64 ex = X[b] - X[a], ey = Y[b] - Y[a];
        // (ex (16 y - Y[a]) - ey (16 x - X[a])) sg
        out->dx[i] = -sg * 16 * ey;
        out->dy[i] = sg * 16 * ex;
        bool owns = out->dx[i] > 0 || (out->dx[i] == 0 && out->dy[i] > 0);
        out->e[i] = sg * (ey * X[a] - ex * Y[a]) - (owns ? 0 : 1);
    }
    return true;
}

// The covered columns *a .. *b of row y within lo .. hi (none when *a > *b).
// The triangle is convex, so they are one run.
void tri_row(const TriCover& c, int y, int lo, int hi, int* a, int* b) {
    for (int i = 0; i < 3 && lo <= hi; i++) {
        s64 v = c.e[i] + c.dy[i] * y + c.dx[i] * lo, d = c.dx[i];  // the edge at column lo
        if (d > 0) {
            if (v < 0) lo = (int)std::min<s64>((s64)hi + 1, lo + (-v + d - 1) / d);
        } else if (v < 0) {
            hi = lo - 1;
        } else if (d < 0) {
            hi = (int)std::min<s64>(hi, lo + v / -d);
        }
    }
    *a = lo;
    *b = hi;
}

// ---- Triangles and sprites by spans ----

constexpr int SPAN_MAX = 2048;

// Asks for the cache lines (8 x 2 pixels of PSMCT32 and PSMZ32) of the
// frame, and of the depth buffer when it is used, under columns x0..x1 of
// rows y0..y1, at most `lines` of each: a small primitive's words come in
// together rather than one miss after another.
void prefetch_rect(const Px& k, int x0, int x1, int y0, int y1, int lines) {
    if ((k.ff.kind != GK_32 && k.ff.kind != GK_24) || k.ff.z) return;
    const bool z = (k.zte && k.ztst >= 2) || !k.zmsk;
    const u32 fbw = k.fbw ? k.fbw : 1, zbw = k.zbw ? k.zbw : 1;
    for (int y = y0 & ~1; y <= y1 && lines > 0; y += 2) {
        const u32 fr = k.fbp + 32 * fbw * ((u32)y / 32), zr = k.zbp + 32 * zbw * ((u32)y / 32);
        const u16* ft = gs_tab.in32[0][y & 31];
        const u16* zt = gs_tab.in32[1][y & 31];
        for (u32 x = (u32)x0 & ~7u; x <= (u32)x1 && lines > 0; x += 8, lines--) {
            _mm_prefetch((const char*)&gs_vram[((fr + 32 * (x / 64)) * 64 + ft[x & 63]) & (GS_VRAM_WORDS - 1)],
                         _MM_HINT_T0);
            if (z)
                _mm_prefetch((const char*)&gs_vram[((zr + 32 * (x / 64)) * 64 + zt[x & 63]) & (GS_VRAM_WORDS - 1)],
                             _MM_HINT_T0);
        }
    }
}

void tri_spans(const Px& k, const Tx& t, const TriCover& cover, int bx0, int bx1, int by0, int by1) {
    const GsVertex* q = gs_regs.queue;
    prefetch_rect(k, bx0, bx1, by0, by1, 256);
    double x0 = q[0].x, y0 = q[0].y, x1 = q[1].x, y1 = q[1].y, x2 = q[2].x, y2 = q[2].y;
    double f = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
    int iip = (int)((gs_regs.prim >> 3) & 1);
    SpanFn span = span_pick(k);
    static thread_local Tf tf;
    if (t.on) tf_init(tf, t);
    double c[3][4];
    for (int i = 0; i < 3; i++)
        for (int b = 0; b < 4; b++) c[i][b] = (double)((q[i].rgba >> (8 * b)) & 0xFF);
    double d0 = -(y2 - y1), d1 = -(y0 - y2);
    static thread_local u32 zb[SPAN_MAX + 3], cb[SPAN_MAX + 3], tb[SPAN_MAX + 3];
    static thread_local int ub[SPAN_MAX + 3], vb[SPAN_MAX + 3];
    const __m128d vf = _mm_set1_pd(f), one = _mm_set1_pd(1.0), zero = _mm_setzero_pd(), half = _mm_set1_pd(0.5),
                  c255 = _mm_set1_pd(255.0);
    __m128d cv[3][4], zq[3], ts[5][3];  // ts: S, T, Q, U, V of each vertex
    for (int i = 0; i < 3; i++) {
        for (int b = 0; b < 4; b++) cv[i][b] = _mm_set1_pd(c[i][b]);
        zq[i] = _mm_set1_pd((double)q[i].z);
        ts[0][i] = _mm_set1_pd(q[i].s), ts[1][i] = _mm_set1_pd(q[i].t), ts[2][i] = _mm_set1_pd(q[i].q);
        ts[3][i] = _mm_set1_pd(q[i].u), ts[4][i] = _mm_set1_pd(q[i].v);
    }
    // One colour or one depth at all three vertices is that value at every
    // covered pixel: the weights sum to 1 within far less than the half the
    // rounding adds, so it is taken once.
    const bool flat_c = !iip || (q[0].rgba == q[1].rgba && q[1].rgba == q[2].rgba);
    const bool flat_z = q[0].z == q[1].z && q[1].z == q[2].z;
    const bool z_small = std::max({q[0].z, q[1].z, q[2].z}) < 0x7FFFFFF0u;
    const u32 zflat = q[2].z, cflat = q[2].rgba;
    // The same holds for each channel alone (most often the alpha, or all
    // three colour channels of a grey light), and channels that have the
    // same three values get the same results: each is computed once.
    // from[b] is b for a channel computed, another channel's index for a
    // copy of it, and -1 for one value (its bits in cbits).
    int from[4];
    u32 cbits = 0;
    for (int bb = 0; bb < 4; bb++) {
        const auto ch = [&](int i, int j) { return (q[i].rgba >> (8 * j)) & 0xFF; };
        from[bb] = bb;
        if (ch(0, bb) == ch(1, bb) && ch(1, bb) == ch(2, bb)) {
            from[bb] = -1;
            cbits |= ch(2, bb) << (8 * bb);
            continue;
        }
        for (int e = 0; e < bb; e++)
            if (from[e] == e && ch(0, e) == ch(0, bb) && ch(1, e) == ch(1, bb) && ch(2, e) == ch(2, bb)) {
                from[bb] = e;
                break;
            }
    }
    const __m128i vcbits = _mm_set1_epi32((int)cbits);
    for (int y = by0; y <= by1; y++) {
        int a, b;
        tri_row(cover, y, bx0, bx1, &a, &b);
        if (a > b) continue;
        if (flat_c && flat_z && !t.on) {
            span(k, y, a, b - a + 1, &zflat, 0, &cflat, 0);
            continue;
        }
        // The weights' numerators at the run's first pixel, exact (GS
        // coordinates are sixteenths), and their steps along the row.
        double n0r = (x2 - x1) * (y - y1) - (y2 - y1) * (a - x1);
        double n1r = (x0 - x2) * (y - y2) - (y0 - y2) * (a - x2);
        const int n = b - a + 1;
        // Two pixels at a time: the same double operations lane by lane. A
        // pair past the run's end fills the buffers' spare room.
        const __m128d vn0 = _mm_set1_pd(n0r), vn1 = _mm_set1_pd(n1r), vd0 = _mm_set1_pd(d0),
                      vd1 = _mm_set1_pd(d1);
        for (int i = 0; i < n; i += 2) {
            __m128d xi = _mm_set_pd((double)(i + 1), (double)i);
            __m128d w0 = _mm_div_pd(_mm_add_pd(vn0, _mm_mul_pd(vd0, xi)), vf);
            __m128d w1 = _mm_div_pd(_mm_add_pd(vn1, _mm_mul_pd(vd1, xi)), vf);
            __m128d w2 = _mm_sub_pd(_mm_sub_pd(one, w0), w1);
            if (!flat_c) {
                auto channel = [&](int bb) {
                    __m128d v = _mm_add_pd(
                        _mm_add_pd(_mm_add_pd(_mm_mul_pd(cv[0][bb], w0), _mm_mul_pd(cv[1][bb], w1)),
                                   _mm_mul_pd(cv[2][bb], w2)),
                        half);
                    v = _mm_min_pd(_mm_max_pd(v, zero), c255);  // NaN and v <= 0 give 0
                    return _mm_cvttpd_epi32(v);
                };
                __m128i ch[4], acc = vcbits;
                for (int bb = 0; bb < 4; bb++) {
                    if (from[bb] < 0) continue;
                    ch[bb] = from[bb] == bb ? channel(bb) : ch[from[bb]];
                }
                if (from[0] >= 0) acc = _mm_or_si128(acc, ch[0]);
                if (from[1] >= 0) acc = _mm_or_si128(acc, _mm_slli_epi32(ch[1], 8));
                if (from[2] >= 0) acc = _mm_or_si128(acc, _mm_slli_epi32(ch[2], 16));
                if (from[3] >= 0) acc = _mm_or_si128(acc, _mm_slli_epi32(ch[3], 24));
                _mm_storel_epi64((__m128i*)(cb + i), acc);
            }
            if (!flat_z) {
                // The depth rounded and clamped to 0 .. 2^32 - 1 (NaN 0): the
                // floor taken 2^31 down fits a signed conversion exactly.
                const __m128d zv = _mm_add_pd(
                    _mm_add_pd(_mm_add_pd(_mm_mul_pd(zq[0], w0), _mm_mul_pd(zq[1], w1)), _mm_mul_pd(zq[2], w2)),
                    half);
                if (z_small) {
                    // A covered pixel's weights lie in 0 .. 1, so the depth
                    // is above 0 and below 2^31: its truncation is the floor.
                    _mm_storel_epi64((__m128i*)(zb + i), _mm_cvttpd_epi32(zv));
                } else {
                const __m128d top = _mm_set1_pd(4294967295.0);
                __m128i zi = _mm_xor_si128(
                    _mm_cvttpd_epi32(_mm_sub_pd(_mm_floor_pd(_mm_min_pd(zv, top)), _mm_set1_pd(2147483648.0))),
                    _mm_set1_epi32((int)0x80000000u));
                const __m128d low = _mm_cmpngt_pd(zv, zero), high = _mm_cmpge_pd(zv, top);
                auto lanes = [](__m128d m) { return _mm_shuffle_epi32(_mm_castpd_si128(m), _MM_SHUFFLE(2, 2, 2, 0)); };
                zi = _mm_blendv_epi8(zi, _mm_set1_epi32(-1), lanes(high));
                zi = _mm_andnot_si128(lanes(low), zi);
                _mm_storel_epi64((__m128i*)(zb + i), zi);
                }
            }
            if (t.on) {
                // Each coordinate interpolated in double and rounded to float;
                // only those the texture uses.
                auto lerp = [&](const __m128d* a3) {
                    const __m128d v = _mm_add_pd(_mm_add_pd(_mm_mul_pd(a3[0], w0), _mm_mul_pd(a3[1], w1)),
                                                 _mm_mul_pd(a3[2], w2));
                    return _mm_cvtps_pd(_mm_cvtpd_ps(v));
                };
                __m128i iu, iv;
                if (t.fst) tf_coords2(t, zero, zero, zero, lerp(ts[3]), lerp(ts[4]), &iu, &iv);
                else tf_coords2(t, lerp(ts[0]), lerp(ts[1]), lerp(ts[2]), zero, zero, &iu, &iv);
                _mm_storel_epi64((__m128i*)(ub + i), iu);
                _mm_storel_epi64((__m128i*)(vb + i), iv);
            }
        }
        const u32* col = flat_c ? &cflat : cb;
        if (t.on) {
            tf_row(tf, ub, vb, tb, n);
            // The texture function four pixels at a time.
            tf_combine_row(t, col, flat_c ? 0 : 1, tb, cb, n);
            col = cb;
        }
        span(k, y, a, n, flat_z ? &zflat : zb, flat_z ? 0 : 1, col, col == cb ? 1 : 0);
    }
}

// Whether each block (8 x 8 pixels) of the PSMCT32 and PSMZ32 layouts is
// the 64 words from the one of its top left pixel on.
bool block_runs_of_tables() {
    for (int zf = 0; zf < 2; zf++)
        for (int by = 0; by < 32; by += 8)
            for (int bx = 0; bx < 64; bx += 8) {
                u64 seen = 0;
                const u32 first = gs_tab.in32[zf][by][bx];
                for (int y = by; y < by + 8; y++)
                    for (int x = bx; x < bx + 8; x++) {
                        const u32 o = gs_tab.in32[zf][y][x];
                        if (o < first || o >= first + 64) return false;
                        seen |= 1ull << (o - first);
                    }
                if (seen != ~0ull) return false;
            }
    return true;
}
inline bool block_runs() {
    static const bool ok = block_runs_of_tables();
    return ok;
}

// One colour, and one depth when it is written, over columns x0..x1-1 of
// rows y0..y1-1 of a PSMCT32 frame with nothing read (no test, no blend, no
// mask): a page (64 x 32 pixels, 2048 words) at a time, one the rectangle
// covers whole as a run of stores, the others row by row within the page.
// Every word gets what the spans would store; the order of the stores does
// not matter, since each buffer gets one value and the two share no page.
// False, with nothing drawn, for any other state.
bool rect_fill(const Px& k, int x0, int x1, int y0, int y1, u32 z, u32 c) {
    const bool zte = k.zte && k.ztst != 1, zw = !k.zmsk;
    if (k.ate || zte || k.abe || k.fbmsk || k.ff.kind != GK_32 || k.ff.z) return false;
    if (zw && (!(k.zf.kind == GK_32 || k.zf.kind == GK_24) || !k.fz_apart)) return false;
    const u32 fbw = k.fbw ? k.fbw : 1, zbw = k.zbw ? k.zbw : 1;
    const u32 cv = c | (k.fba ? 0x80000000u : 0), zv = std::min(z, k.zcap);
    const bool z24 = k.zf.kind == GK_24;
    auto zput = [&](u32& w) { w = z24 ? (w & 0xFF000000u) | zv : zv; };
    // A run of depth words (a multiple of four) four at a time.
    const __m128i vz = _mm_set1_epi32((int)zv), top = _mm_set1_epi32((int)0xFF000000u);
    auto zrun = [&](u32* w, int n) {
        if (!z24) {
            std::fill_n(w, n, zv);
            return;
        }
        for (int j = 0; j < n; j += 4) {
            __m128i* p = (__m128i*)(w + j);
            _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(_mm_loadu_si128(p), top), vz));
        }
    };
    auto page = [](u32 bp, u32 bw, int py, int px) {
        return gs_vram + (((bp + 32 * (bw * (u32)py + (u32)px)) * 64) & (GS_VRAM_WORDS - 1));
    };
    const int px0 = x0 / 64, px1 = (x1 - 1) / 64;
    for (int py = y0 / 32; py <= (y1 - 1) / 32; py++) {
        const int ry0 = std::max(y0, py * 32), ry1 = std::min(y1, py * 32 + 32);
        for (int px = px0; px <= px1; px++) {
            const int rx0 = std::max(x0, px * 64), rx1 = std::min(x1, px * 64 + 64);
            u32* fp = page(k.fbp, fbw, py, px);
            u32* zp = page(k.zbp, zbw, py, px);
            // The next page's lines are asked for while this one is drawn:
            // the swizzled order within a page defeats the hardware's own
            // prefetch, and a narrow fill (a clear in strips) finds the rest
            // of the page there for the strip beside it. Pages drawn whole
            // are written from end to end, which the hardware follows.
            if (rx0 != px * 64 || rx1 != px * 64 + 64 || ry0 != py * 32 || ry1 != py * 32 + 32) {
                const int ny = px < px1 ? py : py + 1, nx = px < px1 ? px + 1 : px0;
                const char* nf = (const char*)page(k.fbp, fbw, ny, nx);
                const char* nz = (const char*)page(k.zbp, zbw, ny, nx);
                for (int l = 0; l < 8192; l += 64) {
                    _mm_prefetch(nf + l, _MM_HINT_T0);
                    if (zw) _mm_prefetch(nz + l, _MM_HINT_T0);
                }
            }
            if (rx1 - rx0 == 64 && ry1 - ry0 == 32) {
                std::fill_n(fp, 2048, cv);
                if (zw) zrun(zp, 2048);
                continue;
            }
            // The blocks (8 x 8 pixels) the rectangle covers whole as runs
            // of 64 words, the pixels round them one by one.
            const int bx0 = (rx0 + 7) & ~7, bx1 = rx1 & ~7, by0 = (ry0 + 7) & ~7, by1 = ry1 & ~7;
            const bool blocks = block_runs() && bx0 < bx1 && by0 < by1;
            for (int y = ry0; y < ry1; y++) {
                const u16* ft = gs_tab.in32[0][y & 31];
                const u16* zt = gs_tab.in32[1][y & 31];
                const bool mid = blocks && y >= by0 && y < by1;
                if (mid && (y & 7) == 0) {
                    for (int x = bx0; x < bx1; x += 8) {
                        std::fill_n(fp + ft[x & 63], 64, cv);
                        if (zw) zrun(zp + zt[x & 63], 64);
                    }
                }
                for (int x = rx0; x < rx1; x++) {
                    if (mid && x == bx0) x = bx1;
                    if (x >= rx1) break;
                    fp[ft[x & 63]] = cv;
                    if (zw) zput(zp[zt[x & 63]]);
                }
            }
        }
    }
    return true;
}

void sprite_spans(const Px& k, const Tx& t, const GsVertex& L, const GsVertex& R, int cx0, int cx1, int cy0,
                  int cy1) {
    SpanFn span = span_pick(k);
    int n = cx1 - cx0;
    u32 z = R.z;
    if (!t.on && rect_fill(k, cx0, cx1, cy0, cy1, z, R.rgba)) return;
    if (!t.on) {
        u32 col = R.rgba;
        for (int y = cy0; y < cy1; y++) span(k, y, cx0, n, &z, 0, &col, 0);
        return;
    }
    static thread_local Tf tf;
    tf_init(tf, t);
    // S and U depend on the column only, T and V on the row only: the
    // wrapped texel column is computed once per column.
    static thread_local u32 ucol[SPAN_MAX], cb[SPAN_MAX + 3];
    double ex = (double)R.x - L.x, ey = (double)R.y - L.y;
    for (int i = 0; i < n; i++) {
        int x = cx0 + i;
        double fx = ex != 0 ? (x - L.x) / ex : 0;
        int tu, tv;
        tf_coords(t, (float)(L.s + (R.s - L.s) * fx), 0, R.q, (float)(L.u + ((double)R.u - L.u) * fx), 0, &tu,
                  &tv);
        ucol[i] = wrap(tu, t.wms, t.w, t.minu, t.maxu);
    }
    for (int y = cy0; y < cy1; y++) {
        double fy = ey != 0 ? (y - L.y) / ey : 0;
        float tt = (float)(L.t + (R.t - L.t) * fy), vv = (float)(L.v + ((double)R.v - L.v) * fy);
        int tu, tv;
        tf_coords(t, 0, tt, R.q, 0, vv, &tu, &tv);
        u32 wy = wrap(tv, t.wmt, t.h, t.minv, t.maxv);
        if (t.f.kind == GK_8 && tf.use_pal) {
            // PSMT8 through the expanded palette: the row's page base and
            // swizzle row once.
            const u32 bw = t.tbw > 1 ? t.tbw / 2 : 0;  // the 8-bit buffer width of the memory reader
            const u32 rb = t.tbp + 32 * bw * (wy / 64);
            const auto* tr = gs_tab.in8[wy & 63];
            for (int i = 0; i < n; i++) {
                u32 ux = ucol[i];
                u32 a = ((rb + 32 * (ux / 128)) * 256 + tr[ux & 127]) & (GS_VRAM_WORDS * 4 - 1);
                cb[i] = tf_pal(tf, (gs_vram[a >> 2] >> (8 * (a & 3))) & 0xFF);
            }
        } else {
            for (int i = 0; i < n; i++) cb[i] = tf_texel(tf, ucol[i], wy);
        }
        // The texture function four texels at a time.
        tf_combine_row(t, &R.rgba, 0, cb, cb, n);
        span(k, y, cx0, n, &z, 0, cb, 1);
    }
}

void counted() {
    gs_prims.fetch_add(1, std::memory_order_relaxed);
    perf_counters.prims.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

void gs_sw_fast_path(int on) { fast_on = on; }

// ---- The interfaces ---------------------------------------------------------

void pixel(int ctx, int x, int y, u32 z, u32 rgba) {
    Px k = px_state(ctx & 1);
    put(k, x, y, z, rgba);
}

u32 texel(int ctx, int u, int v) { return tx_fetch(tx_state(ctx & 1), u, v); }

u32 shade(int ctx, u32 rgba, float s, float t, float q, float u, float v) {
    return tx_shade(tx_state(ctx & 1), rgba, s, t, q, u, v);
}

void draw_line(int ctx) {
    const GsVertex& p0 = gs_regs.queue[0];
    const GsVertex& p1 = gs_regs.queue[1];
    Px k = px_state(ctx);
    double dx = (double)p1.x - p0.x, dy = (double)p1.y - p0.y;
    int n = trunc_i(std::fmax(std::fabs(dx), std::fabs(dy)));
    if (n > 8192) n = 8192;  // the GS plane is 4096 pixels across
    int ylo = trunc_i(std::fmin(p0.y, p1.y)), yhi = trunc_i(std::fmax(p0.y, p1.y));
    int xhi = trunc_i(std::fmax(p0.x, p1.x));
    if (n == 0) {
        put(k, trunc_i(p0.x), trunc_i(p0.y), p1.z, p1.rgba);
    } else {
        for (int i = 0; i <= n; i++)
            put(k, trunc_i(p0.x + dx * i / n), trunc_i(p0.y + dy * i / n), p1.z, p1.rgba);
    }
    mark_rows(k, ylo, yhi, xhi);
}

void draw_triangle(int ctx) {
    const GsVertex* q = gs_regs.queue;
    TriCover cover;
    if (!tri_cover(q, &cover)) return;
    double x0 = q[0].x, y0 = q[0].y, x1 = q[1].x, y1 = q[1].y, x2 = q[2].x, y2 = q[2].y;
    double f = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
    Px k = px_state(ctx);
    Tx t = tx_state(ctx);
    int iip = (int)((gs_regs.prim >> 3) & 1);
    int bx0 = trunc_i(std::fmax(0.0, std::fmin(x0, std::fmin(x1, x2))));
    int bx1 = trunc_i(std::fmin(2047.0, std::fmax(x0, std::fmax(x1, x2))));
    int by0 = trunc_i(std::fmax(0.0, std::fmin(y0, std::fmin(y1, y2))));
    int by1 = trunc_i(std::fmin(2047.0, std::fmax(y0, std::fmax(y1, y2))));
    if (bx0 < k.sx0) bx0 = k.sx0;
    if (bx1 > k.sx1) bx1 = k.sx1;
    if (by0 < k.sy0) by0 = k.sy0;
    if (by1 > k.sy1) by1 = k.sy1;
    if (bx1 < bx0 || by1 < by0) return;
    if (fast_on && !reads_what_it_writes(k, t, by1, bx1)) {
        k.fz_apart = frame_depth_apart(k, by1, bx1);
        tri_spans(k, t, cover, bx0, bx1, by0, by1);
        mark_rows(k, by0, by1, bx1);
        return;
    }
    double c[3][4];
    for (int i = 0; i < 3; i++)
        for (int b = 0; b < 4; b++) c[i][b] = (double)((q[i].rgba >> (8 * b)) & 0xFF);
    // The weights' numerators are stepped along the row; GS coordinates are
    // sixteenths, so they stay exact and a vertex on an edge gets a weight of
    // exactly 0.
    double d0 = -(y2 - y1), d1 = -(y0 - y2);
    for (int y = by0; y <= by1; y++) {
        int a, b;
        tri_row(cover, y, bx0, bx1, &a, &b);
        double n0 = (x2 - x1) * (y - y1) - (y2 - y1) * (a - x1);
        double n1 = (x0 - x2) * (y - y2) - (y0 - y2) * (a - x2);
        for (int x = a; x <= b; x++, n0 += d0, n1 += d1) {
            double w0 = n0 / f, w1 = n1 / f;
            double w2 = 1 - w0 - w1;
            u32 col;
            if (iip) {
                col = 0;
                for (int b = 0; b < 4; b++) {
                    double v = c[0][b] * w0 + c[1][b] * w1 + c[2][b] * w2 + 0.5;
                    int iv = !(v > 0) ? 0 : v > 255 ? 255 : (int)v;
                    col |= (u32)iv << (8 * b);
                }
            } else {
                col = q[2].rgba;
            }
            if (t.on)
                col = tx_shade(t, col, (float)(q[0].s * w0 + q[1].s * w1 + q[2].s * w2),
                               (float)(q[0].t * w0 + q[1].t * w1 + q[2].t * w2),
                               (float)(q[0].q * w0 + q[1].q * w1 + q[2].q * w2),
                               (float)(q[0].u * w0 + q[1].u * w1 + q[2].u * w2),
                               (float)(q[0].v * w0 + q[1].v * w1 + q[2].v * w2));
            double zv = (double)q[0].z * w0 + (double)q[1].z * w1 + (double)q[2].z * w2 + 0.5;
            u32 z = !(zv > 0) ? 0 : zv >= 4294967295.0 ? 0xFFFFFFFFu : (u32)zv;
            put(k, x, y, z, col);
        }
    }
    mark_rows(k, by0, by1, bx1);
}

void draw_sprite(int ctx) {
    const GsVertex& p0 = gs_regs.queue[0];
    const GsVertex& p1 = gs_regs.queue[1];
    const GsVertex& L = p1.x < p0.x ? p1 : p0;
    const GsVertex& R = p1.x < p0.x ? p0 : p1;
    Px k = px_state(ctx);
    Tx t = tx_state(ctx);
    auto edge = [](float v) { return trunc_i((double)v + 0.9375); };
    int cx0 = edge(std::fmin(p0.x, p1.x)), cx1 = edge(std::fmax(p0.x, p1.x));
    int cy0 = edge(std::fmin(p0.y, p1.y)), cy1 = edge(std::fmax(p0.y, p1.y));
    if (cx0 < k.sx0) cx0 = k.sx0;
    if (cx1 > k.sx1 + 1) cx1 = k.sx1 + 1;
    if (cy0 < k.sy0) cy0 = k.sy0;
    if (cy1 > k.sy1 + 1) cy1 = k.sy1 + 1;
    if (cx1 <= cx0 || cy1 <= cy0) return;
    if (fast_on && !reads_what_it_writes(k, t, cy1 - 1, cx1 - 1)) {
        k.fz_apart = frame_depth_apart(k, cy1 - 1, cx1 - 1);
        sprite_spans(k, t, L, R, cx0, cx1, cy0, cy1);
        mark_rows(k, cy0, cy1 - 1, cx1 - 1);
        return;
    }
    double ex = (double)R.x - L.x, ey = (double)R.y - L.y;
    for (int y = cy0; y < cy1; y++) {
        double fy = ey != 0 ? (y - L.y) / ey : 0;
        float tt = (float)(L.t + (R.t - L.t) * fy), vv = (float)(L.v + ((double)R.v - L.v) * fy);
        for (int x = cx0; x < cx1; x++) {
            u32 col = R.rgba;
            if (t.on) {
                double fx = ex != 0 ? (x - L.x) / ex : 0;
                col = tx_shade(t, R.rgba, (float)(L.s + (R.s - L.s) * fx), tt, R.q,
                               (float)(L.u + ((double)R.u - L.u) * fx), vv);
            }
            put(k, x, y, R.z, col);
        }
    }
    mark_rows(k, cy0, cy1 - 1, cx1 - 1);
}

void gs_sw_prim(int type, int ctx) {
    switch (type) {
    case 0: {
        Px k = px_state(ctx);
        int x = trunc_i(gs_regs.queue[0].x), y = trunc_i(gs_regs.queue[0].y);
        put(k, x, y, gs_regs.queue[0].z, gs_regs.queue[0].rgba);
        mark_rows(k, y, y, x);
        break;
    }
    case 1: case 2: draw_line(ctx); break;
    case 3: case 4: case 5: draw_triangle(ctx); break;
    case 6: draw_sprite(ctx); break;
    default: return;
    }
    counted();
}

// ---- Display read-out ---------------------------------------------------------

int gs_display(u32* out, int max_w, int max_h, int* out_w, int* out_h) {
    // The shared rule; a set-up that shows nothing reads out black.
    static std::atomic<u64> noted{0};
    const GsShown shown = gs_shown_now(kernel_ntsc());
    gs_shown_note("gs", shown, &noted);
    int w = std::max(0, std::min(shown.width, max_w)), h = std::max(0, std::min(shown.height, max_h));
    *out_w = w;
    *out_h = h;
    if (!shown.circuit) {
        std::fill(out, out + (size_t)w * h, 0xFF000000u);
        return 0;
    }
    u32 fbp = shown.fbp * 32, psm = shown.psm, bw = shown.fbw, dbx = shown.dbx, dby = shown.dby;
    GsFmt f = gs_fmt(psm);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            u32 v = gs_pixel_read(f, fbp, bw, dbx + (u32)x, dby + (u32)y);
            u32 c;
            switch (f.kind) {
            case GK_32: case GK_24: c = v & 0xFFFFFF; break;
            case GK_16: case GK_16S: c = from16(v) & 0xFFFFFF; break;
            default: c = v & 0xFF; break;
            }
            out[(size_t)y * w + x] = c | 0xFF000000u;
        }
    return 0;
}

// The body of vu0_exec: the decoder and the four-lane arithmetic, in a
// header so that a call whose instruction word is a compile-time constant
// (the usual case in translated macro code) folds to the operation alone.
// vu0.cpp compiles the same body once for words known only at run time.
//
// Every float result is clamped the way the VU stores it (no denormals, no
// infinities, no NaNs); the MAC, status and clip flags are not computed.
// Lanes are computed together on host single-precision vectors: each lane
// is the same IEEE operation a scalar would do, so the bits are the same.
#pragma once
#include <cmath>
#include <cstring>
#if defined(__SSE4_1__)
#include <smmintrin.h>
#endif

#include "runtime/ee/memory.h"

[[noreturn]] void vu0_fatal_word(EeCtx* c, u32 w, bool macro);

namespace vu0_impl {

typedef float v4f __attribute__((vector_size(16)));
typedef u32 v4u __attribute__((vector_size(16)));
typedef s32 v4i __attribute__((vector_size(16)));

inline u32 fbits(float f) { u32 u; std::memcpy(&u, &f, 4); return u; }
inline float bitsf(u32 u) { float f; std::memcpy(&f, &u, 4); return f; }

inline v4f load(const float* p) { v4f v; std::memcpy(&v, p, 16); return v; }
inline v4u loadu(const float* p) { v4u v; std::memcpy(&v, p, 16); return v; }
inline v4f splat(float f) { return v4f{f, f, f, f}; }

// Exponent 0 becomes a zero of the same sign; exponent 255 (infinity, NaN)
// the largest finite value of the same sign.
inline float clamp1(float f) {
    u32 u = fbits(f);
    u32 e = (u >> 23) & 0xFF;
    if (e == 0) return bitsf(u & 0x80000000u);
    if (e == 255) return bitsf((u & 0x80000000u) | 0x7F7FFFFFu);
    return f;
}
[[gnu::always_inline]] inline bool any_lane(v4i m) {
#if defined(__SSE4_1__)
    return !_mm_testz_si128((__m128i)m, (__m128i)m);
#else
    u64 w[2];
    std::memcpy(w, &m, 16);
    return (w[0] | w[1]) != 0;
#endif
}
[[gnu::noinline, gnu::cold]] inline v4u clamp_lanes(v4u u) {
    v4u e = u & 0x7F800000u, sign = u & 0x80000000u;
    v4u zero = (v4u)(e == 0u), big = (v4u)(e == 0x7F800000u);
    u = (u & ~zero) | (sign & zero);
    return (u & ~big) | ((sign | 0x7F7FFFFFu) & big);
}
[[gnu::always_inline]] inline v4u clamp(v4f f) {
    v4u u = (v4u)f;
    // Zeros and normal values are kept as they are: a result with none of
    // the others (denormals, infinities, NaNs) leaves at once.
    // A magnitude minus 1 below 0x7FFFFF (unsigned) is a denormal's.
    v4u a = u & 0x7FFFFFFFu;
    if (__builtin_expect(!any_lane((v4i)((a - 1u) < 0x007FFFFFu) | ((v4i)a > 0x7F7FFFFF)), 1)) return u;
    return clamp_lanes(u);
}

// The VU orders floats by their bit patterns: sign and magnitude, so -0 < +0.
inline v4i order(v4f f) {
    v4i s = (v4i)f;
    return s ^ ((s >> 31) & 0x7FFFFFFF);
}

// Lane i (0 = x) is written when its dest bit is set (x = bit 3 of dest).
inline bool lane_on(u32 dest, int i) { return (dest >> (3 - i)) & 1; }
inline v4u lanes(u32 dest) {
    return v4u{lane_on(dest, 0) ? ~0u : 0u, lane_on(dest, 1) ? ~0u : 0u, lane_on(dest, 2) ? ~0u : 0u,
               lane_on(dest, 3) ? ~0u : 0u};
}
// The dest lanes of r into out.
inline void put(u32 dest, float* out, v4u r) {
    if (dest == 15) {
        std::memcpy(out, &r, 16);
        return;
    }
    v4u m = lanes(dest), old = loadu(out);
    v4u v = (r & m) | (old & ~m);
    std::memcpy(out, &v, 16);
}

// The VU's DIV: a zero divisor of either sign gives the largest value with
// the sign of dividend xor divisor.
inline float div(float a, float b) {
    u32 ub = fbits(b);
    if ((ub & 0x7FFFFFFFu) == 0) return bitsf(((fbits(a) ^ ub) & 0x80000000u) | 0x7F7FFFFFu);
    return clamp1(a / b);
}

// Float to 32-bit integer, truncated toward zero and saturated: an out-of-range
// conversion is not left to the host (it would be undefined). A NaN, which
// the VU would hold as a huge value, saturates by its sign.
inline s32 ftoi(float v) {
    if (std::isnan(v)) return (fbits(v) & 0x80000000u) ? INT32_MIN : INT32_MAX;
    if (v >= 2147483648.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return (s32)v;
}

enum Arith { A_ADD, A_SUB, A_MADD, A_MSUB, A_MAX, A_MINI, A_MUL };

// out = fs (op) t on the dest lanes; out may alias fs, t or the accumulator.
// A multiply-add rounds the product before the addition.
[[gnu::always_inline]] inline void arith(Arith op, u32 dest, float* out, const float* fs, v4f b, const float* acc) {
    v4f a = load(fs), v;
    switch (op) {
    case A_ADD: v = a + b; break;
    case A_SUB: v = a - b; break;
    case A_MADD: { v4f p = a * b; v = load(acc) + p; break; }
    case A_MSUB: { v4f p = a * b; v = load(acc) - p; break; }
    case A_MAX: { v4i m = order(a) >= order(b); v = (v4f)(((v4i)a & m) | ((v4i)b & ~m)); break; }
    case A_MINI: { v4i m = order(a) <= order(b); v = (v4f)(((v4i)a & m) | ((v4i)b & ~m)); break; }
    default: v = a * b; break;
    }
    put(dest, out, clamp(v));
}

// The outer-product forms: ACC.xyz (-) (fs.y x ft.z, fs.z x ft.x, fs.x x ft.y).
[[gnu::always_inline]] inline void outer(u32 dest, float* out, const float* fs, const float* ft, const float* acc,
                                         bool sub) {
    float r[3];
    static constexpr int a[3] = {1, 2, 0}, b[3] = {2, 0, 1};
    for (int i = 0; i < 3; i++) {
        float p = fs[a[i]] * ft[b[i]];
        r[i] = clamp1(sub ? acc[i] - p : p);
    }
    for (int i = 0; i < 3; i++)
        if (lane_on(dest, i)) out[i] = r[i];
}

[[gnu::always_inline]] inline void exec(EeCtx* c, u32 w) {
    if (!(w & (1u << 25))) vu0_fatal_word(c, w, false);
    float(*vf)[4] = c->vf;
    const v4f vf0 = {0.0f, 0.0f, 0.0f, 1.0f};
    std::memcpy(vf[0], &vf0, 16);

    const u32 dest = (w >> 21) & 15;
    const u32 ft = (w >> 16) & 31, fs = (w >> 11) & 31, fd = (w >> 6) & 31;
    const u32 funct = w & 63, bc = w & 3;
    const u32 it = ft & 15, is = fs & 15, id = fd & 15;
    float scratch[4];  // the destination of a VF result that goes to VF0
    float* vd = fd ? vf[fd] : scratch;
    float* vt = ft ? vf[ft] : scratch;
    float* acc = c->vacc;
    const float* s = vf[fs];
    const v4f bcv = splat(vf[ft][bc]), qv = splat(c->q), iv = splat(c->vi_reg);

    if (funct < 0x1C) {  // ADDbc .. MULbc
        arith((Arith)(funct >> 2), dest, vd, s, bcv, acc);
        return;
    }
    if (funct < 0x3C) {
        switch (funct) {
        case 0x1C: arith(A_MUL, dest, vd, s, qv, acc); return;
        case 0x1D: arith(A_MAX, dest, vd, s, iv, acc); return;
        case 0x1E: arith(A_MUL, dest, vd, s, iv, acc); return;
        case 0x1F: arith(A_MINI, dest, vd, s, iv, acc); return;
        case 0x20: arith(A_ADD, dest, vd, s, qv, acc); return;
        case 0x21: arith(A_MADD, dest, vd, s, qv, acc); return;
        case 0x22: arith(A_ADD, dest, vd, s, iv, acc); return;
        case 0x23: arith(A_MADD, dest, vd, s, iv, acc); return;
        case 0x24: arith(A_SUB, dest, vd, s, qv, acc); return;
        case 0x25: arith(A_MSUB, dest, vd, s, qv, acc); return;
        case 0x26: arith(A_SUB, dest, vd, s, iv, acc); return;
        case 0x27: arith(A_MSUB, dest, vd, s, iv, acc); return;
        case 0x28: arith(A_ADD, dest, vd, s, load(vf[ft]), acc); return;
        case 0x29: arith(A_MADD, dest, vd, s, load(vf[ft]), acc); return;
        case 0x2A: arith(A_MUL, dest, vd, s, load(vf[ft]), acc); return;
        case 0x2B: arith(A_MAX, dest, vd, s, load(vf[ft]), acc); return;
        case 0x2C: arith(A_SUB, dest, vd, s, load(vf[ft]), acc); return;
        case 0x2D: arith(A_MSUB, dest, vd, s, load(vf[ft]), acc); return;
        case 0x2E: outer(dest, vd, s, vf[ft], acc, true); return;
        case 0x2F: arith(A_MINI, dest, vd, s, load(vf[ft]), acc); return;
        case 0x30: if (id) c->vi[id] = (u16)(c->vi[is] + c->vi[it]); return;
        case 0x31: if (id) c->vi[id] = (u16)(c->vi[is] - c->vi[it]); return;
        case 0x32: {
            s32 imm = (s32)fd;
            if (imm & 0x10) imm -= 32;
            if (it) c->vi[it] = (u16)(c->vi[is] + imm);
            return;
        }
        case 0x34: if (id) c->vi[id] = c->vi[is] & c->vi[it]; return;
        case 0x35: if (id) c->vi[id] = c->vi[is] | c->vi[it]; return;
        default: vu0_fatal_word(c, w, true);
        }
    }

    // funct 0x3C-0x3F: the operation is (bits 6-10) << 2 | bits 0-1.
    const u32 op = (fd << 2) | bc;
    if (op < 0x10) {  // ADDAbc .. MSUBAbc
        arith((Arith)(op >> 2), dest, acc, s, bcv, acc);
        return;
    }
    if (op < 0x14) {  // ITOF0/4/12/15
        static constexpr float scale[4] = {1.0f, 1.0f / 16, 1.0f / 4096, 1.0f / 32768};
        float r[4];
        for (int i = 0; i < 4; i++) r[i] = clamp1((float)(s32)fbits(s[i]) * scale[op & 3]);
        for (int i = 0; i < 4; i++)
            if (lane_on(dest, i)) vt[i] = r[i];
        return;
    }
    if (op < 0x18) {  // FTOI0/4/12/15: integer bits, not clamped
        static constexpr float scale[4] = {1.0f, 16.0f, 4096.0f, 32768.0f};
        u32 r[4];
        for (int i = 0; i < 4; i++) r[i] = (u32)ftoi(s[i] * scale[op & 3]);
        for (int i = 0; i < 4; i++)
            if (lane_on(dest, i)) vt[i] = bitsf(r[i]);
        return;
    }
    if (op < 0x1C) {  // MULAbc
        arith(A_MUL, dest, acc, s, bcv, acc);
        return;
    }
    switch (op) {
    case 0x1C: arith(A_MUL, dest, acc, s, qv, acc); return;
    case 0x1D:  // ABS
        put(dest, vt, clamp((v4f)((v4u)load(s) & 0x7FFFFFFFu)));
        return;
    case 0x1E: arith(A_MUL, dest, acc, s, iv, acc); return;
    case 0x20: arith(A_ADD, dest, acc, s, qv, acc); return;
    case 0x21: arith(A_MADD, dest, acc, s, qv, acc); return;
    case 0x22: arith(A_ADD, dest, acc, s, iv, acc); return;
    case 0x23: arith(A_MADD, dest, acc, s, iv, acc); return;
    case 0x26: arith(A_SUB, dest, acc, s, iv, acc); return;
    case 0x27: arith(A_MSUB, dest, acc, s, iv, acc); return;
    case 0x28: arith(A_ADD, dest, acc, s, load(vf[ft]), acc); return;
    case 0x29: arith(A_MADD, dest, acc, s, load(vf[ft]), acc); return;
    case 0x2A: arith(A_MUL, dest, acc, s, load(vf[ft]), acc); return;
    case 0x2C: arith(A_SUB, dest, acc, s, load(vf[ft]), acc); return;
    case 0x2D: arith(A_MSUB, dest, acc, s, load(vf[ft]), acc); return;
    case 0x2E: outer(dest, acc, s, vf[ft], acc, false); return;
    case 0x2F: return;  // NOP
    case 0x30:          // MOVE
    case 0x31: {        // MR32
        // A move keeps a word whose exponent is 0 as it is (the flags word of
        // a matrix row reads as a denormal); only infinities and NaNs clamp.
        float r[4];
        for (int i = 0; i < 4; i++) {
            float v = s[op == 0x30 ? i : (i + 1) & 3];
            r[i] = ((fbits(v) >> 23) & 0xFF) == 0 ? v : clamp1(v);
        }
        for (int i = 0; i < 4; i++)
            if (lane_on(dest, i)) vt[i] = r[i];
        return;
    }
    case 0x38:  // DIV
        c->q = div(s[(w >> 21) & 3], vf[ft][(w >> 23) & 3]);
        return;
    case 0x39:  // SQRT
        c->q = clamp1(std::sqrt(std::fabs(vf[ft][(w >> 23) & 3])));
        return;
    case 0x3A:  // RSQRT
        c->q = div(s[(w >> 21) & 3], std::sqrt(std::fabs(vf[ft][(w >> 23) & 3])));
        return;
    case 0x3B: return;  // WAITQ: Q is ready at once
    case 0x3C:          // MTIR
        if (it) c->vi[it] = (u16)fbits(s[(w >> 21) & 3]);
        return;
    case 0x3D: {  // MFIR
        float v = bitsf((u32)(s32)(s16)c->vi[is]);
        for (int i = 0; i < 4; i++)
            if (lane_on(dest, i)) vt[i] = v;
        return;
    }
    default: vu0_fatal_word(c, w, true);
    }
}

}  // namespace vu0_impl

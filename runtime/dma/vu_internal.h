// The arithmetic of the vector units, shared by the interpreter and the
// translated VU1 programs so that the two can only differ in control flow,
// and the support the translated programs' text calls.
#pragma once
#include <smmintrin.h>

#include <cmath>
#include <cstring>

#include "runtime/gs/gs.h"
#include "runtime/ee/memory.h"
#include "runtime/dma/vu.h"

static inline u32 vu_fbits(float f) {
    u32 u;
    std::memcpy(&u, &f, 4);
    return u;
}
static inline float vu_bitsf(u32 u) {
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// Reverses four lane bits: SSE masks have x in bit 0, dest and MAC in bit 3.
static inline u32 vu_rev4(u32 m) {
    static const u8 tab[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
    return tab[m & 15];
}

// Clamps every lane to the largest finite float; infinities become the bound
// of their sign and NaN the negative bound (MAXPS gives its second operand
// when the first is NaN).
static inline __m128 vclamp(__m128 x) {
    const __m128 hi = _mm_castsi128_ps(_mm_set1_epi32(0x7F7FFFFF));
    const __m128 lo = _mm_castsi128_ps(_mm_set1_epi32((int)0xFF7FFFFFu));
    return _mm_min_ps(_mm_max_ps(x, lo), hi);
}

// Cleans a Q or P result: exponent 0 gives signed zero, exponent 255 the
// largest finite float of its sign.
static inline float clampf(float x) {
    u32 b = vu_fbits(x), e = (b >> 23) & 0xFF;
    if (e == 0) return vu_bitsf(b & 0x80000000u);
    if (e == 255) return vu_bitsf((b & 0x80000000u) | 0x7F7FFFFFu);
    return x;
}

// Zero and sign judgements of the lanes under dest, as MAC bits.
// The lanes are reversed first so that the masks come out with x in bit 3.
static inline u32 vu_mac_of(u32 dest, __m128 u) {
    __m128 r = _mm_shuffle_ps(u, u, _MM_SHUFFLE(0, 1, 2, 3));
    u32 z = (u32)_mm_movemask_ps(_mm_cmpeq_ps(r, _mm_setzero_ps())) & dest;
    u32 s = (u32)_mm_movemask_ps(r) & dest;
    return z | (s << 4);
}
// MAC and status of an FMAC result; the sticky bits only ever accumulate.
static inline void set_flags(u32 dest, __m128 u, u32* mac, u32* status) {
    u32 m = vu_mac_of(dest, u);
    *mac = m;
    *status = (*status & 0xFC0) | ((m & 15) ? 0x41 : 0) | ((m >> 4) ? 0x82 : 0);
}
// The sticky part alone, for results whose MAC and status nobody reads.
static inline u32 vu_sticky(u32 dest, __m128 u) {
    u32 m = vu_mac_of(dest, u);
    return ((m & 15) ? 0x40 : 0) | ((m >> 4) ? 0x80 : 0);
}

static inline __m128 vu_bc(__m128 v, int bc) {
    switch (bc & 3) {
    case 0: return _mm_shuffle_ps(v, v, 0x00);
    case 1: return _mm_shuffle_ps(v, v, 0x55);
    case 2: return _mm_shuffle_ps(v, v, 0xAA);
    default: return _mm_shuffle_ps(v, v, 0xFF);
    }
}
static inline float vu_lane(__m128 v, int l) {
    alignas(16) float t[4];
    _mm_store_ps(t, v);
    return t[l & 3];
}

// FMAC operations: 0 add, 1 sub, 2 madd, 3 msub, 4 mul (clamped), 5 max, 6 mini.
static inline __m128 vu_fmac(int op, __m128 a, __m128 b, __m128 acc) {
    switch (op) {
    case 0: return vclamp(_mm_add_ps(a, b));
    case 1: return vclamp(_mm_sub_ps(a, b));
    case 2: return vclamp(_mm_add_ps(acc, _mm_mul_ps(a, b)));
    case 3: return vclamp(_mm_sub_ps(acc, _mm_mul_ps(a, b)));
    case 4: return vclamp(_mm_mul_ps(a, b));
    case 5: return _mm_max_ps(a, b);
    default: return _mm_min_ps(a, b);
    }
}
// OPMULA (sub = 0) and OPMSUB (sub = 1): the cross-product terms, lane w zero.
static inline __m128 vu_opm(int sub, __m128 fs, __m128 ft, __m128 acc) {
    __m128 a = _mm_shuffle_ps(fs, fs, _MM_SHUFFLE(3, 0, 2, 1));  // y z x
    __m128 b = _mm_shuffle_ps(ft, ft, _MM_SHUFFLE(3, 1, 0, 2));  // z x y
    __m128 p = _mm_mul_ps(a, b);
    __m128 r = vclamp(sub ? _mm_sub_ps(acc, p) : p);
    return _mm_blend_ps(r, _mm_setzero_ps(), 8);
}
static inline __m128 vu_itof(int variant, __m128 v) {
    static const float scale[4] = {1.0f, 1.0f / 16, 1.0f / 4096, 1.0f / 32768};
    return _mm_mul_ps(_mm_cvtepi32_ps(_mm_castps_si128(v)), _mm_set1_ps(scale[variant & 3]));
}
// Toward zero; at least 2^31 saturates to 0x7FFFFFFF, NaN and at most -2^31
// give 0x80000000 (the conversion's own answer).
static inline __m128 vu_ftoi(int variant, __m128 v) {
    static const float scale[4] = {1.0f, 16.0f, 4096.0f, 32768.0f};
    __m128 x = _mm_mul_ps(v, _mm_set1_ps(scale[variant & 3]));
    __m128i r = _mm_cvttps_epi32(x);
    __m128 big = _mm_cmpge_ps(x, _mm_set1_ps(2147483648.0f));
    return _mm_blendv_ps(_mm_castsi128_ps(r), _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)), big);
}
static inline __m128 vu_abs(__m128 v) {
    return _mm_and_ps(v, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)));
}
// Shifts one clipping judgement of fs.xyz against abs(ft.w) into the flags.
static inline u32 vu_clip(u32 clip, __m128 fs, __m128 ft) {
    static const u8 spread[8] = {0, 1, 4, 5, 16, 17, 20, 21};
    __m128 w = vu_abs(_mm_shuffle_ps(ft, ft, 0xFF));
    __m128 nw = _mm_xor_ps(w, _mm_castsi128_ps(_mm_set1_epi32((int)0x80000000u)));
    u32 gt = (u32)_mm_movemask_ps(_mm_cmpgt_ps(fs, w)) & 7;
    u32 lt = (u32)_mm_movemask_ps(_mm_cmplt_ps(fs, nw)) & 7;
    return ((clip << 6) | spread[gt] | (spread[lt] << 1)) & 0xFFFFFF;
}

// The division of the console's FPU (fpu_div), inline for the units' hot
// paths: a zero divisor gives the largest finite float of the quotient's
// sign, and the quotient is cleaned as clampf does.
static inline float vu_fdiv(float a, float b) {
    const u32 ub = vu_fbits(b);
    if (__builtin_expect((ub & 0x7FFFFFFF) == 0, 0)) return vu_bitsf(((vu_fbits(a) ^ ub) & 0x80000000u) | 0x7F7FFFFFu);
    return clampf(a / b);
}

// Q unit.
static inline float vu_q_div(float a, float b) { return vu_fdiv(a, b); }
static inline float vu_q_sqrt(float b) { return clampf(std::sqrt(std::fabs(b))); }
static inline float vu_q_rsqrt(float a, float b) { return vu_fdiv(a, std::sqrt(std::fabs(b))); }

// P unit: extended code 112-126 of fs (s = lane fsf); latency in *lat.
static inline float vu_p_calc(int ext, __m128 fs, int fsf, int* lat) {
    alignas(16) float l[4];
    _mm_store_ps(l, fs);
    float x = l[0], y = l[1], z = l[2], w = l[3], s = l[fsf & 3];
    // A sum of two NaNs keeps the NaN of whichever operand the compiler put
    // first, and compilers may swap the operands of an addition, so the sign
    // of a NaN sum would differ between the interpreter and a translated
    // program. A NaN sum is made the positive quiet NaN (the sign of a sum of
    // squares).
    const float pos_nan = vu_bitsf(0x7FC00000u);
    float sq = x * x + y * y + z * z, r;
    if (sq != sq) sq = pos_nan;
    switch (ext) {
    case 112: r = sq; *lat = 11; break;
    case 113: r = fpu_div(1.0f, sq); *lat = 18; break;
    case 114: r = std::sqrt(sq); *lat = 18; break;
    case 115: r = fpu_div(1.0f, std::sqrt(sq)); *lat = 24; break;
    case 116: r = std::atan2(y, x); *lat = 54; break;
    case 117: r = std::atan2(z, x); *lat = 54; break;
    case 118: r = x + y + z + w; if (r != r) r = pos_nan; *lat = 12; break;
    case 120: r = std::sqrt(std::fabs(s)); *lat = 12; break;
    case 121: r = fpu_div(1.0f, std::sqrt(std::fabs(s))); *lat = 18; break;
    case 122: r = fpu_div(1.0f, s); *lat = 12; break;
    case 124: r = std::sin(s); *lat = 29; break;
    case 125: r = std::atan(s); *lat = 54; break;
    default: r = std::exp(-s); *lat = 44; break;
    }
    return clampf(r);
}

// Word access to data memory that is also read as float vectors.
static inline u32 vu_word(const void* q, u32 lane) {
    u32 x;
    std::memcpy(&x, (const u8*)q + 4 * lane, 4);
    return x;
}
static inline void vu_set_word(void* q, u32 lane, u32 x) { std::memcpy((u8*)q + 4 * lane, &x, 4); }
static inline u32 vu_first_lane(u32 dest) { return dest & 8 ? 0 : dest & 4 ? 1 : dest & 2 ? 2 : 3; }

// Fields of a lower or upper word.
static inline u32 vu_dest(u32 w) { return (w >> 21) & 15; }
static inline u32 vu_ft(u32 w) { return (w >> 16) & 31; }
static inline u32 vu_fs(u32 w) { return (w >> 11) & 31; }
static inline u32 vu_fd(u32 w) { return (w >> 6) & 31; }
static inline u32 vu_it(u32 w) { return (w >> 16) & 15; }
static inline u32 vu_is(u32 w) { return (w >> 11) & 15; }
static inline u32 vu_id(u32 w) { return (w >> 6) & 15; }
static inline u32 vu_fsf(u32 w) { return (w >> 21) & 3; }
static inline u32 vu_ftf(u32 w) { return (w >> 23) & 3; }
static inline s32 vu_imm11(u32 w) { return (s32)(w << 21) >> 21; }
static inline u32 vu_imm15(u32 w) { return ((w >> 10) & 0x7800) | (w & 0x7FF); }
static inline u32 vu_imm12(u32 w) { return ((w >> 10) & 0x800) | (w & 0x7FF); }
static inline u32 vu_imm24(u32 w) { return w & 0xFFFFFF; }
static inline s32 vu_imm5(u32 w) { return (s32)(w << 21) >> 27; }
// Extended code of opcode 0x40 functions 0x3C-0x3F (and upper 0x3C-0x3F).
static inline u32 vu_ext(u32 w) { return ((w >> 6) & 31) * 4 + (w & 3); }

// Floating-point mode of a run: flush denormal results, denormal inputs as zero.
struct VuFpMode {
    unsigned saved;
    VuFpMode() : saved(_mm_getcsr()) { _mm_setcsr(saved | 0x8040); }
    ~VuFpMode() { _mm_setcsr(saved); }
    VuFpMode(const VuFpMode&) = delete;
    VuFpMode& operator=(const VuFpMode&) = delete;
};

// ---- Support for the translated programs --------------------------------
static inline int lower(Vu* v, u32 lw, u32 pair_addr, u32* target) {
    return vu_lower(v, lw, pair_addr, target);
}
static inline void vu_kick(u32 qw) { vu_xgkick_hook(vu1_mem, qw & 0x3FF); }
// Flag history held oldest first in four locals: the reader sees slot 0.
static inline void flags_advance(u32* h, u32 now) {
    h[0] = h[1];
    h[1] = h[2];
    h[2] = h[3];
    h[3] = now;
}
static inline void flags_set_all(u32* h, u32 now) { h[0] = h[1] = h[2] = h[3] = now; }

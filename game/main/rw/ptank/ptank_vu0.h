// The PS2 instancers of the particle tank and its clone tanks: the records
// an instancing pass hands its instancers, the scratchpad DMA steps and the
// VU0 sine and cosine they share, the position, colour, texture-coordinate
// and normal instancers that turn the tank's particle arrays into four
// vertices per particle, the selection that puts them into a tank record,
// and the clone tanks that draw a reference atomic once per particle matrix.
#pragma once
#include <atomic>
#include <cstring>
#include <iterator>
#include <utility>

#include <smmintrin.h>

#include "game/main/rw/geometry/rpgeometry.h"
#include "game/main/rw/ps2/rwsky.h"
#include "game/main/rw/ptank/ptank.h"
#include "game/main/rw/ptank/ptank_sky.h"
#include "game/main/rw/world/rpworld.h"
#include "game/own_addresses.h"
#include "game/vu0_macro.h"

// ---- Records ------------------------------------------------------------------

// One array: element k at data + k x stride.
struct RpPTankLockRecord {
    static constexpr Field<u32> data{0};
    static constexpr Field<s32> stride{4};
    static constexpr u32 SIZE = 8;
};

// The instance set-up record (72 bytes) of one instancing pass.
struct RpPTankInstanceSetup {
    static constexpr Field<u32> instancing{0};
    static constexpr Field<u32> wantUVs{4};
    static constexpr Field<u32> wantColors{8};
    static constexpr Field<u32> wantNormals{12};
    static constexpr u32 positionOut = 16, uvOut = 24, colorOut = 32, normalOut = 40;
    static constexpr u32 right = 48, up = 60;  // 3 x f32 each
    static constexpr u32 SIZE = 72;
};

// Offsets inside RpPTankInstanceData (the tank record from its byte 80 on).
struct RpPTankInstanceData {
    static constexpr u32 positions = 4, matrices = 12, normals = 20, sizes = 28, colors = 36, vertexColors = 44,
                         rotations = 52, uv2 = 60, uv4 = 68;
    static constexpr Field<u32> platformData{76};
    static constexpr Field<s32> attributeCount{80};
    static constexpr Field<s32> structureStride{84};
    static constexpr Field<u32> dataFlags{88};
    static constexpr Field<s32> srcBlend{92};
    static constexpr Field<s32> destBlend{96};
    static constexpr Field<s32> vertexAlpha{100};
    static constexpr Field<float> centerX{104}, centerY{108}, sizeX{112}, sizeY{116};
    static constexpr Field<u32> constColor{124};
    static constexpr Field<u32> constVertexColors{128};  // [4]
    static constexpr Field<u32> constUVs{144};           // [8] words
};

// The clone record (16 bytes) of a clone tank, at the tank record's +156.
struct RpPTankSkyCloneData {
    static constexpr Field<u32> refAtomic{0};
    static constexpr Field<u32> ambient{4};
    static constexpr Field<u32> directional{8};
    static constexpr u32 SIZE = 16;
};

// One clone instance (80 bytes) as VU1 receives it.
struct RpPTankSkyCloneInstance {
    static constexpr u32 rows = 0;  // 4 quadwords of the particle matrix
    static constexpr Field<u32> clip{60};
    static constexpr Field<float> extra{64};  // [4]: colour or light direction
    static constexpr u32 SIZE = 80;
};

// Game data of the clone tanks.
constexpr Global<float> rpPTankSkyCloneColorScale{0x3C8AAC};

// ---- VU0 macro words the instancers use beyond game/vu0_macro.h ----

namespace ptank_vu0_ops {
using namespace vu0m;
constexpr u32 VNOP = vu_special(0, 0, 0, 0x2F);
constexpr u32 vaddi(u32 dest, u32 fd, u32 fs) { return vu_op(dest, 0, fs, fd, 0x22); }
constexpr u32 vabs(u32 dest, u32 ft, u32 fs) { return vu_special(dest, ft, fs, 0x1D); }
constexpr u32 vadda_bc(u32 dest, u32 fs, u32 ft, u32 bc) { return vu_special(dest, ft, fs, 0x00 | bc); }
constexpr u32 vmsub_bc(u32 dest, u32 fd, u32 fs, u32 ft, u32 bc) { return vu_op(dest, ft, fs, fd, 0x0C | bc); }
constexpr u32 vmini(u32 dest, u32 fd, u32 fs, u32 ft) { return vu_op(dest, ft, fs, fd, 0x2F); }
constexpr u32 vmax(u32 dest, u32 fd, u32 fs, u32 ft) { return vu_op(dest, ft, fs, fd, 0x2B); }
constexpr u32 vmula(u32 dest, u32 fs, u32 ft) { return vu_special(dest, ft, fs, 0x2A); }
constexpr u32 vmadda(u32 dest, u32 fs, u32 ft) { return vu_special(dest, ft, fs, 0x29); }
constexpr u32 vmadd(u32 dest, u32 fd, u32 fs, u32 ft) { return vu_op(dest, ft, fs, fd, 0x29); }

constexpr u32 vmuli(u32 dest, u32 fd, u32 fs) { return vu_op(dest, 0, fs, fd, 0x1E); }
}  // namespace ptank_vu0_ops

// ---- Frame: the scratchpad steps, the interrupt discipline and the loops ----

// One step of an instancer's scratchpad work, as a test sees it: 'F' the
// cache write-back, 'f' a wait for channel 8, 't' a wait for channel 9, 'T'
// a start of channel 9 and 'M' of channel 8 (scratchpad offset, main-memory
// address, quadwords). Empty unless a test installs a recorder.
using PTankSprTrace = void (*)(char step, u32 spr, u32 madr, u32 qwc);
extern std::atomic<PTankSprTrace> ptank_spr_trace;

constexpr u32 PTANK_SPR = 0x70000000;
void ptank_sky_flush(EeCtx* c, u32 from);
void ptank_sky_wait_from(EeCtx* c);
void ptank_sky_wait_to(EeCtx* c);
void ptank_sky_start_to(EeCtx* c, u32 spr, u32 madr, u32 qwc);
void ptank_sky_start_from(EeCtx* c, u32 spr, u32 madr, u32 qwc);

// The four-times unrolled loop: the first pass does n mod 4 items (4 when n
// is a multiple of 4), every later pass four, a preemption point before each
// later pass. Nothing for n <= 0.
constexpr s32 ptank_unroll_first(s32 n, s32 per) { return n <= 0 ? 0 : ((n - 1) % per) + 1; }
template <class Step>
inline void ptank_unroll4(EeCtx* c, s32 n, Step step) {
    if (n <= 0) return;
    s32 first = ptank_unroll_first(n, 4);
    for (s32 i = 0; i < first; i++) step();
    for (s32 left = n - first; left > 0; left -= 4) {
        preempt(c);
        step(), step(), step(), step();
    }
}
// The same with a pass of `per` items and a first pass of n mod per.
template <class Step>
inline void ptank_unroll(EeCtx* c, s32 n, s32 per, Step step) {
    if (n <= 0) return;
    s32 first = ptank_unroll_first(n, per);
    for (s32 i = 0; i < first; i++) step();
    for (s32 left = n - first; left > 0; left -= per) {
        preempt(c);
        for (s32 i = 0; i < per; i++) step();
    }
}

// The same loop handed over a pass at a time: run(first, count) does items
// first .. first + count - 1, a preemption point before each later pass.
template <class Run>
inline void ptank_unroll_runs(EeCtx* c, s32 n, s32 per, Run run) {
    if (n <= 0) return;
    s32 first = ptank_unroll_first(n, per);
    run(0u, (u32)first);
    for (s32 at = first; at < n; at += per) {
        preempt(c);
        run((u32)at, (u32)per);
    }
}

// VU0 macro operations on registers held in host vector registers, for runs
// of an instancer that work on host bytes: each is the operation vu0_exec
// performs for the word, lane for lane the same bits (the same clamp), the
// lanes outside the word's dest kept from the old value.
namespace ptank_vf {
using vu0_impl::v4f;
[[gnu::always_inline]] inline v4f load(const u8* p) {
    v4f v;
    std::memcpy(&v, p, 16);
    return v;
}
[[gnu::always_inline]] inline void store(u8* p, v4f v) { std::memcpy(p, &v, 16); }
[[gnu::always_inline]] inline v4f get(const EeCtx* c, u32 n) { return vu0_impl::load(c->vf[n]); }
[[gnu::always_inline]] inline void set(EeCtx* c, u32 n, v4f v) { std::memcpy(c->vf[n], &v, 16); }
// What every vu0_exec leaves in VF0.
[[gnu::always_inline]] inline void put_vf0(EeCtx* c) { set(c, 0, v4f{0.0f, 0.0f, 0.0f, 1.0f}); }
// The x, y and z of r over old.
[[gnu::always_inline]] inline v4f xyz(v4f old, vu0_impl::v4u r) {
    return (v4f)_mm_blend_ps((__m128)old, (__m128)r, 7);
}
[[gnu::always_inline]] inline v4f add_xyz(v4f old, v4f a, v4f b) { return xyz(old, vu0_impl::clamp(a + b)); }
[[gnu::always_inline]] inline v4f sub_xyz(v4f old, v4f a, v4f b) { return xyz(old, vu0_impl::clamp(a - b)); }
// True when every lane asked for (x, y and z; or all four) of the vectors is
// a zero or of a magnitude in [2^-102, 2^125). Each such value is a
// multiple of 2^-125, and so is every sum or difference of up to four of
// them, each rounded step included: such a result is a zero or at least
// 2^-125 and below 2^127, a zero or normal value the clamp keeps. The
// additions of a run whose inputs pass then need no clamp on those lanes.
template <int LANES, class... V>
[[gnu::always_inline]] inline bool plain_lanes(V... v) {
    const __m128i abs = _mm_set1_epi32(0x7FFFFFFF), lo = _mm_set1_epi32(0x0C800000),
                  span = _mm_set1_epi32(0x7DFFFFFF - 0x0C800000), zero = _mm_setzero_si128();
    __m128i ok = _mm_set1_epi32(-1);
    ((ok = _mm_and_si128(ok, [&](__m128i a) {
          __m128i t = _mm_sub_epi32(a, lo);
          __m128i in = _mm_cmpeq_epi32(_mm_max_epu32(t, span), span);
          return _mm_or_si128(in, _mm_cmpeq_epi32(a, zero));
      }(_mm_and_si128((__m128i)v, abs)))),
     ...);
    // The lanes asked for passing (bit 0 x .. bit 3 w).
    return (_mm_movemask_ps((__m128)ok) & LANES) == LANES;
}
template <class... V>
[[gnu::always_inline]] inline bool plain_xyz(V... v) {
    return plain_lanes<7>(v...);
}
[[gnu::always_inline]] inline v4f add_xyz_plain(v4f old, v4f a, v4f b) { return xyz(old, (vu0_impl::v4u)(a + b)); }
[[gnu::always_inline]] inline v4f sub_xyz_plain(v4f old, v4f a, v4f b) { return xyz(old, (vu0_impl::v4u)(a - b)); }
}  // namespace ptank_vf

// The block plan of a scratchpad path: blocks of `block` particles while at
// least `threshold` remain, then one last block of what the rest rule leaves
// (all of it, or the count rounded down to a multiple of 4). Each block
// waits for both channels, brings in its inputs (each followed by a wait
// for channel 9), computes, waits for both channels again and starts the
// transfer of its vertices out, which it does not wait for.
struct PTankSprInput {
    u32 madr;       // main-memory address of the block, advanced per block
    u32 bytes;      // bytes per particle
    u32 spr_fixed;  // scratchpad offset = spr_fixed + spr_per x block count
    u32 spr_per;
};
enum class PTankRest { ALL, MULTIPLE_OF_4 };
struct PTankSprPlan {
    s32 block, threshold;
    PTankRest rest;
    u32 inputs;
    PTankSprInput in[3];
    u32 out_madr, out_bytes, out_spr_fixed, out_spr_per;
};
// Runs the blocks; compute(k, full) works on the k particles staged. Returns
// the particles left over (the plan's addresses are then those of the first
// of them).
template <class Compute>
inline s32 ptank_spr_blocks(EeCtx* c, PTankSprPlan& p, s32 n, Compute compute) {
    auto block = [&](s32 k, bool full) {
        ptank_sky_wait_from(c);
        ptank_sky_wait_to(c);
        for (u32 i = 0; i < p.inputs; i++) {
            PTankSprInput& in = p.in[i];
            ptank_sky_start_to(c, in.spr_fixed + in.spr_per * (u32)k, in.madr, (u32)k * in.bytes / 16);
            ptank_sky_wait_to(c);
        }
        compute(k, full);
        ptank_sky_wait_from(c);
        ptank_sky_wait_to(c);
        ptank_sky_start_from(c, p.out_spr_fixed + p.out_spr_per * (u32)k, p.out_madr, (u32)k * p.out_bytes / 16);
        for (u32 i = 0; i < p.inputs; i++) p.in[i].madr += (u32)k * p.in[i].bytes;
        p.out_madr += (u32)k * p.out_bytes;
    };
    s32 r = n;
    while (r >= p.threshold) {
        block(p.block, true);
        r -= p.block;
        preempt(c);
    }
    s32 k = p.rest == PTankRest::ALL ? r : (r >= 4 ? r & ~3 : 0);
    if (k > 0) {
        block(k, false);
        r -= k;
    }
    return r;
}

// The VU0 sine and cosine of two angles: the constants into VF10-VF13 (I
// left at 1.0), and one evaluation of VF1 = (a, b, a, b) into VF7 = (cos a,
// cos b, sin a, sin b), VF2-VF6 and ACC scratch. The caller disables
// interrupts around both.
void ptank_vu0_sincos_load(EeCtx* c);
void ptank_vu0_sincos(EeCtx* c);
namespace ptank_vu0_ops {
// The evaluation, in the order that fixes its bits (ptank_vu0_sincos).
constexpr u32 SINCOS_PROGRAM[24] = {
    vabs(X | Y, 7, 1),
    vadda_bc(XYZW, 0, 10, BC_X),
    vmsub_bc(X | Y, 7, 7, 0, BC_W),
    vadda_bc(XYZ, 0, 10, BC_Y),
    vadda_bc(W, 0, 10, BC_Z),
    vmsub_bc(Z | W, 2, 1, 0, BC_W),
    vadda_bc(XYZ, 0, 11, BC_X),
    vadda_bc(W, 0, 11, BC_Y),
    vmsub_bc(Z | W, 3, 1, 0, BC_W),
    vmini(Z | W, 2, 1, 2),
    vmax(Z | W, 7, 2, 3),
    vmul(XYZW, 2, 7, 7),
    vmul_bc(XYZW, 6, 7, 11, BC_Z),
    vmul_bc(XYZW, 4, 7, 12, BC_X),
    vmul_bc(XYZW, 5, 7, 12, BC_Y),
    vmul(XYZW, 3, 2, 2),
    vmul(XYZW, 6, 6, 2),
    vmula(XYZW, 4, 2),
    vmul_bc(XYZW, 4, 7, 12, BC_Z),
    vmul(XYZW, 2, 3, 3),
    vmadda(XYZW, 6, 3),
    vmadda(XYZW, 5, 3),
    vmadda_bc(XYZW, 7, 13, BC_X),
    vmadd(XYZW, 7, 4, 2),
};
}  // namespace ptank_vu0_ops

// The VU0 registers of a run held on the host (VF0 reads as its constant),
// and the macro words of the instancers' arithmetic performed on them: the
// operation vu0_exec performs for the word, lane for lane the same bits and
// the same clamp, the lanes outside the dest kept.
namespace ptank_vf {
struct Regs {
    v4f vf[32];
    v4f acc;
    // For words performed without their clamps (RAW): the least of every
    // result lane's magnitude bits minus 1 and the most of them.
    __m128i least, most;
};
// A result of a word performed without its clamp: noted, so that the run
// can tell afterwards whether every clamp would have kept its value.
template <bool RAW>
[[gnu::always_inline]] inline void note(Regs& r, v4f v) {
    if constexpr (RAW) {
        __m128i a = _mm_and_si128((__m128i)v, _mm_set1_epi32(0x7FFFFFFF));
        r.least = _mm_min_epu32(r.least, _mm_sub_epi32(a, _mm_set1_epi32(1)));
        r.most = _mm_max_epu32(r.most, a);
    }
}
// Before a run without clamps, and after it: true when every noted lane
// was a zero (its magnitude minus 1 wraps to the largest) or normal (at
// least 2^-126 and below the exponent-255 patterns), which the clamp keeps
// as it is, so the run's results are those of the words with their clamps.
[[gnu::always_inline]] inline void begin_raw(Regs& r) {
    r.least = _mm_set1_epi32(-1);
    r.most = _mm_setzero_si128();
}
[[gnu::always_inline]] inline bool raw_kept(const Regs& r) {
    __m128i lo = _mm_set1_epi32(0x007FFFFF), hi = _mm_set1_epi32(0x7F7FFFFF);
    __m128i ok = _mm_and_si128(_mm_cmpeq_epi32(_mm_max_epu32(r.least, lo), r.least),
                               _mm_cmpeq_epi32(_mm_min_epu32(r.most, hi), r.most));
    return _mm_movemask_ps((__m128)ok) == 15;
}
template <bool RAW>
[[gnu::always_inline]] inline vu0_impl::v4u rule(v4f v) {
    if constexpr (RAW) return (vu0_impl::v4u)v;
    else return vu0_impl::clamp(v);
}
template <u32 DEST>
[[gnu::always_inline]] inline v4f merge(v4f old, vu0_impl::v4u r) {
    if constexpr (DEST == 15) return (v4f)r;
    else {
        constexpr int imm = (DEST >> 3 & 1) | (DEST >> 2 & 1) << 1 | (DEST >> 1 & 1) << 2 | (DEST & 1) << 3;
        return (v4f)_mm_blend_ps((__m128)old, (__m128)r, imm);
    }
}
template <u32 DEST, bool RAW = false>
[[gnu::always_inline]] inline v4f arith(u32 op, v4f old, v4f a, v4f b, v4f acc) {
    using namespace vu0_impl;
    v4f v;
    switch (op) {
    case A_ADD: v = a + b; break;
    case A_SUB: v = a - b; break;
    case A_MADD: { v4f p = a * b; v = acc + p; break; }
    case A_MSUB: { v4f p = a * b; v = acc - p; break; }
    case A_MAX: { v4i m = order(a) >= order(b); v = (v4f)(((v4i)a & m) | ((v4i)b & ~m)); break; }
    case A_MINI: { v4i m = order(a) <= order(b); v = (v4f)(((v4i)a & m) | ((v4i)b & ~m)); break; }
    default: v = a * b; break;
    }
    return merge<DEST>(old, rule<RAW>(v));
}
template <u32 W, bool RAW = false>
[[gnu::always_inline]] inline void exec(Regs& r) {
    constexpr u32 dest = (W >> 21) & 15, ft = (W >> 16) & 31, fs = (W >> 11) & 31, fd = (W >> 6) & 31,
                  funct = W & 63, bc = W & 3, op = (fd << 2) | bc;
    static_assert(W & (1u << 25), "a COP2 macro word");
    const v4f vf0 = {0.0f, 0.0f, 0.0f, 1.0f};
    const v4f s = fs ? r.vf[fs] : vf0, t = ft ? r.vf[ft] : vf0;
    const v4f bcv = __builtin_shufflevector(t, t, bc, bc, bc, bc);
    if constexpr (funct < 0x1C) {  // ADDbc .. MULbc
        static_assert(fd != 0, "a result for VF0");
        r.vf[fd] = arith<dest, RAW>(funct >> 2, r.vf[fd], s, bcv, r.acc);
        note<RAW>(r, r.vf[fd]);
    } else if constexpr (funct >= 0x28 && funct <= 0x2D) {  // ADD MADD MUL MAX SUB MSUB
        static_assert(fd != 0, "a result for VF0");
        constexpr u32 ops[6] = {vu0_impl::A_ADD, vu0_impl::A_MADD, vu0_impl::A_MUL,
                                vu0_impl::A_MAX, vu0_impl::A_SUB,  vu0_impl::A_MSUB};
        r.vf[fd] = arith<dest, RAW>(ops[funct - 0x28], r.vf[fd], s, t, r.acc);
        note<RAW>(r, r.vf[fd]);
    } else if constexpr (funct == 0x2F) {  // MINI
        static_assert(fd != 0, "a result for VF0");
        r.vf[fd] = arith<dest, RAW>(vu0_impl::A_MINI, r.vf[fd], s, t, r.acc);
        note<RAW>(r, r.vf[fd]);
    } else if constexpr (funct >= 0x3C && op < 0x10) {  // ADDAbc .. MSUBAbc
        r.acc = arith<dest, RAW>(op >> 2, r.acc, s, bcv, r.acc);
        note<RAW>(r, r.acc);
    } else if constexpr (funct >= 0x3C && op >= 0x18 && op < 0x1C) {  // MULAbc
        r.acc = arith<dest, RAW>(vu0_impl::A_MUL, r.acc, s, bcv, r.acc);
        note<RAW>(r, r.acc);
    } else if constexpr (funct >= 0x3C && op == 0x1D) {  // ABS
        static_assert(ft != 0, "a result for VF0");
        r.vf[ft] = merge<dest>(r.vf[ft], rule<RAW>((v4f)((vu0_impl::v4u)s & 0x7FFFFFFFu)));
        note<RAW>(r, r.vf[ft]);
    } else if constexpr (funct >= 0x3C && (op == 0x28 || op == 0x29 || op == 0x2A)) {  // ADDA MADDA MULA
        constexpr u32 k = op == 0x28 ? vu0_impl::A_ADD : op == 0x29 ? vu0_impl::A_MADD : vu0_impl::A_MUL;
        r.acc = arith<dest, RAW>(k, r.acc, s, t, r.acc);
        note<RAW>(r, r.acc);
    } else {
        static_assert(W == 0, "a word the host registers do not perform");
    }
}
// LQC2 and SQC2 with a held register.
[[gnu::always_inline]] inline v4f lq(EeCtx* c, u32 addr) {
    addr &= ~15u;
    if (const u8* p = rt_ptr(addr)) return load(p);
    v4f v;
    for (u32 i = 0; i < 4; i++) v[i] = ld<float>(c, addr + 4 * i);
    return v;
}
[[gnu::always_inline]] inline void sq(EeCtx* c, u32 addr, v4f v) {
    addr &= ~15u;
    if (u8* p = rt_ptr(addr)) return store(p, v);
    for (u32 i = 0; i < 4; i++) st<float>(c, addr + 4 * i, v[i]);
}
// LQC2 of a quadword the caller has just stored word by word: the same
// bytes, read word by word where they are host bytes (a quadword read of
// four fresh word stores would wait for all of them to land).
[[gnu::always_inline]] inline v4f lq_words(EeCtx* c, u32 addr) {
    addr &= ~15u;
    const u8* p = rt_ptr(addr);
    if (!p) return lq(c, addr);
    __m128i v = _mm_cvtsi32_si128((int)rt_load_<u32>(p));
    v = _mm_insert_epi32(v, (int)rt_load_<u32>(p + 4), 1);
    v = _mm_insert_epi32(v, (int)rt_load_<u32>(p + 8), 2);
    v = _mm_insert_epi32(v, (int)rt_load_<u32>(p + 12), 3);
    return (v4f)v;
}
// The sine and cosine evaluation of ptank_vu0_sincos on the held registers.
template <bool RAW = false>
[[gnu::always_inline]] inline void sincos(Regs& r) {
    using ptank_vu0_ops::SINCOS_PROGRAM;
    [&r]<std::size_t... I>(std::index_sequence<I...>) __attribute__((always_inline)) {
        (exec<SINCOS_PROGRAM[I], RAW>(r), ...);
    }(std::make_index_sequence<std::size(SINCOS_PROGRAM)>());
}
// Registers N... of the context into the held ones, and back.
template <u32... N>
[[gnu::always_inline]] inline void take(Regs& r, const EeCtx* c) {
    ((r.vf[N] = get(c, N)), ...);
}
template <u32... N>
[[gnu::always_inline]] inline void give(EeCtx* c, const Regs& r) {
    (set(c, N, r.vf[N]), ...);
}
}  // namespace ptank_vf

// ---- Selection ----------------------------------------------------------------

// The instancer addresses a selection chooses from: the ten position
// instancers in the order NCCSNR, CCCSNR, NCCSPR, CCCSPR, NCPSNR, CCPSNR,
// NCPSPR, CCPSPR, NCPM, CCPM; the texture-coordinate ones UV2, UV4, UV2C,
// UV4C; the colour ones PP, PV, PVC, PPC; normals, set-up and ending. A
// tank without normals gets 0 in the normal slot, or keeps what the slot
// held when clear_normal is false. One routine serves both pipes: the Sky
// pipe's selection (_rpPTankSkyInstanceSelectCB, which keeps the slot) and
// the plain pipe's (_rpPTankGENInstanceSelectCB, which clears it).
struct PTankInstancerTable {
    u32 pos[10], uv[4], color[4], normals, setup, ending;
    bool clear_normal;
};
extern const PTankInstancerTable ptank_sky_instancers;
void ptank_instance_select(EeCtx* c, u32 atomic, const PTankInstancerTable& t);
// The position instancer's index in the table for data-format flags.
u32 ptank_position_choice(u32 flags);

// ---- The functions -------------------------------------------------------------

void _rpPTankSkyInstanceSelectCB(EeCtx* c);
void rpPTankSkyInsPosNCCSNR(EeCtx* c);
void rpPTankSkyInsPosCCCSNR(EeCtx* c);
void rpPTankSkyInsPosNCCSPR(EeCtx* c);
void rpPTankSkyInsPosCCCSPR(EeCtx* c);
void rpPTankSkyInsPosNCPSNR(EeCtx* c);
void rpPTankSkyInsPosCCPSNR(EeCtx* c);
void rpPTankSkyInsPosNCPSPR(EeCtx* c);
void rpPTankSkyInsPosCCPSPR(EeCtx* c);
void rpPTankSkyInsPosNCPM(EeCtx* c);
void rpPTankSkyInsPosCCPM(EeCtx* c);
void rpPTankSkyInsColorPP(EeCtx* c);
void rpPTankSkyInsColorPV(EeCtx* c);
void rpPTankSkyInsColorPVC(EeCtx* c);
void rpPTankSkyInsColorPPC(EeCtx* c);
void rpPTankSkyInsUV2(EeCtx* c);
void rpPTankSkyInsUV4(EeCtx* c);
void rpPTankSkyInsUV2C(EeCtx* c);
void rpPTankSkyInsUV4C(EeCtx* c);
// The normal instancer rpPTankSkyInsNormals has no body of its own: its
// address addr_of::rpPTankSkyInsNormals is a second record over the plain pipe's
// rpPTankGENInsNormals (game/main/rw/ptank/ptank_generic.h).

// Clone tanks.
void _rpPTankSkyCloneAllocCB(EeCtx* c);
void _rpPTankSkyCloneCreateCB(EeCtx* c);
void _rpPTankSkyCloneRenderCB(EeCtx* c);
void _rpPTankSkyCloneSetMaterialPipeCB(EeCtx* c);
void RpPTankAtomicSkyCloneSetReferenceAtomic(EeCtx* c);
void RpPTankAtomicSkyCloneGetReferenceAtomic(EeCtx* c);
void RpPTankAtomicSkyCloneSetAmbientLight(EeCtx* c);
void RpPTankAtomicSkyCloneGetAmbientLight(EeCtx* c);
void RpPTankAtomicSkyCloneSetDirectionalLight(EeCtx* c);
void RpPTankAtomicSkyCloneGetDirectionalLight(EeCtx* c);
void _rpPTankSkyClonePipeCreatePipes(EeCtx* c);
void _rpPTankSkyCloneRenderColor(EeCtx* c);
void _rpPTankSkyCloneRenderLit(EeCtx* c);

// The nearest-triangle test of sample points: the closest point of a
// triangle to a point, and the world-triangle callback that keeps the
// nearest triangle's squared distance and whether it faces the point.
#include <smmintrin.h>

#include <cstring>

#include "game/main/rw/pvs/rppvs.h"

namespace {
constexpr Global<float> facingLimit{0x3C8B64}, facingFactor{0x3C8B68};

// The closest point on the triangle (vertices V, unit normal n) to the
// point p, into out; the squared distance is the result, with the console
// FPU's operations (ConsoleOps). closest_point_lanes below makes the same
// operations on host floats.
struct ConsoleOps {
    float add(float a, float b) { return fpu_add(a, b); }
    float sub(float a, float b) { return fpu_sub(a, b); }
    float mul(float a, float b) { return fpu_mul(a, b); }
};

template <class F>
[[gnu::always_inline]] inline float closest_point(F& f, const float (&V)[3][3], const float (&n)[3], const float (&p)[3], float (&out)[3]) {
    float q[3];
    auto dot = [&f](const float* a, const float* b) {
        return f.add(f.add(f.mul(a[0], b[0]), f.mul(a[1], b[1])), f.mul(a[2], b[2]));
    };
    float h = f.sub(dot(V[0], n), dot(p, n));
    for (u32 i = 0; i < 3; i++) q[i] = f.add(f.mul(h, n[i]), p[i]);
    u32 ax = float_bits(n[0]) & 0x7FFFFFFF, ay = float_bits(n[1]) & 0x7FFFFFFF, az = float_bits(n[2]) & 0x7FFFFFFF;
    int drop = ay >= az ? (ax >= ay ? 0 : 1) : (ax >= az ? 0 : 2);
    const int U = drop == 0 ? 1 : drop == 1 ? 2 : 0, W = drop == 0 ? 2 : drop == 1 ? 0 : 1;
    float T2 = f.sub(f.mul(f.sub(V[2][W], V[0][W]), f.sub(V[1][U], V[0][U])),
                     f.mul(f.sub(V[2][U], V[0][U]), f.sub(V[1][W], V[0][W])));
    const int edges[3][2] = {{1, 2}, {2, 0}, {0, 1}};
    bool any = false;
    float best = 0.0f, bx[3] = {0, 0, 0};
    for (int e = 0; e < 3; e++) {
        const float* a = V[edges[e][0]];
        const float* b = V[edges[e][1]];
        float S = f.sub(f.mul(f.sub(q[W], a[W]), f.sub(b[U], a[U])),
                        f.mul(f.sub(q[U], a[U]), f.sub(b[W], a[W])));
        if (((float_bits(S) ^ float_bits(T2)) & 0x80000000u) == 0) continue;
        float E[3] = {f.sub(b[0], a[0]), f.sub(b[1], a[1]), f.sub(b[2], a[2])};
        float num = f.sub(dot(q, E), dot(a, E));
        float x[3];
        bool interior = false;
        if (num <= 0.0f) {
            x[0] = a[0], x[1] = a[1], x[2] = a[2];
        } else {
            float len2 = f.add(f.add(f.mul(E[1], E[1]), f.mul(E[0], E[0])), f.mul(E[2], E[2]));
            if (len2 > 0.0f && num < len2) {
                float t = fpu_div(num, len2);
                for (u32 i = 0; i < 3; i++) x[i] = f.add(a[i], f.mul(E[i], t));
                interior = true;
            } else {
                x[0] = b[0], x[1] = b[1], x[2] = b[2];
            }
        }
        float d[3] = {f.sub(p[0], x[0]), f.sub(p[1], x[1]), f.sub(p[2], x[2])};
        float d2 = dot(d, d);
        if (!any || d2 < best) {
            best = d2;
            bx[0] = x[0], bx[1] = x[1], bx[2] = x[2];
        }
        any = true;
        if (e < 2 && interior) break;
    }
    for (u32 i = 0; i < 3; i++) out[i] = any ? bx[i] : q[i];
    return any ? best : f.mul(h, h);
}
// The host bytes of the 12 bytes at guest address a when they lie in one
// block of RAM or scratchpad, else null (ld/st then take them word by word).
[[gnu::always_inline]] inline u8* host12(u32 a) { return rt_guest_range(a, 12); }
// Three words (addresses or floats) from guest address a.
template <class T>
[[gnu::always_inline]] inline void load3(EeCtx* c, u32 a, T (&out)[3]) {
    if (const u8* h = host12(a)) std::memcpy(out, h, 12);
    else
        for (u32 i = 0; i < 3; i++) out[i] = ld<T>(c, a + 4 * i);
}

// The rare case out of line, so that the common one keeps its registers.
[[gnu::noinline]] float closest_point_console(const float (&V)[3][3], const float (&n)[3], const float (&p)[3],
                                             float (&out)[3]) {
    ConsoleOps console;
    return closest_point(console, V, n, p, out);
}

// The same closest point on host floats, four lanes at a time: the three
// edges side by side (edge e in lane e, the triangle's own side test T2
// in lane 3), every operation the one closest_point makes for that lane.
//
// The console's rule changes a result only when it is a denormal, an
// infinity or a NaN; for every other value a host operation gives the
// console's bits. What is looked at, and why that is enough:
//  - Denormals. Call a value coarse when it is a multiple of 2^-126 (a
//    zero, every float of magnitude 2^-103 or more). The sum or difference
//    of two coarse values is coarse (exact when below 2^-102, else rounded
//    to a float whose spacing is 2^-125 or more), and a coarse value is
//    never a denormal. So the inputs and every product and quotient are
//    checked to be coarse by magnitude (zero or 2^-103 and more: the
//    magnitude bits less one, unsigned, at or above 0x0BFFFFFF, a zero
//    wrapping to the top), and no sum needs a look.
//  - Infinities and NaNs are looked for only in the results the arithmetic
//    ends in (the side tests, the projection numerator and length, the
//    projected point and the squared distances, which every edge point
//    reaches): an add, subtract or multiply with an infinite or NaN
//    operand gives an infinity or a NaN, so one anywhere upstream, inputs
//    included, reaches them.
// Lanes the scalar walk would not have computed are checked as well, and
// coarse is more than the console needs: both can only send an exact case
// to the console arithmetic, never let a changed one through.
// Spaced: the inputs are known to be spaced so finely that the products
// up to the projection numerator and length are coarse (see spaced_inputs);
// those are then not looked at.
template <bool Spaced>
struct Lanes {
    __m128i lo, hi = _mm_setzero_si128();
    // ins: the inputs' magnitudes less one (their smallest lane by lane).
    explicit Lanes(__m128i ins) : lo(ins) {}
    [[gnu::always_inline]] static __m128i mag(__m128 r) {
        return _mm_and_si128(_mm_castps_si128(r), _mm_set1_epi32(0x7FFFFFFF));
    }
    // A product or quotient: checked to be coarse.
    [[gnu::always_inline]] __m128 coarse(__m128 r) {
        lo = _mm_min_epu32(lo, _mm_add_epi32(mag(r), _mm_set1_epi32(-1)));
        return r;
    }
    // A product of the first part, coarse by the inputs' spacing when Spaced.
    [[gnu::always_inline]] __m128 mul_s(__m128 a, __m128 b) { return Spaced ? _mm_mul_ps(a, b) : mul(a, b); }
    [[gnu::always_inline]] __m128 dot_s(__m128 ax, __m128 ay, __m128 az, __m128 bx, __m128 by, __m128 bz) {
        return add(add(mul_s(ax, bx), mul_s(ay, by)), mul_s(az, bz));
    }
    // A result the arithmetic ends in: checked to be finite.
    [[gnu::always_inline]] __m128 end(__m128 r) {
        hi = _mm_max_epu32(hi, mag(r));
        return r;
    }
    [[gnu::always_inline]] __m128 add(__m128 a, __m128 b) { return _mm_add_ps(a, b); }
    [[gnu::always_inline]] __m128 sub(__m128 a, __m128 b) { return _mm_sub_ps(a, b); }
    [[gnu::always_inline]] __m128 mul(__m128 a, __m128 b) { return coarse(_mm_mul_ps(a, b)); }
    [[gnu::always_inline]] __m128 dot(__m128 ax, __m128 ay, __m128 az, __m128 bx, __m128 by, __m128 bz) {
        return add(add(mul(ax, bx), mul(ay, by)), mul(az, bz));
    }
    // True when every result is one the console keeps as it is.
    [[gnu::always_inline]] bool exact() const {
        const __m128i bad = _mm_or_si128(_mm_cmpeq_epi32(_mm_min_epu32(lo, _mm_set1_epi32(0x0BFFFFFE)), lo),
                                         _mm_cmpeq_epi32(_mm_max_epu32(hi, _mm_set1_epi32(0x7F800000)), hi));
        return _mm_testz_si128(bad, bad);
    }
};

template <int L>
[[gnu::always_inline]] inline __m128 lane(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(L, L, L, L)); }

// x, y, z of a 12-byte vector, 0 in lane 3.
[[gnu::always_inline]] inline __m128 row(const float (&v)[3]) {
    double xy;
    std::memcpy(&xy, v, 8);
    return _mm_movelh_ps(_mm_castpd_ps(_mm_set_sd(xy)), _mm_set_ss(v[2]));
}
template <int L0, int L1, int L2, int L3>
[[gnu::always_inline]] inline __m128 pick(__m128 v) {
    return _mm_castsi128_ps(_mm_shuffle_epi32(_mm_castps_si128(v), _MM_SHUFFLE(L3, L2, L1, L0)));
}

// The magnitude bits less one, unsigned: a zero wraps to the top.
[[gnu::always_inline]] inline __m128i mag_less_one(__m128 r) {
    return _mm_add_epi32(_mm_and_si128(_mm_castps_si128(r), _mm_set1_epi32(0x7FFFFFFF)), _mm_set1_epi32(-1));
}
[[gnu::always_inline]] inline u32 min_lane(__m128i v) {
    v = _mm_min_epu32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    return (u32)_mm_cvtsi128_si32(_mm_min_epu32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1))));
}
// Whether the vertices and the point (smallest nonzero magnitude mv + 1)
// and the normal (mn + 1) are spaced finely enough that every product up
// to the projection numerator and length is coarse. Say every vertex and
// point word is a multiple of 2^-Kv (Kv = 150 less the smallest nonzero
// exponent field among them) and every normal word one of 2^-Kn. A sum of
// multiples of 2^-K is one again (as for coarse values) and a product of
// multiples of 2^-A and 2^-B one of 2^-(A + B). Following the arithmetic
// with N = max(Kn, 0): the dots with the normal give Kv + Kn, h n gives
// Kv + 2 Kn, q then Kv + 2 N, h h 2 Kv + 2 Kn, the side tests' products
// and q's with the edges 2 Kv + 2 N, the rest 2 Kv. All are coarse (126
// or less) when Kv + N <= 63 and Kv + 2 N <= 126. A zero word does not
// count; all zero fails.
[[gnu::always_inline]] inline bool spaced_inputs(u32 mv, u32 mn) {
    const s32 ev = (s32)((mv + 1) >> 23), en = (s32)((mn + 1) >> 23);
    const s32 kv = 150 - ev, nn = en < 150 ? 150 - en : 0;
    return ev != 0 && en != 0 && kv + nn <= 63 && kv + 2 * nn <= 126;
}

// closest_point on host floats for the dropped axis that gives U and W;
// false when a result needs the console's rules (out and d2 then unset).
// R0 to R2 are the vertices, nv the normal and pv the point as rows.
template <int U, int W, bool Spaced>
[[gnu::always_inline]] inline bool closest_point_lanes(__m128 R0, __m128 R1, __m128 R2, __m128 nv, __m128 pv, __m128i ins,
                                                       float (&out)[3], float& d2) {
    // The inputs are checked to be coarse as well unless Spaced says so.
    Lanes<Spaced> f(Spaced ? _mm_set1_epi32(-1) : ins);
    // h = dot(V0, n) - dot(p, n): the two dots in lanes 0 and 1.
    const __m128 m = f.mul_s(_mm_unpacklo_ps(R0, pv), _mm_unpacklo_ps(nv, nv));
    const __m128 mz = f.mul_s(_mm_unpackhi_ps(R0, pv), _mm_unpackhi_ps(nv, nv));
    const __m128 dots = f.add(f.add(m, _mm_movehl_ps(m, m)), mz);
    const __m128 h = lane<0>(f.sub(dots, lane<1>(dots)));
    // q = h n + p in lanes 0 to 2, h h in lane 3 (h h + 0 is h h: never -0).
    const __m128 q = f.end(f.add(f.mul_s(h, _mm_blend_ps(nv, h, 8)), pv));
    // The vertices by component: C[i] = {V0[i], V1[i], V2[i], V2[i]}.
    const __m128 t0 = _mm_unpacklo_ps(R0, R1), t1 = _mm_unpackhi_ps(R0, R1);
    const __m128 C[3] = {_mm_shuffle_ps(t0, R2, _MM_SHUFFLE(0, 0, 1, 0)), _mm_shuffle_ps(t0, R2, _MM_SHUFFLE(1, 1, 3, 2)),
                         _mm_shuffle_ps(t1, R2, _MM_SHUFFLE(2, 2, 1, 0))};
    // Edge e runs from a = V[(e + 1) % 3] to b = V[(e + 2) % 3]; lane 3
    // holds T2's operands: a = V0, b = V1 and V2 in place of q.
    __m128 a[3], b[3];
#pragma GCC unroll 3
    for (int i = 0; i < 3; i++) a[i] = pick<1, 2, 0, 0>(C[i]), b[i] = pick<2, 0, 1, 1>(C[i]);
    const __m128 qU = _mm_blend_ps(lane<U>(q), C[U], 8), qW = _mm_blend_ps(lane<W>(q), C[W], 8);
    const __m128 S =
        f.end(f.sub(f.mul_s(f.sub(qW, a[W]), f.sub(b[U], a[U])), f.mul_s(f.sub(qU, a[U]), f.sub(b[W], a[W]))));
    // An edge is looked at when S's sign differs from T2's.
    const u32 outside = (u32)_mm_movemask_ps(_mm_xor_ps(S, lane<3>(S))) & 7;
    if (!outside) {
        if (!f.exact()) return false;
        alignas(16) float qf[4];
        _mm_store_ps(qf, q);
        out[0] = qf[0], out[1] = qf[1], out[2] = qf[2];
        d2 = qf[3];
        return true;
    }
    const __m128 E[3] = {f.sub(b[0], a[0]), f.sub(b[1], a[1]), f.sub(b[2], a[2])};
    const __m128 num = f.end(f.sub(f.dot_s(lane<0>(q), lane<1>(q), lane<2>(q), E[0], E[1], E[2]),
                                   f.dot_s(a[0], a[1], a[2], E[0], E[1], E[2])));
    const __m128 len2 = f.end(f.add(f.add(f.mul_s(E[1], E[1]), f.mul_s(E[0], E[0])), f.mul_s(E[2], E[2])));
    const __m128 zero = _mm_setzero_ps();
    const __m128 at_a = _mm_cmple_ps(num, zero);
    const __m128 inner = _mm_andnot_ps(at_a, _mm_and_ps(_mm_cmplt_ps(zero, len2), _mm_cmplt_ps(num, len2)));
    // The quotient only where it is taken: there len2 > 0 and the
    // console's division gives the host quotient unless it is a value its
    // rule changes (checked coarse; a quotient in (0, 1] is never infinite).
    // Elsewhere t is 0 and the lane's point is replaced.
    const __m128 t = f.coarse(_mm_and_ps(_mm_div_ps(num, len2), inner));
    __m128 xs[3], d[3];
#pragma GCC unroll 3
    for (int i = 0; i < 3; i++) {
        const __m128 xi = f.add(a[i], f.mul(E[i], t));
        xs[i] = _mm_blendv_ps(_mm_blendv_ps(b[i], a[i], at_a), xi, inner);
    }
    d[0] = f.sub(lane<0>(pv), xs[0]), d[1] = f.sub(lane<1>(pv), xs[1]), d[2] = f.sub(lane<2>(pv), xs[2]);
    const __m128 dd = f.end(f.dot(d[0], d[1], d[2], d[0], d[1], d[2]));
    if (!f.exact()) return false;
    alignas(16) float dl[4], xl[3][4];
    _mm_store_ps(dl, dd);
#pragma GCC unroll 3
    for (int i = 0; i < 3; i++) _mm_store_ps(xl[i], xs[i]);
    const u32 in = (u32)_mm_movemask_ps(inner);
    // The scalar walk's choice: the first edge looked at, then a nearer
    // one; an interior point on edge 0 or 1 ends the walk.
    // Worked without branches on the data: the walk's pattern changes
    // from point to point.
    int pick = -1;
    float best = 0.0f;
    bool walking = true;
#pragma GCC unroll 3
    for (int e = 0; e < 3; e++) {
        const bool looked = walking & (outside >> e & 1);
        const bool take = looked & ((pick < 0) | (dl[e] < best));
        best = take ? dl[e] : best;
        pick = take ? e : pick;
        if (e < 2) walking &= !(looked & (in >> e & 1));
    }
    out[0] = xl[0][pick], out[1] = xl[1][pick], out[2] = xl[2][pick];
    d2 = best;
    return true;
}
}  // namespace

// The closest point on the triangle (vertices through the three pointers
// at a0, unit normal at a1) to the point at a2, written over the point;
// the squared distance in f0. Host floats first; only when one of their
// results is a value the console FPU would have changed does the console
// arithmetic run again from the same inputs.
float pvs_triangle_closest_point(EeCtx* c, u32 vptrs, u32 normal, u32 point) {
    float V[3][3], n[3], p[3], out[3];
    u32 vp[3];
    load3(c, vptrs, vp);
    load3(c, vp[0], V[0]), load3(c, vp[1], V[1]), load3(c, vp[2], V[2]);
    load3(c, normal, n);
    load3(c, point, p);
    u32 ax = float_bits(n[0]) & 0x7FFFFFFF, ay = float_bits(n[1]) & 0x7FFFFFFF, az = float_bits(n[2]) & 0x7FFFFFFF;
    int drop = ay >= az ? (ax >= ay ? 0 : 1) : (ax >= az ? 0 : 2);
    const __m128 R0 = row(V[0]), R1 = row(V[1]), R2 = row(V[2]), nv = row(n), pv = row(p);
    const __m128i mvp = _mm_min_epu32(_mm_min_epu32(mag_less_one(R0), mag_less_one(R1)),
                                      _mm_min_epu32(mag_less_one(R2), mag_less_one(pv)));
    const __m128i mn = mag_less_one(nv);
    const __m128i ins = _mm_min_epu32(mvp, mn);
    float d2;
    bool done;
    if (spaced_inputs(min_lane(mvp), min_lane(mn)))
        done = drop == 0   ? closest_point_lanes<1, 2, true>(R0, R1, R2, nv, pv, ins, out, d2)
               : drop == 1 ? closest_point_lanes<2, 0, true>(R0, R1, R2, nv, pv, ins, out, d2)
                           : closest_point_lanes<0, 1, true>(R0, R1, R2, nv, pv, ins, out, d2);
    else
        done = drop == 0   ? closest_point_lanes<1, 2, false>(R0, R1, R2, nv, pv, ins, out, d2)
               : drop == 1 ? closest_point_lanes<2, 0, false>(R0, R1, R2, nv, pv, ins, out, d2)
                           : closest_point_lanes<0, 1, false>(R0, R1, R2, nv, pv, ins, out, d2);
    if (!done) d2 = closest_point_console(V, n, p, out);
    if (u8* h = host12(point)) std::memcpy(h, out, 12);
    else
        for (u32 i = 0; i < 3; i++) st<float>(c, point + 4 * i, out[i]);
    return d2;
}

GAME_FUNC(_rpPVSTriangleClosestPoint, 0x182068, 6580) {
    enter(c, 0x182068);
    u32 vptrs = arg(c, 0), normal = arg(c, 1), point = arg(c, 2);
    ret(c, pvs_triangle_closest_point(c, vptrs, normal, point));
}

GAME_FUNC(_rpPVSNearestTriangleCallBack, 0x184E70, 312) {
    enter(c, 0x184E70);
    u32 I = arg(c, 0), T = arg(c, 2), R = arg(c, 3);
    GuestFrame f(c, 24);
    const u32 m = f.addr(0), D = f.addr(12);
    PV ctr = pv_ld(c, I);
    pv_st(c, m, ctr);
    float d2 = call<float>(c, addr_of::_rpPVSNearestTriangleCallBack, _rpPVSTriangleClosestPoint, T + 28, T, m);
    if (!(d2 < _rpPVSNearestTriangle::dist2.get(c, R))) return ret(c, T);
    pv_st(c, D, pv_sub(pv_ld(c, ld<u32>(c, T + 28)), ctr));
    call(c, addr_of::_rpPVSNearestTriangleCallBack, addr_of::RwV3dNormalize, D, D);
    float k = pv_dot(pv_ld(c, D), pv_ld(c, T));
    if (k >= 0.0f) {
        _rpPVSNearestTriangle::facing.set(c, R, 0);
        _rpPVSNearestTriangle::dist2.set(c, R, d2);
    } else if (k <= facingLimit.get(c)) {
        _rpPVSNearestTriangle::facing.set(c, R, 1);
        _rpPVSNearestTriangle::dist2.set(c, R, fpu_mul(d2, facingFactor.get(c)));
    }
    ret(c, T);
}

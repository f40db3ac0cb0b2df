// The nearest-triangle test of sample points: the closest point of a
// triangle to a point, and the world-triangle callback that keeps the
// nearest triangle's squared distance and whether it faces the point.
#include <smmintrin.h>

#include <cstring>

#include "game/main/rw/pvs/rppvs.h"

namespace {
constexpr Global<float> facingLimit{0x3C8B64}, facingFactor{0x3C8B68};

// The closest point on the triangle (vertices V, unit normal n) to the
// point p, into out; the squared distance is the result. F supplies the
// three operations: the console FPU's (ConsoleOps) or plain host floats
// that note every result the console would have changed (PlainOps).
struct ConsoleOps {
    float add(float a, float b) { return fpu_add(a, b); }
    float sub(float a, float b) { return fpu_sub(a, b); }
    float mul(float a, float b) { return fpu_mul(a, b); }
};

// The console's rule changes a result only when it is a denormal, an
// infinity or a NaN; for every other value a host operation gives the
// console's bits. PlainOps keeps every result in a log, off the dependency
// chains of the arithmetic, and checks the log eight at a time at the end:
// over the magnitude bits (unsigned), a denormal shows as |r| - 1 below
// 0x7FFFFF (a zero wraps to the top), an infinity or NaN as |r| of
// 0x7F800000 or more.
struct PlainOps {
    static constexpr u32 LOG = 160;  // more than the longest path notes
    alignas(16) float log[LOG + 8];
    u32 n = 0;
    float note(float r) {
        log[n++] = r;
        return r;
    }
    float add(float a, float b) { return note(a + b); }
    float sub(float a, float b) { return note(a - b); }
    float mul(float a, float b) { return note(a * b); }
    // True when every result noted is one the console keeps as it is.
    bool exact() {
        for (u32 i = 0; i < 8; i++) log[n + i] = 0.0f;
        const __m128i mag = _mm_set1_epi32(0x7FFFFFFF), one = _mm_set1_epi32(1);
        __m128i lo = _mm_set1_epi32(-1), hi = _mm_setzero_si128(), lo2 = lo, hi2 = hi;
        for (u32 i = 0; i < n; i += 8) {
            __m128i x = _mm_and_si128(_mm_castps_si128(_mm_load_ps(log + i)), mag);
            __m128i y = _mm_and_si128(_mm_castps_si128(_mm_load_ps(log + i + 4)), mag);
            lo = _mm_min_epu32(lo, _mm_sub_epi32(x, one));
            hi = _mm_max_epu32(hi, x);
            lo2 = _mm_min_epu32(lo2, _mm_sub_epi32(y, one));
            hi2 = _mm_max_epu32(hi2, y);
        }
        lo = _mm_min_epu32(lo, lo2);
        hi = _mm_max_epu32(hi, hi2);
        const __m128i bad = _mm_or_si128(_mm_cmpeq_epi32(_mm_min_epu32(lo, _mm_set1_epi32(0x7FFFFE)), lo),
                                         _mm_cmpeq_epi32(_mm_max_epu32(hi, _mm_set1_epi32(0x7F800000)), hi));
        return _mm_testz_si128(bad, bad);
    }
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
u8* host12(u32 a) { return rt_guest_range(a, 12); }
// Three words (addresses or floats) from guest address a.
template <class T>
void load3(EeCtx* c, u32 a, T (&out)[3]) {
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
    for (u32 k = 0; k < 3; k++) load3(c, vp[k], V[k]);
    load3(c, normal, n);
    load3(c, point, p);
    PlainOps plain;
    float d2 = closest_point(plain, V, n, p, out);
    if (!plain.exact()) d2 = closest_point_console(V, n, p, out);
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
    constexpr u32 at = 0x184E70;
    u32 I = arg(c, 0), T = arg(c, 2), R = arg(c, 3);
    GuestFrame f(c, 24);
    const u32 m = f.addr(0), D = f.addr(12);
    PV ctr = pv_ld(c, I);
    pv_st(c, m, ctr);
    float d2 = call<float>(c, at, _rpPVSTriangleClosestPoint, T + 28, T, m);
    if (!(d2 < _rpPVSNearestTriangle::dist2.get(c, R))) return ret(c, T);
    pv_st(c, D, pv_sub(pv_ld(c, ld<u32>(c, T + 28)), ctr));
    call(c, at, RW_V3D_NORMALIZE, D, D);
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

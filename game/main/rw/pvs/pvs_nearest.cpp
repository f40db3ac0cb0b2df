// The nearest-triangle test of sample points: the closest point of a
// triangle to a point, and the world-triangle callback that keeps the
// nearest triangle's squared distance and whether it faces the point.
#include "game/main/rw/pvs/rppvs.h"

namespace {
constexpr Global<float> facingLimit{0x3C8B64}, facingFactor{0x3C8B68};

float sqdist(PV a, PV b) {
    PV d = pv_sub(a, b);
    return fpu_add(fpu_add(fpu_mul(d.x, d.x), fpu_mul(d.y, d.y)), fpu_mul(d.z, d.z));
}
float comp(PV v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
}  // namespace

// The closest point on the triangle (vertices through the three pointers
// at a0, unit normal at a1) to the point at a2, written over the point;
// the squared distance in f0.
float pvs_triangle_closest_point(EeCtx* c, u32 vptrs, u32 normal, u32 point) {
    PV V[3] = {pv_ld(c, ld<u32>(c, vptrs)), pv_ld(c, ld<u32>(c, vptrs + 4)), pv_ld(c, ld<u32>(c, vptrs + 8))};
    PV n = pv_ld(c, normal), p = pv_ld(c, point);
    float h = fpu_sub(pv_dot(V[0], n), pv_dot(p, n));
    PV q = pv_add(pv_scale(n, h), p);
    u32 ax = float_bits(n.x) & 0x7FFFFFFF, ay = float_bits(n.y) & 0x7FFFFFFF, az = float_bits(n.z) & 0x7FFFFFFF;
    int U, W;  // the kept coordinates
    int drop = ay >= az ? (ax >= ay ? 0 : 1) : (ax >= az ? 0 : 2);
    if (drop == 0) U = 1, W = 2;
    else if (drop == 1) U = 2, W = 0;
    else U = 0, W = 1;
    auto cross2 = [&](PV o, PV a, PV b) {
        return fpu_sub(fpu_mul(fpu_sub(comp(b, W), comp(o, W)), fpu_sub(comp(a, U), comp(o, U))),
                       fpu_mul(fpu_sub(comp(b, U), comp(o, U)), fpu_sub(comp(a, W), comp(o, W))));
    };
    float T2 = cross2(V[0], V[1], V[2]);
    const int edges[3][2] = {{1, 2}, {2, 0}, {0, 1}};
    bool any = false;
    float best = 0.0f;
    for (int e = 0; e < 3; e++) {
        PV a = V[edges[e][0]], b = V[edges[e][1]];
        float S = fpu_sub(fpu_mul(fpu_sub(comp(q, W), comp(a, W)), fpu_sub(comp(b, U), comp(a, U))),
                          fpu_mul(fpu_sub(comp(q, U), comp(a, U)), fpu_sub(comp(b, W), comp(a, W))));
        if (((float_bits(S) ^ float_bits(T2)) & 0x80000000u) == 0) continue;
        PV E = pv_sub(b, a);
        float num = fpu_sub(pv_dot(q, E), pv_dot(a, E));
        PV x;
        bool interior = false;
        if (num <= 0.0f) {
            x = a;
        } else {
            float len2 = fpu_add(fpu_add(fpu_mul(E.y, E.y), fpu_mul(E.x, E.x)), fpu_mul(E.z, E.z));
            if (len2 > 0.0f && num < len2) {
                x = pv_add(a, pv_scale(E, fpu_div(num, len2)));
                interior = true;
            } else {
                x = b;
            }
        }
        float d2 = sqdist(p, x);
        if (!any || d2 < best) {
            pv_st(c, point, x);
            best = d2;
        }
        any = true;
        if (e < 2 && interior) break;
    }
    if (!any) {
        pv_st(c, point, q);
        return fpu_mul(h, h);
    }
    return best;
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

// The three triangle tests of the collision toolkit: a one-sided segment
// test, a sphere test by separating planes, and a box test by vertex
// outcodes, face crossings and one box diagonal.
#include "game/main/rw/collision/rpcollision.h"

namespace {

struct V {
    float x, y, z;
    // An index other than 0 or 1 reads z, so callers keep i within 0..2.
    float operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
};

V load(EeCtx* c, u32 a) { return {ld<float>(c, a), ld<float>(c, a + 4), ld<float>(c, a + 8)}; }
void store(EeCtx* c, u32 a, V v) { st<float>(c, a, v.x), st<float>(c, a + 4, v.y), st<float>(c, a + 8, v.z); }
V sub(V a, V b) { return {fpu_sub(a.x, b.x), fpu_sub(a.y, b.y), fpu_sub(a.z, b.z)}; }
float dot(V a, V b) { return fpu_add(fpu_add(fpu_mul(a.x, b.x), fpu_mul(a.y, b.y)), fpu_mul(a.z, b.z)); }
V cross(V a, V b) {
    return {fpu_sub(fpu_mul(a.y, b.z), fpu_mul(a.z, b.y)), fpu_sub(fpu_mul(a.z, b.x), fpu_mul(a.x, b.z)),
            fpu_sub(fpu_mul(a.x, b.y), fpu_mul(a.y, b.x))};
}
V scale(V a, float s) { return {fpu_mul(a.x, s), fpu_mul(a.y, s), fpu_mul(a.z, s)}; }
// Tests the sign bit, so -0.0 counts as negative here, unlike with f < 0.0f.
bool neg(float f) { return (float_bits(f) >> 31) != 0; }

// Strict comparisons leave a point on a face without a bit, so 0 means inside or on the box. With
// inf (0,0,0) and sup (1,1,1), the point (2, 0.5, -1) gives 0x01 | 0x20 = 0x21.
u32 outcode(V v, V sup, V inf) {
    u32 o = 0;
    o |= v.x > sup.x ? 0x01u : v.x < inf.x ? 0x02u : 0u;
    o |= v.y > sup.y ? 0x04u : v.y < inf.y ? 0x08u : 0u;
    o |= v.z > sup.z ? 0x10u : v.z < inf.z ? 0x20u : 0u;
    return o;
}

// Whether the edge F->H crosses the face of `bit` strictly inside it.
bool crosses_face(V F, V H, u32 bit, V sup, V inf) {
    static const int axisOf[6] = {0, 0, 1, 1, 2, 2};
    static const int others[3][2] = {{1, 2}, {2, 0}, {0, 1}};
    int i = __builtin_ctz(bit), A = axisOf[i];
    V D = sub(H, F);
    float face = (i & 1) ? inf[A] : sup[A];
    // On axis b the edge meets the face plane at F[b] - X * D[b] / DA. The bounds are multiplied
    // by DA instead of dividing, so a negative DA reverses both comparisons. For F[A] = 2, H[A] =
    // 0 and face 1, X is 1 and DA is -2; with b fixed at 0.5 between 0 and 1, xd = 0 lies between
    // -1 and 1 and passes.
    float X = fpu_sub(F[A], face), DA = D[A];
    for (int b : others[A]) {
        float Bs = fpu_sub(F[b], sup[b]), Bi = fpu_sub(F[b], inf[b]);
        float xd = fpu_mul(X, D[b]);
        if (DA < 0.0f) {
            if (!(xd < fpu_mul(DA, Bs))) return false;
            if (!(xd > fpu_mul(DA, Bi))) return false;
        } else {
            if (!(xd > fpu_mul(DA, Bs))) return false;
            if (!(xd < fpu_mul(DA, Bi))) return false;
        }
    }
    return true;
}

}  // namespace

// (start, delta, P0, P1, P2, *distance) -> 1 when the segment meets the
// triangle's front face; the distance is the fraction along the delta.
GAME_FUNC(RtIntersectionLineTriangle, 0x268450, SIZE_UNKNOWN) {
    enter(c, 0x268450);
    u32 start = arg(c, 0), delta = arg(c, 1), a0 = arg(c, 2), a1 = arg(c, 3), a2 = arg(c, 4), dist = arg(c, 5);
    V P0 = load(c, a0), d = load(c, delta);
    V e1 = sub(load(c, a1), P0), e2 = sub(load(c, a2), P0);
    // Möller-Trumbore form: u, v and t stay multiplied by det, so the one division waits until the
    // hit is certain.
    V p = cross(d, e2);
    float det = dot(e1, p);
    if (!(det > ld<float>(c, 0x3C8E00))) return ret(c, 0);
    // Widens the range 0..det by the same amount at both ends; a factor of 0.25 with det 8 would
    // give -2..10.
    float lo = fpu_mul(ld<float>(c, 0x3C8E04), -det), hi = fpu_sub(det, lo);
    V s = sub(load(c, start), P0);
    float u = dot(s, p);
    if (!(lo <= u && u <= hi)) return ret(c, 0);
    V q = cross(s, e1);
    float v = dot(d, q);
    if (!(v >= lo)) return ret(c, 0);
    if (!(fpu_add(u, v) <= hi)) return ret(c, 0);
    float t = dot(e2, q);
    // The undivided t is stored before its range test, so *distance can change on a return of 0
    // and has meaning only after a 1.
    st<float>(c, dist, t);
    if (!(lo <= t && t <= hi)) return ret(c, 0);
    st<float>(c, dist, fpu_div(t, det));
    ret(c, 1);
}

// (sphere, P0, P1, P2, *normal, *distance) -> 1 when no separating plane
// is found; the normal is the unit face normal and the distance the
// centre's signed distance from the plane.
GAME_FUNC(RtIntersectionSphereTriangle, 0x268680, SIZE_UNKNOWN) {
    enter(c, 0x268680);
    u32 sphere = arg(c, 0), a0 = arg(c, 1), a1 = arg(c, 2), a2 = arg(c, 3), nOut = arg(c, 4), dOut = arg(c, 5);
    V ctr = load(c, sphere);
    float r = ld<float>(c, sphere + 12);
    V P[3] = {load(c, a0), load(c, a1), load(c, a2)};
    V d[3] = {sub(P[0], ctr), sub(P[1], ctr), sub(P[2], ctr)};
    for (int ax = 0; ax < 3; ax++) {
        float a[3] = {d[0][ax], d[1][ax], d[2][ax]};
        // Rejects when all three vertices lie past the sphere on one side of this axis. The
        // sign-bit tests treat the sides differently: with r = 1, offsets all 1.0 reject, while
        // offsets all -1.0 sum to +0 and go on.
        if (!neg(a[0]) && !neg(a[1]) && !neg(a[2])) {
            if (!neg(fpu_sub(a[0], r)) && !neg(fpu_sub(a[1], r)) && !neg(fpu_sub(a[2], r))) return ret(c, 0);
        } else if (neg(a[0]) && neg(a[1]) && neg(a[2])) {
            if (neg(fpu_add(r, a[0])) && neg(fpu_add(r, a[1])) && neg(fpu_add(r, a[2]))) return ret(c, 0);
        }
    }
    V n = cross(sub(P[1], P[0]), sub(P[2], P[0]));
    store(c, nOut, n);
    float L2 = dot(n, n);
    // A triangle without area leaves here, before the division by its normal's length; *normal
    // then holds the raw cross product.
    if (L2 <= 0.0f) return ret(c, 0);
    n = scale(n, fpu_div(1.0f, fpu_sqrt(L2)));
    store(c, nOut, n);
    float h = dot(d[0], n);
    if (-r > h || h > r) return ret(c, 0);
    st<float>(c, dOut, -h);
    float r2 = fpu_mul(r, r);
    float q[3] = {dot(d[0], d[0]), dot(d[1], d[1]), dot(d[2], d[2])};
    for (int k = 0; k < 3; k++)
        if (r2 >= q[k]) return ret(c, 1);
    int k = q[0] < q[1] ? (q[0] > q[2] ? 2 : 0) : (q[1] > q[2] ? 2 : 1);
    static const int rest[3][2] = {{1, 2}, {0, 2}, {0, 1}};
    // Vertex k is the nearest and already known to be outside the sphere. If both others project
    // beyond it along d[k], the plane through it facing the centre separates the two.
    if (dot(d[k], d[rest[k][0]]) > q[k] && dot(d[k], d[rest[k][1]]) > q[k]) return ret(c, 0);
    static const int edges[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
    for (const auto& e : edges) {
        V da = d[e[0]], ed = sub(d[e[1]], da);
        // The foot of the perpendicular from the centre to the edge's line is da - ed * t, with t
        // not clamped to the edge. The non-zero normal guarantees a non-zero ed.
        float t = fpu_div(dot(ed, da), dot(ed, ed));
        V p = sub(da, scale(ed, t));
        float p2 = dot(p, p);
        if (p2 > r2 && dot(p, d[e[2]]) > p2) return ret(c, 0);
    }
    ret(c, 1);
}

// (box, P0, P1, P2) -> 1 when the triangle touches the box.
GAME_FUNC(RtIntersectionBBoxTriangle, 0x268E80, SIZE_UNKNOWN) {
    enter(c, 0x268E80);
    u32 box = arg(c, 0);
    V sup = load(c, box), inf = load(c, box + 12);
    V P[3];
    u32 o[3];
    for (int k = 0; k < 3; k++) {
        P[k] = load(c, arg(c, 1 + k));
        o[k] = outcode(P[k], sup, inf);
        if (!o[k]) return ret(c, 1);
    }
    if (o[0] & o[1] & o[2]) return ret(c, 0);
    static const int edges[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto& e : edges) {
        u32 oF = o[e[0]], oH = o[e[1]];
        if (oF & oH) continue;
        for (u32 bit = 1; bit <= 0x20; bit <<= 1)
            if (((oF ^ oH) & bit) && crosses_face(P[e[0]], P[e[1]], bit, sup, inf)) return ret(c, 1);
    }
    V e1 = sub(P[1], P[0]), e2 = sub(P[2], P[0]), n = cross(e1, e2);
    V K, G;
    K.x = inf.x, G.x = fpu_sub(sup.x, inf.x);
    // The diagonal G is picked so that its products with n share one sign and cannot cancel. For n
    // = (1, -2, 3) and a unit box, G is (1, -1, 1) and Gn is 6.
    if (neg(n.x) == neg(n.y)) K.y = inf.y, G.y = fpu_sub(sup.y, inf.y);
    else K.y = sup.y, G.y = fpu_sub(inf.y, sup.y);
    if (neg(n.x) == neg(n.z)) K.z = inf.z, G.z = fpu_sub(sup.z, inf.z);
    else K.z = sup.z, G.z = fpu_sub(inf.z, sup.z);
    V w = sub(K, P[0]);
    float Gn = dot(G, n), wn = dot(w, n), mGn = -Gn;
    V m = cross(w, G);
    float e2m = dot(e2, m), e1m = dot(e1, m);
    bool hit;
    // Both ranges say that the diagonal meets the plane between its ends and inside the triangle,
    // scaled by Gn. A Gn of 0 takes the second branch, where wn > 0 and wn < 0 cannot both hold,
    // so the result is a miss.
    if (Gn > 0.0f)
        hit = wn < 0.0f && wn > mGn && e2m < 0.0f && e2m > mGn && e1m > 0.0f && fpu_sub(e2m, e1m) > mGn;
    else
        hit = wn > 0.0f && wn < mGn && e2m > 0.0f && e2m < mGn && e1m < 0.0f && fpu_sub(e2m, e1m) < mGn;
    ret(c, hit ? 1 : 0);
}

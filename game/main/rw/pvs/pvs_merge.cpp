// The merge of two coplanar neighbouring polygons into one convex polygon.
#include <vector>

#include "game/main/rw/pvs/rppvs.h"

using P = _rpPVSPoly;
using R = _rpPVSPolyRecord;

namespace {
float g(EeCtx* c, u32 a) { return ld<float>(c, a); }

// The signed distance of p from the record's plane. The stored normal isn't of unit length, so the
// sum is scaled by recip.
float plane_dist(EeCtx* c, u32 rec, PV p) {
    PV n = pv_ld(c, R::normal.at(rec));
    return fpu_mul(fpu_add(pv_dot(n, p), R::d.get(c, rec)), R::recip.get(c, rec));
}

// Compares axis by axis with open bounds instead of measuring a distance. With bounds of -0.01 and
// 0.01, a difference of (0.005, 0, 0) coincides and (0.01, 0, 0) doesn't.
bool coincide(PV p, PV q, float lo, float hi) {
    PV d = pv_sub(p, q);
    return lo < d.x && d.x < hi && lo < d.y && d.y < hi && lo < d.z && d.z < hi;
}

// The plane through t and the edge from V to W.
struct EdgePlane {
    PV n;
    float k, s;
    float dist(PV p) const { return fpu_mul(fpu_add(fpu_add(fpu_add(fpu_mul(n.y, p.y), fpu_mul(n.x, p.x)), fpu_mul(n.z, p.z)), k), s); }
};
// The normal is (V - t) x (W - V), so swapping V and W turns it round and flips the sign of dist.
// The merge uses both directions and its two side tests depend on which one is passed.
EdgePlane edge_plane(EeCtx* c, u32 at, PV t, PV V, PV W) {
    PV a = pv_sub(V, t), e = pv_sub(W, V);
    PV n{fpu_sub(fpu_mul(a.y, e.z), fpu_mul(a.z, e.y)), fpu_sub(fpu_mul(a.z, e.x), fpu_mul(a.x, e.z)),
         fpu_sub(fpu_mul(a.x, e.y), fpu_mul(a.y, e.x))};
    float k = -fpu_add(fpu_add(fpu_mul(n.y, t.y), fpu_mul(n.x, t.x)), fpu_mul(n.z, t.z));
    return {n, k, fpu_div(1.0f, pv_length(c, at, n))};
}

// The size cap ends the walk on a chain that loops back on itself.
std::vector<u32> nodes(EeCtx* c, u32 first) {
    std::vector<u32> v;
    for (u32 n = first; n && v.size() < 0x10000; n = P::next.get(c, n)) v.push_back(n);
    return v;
}
}  // namespace

// Tests the first three vertices of q against the plane of p, each with its own tolerance band,
// lower bound first. Facing isn't considered, so two polygons lying back to back can pass; the
// merge checks that itself.
GAME_FUNC(_rpPVSPolyCoplanar, 0x17F340, 372) {
    enter(c, 0x17F340);
    u32 p = arg(c, 0), q = arg(c, 1);
    auto v = nodes(c, R::chain.get(c, q));
    if (v.size() < 3) return ret(c, 0);
    const u32 bands[3][2] = {{0x3C8AE4, 0x3C8AE0}, {0x3C8AEC, 0x3C8AE8}, {0x3C8AF4, 0x3C8AF0}};
    for (u32 i = 0; i < 3; i++) {
        float d = plane_dist(c, p, pv_ld(c, v[i]));
        if (!(g(c, bands[i][0]) <= d && d <= g(c, bands[i][1]))) return ret(c, 0);
    }
    ret(c, 1);
}

static void poly_merge(EeCtx* c);

GAME_FUNC(_rpPVSPolyMerge, 0x17FE50, 2524) {
    enter(c, 0x17FE50);
    poly_merge(c);
}
// Two points inside the edge loop that no caller enters.
GAME_LABEL(_rpPVSPolyMerge_1b0, _rpPVSPolyMerge, 0x180000) {
    rt_fatal(c, "entry %08X inside _rpPVSPolyMerge has no behaviour of its own", 0x180000u);
}
GAME_LABEL(_rpPVSPolyMerge_1fc, _rpPVSPolyMerge, 0x18004C) {
    rt_fatal(c, "entry %08X inside _rpPVSPolyMerge has no behaviour of its own", 0x18004Cu);
}

// A test point strictly between the convexity constant and 0.0 from B's
// plane refuses the merge (it gives no usable side), and so does a walk
// that does not come back to its start vertex within the vertices of both
// polygons.
static void poly_merge(EeCtx* c) {
    // On success A receives the joined chain and B loses its own, while the record of B stays for
    // the caller to unlink and free. A refusal returns 0 with both chains as they were.
    u32 A = arg(c, 0), B = arg(c, 1);
    if (!call<s32>(c, addr_of::_rpPVSPolyMerge, _rpPVSPolyCoplanar, A, B)) return ret(c, 0);
    // t is a point off the plane of B, above its centre. Together with an edge it spans a plane
    // that crosses the polygon, which is what the side tests need.
    PV t = pv_add(pv_ld(c, R::centre.at(B)), pv_ld(c, R::normal.at(B)));
    float tb = plane_dist(c, B, t);
    // Opposite signs mean the two face opposite ways. If B has the normal (0,0,4), t lies 4 above
    // it; a coplanar A facing down sees it at -4 and is refused.
    if ((tb >= 0.0f) != (plane_dist(c, A, t) >= 0.0f)) return ret(c, 0);
    // The joined record carries a single flag, so an occluding polygon can't absorb a
    // non-occluding one.
    if (R::nonOccluding.get(c, A) != R::nonOccluding.get(c, B)) return ret(c, 0);
    auto va = nodes(c, R::chain.get(c, A)), vb = nodes(c, R::chain.get(c, B));
    if (va.empty() || vb.empty()) return ret(c, 0);
    // Edge test.
    bool beyond = false, shared = false;
    const float f1 = g(c, 0x3C8B08), f2 = g(c, 0x3C8B0C);
    for (size_t i = 0; i < va.size(); i++) {
        EdgePlane ep = edge_plane(c, addr_of::_rpPVSPolyMerge, t, pv_ld(c, va[i]), pv_ld(c, va[(i + 1) % va.size()]));
        // u collects the sides on which B has vertices, and m counts its vertices within the band
        // around the edge plane. Distances of 0, 0, 5, 5, with the band around 0 and below 5, give
        // u = 1 and m = 2: B lies beyond this edge and touches its line along a side. u = 3 means
        // B reaches across the line.
        u32 u = 0, m = 0;
        for (u32 b : vb) {
            float d = ep.dist(pv_ld(c, b));
            u32 cls = d >= f1 ? 1 : d <= f2 ? 2 : 0;
            u |= cls;
            if (cls == 0) m++;
        }
        if (m >= 2) shared = true;
        if (u == 1) beyond = true;
        if (u == 3) return ret(c, 0);
        preempt(c);
    }
    if (!beyond || !shared) return ret(c, 0);
    // Start vertex.
    const float slo = g(c, 0x3C8B14), shi = g(c, 0x3C8B10);
    // The walk must start at a vertex of A that has no match in B, since such a vertex isn't on
    // the seam. If the whole of A matches, there is no start and the merge is refused.
    u32 S = 0;
    for (u32 a : va) {
        bool any = false;
        for (u32 b : vb)
            if (b != a && coincide(pv_ld(c, a), pv_ld(c, b), slo, shi)) any = true;
        if (!any) {
            S = a;
            break;
        }
    }
    if (!S) return ret(c, 0);
    // Walk.
    GuestFrame f(c, 8 + 24);
    const u32 head = f.addr(0), tail = f.addr(4), slots = f.addr(8);
    st<u32>(c, head, 0);
    st<u32>(c, tail, 0);
    const float wlo = g(c, 0x3C8B1C), whi = g(c, 0x3C8B18), rlo = g(c, 0x3C8B24), rhi = g(c, 0x3C8B20);
    u32 curA = A, other = B, v = S;
    u32 switches = 0;
    size_t steps = 0, limit = va.size() + vb.size() + 2;
    PV sp = pv_ld(c, S);
    // Follows A until a vertex meets one of the other polygon, changes over there, and changes
    // back at the second meeting. For A = (0,0), (1,0), (1,1), (0,1) and B = (1,0), (2,0), (2,1),
    // (1,1) it gathers (0,0), (1,0), (2,0), (2,1), (1,1), (0,1) and then meets its start.
    for (;;) {
        call(c, addr_of::_rpPVSPolyMerge, addr_of::_rpPVSaddendIIp, tail, v);
        if (!ld<u32>(c, head)) st<u32>(c, head, ld<u32>(c, tail));
        for (u32 o = R::chain.get(c, other); o; o = P::next.get(c, o)) {
            if (!coincide(pv_ld(c, v), pv_ld(c, o), wlo, whi)) continue;
            // Two changes are allowed, onto B and back to A. The two slots on the frame hold just
            // that many points.
            if (switches < 2) {
                pv_st(c, slots + 12 * switches, pv_ld(c, v));
                switches++;
                std::swap(curA, other);
                v = o;
                break;
            }
        }
        u32 nx = P::next.get(c, v);
        v = nx ? nx : R::chain.get(c, curA);
        if (coincide(pv_ld(c, v), sp, rlo, rhi)) break;
        if (++steps > limit) {
            call(c, addr_of::_rpPVSPolyMerge, addr_of::_rpPVSDestroyPoly, head);
            return ret(c, 0);
        }
        preempt(c);
    }
    // If both changes happened at the same place, the polygons meet in a point and not along an
    // edge.
    if (switches == 2 && coincide(pv_ld(c, slots), pv_ld(c, slots + 12), g(c, 0x3C8B2C), g(c, 0x3C8B28))) {
        call(c, addr_of::_rpPVSPolyMerge, addr_of::_rpPVSDestroyPoly, head);
        return ret(c, 0);
    }
    call(c, addr_of::_rpPVSPolyMerge, addr_of::_rpPVSPolySimplify, head);
    if (!ld<u32>(c, head)) return ret(c, 0);
    // Convexity.
    const float K = g(c, 0x3C913C);
    bool convex = true;
    int bad;
    // Picks the class that counts as outside for the test below, from the side on which t lies.
    if (tb >= 0.0f) bad = 2;
    else if (tb <= K) bad = 1;
    else bad = 0;  // no usable side
    if (!bad) convex = false;
    auto vn = nodes(c, ld<u32>(c, head));
    for (size_t i = 0; convex && i < vn.size(); i++) {
        u32 U = vn[i], U2 = vn[(i + 1) % vn.size()];
        // The edge is passed from U2 to U, against the chain order, so the signs are the reverse
        // of those in the edge test above. Vertices between K and 0 get class 3, which is
        // tolerated as nearly straight.
        EdgePlane ep = edge_plane(c, addr_of::_rpPVSPolyMerge, t, pv_ld(c, U2), pv_ld(c, U));
        for (u32 w : vn) {
            if (w == U || w == U2) continue;
            float d = ep.dist(pv_ld(c, w));
            int cls = d >= 0.0f ? 1 : d <= K ? 2 : 3;
            if (cls == bad) {
                convex = false;
                break;
            }
        }
        preempt(c);
    }
    float a_new = call<float>(c, addr_of::_rpPVSPolyMerge, addr_of::_rpPVSPolyArea, ld<u32>(c, head));
    float a_b = call<float>(c, addr_of::_rpPVSPolyMerge, addr_of::_rpPVSPolyArea, R::chain.get(c, B));
    float a_a = call<float>(c, addr_of::_rpPVSPolyMerge, addr_of::_rpPVSPolyArea, R::chain.get(c, A));
    // Two polygons that fit together without gap or overlap keep their area: 2 and 3 joined into 5
    // give a ratio of 1. A ratio outside the bounds shows that the outline isn't their union.
    float ratio = fpu_div(a_new, fpu_add(a_b, a_a));
    if (ratio > g(c, 0x3C8B30) || ratio < g(c, 0x3C8B34) || !convex ||
        call<s32>(c, addr_of::_rpPVSPolyMerge, addr_of::_rpPVSLinkCardinality2, ld<u32>(c, head)) <= 2) {
        call(c, addr_of::_rpPVSPolyMerge, addr_of::_rpPVSDestroyPoly, head);
        return ret(c, 0);
    }
    // The old chains are destroyed only after the last test, so a refusal can still leave them
    // intact. The plane, centre and radius of A still describe its old outline, and the caller has
    // to recompute them.
    call(c, addr_of::_rpPVSPolyMerge, addr_of::_rpPVSDestroyPoly, R::chain.at(A));
    call(c, addr_of::_rpPVSPolyMerge, addr_of::_rpPVSDestroyPoly, R::chain.at(B));
    R::chain.set(c, A, ld<u32>(c, head));
    ret(c, 1);
}

// The strip finders of the strip-mesh tri-strip method: the greedy one,
// which grows each strip from a polygon with the fewest free neighbours in
// the longest of six start directions, and the tunnelling one, which flips
// alternating paths of non-strip and strip edges from strip ends when the
// flip joins two strips or lowers their summed cost; and the default cost.
#include "game/main/rw/geometry/rpgeometry.h"

using P = RpTriStripPolygon;
using E = RpTriStripEdge;
using SM = RpTriStripMesh;
using TP = RpTriStripTunnelParams;
using TR = RpTriStripTunnelPath;

namespace {
constexpr u32 WORK_HINT = 0x10502;

u32 follow(EeCtx* c, u32 at, u32 p, u32 f) { return call<u32>(c, at, addr_of::RpTriStripPolygonFollowStrip, p, f); }
// Gives the polygon across edge e from p; 0 means nothing lies on the far side, so callers test
// for it before using the result.
u32 other(EeCtx* c, u32 e, u32 p) {
    u32 a = E::poly1.get(c, e);
    return a != p ? a : E::poly2.get(c, e);
}
u32 side(EeCtx* c, u32 p, u32 i) { return P::edges.get(c, p, i); }
bool has_vert(EeCtx* c, u32 p, u16 v) {
    for (u32 k = 0; k < 3; k++)
        if (P::vertIndex.get(c, p, k) == v) return true;
    return false;
}
u32 strip_edges(EeCtx* c, u32 p) {
    u32 n = 0;
    for (u32 i = 0; i < 3; i++)
        if (u32 e = side(c, p, i)) n += E::strip.get(c, e) != 0;
    return n;
}

// The path record's arrays.
u32 path_edge(EeCtx* c, u32 path, u32 j) { return ld<u32>(c, TR::edges.get(c, path) + 4 * j); }
u32 path_poly(EeCtx* c, u32 path, u32 j) { return ld<u32>(c, TR::polygons.get(c, path) + 4 * j); }
// Toggles each edge on the path, so a second call on the same path restores the strips exactly.
// _rpTriStripTunnelTest depends on this to try a flip and take it back.
void flip_path(EeCtx* c, u32 path) {
    u32 d = TR::length.get(c, path);
    for (u32 j = 0; j < d; j++) {
        u32 e = path_edge(c, path, j);
        E::strip.set(c, e, E::strip.get(c, e) ? 0u : 1u);
    }
}

// The end of the strip through p: the far end reached from p across its
// first strip edge, or p itself when it has none.
u32 strip_end(EeCtx* c, u32 at, u32 p) {
    // Passing 0 as the previous polygon lets the walk leave p by its first strip edge. The loop
    // ends only at an open end, so a strip closed into a ring would never return;
    // _rpTriStripTunnelTest rules rings out before it asks for costs.
    u32 prev = p, cur = follow(c, at, p, 0);
    if (cur == 0) return p;
    for (;;) {
        u32 nx = follow(c, at, cur, prev);
        if (nx == 0) return cur;
        prev = cur;
        cur = nx;
        preempt(c);
    }
}

// The summed cost of the strips through the path's polygons, each strip
// once: the stamp of the sum marks the strips already counted.
u32 path_cost(EeCtx* c, u32 at, u32 path, u32 X) {
    u32 stamp = rpTriStripTunnelCostStamp.get(c), sum = 0;
    u32 d = TR::length.get(c, path);
    // A path of d edges has d + 1 polygons, hence the inclusive bound.
    for (u32 i = 0; i <= d; i++) {
        u32 p = path_poly(c, path, i);
        if (P::testFrame.get(c, p) == stamp) continue;
        // The cost callback has to write the stamp into testFrame of each polygon it walks.
        // Without that, a strip crossed twice by the path would be added twice.
        sum += call<u32>(c, at, TP::costCB.get(c, X), strip_end(c, at, p), stamp, TP::data.get(c, X));
    }
    // Moving the stamp on keeps the marks of this sum from hiding strips in the next one.
    rpTriStripTunnelCostStamp.set(c, stamp + 1);
    return sum;
}

// Files p under its number of neighbours that are still in a bucket, 0 to 3. Bucket membership is
// what marks a polygon as free, so those already taken by a strip are not counted.
void bucket_insert(EeCtx* c, u32 buckets, u32 p) {
    u32 n = 0;
    for (u32 i = 0; i < 3; i++) {
        u32 e = side(c, p, i);
        u32 o = e ? other(c, e, p) : 0;
        n += o != 0 && rp_tristrip_listed(c, o + P::bucketLink);
    }
    rp_tristrip_list_insert(c, buckets + 8 * n, p + P::bucketLink);
}
}  // namespace

// Makes an accepted path permanent and brings the list of strip ends back in line with the flags.
// A polygon with fewer than two strip edges ends a strip (or stands alone) and belongs on
// loneList; one with two is interior and must leave it.
GAME_FUNC(_rpTriStripTunnelApply, 0x197D40, SIZE_UNKNOWN) {
    enter(c, 0x197D40);
    u32 M = arg(c, 0), path = arg(c, 1);
    flip_path(c, path);
    u32 d = TR::length.get(c, path);
    for (u32 i = 0; i <= d; i++) {
        u32 p = path_poly(c, path, i);
        bool listed = rp_tristrip_listed(c, p + P::stripEndLink);
        u32 k = strip_edges(c, p);
        if (!listed && k < 2) rp_tristrip_list_insert(c, M + SM::loneList, p + P::stripEndLink);
        else if (listed && k >= 2) rp_tristrip_list_remove(c, p + P::stripEndLink);
    }
}

// Decides whether flipping the path is worthwhile, by flipping it, measuring and flipping back.
// The strip flags are as they were on every return, so the caller still has to apply an accepted
// path.
GAME_FUNC(_rpTriStripTunnelTest, 0x197EE8, SIZE_UNKNOWN) {
    enter(c, 0x197EE8);
    u32 path = arg(c, 0), X = arg(c, 1);
    u32 d = TR::length.get(c, path);
    // An odd path finishes on a non-strip edge that would become a strip edge. Its last polygon
    // must therefore be a strip end, or it would be left with three strip edges. An even path
    // finishes by dropping a strip edge, so it needs no such check.
    if ((d & 1) && !rp_tristrip_listed(c, path_poly(c, path, d) + P::stripEndLink)) return ret(c, 0);
    flip_path(c, path);
    bool loop = false;
    // Even positions hold the edges that have just become strip edges, and a new ring must contain
    // at least one of them. Following the strip from each such edge and arriving back at its start
    // polygon reveals the ring.
    for (u32 j = 0; j < d && !loop; j += 2) {
        u32 from = path_poly(c, path, j), prev = from, cur = path_poly(c, path, j + 1);
        while (cur != 0) {
            u32 nx = follow(c, addr_of::_rpTriStripTunnelTest, cur, prev);
            if (nx == from) {
                loop = true;
                break;
            }
            prev = cur;
            cur = nx;
            preempt(c);
        }
    }
    // A single edge that closes no ring simply joins two strips, so it is accepted without
    // comparing costs.
    if (loop || d < 2) {
        flip_path(c, path);
        return ret(c, loop ? 0 : 1);
    }
    u32 after = path_cost(c, addr_of::_rpTriStripTunnelTest, path, X);
    flip_path(c, path);
    u32 before = path_cost(c, addr_of::_rpTriStripTunnelTest, path, X);
    // The gain must be strict: accepting equal costs would let the same path be flipped back and
    // forth without end.
    ret(c, after < before ? 1 : 0);
}

// The stack holds 3 x the params' length limit entries; a push beyond it,
// or a depth beyond the path record's arrays, is not made.
GAME_FUNC(_rpTriStripTunnelFind, 0x1981D8, SIZE_UNKNOWN) {
    enter(c, 0x1981D8);
    u32 path = arg(c, 0), X = arg(c, 1), stack = arg(c, 2);
    const u32 L = TP::lengthLimit.get(c, X), cap = 3 * L;
    const u32 Ea = TR::edges.get(c, path), Pa = TR::polygons.get(c, path);
    u32 top = 0;
    auto push = [&](u32 e, u32 q, u32 k) {
        // Each entry is 12 bytes (edge, polygon entered, depth), so 3 * L of them fill the 36 * L
        // bytes that RpTriStripMeshTunnel allocates.
        if (top >= cap || k > L) return;
        st<u32>(c, stack + 12 * top, e);
        st<u32>(c, stack + 12 * top + 4, q);
        st<u32>(c, stack + 12 * top + 8, k);
        top++;
    };
    // The caller stores the start polygon in slot 0. The first step may only cross non-strip
    // edges, since the path has to begin by adding one.
    u32 p0 = ld<u32>(c, Pa);
    for (u32 i = 0; i < 3; i++) {
        u32 e = side(c, p0, i);
        if (e == 0 || E::strip.get(c, e) != 0) continue;
        if (u32 q = other(c, e, p0)) push(e, q, 1);
    }
    while (top != 0) {
        top--;
        u32 e = ld<u32>(c, stack + 12 * top), q = ld<u32>(c, stack + 12 * top + 4), k = ld<u32>(c, stack + 12 * top + 8);
        // The search is depth first, so the slots below depth k still hold this entry's ancestors:
        // anything popped since it was pushed was at depth k or deeper. Overwriting edge k - 1 and
        // polygon k is enough to form the complete path.
        st<u32>(c, Ea + 4 * (k - 1), e);
        st<u32>(c, Pa + 4 * k, q);
        TR::length.set(c, path, k);
        if (call<u32>(c, addr_of::_rpTriStripTunnelFind, addr_of::_rpTriStripTunnelTest, path, X) == 1)
            return ret(c, 1);
        if (k < TR::maxLength.get(c, path)) {
            for (u32 i = 0; i < 3; i++) {
                u32 g = side(c, q, i);
                // Keeps the path alternating: after edge 1 (non-strip) the flag must be 1, after
                // edge 2 it must be 0, and so on. The direct comparison needs the strip flag to be
                // exactly 0 or 1.
                if (g == 0 || E::strip.get(c, g) != (k & 1) || g == e) continue;
                u32 r = other(c, g, q);
                if (r == 0) continue;
                bool seen = false;
                // A polygon may occur only once on a path.
                for (u32 j = 0; j <= k && !seen; j++) seen = ld<u32>(c, Pa + 4 * j) == r;
                if (!seen) push(g, r, k + 1);
            }
        }
        preempt(c);
    }
    ret(c, 0);
}

// A failed allocation of the path or the stack leaves the strip mesh as it
// was.
GAME_FUNC(RpTriStripMeshTunnel, 0x19A898, SIZE_UNKNOWN) {
    enter(c, 0x19A898);
    u32 M = arg(c, 0), X = arg(c, 1);
    const u32 L = TP::lengthLimit.get(c, X);
    if (L == 0 || L > 0x07FFFFFFu) return ret(c, M);
    // One block holds the 16-byte record, L edges and L + 1 polygons. For L = 10 that is 16 + 40 +
    // 44 = 100 bytes, with the edges at offset 16 and the polygons at 56.
    u32 path = rp_alloc(c, addr_of::RpTriStripMeshTunnel, 8 * L + 20, WORK_HINT);
    u32 stack = path ? rp_alloc(c, addr_of::RpTriStripMeshTunnel, 36 * L, WORK_HINT) : 0;
    if (stack == 0) {
        if (path) rp_free(c, addr_of::RpTriStripMeshTunnel, path);
        return ret(c, M);
    }
    TR::length.set(c, path, 0);
    // The first sweep looks only for single-edge joins; each later sweep allows paths one edge
    // longer.
    TR::maxLength.set(c, path, 1);
    TR::edges.set(c, path, path + 16);
    TR::polygons.set(c, path, path + 16 + 4 * L);
    float s = 0.0f;
    const float t = call<float>(c, addr_of::RpTriStripMeshTunnel, addr_of::powf, rpTriStripTunnelThresholdBase.get(c),
                                TP::quality.get(c, X));
    const u32 head = M + SM::loneList, n = SM::numPolygons.get(c, M);
    for (;;) {
        u32 accepted = 0;
        for (u32 l = ld<u32>(c, head); l != head && l != 0;) {
            // The list link is stored directly as the polygon address, which relies on
            // stripEndLink being at offset 0 of the polygon.
            st<u32>(c, TR::polygons.get(c, path), l);
            if (call<u32>(c, addr_of::RpTriStripMeshTunnel, addr_of::_rpTriStripTunnelFind, path, X, stack) == 1) {
                call(c, addr_of::RpTriStripMeshTunnel, addr_of::_rpTriStripTunnelApply, M, path);
                accepted++;
                TR::length.set(c, path, 0);
                // Applying a path can unlink this entry or others, so the sweep starts again from
                // the head rather than following a stale link.
                l = ld<u32>(c, head);
            } else {
                l = ld<u32>(c, l);
            }
            preempt(c);
        }
        // A decaying sum of the accepted share per sweep. With 100 polygons, 20 flips and then 4
        // give 0.2 and then 0.5 * 0.2 + 0.04 = 0.14. Sweeping stops once this falls below the
        // threshold or the next length reaches L.
        s = fpu_add(fpu_mul(0.5f, s), fpu_div((float)accepted, (float)n));
        u32 next = TR::maxLength.get(c, path) + 1;
        TR::maxLength.set(c, path, next);
        if (s < t || next >= L) break;
    }
    rp_free(c, addr_of::RpTriStripMeshTunnel, stack);
    rp_free(c, addr_of::RpTriStripMeshTunnel, path);
    ret(c, M);
}

// Prices the strip that starts at end p, sliding a window of four polygons along it and stamping
// each one with v, as path_cost requires. The base is 40000, plus 10000 per window that turns
// round one vertex, plus the smaller of a and b. Five polygons whose first window alone is such a
// fan cost 40000 + 10000 + 1 = 50001; three or fewer polygons cost 40000.
GAME_FUNC(RpTriStripDefaultCost, 0x19A650, SIZE_UNKNOWN) {
    enter(c, 0x19A650);
    u32 p = arg(c, 0), v = arg(c, 1);
    auto stamp = [&](u32 q) {
        if (q) P::testFrame.set(c, q, v);
        return q;
    };
    u32 p0 = stamp(p);
    u32 p1 = stamp(follow(c, addr_of::RpTriStripDefaultCost, p0, 0));
    u32 p2 = p1 ? stamp(follow(c, addr_of::RpTriStripDefaultCost, p1, p0)) : 0;
    u32 p3 = p2 ? stamp(follow(c, addr_of::RpTriStripDefaultCost, p2, p1)) : 0;
    u32 cost = 40000, a = 1, b = 0;
    while (p3 != 0) {
        stamp(p3);
        bool fan = false;
        for (u32 k = 0; k < 3 && !fan; k++) {
            u16 x = P::vertIndex.get(c, p0, k);
            // In a regularly alternating strip a vertex is shared by at most three consecutive
            // triangles, so one common to all four means the strip keeps turning the same way.
            fan = has_vert(c, p1, x) && has_vert(c, p2, x) && has_vert(c, p3, x);
        }
        if (fan) {
            // b restarts at each fan and so measures from the last one to the far end, while a
            // stops growing at the first. Their minimum makes a fan near either end slightly
            // cheaper.
            b = 1;
            cost += 10000;
        } else if (b == 0) {
            a++;
        } else {
            b++;
        }
        // The polygon before p3 must be saved before the window shifts, because follow needs it to
        // continue forwards.
        u32 old2 = p2;
        p0 = p1;
        p1 = p2;
        p2 = p3;
        p3 = follow(c, addr_of::RpTriStripDefaultCost, p3, old2);
        preempt(c);
    }
    ret(c, a < b ? cost + a : cost + b);
}

// Repeatedly takes a seed from the lowest non-empty bucket, tries six walks from it, replays the
// longest while setting strip flags, and refiles the neighbours. Every seed leaves the buckets
// even if it gains no partner, so the loop ends when all four are empty.
GAME_FUNC(RpTriStripMeshQuick, 0x19AAB8, SIZE_UNKNOWN) {
    enter(c, 0x19AAB8);
    u32 M = arg(c, 0);
    GuestFrame f(c, 32);
    const u32 buckets = f.addr();
    for (u32 b = 0; b < 4; b++) rp_tristrip_list_init(c, buckets + 8 * b);
    auto in_bucket = [&](u32 p) { return p != 0 && rp_tristrip_listed(c, p + P::bucketLink); };
    const u32 plist = M + SM::polygonList;
    for (u32 l = ld<u32>(c, plist); l != plist && l != 0; l = ld<u32>(c, l)) {
        // Counts neighbours straight from the edges, because bucket_insert counts only polygons
        // already filed and the buckets are still being filled.
        u32 p = l - P::polygonLink, n = 0;
        for (u32 i = 0; i < 3; i++)
            if (u32 e = side(c, p, i)) n += other(c, e, p) != 0;
        rp_tristrip_list_insert(c, buckets + 8 * n, p + P::bucketLink);
    }
    // The next edge out of q entered over `entry` round `pivot`: the first
    // whose polygon `enterable` accepts and that turns away from the pivot,
    // else the first that the polygon accepts.
    auto next_edge = [&](u32 q, u32 entry, u16 pivot, auto&& enterable) -> u32 {
        // Entering over edge (A, B) with pivot A, the first pass prefers exit (B, C), and shared
        // then makes B the pivot, so turns alternate. If only (A, C) is open, the second pass
        // takes it and the pivot stays A.
        for (int pass = 0; pass < 2; pass++)
            for (u32 i = 0; i < 3; i++) {
                u32 g = side(c, q, i);
                if (g == 0 || g == entry) continue;
                if (pass == 0 && (E::vert1.get(c, g) == pivot || E::vert2.get(c, g) == pivot)) continue;
                u32 o = other(c, g, q);
                if (o != 0 && in_bucket(o) && enterable(o)) return g;
            }
        return 0;
    };
    auto shared = [&](u32 e, u32 g) {
        u16 lo = E::vert1.get(c, e);
        return (lo == E::vert1.get(c, g) || lo == E::vert2.get(c, g)) ? lo : E::vert2.get(c, e);
    };
    u32 counter = 0;
    for (;;) {
        u32 b = 0;
        while (b < 4 && ld<u32>(c, buckets + 8 * b) == buckets + 8 * b) b++;
        if (b == 4) break;
        u32 s = ld<u32>(c, buckets + 8 * b) - P::bucketLink;
        u32 best_len = 0, best_t = 0;
        for (u32 t = 0; t < 6; t++) {
            // t % 3 picks the edge and t < 3 picks which of its vertices is the first pivot: t = 4
            // means edge 1 turning round vert2.
            u32 e = side(c, s, t % 3);
            u16 pivot = t < 3 ? E::vert1.get(c, e) : E::vert2.get(c, e);
            u32 r = other(c, e, s), len = 1;
            if (in_bucket(r)) {
                // Each trial gets a fresh mark, so polygons visited by earlier trials are open
                // again. Zero is skipped on wrap because the replay below reads it as not visited.
                counter = counter + 1 == 0 ? 1 : counter + 1;
                P::testFrame.set(c, s, counter);
                P::testFrame.set(c, r, counter);
                len = 2;
                u32 q = r, entry = e;
                const u32 mark = counter;
                while (u32 g = next_edge(q, entry, pivot, [&](u32 o) { return P::testFrame.get(c, o) != mark; })) {
                    pivot = shared(entry, g);
                    q = other(c, g, q);
                    P::testFrame.set(c, q, mark);
                    len++;
                    entry = g;
                    preempt(c);
                }
            }
            if (t == 0 || len > best_len) {
                best_len = len;
                best_t = t;
            }
        }
        rp_tristrip_list_remove(c, s + P::bucketLink);
        u32 g = side(c, s, best_t % 3);
        u16 pivot = best_t < 3 ? E::vert1.get(c, g) : E::vert2.get(c, g);
        u32 q = other(c, g, s), end = s;
        if (in_bucket(q) && P::testFrame.get(c, q) != 0) {
            for (;;) {
                E::strip.set(c, g, 1);
                rp_tristrip_list_remove(c, q + P::bucketLink);
                P::testFrame.set(c, q, 0);
                // Taken polygons have left the buckets and those of the winning trial still carry
                // a non-zero mark, so the same choices come up again and the replay retraces that
                // trial.
                u32 ng = next_edge(q, g, pivot, [&](u32 o) { return P::testFrame.get(c, o) != 0; });
                if (ng == 0) break;
                pivot = shared(g, ng);
                // With both an entry and an exit, q is now interior to the strip and can no longer
                // be a strip end.
                if (rp_tristrip_listed(c, q + P::stripEndLink)) rp_tristrip_list_remove(c, q + P::stripEndLink);
                g = ng;
                q = other(c, ng, q);
                preempt(c);
            }
            end = q;
        }
        // The free neighbours of the new strip, from its far end back to s,
        // go to the buckets of their new counts.
        for (u32 prev = 0, cur = end; cur != 0;) {
            for (u32 i = 0; i < 3; i++) {
                u32 e = side(c, cur, i);
                u32 o = e ? other(c, e, cur) : 0;
                if (!in_bucket(o)) continue;
                rp_tristrip_list_remove(c, o + P::bucketLink);
                bucket_insert(c, buckets, o);
            }
            if (cur == s) break;
            u32 nx = follow(c, addr_of::RpTriStripMeshQuick, cur, prev);
            prev = cur;
            cur = nx;
            preempt(c);
        }
        preempt(c);
    }
    ret(c, M);
}

// The default, preprocess and exhaustive tri-strip methods: the triangles
// sorted by material, each material run cut into strips over the strip
// builder's machinery, the strips joined into one per run, and a mesh
// header with one mesh per run.
#include "game/main/rw/geometry/rpgeometry.h"

#include <array>
#include <vector>

using ST = rpStripTriangle;
using SE = rpStripEdge;
using SR = rpStripRecord;
using BT = RpBuildMeshTriangle;
using H = RpMeshHeader;
using ME = RpMesh;

namespace {

// The list is found through the mesh globals, where material_tristrips puts it for the length of
// one build; the strip helpers work only during that time. _rpTriStripListJoin uses the same list,
// so records can pass between the two.
u32 strip_fl(EeCtx* c) { return rpMeshGlobals::triStripListEntryFreeList.get(c, rp_mesh_globals(c)); }
u32 fl_alloc(EeCtx* c, u32 from, u32 list, u32 hint) { return call<u32>(c, from, rwFreeListAllocFn.get(c), list, hint); }
void fl_free(EeCtx* c, u32 from, u32 list, u32 e) { call(c, from, rwFreeListFreeFn.get(c), list, e); }

// A strip record of `cap` slots (4 bytes each), or 0 with nothing kept.
u32 record(EeCtx* c, u32 from, u32 cap, u32 hint) {
    u32 r = fl_alloc(c, from, strip_fl(c), hint);
    if (r == 0) return 0;
    u32 buf = rp_alloc(c, from, 4 * cap, hint);
    if (buf == 0) {
        fl_free(c, from, strip_fl(c), r);
        return 0;
    }
    SR::buffer.set(c, r, buf);
    SR::count.set(c, r, 0);
    SR::capacity.set(c, r, cap);
    SR::next.set(c, r, 0);
    return r;
}
// The buffer goes back before its record. A buffer address of 0 is skipped.
void release(EeCtx* c, u32 from, u32 r) {
    if (u32 b = SR::buffer.get(c, r)) rp_free(c, from, b);
    SR::buffer.set(c, r, 0);
    fl_free(c, from, strip_fl(c), r);
}
u16 idx(EeCtx* c, u32 r, u32 i) { return ld<u16>(c, SR::buffer.get(c, r) + 2 * i); }
void put(EeCtx* c, u32 r, u32 i, u16 v) { st<u16>(c, SR::buffer.get(c, r) + 2 * i, v); }
// Counts the triangle one is standing on as well. While that triangle is untaken, 2 means there is
// a free neighbour across the edge; once it is taken, 1 means the same.
u32 untaken(EeCtx* c, u32 e) {
    u32 n = 0;
    for (u32 t : {SE::first.get(c, e), SE::second.get(c, e)}) n += t && !ST::taken.get(c, t);
    return n;
}
// The trial-aware form of the test above: a trial must also respect the triangles it has used up
// itself.
bool unmarked_on(EeCtx* c, u32 e, s32 mode) {
    for (u32 t : {SE::first.get(c, e), SE::second.get(c, e)})
        if (t && !(mode < 4 ? ST::trial.get(c, t) : ST::taken.get(c, t))) return true;
    return false;
}
}  // namespace

// Cuts one material's triangles into strips: from the head of the lowest
// bucket (trying its three start edges first with `pre`), or, exhaustive,
// from the best-scoring of every candidate triangle and start edge. A
// strip entry that cannot be allocated fails the call with 0; the caller
// releases the list.
static u32 build_strips(EeCtx* c, u32 at, u32 tris, u32 n, u32 head, u32 pre, bool exhaustive) {
    GuestFrame f(c, 32);
    u32 buckets = f.addr(), slots = f.addr(16), edges = f.addr(24);
    // The frame holds four bucket heads, the two free list slots and the edge list head. All must
    // start at 0: the adjacency code reads the edge head, and the cleanup takes a zero slot to
    // mean that no list was made.
    for (u32 i = 0; i < 32; i += 4) st<u32>(c, f.addr(i), 0);
    u32 arr = call<u32>(c, at, addr_of::_rpTriStripAdjacencyCreate, n, slots, edges, tris);
    bool ok = arr != 0;
    u32 F = 0, B = 0;
    if (ok) {
        // Files every triangle under its count of untaken neighbours. The real takes keep this up
        // to date from here on.
        for (u32 i = 0; i < n; i++) {
            u32 t = ld<u32>(c, arr + 4 * i), hd = buckets + 4 * ST::count.get(c, t), old = ld<u32>(c, hd);
            ST::next.set(c, t, old);
            if (old) ST::prev.set(c, old, t);
            ST::prev.set(c, t, 0);
            st<u32>(c, hd, t);
        }
        // F collects the walk forward and B the walk backward. A triangle adds at most two
        // indices, so F needs no more than 3 + 2(n - 1) = 2n + 1 slots, and B fits as well with
        // its padding index.
        F = record(c, at, 2 * n + 2, 0x10502);
        B = F ? record(c, at, 2 * n + 2, 0x10502) : 0;
        ok = B != 0;
    }
    // Copies a finished strip into a record of exactly its size and puts it at the front of the
    // caller's list, which therefore ends up in reverse order of building. On failure nothing is
    // linked.
    auto finish = [&](u32 count, auto&& fill) {
        u32 s = record(c, at, count, 0x30502);
        if (s == 0) return false;
        fill(s);
        SR::count.set(c, s, count);
        SR::capacity.set(c, s, count);
        SR::next.set(c, s, ld<u32>(c, head));
        st<u32>(c, head, s);
        return true;
    };
    u32 done = 0;
    while (ok && done < n) {
        u32 best = 0, best_edge = 0;
        u32 t0 = ld<u32>(c, buckets);
        // A triangle in bucket 0 has no untaken neighbour left, so it becomes a strip of three.
        // Nobody's count depends on it any more, so it is popped straight from the bucket without
        // _rpTriStripTriangleTake.
        if (t0) {
            u32 tri = tris + RP_BUILD_MESH_TRIANGLE_SIZE * ST::index.get(c, t0);
            ok = finish(3, [&](u32 s) {
                for (u32 k = 0; k < 3; k++) put(c, s, k, BT::vertIndex.get(c, tri, k));
            });
            ST::taken.set(c, t0, 1);
            ST::trial.set(c, t0, 1);
            u32 nx = ST::next.get(c, t0);
            st<u32>(c, buckets, nx);
            if (nx) ST::prev.set(c, nx, 0);
            done++;
            continue;
        }
        if (exhaustive) {
            // Every candidate and start edge in a trial walk forward; the
            // first of the best scores wins.
            s32 score_best = (s32)0x80000000u;
            u32 bt = 0, be = 0;
            for (u32 b = 1; b < 4; b++)
                for (u32 t = ld<u32>(c, buckets + 4 * b); t; t = ST::next.get(c, t))
                    for (u32 j = 0; j < 3; j++) {
                        // Each trial starts from the real state, so the marks of the previous one
                        // are wiped.
                        for (u32 i = 0; i < n; i++) {
                            u32 w = ld<u32>(c, arr + 4 * i);
                            ST::trial.set(c, w, ST::taken.get(c, w));
                        }
                        u32 tri = tris + RP_BUILD_MESH_TRIANGLE_SIZE * ST::index.get(c, t);
                        // Start edge j puts vertices j, j+1, j+2 first. The strip leaves across
                        // side j+1, which joins the last two, and side j stays open for a walk
                        // backward.
                        for (u32 k = 0; k < 3; k++) put(c, F, k, BT::vertIndex.get(c, tri, (j + k) % 3));
                        SR::count.set(c, F, 3);
                        call(c, at, addr_of::_rpTriStripTriangleTake, t, buckets, 1);
                        u32 added = call<u32>(c, at, addr_of::_rpTriStripWalk, F, ST::edge.get(c, t, (j + 1) % 3),
                                              buckets, tris, 1);
                        // Twice the triangles covered minus the indices spent. Four triangles in 6
                        // indices score 2*4 - 6 = 2; with one turn they need 7 and score 1. A
                        // start that reaches nothing scores 2 - 3 = -1, which still beats the
                        // initial value.
                        s32 score = sub32(mul32(2, add32(1, (s32)added)), (s32)SR::count.get(c, F));
                        if (score_best < score) {
                            score_best = score;
                            bt = t;
                            be = j;
                        }
                        preempt(c);
                    }
            if (bt == 0) break;  // the counts disagree with the buckets
            u32 tri = tris + RP_BUILD_MESH_TRIANGLE_SIZE * ST::index.get(c, bt);
            // The winner is walked again in mode 4, which this time takes the triangles for good
            // and updates the buckets.
            call(c, at, addr_of::_rpTriStripTriangleTake, bt, buckets, 4);
            for (u32 k = 0; k < 3; k++) put(c, F, k, BT::vertIndex.get(c, tri, (be + k) % 3));
            SR::count.set(c, F, 3);
            done +=
                1 + call<u32>(c, at, addr_of::_rpTriStripWalk, F, ST::edge.get(c, bt, (be + 1) % 3), buckets, tris, 4);
            // bt is taken by now, so a nonzero answer means that a triangle across the start edge
            // survived the forward walk.
            bool back = untaken(c, ST::edge.get(c, bt, be)) != 0;
            if (back) {
                // B starts with the first two indices of F swapped, so that its last edge is the
                // start edge and the walk can leave F at its front.
                put(c, B, 0, idx(c, F, 1));
                put(c, B, 1, idx(c, F, 0));
                SR::count.set(c, B, 2);
                done += call<u32>(c, at, addr_of::_rpTriStripWalk, B, ST::edge.get(c, bt, be), buckets, tris, 4);
                u32 bn = SR::count.get(c, B);
                // The part of B placed before F must have even length, or every triangle of F
                // would change its winding. With F = 0,1,2 and B = 1,0,5, B is padded to 1,0,5,0.
                if (bn & 1) {
                    put(c, B, bn, idx(c, B, bn - 2));
                    SR::count.set(c, B, bn + 1);
                }
            }
            u32 fn = SR::count.get(c, F), bn = back ? SR::count.get(c, B) : 0;
            // B is written backward without its first two indices, which F already holds, hence
            // the minus 2. In the example above the result is 0,5,0,1,2: one triangle without
            // area, then (5,0,1) and (0,1,2).
            ok = finish(back ? bn + fn - 2 : fn, [&](u32 s) {
                u32 o = 0;
                if (back)
                    for (u32 j = bn; j-- > 2;) put(c, s, o++, idx(c, B, j));
                for (u32 j = 0; j < fn; j++) put(c, s, o++, idx(c, F, j));
            });
            continue;
        }
        u32 t = 0;
        // Takes the start from the lowest bucket in use, so triangles with few ways out are used
        // up before they become isolated.
        for (u32 b = 1; b < 4 && !t; b++) t = ld<u32>(c, buckets + 4 * b);
        if (t == 0) break;  // nothing left to start from: the counts disagree with the buckets
        u32 cc[3];
        // t is still untaken and counts itself, so 2 marks a side with a free neighbour.
        for (u32 k = 0; k < 3; k++) cc[k] = untaken(c, ST::edge.get(c, t, k));
        // Start edge e leaves forward across side e+1 and backward across side e. With two free
        // sides the choice uses both: sides 1 and 2 give e = 1. With just one, the forward walk
        // gets it: counts 2,1,1 give e = 2, which leaves across side 0.
        u32 e0 = (cc[1] >= 2 && cc[2] >= 2) ? 1 : (cc[0] >= 2 && cc[2] >= 2) ? 2 : (cc[0] >= 2 && cc[1] >= 2) ? 0
                 : (cc[1] >= cc[0] && cc[2] >= cc[1]) ? 1 : (cc[1] >= cc[0]) ? 0 : (cc[2] < cc[0]) ? 2 : 1;
        best_edge = e0;
        u32 tri = tris + RP_BUILD_MESH_TRIANGLE_SIZE * ST::index.get(c, t);
        // With `pre`, rounds 0 to 2 are trials of the three start edges in modes 1 to 3, beginning
        // with e0. Round 3 is mode 4, the real walk from the best edge. Without `pre` only round 3
        // runs, from e0.
        for (u32 k = pre ? 0 : 3; k <= 3; k++) {
            for (u32 i = 0; i < n; i++) {
                u32 w = ld<u32>(c, arr + 4 * i);
                ST::trial.set(c, w, ST::taken.get(c, w));
            }
            s32 mode = (s32)k + 1;
            u32 e = k == 3 ? best_edge : (e0 + k) % 3;
            for (u32 j = 0; j < 3; j++) put(c, F, j, BT::vertIndex.get(c, tri, (e + j) % 3));
            SR::count.set(c, F, 3);
            call(c, at, addr_of::_rpTriStripTriangleTake, t, buckets, mode);
            // d is the total covered if this walk were kept. The backward walk adds to it below,
            // and done itself stays unchanged during trials.
            u32 d = done + 1 +
                    call<u32>(c, at, addr_of::_rpTriStripWalk, F, ST::edge.get(c, t, (e + 1) % 3), buckets, tris, mode);
            bool back = unmarked_on(c, ST::edge.get(c, t, e), mode);
            if (back) {
                put(c, B, 0, idx(c, F, 1));
                put(c, B, 1, idx(c, F, 0));
                SR::count.set(c, B, 2);
                d += call<u32>(c, at, addr_of::_rpTriStripWalk, B, ST::edge.get(c, t, e), buckets, tris, mode);
                u32 bn = SR::count.get(c, B);
                if (bn & 1) {
                    put(c, B, bn, idx(c, B, bn - 2));
                    SR::count.set(c, B, bn + 1);
                }
            }
            // Only covered triangles count here, not indices, unlike the exhaustive score. A tie
            // keeps the earlier edge.
            if (best < d) {
                best = d;
                best_edge = e;
            }
            if (mode == 4) {
                u32 fn = SR::count.get(c, F), bn = back ? SR::count.get(c, B) : 0;
                ok = finish(back ? bn + fn - 2 : fn, [&](u32 s) {
                    u32 o = 0;
                    if (back)
                        for (u32 j = bn; j-- > 2;) put(c, s, o++, idx(c, B, j));
                    for (u32 j = 0; j < fn; j++) put(c, s, o++, idx(c, F, j));
                });
                // Only the real walk moves the loop forward.
                done = d;
            }
            preempt(c);
        }
    }
    if (B) release(c, at, B);
    if (F) release(c, at, F);
    // Runs after success and failure alike. The edges go back to their list one by one before it
    // is destroyed, and the finished strips stay on the caller's list.
    if (u32 efl = ld<u32>(c, slots + 4)) {
        for (u32 e = ld<u32>(c, edges); e;) {
            u32 nx = SE::next.get(c, e);
            fl_free(c, at, efl, e);
            e = nx;
        }
        call(c, at, addr_of::RwFreeListDestroy, efl);
    }
    if (u32 tfl = ld<u32>(c, slots)) {
        // If the adjacency call failed, the pointer array is already gone, and the triangles go
        // with their list.
        if (arr)
            for (u32 i = 0; i < n; i++) {
                fl_free(c, at, tfl, ld<u32>(c, arr + 4 * i));
                st<u32>(c, arr + 4 * i, 0u);
            }
        call(c, at, addr_of::RwFreeListDestroy, tfl);
    }
    if (arr) rp_free(c, at, arr);
    return ok ? 1 : 0;
}

GAME_FUNC(_rpTriStripBuildStrips, 0x1954F0, SIZE_UNKNOWN) {
    enter(c, 0x1954F0);
    ret(c, build_strips(c, addr_of::_rpTriStripBuildStrips, arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 3), false));
}

GAME_FUNC(_rpTriStripBuildStripsExhaustive, 0x1963A8, SIZE_UNKNOWN) {
    enter(c, 0x1963A8);
    ret(c, build_strips(c, addr_of::_rpTriStripBuildStripsExhaustive, arg(c, 0), arg(c, 1), arg(c, 2), 0, true));
}

// Allocations are checked: a failure releases everything made and answers
// 0, as does a sorted order of more than 65535 material runs.
static u32 material_tristrips(EeCtx* c, u32 at, u32 bm, u32 pre, u32 winding, bool exhaustive) {
    const u32 sort_hint = exhaustive ? 0x30502u : 0x10502u;
    u32 n = RpBuildMesh::numTriangles.get(c, bm), tris = RpBuildMesh::meshTriangles.get(c, bm);
    // The upper limit keeps 4 * n within 32 bits.
    if (n == 0 || n > 0x3FFFFFFF) return 0;
    u32 sorted = rp_alloc(c, at, 4 * n, sort_hint);
    if (sorted == 0) return 0;
    // Addresses are sorted instead of triangles, so the build mesh keeps its own order.
    for (u32 i = 0; i < n; i++) st<u32>(c, sorted + 4 * i, tris + RP_BUILD_MESH_TRIANGLE_SIZE * i);
    call(c, at, addr_of::qsort, sorted, n, 4u, addr_of::_rpBuildMeshTriangleCompare);
    auto mat = [&](u32 i) { return BT::material.get(c, ld<u32>(c, sorted + 4 * i)); };
    // The runs as {start, count, material}.
    std::vector<std::array<u32, 3>> runs{{0, 0, mat(0)}};
    // Only neighbours are compared, so this relies on the sort having put equal materials side by
    // side. A run's count is filled in when the next one starts, and the last one's after the
    // loop: materials A,A,B give {0,2,A} and {2,1,B}.
    for (u32 i = 0; i + 1 < n; i++)
        if (mat(i) != mat(i + 1)) {
            runs.back()[1] = i + 1 - runs.back()[0];
            runs.push_back({i + 1, 0, mat(i + 1)});
        }
    runs.back()[1] = n - runs.back()[0];
    u32 r = (u32)runs.size();
    // The mesh count is stored in 16 bits, hence the limit on runs. Each allocation is skipped if
    // the one before it failed, so testing fl alone covers them all.
    u32 pieces = r > 0xFFFF ? 0 : rp_alloc(c, at, 4 * r, 0x1010502u);
    u32 recs = pieces ? rp_alloc(c, at, 12 * r, 0x10502u) : 0;
    u32 fl = recs ? call<u32>(c, at, addr_of::RwFreeListCreate, 16u, (u32)div_q(c, (s32)n, 10) + 5, 4u, 0x10502u) : 0;
    u32 g = rp_mesh_globals(c);
    // Must be set before the first strip record is made, as the builder and the join both look the
    // list up here.
    rpMeshGlobals::triStripListEntryFreeList.set(c, g, fl);
    for (u32 k = 0; recs && k < r; k++) {
            st<u32>(c, recs + 12 * k, 0u);
            st<u32>(c, recs + 12 * k + 4, runs[k][1]);
            st<u32>(c, recs + 12 * k + 8, runs[k][2]);
        }
    GuestFrame fr(c, 4);
    u32 head = fr.addr();
    // The list head lives in guest memory because the builder and the join receive its address and
    // write through it.
    st<u32>(c, head, 0u);
    u32 np = 0;
    bool ok = fl != 0;
    auto drop_list = [&]() {
        for (u32 s = ld<u32>(c, head); s;) {
            u32 nx = SR::next.get(c, s);
            release(c, at, s);
            s = nx;
        }
        st<u32>(c, head, 0u);
    };
    for (u32 k = 0; ok && k < r; k++) {
        u32 cnt = runs[k][1];
        // The builder steps through triangles at a fixed stride from one base, so the scattered
        // triangles of the run are copied into one block. The index kept in each strip triangle
        // refers to this copy.
        u32 copy = rp_alloc(c, at, RP_BUILD_MESH_TRIANGLE_SIZE * cnt, 0x10502u);
        if (copy == 0) {
            ok = false;
            break;
        }
        for (u32 i = 0; i < cnt; i++)
            call(c, at, addr_of::memcpy, copy + RP_BUILD_MESH_TRIANGLE_SIZE * i,
                 ld<u32>(c, sorted + 4 * (runs[k][0] + i)), RP_BUILD_MESH_TRIANGLE_SIZE);
        // The join runs only if the build succeeded. After a failure of either, whatever is on the
        // list is released by drop_list below.
        ok = (exhaustive ? call<u32>(c, at, addr_of::_rpTriStripBuildStripsExhaustive, copy, cnt, head)
                         : call<u32>(c, at, addr_of::_rpTriStripBuildStrips, copy, cnt, head, pre)) != 0 &&
             call<u32>(c, at, addr_of::_rpTriStripListJoin, head, winding) != 0;
        // The join leaves a single strip, so this makes one piece per run, and np cannot outgrow
        // the r slots of pieces.
        for (u32 s = ld<u32>(c, head); ok && s; s = SR::next.get(c, s)) {
            u32 sc = SR::count.get(c, s);
            u32 p = rp_alloc(c, at, 2 * sc + 12, sort_hint);
            if (p == 0) {
                ok = false;
                break;
            }
            // A piece is the address of its indices, their count and the material, 12 bytes in
            // all, followed by the 16-bit indices themselves.
            st<u32>(c, p, p + 12);
            st<u32>(c, p + 4, sc);
            st<u32>(c, p + 8, runs[k][2]);
            for (u32 i = 0; i < sc; i++) st<u16>(c, p + 12 + 2 * i, idx(c, s, i));
            st<u32>(c, pieces + 4 * np, p);
            np++;
        }
        // The strips are already copied into their piece, so their records can serve the next run.
        drop_list();
        rp_free(c, at, copy);
        preempt(c);
    }
    drop_list();
    if (fl) call(c, at, addr_of::RwFreeListDestroy, fl);
    // Cleared so that the globals do not keep the address of a destroyed list.
    rpMeshGlobals::triStripListEntryFreeList.set(c, g, 0);
    u32 h = 0;
    if (ok) {
        // The header can be sized only now that every strip length is known. Two strips of 5 and 8
        // indices need 16 + (12 + 10) + (12 + 16) = 66 bytes.
        u32 size = 16, total = 0;
        for (u32 k = 0; k < np; k++) {
            u32 sc = ld<u32>(c, ld<u32>(c, pieces + 4 * k) + 4);
            size += 12 + 2 * sc;
            total += sc;
        }
        h = call<u32>(c, at, addr_of::_rpMeshHeaderCreate, size);
        if (h) {
            H::flags.set(c, h, rpMESHHEADERTRISTRIP);
            H::numMeshes.set(c, h, (u16)np);
            u16 serial = rpMeshGlobals::nextSerialNum.get(c, g);
            H::serialNum.set(c, h, serial);
            // The serial number is 16 bits wide and wraps from 65535 to 0.
            rpMeshGlobals::nextSerialNum.set(c, g, (u16)(serial + 1));
            H::totalIndicesInMesh.set(c, h, total);
            H::firstMeshOffset.set(c, h, 0);
            // The indices start after the last mesh record and are packed back to back, in the
            // same order as the meshes.
            u32 slot = h + RP_MESH_HEADER_SIZE + RP_MESH_SIZE * np;
            for (u32 k = 0; k < np; k++) {
                u32 p = ld<u32>(c, pieces + 4 * k), m = h + RP_MESH_HEADER_SIZE + RP_MESH_SIZE * k;
                u32 sc = ld<u32>(c, p + 4);
                ME::indices.set(c, m, slot);
                ME::numIndices.set(c, m, sc);
                ME::material.set(c, m, ld<u32>(c, p + 8));
                call(c, at, addr_of::memcpy, slot, p + 12, 2 * sc);
                slot += 2 * sc;
            }
        }
    }
    // The header has its own copy by now, so the pieces are freed whether or not it could be made.
    // np counts only completed ones.
    for (u32 k = 0; k < np; k++) {
        rp_free(c, at, ld<u32>(c, pieces + 4 * k));
        st<u32>(c, pieces + 4 * k, 0u);
    }
    rp_free(c, at, sorted);
    if (pieces) rp_free(c, at, pieces);
    if (recs) rp_free(c, at, recs);
    return h;
}

GAME_FUNC(_rpBuildMeshGenerateMaterialTriStrips, 0x197360, SIZE_UNKNOWN) {
    enter(c, 0x197360);
    ret(c,
        material_tristrips(c, addr_of::_rpBuildMeshGenerateMaterialTriStrips, arg(c, 0), arg(c, 1), arg(c, 2), false));
}

GAME_FUNC(_rpBuildMeshGenerateExhaustiveMaterialTriStrips, 0x199C78, SIZE_UNKNOWN) {
    enter(c, 0x199C78);
    ret(c,
        material_tristrips(c, addr_of::_rpBuildMeshGenerateExhaustiveMaterialTriStrips, arg(c, 0), 0, arg(c, 2), true));
}

GAME_FUNC(RpBuildMeshGenerateExhaustiveTriStrip, 0x19CF28, SIZE_UNKNOWN) {
    enter(c, 0x19CF28);
    ret(c, call<u32>(c, addr_of::RpBuildMeshGenerateExhaustiveTriStrip,
                     addr_of::_rpBuildMeshGenerateExhaustiveMaterialTriStrips, arg(c, 0), arg(c, 1), 1u));
}
// Winding 0 makes the join leave out its parity indices. The strip gets shorter, but a joined
// piece may begin at an odd position and have its triangles face the other way.
GAME_FUNC(RpBuildMeshGenerateExhaustiveIgnoreWindingTriStrip, 0x19CF88, SIZE_UNKNOWN) {
    enter(c, 0x19CF88);
    ret(c, call<u32>(c, addr_of::RpBuildMeshGenerateExhaustiveIgnoreWindingTriStrip,
                     addr_of::_rpBuildMeshGenerateExhaustiveMaterialTriStrips, arg(c, 0), arg(c, 1), 0u));
}

// With `pre` 0 every strip is walked once, from the edge chosen by the neighbour counts. Winding 1
// keeps the facing across joins.
GAME_FUNC(RpBuildMeshGenerateDefaultTriStrip, 0x19CEE8, SIZE_UNKNOWN) {
    enter(c, 0x19CEE8);
    ret(c, call<u32>(c, addr_of::RpBuildMeshGenerateDefaultTriStrip, addr_of::_rpBuildMeshGenerateMaterialTriStrips,
                     arg(c, 0), 0u, 1u));
}
// With `pre` 1 three trial walks precede each real one, which costs time and can cover more
// triangles per strip.
GAME_FUNC(RpBuildMeshGeneratePreprocessTriStrip, 0x19CF08, SIZE_UNKNOWN) {
    enter(c, 0x19CF08);
    ret(c, call<u32>(c, addr_of::RpBuildMeshGeneratePreprocessTriStrip, addr_of::_rpBuildMeshGenerateMaterialTriStrips,
                     arg(c, 0), 1u, 1u));
}
GAME_FUNC(RpBuildMeshGenerateDefaultIgnoreWindingTriStrip, 0x19CF48, SIZE_UNKNOWN) {
    enter(c, 0x19CF48);
    ret(c, call<u32>(c, addr_of::RpBuildMeshGenerateDefaultIgnoreWindingTriStrip,
                     addr_of::_rpBuildMeshGenerateMaterialTriStrips, arg(c, 0), 0u, 0u));
}
GAME_FUNC(RpBuildMeshGeneratePreprocessIgnoreWindingTriStrip, 0x19CF68, SIZE_UNKNOWN) {
    enter(c, 0x19CF68);
    ret(c, call<u32>(c, addr_of::RpBuildMeshGeneratePreprocessIgnoreWindingTriStrip,
                     addr_of::_rpBuildMeshGenerateMaterialTriStrips, arg(c, 0), 1u, 0u));
}

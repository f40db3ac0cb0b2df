// The strip-mesh tri-strip method: the kept triangles sorted by material,
// one strip mesh of polygons and shared edges per material run, a strip
// finder of the caller's choice setting the strip flags, and a writer that
// turns each run's strips into one index run with joins, swaps and, unless
// winding may be ignored, every triangle read with its own winding.
#include "game/main/rw/geometry/rpgeometry.h"

#include <algorithm>
#include <vector>

using P = RpTriStripPolygon;
using E = RpTriStripEdge;
using SM = RpTriStripMesh;
using BT = RpBuildMeshTriangle;
using H = RpMeshHeader;
using ME = RpMesh;

namespace {
constexpr u32 WORK_HINT = 0x10502, KEEP_HINT = 0x30502;

u16 vert(EeCtx* c, u32 p, u32 i) { return P::vertIndex.get(c, p, i); }
bool has_vert(EeCtx* c, u32 p, u16 v) { return vert(c, p, 0) == v || vert(c, p, 1) == v || vert(c, p, 2) == v; }

u32 follow(EeCtx* c, u32 p, u32 f) {
    for (u32 i = 0; i < 3; i++) {
        u32 e = P::edges.get(c, p, i);
        if (e == 0 || E::strip.get(c, e) == 0) continue;
        u32 a = E::poly1.get(c, e), b = E::poly2.get(c, e);
        if (a != f && b != f) return a == p ? b : a;
    }
    return 0;
}

struct Start {
    u32 p0, p1, p2;
    u16 i0, i1, i2;
};

// The first three polygons and indices of the strip that begins at s.
Start strip_start(EeCtx* c, u32 s) {
    Start r{s, follow(c, s, 0), 0, vert(c, s, 0), vert(c, s, 1), vert(c, s, 2)};
    if (r.p1 == 0) return r;
    r.p2 = follow(c, r.p1, s);
    // Two shared edges of one triangle always meet in a vertex; a strip
    // whose polygons do not (only repeated vertices make one) keeps the
    // polygon's own order for what cannot be found.
    auto first = [&](auto&& pred, u16 fallback) {
        for (u32 k = 0; k < 3; k++)
            if (pred(vert(c, s, k))) return vert(c, s, k);
        return fallback;
    };
    r.i2 = first([&](u16 v) { return has_vert(c, r.p1, v) && (r.p2 == 0 || has_vert(c, r.p2, v)); }, r.i2);
    r.i1 = first([&](u16 v) { return v != r.i2 && has_vert(c, r.p1, v); }, r.i1);
    r.i0 = first([&](u16 v) { return v != r.i1 && v != r.i2; }, r.i0);
    return r;
}

// The orientation test: a then b runs with the polygon's winding and the
// triangle is read at an even position (w 1), or against it at an odd one
// (w 2). A polygon without a is failed.
bool oriented(EeCtx* c, u32 p, u16 a, u16 b, u32 w) {
    for (u32 k = 0; k < 3; k++)
        if (vert(c, p, k) == a) return (vert(c, p, (k + 1) % 3) == b) ? w == 1 : w == 2;
    return false;
}

// Writes every strip of the mesh from the mesh record's index address on.
// A strip the finder left with more polygons than the mesh holds (only a
// polygon of three strip edges makes one) ends once every polygon's room
// is used, so the writer never runs past the header block.
void write_indices(EeCtx* c, u32 M, u32 R, u32 D) {
    const u32 base = ME::indices.get(c, R), head = M + SM::loneList;
    const u32 n = SM::numPolygons.get(c, M);
    u32 cur = base;
    u32 W = RpTriStripGeneratorData::ignoreWinding.get(c, D) == 0 ? 1 : 0;
    u32 budget = n;  // polygons that may still be written
    auto flip = [&](u32 w) { return w == 1 ? 2u : w == 2 ? 1u : 0u; };
    auto append = [&](u16 v) {
        st<u16>(c, cur, v);
        cur += 2;
    };
    auto back = [&](u32 k) { return ld<u16>(c, cur - 2 * k); };  // k = 1: the last index
    auto empty = [&]() { return cur == base; };
    auto first_of_list = [&]() { return ld<u32>(c, head); };
    auto list_empty = [&]() { return first_of_list() == head; };
    // The first listed polygon whose strip start passes `pred`, or 0.
    auto find = [&](auto&& pred, Start& ss) -> u32 {
        for (u32 l = first_of_list(); l != head && l != 0; l = ld<u32>(c, l)) {
            ss = strip_start(c, l);
            if (pred(ss)) return l;
            preempt(c);
        }
        return 0;
    };
    auto write_strip = [&](u32 s, Start ss) {
        append(ss.i0);
        append(ss.i1);
        append(ss.i2);
        if (budget) budget--;
        u32 p0 = ss.p0, p1 = ss.p1, p2 = ss.p2;
        while (p1 != 0 && budget != 0) {
            budget--;
            p0 = p1;
            p1 = p2;
            p2 = p1 == 0 ? 0 : follow(c, p1, p0);
            if (rp_tristrip_listed(c, p0)) rp_tristrip_list_remove(c, p0);
            u16 x = back(3), y = back(2), z = back(1);
            u16 nw = x;
            for (u32 k = 3; k-- > 0;) {
                u16 v = vert(c, p0, k);
                if (v != x && v != y && v != z) {
                    nw = v;
                    break;
                }
            }
            if (has_vert(c, p0, y)) {
                if (W != 0) {
                    if (oriented(c, p0, y, z, W)) W = flip(W);
                    else {
                        append(y);
                        append(y);
                        append(z);
                    }
                }
                append(nw);
            } else if (p1 != 0 && !has_vert(c, p1, z)) {
                bool form_a = p2 != 0 && !has_vert(c, p2, nw);
                append(z);
                if (W != 0) {
                    if (oriented(c, p0, z, form_a ? nw : x, W)) W = flip(W);
                    else append(z);
                }
                append(form_a ? nw : x);
                append(form_a ? x : nw);
            } else {
                append(z);
                st<u16>(c, cur - 4, x);  // the output now ends x, y, x, z
                if (W != 0 && !oriented(c, p0, x, z, flip(W))) {
                    st<u16>(c, cur - 4, z);
                    append(z);
                    append(x);
                    append(z);
                    W = flip(W);
                }
                append(nw);
            }
            preempt(c);
        }
        if (rp_tristrip_listed(c, s)) rp_tristrip_list_remove(c, s);
    };

    Start ss{};
    int step = 1;
    while (step != 6) {
        if (budget == 0) break;
        switch (step) {
        case 1: {
            if (list_empty()) {
                step = 6;
                break;
            }
            u32 s = find([&](const Start& t) { return W == 0 || oriented(c, t.p0, t.i0, t.i1, W); }, ss);
            if (s) {
                if (!empty()) {
                    u16 l = back(1);
                    append(l);
                    append(ss.i0);
                }
                W = flip(W);
            } else {
                s = first_of_list();
                ss = strip_start(c, s);
                if (!empty()) {
                    u16 l = back(1);
                    append(l);
                    append(ss.i0);
                }
                append(ss.i0);
            }
            write_strip(s, ss);
            step = 3;
            break;
        }
        case 3: {
            if (list_empty()) {
                step = 6;
                break;
            }
            u16 l = back(1);
            u32 s = find([&](const Start& t) { return t.i0 == l && (W == 0 || oriented(c, t.p0, t.i0, t.i1, W)); }, ss);
            if (s) {
                W = flip(W);
                write_strip(s, ss);
                break;
            }
            if (W != 0 && (s = find([&](const Start& t) { return t.i0 == l; }, ss)) != 0) {
                append(ss.i0);
                write_strip(s, ss);
                break;
            }
            step = 4;
            break;
        }
        case 4: {
            u16 l = back(1), l2 = back(2);
            bool by_second = false;
            u32 s = find([&](const Start& t) {
                bool ok = W == 0 || oriented(c, t.p0, t.i0, t.i1, flip(W));
                if (ok && t.i0 == l2) return by_second = true;
                if (ok && t.i1 == l) return !(by_second = false);
                return false;
            }, ss);
            if (s) {
                append(by_second ? ss.i0 : ss.i1);
                write_strip(s, ss);
                step = 3;
            } else {
                step = W == 0 ? 1 : 5;
            }
            break;
        }
        case 5: {
            u16 l = back(1), l2 = back(2);
            bool by_second = false;
            u32 s = find([&](const Start& t) {
                if (t.i0 == l2) return by_second = true;
                if (t.i1 == l) return !(by_second = false);
                return false;
            }, ss);
            if (s) {
                u16 v = by_second ? ss.i0 : ss.i1;
                append(v);
                append(v);
                W = flip(W);
                write_strip(s, ss);
                step = 3;
            } else {
                step = 1;
            }
            break;
        }
        }
    }
    ME::numIndices.set(c, R, (cur - base) / 2);
}

u32 strip_mesh_create(EeCtx* c, u32 at, u32 T, u32 n) {
    u16 m = 0;
    for (u32 t = 0; t < n; t++) {
        u32 tri = ld<u32>(c, T + 4 * t);
        for (u32 k = 0; k < 3; k++) m = std::max(m, BT::vertIndex.get(c, tri, k));
    }
    // The sizes are checked as the counts allow: a mesh beyond 32 bits of
    // bytes fails like a refused allocation. A failure frees what was made.
    const u64 mesh_bytes = 44 + 148ull * n;
    if (mesh_bytes > 0xFFFFFFFFull) return 0;
    u32 vt = 0, nodes = 0, M = 0;
    bool ok = m == 0 || (vt = rp_alloc(c, at, 12u * m, WORK_HINT)) != 0;
    ok = ok && (n == 0 || (nodes = rp_alloc(c, at, 36 * n, WORK_HINT)) != 0);
    ok = ok && (M = rp_alloc(c, at, (u32)mesh_bytes, KEEP_HINT)) != 0;
    if (!ok) {
        if (nodes) rp_free(c, at, nodes);
        if (vt) rp_free(c, at, vt);
        return 0;
    }
    for (u32 v = 0; v < m; v++) rp_tristrip_list_init(c, vt + 12 * v + 4);
    SM::numPolygons.set(c, M, n);
    for (u32 h : {SM::loneList, SM::polygonList, SM::unusedList1, SM::edgeList, SM::unusedList2})
        rp_tristrip_list_init(c, M + h);
    const u32 edges = M + SM::polygons + RP_TRISTRIP_POLYGON_SIZE * n;
    u32 ne = 0, nn = 0;
    for (u32 t = 0; t < n; t++) {
        u32 tri = ld<u32>(c, T + 4 * t), p = M + SM::polygons + RP_TRISTRIP_POLYGON_SIZE * t;
        rp_tristrip_list_insert(c, M + SM::polygonList, p + P::polygonLink);
        rp_tristrip_list_insert(c, M + SM::loneList, p + P::stripEndLink);
        for (u32 k = 0; k < 3; k++) P::vertIndex.set(c, p, k, BT::vertIndex.get(c, tri, k));
        P::numSides.set(c, p, 3);
        P::testFrame.set(c, p, 0);
        for (u32 i = 0; i < 3; i++) {
            u16 a = vert(c, p, i), b = vert(c, p, (i + 1) % 3);
            u16 lo = std::min(a, b), hi = std::max(a, b);
            // A side of one repeated vertex at the largest index has no
            // record in the vertex table: it gets an edge of its own.
            u32 vh = lo < m ? vt + 12 * lo + 4 : 0;
            u32 e = 0;
            for (u32 l = vh ? ld<u32>(c, vh) : 0; l && l != vh; l = ld<u32>(c, l)) {
                u32 cand = ld<u32>(c, l - 4);
                if (E::vert2.get(c, cand) != hi || E::poly2.get(c, cand) != 0) continue;
                u32 q = E::poly1.get(c, cand), common = 0;
                for (u32 j = 0; j < 3; j++) common += has_vert(c, q, vert(c, p, j));
                if (common == 2) {
                    e = cand;
                    break;
                }
            }
            if (e) {
                E::poly2.set(c, e, p);
            } else {
                e = edges + RP_TRISTRIP_EDGE_SIZE * ne++;
                rp_tristrip_list_insert(c, M + SM::edgeList, e + E::edgeLink);
                if (vh) {
                    u32 node = nodes + 12 * nn++;
                    st<u32>(c, node, e);
                    rp_tristrip_list_insert(c, vh, node + 4);
                }
                E::vert1.set(c, e, lo);
                E::vert2.set(c, e, hi);
                E::poly1.set(c, e, p);
                E::poly2.set(c, e, 0);
                E::strip.set(c, e, 0);
            }
            P::edges.set(c, p, i, e);
        }
        preempt(c);
    }
    if (nodes) rp_free(c, at, nodes);
    if (vt) rp_free(c, at, vt);
    return M;
}
}  // namespace

void rp_tristrip_list_init(EeCtx* c, u32 head) {
    st<u32>(c, head, head);
    st<u32>(c, head + 4, head);
}
void rp_tristrip_list_insert(EeCtx* c, u32 head, u32 link) {
    u32 first = ld<u32>(c, head);
    st<u32>(c, link, first);
    st<u32>(c, link + 4, head);
    st<u32>(c, first + 4, link);
    st<u32>(c, head, link);
}
void rp_tristrip_list_remove(EeCtx* c, u32 link) {
    u32 next = ld<u32>(c, link), prev = ld<u32>(c, link + 4);
    st<u32>(c, prev, next);
    st<u32>(c, next + 4, prev);
    st<u32>(c, link, 0u);
    st<u32>(c, link + 4, 0u);
}

GAME_FUNC(RpTriStripPolygonFollowStrip, 0x19CA90, SIZE_UNKNOWN) {
    enter(c, 0x19CA90);
    ret(c, follow(c, arg(c, 0), arg(c, 1)));
}

GAME_FUNC(_rpTriStripPolygonGetStripStart, 0x198938, SIZE_UNKNOWN) {
    enter(c, 0x198938);
    u32 s = arg(c, 0), o0 = arg(c, 1), o1 = arg(c, 2), o2 = arg(c, 3), oi0 = arg(c, 4), oi1 = arg(c, 5), oi2 = arg(c, 6);
    Start r = strip_start(c, s);
    st<u32>(c, o0, r.p0);
    st<u32>(c, o1, r.p1);
    st<u32>(c, o2, r.p2);
    st<u16>(c, oi0, r.i0);
    st<u16>(c, oi1, r.i1);
    st<u16>(c, oi2, r.i2);
}

GAME_FUNC(_rpTriStripMeshWriteIndices, 0x198DC8, SIZE_UNKNOWN) {
    enter(c, 0x198DC8);
    write_indices(c, arg(c, 0), arg(c, 1), arg(c, 2));
}

// A failed allocation answers 0 with nothing made.
GAME_FUNC(_rpTriStripMeshCreate, 0x198400, SIZE_UNKNOWN) {
    enter(c, 0x198400);
    ret(c, strip_mesh_create(c, addr_of::_rpTriStripMeshCreate, arg(c, 0), arg(c, 1)));
}

// A build mesh left without triangles once the degenerate ones are dropped
// gets the shared empty header. A failed allocation, or more than 65535
// material runs, releases everything made and answers 0; a failed shrink of
// the header keeps the larger block.
GAME_FUNC(RpBuildMeshGenerateTriStrip, 0x19BC10, SIZE_UNKNOWN) {
    enter(c, 0x19BC10);
    u32 B = arg(c, 0), D = arg(c, 1);
    u32 n = RpBuildMesh::numTriangles.get(c, B), tris = RpBuildMesh::meshTriangles.get(c, B);
    if (n == 0) return ret(c, rpMeshEmptyHeader);
    if (n > 0x3FFFFFFFu) return ret(c, 0);
    u32 arr = rp_alloc(c, addr_of::RpBuildMeshGenerateTriStrip, 4 * n, WORK_HINT);
    if (arr == 0) return ret(c, 0);
    u32 k = 0;
    for (u32 i = 0; i < n; i++) {
        u32 t = tris + RP_BUILD_MESH_TRIANGLE_SIZE * i;
        u16 a = BT::vertIndex.get(c, t, 0), b = BT::vertIndex.get(c, t, 1), d = BT::vertIndex.get(c, t, 2);
        if (a != b && b != d && a != d) st<u32>(c, arr + 4 * k++, t);
    }
    if (k == 0) {
        rp_free(c, addr_of::RpBuildMeshGenerateTriStrip, arr);
        return ret(c, rpMeshEmptyHeader);
    }
    call(c, addr_of::RpBuildMeshGenerateTriStrip, addr_of::qsort, arr, k, 4u, addr_of::_rpBuildMeshTriangleCompare);
    auto mat = [&](u32 i) { return BT::material.get(c, ld<u32>(c, arr + 4 * i)); };
    std::vector<u32> starts{0};
    for (u32 i = 1; i < k; i++)
        if (mat(i) != mat(i - 1)) starts.push_back(i);
    const u32 r = (u32)starts.size();
    starts.push_back(k);
    const u64 header_bytes = 16 + 12ull * r + 12ull * k;
    u32 slots = r <= 0xFFFF ? rp_alloc(c, addr_of::RpBuildMeshGenerateTriStrip, 4 * r, WORK_HINT) : 0;
    bool ok = slots != 0;
    u32 made = 0;
    for (; ok && made < r; made++) {
        u32 M = call<u32>(c, addr_of::RpBuildMeshGenerateTriStrip, addr_of::_rpTriStripMeshCreate,
                          arr + 4 * starts[made], starts[made + 1] - starts[made]);
        st<u32>(c, slots + 4 * made, M);
        if (M == 0) {
            ok = false;
            break;
        }
        call(c, addr_of::RpBuildMeshGenerateTriStrip, RpTriStripGeneratorData::stripFinder.get(c, D), M,
             RpTriStripGeneratorData::data.get(c, D));
        preempt(c);
    }
    u32 h = ok && header_bytes <= 0xFFFFFFFFull
                ? rp_alloc(c, addr_of::RpBuildMeshGenerateTriStrip, (u32)header_bytes, KEEP_HINT)
                : 0;
    if (h) {
        H::flags.set(c, h, rpMESHHEADERTRISTRIP);
        H::numMeshes.set(c, h, (u16)r);
        H::serialNum.set(c, h, 0);
        H::totalIndicesInMesh.set(c, h, 0);
        H::firstMeshOffset.set(c, h, 0);
        u32 cursor = h + RP_MESH_HEADER_SIZE + RP_MESH_SIZE * r;
        for (u32 j = 0; j < r; j++) {
            u32 m = h + RP_MESH_HEADER_SIZE + RP_MESH_SIZE * j;
            ME::indices.set(c, m, cursor);
            ME::numIndices.set(c, m, 0);
            ME::material.set(c, m, mat(starts[j]));
            call(c, addr_of::RpBuildMeshGenerateTriStrip, addr_of::_rpTriStripMeshWriteIndices,
                 ld<u32>(c, slots + 4 * j), m, D);
            u32 cnt = ME::numIndices.get(c, m);
            H::totalIndicesInMesh.set(c, h, H::totalIndicesInMesh.get(c, h) + cnt);
            cursor += 2 * cnt;
        }
        if (u32 g = rp_realloc(c, addr_of::RpBuildMeshGenerateTriStrip, h, cursor - h, KEEP_HINT)) h = g;
        cursor = h + RP_MESH_HEADER_SIZE + RP_MESH_SIZE * r;
        for (u32 j = 0; j < r; j++) {
            u32 m = h + RP_MESH_HEADER_SIZE + RP_MESH_SIZE * j;
            ME::indices.set(c, m, cursor);
            cursor += 2 * ME::numIndices.get(c, m);
        }
    }
    if (slots) {
        for (u32 j = 0; j < made && j < r; j++)
            if (u32 M = ld<u32>(c, slots + 4 * j)) rp_free(c, addr_of::RpBuildMeshGenerateTriStrip, M);
        rp_free(c, addr_of::RpBuildMeshGenerateTriStrip, slots);
    }
    rp_free(c, addr_of::RpBuildMeshGenerateTriStrip, arr);
    ret(c, h);
}

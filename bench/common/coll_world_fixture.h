// The collision benchmarks' world: 16 sectors of 256 small triangles each
// over [0, 16] x [0, 4] x [0, 4], each sector with a tree of median splits,
// a sector tree over them, and 1,000 segments; the host keeps every
// triangle and segment for its brute-force loops. Guest memory, the
// function table (with the hit counter at CB) and the engine's memory
// functions are set up once, on first use. Included by one file of each
// benchmark program.
#pragma once
#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <vector>

#include "game/main/rw/collision/rpcollision.h"
#include "game/main/rw/core/rwcore.h"
#include "bench/common/machine_start.h"

namespace {

constexpr u32 WORLD = 0x00A00000, SEGS = 0x00B00000, CB = 0x00011F00;
// Offset of the tree pointer inside a sector record. The constructor gives the same offset to the
// engine, and it lies within the 0x200 bytes that sector() takes.
constexpr u32 SECTOR_TREE = 0x180;
constexpr int SECTORS = 16, PER_SECTOR = 256, SEGMENTS = 1000;
using V = std::array<float, 3>;

u32 hits_seen = 0;
// Counts in a host variable and hands its third argument back as the result.
void count_hit(EeCtx* c) {
    hits_seen++;
    ret(c, arg(c, 2));
}

// c points into the object itself and the function table in force points into table, so a World
// must not be copied or moved.
struct World {
    EeCtx ctx{};
    EeCtx* c = &ctx;
    std::vector<FuncTabEntry> table;
    std::vector<std::array<V, 3>> tris;  // every triangle, for the host loop
    std::vector<std::array<V, 2>> segs;
    u32 next = WORLD + 0x1000;

    // Hands out guest memory upwards in steps of 16 bytes, so 24 bytes use 32. The world takes
    // 189,408 bytes in all, which fits between WORLD + 0x1000 and SEGS.
    u32 take(u32 n) {
        u32 a = next;
        next += (n + 15) & ~15u;
        return a;
    }
    void put(u32 a, V v) {
        for (int i = 0; i < 3; i++) st<float>(c, a + 4 * i, v[i]);
    }

    // A sector of triangles over [x0, x0 + 1] x [0, 4] x [0, 4], each a
    // small triangle facing -x, with a tree of median splits, no map.
    u32 sector(float x0, std::mt19937& g) {
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        std::vector<std::array<V, 3>> t;
        for (int i = 0; i < PER_SECTOR; i++) {
            float x = x0 + u(g), y = 4 * u(g), z = 4 * u(g);
            t.push_back({V{x, y, z}, V{x, y, z + 0.3f}, V{x, y + 0.3f, z}});
        }
        u32 s = take(0x200), verts = take(12 * 3 * PER_SECTOR), polys = take(8 * PER_SECTOR);
        st<s32>(c, s, -1);
        // Tree: recursive halving along the longest axis of the centroids.
        struct Node { int l = -1, r = -1; u32 first = 0, count = 0; int axis = 0; float lv = 0, rv = 0; };
        std::vector<Node> nodes;
        // Sorts t in place, so each leaf is a run of neighbouring triangles given by first and
        // count. Nodes are reached by index because the recursion grows the vector and may move
        // its elements.
        std::function<int(int, int)> build = [&](int lo, int hi) -> int {
            int me = (int)nodes.size();
            nodes.push_back({});
            // 256 triangles halve six times into 64 leaves of 4, which leaves 63 splits.
            if (hi - lo <= 4) {
                nodes[me].first = (u32)lo, nodes[me].count = (u32)(hi - lo);
                return me;
            }
            // The first vertex stands in for the centroid. The triangles share one shape, so the
            // two differ by a fixed offset and sort alike.
            V mn{1e30f, 1e30f, 1e30f}, mx{-1e30f, -1e30f, -1e30f};
            for (int i = lo; i < hi; i++)
                for (int a = 0; a < 3; a++) mn[a] = std::min(mn[a], t[i][0][a]), mx[a] = std::max(mx[a], t[i][0][a]);
            int axis = 0;
            for (int a = 1; a < 3; a++)
                if (mx[a] - mn[a] > mx[axis] - mn[axis]) axis = a;
            std::sort(t.begin() + lo, t.begin() + hi, [&](auto& p, auto& q) { return p[0][axis] < q[0][axis]; });
            int mid = (lo + hi) / 2;
            // The bounds use all three vertices, so the halves may overlap: a left triangle
            // starting at y 2.0 reaches 2.3, while the right half may begin at 2.1.
            float lv = -1e30f, rv = 1e30f;
            for (int i = lo; i < mid; i++)
                for (auto& v : t[i]) lv = std::max(lv, v[axis]);
            for (int i = mid; i < hi; i++)
                for (auto& v : t[i]) rv = std::min(rv, v[axis]);
            nodes[me].axis = axis, nodes[me].lv = lv, nodes[me].rv = rv;
            int l = build(lo, mid);
            nodes[me].l = l;
            int r = build(mid, hi);
            nodes[me].r = r;
            return me;
        };
        build(0, PER_SECTOR);
        std::vector<int> split_of(nodes.size(), -1);
        int ns = 0;
        for (size_t i = 0; i < nodes.size(); i++)
            if (nodes[i].l >= 0) split_of[i] = ns++;
        // Runs after build(), since the leaves' ranges refer to the sorted order.
        for (int i = 0; i < PER_SECTOR; i++) {
            for (int k = 0; k < 3; k++) put(verts + 12 * (3 * i + k), t[i][k]);
            for (int k = 0; k < 3; k++) st<u16>(c, polys + 8 * i + 2 * k, (u16)(3 * i + k));
            tris.push_back(t[i]);
        }
        st<u32>(c, s + 4, polys);
        st<u32>(c, s + 8, verts);
        st<u16>(c, s + 132, PER_SECTOR);
        u32 box = take(24);
        // The upper corner comes first. 4.3 is the highest start, 4, plus the triangle's side of
        // 0.3.
        put(box, {x0 + 1, 4.3f, 4.3f}), put(box + 12, {x0, 0, 0});
        put(s + 72, {x0 + 1, 4.3f, 4.3f}), put(s + 84, {x0, 0, 0});
        u32 tree = call<u32>(c, 0, _rpCollTreeCreate, PER_SECTOR, ns, box, 0u);
        u32 sp = RpCollTree::splits.get(c, tree);
        for (size_t i = 0; i < nodes.size(); i++) {
            if (nodes[i].l < 0) continue;
            u32 r = sp + 16u * (u32)split_of[i];
            // Fills one 8-byte half of a split. 0xFF marks a child that is a split and is followed
            // by its number; otherwise the byte is the leaf's triangle count, at most 4, followed
            // by its first triangle.
            auto group = [&](u32 gp, int ch) {
                if (nodes[ch].l >= 0) st<u8>(c, gp + 1, 0xFF), st<u16>(c, gp + 2, (u16)split_of[ch]);
                else st<u8>(c, gp + 1, (u8)nodes[ch].count), st<u16>(c, gp + 2, (u16)nodes[ch].first);
            };
            // The type byte is the axis's byte offset in a vector, with the low bit set for the
            // left half: axis 2 gives 9 and 8.
            st<u8>(c, r, (u8)(4 * nodes[i].axis | 1)), st<u8>(c, r + 8, (u8)(4 * nodes[i].axis));
            group(r, nodes[i].l), group(r + 8, nodes[i].r);
            st<float>(c, r + 4, nodes[i].lv), st<float>(c, r + 12, nodes[i].rv);
        }
        st<u32>(c, s + SECTOR_TREE, tree);
        return s;
    }
    // Needs lo < hi. Sector i starts at x = i, so a range splits at its middle index: 0 to 16
    // gives a plane at x = 8. No triangle crosses it, so both bounds equal the plane.
    u32 tree_of(int lo, int hi, std::vector<u32>& secs) {
        if (hi - lo == 1) return secs[lo];
        int mid = (lo + hi) / 2;
        u32 p = take(24);
        st<s32>(c, p, 0);
        st<float>(c, p + 4, (float)mid);
        st<u32>(c, p + 8, tree_of(lo, mid, secs));
        st<u32>(c, p + 12, tree_of(mid, hi, secs));
        st<float>(c, p + 16, (float)mid);
        st<float>(c, p + 20, (float)mid);
        return p;
    }

    World() {
        bench_machine_start(c, table, {FuncTabEntry{CB, SIZE_UNKNOWN, count_hit, "count_hit"}});
        // Must come after the machine start, which clears guest memory, and before sector()
        // creates the trees.
        call(c, 0, _rwMemoryOpen, 0u);  // the engine's allocate and free functions
        rpCollisionSectorOffset.set(c, SECTOR_TREE);
        const float consts[] = {0.0f, 1.0f, 1e-4f, 1e-4f, 0.0f, 0.0f};
        for (u32 i = 0; i < 6; i++) st<float>(c, 0x3C8DAC + 4 * i, consts[i]);
        // The fixed seed gives the same triangles and segments on each run.
        std::mt19937 g(5);
        std::vector<u32> secs;
        for (int i = 0; i < SECTORS; i++) secs.push_back(sector((float)i, g));
        st<u32>(c, WORLD + 28, tree_of(0, SECTORS, secs));
        std::uniform_real_distribution<float> ux(0.0f, (float)SECTORS), uy(0.0f, 4.0f);
        for (int i = 0; i < SEGMENTS; i++) {
            // Segments run mainly along x, across the triangles' planes. One starting at x = 3.5
            // ends at 5.5 and passes through sectors 3, 4 and 5.
            V a{ux(g), uy(g), uy(g)}, b{a[0] + 2.0f, a[1] + 0.1f, a[2] - 0.1f};
            segs.push_back({a, b});
            put(SEGS + 32 * i, a), put(SEGS + 32 * i + 12, b);
            st<s32>(c, SEGS + 32 * i + 24, 1);
        }
    }
};

// Built on the first call and never freed, so the context and function table stay valid until the
// program ends.
World& world() {
    static World* w = new World();
    return *w;
}

}  // namespace

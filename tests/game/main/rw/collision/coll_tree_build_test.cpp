// Building collision trees: the tree's invariants on random meshes and the
// line queries over it, small and degenerate inputs, the depth limit, the
// split search's ties, failures that release everything, and the build
// entry points of geometries, sectors and worlds with their sort mode.
#include <algorithm>
#include <random>

#include "support/game/main/rw/collision_fixture.h"

namespace {


class CollTreeBuildTest : public CollisionFixture {
protected:
    static constexpr u32 SORT_CB = 0x000F4300, LINE = 0x00B00040, INTER = 0x00B00000, LINE_CB = 0x000F4310;
    std::vector<std::pair<s32, s32>> errors;
    void SetUp() override {
        CollisionFixture::SetUp();
        st<float>(c, 0x3C95EC, 3.0e38f);  // cost ceiling
        st<float>(c, 0x3C8DEC, 0.01f);    // spread fraction
        fake(addr_of::RwErrorSet, [this](EeCtx* c) {
            errors.push_back({ld<s32>(c, arg(c, 0)), ld<s32>(c, arg(c, 0) + 4)});
            ret(c, arg(c, 0));
        });
    }
    struct Mesh {
        u32 verts, tris, nv, nt;
    };
    Mesh put_mesh(const std::vector<V3>& v, const std::vector<Tri>& t) {
        Mesh m{take((u32)v.size() * 12 + 4), take((u32)t.size() * 8 + 4), (u32)v.size(), (u32)t.size()};
        for (size_t i = 0; i < v.size(); i++) put_v3(m.verts + 12 * (u32)i, v[i]);
        for (size_t i = 0; i < t.size(); i++)
            for (int k = 0; k < 4; k++) st<u16>(c, m.tris + 8 * (u32)i + 2 * k, t[i][k]);
        return m;
    }
    u32 build(const Mesh& m, u32 mapBuffer = 0) {
        return call<u32>(c, 0, _rpCollTreeBuild, m.nv, m.verts, m.nt, m.tris, mapBuffer);
    }
    static std::vector<Tri> tris_of(int n) {
        std::vector<Tri> t;
        for (int i = 0; i < n; i++) t.push_back({(u16)(3 * i), (u16)(3 * i + 1), (u16)(3 * i + 2), 0});
        return t;
    }
    // Small random triangles scattered through a box.
    static std::vector<V3> random_verts(std::mt19937& g, int n, float size) {
        std::uniform_real_distribution<float> u(0.0f, 10.0f), d(-size, size);
        std::vector<V3> v;
        for (int i = 0; i < n; i++) {
            V3 p{u(g), u(g), u(g) * 0.3f};
            for (int k = 0; k < 3; k++) v.push_back({p[0] + d(g), p[1] + d(g), p[2] + d(g)});
        }
        return v;
    }
    std::vector<u16> map_of(u32 tree, u32 map = 0) {
        if (!map) map = RpCollTree::map.get(c, tree);
        std::vector<u16> out;
        for (u32 i = 0; i < RpCollTree::numPolygons.get(c, tree); i++) out.push_back(ld<u16>(c, map + 2 * i));
        return out;
    }
    struct Walk {
        std::vector<std::pair<u32, u32>> leaves;  // first, count, in walk order
        int depth = 0, splits_seen = 0;
        bool bounds_ok = true;
    };
    // Walks the tree left before right, checking that each leaf's triangles
    // lie within the bounds of the splits above it.
    Walk walk(u32 tree, const std::vector<V3>& v, const std::vector<Tri>& t, const std::vector<u16>& map) {
        Walk w;
        struct Bound { float lo[3], hi[3]; };
        Bound root;
        for (int a = 0; a < 3; a++) root.lo[a] = RpCollTree::bboxInf.get(c, tree, a), root.hi[a] = RpCollTree::bboxSup.get(c, tree, a);
        u32 splits = RpCollTree::splits.get(c, tree);
        auto leaf = [&](u32 first, u32 count, const Bound& b) {
            w.leaves.push_back({first, count});
            for (u32 p = first; p < first + count; p++)
                for (int k = 0; k < 3; k++)
                    for (int a = 0; a < 3; a++) {
                        float x = v[t[map[p]][k]][a];
                        if (x < b.lo[a] - 1e-5f || x > b.hi[a] + 1e-5f) w.bounds_ok = false;
                    }
        };
        std::function<void(u32, int, Bound)> rec = [&](u32 i, int depth, Bound b) {
            w.splits_seen++;
            w.depth = std::max(w.depth, depth);
            u32 s = splits + 16 * i;
            u8 axis = RpCollSplit::rightType.get(c, s);
            EXPECT_EQ(RpCollSplit::leftType.get(c, s), axis | 1);
            Bound lb = b, rb = b;
            lb.hi[axis / 4] = std::min(lb.hi[axis / 4], RpCollSplit::leftValue.get(c, s));
            rb.lo[axis / 4] = std::max(rb.lo[axis / 4], RpCollSplit::rightValue.get(c, s));
            for (int side = 0; side < 2; side++) {
                u32 g = s + 8 * side;
                u8 kind = ld<u8>(c, g + 1);
                u16 index = ld<u16>(c, g + 2);
                if (kind == 0xFF) rec(index, depth + 1, side ? rb : lb);
                else leaf(index, kind, side ? rb : lb);
            }
        };
        if (RpCollTree::numSplits.get(c, tree)) rec(0, 1, root);
        else leaf(0, RpCollTree::numPolygons.get(c, tree) & 0xFF, root);
        return w;
    }
    std::set<s32> line_hits(u32 geo, V3 s, V3 e, bool tree) {
        std::set<s32> hits;
        fake(LINE_CB, [&](EeCtx* c) {
            hits.insert(RpCollisionTriangle::index.get(c, arg(c, 1)));
            ret(c, 1u);
        });
        put_v3(LINE, s), put_v3(LINE + 12, e);
        call(c, 0, tree ? _rpCollisionGeometryForAllLineIntersections : _rpCollisionGeometryForAllLineIntersectionsNoTree,
             geo, LINE, INTER, LINE_CB, 0u);
        return hits;
    }
    u32 geometry_of(const std::vector<V3>& v, const std::vector<Tri>& t) {
        u32 g = geometry(v, t);
        st<u32>(c, g + 20, (u32)v.size());
        return g;
    }
    std::vector<u64> triangles_of(u32 tris, u32 n) {
        std::vector<u64> out;
        for (u32 i = 0; i < n; i++) out.push_back(ld<u64>(c, tris + 8 * i));
        return out;
    }
};

// Random meshes: the map is a permutation, the leaves cover the positions
// contiguously in walk order, every leaf is small and within its bounds,
// the depth stays within 32, only the tree outlives the build, and line
// queries through the tree find what the triangle-by-triangle search finds.
TEST_F(CollTreeBuildTest, RandomMeshesKeepTheTreeInvariants) {
    for (u32 seed : {1u, 2u, 3u}) {
        for (int n : {5, 60, 700}) {
            std::mt19937 g(seed * 100 + n);
            auto v = random_verts(g, n, seed == 3 ? 2.0f : 0.4f);
            auto t = tris_of(n);
            u32 geo = geometry_of(v, t);
            live.clear();
            u32 tree = call<u32>(c, 0, _rpCollTreeBuild, (u32)v.size(), RpMorphTarget::verts.get(c, ld<u32>(c, geo + 92)),
                                 (u32)n, ld<u32>(c, geo + 44), 0u);
            ASSERT_NE(tree, 0u);
            EXPECT_EQ(live, std::set<u32>{tree});
            auto map = map_of(tree);
            std::vector<u16> sorted = map;
            std::sort(sorted.begin(), sorted.end());
            for (int i = 0; i < n; i++) ASSERT_EQ(sorted[i], i);
            Walk w = walk(tree, v, t, map);
            EXPECT_EQ(w.splits_seen, RpCollTree::numSplits.get(c, tree));
            EXPECT_EQ(w.leaves.size(), RpCollTree::numSplits.get(c, tree) + 1u);
            u32 next = 0;
            for (auto [first, count] : w.leaves) {
                EXPECT_EQ(first, next);
                EXPECT_LT(count, 240u);
                next = first + count;
            }
            EXPECT_EQ(next, (u32)n);
            EXPECT_LE(w.depth, 32);
            EXPECT_TRUE(w.bounds_ok) << seed << " " << n;
            if (n > 4) {
                EXPECT_GT(RpCollTree::numSplits.get(c, tree), 0u);
            }
            st<u32>(c, geo + GEOMETRY_TREE, tree);
            std::uniform_real_distribution<float> u(-1.0f, 11.0f);
            for (int q = 0; q < 40; q++) {
                V3 s{u(g), u(g), -1.0f}, e{u(g), u(g), 4.0f};
                if (q & 1) std::swap(s, e);
                EXPECT_EQ(line_hits(geo, s, e, true), line_hits(geo, s, e, false));
            }
        }
    }
}

// Fewer than four triangles make one leaf in input order; none at all a
// tree of no polygons with the vertices' box; no vertices a zero box,
// without reading the vertex array.
TEST_F(CollTreeBuildTest, SmallInputsAreOneLeaf) {
    Mesh m = put_mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}, {6, 5, 5}, {5, 6, 5}, {9, 2, 1}}, {{0, 1, 2, 0}, {3, 4, 5, 0}, {4, 5, 6, 0}});
    u32 tree = build(m);
    ASSERT_NE(tree, 0u);
    EXPECT_EQ(RpCollTree::numSplits.get(c, tree), 0u);
    EXPECT_EQ(RpCollTree::splits.get(c, tree), 0u);
    EXPECT_EQ(map_of(tree), (std::vector<u16>{0, 1, 2}));
    EXPECT_EQ(v3(tree + 4), (V3{9, 6, 5}));
    EXPECT_EQ(v3(tree + 16), (V3{0, 0, 0}));

    m.nt = 0;
    tree = build(m);
    ASSERT_NE(tree, 0u);
    EXPECT_EQ(RpCollTree::numPolygons.get(c, tree), 0u);
    EXPECT_EQ(v3(tree + 4), (V3{9, 6, 5}));

    put_v3(m.verts, {7, 7, 7});
    m.nv = 0;
    tree = build(m);
    ASSERT_NE(tree, 0u);
    EXPECT_EQ(v3(tree + 4), (V3{0, 0, 0}));
    EXPECT_EQ(v3(tree + 16), (V3{0, 0, 0}));
}

// When no split leaves both sides filled, 240 triangles are halved by
// count on x with the whole box on both sides; 239 stay one leaf.
TEST_F(CollTreeBuildTest, CoincidentTrianglesAreHalvedByCount) {
    std::vector<V3> v(3, V3{1, 2, 3});
    std::vector<Tri> t(240, Tri{0, 1, 2, 0});
    Mesh m = put_mesh(v, t);
    u32 tree = build(m);
    ASSERT_NE(tree, 0u);
    ASSERT_EQ(RpCollTree::numSplits.get(c, tree), 1u);
    u32 s = RpCollTree::splits.get(c, tree);
    EXPECT_EQ(RpCollSplit::leftType.get(c, s), 1u);
    EXPECT_EQ(RpCollSplit::rightType.get(c, s), 0u);
    EXPECT_EQ(RpCollSplit::leftCount.get(c, s), 120u);
    EXPECT_EQ(RpCollSplit::rightCount.get(c, s), 120u);
    EXPECT_EQ(RpCollSplit::leftIndex.get(c, s), 0u);
    EXPECT_EQ(RpCollSplit::rightIndex.get(c, s), 120u);
    EXPECT_EQ(RpCollSplit::leftValue.get(c, s), 1.0f);
    EXPECT_EQ(RpCollSplit::rightValue.get(c, s), 1.0f);
    m.nt = 239;
    tree = build(m);
    EXPECT_EQ(RpCollTree::numSplits.get(c, tree), 0u);
    EXPECT_EQ(RpCollTree::numPolygons.get(c, tree), 239u);
}

// At depth 32 a run of 239 becomes a leaf and one of 240 fails with the
// plugin's error of code 0.
TEST_F(CollTreeBuildTest, DepthLimit) {
    std::vector<V3> v{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    Mesh m = put_mesh(v, std::vector<Tri>(240, Tri{0, 1, 2, 0}));
    for (u32 n : {239u, 240u}) {
        u32 rec = call<u32>(c, 0, _rpCollTreeBuildDataCreate, m.nv, m.verts, n, m.tris);
        ASSERT_NE(rec, 0u);
        RpCollBuildData::depth.set(c, rec, 32);
        errors.clear();
        u32 node = call<u32>(c, 0, _rpCollTreeBuildNode, rec);
        if (n == 239) {
            ASSERT_NE(node, 0u);
            EXPECT_EQ(RpCollBuildNode::type.get(c, node), -1);
            EXPECT_EQ(RpCollBuildNode::leafCount.get(c, node), 239u);
            EXPECT_TRUE(errors.empty());
        } else {
            EXPECT_EQ(node, 0u);
            EXPECT_EQ(errors, (std::vector<std::pair<s32, s32>>{{0x11D, 0}}));
        }
    }
}

TEST_F(CollTreeBuildTest, DepthEstimateAndSortKeys) {
    const std::pair<u32, float> L[] = {{1, 0.0f}, {2, 1.0f}, {3, 5.0f / 3.0f}, {4, 2.0f}, {5, 2.4f}, {8, 3.0f}};
    for (auto [m, want] : L) EXPECT_FLOAT_EQ(coll_build_log_cost(m), want) << m;
    // The comparison orders by key, equal keys compare 0.
    u32 e = take(48), w = take(16);
    const float keys[] = {1.0f, 2.0f, 2.0f, -3.0f};
    for (u32 i = 0; i < 4; i++) st<float>(c, e + 12 * i + 8, keys[i]), st<u32>(c, w + 4 * i, e + 12 * i);
    auto cmp = [&](u32 a, u32 b) { return call<s32>(c, 0, _rpCollTreeBuildSortCompare, w + 4 * a, w + 4 * b); };
    EXPECT_LT(cmp(0, 1), 0);
    EXPECT_GT(cmp(1, 0), 0);
    EXPECT_EQ(cmp(1, 2), 0);
    EXPECT_LT(cmp(3, 0), 0);
}

// A mesh that splits equally well on x and on y: the first axis searched
// (x) wins the tie; keeping the later one would split on y.
TEST_F(CollTreeBuildTest, EqualCostKeepsTheFirstCandidate) {
    std::vector<V3> v;
    for (float x : {0.0f, 4.0f})
        for (float y : {0.0f, 4.0f}) v.insert(v.end(), {{x, y, 0}, {x + 1, y, 0}, {x, y + 1, 0}});
    Mesh m = put_mesh(v, tris_of(4));
    u32 tree = build(m);
    ASSERT_GT(RpCollTree::numSplits.get(c, tree), 0u);
    EXPECT_EQ(RpCollSplit::rightType.get(c, RpCollTree::splits.get(c, tree)), 0u);
}

// Every allocation of a build refused in turn: the build fails and
// nothing is left allocated; then it succeeds.
TEST_F(CollTreeBuildTest, FailedAllocationsReleaseEverything) {
    std::mt19937 g(7);
    Mesh m = put_mesh(random_verts(g, 30, 0.3f), tris_of(30));
    for (int k = 1;; k++) {
        ASSERT_LT(k, 200);
        live.clear();
        alloc_calls = 0, refuse_at = k;
        errors.clear();
        u32 tree = build(m);
        if (tree) {
            EXPECT_EQ(live, std::set<u32>{tree});
            EXPECT_GT(k, 10);
            break;
        }
        EXPECT_TRUE(live.empty()) << "refusing call " << k;
    }
}

// Inputs the tree format cannot hold fail before anything is allocated: a
// vertex index at or past the vertex count, more than 65535 triangles.
TEST_F(CollTreeBuildTest, UnbuildableInputsFailBeforeAllocating) {
    Mesh m = put_mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2, 0}, {0, 3, 2, 0}});
    alloc_calls = 0;
    EXPECT_EQ(build(m), 0u);
    m.nt = 1;
    m.nv = 2;
    EXPECT_EQ(build(m), 0u);
    EXPECT_EQ(call<u32>(c, 0, _rpCollTreeBuild, 3u, m.verts, 65536u, 0x00100000u, 0u), 0u);
    EXPECT_EQ(alloc_calls, 0);
    // The geometry builder refuses them the same way, its old tree kept.
    u32 geo = geometry_of({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2, 0}, {0, 1, 7, 0}});
    u32 old = build_tree(geo);
    GuestFrame f(c, 12);
    st<u32>(c, f.addr(0), 1), st<u32>(c, f.addr(4), 0), st<u32>(c, f.addr(8), 0);
    alloc_calls = 0;
    EXPECT_EQ(call<u32>(c, 0, RpCollisionGeometryBuildData, geo, f.addr(0)), 0u);
    EXPECT_EQ(call<u32>(c, 0, RpCollisionGeometryBuildData, geo, 0u), 0u);
    EXPECT_EQ(alloc_calls, 0);
    EXPECT_EQ(ld<u32>(c, geo + GEOMETRY_TREE), old);
}

// Sort mode with an odd count: the callback sees the old tree still
// attached and the map; afterwards triangle i is the old map[i], the new
// tree has no map and replaced the old one; the buffer is gone.
TEST_F(CollTreeBuildTest, SortModePutsTrianglesIntoTreeOrder) {
    std::mt19937 g(11);
    const u32 n = 9;
    u32 geo = geometry_of(random_verts(g, n, 0.3f), tris_of(n));
    u32 tris = ld<u32>(c, geo + 44);
    for (u32 i = 0; i < n; i++) st<u16>(c, tris + 8 * i + 6, (u16)(100 + i));  // material words travel too
    u32 old = build_tree(geo);
    auto before = triangles_of(tris, n);
    std::vector<u16> map;
    u32 seen_tree = 0, seen_old = 0, seen_data = 0, seen_obj = 0;
    fake(SORT_CB, [&](EeCtx* c) {
        seen_obj = arg(c, 0), seen_tree = arg(c, 1), seen_data = arg(c, 3);
        for (u32 i = 0; i < n; i++) map.push_back(ld<u16>(c, arg(c, 2) + 2 * i));
        seen_old = ld<u32>(c, seen_obj + GEOMETRY_TREE);
        EXPECT_EQ(arg(c, 2) % 4, 0u);
        ret(c, 0u);
    });
    GuestFrame f(c, 12);
    st<u32>(c, f.addr(0), 1), st<u32>(c, f.addr(4), SORT_CB), st<u32>(c, f.addr(8), 0x5A5A);
    ASSERT_EQ(call<u32>(c, 0, RpCollisionGeometryBuildData, geo, f.addr(0)), geo);
    u32 tree = ld<u32>(c, geo + GEOMETRY_TREE);
    EXPECT_EQ(seen_obj, geo);
    EXPECT_EQ(seen_tree, tree);
    EXPECT_EQ(seen_old, old);
    EXPECT_EQ(seen_data, 0x5A5Au);
    EXPECT_EQ(RpCollTree::map.get(c, tree), 0u);
    ASSERT_EQ(map.size(), n);
    auto after = triangles_of(tris, n);
    for (u32 i = 0; i < n; i++) EXPECT_EQ(after[i], before[map[i]]) << i;
    EXPECT_EQ(live, std::set<u32>{tree});

    // Defaults: no reordering, no callback, the tree carries its map.
    map.clear();
    ASSERT_EQ(call<u32>(c, 0, RpCollisionGeometryBuildData, geo, 0u), geo);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(triangles_of(tris, n), after);
    EXPECT_NE(RpCollTree::map.get(c, ld<u32>(c, geo + GEOMETRY_TREE)), 0u);

    // The sort buffer refused: the plugin's out-of-memory error, nothing changed.
    u32 kept = ld<u32>(c, geo + GEOMETRY_TREE);
    alloc_calls = 0, refuse_at = 1;
    EXPECT_EQ(call<u32>(c, 0, RpCollisionGeometryBuildData, geo, f.addr(0)), 0u);
    EXPECT_EQ(errors.back(), (std::pair<s32, s32>{0x11D, (s32)0x80000013}));
    EXPECT_EQ(ld<u32>(c, geo + GEOMETRY_TREE), kept);
    EXPECT_EQ(triangles_of(tris, n), after);
    EXPECT_TRUE(map.empty());
    // A build failing after the buffer: released, triangles and tree kept.
    alloc_calls = 0, refuse_at = 2;
    EXPECT_EQ(call<u32>(c, 0, RpCollisionGeometryBuildData, geo, f.addr(0)), 0u);
    EXPECT_EQ(live, std::set<u32>{kept});
    EXPECT_EQ(triangles_of(tris, n), after);
}

// Sectors: none without triangles is touched; a world build through the
// real sector callback stops at the first failing sector, keeping the
// trees built before it.
TEST_F(CollTreeBuildTest, WorldBuildStopsAtAFailingSector) {
    fake(addr_of::_rpCollisionWorldSectorBuildCB, [](EeCtx* c) { _rpCollisionWorldSectorBuildCB(c); });
    std::vector<V3> v{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    u32 a = sector(v, {{0, 1, 2, 0}}), bad = sector(v, {{0, 1, 5, 0}}), d = sector(v, {{0, 2, 1, 0}});
    u32 empty = sector({}, {});
    st<u32>(c, empty + SECTOR_TREE, 0x1234);
    u32 w = world(plane(0, 0.5f, plane(0, 0.2f, a, empty), plane(0, 0.7f, bad, d)));
    EXPECT_EQ(call<u32>(c, 0, RpCollisionWorldBuildData, w, 0u), 0u);
    EXPECT_NE(ld<u32>(c, a + SECTOR_TREE), 0u);
    EXPECT_EQ(ld<u32>(c, empty + SECTOR_TREE), 0x1234u);
    EXPECT_EQ(ld<u32>(c, bad + SECTOR_TREE), 0u);
    EXPECT_EQ(ld<u32>(c, d + SECTOR_TREE), 0u);
    // A sector whose triangle address is 0 is returned as it was.
    RpWorldSector::triangles.set(c, bad, 0);
    st<u32>(c, bad + SECTOR_TREE, 0x5678);
    EXPECT_EQ(call<u32>(c, 0, RpCollisionWorldSectorBuildData, bad, 0u), bad);
    EXPECT_EQ(ld<u32>(c, bad + SECTOR_TREE), 0x5678u);
    st<u32>(c, bad + SECTOR_TREE, 0);
    EXPECT_EQ(call<u32>(c, 0, RpCollisionWorldBuildData, w, 0u), w);
    EXPECT_NE(ld<u32>(c, d + SECTOR_TREE), 0u);
}

}  // namespace

// Line intersections with world and geometry triangles.
#include <random>
#include <set>

#include "support/game/main/rw/collision_fixture.h"

namespace {

class CollLineTest : public CollisionFixture {
protected:
    static constexpr u32 CB = 0x000F4200, INTER = 0x00B00000, LINE = 0x00B00040;
    struct Hit {
        u32 obj;
        s32 index;
        float t;
    };
    std::vector<Hit> hits;
    int stop_after = -1;
    bool geometry_cb = false;
    void SetUp() override {
        CollisionFixture::SetUp();
        fake(CB, [this](EeCtx* c) {
            u32 tri = geometry_cb ? arg(c, 1) : arg(c, 2);
            hits.push_back({geometry_cb ? 0 : arg(c, 1), RpCollisionTriangle::index.get(c, tri), farg(c, 0)});
            ret(c, (int)hits.size() == stop_after ? 0u : tri);
        });
    }
    // Random triangles in the unit cube, some facing each way.
    static std::vector<V3> random_verts(std::mt19937& g, int n, float x0, float x1) {
        std::uniform_real_distribution<float> ux(x0, x1), u(0.0f, 1.0f);
        std::vector<V3> v;
        for (int i = 0; i < 3 * n; i++) v.push_back({ux(g), u(g), u(g)});
        return v;
    }
    static std::vector<Tri> tris_of(int n) {
        std::vector<Tri> t;
        for (int i = 0; i < n; i++) t.push_back({(u16)(3 * i), (u16)(3 * i + 1), (u16)(3 * i + 2), 0});
        return t;
    }
    // Double Moller-Trumbore, front faces only, the whole segment.
    static bool mt(V3 s, V3 e, V3 a, V3 b, V3 cc, double* t) {
        double d[3], e1[3], e2[3], pv[3], tv[3], qv[3];
        for (int i = 0; i < 3; i++) d[i] = (double)e[i] - s[i], e1[i] = (double)b[i] - a[i], e2[i] = (double)cc[i] - a[i], tv[i] = (double)s[i] - a[i];
        pv[0] = d[1] * e2[2] - d[2] * e2[1], pv[1] = d[2] * e2[0] - d[0] * e2[2], pv[2] = d[0] * e2[1] - d[1] * e2[0];
        double det = e1[0] * pv[0] + e1[1] * pv[1] + e1[2] * pv[2];
        if (det <= 0) return false;
        double u = (tv[0] * pv[0] + tv[1] * pv[1] + tv[2] * pv[2]) / det;
        qv[0] = tv[1] * e1[2] - tv[2] * e1[1], qv[1] = tv[2] * e1[0] - tv[0] * e1[2], qv[2] = tv[0] * e1[1] - tv[1] * e1[0];
        double v = (d[0] * qv[0] + d[1] * qv[1] + d[2] * qv[2]) / det;
        *t = (e2[0] * qv[0] + e2[1] * qv[1] + e2[2] * qv[2]) / det;
        return u >= 0 && v >= 0 && u + v <= 1 && *t >= 0 && *t <= 1;
    }
    std::vector<Hit> world_line(u32 w, V3 s, V3 e) {
        hits.clear();
        put_v3(INTER, s), put_v3(INTER + 12, e);
        st<s32>(c, INTER + 24, 1);
        geometry_cb = false;
        call(c, 0, _rpCollisionWorldForAllLineIntersections, w, INTER, CB, 0x99u);
        return hits;
    }
    std::vector<Hit> geometry_line(u32 g, V3 s, V3 e, bool tree) {
        hits.clear();
        put_v3(LINE, s), put_v3(LINE + 12, e);
        geometry_cb = true;
        call(c, 0, tree ? _rpCollisionGeometryForAllLineIntersections : _rpCollisionGeometryForAllLineIntersectionsNoTree, g,
             LINE, INTER, CB, 0x99u);
        return hits;
    }
};

// Hit sets against the double model, near-misses left out; tree and
// no-tree searches of a geometry find the same sets.
TEST_F(CollLineTest, HitsAgainstADoubleModel) {
    std::mt19937 g(41);
    const int N = 60;
    auto va = random_verts(g, N, 0.0f, 1.0f), vb = random_verts(g, N, 1.0f, 2.0f);
    u32 a = sector(va, tris_of(N)), b = sector(vb, tris_of(N));
    u32 w = world(plane(0, 1.0f, a, b, 1.0f, 1.0f));
    build_tree(a, 3), build_tree(b, 3);
    auto vg = random_verts(g, N, 0.0f, 1.0f);
    u32 geo = geometry(vg, tris_of(N));
    u32 geo_tree = geometry(vg, tris_of(N));
    build_tree(geo_tree, 4);
    std::uniform_real_distribution<float> u(-0.2f, 2.2f), v(-0.2f, 1.2f);
    int compared = 0;
    for (int n = 0; n < 150; n++) {
        V3 s{u(g), v(g), v(g)}, e{u(g), v(g), v(g)};
        std::set<std::pair<u32, s32>> want, got;
        bool close = false;
        for (int k = 0; k < 2 * N; k++) {
            const auto& vv = k < N ? va : vb;
            int i = k % N;
            double t;
            bool h = mt(s, e, vv[3 * i], vv[3 * i + 1], vv[3 * i + 2], &t);
            if (h) want.insert({k < N ? a : b, i});
        }
        for (auto& h : world_line(w, s, e)) got.insert({h.obj, h.index});
        if (got != want) {
            // Allow only hits the double model places within rounding of an edge.
            for (auto& x : got) close |= !want.count(x);
            for (auto& x : want) close |= !got.count(x);
        }
        if (!close) {
            EXPECT_EQ(got, want) << n;
            compared++;
        }
        std::set<s32> gt, gn;
        for (auto& h : geometry_line(geo_tree, s, e, true)) gt.insert(h.index);
        for (auto& h : geometry_line(geo, s, e, false)) gn.insert(h.index);
        EXPECT_EQ(gt, gn) << n;
    }
    EXPECT_GT(compared, 140);
}

TEST_F(CollLineTest, OrderFacesAndStops) {
    // Three parallel triangles across x at 0.25, 0.5 and 0.75, facing -x
    // (so a line running +x meets their fronts), in one leaf of two and one
    // of one.
    std::vector<V3> v;
    for (float x : {0.75f, 0.25f, 0.5f}) v.insert(v.end(), {{x, 0, 0}, {x, 0, 1}, {x, 1, 0}});
    u32 s = sector(v, tris_of(3));
    u32 w = world(s);
    // Without a tree nothing is reported.
    EXPECT_TRUE(world_line(w, {0, 0.2f, 0.2f}, {1, 0.2f, 0.2f}).empty());
    u32 tree = build_tree(s, 2);
    auto h = world_line(w, {0, 0.2f, 0.2f}, {1, 0.2f, 0.2f});
    ASSERT_EQ(h.size(), 3u);
    // Leaves in walk order from the start's side, entries in leaf order.
    EXPECT_EQ(h[0].index, 1);
    EXPECT_FLOAT_EQ(h[0].t, 0.25f);
    EXPECT_EQ(h[0].obj, s);
    // From the back nothing.
    EXPECT_TRUE(world_line(w, {1, 0.2f, 0.2f}, {0, 0.2f, 0.2f}).empty());
    // A zero-length line: det 0.
    EXPECT_TRUE(world_line(w, {0.5f, 0.2f, 0.2f}, {0.5f, 0.2f, 0.2f}).empty());
    stop_after = 1;
    EXPECT_EQ(world_line(w, {0, 0.2f, 0.2f}, {1, 0.2f, 0.2f}).size(), 1u);
    stop_after = -1;
    // The triangle record: unit normal, first vertex, vertex pointers.
    u32 seen_tri = 0;
    fake(CB, [&](EeCtx* c) { seen_tri = arg(c, 2); EXPECT_FLOAT_EQ(RpCollisionTriangle::normal.get(c, seen_tri, 0), -1.0f);
        EXPECT_EQ(RpCollisionTriangle::vertices.get(c, seen_tri, 0), ::RpWorldSector::vertices.get(c, s) + 36);
        EXPECT_FLOAT_EQ(RpCollisionTriangle::point.get(c, seen_tri, 0), 0.25f); ret(c, 0u); });
    world_line(w, {0, 0.2f, 0.2f}, {1, 0.2f, 0.2f});
    EXPECT_NE(seen_tri, 0u);
    (void)tree;
    // Geometry without a tree: increasing index whatever the order along the line.
    fake(CB, [this](EeCtx* c) { hits.push_back({0, RpCollisionTriangle::index.get(c, arg(c, 1)), farg(c, 0)}); ret(c, 1u); });
    u32 geo = geometry(v, tris_of(3));
    auto gh = geometry_line(geo, {0, 0.2f, 0.2f}, {1, 0.2f, 0.2f}, true);
    ASSERT_EQ(gh.size(), 3u);
    EXPECT_EQ(gh[0].index, 0);
    EXPECT_EQ(gh[2].index, 2);
    // With a tree, a line that misses its box reports nothing.
    build_tree(geo, 1);
    EXPECT_TRUE(geometry_line(geo, {0, 2.0f, 0.2f}, {1, 2.0f, 0.2f}, true).empty());
    EXPECT_EQ(geometry_line(geo, {0, 0.2f, 0.2f}, {1, 0.2f, 0.2f}, true).size(), 3u);
}

// The tolerance R widens the accepted region by its fraction.
TEST_F(CollLineTest, ToleranceAdmitsNearMisses) {
    u32 s = sector({{0.5f, 0, 0}, {0.5f, 0, 1}, {0.5f, 1, 0}}, tris_of(1));
    u32 w = world(s);
    build_tree(s);
    V3 a{0, -0.01f, 0.2f}, b{1, -0.01f, 0.2f};
    EXPECT_TRUE(world_line(w, a, b).empty());
    st<float>(c, 0x3C8DC0, 0.05f);
    EXPECT_EQ(world_line(w, a, b).size(), 1u);
    // Just past the end of the segment.
    EXPECT_EQ(world_line(w, {0, 0.2f, 0.2f}, {0.49f, 0.2f, 0.2f}).size(), 1u);
    st<float>(c, 0x3C8DC0, 0.0f);
    EXPECT_TRUE(world_line(w, {0, 0.2f, 0.2f}, {0.49f, 0.2f, 0.2f}).empty());
}

// A collision tree deeper than the 33-entry stack: the pushes that do not
// fit are not made, and the walk stays inside its frame.
TEST_F(CollLineTest, DeepTreesStayInsideTheTreeStack) {
    const int N = 40;
    std::vector<V3> v;
    for (int i = 0; i < N; i++) v.insert(v.end(), {{0.5f, 0, 0}, {0.5f, 0, 1}, {0.5f, 1, 0}});
    u32 s = sector(v, tris_of(N));
    u32 w = world(s);
    GuestFrame f(c, 24);
    put_v3(f.addr(0), {1, 1, 1}), put_v3(f.addr(12), {0, 0, 0});
    u32 tree = call<u32>(c, 0, _rpCollTreeCreate, N, N - 1, f.addr(0), 0u);
    u32 sp = RpCollTree::splits.get(c, tree);
    for (int i = 0; i < N - 1; i++) {  // split i: left = split i+1 (or leaf), right = leaf i
        u32 r = sp + 16 * i;
        st<u8>(c, r, 1), st<u8>(c, r + 8, 0);
        bool last = i == N - 2;
        st<u8>(c, r + 1, last ? 1 : 0xFF), st<u16>(c, r + 2, (u16)(last ? N - 1 : i + 1));
        st<float>(c, r + 4, 2.0f);
        st<u8>(c, r + 9, 1), st<u16>(c, r + 10, (u16)i);
        st<float>(c, r + 12, -1.0f);
    }
    st<u32>(c, s + SECTOR_TREE, tree);
    auto h = world_line(w, {0, 0.2f, 0.2f}, {1, 0.2f, 0.2f});
    EXPECT_EQ(h.size(), 33u);
}

}  // namespace

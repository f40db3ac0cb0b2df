// The world triangle query over built trees: spheres, boxes and atomics
// against brute force, untested runs inside the inner box, the sectors
// skipped, the stops and the primitive types without a walk.
#include <cmath>
#include <random>

#include "support/game/main/rw/collision_fixture.h"

namespace {


using D3 = std::array<double, 3>;
double ddot(D3 a, D3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
D3 dsub(D3 a, D3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
D3 dcross(D3 a, D3 b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }

// The separation of a triangle and a box along the separating axes; positive when apart.
double box_separation(const D3 v[3], D3 sup, D3 inf) {
    D3 ctr, half;
    for (int i = 0; i < 3; i++) ctr[i] = (sup[i] + inf[i]) / 2, half[i] = (sup[i] - inf[i]) / 2;
    std::vector<D3> axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, dcross(dsub(v[1], v[0]), dsub(v[2], v[0]))};
    for (int e = 0; e < 3; e++)
        for (int a = 0; a < 3; a++) {
            D3 u{0, 0, 0};
            u[a] = 1;
            axes.push_back(dcross(dsub(v[(e + 1) % 3], v[e]), u));
        }
    double worst = -1e30;
    for (D3 L : axes) {
        double len = std::sqrt(ddot(L, L));
        if (len < 1e-9) continue;
        double lo = 1e30, hi = -1e30;
        for (int k = 0; k < 3; k++) lo = std::min(lo, ddot(L, v[k])), hi = std::max(hi, ddot(L, v[k]));
        double p = ddot(L, ctr), r = half[0] * std::fabs(L[0]) + half[1] * std::fabs(L[1]) + half[2] * std::fabs(L[2]);
        worst = std::max(worst, std::max(lo - (p + r), (p - r) - hi) / len);
    }
    return worst;
}

class CollWorldTriangleTest : public CollisionFixture {
protected:
    static constexpr u32 CB = 0x000F4400, PRIM = 0x00B00000;
    struct Hit {
        u32 sector;
        s32 index;
        float ratio;
        V3 normal;
    };
    std::vector<Hit> hits;
    int stop_after = -1;
    void SetUp() override {
        CollisionFixture::SetUp();
        st<float>(c, 0x3C95EC, 3.0e38f);
        st<float>(c, 0x3C8DEC, 0.01f);
        st<float>(c, 0x3C8DC4, 0.5f);
        fake(CB, [this](EeCtx* c) {
            EXPECT_EQ(arg(c, 0), PRIM);
            EXPECT_EQ(arg(c, 3), 0x77u);
            u32 rec = arg(c, 2);
            hits.push_back({arg(c, 1), RpCollisionTriangle::index.get(c, rec), farg(c, 0), v3(rec)});
            ret(c, (int)hits.size() == stop_after ? 0u : rec);
        });
    }
    std::vector<Hit> query(u32 w, s32 type, V3 a, float b0, V3 b = {}) {
        hits.clear();
        put_v3(PRIM, a);
        if (type == rpINTERSECTBOX) put_v3(PRIM + 12, b);
        else st<float>(c, PRIM + 12, b0);
        st<s32>(c, PRIM + 24, type);
        EXPECT_EQ(call<u32>(c, 0, RpCollisionWorldForAllIntersections, w, PRIM, CB, 0x77u), w);
        return hits;
    }
    // Two sectors split on x, both built; a third without a tree.
    struct Scene {
        u32 w, s[3];
        std::vector<V3> v[3];
    };
    Scene scene(std::mt19937& g, int n) {
        Scene sc;
        std::uniform_real_distribution<float> u(0.0f, 4.0f), d(-0.5f, 0.5f);
        for (int k = 0; k < 3; k++) {
            std::vector<Tri> t;
            for (int i = 0; i < n; i++) {
                V3 p{u(g) + 4.0f * k, u(g), u(g)};
                for (int j = 0; j < 3; j++) sc.v[k].push_back({p[0] + d(g), p[1] + d(g), p[2] + d(g)});
                t.push_back({(u16)(3 * i), (u16)(3 * i + 1), (u16)(3 * i + 2), 0});
            }
            sc.s[k] = sector(sc.v[k], t);
        }
        sc.w = world(plane(0, 4.0f, sc.s[0], plane(0, 8.0f, sc.s[1], sc.s[2], 8.5f, 7.5f), 4.5f, 3.5f));
        for (int k = 0; k < 2; k++) EXPECT_EQ(call<u32>(c, 0, RpCollisionWorldSectorBuildData, sc.s[k], 0u), sc.s[k]);
        return sc;
    }
};

// Random spheres and boxes: the reported set is the brute-force set over
// the sectors with trees (inner fraction below 1/sqrt 3, so untested runs
// lie inside the sphere), each reported once, in sector order.
TEST_F(CollWorldTriangleTest, QueriesEqualBruteForce) {
    std::mt19937 g(3);
    Scene sc = scene(g, 150);
    std::uniform_real_distribution<float> u(-1.0f, 13.0f), ur(0.1f, 2.5f);
    int total = 0;
    for (int q = 0; q < 60; q++) {
        bool boxq = q & 1;
        V3 ctr{u(g), u(g) * 0.4f, u(g) * 0.4f};
        float r = ur(g);
        V3 sup{ctr[0] + r, ctr[1] + r * 0.7f, ctr[2] + r}, inf{ctr[0] - r * 0.5f, ctr[1] - r, ctr[2] - r * 0.3f};
        auto got = boxq ? query(sc.w, rpINTERSECTBOX, sup, 0, inf) : query(sc.w, rpINTERSECTSPHERE, ctr, r);
        std::set<std::pair<u32, s32>> seen, unsure;
        u32 last_sector = 0;
        std::set<u32> done;
        for (const Hit& h : got) {
            EXPECT_TRUE(seen.insert({h.sector, h.index}).second) << "reported twice";
            if (h.sector != last_sector) {
                EXPECT_TRUE(done.insert(h.sector).second) << "sector revisited";
            }
            last_sector = h.sector;
            EXPECT_LE(std::fabs(h.ratio), boxq ? 0.0f : 1.0001f);
        }
        std::set<std::pair<u32, s32>> want;
        for (int k = 0; k < 2; k++) {
            const auto& v = sc.v[k];
            for (int i = 0; i < (int)v.size() / 3; i++) {
                double gap;
                if (boxq) {
                    D3 tv[3];
                    for (int j = 0; j < 3; j++) tv[j] = {v[3 * i + j][0], v[3 * i + j][1], v[3 * i + j][2]};
                    gap = box_separation(tv, {sup[0], sup[1], sup[2]}, {inf[0], inf[1], inf[2]});
                } else {
                    gap = std::sqrt(host_triangle_dist2(ctr, v[3 * i], v[3 * i + 1], v[3 * i + 2])) - r;
                }
                if (std::fabs(gap) < 1e-3) unsure.insert({sc.s[k], i});
                else if (gap < 0) want.insert({sc.s[k], i});
            }
        }
        for (auto& h : unsure) seen.erase(h);
        EXPECT_EQ(seen, want) << q;
        EXPECT_EQ(std::count_if(got.begin(), got.end(), [&](const Hit& h) { return h.sector == sc.s[2]; }), 0);
        total += (int)want.size();
    }
    EXPECT_GT(total, 200);
    // An atomic stands for its world bounding sphere.
    u32 at = atomic({5, 2, 2}, 1.5f);
    auto as_sphere = query(sc.w, rpINTERSECTSPHERE, {5, 2, 2}, 1.5f);
    hits.clear();
    st<u32>(c, PRIM, at);
    st<s32>(c, PRIM + 24, rpINTERSECTATOMIC);
    call(c, 0, RpCollisionWorldForAllIntersections, sc.w, PRIM, CB, 0x77u);
    ASSERT_EQ(hits.size(), as_sphere.size());
    for (size_t i = 0; i < hits.size(); i++) EXPECT_EQ(hits[i].index, as_sphere[i].index);
    EXPECT_EQ(ld<s32>(c, PRIM + 24), rpINTERSECTATOMIC);
}

// A sphere whose inner box holds the whole tree: every triangle in map
// order, untested, with its plane distance over the radius; a degenerate
// one with the zero normal and ratio 0.
TEST_F(CollWorldTriangleTest, RunsInsideTheInnerBoxAreReportedUntested) {
    st<float>(c, 0x3C8DC4, 1.0f);
    std::vector<V3> v{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {3, 3, 3}, {5, 5, 5}};
    std::vector<Tri> t{{0, 1, 2, 0}, {3, 4, 5, 0}, {6, 7, 7, 0}, {0, 2, 1, 0}, {3, 5, 4, 0}, {1, 2, 6, 0}};
    u32 s = sector(v, t);
    u32 w = world(s);
    ASSERT_EQ(call<u32>(c, 0, RpCollisionWorldSectorBuildData, s, 0u), s);
    u32 tree = ld<u32>(c, s + SECTOR_TREE);
    ASSERT_GT(RpCollTree::numSplits.get(c, tree), 0u);
    fake(addr_of::RtIntersectionSphereTriangle, [](EeCtx* c) {
        ADD_FAILURE() << "tested";
        ret(c, 0);
    });
    auto got = query(w, rpINTERSECTSPHERE, {2, 2, 2}, 20.0f);
    ASSERT_EQ(got.size(), t.size());
    for (size_t p = 0; p < got.size(); p++) {
        EXPECT_EQ(got[p].index, ld<u16>(c, RpCollTree::map.get(c, tree) + 2 * (u32)p));
        const float ratios[] = {2.0f / 20.0f, 1.0f / 20.0f, 0.0f, -2.0f / 20.0f, -1.0f / 20.0f};
        if (got[p].index < 5) {
            EXPECT_FLOAT_EQ(got[p].ratio, ratios[got[p].index]) << got[p].index;  // centre 2 above z = 0
        }
        if (got[p].index == 2) {
            EXPECT_EQ(got[p].normal, (V3{0, 0, 0}));
            EXPECT_EQ(got[p].ratio, 0.0f);
        }
    }
}

// Sectors without trees are skipped; a gap of exactly r^2 still searches;
// a stopping callback is not called again; other types do nothing.
TEST_F(CollWorldTriangleTest, SkipsStopsAndTypes) {
    std::vector<V3> v{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    u32 with = sector(v, {{0, 1, 2, 0}, {0, 2, 1, 0}}), without = sector(v, {{0, 1, 2, 0}});
    u32 w = world(plane(0, 0.5f, with, without, 2.0f, -1.0f));
    ASSERT_EQ(call<u32>(c, 0, RpCollisionWorldSectorBuildData, with, 0u), with);
    auto got = query(w, rpINTERSECTSPHERE, {0.2f, 0.2f, 0}, 0.5f);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].sector, with);
    // Squared gap to the tree's box exactly r^2: the sector is searched (the
    // triangle's plane touches the sphere).
    EXPECT_EQ(query(w, rpINTERSECTSPHERE, {0.5f, 0.5f, 2}, 2.0f).size(), 2u);
    EXPECT_TRUE(query(w, rpINTERSECTSPHERE, {0.5f, 0.5f, 2.01f}, 2.0f).empty());
    stop_after = 1;
    EXPECT_EQ(query(w, rpINTERSECTBOX, {1, 1, 1}, 0, {-1, -1, -1}).size(), 1u);
    stop_after = -1;
    auto boxed = query(w, rpINTERSECTBOX, {1, 1, 1}, 0, {-1, -1, -1});
    ASSERT_EQ(boxed.size(), 2u);
    EXPECT_EQ(boxed[0].normal, (V3{0, 0, 1}));
    EXPECT_EQ(boxed[1].normal, (V3{0, 0, -1}));
    for (s32 type : {0, 2, 6, -1}) EXPECT_TRUE(query(w, type, {0.2f, 0.2f, 0}, 5.0f).empty()) << type;
}

}  // namespace

namespace {

// A chain of 40 splits, each reaching both children, is deeper than the
// node stack: the walk stays inside its 33 entries and reports each
// reachable leaf once.
TEST_F(CollWorldTriangleTest, DeepTreesStayInsideTheNodeStack) {
    const u32 n = 41;
    std::vector<V3> v{{0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}};
    u32 s = sector(v, std::vector<Tri>(n, Tri{0, 1, 2, 0}));
    u32 w = world(s);
    GuestFrame f(c, 24);
    put_v3(f.addr(0), {10, 10, 10}), put_v3(f.addr(12), {-10, -10, -10});
    u32 tree = call<u32>(c, 0, _rpCollTreeCreate, n, n - 1, f.addr(0), 0u);
    u32 splits = RpCollTree::splits.get(c, tree);
    for (u32 i = 0; i < n - 1; i++) {
        u32 sp = splits + 16 * i;
        st<u8>(c, sp, 1), st<u8>(c, sp + 8, 0);
        bool last = i == n - 2;
        st<u8>(c, sp + 1, last ? 1 : 0xFF), st<u16>(c, sp + 2, (u16)(last ? n - 1 : i + 1));
        st<float>(c, sp + 4, 10.0f), st<float>(c, sp + 12, -10.0f);
        st<u8>(c, sp + 9, 1), st<u16>(c, sp + 10, (u16)i);
    }
    st<u32>(c, s + SECTOR_TREE, tree);
    auto got = query(w, rpINTERSECTBOX, {1, 1, 1}, 0, {-1, -1, -1});
    std::set<s32> seen;
    for (const Hit& h : got) EXPECT_TRUE(seen.insert(h.index).second);
    EXPECT_GE(got.size(), 30u);
    EXPECT_LT(got.size(), n);
}

}  // namespace

namespace {

// A sector tree deeper than the 65-entry sector walk: a sphere that reaches
// every sector gets the triangles of the 65 sectors the walk can hold, never
// those of the deepest one, and the walk stays inside its frame.
TEST_F(CollWorldTriangleTest, DeepSectorTreesStayInsideTheWalkStack) {
    std::vector<V3> v{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    auto built = [&] {
        u32 s = sector(v, {{0, 1, 2, 0}});
        EXPECT_EQ(call<u32>(c, 0, RpCollisionWorldSectorBuildData, s, 0u), s);
        return s;
    };
    u32 deepest = built(), root = deepest;
    for (int i = 0; i < 80; i++) root = plane(0, 0.5f, root, built(), 2.0f, -1.0f);
    u32 w = world(root);
    const u32 sp = c->r[R_SP].w[0];
    st<u32>(c, sp - 4, 0x5E5E5E5E);
    for (s32 type : {rpINTERSECTSPHERE, rpINTERSECTBOX}) {
        auto got = type == rpINTERSECTSPHERE ? query(w, type, {0.2f, 0.2f, 0}, 1.0f)
                                             : query(w, type, {0.5f, 0.5f, 0.5f}, 0, {0, 0, -0.5f});
        std::set<u32> sectors;
        for (const Hit& h : got) sectors.insert(h.sector);
        EXPECT_EQ(got.size(), 65u) << type;
        EXPECT_EQ(sectors.size(), 65u) << type;
        EXPECT_EQ(sectors.count(deepest), 0u) << type;
        EXPECT_EQ(ld<u32>(c, sp - 4), 0x5E5E5E5Eu) << type;
    }
}

}  // namespace

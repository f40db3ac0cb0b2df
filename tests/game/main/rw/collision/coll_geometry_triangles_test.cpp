// The geometry and atomic triangle queries: sphere and box walks against
// brute force with and without a tree, untested runs, the atomic's model
// space, and the morph walks over shared and separate vertex arrays.
#include <cmath>
#include <random>

#include "support/game/main/rw/collision_fixture.h"

namespace {


class CollGeometryTriangleTest : public CollisionFixture {
protected:
    static constexpr u32 CB = 0x000F4500, PRIM = 0x00B00000, LTM = 0x00B00100;
    struct Hit {
        s32 index;
        float ratio;
        V3 normal, point;
        u32 v0;
    };
    std::vector<Hit> hits;
    int stop_after = -1;
    void SetUp() override {
        CollisionFixture::SetUp();
        st<float>(c, 0x3C95EC, 3.0e38f);
        st<float>(c, 0x3C8DEC, 0.01f);
        st<float>(c, 0x3C8DE0, 0.5f);
        st<float>(c, 0x3C8DE4, 0.0f);
        st<float>(c, 0x3C8DE8, 0.0f);
        fake(CB, [this](EeCtx* c) {
            EXPECT_EQ(arg(c, 0), PRIM);
            EXPECT_EQ(arg(c, 2), 0x66u);
            u32 rec = arg(c, 1);
            hits.push_back({RpCollisionTriangle::index.get(c, rec), farg(c, 0), v3(rec), v3(rec + 12),
                            RpCollisionTriangle::vertices.get(c, rec, 0)});
            ret(c, (int)hits.size() == stop_after ? 0u : rec);
        });
        // The frame's matrix, and points transformed as row vectors.
        fake(
            addr_of::RwFrameGetLTM, [](EeCtx* c) { ret(c, LTM); }, "RwFrameGetLTM");
        fake(
            addr_of::RwV3dTransformPoints,
            [this](EeCtx* c) {
                u32 out = arg(c, 0), in = arg(c, 1), n = arg(c, 2), m = arg(c, 3);
                for (u32 i = 0; i < n; i++) {
                    V3 p = v3(in + 12 * i), o;
                    for (int k = 0; k < 3; k++)
                        o[k] = p[0] * ld<float>(c, m + 4 * k) + p[1] * ld<float>(c, m + 16 + 4 * k) +
                               p[2] * ld<float>(c, m + 32 + 4 * k) + ld<float>(c, m + 48 + 4 * k);
                    put_v3(out + 12 * i, o);
                }
                ret(c, out);
            },
            "RwV3dTransformPoints");
    }
    void prim(s32 type, V3 a, float r, V3 b = {}) {
        put_v3(PRIM, a);
        if (type == rpINTERSECTBOX || type == rpINTERSECTLINE) put_v3(PRIM + 12, b);
        else st<float>(c, PRIM + 12, r);
        st<s32>(c, PRIM + 24, type);
    }
    std::vector<Hit> geometry_query(u32 g) {
        hits.clear();
        EXPECT_EQ(call<u32>(c, 0, RpCollisionGeometryForAllIntersections, g, PRIM, CB, 0x66u), g);
        return hits;
    }
    std::vector<Hit> atomic_query(u32 a) {
        hits.clear();
        EXPECT_EQ(call<u32>(c, 0, RpAtomicForAllIntersections, a, PRIM, CB, 0x66u), a);
        return hits;
    }
    static std::set<s32> indices(const std::vector<Hit>& h) {
        std::set<s32> s;
        for (const Hit& x : h) s.insert(x.index);
        return s;
    }
    void set_ltm(float scale, V3 pos) {
        for (u32 i = 0; i < 64; i += 4) st<u32>(c, LTM + i, 0);
        for (u32 k = 0; k < 3; k++) st<float>(c, LTM + 16 * k + 4 * k, scale);
        put_v3(LTM + 48, pos);
    }
    u32 atomic_of(u32 geom) {
        u32 a = atomic({0, 0, 0}, 1);
        st<u32>(c, a + 4, 0x00B00200);  // a frame; its matrix comes from the fake
        st<u32>(c, a + 24, geom);
        return a;
    }
};

// Random spheres and boxes over a geometry, with and without its tree:
// both give the brute-force set (inner fraction below 1/sqrt 3).
TEST_F(CollGeometryTriangleTest, QueriesEqualBruteForce) {
    std::mt19937 g(9);
    std::uniform_real_distribution<float> u(0.0f, 6.0f), d(-0.6f, 0.6f), ur(0.2f, 2.0f);
    std::vector<V3> v;
    std::vector<Tri> t;
    for (int i = 0; i < 300; i++) {
        V3 p{u(g), u(g), u(g) * 0.5f};
        for (int k = 0; k < 3; k++) v.push_back({p[0] + d(g), p[1] + d(g), p[2] + d(g)});
        t.push_back({(u16)(3 * i), (u16)(3 * i + 1), (u16)(3 * i + 2), 0});
    }
    u32 geo = geometry(v, t);
    st<u32>(c, geo + 20, (u32)v.size());
    ASSERT_EQ(call<u32>(c, 0, RpCollisionGeometryBuildData, geo, 0u), geo);
    u32 tree = ld<u32>(c, geo + GEOMETRY_TREE);
    int total = 0;
    for (int q = 0; q < 40; q++) {
        V3 ctr{u(g), u(g), u(g) * 0.5f};
        float r = ur(g);
        bool boxq = q & 1;
        if (boxq) prim(rpINTERSECTBOX, {ctr[0] + r, ctr[1] + r, ctr[2] + r}, 0, {ctr[0] - r, ctr[1] - r, ctr[2] - r});
        else prim(rpINTERSECTSPHERE, ctr, r);
        st<u32>(c, geo + GEOMETRY_TREE, tree);
        auto with = geometry_query(geo);
        st<u32>(c, geo + GEOMETRY_TREE, 0);
        auto without = geometry_query(geo);
        std::set<s32> want, unsure;
        // Spheres also against the point-triangle distance; boxes compare
        // the tree walk with the walk over every triangle.
        for (int i = 0; i < 300 && !boxq; i++) {
            double gap = std::sqrt(host_triangle_dist2(ctr, v[3 * i], v[3 * i + 1], v[3 * i + 2])) - r;
            if (std::fabs(gap) < 1e-3) unsure.insert(i);
            else if (gap < 0) want.insert(i);
        }
        auto a = indices(with), b = indices(without);
        EXPECT_EQ(a.size(), with.size()) << "reported twice";
        EXPECT_EQ(a, b) << q;
        for (const Hit& h : with) {
            if (boxq) {
                EXPECT_EQ(h.ratio, 0.0f);
                double len = std::sqrt(h.normal[0] * h.normal[0] + h.normal[1] * h.normal[1] + h.normal[2] * h.normal[2]);
                EXPECT_NEAR(len, 1.0, 1e-5);
            }
        }
        if (!boxq) {
            for (s32 i : unsure) a.erase(i);
            EXPECT_EQ(a, want) << q;
            total += (int)want.size();
        }
    }
    EXPECT_GT(total, 100);
}

// An inner box holding the whole tree: every triangle in map order,
// untested, with its plane distance over the radius. Type 5 searches the
// other atomic's world sphere as it stands; a stopping callback is not
// called again; a geometry with neither tree nor triangles reports nothing.
TEST_F(CollGeometryTriangleTest, UntestedRunsAtomicSpheresAndStops) {
    st<float>(c, 0x3C8DE0, 1.0f);
    std::vector<V3> v{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 1}, {3, 0, 1}, {2, 1, 1}};
    std::vector<Tri> t{{0, 1, 2, 0}, {3, 4, 5, 0}, {0, 2, 1, 0}, {3, 5, 4, 0}, {1, 4, 2, 0}};
    u32 geo = geometry(v, t);
    st<u32>(c, geo + 20, (u32)v.size());
    ASSERT_EQ(call<u32>(c, 0, RpCollisionGeometryBuildData, geo, 0u), geo);
    u32 tree = ld<u32>(c, geo + GEOMETRY_TREE);
    ASSERT_GT(RpCollTree::numSplits.get(c, tree), 0u);
    fake(addr_of::RtIntersectionSphereTriangle, [](EeCtx* c) {
        ADD_FAILURE() << "tested";
        ret(c, 0);
    });
    prim(rpINTERSECTSPHERE, {1, 1, 3}, 10.0f);
    auto got = geometry_query(geo);
    ASSERT_EQ(got.size(), t.size());
    for (size_t p = 0; p < got.size(); p++) {
        EXPECT_EQ(got[p].index, ld<u16>(c, RpCollTree::map.get(c, tree) + 2 * (u32)p));
        if (got[p].index == 0) {
            EXPECT_FLOAT_EQ(got[p].ratio, 0.3f);
        }
        if (got[p].index == 3) {
            EXPECT_FLOAT_EQ(got[p].ratio, -0.2f);
        }
    }
    // Type 5: the atomic's world sphere (held by the fixture at +44).
    u32 other = atomic({1, 1, 3}, 10.0f);
    st<u32>(c, PRIM, other);
    st<s32>(c, PRIM + 24, rpINTERSECTATOMIC);
    EXPECT_EQ(geometry_query(geo).size(), t.size());
    stop_after = 1;
    EXPECT_EQ(geometry_query(geo).size(), 1u);
    stop_after = -1;
    for (s32 type : {0, 2, 6}) {
        st<s32>(c, PRIM + 24, type);
        EXPECT_TRUE(geometry_query(geo).empty());
    }
    u32 empty = geometry({}, {});
    prim(rpINTERSECTBOX, {1, 1, 1}, 0, {-1, -1, -1});
    EXPECT_TRUE(geometry_query(empty).empty());
    prim(rpINTERSECTSPHERE, {0, 0, 0}, 5.0f);
    EXPECT_TRUE(geometry_query(empty).empty());
}

// An atomic scaled by 2: a world sphere of radius 4 is a model sphere of
// radius 2 (ratios over 2), the vertices reported are the model's; a box
// reports nothing.
TEST_F(CollGeometryTriangleTest, AtomicQueriesWorkInModelSpace) {
    u32 geo = geometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2, 0}});
    u32 a = atomic_of(geo);
    set_ltm(2.0f, {10, 0, 0});
    prim(rpINTERSECTSPHERE, {10.4f, 0.4f, 1.0f}, 4.0f);  // model (0.2, 0.2, 0.5), radius 2
    auto got = atomic_query(a);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FLOAT_EQ(got[0].ratio, 0.25f);
    EXPECT_EQ(got[0].v0, RpMorphTarget::verts.get(c, ld<u32>(c, geo + 92)));
    EXPECT_EQ(got[0].point, (V3{0, 0, 0}));
    // Model radius 2 misses a triangle 2.2 away in the model, which the
    // unscaled radius 4 would reach.
    prim(rpINTERSECTSPHERE, {10.4f, 0.4f, 4.4f}, 4.0f);
    EXPECT_TRUE(atomic_query(a).empty());
    // A line through the triangle from the front, in world coordinates.
    prim(rpINTERSECTLINE, {10.4f, 0.4f, 2.0f}, 0, {10.4f, 0.4f, -2.0f});
    got = atomic_query(a);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FLOAT_EQ(got[0].ratio, 0.5f);
    prim(rpINTERSECTBOX, {100, 100, 100}, 0, {-100, -100, -100});
    EXPECT_TRUE(atomic_query(a).empty());
}

// A morphing atomic: halfway between two targets whose triangle moves
// from z = 0 to z = 2; shared arrays are reported in place, separate ones
// through copies on the walk's frame. A line along the normal is not hit.
TEST_F(CollGeometryTriangleTest, MorphWalksInterpolate) {
    u32 geo = geometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2, 0}});
    u32 va = RpMorphTarget::verts.get(c, ld<u32>(c, geo + 92));
    u32 vb = take(36);
    put_v3(vb, {0, 0, 2}), put_v3(vb + 12, {1, 0, 2}), put_v3(vb + 24, {0, 1, 2});
    u32 mts = take(56);
    st<u32>(c, mts + 20, va), st<u32>(c, mts + 28 + 20, vb);
    st<u32>(c, geo + 92, mts);
    st<s32>(c, geo + 24, 2);
    u32 a = atomic_of(geo);
    set_ltm(1.0f, {0, 0, 0});
    st<s16>(c, a + 80, 0), st<s16>(c, a + 82, 1);
    st<float>(c, a + 88, 0.25f), st<float>(c, a + 92, 2.0f);  // t = 0.5: the triangle at z = 1
    prim(rpINTERSECTSPHERE, {0.2f, 0.2f, 1.5f}, 0.6f);
    auto got = atomic_query(a);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FLOAT_EQ(got[0].ratio, 0.5f / 0.6f);
    EXPECT_EQ(got[0].point, (V3{0, 0, 1}));
    EXPECT_TRUE(got[0].v0 < va || got[0].v0 >= va + 36);
    prim(rpINTERSECTLINE, {0.2f, 0.2f, 3}, 0, {0.2f, 0.2f, -1});
    got = atomic_query(a);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FLOAT_EQ(got[0].ratio, 0.5f);
    EXPECT_EQ(got[0].normal, (V3{0, 0, 1}));
    prim(rpINTERSECTLINE, {0.2f, 0.2f, -1}, 0, {0.2f, 0.2f, 3});  // along the normal
    EXPECT_TRUE(atomic_query(a).empty());
    // Both targets on one array: the vertices are the array's.
    st<u32>(c, mts + 28 + 20, va);
    prim(rpINTERSECTSPHERE, {0.2f, 0.2f, 0.5f}, 0.6f);
    got = atomic_query(a);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].v0, va);
}

}  // namespace

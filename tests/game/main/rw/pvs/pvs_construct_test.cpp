// Construction: the entry points, viewpoint sampling, the nearest-triangle
// test and the per-viewpoint visibility pass.
#include <cmath>
#include <random>

#include "support/game/main/rw/collision_fixture.h"

namespace {

using X = RpPVSSectorExt;
using WX = RpPVSWorldExt;
using R = _rpPVSPolyRecord;

class PvsConstructTest : public CollisionFixture {
protected:
    static constexpr u32 CB = 0x000F4600, PROGRESS = 0x000F4610, DENSITY = 0x00B00000, POS = 0x00B00010;
    std::vector<std::pair<s32, float>> messages;
    int progress_answer = 1;
    void SetUp() override {
        CollisionFixture::SetUp();
        fake(PROGRESS, [this](EeCtx* c) {
            messages.push_back({arg<s32>(c, 0), farg(c, 0)});
            ret(c, progress_answer);
        });
    }
    u32 make_world(std::vector<u32>& secs) {
        for (u32 s : secs) call(c, 0, _rpPVSSectorExtConstructor, s, SECTOR_PVS, 104);
        std::function<u32(size_t, size_t)> tree = [&](size_t lo, size_t hi) -> u32 {
            if (hi - lo == 1) return secs[lo];
            size_t mid = (lo + hi) / 2;
            float v = ld<float>(c, secs[mid] + 84);
            return plane(0, v, tree(lo, mid), tree(mid, hi));
        };
        u32 w = world(tree(0, secs.size()));
        call(c, 0, _rpPVSWorldExtConstructor, w, WORLD_PVS, 44);
        return w;
    }
    // A room: a box of 10 inward-facing quads from lo to hi along x with a
    // wall at x = hi, optionally with a door (a hole) in it.
    static void room(std::vector<V3>& v, std::vector<Tri>& t, float x0, float x1) {
        auto quad = [&](V3 a, V3 b, V3 cc, V3 d) {
            u16 n = (u16)v.size();
            v.insert(v.end(), {a, b, cc, d});
            t.push_back({n, (u16)(n + 2), (u16)(n + 1), 0});
            t.push_back({n, (u16)(n + 3), (u16)(n + 2), 0});
        };
        quad({x0, 0, 0}, {x1, 0, 0}, {x1, 0, 4}, {x0, 0, 4});    // floor y = 0, facing +y
        quad({x0, 4, 0}, {x0, 4, 4}, {x1, 4, 4}, {x1, 4, 0});    // ceiling
        quad({x0, 0, 0}, {x0, 4, 0}, {x1, 4, 0}, {x1, 0, 0});    // z = 0, facing +z
        quad({x0, 0, 4}, {x1, 0, 4}, {x1, 4, 4}, {x0, 4, 4});    // z = 4
    }
    static void wall(std::vector<V3>& v, std::vector<Tri>& t, float x, bool door, bool facing_plus) {
        auto quad = [&](float y0, float y1, float z0, float z1) {
            u16 n = (u16)v.size();
            v.insert(v.end(), {{x, y0, z0}, {x, y1, z0}, {x, y1, z1}, {x, y0, z1}});
            if (!facing_plus) t.push_back({n, (u16)(n + 2), (u16)(n + 1), 0}), t.push_back({n, (u16)(n + 3), (u16)(n + 2), 0});
            else t.push_back({n, (u16)(n + 1), (u16)(n + 2), 0}), t.push_back({n, (u16)(n + 2), (u16)(n + 3), 0});
        };
        if (!door) return quad(0, 4, 0, 4);
        quad(0, 4, 0, 1.5f), quad(0, 4, 2.5f, 4), quad(0, 1.5f, 1.5f, 2.5f), quad(2.5f, 4, 1.5f, 2.5f);
    }
};

TEST_F(PvsConstructTest, NullCallbackBuildsNothingAndSendsNothing) {
    std::vector<u32> secs{sector({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2, 0}}), sector_box({2, 1, 1}, {1, 0, 0})};
    u32 w = make_world(secs);
    call(c, 0, RpPVSSetProgressCallBack, w, PROGRESS);
    st<float>(c, DENSITY, 0.5f);
    call(c, 0, RpPVSConstruct, w, 0u, DENSITY);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(WX::pvsData.get(c, w + WORLD_PVS), 1);
    EXPECT_EQ(WX::polyListFlag.get(c, w + WORLD_PVS), 0);
    EXPECT_EQ(calls_to(addr_of::_rpCollisionWorldSectorBuildCB).size(), 0u);
    EXPECT_EQ(ld<u32>(c, secs[0] + SECTOR_TREE), 0u);
    // n = trunc(1 / 0.5 + 1 + 0.5) = 3: 27 samples per sector.
    EXPECT_EQ(WX::samplesPerSector.get(c, w + WORLD_PVS), 27);
    EXPECT_EQ(PG::density.get(c), 0.5f);
}

TEST_F(PvsConstructTest, CallbacksInWalkOrderAndAbort) {
    std::vector<u32> secs{sector({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2, 0}}),
                          sector({{1, 0, 0}, {2, 0, 0}, {1, 1, 0}}, {{0, 1, 2, 0}}), sector_box({3, 1, 1}, {2, 0, 0})};
    u32 w = make_world(secs);
    call(c, 0, RpPVSSetProgressCallBack, w, PROGRESS);
    std::vector<std::pair<u32, u32>> seen;
    int fail_at = 0;
    fake(CB, [&](EeCtx* c) {
        seen.push_back({arg(c, 0), arg(c, 1)});
        EXPECT_EQ(arg(c, 2), DENSITY);
        ret(c, (int)seen.size() == fail_at ? 0u : arg(c, 0));
    });
    st<float>(c, DENSITY, 1.0f);
    call(c, 0, RpPVSConstruct, w, CB, DENSITY);
    ASSERT_EQ(seen.size(), 3u);
    for (size_t i = 0; i < 3; i++) EXPECT_EQ(seen[i], std::make_pair(secs[i], secs[i] + SECTOR_PVS + 28));
    EXPECT_EQ(messages, (std::vector<std::pair<s32, float>>{{20, 0.0f}, {22, 100.0f}}));
    EXPECT_EQ(WX::pvsData.get(c, w + WORLD_PVS), 1);
    EXPECT_EQ(WX::polyListFlag.get(c, w + WORLD_PVS), 1);
    EXPECT_NE(WX::polyList.get(c, w + WORLD_PVS), 0u);
    // Trees built for this construction are gone again.
    EXPECT_EQ(ld<u32>(c, secs[0] + SECTOR_TREE), 0u);
    // Abort at the second sector, on a world that has its own trees.
    u32 own = build_tree(secs[1]);
    seen.clear(), messages.clear();
    fail_at = 2;
    call(c, 0, RpPVSConstruct, w, CB, DENSITY);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(messages.back().first, 22);
    EXPECT_EQ(WX::pvsData.get(c, w + WORLD_PVS), 0);
    EXPECT_EQ(WX::polyList.get(c, w + WORLD_PVS), 0u);
    for (u32 s : secs) EXPECT_EQ(X::map.get(c, s + SECTOR_PVS), 0u);
    EXPECT_EQ(ld<u32>(c, secs[1] + SECTOR_TREE), own);
    // One sector: the callback once, the others get maps and boxes.
    seen.clear();
    fail_at = 0;
    call(c, 0, RpPVSConstructSector, w, secs[2], CB, DENSITY);
    EXPECT_EQ(seen, (std::vector<std::pair<u32, u32>>{{secs[2], secs[2] + SECTOR_PVS + 28}}));
    for (u32 s : secs) EXPECT_NE(X::map.get(c, s + SECTOR_PVS), 0u);
    EXPECT_EQ(WX::pvsData.get(c, w + WORLD_PVS), 1);
}

class PvsGenericTest : public PvsConstructTest {
protected:
    std::vector<V3> sampled;
    u32 w = 0, s = 0;
    void SetUp() override {
        PvsConstructTest::SetUp();
        fake(addr_of::RpPVSSamplePOV, [this](EeCtx* c) {
            sampled.push_back(v3(arg(c, 0)));
            ret(c, 1);
        });
    }
    void cube(bool tris) {
        s = sector_box({8, 8, 8}, {0, 0, 0});
        if (tris) st<u16>(c, s + 132, 1);
        std::vector<u32> secs{s};
        w = make_world(secs);
        call(c, 0, RpPVSConstruct, w, 0u, 0u);
    }
    u32 generic(float density) {
        st<float>(c, DENSITY, density);
        sampled.clear();
        return call<u32>(c, 0, RpPVSGeneric, s, s + SECTOR_PVS + 28, DENSITY);
    }
};

TEST_F(PvsGenericTest, LevelsOfACube) {
    cube(true);
    EXPECT_EQ(generic(0.01f), s);  // budget (100 + 1)^3
    EXPECT_EQ(sampled.size(), 1u + 8 + 64 + 512 + 4096);
    u32 word = X::progress.get(c, s + SECTOR_PVS);
    EXPECT_EQ(word & 0xFF, 4u);
    EXPECT_EQ(word >> 24, 16u);
    EXPECT_EQ(sampled[0], (V3{4, 4, 4}));
    EXPECT_EQ(sampled[1], (V3{6, 2, 6}));  // x from the sup side, y from the inf side
    // The next call goes one level further.
    generic(0.01f);
    EXPECT_EQ(sampled.size(), 32768u);
    EXPECT_EQ(X::progress.get(c, s + SECTOR_PVS) & 0xFF, 5u);
    EXPECT_EQ(PG::sampleCount.get(c), 2 * 1030301);
}

// The progress word travels with the sector: a sector read back goes on
// where the saved one stopped.
TEST_F(PvsGenericTest, ASectorReadBackResumes) {
    cube(true);
    generic(0.01f);
    u32 out = open_memory_write();
    call(c, 0, _rpPVSSectorExtStreamWrite, out, 13, s, SECTOR_PVS, 104);
    std::vector<u8> saved = written(out);
    u32 first = s;
    cube(true);
    ASSERT_NE(s, first);
    u32 in = open_memory_read(saved);
    call(c, 0, _rpPVSSectorExtStreamRead, in, (u32)saved.size(), s, SECTOR_PVS, 104);
    generic(0.01f);
    EXPECT_EQ(sampled.size(), 32768u);  // level 6 straight away
}

TEST_F(PvsGenericTest, NoTrianglesStopsAtLevelFour) {
    cube(false);
    generic(0.01f);
    EXPECT_EQ(sampled.size(), 1u + 8 + 64 + 512);
    EXPECT_EQ(X::progress.get(c, s + SECTOR_PVS) >> 24, 8u);
    for (int k = 0; k < 3; k++) generic(0.01f);
    EXPECT_EQ(X::progress.get(c, s + SECTOR_PVS) & 0xFF, 6u);
    generic(0.01f);
    EXPECT_TRUE(sampled.empty());  // level 7 done
}

TEST_F(PvsGenericTest, BudgetOfOneResumesAtItsPoint) {
    cube(true);
    generic(10.0f);  // trunc(0.1 + 0.5) + 1 = 1
    ASSERT_EQ(sampled.size(), 1u);
    V3 first = sampled[0];
    generic(10.0f);
    ASSERT_EQ(sampled.size(), 1u);
    EXPECT_EQ(sampled[0], first);
    // Density 0: the budget's cube wraps to 0 and nothing is sampled.
    generic(0.0f);
    EXPECT_TRUE(sampled.empty());
    // A progress answer of 0 stops at once with NULL.
    call(c, 0, RpPVSSetProgressCallBack, w, PROGRESS);
    progress_answer = 0;
    X::progress.set(c, s + SECTOR_PVS, 0);
    EXPECT_EQ(generic(0.5f), 0u);
    EXPECT_EQ(sampled.size(), 1u);
    EXPECT_EQ(messages.back().first, 12);
}

TEST_F(PvsConstructTest, SamplePointScreening) {
    // One sector with a floor facing up at y = 0.
    std::vector<V3> v{{0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 0, 0}};
    u32 s = sector(v, {{0, 1, 2, 0}, {0, 2, 3, 0}});
    put_v3(s + 72, {4, 4, 4});
    std::vector<u32> secs{s};
    u32 w = make_world(secs);
    world_box(w, {4, 4, 4}, {0, -4, 0});
    call(c, 0, RpPVSConstruct, w, 0u, 0u);
    size_t views = 0;
    fake(addr_of::_rpPVSSampleViewpoint, [&](EeCtx*) { views++; });
    auto sample = [&](V3 p, s32 flag) {
        put_v3(POS, p);
        PG::world.set(c, w);
        return call<s32>(c, 0, RpPVSSamplePOV, POS, flag);
    };
    EXPECT_EQ(sample({2, -1, 2}, 0), 1);  // no screening
    EXPECT_EQ(views, 1u);
    EXPECT_EQ(sample({2, 0.001f, 2}, 1), 1);  // touching: counted, not sampled
    EXPECT_EQ(views, 1u);
    EXPECT_EQ(sample({2, 1, 2}, 1), 1);  // above the floor, facing it
    EXPECT_EQ(views, 2u);
    EXPECT_EQ(sample({2, -1, 2}, 1), 0);  // below: behind the nearest surface
    EXPECT_EQ(views, 2u);
    EXPECT_EQ(ld<u32>(c, s + SECTOR_TREE), 0u);  // the trees built for the call are gone
    // A world of zero diagonal ends the widening search.
    PG::worldDiagonal.set(c, 0.0f);
    put_v3(POS, {2, 1, 2});
    EXPECT_EQ(call<s32>(c, 0, _rpPVSNearestSurfaceFacing, POS, 0.0f), 0);
    EXPECT_EQ(call<s32>(c, 0, _rpPVSNearestSurfaceFacing, POS, -1.0f), 0);
    // Without surfaces the search ends once doubling passes the diagonal.
    st<u16>(c, s + 132, 0);
    PG::worldDiagonal.set(c, 3.4e38f);
    EXPECT_EQ(call<s32>(c, 0, _rpPVSNearestSurfaceFacing, POS, 3.0e38f), 0);
    PG::worldDiagonal.set(c, 100.0f);
    EXPECT_EQ(call<s32>(c, 0, _rpPVSNearestSurfaceFacing, POS, 1.0f), 0);
}

TEST_F(PvsConstructTest, ClosestPointAgainstBruteForce) {
    constexpr u32 PTR = 0x00B00100, N = 0x00B00120, PT = 0x00B00130, VS = 0x00B00140;
    std::mt19937 g(13);
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    for (int k = 0; k < 300; k++) {
        V3 a{u(g), u(g), u(g)}, b{u(g), u(g), u(g)}, d{u(g), u(g), u(g)}, p{u(g), u(g), u(g)};
        double e1[3], e2[3], n[3];
        for (int i = 0; i < 3; i++) e1[i] = b[i] - a[i], e2[i] = d[i] - a[i];
        n[0] = e1[1] * e2[2] - e1[2] * e2[1], n[1] = e1[2] * e2[0] - e1[0] * e2[2], n[2] = e1[0] * e2[1] - e1[1] * e2[0];
        double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (len < 0.05) continue;
        put_v3(VS, a), put_v3(VS + 12, b), put_v3(VS + 24, d);
        put_words(PTR, {VS, VS + 12, VS + 24});
        put_v3(N, {(float)(n[0] / len), (float)(n[1] / len), (float)(n[2] / len)});
        put_v3(PT, p);
        float got = call<float>(c, 0, _rpPVSTriangleClosestPoint, PTR, N, PT);
        double want = host_triangle_dist2(p, a, b, d);
        EXPECT_NEAR(got, want, 1e-3 * (1 + want)) << k;
        EXPECT_NEAR(host_triangle_dist2(v3(PT), a, b, d), 0.0, 1e-4) << k;  // the point lies on the triangle
    }
    // The projection case, and ties of the normal's magnitudes.
    put_v3(VS, {0, 0, 0}), put_v3(VS + 12, {1, 0, 0}), put_v3(VS + 24, {0, 1, 0});
    put_words(PTR, {VS, VS + 12, VS + 24});
    put_v3(N, {0, 0, 1}), put_v3(PT, {0.25f, 0.25f, 2});
    EXPECT_EQ(call<float>(c, 0, _rpPVSTriangleClosestPoint, PTR, N, PT), 4.0f);
    EXPECT_EQ(v3(PT), (V3{0.25f, 0.25f, 0}));
    put_v3(N, {0, 0, 1}), put_v3(PT, {2, 2, 0});
    EXPECT_FLOAT_EQ(call<float>(c, 0, _rpPVSTriangleClosestPoint, PTR, N, PT), 4.5f);
    // The console's float rules: a squared distance that would be a
    // denormal is zero, one that would overflow is the largest float, over
    // the projection and over an edge point.
    const struct {
        V3 p;
        u32 bits;
    } ruled[] = {{{0.25f, 0.25f, 1e-20f}, 0}, {{0.25f, 0.25f, 3e19f}, 0x7F7FFFFF},
                 {{-1e-20f, 0.5f, 0}, 0}, {{0.5f, -3e19f, 0}, 0x7F7FFFFF}};
    for (const auto& r : ruled) {
        put_v3(PT, r.p);
        EXPECT_EQ(float_bits(call<float>(c, 0, _rpPVSTriangleClosestPoint, PTR, N, PT)), r.bits) << r.p[0] << " " << r.p[1] << " " << r.p[2];
    }
}

// The closest point as the console computes it, one FPU operation after
// another: the plane projection q, then the edges whose side test differs
// in sign from the triangle's own, each giving its nearest segment point;
// the nearest of those (the first on a tie), the walk ending at an
// interior point of edge 0 or 1. Returns the squared distance, the point
// in out.
float console_closest_point(const V3 (&V)[3], V3 n, V3 p, V3& out) {
    auto dot = [](V3 a, V3 b) { return fpu_add(fpu_add(fpu_mul(a[0], b[0]), fpu_mul(a[1], b[1])), fpu_mul(a[2], b[2])); };
    float h = fpu_sub(dot(V[0], n), dot(p, n));
    V3 q;
    for (int i = 0; i < 3; i++) q[i] = fpu_add(fpu_mul(h, n[i]), p[i]);
    u32 ax = float_bits(n[0]) & 0x7FFFFFFF, ay = float_bits(n[1]) & 0x7FFFFFFF, az = float_bits(n[2]) & 0x7FFFFFFF;
    int drop = ay >= az ? (ax >= ay ? 0 : 1) : (ax >= az ? 0 : 2);
    int U = (drop + 1) % 3, W = (drop + 2) % 3;
    auto side = [&](V3 pt, V3 a, V3 b) {
        return fpu_sub(fpu_mul(fpu_sub(pt[W], a[W]), fpu_sub(b[U], a[U])), fpu_mul(fpu_sub(pt[U], a[U]), fpu_sub(b[W], a[W])));
    };
    float T2 = side(V[2], V[0], V[1]);
    bool any = false;
    float best = 0;
    out = q;
    for (int e = 0; e < 3; e++) {
        V3 a = V[(e + 1) % 3], b = V[(e + 2) % 3];
        if ((float_bits(side(q, a, b)) ^ float_bits(T2)) >> 31 == 0) continue;
        V3 E{fpu_sub(b[0], a[0]), fpu_sub(b[1], a[1]), fpu_sub(b[2], a[2])};
        float num = fpu_sub(dot(q, E), dot(a, E));
        float len2 = fpu_add(fpu_add(fpu_mul(E[1], E[1]), fpu_mul(E[0], E[0])), fpu_mul(E[2], E[2]));
        V3 x = b;
        bool interior = false;
        if (num <= 0) {
            x = a;
        } else if (len2 > 0 && num < len2) {
            float t = fpu_div(num, len2);
            for (int i = 0; i < 3; i++) x[i] = fpu_add(a[i], fpu_mul(E[i], t));
            interior = true;
        }
        V3 d{fpu_sub(p[0], x[0]), fpu_sub(p[1], x[1]), fpu_sub(p[2], x[2])};
        float d2 = dot(d, d);
        if (!any || d2 < best) best = d2, out = x;
        any = true;
        if (e < 2 && interior) break;
    }
    return any ? best : fpu_mul(h, h);
}

// Bit for bit the console's arithmetic over triangles of every scale, the
// points near them, degenerate edges, shared and one-ulp-apart vertices,
// and inputs whose results the console's rule changes (denormal and
// overflowing products, differences and quotients, infinite and NaN
// inputs), in every orientation of the normal.
TEST_F(PvsConstructTest, ClosestPointIsTheConsoleArithmetic) {
    constexpr u32 PTR = 0x00B00100, N = 0x00B00120, PT = 0x00B00130, VS = 0x00B00140;
    put_words(PTR, {VS, VS + 12, VS + 24});
    std::mt19937 g(29);
    const float scales[] = {1e-38f, 1e-30f, 1e-21f, 1e-13f, 1e-6f, 1.0f, 3.0f, 1e6f, 1e13f, 1e19f, 3e19f, 1e30f};
    auto pick = [&](int n) { return (int)(g() % (u32)n); };
    auto uni = [&](float s) { return std::uniform_real_distribution<float>(-s, s)(g); };
    auto special = [&](float v) {
        switch (pick(24)) {
        case 0: return 0.0f;
        case 1: return -0.0f;
        case 2: return bits_float(1 + g() % 0x7FFFFF);  // a denormal
        case 3: return std::nextafter(v, 1e38f);
        case 4: return INFINITY;
        case 5: return NAN;
        default: return v;
        }
    };
    auto same_as_console = [&](const V3 (&V)[3], V3 n, V3 p) {
        put_v3(VS, V[0]), put_v3(VS + 12, V[1]), put_v3(VS + 24, V[2]);
        put_v3(N, n), put_v3(PT, p);
        V3 want_pt;
        const float want = console_closest_point(V, n, p, want_pt);
        const float got = call<float>(c, 0, _rpPVSTriangleClosestPoint, PTR, N, PT);
        const V3 got_pt = v3(PT);
        bool same = float_bits(got) == float_bits(want);
        for (int i = 0; i < 3; i++) same = same && float_bits(got_pt[i]) == float_bits(want_pt[i]);
        EXPECT_TRUE(same) << got << " want " << want << "; point " << got_pt[0] << " " << got_pt[1] << " " << got_pt[2]
                          << " want " << want_pt[0] << " " << want_pt[1] << " " << want_pt[2];
        return same;
    };
    // Results the console's rule changes where nothing after them shows
    // it: a quotient that is a denormal (2^-128) on a long edge from a zero
    // coordinate, whose host point lands on the point itself (the
    // console's stays at the vertex); an edge whose length is a denormal
    // difference of two small normal coordinates, seen from far away.
    const float e30 = std::ldexp(1.0f, 30), tiny = std::ldexp(1.0f, -98);
    const struct {
        V3 V[3], n, p;
    } crafted[] = {{{{0, 0, 0}, {e30, 0, 0}, {0, e30, 0}}, {0, 0, 1}, {tiny, -1, 0}},
                   {{{1.5e-38f, 0, 0}, {1.2e-38f, 0, 0}, {0, 1e15f, 0}}, {0, 0, 1}, {1e15f, -1e15f, 0}}};
    for (const auto& k : crafted) same_as_console(k.V, k.n, k.p);
    for (int k = 0; k < 60000; k++) {
        const float s = scales[pick(12)], sp = pick(3) ? s : scales[pick(12)];
        V3 V[3];
        for (auto& v : V)
            for (auto& x : v) x = uni(s);
        switch (pick(5)) {
        case 0: V[pick(3)] = V[pick(3)]; break;  // a repeated vertex: a zero-length edge
        case 1: V[1][pick(3)] = std::nextafter(V[0][pick(3)], 0.0f); break;
        case 2: V[pick(3)][pick(3)] = 0.0f; break;
        default: break;
        }
        V3 n;
        if (pick(4)) {
            double e1[3], e2[3], m[3];
            for (int i = 0; i < 3; i++) e1[i] = (double)V[1][i] - V[0][i], e2[i] = (double)V[2][i] - V[0][i];
            m[0] = e1[1] * e2[2] - e1[2] * e2[1], m[1] = e1[2] * e2[0] - e1[0] * e2[2], m[2] = e1[0] * e2[1] - e1[1] * e2[0];
            double len = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
            for (int i = 0; i < 3; i++) n[i] = len > 0 ? (float)(m[i] / len) : 0.0f;
        } else {
            for (auto& x : n) x = uni(1.0f);
            if (pick(3) == 0) n[pick(3)] = n[pick(3)];  // ties of the magnitudes
        }
        V3 p;
        const int near = pick(4);
        for (int i = 0; i < 3; i++) p[i] = near == 0 ? V[pick(3)][i] : near == 1 ? V[0][i] + uni(sp) * 1e-3f : uni(sp);
        if (pick(6) == 0) p[pick(3)] = special(p[0]);
        if (pick(12) == 0) V[pick(3)][pick(3)] = special(V[0][0]);
        if (pick(12) == 0) n[pick(3)] = special(n[0]);
        ASSERT_TRUE(same_as_console(V, n, p)) << "case " << k;
    }
}

TEST_F(PvsConstructTest, NearestTriangleCallback) {
    constexpr u32 I = 0x00B00200, T = 0x00B00240, REC = 0x00B00280, VS = 0x00B002A0;
    put_v3(VS, {0, 0, 0}), put_v3(VS + 12, {1, 0, 0}), put_v3(VS + 24, {0, 1, 0});
    coll_fill_triangle(c, T, VS, VS + 12, VS + 24, 0);  // normal +z
    auto run = [&](V3 p, float start) {
        put_v3(I, p);
        st<float>(c, REC, start), st<s32>(c, REC + 4, 7);
        EXPECT_EQ(call<u32>(c, 0, _rpPVSNearestTriangleCallBack, I, 0u, T, REC, 0.0f), T);
        return std::make_pair(ld<float>(c, REC), ld<s32>(c, REC + 4));
    };
    EXPECT_EQ(run({0.2f, 0.2f, 1}, 10.0f), std::make_pair(1.0f, 1));   // in front
    EXPECT_EQ(run({0.2f, 0.2f, -1}, 10.0f), std::make_pair(1.0f, 0));  // behind
    EXPECT_EQ(run({0.2f, 0.2f, 1}, 0.5f), std::make_pair(0.5f, 7));    // not nearer
    EXPECT_EQ(run({5, 5, 0.01f}, 100.0f), std::make_pair(100.0f, 7));  // almost edge-on
}

// Two rooms side by side in two sectors: through a door they see each
// other, through a wall not.
TEST_F(PvsConstructTest, TwoRoomsDoorAndWall) {
    for (bool door : {true, false}) {
        std::vector<V3> va, vb;
        std::vector<Tri> ta, tb;
        room(va, ta, 0, 4), wall(va, ta, 4, door, false), wall(va, ta, 0, false, true);
        room(vb, tb, 4, 8), wall(vb, tb, 8, false, false);
        u32 a = sector(va, ta), b = sector(vb, tb);
        put_v3(a + 72, {4, 4, 4}), put_v3(a + 84, {0, 0, 0});
        put_v3(b + 72, {8, 4, 4}), put_v3(b + 84, {4, 0, 0});
        std::vector<u32> secs{a, b};
        u32 w = make_world(secs);
        call(c, 0, RpPVSConstruct, w, 0u, 0u);
        PG::collisionDetection.set(c, 0);
        PG::world.set(c, w);
        for (V3 p : {V3{1, 2, 2}, V3{2, 2, 2}, V3{3, 2, 2}, V3{2, 1, 1}}) {
            put_v3(POS, p);
            EXPECT_EQ(call<s32>(c, 0, RpPVSSamplePOV, POS, 0), 1);
        }
        u8 seen = ld<u8>(c, X::map.get(c, a + SECTOR_PVS));
        EXPECT_EQ(seen, door ? 0x03 : 0x01) << door;
        EXPECT_EQ(rpPVSWorkingList.get(c), 0u);
        size_t before = live.size();
        call(c, 0, RpPVSDestroy, w);
        EXPECT_LT(live.size(), before);
    }
}

// The two rooms end to end with collision on: the construction builds every
// sector's tree with the collision builder, the standard callback samples
// each room, the sphere queries over those trees screen its points, and the
// trees go again at the end. Each sector's box reaches 4 above its room's
// ceiling: points up there face the ceiling's back, and only the screening
// keeps them from looking over the wall into the other room.
TEST_F(PvsConstructTest, TwoRoomsEndToEndWithCollisionTrees) {
    fake(addr_of::_rpCollisionWorldSectorBuildCB, [](EeCtx* c) { _rpCollisionWorldSectorBuildCB(c); });
    fake(addr_of::RpCollisionWorldForAllIntersections, [](EeCtx* c) { RpCollisionWorldForAllIntersections(c); });
    struct Case {
        bool door, collide;
        u8 a, b;  // the sectors each room sees
    } cases[] = {{true, true, 0x03, 0x03}, {false, true, 0x01, 0x02}, {false, false, 0x03, 0x03}};
    for (const Case& k : cases) {
        std::vector<V3> va, vb;
        std::vector<Tri> ta, tb;
        room(va, ta, 0, 4), wall(va, ta, 4, k.door, false), wall(va, ta, 0, false, true);
        room(vb, tb, 4, 8), wall(vb, tb, 4, k.door, true), wall(vb, tb, 8, false, false);
        u32 a = sector(va, ta), b = sector(vb, tb);
        put_v3(a + 72, {4, 8, 4}), put_v3(b + 72, {8, 8, 4});
        std::vector<u32> secs{a, b};
        u32 w = make_world(secs);
        PG::collisionDetection.set(c, k.collide ? 1 : 0);
        std::vector<std::pair<u32, u32>> trees;  // {sector, polygons} as each build left them
        fake(CB, [&](EeCtx* c) {
            u32 s = arg(c, 0), box = arg(c, 1), data = arg(c, 2);
            u32 tree = ld<u32>(c, s + SECTOR_TREE);
            trees.push_back({s, tree ? RpCollTree::numPolygons.get(c, tree) : 0u});
            ret(c, call<u32>(c, 0, RpPVSGeneric, s, box, data));
        });
        st<float>(c, DENSITY, 0.5f);
        calls.clear();
        call(c, 0, RpPVSConstruct, w, CB, DENSITY);
        std::string what = std::string(k.door ? "door" : "wall") + (k.collide ? ", collision" : "");
        EXPECT_EQ(ld<u8>(c, X::map.get(c, a + SECTOR_PVS)), k.a) << what;
        EXPECT_EQ(ld<u8>(c, X::map.get(c, b + SECTOR_PVS)), k.b) << what;
        EXPECT_EQ(WX::pvsData.get(c, w + WORLD_PVS), 1) << what;
        if (k.collide) {
            EXPECT_EQ(trees, (std::vector<std::pair<u32, u32>>{{a, (u32)ta.size()}, {b, (u32)tb.size()}})) << what;
            EXPECT_FALSE(calls_to(addr_of::RpCollisionWorldForAllIntersections).empty()) << what;
        } else {
            EXPECT_EQ(trees, (std::vector<std::pair<u32, u32>>{{a, 0u}, {b, 0u}})) << what;
            EXPECT_TRUE(calls_to(addr_of::RpCollisionWorldForAllIntersections).empty()) << what;
        }
        // The trees built for the construction are gone again.
        EXPECT_EQ(ld<u32>(c, a + SECTOR_TREE), 0u) << what;
        EXPECT_EQ(ld<u32>(c, b + SECTOR_TREE), 0u) << what;
        call(c, 0, RpPVSDestroy, w);
    }
    EXPECT_TRUE(live.empty());
}

TEST_F(PvsConstructTest, ViewpointEdgeCases) {
    // An empty world polygon list: nothing marked, no working list.
    u32 s = sector_box({1, 1, 1}, {0, 0, 0});
    std::vector<u32> secs{s};
    u32 w = make_world(secs);
    call(c, 0, RpPVSConstruct, w, 0u, 0u);
    PG::world.set(c, w);
    put_v3(POS, {0.5f, 0.5f, 0.5f});
    call(c, 0, _rpPVSSampleViewpoint, POS, s + SECTOR_PVS);
    EXPECT_EQ(ld<u8>(c, X::map.get(c, s + SECTOR_PVS)), 0);
    EXPECT_EQ(rpPVSWorkingList.get(c), 0u);
    // Every polygon facing away: nothing marked.
    std::vector<V3> v{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    u32 s2 = sector(v, {{0, 2, 1, 0}});  // normal -z, seen from +z: back
    std::vector<u32> secs2{s2};
    u32 w2 = make_world(secs2);
    call(c, 0, RpPVSConstruct, w2, 0u, 0u);
    PG::world.set(c, w2);
    put_v3(POS, {0.2f, 0.2f, 1});
    call(c, 0, RpPVSSamplePOV, POS, 0);
    EXPECT_EQ(ld<u8>(c, X::map.get(c, s2 + SECTOR_PVS)), 0);
    // On its plane (value equal to the limit) it is dropped too.
    put_v3(POS, {0.2f, 0.2f, 0});
    call(c, 0, RpPVSSamplePOV, POS, 0);
    EXPECT_EQ(ld<u8>(c, X::map.get(c, s2 + SECTOR_PVS)), 0);
    // From below it faces the point and marks its sector.
    put_v3(POS, {0.2f, 0.2f, -1});
    call(c, 0, RpPVSSamplePOV, POS, 0);
    EXPECT_EQ(ld<u8>(c, X::map.get(c, s2 + SECTOR_PVS)), 1);
}

}  // namespace

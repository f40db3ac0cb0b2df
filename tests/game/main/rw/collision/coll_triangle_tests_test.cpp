// The line, sphere and box triangle tests: random cases against double
// models (away from their boundaries) and tables of the boundary cases.
#include <cmath>
#include <random>

#include "support/game/main/rw/collision_fixture.h"

namespace {

class CollTriangleTest : public CollisionFixture {
protected:
    static constexpr u32 P = 0x00B00000, PRIM = 0x00B00040, OUT_N = 0x00B00080, OUT_D = 0x00B00090;
    void SetUp() override {
        CollisionFixture::SetUp();
        st<float>(c, 0x3C8E00, 0.0f);
        st<float>(c, 0x3C8E04, 0.0f);
    }
    void tri(V3 a, V3 b, V3 cc) { put_v3(P, a), put_v3(P + 12, b), put_v3(P + 24, cc); }
    s32 line(V3 s, V3 d) {
        put_v3(PRIM, s), put_v3(PRIM + 12, d);
        return call<s32>(c, 0, RtIntersectionLineTriangle, PRIM, PRIM + 12, P, P + 12, P + 24, OUT_D);
    }
    s32 sphere(V3 ctr, float r) {
        put_v3(PRIM, ctr), st<float>(c, PRIM + 12, r);
        return call<s32>(c, 0, RtIntersectionSphereTriangle, PRIM, P, P + 12, P + 24, OUT_N, OUT_D);
    }
    s32 box(V3 sup, V3 inf) {
        put_v3(PRIM, sup), put_v3(PRIM + 12, inf);
        return call<s32>(c, 0, RtIntersectionBBoxTriangle, PRIM, P, P + 12, P + 24);
    }
    float dist() { return ld<float>(c, OUT_D); }
    void mark() { st<float>(c, OUT_D, 77.0f), put_v3(OUT_N, {77, 77, 77}); }
};

using D3 = std::array<double, 3>;
D3 dv(V3 a) { return {a[0], a[1], a[2]}; }
D3 dsub(D3 a, D3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double ddot(D3 a, D3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
D3 dcross(D3 a, D3 b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }

// The separation of a triangle and a box along the 13 axes of the
// separating-axis theorem, in units of length: positive when apart.
double box_separation(D3 v[3], D3 sup, D3 inf) {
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

// Random segments, spheres and boxes against random triangles: the tests
// agree with double models wherever the case is not within a margin of
// its boundary.
TEST_F(CollTriangleTest, AgreeWithDoubleModels) {
    std::mt19937 g(5);
    std::uniform_real_distribution<float> u(-2.0f, 2.0f), r(0.1f, 1.5f);
    int line_hits = 0, sphere_hits = 0, box_hits = 0, compared = 0;
    for (int i = 0; i < 3000; i++) {
        V3 a{u(g), u(g), u(g)}, b{u(g), u(g), u(g)}, cc{u(g), u(g), u(g)};
        tri(a, b, cc);
        D3 A = dv(a), B = dv(b), C = dv(cc);
        D3 e1 = dsub(B, A), e2 = dsub(C, A), n = dcross(e1, e2);
        double nl = std::sqrt(ddot(n, n));
        if (nl < 1e-2) continue;
        compared++;
        // Segment: one-sided Moller-Trumbore in double.
        V3 s{u(g), u(g), u(g)}, d{u(g), u(g), u(g)};
        D3 S = dv(s), Dd = dv(d), pv = dcross(Dd, e2);
        double det = ddot(e1, pv);
        D3 T = dsub(S, A), q = dcross(T, e1);
        double bu = ddot(T, pv) / det, bv = ddot(Dd, q) / det, t = ddot(e2, q) / det;
        double margin = std::min({std::fabs(bu), std::fabs(bv), std::fabs(1 - bu - bv), std::fabs(t), std::fabs(1 - t)});
        if (std::fabs(det) > 1e-2 && margin > 1e-3) {
            bool want = det > 0 && bu >= 0 && bv >= 0 && bu + bv <= 1 && t >= 0 && t <= 1;
            s32 got = line(s, d);
            EXPECT_EQ(got, want ? 1 : 0) << i;
            if (got && want) {
                EXPECT_NEAR(dist(), t, 1e-4);
                line_hits++;
            }
        }
        // Sphere: the point-triangle distance against the radius.
        V3 ctr{u(g), u(g), u(g)};
        float rad = r(g);
        double d2 = host_triangle_dist2(ctr, a, b, cc), gap = std::sqrt(d2) - rad;
        if (std::fabs(gap) > 1e-3) {
            s32 got = sphere(ctr, rad);
            EXPECT_EQ(got, gap < 0 ? 1 : 0) << i;
            if (got && gap < 0) {
                sphere_hits++;
                double h = ddot(dsub(dv(ctr), A), n) / nl;
                EXPECT_NEAR(dist(), h, 1e-4);
                for (int k = 0; k < 3; k++) EXPECT_NEAR(ld<float>(c, OUT_N + 4 * k), n[k] / nl, 1e-5);
            }
        }
        // Box: the separating axes.
        V3 lo{u(g), u(g), u(g)}, sup;
        for (int k = 0; k < 3; k++) sup[k] = lo[k] + r(g);
        D3 tv[3] = {A, B, C};
        double sep = box_separation(tv, dv(sup), dv(lo));
        if (std::fabs(sep) > 1e-3) {
            s32 got = box(sup, lo);
            EXPECT_EQ(got, sep < 0 ? 1 : 0) << i;
            box_hits += got;
        }
    }
    // Both answers occur often enough for the comparison to mean something.
    EXPECT_GT(line_hits, 20);
    EXPECT_GT(sphere_hits, 300);
    EXPECT_GT(box_hits, 100);
    EXPECT_LT(box_hits, compared - 100);
}

// The segment test's bounds: one-sided, det above C1 strictly, inclusive
// barycentric and end bounds, the raw t left when only t fails.
TEST_F(CollTriangleTest, LineBoundaries) {
    tri({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    mark();
    EXPECT_EQ(line({0.2f, 0.2f, 1}, {0, 0, -2}), 1);
    EXPECT_EQ(dist(), 0.5f);
    mark();
    EXPECT_EQ(line({0.2f, 0.2f, -1}, {0, 0, 2}), 0);  // from behind
    EXPECT_EQ(dist(), 77.0f);
    EXPECT_EQ(line({0.2f, 0.2f, 1}, {0, 0, -1}), 1);  // t = det: the far end
    EXPECT_EQ(dist(), 1.0f);
    EXPECT_EQ(line({0, 0.2f, 1}, {0, 0, -2}), 1);  // on an edge
    EXPECT_EQ(line({0.5f, 0.5f, 1}, {0, 0, -2}), 1);  // on the long edge: u + v = hi
    EXPECT_EQ(line({0.2f, 0.2f, 3}, {0, 0, -2}), 0);  // short of the plane
    EXPECT_EQ(dist(), 3.0f);                            // the raw t, not t / det
    // det exactly C1 is refused before anything is written.
    st<float>(c, 0x3C8E00, 2.0f);
    mark();
    EXPECT_EQ(line({0.2f, 0.2f, 1}, {0, 0, -2}), 0);
    EXPECT_EQ(dist(), 77.0f);
    // C2 widens the bounds by its fraction of det.
    st<float>(c, 0x3C8E00, 0.0f);
    EXPECT_EQ(line({-0.05f, 0.2f, 1}, {0, 0, -2}), 0);
    st<float>(c, 0x3C8E04, 0.1f);
    EXPECT_EQ(line({-0.05f, 0.2f, 1}, {0, 0, -2}), 1);
}

// The sphere test's steps at their boundaries.
TEST_F(CollTriangleTest, SphereBoundaries) {
    struct Case {
        V3 p0, p1, p2, ctr;
        float r;
        s32 hit;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {-0.8f, -0.8f, 0}, 1, 0, "corner region, outside the sphere"},
        {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {5.8f, 5.8f, 0}, 1, 0, "beyond the long edge"},
        {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {-0.5f, -0.5f, 0}, 1, 1, "corner inside the sphere"},
        {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {5.5f, 5.5f, 0}, 1, 1, "long edge inside the sphere"},
        {{1, 0, 0}, {1, 10, 0}, {1, 0, 10}, {0, 2, 2}, 1, 0, "all vertices at +r on x: sign bits reject"},
        {{-1, 0, 0}, {-1, 10, 0}, {-1, 0, 10}, {0, 2, 2}, 1, 1, "all vertices at -r on x: touching"},
        {{0, -2, 0}, {-3, -5, 0}, {3, -5, 0}, {0, 0, 0}, 2, 1, "a vertex exactly on the sphere"},
        {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {2, 2, 1.5f}, 1.5f, 1, "plane distance exactly -r passes"},
        {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {2, 2, -1.5f}, 1.5f, 0, "the plane at +r on z: sign bits reject"},
        {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {2, 2, 1.6f}, 1.5f, 0, "above the plane"},
    };
    for (const Case& k : cases) {
        tri(k.p0, k.p1, k.p2);
        EXPECT_EQ(sphere(k.ctr, k.r), k.hit) << k.what;
    }
    // A hit reports the unit normal and the signed plane distance.
    tri({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    ASSERT_EQ(sphere({2, 2, 0.5f}, 1), 1);
    EXPECT_EQ(v3(OUT_N), (V3{0, 0, 1}));
    EXPECT_EQ(dist(), 0.5f);
    // Two equal vertices: no hit, the zero normal, the distance untouched.
    tri({0, 0, 0}, {0, 0, 0}, {0, 1, 0});
    mark();
    EXPECT_EQ(sphere({0, 0.5f, 0}, 1), 0);
    EXPECT_EQ(v3(OUT_N), (V3{0, 0, 0}));
    EXPECT_EQ(dist(), 77.0f);
}

TEST_F(CollTriangleTest, BoxBoundaries) {
    struct Case {
        V3 p0, p1, p2;
        s32 hit;
        const char* what;
    };
    const Case cases[] = {
        {{5, 5, 5}, {1, 0, 0}, {5, -5, 5}, 1, "a vertex on a face"},
        {{2, 0, 0}, {3, 1, 0}, {2, -1, 1}, 0, "all beyond one face"},
        {{-3, 0.5f, 0.5f}, {3, 0.5f, 0.5f}, {3, 5, 5}, 1, "an edge through two faces"},
        {{-10, -10, 0}, {10, -10, 0}, {0, 10, 0}, 1, "straddling, found by the diagonal"},
        {{-10, -10, 0.5f}, {10, -10, 0.5f}, {0, 10, 0.5f}, 1, "straddling off centre"},
        {{-3, 1, 1}, {3, 1, 1}, {3, 5, 5}, 0, "an edge along a box edge"},
        {{-10, -10, 3}, {10, -10, 3}, {0, 10, 3}, 0, "a plane above the box"},
    };
    for (const Case& k : cases) {
        tri(k.p0, k.p1, k.p2);
        EXPECT_EQ(box({1, 1, 1}, {-1, -1, -1}), k.hit) << k.what;
    }
}

}  // namespace

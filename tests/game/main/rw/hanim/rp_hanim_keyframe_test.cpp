// Standard keyframes and the matrix update: the matrix of a keyframe,
// interpolation and blending bit for bit against a step model of their
// single-precision arithmetic and near a double-precision slerp, the sign
// flip of the end rotation, the delta operations, the keyframe stream, and
// the update's tree walk with its frame writes.
#include <algorithm>
#include <cmath>

#include "support/tools/float_cases.h"
#include "support/game/main/rw/geometry_fixture.h"
#include "game/main/rw/hanim/rphanim.h"

namespace {

using H = RpHAnimHierarchy;
using N = RpHAnimNodeInfo;

class RpHAnimKeyFrameTest : public HAnimFixture {
protected:
    static constexpr u32 A = SCRATCH + 0x100, B = SCRATCH + 0x140, OUT = SCRATCH + 0x180, M = SCRATCH + 0x200;
    void key(u32 k, float time, std::vector<float> q, std::vector<float> t) {
        st<float>(c, k + 4, time);
        for (u32 i = 0; i < 4; i++) st<float>(c, k + 8 + 4 * i, q[i]);
        for (u32 i = 0; i < 3; i++) st<float>(c, k + 24 + 4 * i, t[i]);
    }
    std::vector<float> q(u32 k) { return {ld<float>(c, k + 8), ld<float>(c, k + 12), ld<float>(c, k + 16), ld<float>(c, k + 20)}; }
    std::vector<float> t(u32 k) { return {ld<float>(c, k + 24), ld<float>(c, k + 28), ld<float>(c, k + 32)}; }
    std::vector<float> row(u32 m, u32 off) { return {ld<float>(c, m + off), ld<float>(c, m + off + 4), ld<float>(c, m + off + 8)}; }
    void interpolate(float time) { call(c, 0, RpHAnimKeyFrameInterpolate, OUT, A, B, 0u, time); }
};

TEST_F(RpHAnimKeyFrameTest, ApplyBuildsTheMatrix) {
    key(A, 0, {0, 0, 0, 1}, {1, 2, 3});
    put_words(M + 12, {0x20003});
    call(c, 0, RpHAnimKeyFrameApply, M, A);
    EXPECT_EQ(row(M, 0), (std::vector<float>{1, 0, 0}));
    EXPECT_EQ(row(M, 16), (std::vector<float>{0, 1, 0}));
    EXPECT_EQ(row(M, 48), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(rd32(c, M + 12), 3u);
    // A quarter turn about z: right (0, 1, 0), up (-1, 0, 0); not normalised
    // when the quaternion is not of unit length.
    float h = std::sqrt(0.5f);
    key(A, 0, {0, 0, h, h}, {0, 0, 0});
    call(c, 0, RpHAnimKeyFrameApply, M, A);
    float zz = fpu_mul(h, h), d = fpu_add(fpu_add(zz, 0.0f), fpu_add(zz, 0.0f));
    EXPECT_EQ(row(M, 0), (std::vector<float>{fpu_sub(1.0f, d), d, 0}));
    EXPECT_EQ(row(M, 16), (std::vector<float>{-d, fpu_sub(1.0f, d), 0}));
    key(A, 0, {0, 0, 0, 2}, {0, 0, 0});
    call(c, 0, RpHAnimKeyFrameApply, M, A);
    EXPECT_EQ(row(M, 0), (std::vector<float>{1, 0, 0})) << "w alone does not scale the diagonal";
}

// ---- A step model of the keyframe arithmetic, on host values ----

// The words of the game's data one weighting reads, by their first address.
struct Weighting {
    float threshold, tiny_theta, small[10], lo, hi, large[10], sine[6];
};
Weighting weighting(EeCtx* c, u32 base) {
    Weighting w;
    w.threshold = ld<float>(c, base);
    w.tiny_theta = ld<float>(c, base + 8);
    for (u32 i = 0; i < 10; i++) w.small[i] = ld<float>(c, base + 12 + 4 * i);
    w.lo = ld<float>(c, base + 52);
    w.hi = ld<float>(c, base + 56);
    for (u32 i = 0; i < 10; i++) w.large[i] = ld<float>(c, base + 108 + 4 * i);
    for (u32 i = 0; i < 6; i++) w.sine[i] = ld<float>(c, base + 148 + 4 * i);
    return w;
}

struct Key {
    float time, q[4], t[3];
};

// p(z) / q(z), the coefficients in the order p5, p4, p3, q4, q3, p2, q2, p1, q1, p0.
float model_ratio(const float* k, float z) {
    float p5 = k[0], p4 = k[1], p3 = k[2], q4 = k[3], q3 = k[4], p2 = k[5], q2 = k[6], p1 = k[7], q1 = k[8], p0 = k[9];
    float p = fpu_mul(p5, z);
    p = fpu_mul(z, fpu_add(p4, p));
    p = fpu_mul(z, fpu_add(p3, p));
    p = fpu_mul(z, fpu_add(p2, p));
    p = fpu_mul(z, fpu_add(p1, p));
    p = fpu_mul(z, fpu_add(p0, p));
    float q = fpu_mul(z, q4);
    q = fpu_mul(z, fpu_add(q3, q));
    q = fpu_mul(z, fpu_add(q2, q));
    q = fpu_mul(z, fpu_add(q1, q));
    return fpu_div(p, fpu_add(1.0f, q));
}

float model_acos(const Weighting& w, float x) {
    u32 m = float_bits(x) & 0x7FFFFFFFu;
    if (m > 0x3F7FFFFFu) return 0.0f;
    if (m > 0x3EFFFFFFu) {
        float z = fpu_mul(fpu_sub(1.0f, x), 0.5f);
        float s = fpu_sqrt(z);
        float d = bits_float(float_bits(s) & 0xFFFFF000u);
        float e = fpu_div(fpu_sub(z, fpu_mul(d, d)), fpu_add(s, d));
        float r = model_ratio(w.large, z);
        return fpu_mul(fpu_add(fpu_add(fpu_mul(r, s), e), d), 2.0f);
    }
    if (m > 0x23000000u) {
        float r = model_ratio(w.small, fpu_mul(x, x));
        return fpu_sub(w.hi, fpu_sub(x, fpu_sub(w.lo, fpu_mul(r, x))));
    }
    return w.tiny_theta;
}

float model_sine(const Weighting& w, float a) {
    float z = fpu_mul(a, a);
    float p = w.sine[0];
    for (int i = 1; i < 6; i++) p = fpu_add(fpu_mul(p, z), w.sine[i]);
    return fpu_add(fpu_mul(p, fpu_mul(z, a)), a);
}

// Interpolation (and blending, given t): the output's rotation and
// translation; `b` takes the end rotation as the call leaves it.
std::array<float, 7> model_slerp(const Weighting& w, const Key& a, Key& b, float t) {
    std::array<float, 7> out;
    for (int i = 0; i < 3; i++) out[4 + i] = fpu_add(a.t[i], fpu_mul(fpu_sub(b.t[i], a.t[i]), t));
    float cs = fpu_mul(a.q[0], b.q[0]);
    cs = fpu_add(cs, fpu_mul(a.q[1], b.q[1]));
    cs = fpu_add(cs, fpu_mul(a.q[2], b.q[2]));
    cs = fpu_add(cs, fpu_mul(b.q[3], a.q[3]));
    if (cs < 0.0f) {
        cs = -cs;
        for (float& v : b.q) v = -v;
    }
    float s1 = t, s0 = fpu_sub(1.0f, t);
    if (!(cs >= w.threshold)) {
        float th = model_acos(w, cs);
        float r = fpu_div(1.0f, model_sine(w, th));
        s0 = fpu_mul(model_sine(w, fpu_mul(th, fpu_sub(1.0f, t))), r);
        s1 = fpu_mul(model_sine(w, fpu_mul(th, t)), r);
    }
    for (int i = 0; i < 4; i++) out[i] = fpu_add(fpu_mul(b.q[i], s1), fpu_mul(s0, a.q[i]));
    return out;
}

// The matrix of a rotation and translation: right, up, at, pos (3 each).
std::array<float, 12> model_apply(const float* q, const float* t) {
    float x = q[0], y = q[1], z = q[2], w = q[3];
    float xx = fpu_mul(x, x), yy = fpu_mul(y, y), zz = fpu_mul(z, z), xy = fpu_mul(x, y), zx = fpu_mul(z, x),
          yz = fpu_mul(y, z), wx = fpu_mul(w, x), wy = fpu_mul(w, y), wz = fpu_mul(w, z);
    auto twice = [](float v) { return fpu_add(v, v); };
    return {fpu_sub(1.0f, twice(fpu_add(yy, zz))), twice(fpu_add(xy, wz)), twice(fpu_sub(zx, wy)),
            twice(fpu_sub(xy, wz)), fpu_sub(1.0f, twice(fpu_add(xx, zz))), twice(fpu_add(yz, wx)),
            twice(fpu_add(wy, zx)), twice(fpu_sub(yz, wx)), fpu_sub(1.0f, twice(fpu_add(xx, yy))),
            t[0], t[1], t[2]};
}

// A random unit quaternion, in floats.
std::array<float, 4> unit_quat(std::mt19937& rng) {
    std::normal_distribution<double> g;
    double v[4], n = 0;
    for (double& x : v) {
        x = g(rng);
        n += x * x;
    }
    n = std::sqrt(n);
    return {(float)(v[0] / n), (float)(v[1] / n), (float)(v[2] / n), (float)(v[3] / n)};
}

TEST_F(RpHAnimKeyFrameTest, ApplyFollowsTheSteps) {
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> scale(0.5f, 1.5f), pos(-100.0f, 100.0f);
    for (int n = 0; n < 200; n++) {
        auto qu = unit_quat(rng);
        float sc = n % 4 ? 1.0f : scale(rng);  // some not of unit length
        float qv[4] = {fpu_mul(qu[0], sc), fpu_mul(qu[1], sc), fpu_mul(qu[2], sc), fpu_mul(qu[3], sc)};
        float tv[3] = {pos(rng), pos(rng), pos(rng)};
        key(A, 0, {qv[0], qv[1], qv[2], qv[3]}, {tv[0], tv[1], tv[2]});
        for (u32 i = 0; i < 64; i += 4) wr32(c, M + i, 0xA5A5A5A5u);
        call(c, 0, RpHAnimKeyFrameApply, M, A);
        auto want = model_apply(qv, tv);
        for (u32 r = 0; r < 4; r++) {
            for (u32 k = 0; k < 3; k++)
                ASSERT_EQ(rd32(c, M + 16 * r + 4 * k), float_bits(want[3 * r + k]))
                    << n << " row " << r << " col " << k;
            ASSERT_EQ(rd32(c, M + 16 * r + 12), r == 0 ? 3u : 0xA5A5A5A5u) << "flags 3, pads untouched";
        }
    }
}

TEST_F(RpHAnimKeyFrameTest, InterpolateAndBlendFollowTheSteps) {
    // Random pairs cover both signs of c and the spherical branches of the
    // arc cosine; the rows after them hit the branch edges on purpose.
    std::mt19937 rng(36);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f), pos(-10.0f, 10.0f);
    struct Pair {
        std::array<float, 4> q0, q1;
    };
    std::vector<Pair> pairs;
    for (int n = 0; n < 300; n++) pairs.push_back({unit_quat(rng), unit_quat(rng)});
    auto about_z = [](double a) {
        return std::array<float, 4>{0, 0, (float)std::sin(a / 2), (float)std::cos(a / 2)};
    };
    for (double a : {0.0316, 0.0317, 0.0632, 2.0 * std::acos(0.5), 2.0 * std::acos(0.49999997), 1.0, 3.0, M_PI})
        pairs.push_back({{0, 0, 0, 1}, about_z(a)});
    pairs.push_back({{1, 0, 0, 0}, {0, 1, 0, 0}});                // c = +0: the tiny-c angle
    pairs.push_back({{1, 0, 0, 0}, {-0.0f, 1, 0, 0}});            // c = -0
    pairs.push_back({{1e-20f, 0, 0, 1}, {1, 0, 0, 1e-20f}});      // c below 2^-57
    pairs.push_back({{0.6f, 0.8f, 0, 0}, {-0.6f, -0.8f, 0, 0}});  // c = -1: the end flipped onto the start

    // Blending reads its own block: a threshold of its own shows which one is read.
    st<float>(c, 0x3C8938, 0.75f);
    const Weighting wi = weighting(c, 0x3C888C), wb = weighting(c, 0x3C8938);
    for (size_t n = 0; n < pairs.size(); n++) {
        SCOPED_TRACE(n);
        const auto& pr = pairs[n];
        Key a{unit(rng), {pr.q0[0], pr.q0[1], pr.q0[2], pr.q0[3]}, {pos(rng), pos(rng), pos(rng)}};
        Key b{fpu_add(a.time, fpu_add(unit(rng), 0.25f)), {pr.q1[0], pr.q1[1], pr.q1[2], pr.q1[3]},
              {pos(rng), pos(rng), pos(rng)}};
        float time = fpu_add(a.time, fpu_mul(fpu_sub(b.time, a.time), unit(rng)));
        for (bool blend : {false, true}) {
            const char* what = blend ? "blend" : "interpolate";
            Key ea = a, eb = b;
            key(A, a.time, {a.q[0], a.q[1], a.q[2], a.q[3]}, {a.t[0], a.t[1], a.t[2]});
            key(B, b.time, {b.q[0], b.q[1], b.q[2], b.q[3]}, {b.t[0], b.t[1], b.t[2]});
            std::array<float, 7> want;
            if (blend) {
                float f = unit(rng);
                call(c, 0, RpHAnimKeyFrameBlend, OUT, A, B, f);
                want = model_slerp(wb, ea, eb, f);
            } else {
                interpolate(time);
                float t = fpu_div(fpu_sub(time, a.time), fpu_sub(b.time, a.time));
                want = model_slerp(wi, ea, eb, t);
            }
            for (u32 i = 0; i < 4; i++) {
                ASSERT_EQ(rd32(c, OUT + 8 + 4 * i), float_bits(want[i])) << what << " q" << i;
                ASSERT_EQ(rd32(c, B + 8 + 4 * i), float_bits(eb.q[i])) << "the end rotation as left, " << i;
            }
            for (u32 i = 0; i < 3; i++)
                ASSERT_EQ(rd32(c, OUT + 24 + 4 * i), float_bits(want[4 + i])) << what << " t" << i;
        }
    }
}

// The rotation of an interpolation from q0 to q1 at t (interval 0 to 1)
// against the same weighting in double precision from the same float
// inputs: the sign of the end and the choice of the linear weighting follow
// the float c that the code decides on, as the Part's steps do.
std::array<double, 4> double_slerp(const std::array<float, 4>& q0, const std::array<float, 4>& q1, float t) {
    float cf = fpu_add(fpu_add(fpu_add(fpu_mul(q0[0], q1[0]), fpu_mul(q0[1], q1[1])), fpu_mul(q0[2], q1[2])),
                       fpu_mul(q1[3], q0[3]));
    double e[4], dot = 0;
    for (int i = 0; i < 4; i++) dot += (double)q0[i] * (e[i] = cf < 0 ? -(double)q1[i] : q1[i]);
    double w0 = 1 - (double)t, w1 = t;
    if (std::fabs(cf) < 0.9995f) {
        double om = std::acos(std::min(dot, 1.0));
        w0 = std::sin(om * (1 - (double)t)) / std::sin(om);
        w1 = std::sin(om * t) / std::sin(om);
    }
    std::array<double, 4> r;
    for (int i = 0; i < 4; i++) r[i] = w0 * q0[i] + w1 * e[i];
    return r;
}

TEST_F(RpHAnimKeyFrameTest, InterpolateNearADoubleSlerp) {
    std::mt19937 rng(37);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto run = [&](const std::array<float, 4>& q0, const std::array<float, 4>& q1, float u) {
        key(A, 0.0f, {q0[0], q0[1], q0[2], q0[3]}, {0, 0, 0});
        key(B, 1.0f, {q1[0], q1[1], q1[2], q1[3]}, {1, -2, 3});
        interpolate(u);  // t = (u - 0) / (1 - 0) = u exactly
        return q(OUT);
    };
    // Any two rotations: each component within 3 x 2^-23 (3 ulps of 1.0, the
    // quaternions' length; over millions of pairs the largest error seen is
    // 2.1 of them). A component may be the small difference of two weighted
    // terms, where the component's own ulp says nothing of how accurate the
    // weights are.
    for (int n = 0; n < 3000; n++) {
        auto q0 = unit_quat(rng), q1 = unit_quat(rng);
        if (n % 2) {  // a nearer pair, down to the linear weighting
            double k = std::ldexp(1.0, -(n % 12));
            for (int i = 0; i < 4; i++) q1[i] = (float)(q0[i] + k * (q1[i] - q0[i]));
        }
        float u = unit(rng);
        std::vector<float> got = run(q0, q1, u);
        auto want = double_slerp(q0, q1, u);
        for (int i = 0; i < 4; i++)
            EXPECT_LE(std::fabs(got[i] - want[i]), 3 * 0x1p-23) << n << " t " << u << " component " << i;
        for (int i = 0; i < 3; i++) {
            float end = ld<float>(c, B + 24 + 4 * i);
            EXPECT_EQ(t(OUT)[i], fpu_mul(end, u)) << "0 + (end - 0) t, rounded once";
        }
    }
    // Turns of 0 to pi about one axis of positive components: every term is
    // positive, and each component is within 6 of its own ulps (5 the most
    // seen over millions of pairs).
    for (int n = 0; n < 3000; n++) {
        double ax[3] = {unit(rng) + 0.01, unit(rng) + 0.01, unit(rng) + 0.01};
        double len = std::sqrt(ax[0] * ax[0] + ax[1] * ax[1] + ax[2] * ax[2]);
        auto turn = [&](double a) {
            double s = std::sin(a / 2) / len;
            return std::array<float, 4>{(float)(ax[0] * s), (float)(ax[1] * s), (float)(ax[2] * s),
                                        (float)std::cos(a / 2)};
        };
        auto q0 = turn(M_PI * unit(rng)), q1 = turn(M_PI * unit(rng));
        float u = unit(rng);
        std::vector<float> got = run(q0, q1, u);
        auto want = double_slerp(q0, q1, u);
        for (int i = 0; i < 4; i++) {
            EXPECT_LE(ulps(got[i], (float)want[i]), 6) << n << " t " << u << " component " << i << " " << want[i];
        }
    }
}

TEST_F(RpHAnimKeyFrameTest, InterpolateEdges) {
    // t = 0: the start translation exactly.
    key(A, 1.0f, {0, 0, 0, 1}, {0.1f, 0.2f, 0.3f});
    key(B, 3.0f, {0, 0, 0, 1}, {7, 8, 9});
    interpolate(1.0f);
    EXPECT_EQ(t(OUT), (std::vector<float>{0.1f, 0.2f, 0.3f}));
    // Linear above the threshold: t and 1 - t, not renormalised.
    key(A, 0, {0, 0, 0, 1}, {0, 0, 0});
    key(B, 1, {0.02f, 0, 0, 0.9998f}, {0, 0, 0});
    interpolate(0.5f);
    EXPECT_EQ(q(OUT)[0], fpu_add(fpu_mul(0.02f, 0.5f), 0.0f));
    EXPECT_EQ(q(OUT)[3], fpu_add(fpu_mul(0.9998f, 0.5f), fpu_mul(0.5f, 1.0f)));
    // A zero interval: 0 / 0 gives the largest float, and so does the
    // translation it scales.
    key(B, 0, {0, 0, 0, 1}, {2, 0, 0});
    interpolate(0.0f);
    EXPECT_EQ(float_bits(t(OUT)[0]), 0x7F7FFFFFu);
}

TEST_F(RpHAnimKeyFrameTest, SignFlipOfTheEndRotation) {
    // c = +0 and c = -0 leave the end alone; c < 0 negates it once.
    key(A, 0, {1, 0, 0, 0}, {0, 0, 0});
    key(B, 1, {0, 1, 0, 0}, {0, 0, 0});
    interpolate(0.5f);
    EXPECT_EQ(q(B), (std::vector<float>{0, 1, 0, 0}));
    key(B, 1, {-0.0f, 1, 0, 0}, {0, 0, 0});
    interpolate(0.5f);
    EXPECT_EQ(float_bits(q(B)[0]), 0x80000000u);
    key(B, 1, {-0.6f, 0.8f, 0, 0}, {0, 0, 0});
    interpolate(0.5f);
    EXPECT_EQ(q(B), (std::vector<float>{0.6f, -0.8f, -0.0f, -0.0f}));
    interpolate(0.5f);
    EXPECT_EQ(q(B)[0], 0.6f) << "the second pass sees c >= 0";
    // Blend flips its second input the same way.
    key(B, 1, {-0.6f, 0.8f, 0, 0}, {2, 0, 0});
    call(c, 0, RpHAnimKeyFrameBlend, OUT, A, B, 0.25f);
    EXPECT_EQ(q(B)[0], 0.6f);
    EXPECT_EQ(t(OUT)[0], 0.5f);
}

TEST_F(RpHAnimKeyFrameTest, DeltaOperations) {
    // Add with out = in1 sees its own new components.
    key(A, 0, {0.1f, 0.2f, 0.3f, 0.9f}, {1, 2, 3});
    key(B, 0, {0.4f, -0.5f, 0.6f, 0.7f}, {10, 20, 30});
    std::vector<float> a = q(A), b = q(B);
    call(c, 0, RpHAnimKeyFrameAdd, A, A, B);
    float w = fpu_sub(fpu_mul(b[3], a[3]), fpu_add(fpu_add(fpu_mul(a[0], b[0]), fpu_mul(a[1], b[1])), fpu_mul(a[2], b[2])));
    EXPECT_EQ(q(A)[3], w);
    // Step 5 reads in1.w, now the new w; step 8 reads in1.x, now step 5's value.
    float s2 = fpu_sub(fpu_mul(a[1], b[2]), fpu_mul(a[2], b[1]));
    float s5 = fpu_add(fpu_mul(w, b[0]), s2);
    EXPECT_EQ(q(A)[0], fpu_add(fpu_mul(b[3], s5), s5));
    EXPECT_EQ(t(A), (std::vector<float>{11, 22, 33}));

    // MulRecip: a start of no length uses the identity.
    key(A, 0, {0, 0, 0, 0}, {1, 1, 1});
    key(B, 0, {0.1f, 0.2f, 0.3f, 0.9f}, {5, 6, 7});
    call(c, 0, RpHAnimKeyFrameMulRecip, B, A);
    EXPECT_EQ(q(B), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.9f}));
    EXPECT_EQ(t(B), (std::vector<float>{4, 5, 6}));
    // A unit start: the frame becomes conj(start) * frame.
    key(A, 0, {0, 0, 1, 0}, {0, 0, 0});
    key(B, 0, {0, 0, 1, 0}, {0, 0, 0});
    call(c, 0, RpHAnimKeyFrameMulRecip, B, A);
    EXPECT_EQ(q(B), (std::vector<float>{0, 0, 0, 1}));
}

TEST_F(RpHAnimKeyFrameTest, KeyFrameStream) {
    u32 arr = SCRATCH + 0x1000, an = SCRATCH + 0x900;
    put_words(an, {0, 3, 0, 0, arr});
    for (u32 i = 0; i < 3; i++) key(arr + 36 * i, (float)i, {0, 0, 0, 1}, {(float)i, 0, 0});
    put_words(arr, {arr});
    put_words(arr + 36, {arr});
    put_words(arr + 72, {arr + 36});
    EXPECT_EQ(call<u32>(c, 0, RpHAnimKeyFrameStreamGetSize, an), 108u);
    u32 s = open_memory_write();
    EXPECT_EQ(call<u32>(c, 0, RpHAnimKeyFrameStreamWrite, an, s), 1u);
    std::vector<u8> b = written(s);
    ASSERT_EQ(b.size(), 108u);
    EXPECT_EQ(std::vector<u8>(b.begin() + 104, b.end()), (std::vector<u8>{36, 0, 0, 0}));
    // Distances: 40 points at +36; one beyond the array at the start.
    b[68] = 40;
    b[104] = 200;
    for (u32 i = 0; i < 108; i++) wr8(c, arr + i, 0);
    u32 r = open_memory_read(b);
    EXPECT_EQ(call<u32>(c, 0, RpHAnimKeyFrameStreamRead, r, an), an);
    EXPECT_EQ(rd32(c, arr + 36), arr + 36);
    EXPECT_EQ(rd32(c, arr + 72), arr);
    EXPECT_EQ(ld<float>(c, arr + 72 + 24), 2.0f);
    EXPECT_EQ(call<u32>(c, 0, RpHAnimKeyFrameStreamRead, open_memory_read(std::vector<u8>(b.begin(), b.begin() + 50)), an), 0u);
    put_words(an + 4, {100});
    EXPECT_EQ(call<u32>(c, 0, RpHAnimKeyFrameStreamGetSize, an), 3600u);
}

class RpHAnimUpdateTest : public HAnimFixture {
protected:
    u32 mat(u32 h, u32 i) { return H::pMatrixArray.get(c, h) + 64 * i; }
    std::vector<float> pos(u32 m) { return {ld<float>(c, m + 48), ld<float>(c, m + 52), ld<float>(c, m + 56)}; }
    // A hierarchy whose nodes translate by (1, 0, 0) * (i + 1) with no rotation.
    u32 make(const std::vector<u32>& flags, u32 hflags) {
        u32 h = hierarchy(flags, hflags);
        wr32(c, H::currentAnim.get(c, h) + 60, addr_of::RpHAnimKeyFrameApply);
        for (u32 i = 0; i < flags.size(); i++) set_key(h, i, {0, 0, 0, 1}, {(float)(i + 1), 0, 0});
        return h;
    }
    u32 parent_with_ltm(float x) {
        u32 top = frame(), p = frame();
        call(c, 0, RwFrameAddChild, top, p);
        st<float>(c, top + 16 + 48, x);
        call(c, 0, RwFrameGetLTM, p);  // clean the tree
        return p;
    }
};

TEST_F(RpHAnimUpdateTest, TreeWalks) {
    struct Row {
        std::vector<u32> flags;
        std::vector<float> x;  // node positions along x
    };
    std::vector<Row> rows = {
        {{0, 3, 1}, {1, 3, 4}},      // nodes 1 and 2 both under node 0
        {{2, 1, 1}, {1, 3, 3}},      // node 2 under the root's parent
        {{0, 0, 1}, {1, 3, 6}},      // a chain
        {{1, 1}, {1, 2}},            // a pop on an empty stack takes the root's parent
    };
    // 31 pushes fill the stack along a chain (node i at (i+1)(i+2)/2); the
    // 32nd push is dropped, so node 31 stays the current parent's child and
    // not the parent of node 32, and the next pop finds node 29 on top.
    Row full{std::vector<u32>(31, 2), {}};
    for (u32 i = 0; i < 31; i++) full.x.push_back((float)((i + 1) * (i + 2) / 2));
    full.flags.insert(full.flags.end(), {2, 1, 1});
    full.x.insert(full.x.end(), {496 + 32, 496 + 33, 465 + 34});
    rows.push_back(full);
    for (auto& r : rows) {
        u32 h = make(r.flags, 0);
        call(c, 0, RpHAnimFrameSetHierarchy, frame(), h);
        EXPECT_EQ(call<u32>(c, 0, RpHAnimHierarchyUpdateMatrices, h), 1u);
        for (u32 i = 0; i < r.x.size(); i++)
            EXPECT_EQ(pos(mat(h, i))[0], r.x[i]) << r.flags.size() << " nodes, node " << i;
        EXPECT_EQ(ld<float>(c, mat(h, 0) + 20), 1.0f);
        // Without matrices: the same world matrices reach the frames.
        u32 h2 = make(r.flags, rpHANIMHIERARCHYNOMATRICES | rpHANIMHIERARCHYUPDATELTMS | rpHANIMHIERARCHYLOCALSPACEMATRICES);
        u32 pf = frame();
        call(c, 0, RpHAnimFrameSetHierarchy, pf, h2);
        std::vector<u32> fr;
        for (u32 i = 0; i < r.x.size(); i++) {
            fr.push_back(frame());
            N::pFrame.set(c, node(h2, i), fr.back());
        }
        call(c, 0, RpHAnimHierarchyUpdateMatrices, h2);
        for (u32 i = 0; i < r.x.size(); i++)
            EXPECT_EQ(pos(fr[i] + 80)[0], r.x[i]) << r.flags.size() << " nodes, frames, node " << i;
    }
}

TEST_F(RpHAnimUpdateTest, ParentFramesAndLocalSpace) {
    u32 p = parent_with_ltm(10);
    u32 h = make({1}, 0);
    set_key(h, 0, {0, 0, 0, 1}, {1, 2, 3});
    call(c, 0, RpHAnimFrameSetHierarchy, p, h);
    call(c, 0, RpHAnimHierarchyUpdateMatrices, h);
    EXPECT_EQ(pos(mat(h, 0)), (std::vector<float>{11, 2, 3})) << "world matrices include the parent's LTM";
    // Local space: the node matrix is unaffected; the frame's LTM is not.
    H::flags.set(c, h, rpHANIMHIERARCHYLOCALSPACEMATRICES);
    N::pFrame.set(c, node(h, 0), p);
    call(c, 0, RpHAnimHierarchyUpdateMatrices, h);
    EXPECT_EQ(pos(mat(h, 0)), (std::vector<float>{1, 2, 3}));
    H::flags.set(c, h, rpHANIMHIERARCHYLOCALSPACEMATRICES | rpHANIMHIERARCHYUPDATELTMS);
    call(c, 0, RpHAnimHierarchyUpdateMatrices, h);
    EXPECT_EQ(pos(p + 80), (std::vector<float>{11, 2, 3}));
    EXPECT_EQ(rd8(c, p + 3) & 0x0C, 0x08u);
    // A dirty tree: the matrix above comes from the modelling matrices.
    u32 top = ld<u32>(c, p + 4);
    st<float>(c, top + 16 + 48, 20);
    call(c, 0, RwFrameUpdateObjects, top);
    H::flags.set(c, h, 0);
    call(c, 0, RpHAnimHierarchyUpdateMatrices, h);
    EXPECT_EQ(pos(mat(h, 0))[0], 21.0f);
}

TEST_F(RpHAnimUpdateTest, FrameWritesAndMarking) {
    u32 p = frame();
    u32 h = make({0, 1}, rpHANIMHIERARCHYUPDATEMODELLINGMATRICES);
    call(c, 0, RpHAnimFrameSetHierarchy, p, h);
    u32 f1 = frame();
    N::pFrame.set(c, node(h, 1), f1);
    calls.clear();
    call(c, 0, RpHAnimHierarchyUpdateMatrices, h);
    EXPECT_EQ(pos(f1 + 16), (std::vector<float>{2, 0, 0})) << "the local matrix";
    EXPECT_EQ(rd8(c, f1 + 3) & 0x0C, 0x0Cu) << "RwFrameUpdateObjects marked it";
    // Both flags: LTMs, no update call, the root linked into the dirty list once.
    u32 f2 = frame();
    N::pFrame.set(c, node(h, 1), f2);
    H::flags.set(c, h, rpHANIMHIERARCHYUPDATEMODELLINGMATRICES | rpHANIMHIERARCHYUPDATELTMS);
    wr8(c, p + 3, 0);
    put_words(RW_DIRTY_HEAD, {RW_DIRTY_HEAD, RW_DIRTY_HEAD});
    call(c, 0, RpHAnimHierarchyUpdateMatrices, h);
    EXPECT_EQ(pos(f2 + 80), (std::vector<float>{3, 0, 0}));
    EXPECT_EQ(rd8(c, f2 + 3), 0x08u);
    EXPECT_EQ(rd32(c, RW_DIRTY_HEAD), p + 8);
    EXPECT_EQ(rd8(c, p + 3), 0x02u);
    call(c, 0, RpHAnimHierarchyUpdateMatrices, h);
    EXPECT_EQ(rd32(c, p + 8), RW_DIRTY_HEAD) << "linked once";
    // Another apply callback: one call per node with the matrix and keyframe.
    constexpr u32 APPLY = 0x000F3500;
    fake(APPLY, [](EeCtx* c) { call(c, 0, RpHAnimKeyFrameApply, arg(c, 0), arg(c, 1)); });
    wr32(c, H::currentAnim.get(c, h) + 60, APPLY);
    calls.clear();
    call(c, 0, RpHAnimHierarchyUpdateMatrices, h);
    auto ap = calls_to(APPLY);
    ASSERT_EQ(ap.size(), 2u);
    EXPECT_EQ((u32)ap[1].a[1], keyframe(h, 1));
}

TEST_F(RpHAnimUpdateTest, SubHierarchyUsesTheParentMatrix) {
    u32 p = make({0, 0, 1}, 0);
    call(c, 0, RpHAnimFrameSetHierarchy, frame(), p);
    call(c, 0, RpHAnimHierarchyUpdateMatrices, p);
    u32 s = call<u32>(c, 0, RpHAnimHierarchyCreateSubHierarchy, p, 1, 0u, -1);
    wr32(c, H::currentAnim.get(c, s) + 60, addr_of::RpHAnimKeyFrameApply);
    set_key(s, 0, {0, 0, 0, 1}, {100, 0, 0});
    set_key(s, 1, {0, 0, 0, 1}, {0, 5, 0});
    call(c, 0, RpHAnimHierarchyUpdateMatrices, s);
    EXPECT_EQ(pos(mat(p, 1)), (std::vector<float>{101, 0, 0})) << "node 0's matrix is the parent";
    EXPECT_EQ(pos(mat(p, 2)), (std::vector<float>{101, 5, 0}));
}

}  // namespace

// The rotated position instancers: corners at 0 and a quarter turn, the
// centre offset along the turned axes, the missing wrap of large angles, the
// scratchpad blocks, and pair steps, single steps and both paths against
// each other, against the quads computed in double precision and against
// the plain pipe's rotated instancers.
#include "support/game/main/rw/ptank/ptank_vu0_fixture.h"
// (after the fixture)
#include "game/main/rw/ptank/ptank_generic.h"

namespace {
using D = RpPTankInstanceData;
constexpr u32 POS32 = 0x00C80000;
constexpr u32 QUARTER = 0x3FC90FDB;

struct Rng {
    u32 s = 777;
    float next(float lo, float hi) {
        s = s * 1664525u + 1013904223u;
        return lo + (hi - lo) * (float)(s >> 8) / 16777216.0f;
    }
};

// An instancer, its layout and its twin of the plain pipe.
struct Kind { u32 fn; bool per_size, centred; u32 gen; };
constexpr Kind NCCSPR{addr_of::rpPTankSkyInsPosNCCSPR, false, false, addr_of::rpPTankGENInsPosNCCSPR},
    CCCSPR{addr_of::rpPTankSkyInsPosCCCSPR, false, true, addr_of::rpPTankGENInsPosCCCSPR},
    NCPSPR{addr_of::rpPTankSkyInsPosNCPSPR, true, false, addr_of::rpPTankGENInsPosNCPSPR},
    CCPSPR{addr_of::rpPTankSkyInsPosCCPSPR, true, true, addr_of::rpPTankGENInsPosCCPSPR};
constexpr Kind KINDS[4] = {NCCSPR, CCCSPR, NCPSPR, CCPSPR};
}  // namespace

class PTankRotateTest : public PTankVu0Fixture {
protected:
    float r[3] = {1, 0, 0}, u[3] = {0, 1, 0}, cx = 0, cy = 0;
    void SetUp() override {
        PTankVu0Fixture::SetUp();
        lock(D::rotations, ROTS, 4);
        lock(D::sizes, SIZES, 8);
        lock(D::positions, POS, 16);
        out(OUT, 16);
        set_axes();
    }
    void set_axes() {
        vec(RIGHT, r[0], r[1], r[2]);
        vec(UP, u[0], u[1], u[2]);
        D::centerX.set(c, ID, cx);
        D::centerY.set(c, ID, cy);
    }
    // Particle i: position (stride 16 at POS and 32 at POS32), angle, size
    // (per particle and as the tank's constant size).
    void particle(u32 i, Vec3 p, float angle, float sx, float sy) {
        vec(POS + 16 * i, p[0], p[1], p[2]);
        vec(POS32 + 32 * i, p[0], p[1], p[2]);
        st<float>(c, ROTS + 4 * i, angle);
        st<float>(c, SIZES + 8 * i, sx);
        st<float>(c, SIZES + 8 * i + 4, sy);
        D::sizeX.set(c, ID, sx);
        D::sizeY.set(c, ID, sy);
    }
    void particle(u32 i, Vec3 p, u32 angle_bits, float sx, float sy) { particle(i, p, bits_float(angle_bits), sx, sy); }
    void run(const Kind& k, s32 n, bool direct = false, u32 dst = OUT) {
        lock(D::positions, direct ? POS32 : POS, direct ? 32 : 16);
        out(dst, 16);
        pos(k.fn, n);
    }
    // The quad of particle i in double precision.
    std::array<Vec3, 4> reference(u32 i, bool centred) {
        double th = f(ROTS + 4 * i), co = std::cos(th), si = std::sin(th);
        double sx = f(SIZES + 8 * i), sy = f(SIZES + 8 * i + 4);
        const double ex[4] = {-1, 1, 1, -1}, ey[4] = {-1, -1, 1, 1};
        std::array<Vec3, 4> q;
        for (u32 v = 0; v < 4; v++)
            for (u32 k = 0; k < 3; k++) {
                double rt = co * r[k] - si * u[k], ut = si * r[k] + co * u[k];
                double a = (centred ? cx : 0) + ex[v] * sx / 2, b = (centred ? cy : 0) + ey[v] * sy / 2;
                q[v][k] = (float)(f(POS + 16 * i + 4 * k) + a * rt + b * ut);
            }
        return q;
    }
    void near_quad(u32 base, u32 i, const std::array<Vec3, 4>& q, float tol) {
        for (u32 v = 0; v < 4; v++)
            for (u32 k = 0; k < 3; k++) EXPECT_NEAR(vtx(base, i, v)[k], q[v][k], tol) << i << " " << v << " " << k;
    }
};

TEST_F(PTankRotateTest, ZeroAndQuarterTurnCorners) {
    for (const Kind& k : KINDS) {
        for (bool direct : {false, true}) {
            SCOPED_TRACE(testing::Message() << std::hex << k.fn << " " << direct);
            particle(0, v3(10, 20, 30), 0.0f, 2, 4);
            run(k, 1, direct);
            near_quad(OUT, 0, {v3(9, 18, 30), v3(11, 18, 30), v3(11, 22, 30), v3(9, 22, 30)}, 1e-6f);
            particle(0, v3(10, 20, 30), QUARTER, 2, 4);
            run(k, 1, direct);
            near_quad(OUT, 0, {v3(8, 21, 30), v3(8, 19, 30), v3(12, 19, 30), v3(12, 21, 30)}, 1e-6f);
        }
    }
}

TEST_F(PTankRotateTest, CentreOffsetTurnsWithTheQuad) {
    // Per-particle size, centre (0.5, 0): half the turned right vector.
    cx = 0.5f;
    set_axes();
    particle(0, v3(10, 20, 30), 0.0f, 2, 4);
    run(CCPSPR, 1);
    near_quad(OUT, 0, {v3(9.5f, 18, 30), v3(11.5f, 18, 30), v3(11.5f, 22, 30), v3(9.5f, 22, 30)}, 1e-6f);
    // A quarter turn, centre (1, 0), size 0: every corner on P - up.
    cx = 1;
    set_axes();
    particle(0, v3(10, 20, 30), QUARTER, 0, 0);
    run(CCPSPR, 1);
    near_quad(OUT, 0, {v3(10, 19, 30), v3(10, 19, 30), v3(10, 19, 30), v3(10, 19, 30)}, 1e-6f);
    // Constant size with centre (hw, hh): vertex 0 lands on P.
    cx = 1, cy = 2;
    set_axes();
    particle(0, v3(10, 20, 30), 0.4f, 2, 4);
    run(CCCSPR, 1);
    for (u32 k = 0; k < 3; k++) EXPECT_NEAR(vtx(OUT, 0, 0)[k], f(POS + 4 * k), 1e-5);
}

TEST_F(PTankRotateTest, LargeAnglesAreNotWrappedOnTheVectorPaths) {
    particle(0, v3(0, 0, 0), 6.2831855f, 2, 2);
    run(NCCSPR, 1);  // step T: the polynomial's values
    float x = vtx(OUT, 0, 2)[0];
    EXPECT_NEAR(x, 0.604f - 0.0033f, 0.01f);
    run(NCCSPR, 1, true);  // the library's sine and cosine: unturned
    EXPECT_NEAR(vtx(OUT, 0, 2)[0], 1.0f, 1e-5);
}

TEST_F(PTankRotateTest, ConstantSizeBlocks) {
    struct Case { s32 n; std::vector<std::string> want; };
    const std::vector<std::string> full = {to(0, ROTS, 48), to(0x300, POS, 192), from(0xF00, OUT, 768)};
    auto with = [&](std::vector<std::string> a, std::vector<std::string> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case nc[] = {
        {1, {}},
        {2, {}},
        {3, {}},
        {4, {to(0, ROTS, 1), to(0x10, POS, 4), from(0x50, OUT, 16)}},
        {8, {to(0, ROTS, 2), to(0x20, POS, 8), from(0xA0, OUT, 32)}},
        {12, {to(0, ROTS, 3), to(0x30, POS, 12), from(0xF0, OUT, 48)}},
        {191, {to(0, ROTS, 47), to(0x2F0, POS, 188), from(0xEB0, OUT, 752)}},
        {192, full},
        {193, full},
        {384, with(full, {to(0, ROTS + 768, 48), to(0x300, POS + 3072, 192), from(0xF00, OUT + 12288, 768)})},
    };
    for (const Case& k : nc) {
        steps.clear();
        run(NCCSPR, k.n);
        EXPECT_EQ(transfers(), k.want) << k.n;
    }
    steps.clear();
    run(CCCSPR, 4);
    EXPECT_EQ(transfers(), (std::vector<std::string>{to(0, ROTS, 1), to(0x300, POS, 4), from(0xF00, OUT, 16)}));
    steps.clear();
    run(CCCSPR, 0);
    EXPECT_EQ(steps, (std::vector<std::string>{"F", "f", "t"}));
}

TEST_F(PTankRotateTest, PerParticleSizeBlocks) {
    struct Case { s32 n; std::vector<std::string> want; };
    const std::vector<std::string> full = {to(0, ROTS, 44), to(0x2C0, SIZES, 88), to(0x840, POS, 176),
                                           from(0x1340, OUT, 704)};
    std::vector<std::string> f180 = full;
    for (const std::string& s : {to(0, ROTS + 704, 1), to(0x2C0, SIZES + 1408, 2), to(0x840, POS + 2816, 4),
                                 from(0x1340, OUT + 11264, 16)})
        f180.push_back(s);
    const Case cases[] = {
        {3, {}},
        {5, {to(0, ROTS, 1), to(0x2C0, SIZES, 2), to(0x840, POS, 4), from(0x1340, OUT, 16)}},
        {8, {to(0, ROTS, 2), to(0x2C0, SIZES, 4), to(0x840, POS, 8), from(0x1340, OUT, 32)}},
        {12, {to(0, ROTS, 3), to(0x2C0, SIZES, 6), to(0x840, POS, 12), from(0x1340, OUT, 48)}},
        {176, full},
        {179, full},
        {180, f180},
    };
    for (const Kind& k : {NCPSPR, CCPSPR})
        for (const Case& cs : cases) {
            steps.clear();
            run(k, cs.n);
            EXPECT_EQ(transfers(), cs.want) << cs.n;
        }
}

TEST_F(PTankRotateTest, PathsAgreeAndFollowTheQuads) {
    Rng g;
    r[0] = 0.8f, r[1] = 0.36f, r[2] = 0.48f;
    u[0] = -0.6f, u[1] = 0.48f, u[2] = 0.64f;
    cx = 0.3f, cy = -0.45f;
    set_axes();
    const u32 n = 387;  // blocks, a remainder block and three single steps
    for (bool half_turns : {true, false}) {
        for (u32 i = 0; i < n; i++) {
            float th = half_turns ? g.next(0, 3.14159265f) : g.next(-3.14159265f, 3.14159265f);
            particle(i, v3(g.next(-10, 10), g.next(-10, 10), g.next(-10, 10)), th, g.next(0.1f, 3), g.next(0.1f, 3));
        }
        for (const Kind& k : {NCPSPR, CCPSPR, NCCSPR, CCCSPR}) {  // constant sizes last
            SCOPED_TRACE(testing::Message() << std::hex << k.fn << " " << half_turns);
            if (!k.per_size) {  // one constant size for the whole tank
                D::sizeX.set(c, ID, 1.5f);
                D::sizeY.set(c, ID, 0.5f);
                for (u32 i = 0; i < n; i++) st<float>(c, SIZES + 8 * i, 1.5f), st<float>(c, SIZES + 8 * i + 4, 0.5f);
            }
            run(k, (s32)n);
            for (u32 i = 0; i < n; i += 7) near_quad(OUT, i, reference(i, k.centred), 2e-5f);
            run(k, (s32)n, true, OUT2);
            if (k.fn == addr_of::rpPTankSkyInsPosNCCSPR) {
                // The library's sine and cosine, three words per vertex.
                for (u32 i = 0; i < n; i++)
                    for (u32 v = 0; v < 4; v++)
                        for (u32 q = 0; q < 3; q++)
                            ASSERT_NEAR(f(OUT2 + 64 * i + 16 * v + 4 * q), vtx(OUT, i, v)[q], 1e-5) << i;
            } else if (half_turns) {
                EXPECT_EQ(blocks(OUT, n, false), blocks(OUT2, n, false));
            }
            // The plain pipe's twin, with the library's sine and cosine, on the
            // same particles and the same 16-byte vertices.
            for (u32 i = 0; i < 16 * n; i++) st<u32>(c, OUT2 + 4 * i, 0x7FC00000);  // NaN where unwritten
            lock(D::positions, POS, 16);
            out(OUT2, 16);
            pos(k.gen, (s32)n);
            for (u32 i = 0; i < n; i++)
                for (u32 v = 0; v < 4; v++)
                    for (u32 q = 0; q < 3; q++)
                        ASSERT_NEAR(vtx(OUT2, i, v)[q], vtx(OUT, i, v)[q], 1e-5) << i << " " << v << " " << q;
        }
    }
}

// The uncentred per-particle-size direct path: whatever VF2-VF7, VF18,
// VF19, VF21-VF24 and ACC held before, each particle's four full
// quadwords, and the registers it leaves, are those of its macro words
// (the sine and cosine, then the turned axes and the corners) performed one
// by one, odd lanes (zeros, denormals, overflows) included.
TEST_F(PTankRotateTest, SizedDirectStepsAreTheirMacroWordsWhateverTheRegistersHeld) {
    using namespace ptank_vu0_ops;
    Rng g;
    r[0] = 0.8f, r[1] = 0.36f, r[2] = 0.48f;
    u[0] = -0.6f, u[1] = 0.48f, u[2] = 0.64f;
    set_axes();
    // Ordinary particles and two odd ones, runs whose corners fall below the
    // normal range or overflow, and particles whose one odd result is a
    // corner just below the normal range (positions the sum of the axes).
    const u32 n = 62;
    for (u32 i = 0; i < 6; i++)
        particle(i, v3(g.next(-10, 10), g.next(-10, 10), g.next(-10, 10)), g.next(-7, 7), g.next(0.1f, 3),
                 g.next(0.1f, 3));
    particle(2, v3(3.0e38f, 1.0e-38f, 0.0f), 1.0e-39f, 2.5e38f, 1.0e-38f);
    particle(5, v3(-3.0e38f, 0.0f, -1.0e-38f), 1.0e5f, 1.0e-39f, 3.0e38f);
    for (u32 i = 6; i < 30; i++)
        particle(i, v3(g.next(-3e-38f, 3e-38f), g.next(-3e-38f, 3e-38f), g.next(-3e-38f, 3e-38f)), g.next(-3, 3),
                 g.next(1e-38f, 1e-37f), g.next(1e-38f, 1e-37f));
    for (u32 i = 30; i < 54; i++)
        particle(i, v3(1e30f * g.next(-3e8f, 3e8f), 1e30f * g.next(-3e8f, 3e8f), 1e30f * g.next(-3e8f, 3e8f)),
                 g.next(-3, 3), 1e30f * g.next(1e8f, 3e8f), 1e30f * g.next(1e8f, 3e8f));
    for (u32 i = 54; i < n; i++) particle(i, v3(0, 0, 0), g.next(-3, 3), 1e-31f * g.next(1, 2), 1e-31f * g.next(1, 2));
    // Particle i's words performed one by one on a copy of the context.
    auto reference = [&](u32 i) {
        EeCtx k = *c;
        for (u32 v : {2, 3, 4, 5, 6, 7, 18, 19, 21, 22, 23, 24}) std::memset(k.vf[v], 0x5A, 16);
        const u32 ang[4] = {w(ROTS + 4 * i), w(SIZES + 8 * i), w(ROTS + 4 * i), w(SIZES + 8 * i + 4)};
        std::memcpy(k.vf[1], ang, 16);
        for (u32 l = 0; l < 4; l++) k.vf[20][l] = f(POS32 + 32 * i + 4 * l);
        ptank_vu0_sincos(&k);
        for (u32 word : {vmula_bc(XYZW, 8, 7, BC_X), vmsub_bc(XYZW, 18, 9, 7, BC_Z), vmul_bc(XYZW, 18, 18, 1, BC_Y),
                         vmula_bc(XYZW, 9, 7, BC_X), vmadd_bc(XYZW, 19, 8, 7, BC_Z), vmul_bc(XYZW, 19, 19, 1, BC_W),
                         vsub(XYZW, 21, 20, 18), vadd(XYZW, 22, 20, 18), vadd(XYZW, 23, 20, 18),
                         vsub(XYZW, 24, 20, 18), vsub(XYZW, 21, 21, 19), vsub(XYZW, 22, 22, 19),
                         vadd(XYZW, 23, 23, 19), vadd(XYZW, 24, 24, 19)})
            vu0_exec_word(&k, word);
        return k;
    };
    run(NCPSPR, (s32)n, true);  // the set-up registers the reference starts from
    u32 odd = 0;
    for (u32 i = 54; i < n; i++) {
        EeCtx k = reference(i);
        vec(POS32 + 32 * i, fpu_add(k.vf[18][0], k.vf[19][0]), fpu_add(k.vf[18][1], k.vf[19][1]),
            fpu_add(k.vf[18][2], k.vf[19][2]));
        k = reference(i);
        for (u32 l = 0; l < 3; l++) {
            float corner = fpu_sub(fpu_sub(k.vf[20][l], k.vf[18][l]), k.vf[19][l]);
            float exact = (k.vf[20][l] - k.vf[18][l]) - k.vf[19][l];
            odd += corner == 0.0f && exact != 0.0f;
        }
    }
    ASSERT_GT(odd, 0u);  // some corner is a value below the normal range the clamp makes 0
    std::vector<u32> first;
    for (u32 fill : {0x00000001u, 0x7FC00000u, 0x3F800000u}) {
        for (u32 v : {2, 3, 4, 5, 6, 7, 18, 19, 21, 22, 23, 24}) vf_fill(v, fill + v);
        std::memcpy(c->vacc, c->vf[3], 16);
        run(NCPSPR, (s32)n, true);
        if (first.empty()) first = blocks(OUT, n, true);
        EXPECT_EQ(blocks(OUT, n, true), first) << std::hex << fill;
        // Each particle again on a copy of the context, word by word.
        for (u32 i = 0; i < n; i++) {
            SCOPED_TRACE(i);
            EeCtx k = reference(i);
            std::vector<u32> want, got = blocks(OUT + 64 * i, 1, true);
            for (u32 v = 21; v < 25; v++)
                for (u32 l = 0; l < 4; l++) want.push_back(float_bits(k.vf[v][l]));
            EXPECT_EQ(got, want);
            if (i + 1 == n) {
                for (u32 v = 0; v < 32; v++) EXPECT_EQ(std::memcmp(k.vf[v], c->vf[v], 16), 0) << "VF" << v;
                EXPECT_EQ(std::memcmp(k.vacc, c->vacc, 16), 0) << "ACC";
            }
        }
    }
}


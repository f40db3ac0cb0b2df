// Matrix and angle maths against hand-computed and double-precision values.
#include <cmath>

#include "game/main/b3d/b3d.h"
#include "game/main/rw/core/rwcore.h"
#include "support/game/game_fixture.h"

// Runs the B3D look-at, rotation-arc, view-window and Euler-angle routines on vectors and matrices
// placed at fixed guest addresses, then compares the floats they leave there with expected values.
// SetUp fakes the RenderWare calls beneath them, so the results rest on the arithmetic modelled
// here. The tests share one matrix and a few vector slots, and several calls reuse what an earlier
// step left in a slot, so the order of statements within a test matters. Most comparisons are
// exact, which makes the order of float operations in the expected values part of the test.
class MathsTest : public GameFixture {
protected:
    static constexpr u32 M = 0x300000, V1 = 0x300100, V2 = 0x300200, Q = 0x300300, OUT = 0x300400;
    void SetUp() override {
        GameFixture::SetUp();
        // RwV3dNormalize as the vector module computes it; a zero vector stays zero.
        fake(addr_of::RwV3dNormalize, [](EeCtx* c) {
            u32 out = arg(c, 0), in = arg(c, 1);
            float x = ld<float>(c, in), y = ld<float>(c, in + 4), z = ld<float>(c, in + 8);
            // The sums go through the fpu_ helpers in a fixed order, because the exact comparisons
            // below depend on how each step rounds.
            float len = fpu_sqrt(fpu_add(fpu_add(fpu_mul(x, x), fpu_mul(y, y)), fpu_mul(z, z)));
            float k = len > 0.0f ? fpu_div(1.0f, len) : 0.0f;
            st<float>(c, out, fpu_mul(x, k));
            st<float>(c, out + 4, fpu_mul(y, k));
            st<float>(c, out + 8, fpu_mul(z, k));
            // The length is returned as well as the scaled vector being written. All three inputs
            // were loaded before the first store, so out and in may be the same address.
            ret(c, len);
        });
        fake(addr_of::RwMatrixOrthoNormalize);  // RwMatrixOrthoNormalize: these matrices already are
    }
    void vec(u32 a, float x, float y, float z) {
        st<float>(c, a, x);
        st<float>(c, a + 4, y);
        st<float>(c, a + 8, z);
    }
    // Clears all 16 words first, so the fourth word of each row and the position row are zero too,
    // whatever an earlier call left in M.
    void identity() {
        for (u32 i = 0; i < 16; i++) st<float>(c, M + 4 * i, 0.0f);
        st<float>(c, M, 1.0f);
        st<float>(c, M + 20, 1.0f);
        st<float>(c, M + 40, 1.0f);
    }
    // Rows are 16 bytes apart with three floats used in each: 0 is right, 1 is up, 2 is at and 3
    // is the position.
    std::vector<float> row(u32 r) { return {ld<float>(c, M + 16 * r), ld<float>(c, M + 16 * r + 4), ld<float>(c, M + 16 * r + 8)}; }
};

TEST_F(MathsTest, LookAt) {
    identity();
    vec(V1, 0, 0, 1);
    call(c, 0, addr_of::B3D_SetMatrixLookAt, M, V1, 0u);
    EXPECT_EQ(row(0), (std::vector<float>{1, 0, 0}));
    EXPECT_EQ(row(1), (std::vector<float>{0, 1, 0}));
    EXPECT_EQ(row(2), (std::vector<float>{0, 0, 1}));
    identity();
    vec(V2, 0, 1, 0);
    // V1 still holds the target (0, 0, 1). An explicit up of (0, 1, 0) gives right and up rows
    // opposite to those of the call with a null up.
    call(c, 0, addr_of::B3D_SetMatrixLookAt, M, V1, V2);
    EXPECT_EQ(row(0), (std::vector<float>{-1, 0, 0}));
    EXPECT_EQ(row(1), (std::vector<float>{0, -1, 0}));
    // Looking at its own position: every row zero, the position kept.
    identity();
    vec(M + 48, 3, 4, 5);
    vec(V1, 3, 4, 5);
    call(c, 0, addr_of::B3D_SetMatrixLookAt, M, V1, 0u);
    for (u32 r = 0; r < 3; r++) EXPECT_EQ(row(r), (std::vector<float>{0, 0, 0})) << r;
    EXPECT_EQ(row(3), (std::vector<float>{3, 4, 5}));
    // The calls are counted over all three look-ats, the degenerate one included, so a shortcut
    // that skipped normalising there would change the total.
    EXPECT_EQ(calls_to(addr_of::RwV3dNormalize).size(), 9u);
}

// Turning x onto y has dot 0 and cross (0, 0, 1). With s = sqrt((1 + 0) * 2), the expected z is 1
// / s and w is s / 2, both about 0.7071. A zero start vector also has dot 0, but its cross product
// is zero, so only w remains.
TEST_F(MathsTest, RotationArc) {
    struct Case {
        float f[3], t[3], q[4];
    } cases[] = {
        {{1, 0, 0}, {1, 0, 0}, {0, 0, 0, 1}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, (float)(1 / std::sqrt(2.0)), (float)(std::sqrt(2.0) * 0.5)}},
        {{0, 0, 0}, {0, 3, 0}, {0, 0, 0, (float)(std::sqrt(2.0) * 0.5)}},
    };
    for (auto& k : cases) {
        vec(V1, k.f[0], k.f[1], k.f[2]);
        vec(V2, k.t[0], k.t[1], k.t[2]);
        call(c, 0, addr_of::B3D_RotationArc, V1, V2, Q);
        for (u32 i = 0; i < 4; i++) EXPECT_EQ(ld<float>(c, Q + 4 * i), k.q[i]) << i;
    }
    EXPECT_EQ(ld<float>(c, V2 + 4), 1.0f);  // normalised in place
    vec(V1, 1, 0, 0);
    vec(V2, -1, 0, 0);
    call(c, 0, addr_of::B3D_RotationArc, V1, V2, Q);
    EXPECT_EQ(ld<float>(c, Q + 12), 0.0f);
    // Opposite vectors have dot -1, so s and the cross product are both 0. The mask drops the sign
    // bit, leaving the largest finite float as the expected magnitude rather than a NaN.
    EXPECT_EQ(rd32(c, Q) & 0x7FFFFFFF, 0x7F7FFFFFu);  // 0 / 0 by the division rule
}

TEST_F(MathsTest, ViewWindowBitExact) {
    struct Case {
        float angle, aspect;
    } cases[] = {{90.0f, bits_float(0x3FAAAAAB)}, {60.0f, 1.0f}, {0.0f, 1.5f}, {45.0f, 0.75f}, {120.0f, 2.0f}};
    for (auto& k : cases) {
        ASSERT_EQ(call<s32>(c, 0, addr_of::B3D_AngleToViewWindow, k.angle, k.aspect, OUT, OUT + 4), 0);
        // Multiplies by pi before dividing by 180. The results are compared for equality, so
        // regrouping this could change the last bit and fail the test.
        float a = (bits_float(0x40490FDB) * k.angle) / 180.0f;
        float t = (float)std::tan((double)(a * 0.5f));
        // The larger side of the window gets the full tangent. For 120 degrees and aspect 2, t is
        // about 1.732, so wx is 1.732 and wy 0.866; at aspect 1 both are t.
        float wx = k.aspect > 1.0f ? t : k.aspect * t, wy = k.aspect > 1.0f ? t / k.aspect : t;
        EXPECT_EQ(ld<float>(c, OUT), wx) << k.angle;
        EXPECT_EQ(ld<float>(c, OUT + 4), wy) << k.angle;
    }
    call(c, 0, addr_of::B3D_AngleToViewWindow, 90.0f, bits_float(0x3FAAAAAB), OUT, OUT + 4);
    // Literal values check the routine independently of the model above: tan(45 degrees) is 1, and
    // 1 divided by 4/3 is 0.75.
    EXPECT_EQ(ld<float>(c, OUT), 1.0f);
    EXPECT_EQ(ld<float>(c, OUT + 4), 0.75f);
}

// Euler angles of an ortho-normalised copy: against a double model of the
// steps on a general rotation, the identity, and right.x exactly 0.
TEST_F(MathsTest, MatrixToRadian) {
    constexpr u32 ALLOC = 0x380000, FREE = 0x380010, BLOCK = 0x300800;
    constexpr u32 RX = OUT, RY = OUT + 4, RZ = OUT + 8;
    rwFreeListAllocFn.set(c, ALLOC);
    rwFreeListFreeFn.set(c, FREE);
    u32 block = BLOCK;
    // Captures block by reference, so setting it to 0 later makes the same fake report a failed
    // allocation.
    fake(ALLOC, [&block](EeCtx* c) { ret(c, block); });
    fake(FREE);
    auto set_rows = [&](const double r[3][3]) {
        for (u32 i = 0; i < 16; i++) st<float>(c, M + 4 * i, 0.0f);
        for (u32 i = 0; i < 3; i++) vec(M + 16 * i, (float)r[i][0], (float)r[i][1], (float)r[i][2]);
    };
    auto angles = [&] {
        call(c, 0, addr_of::B3D_MatrixToRadian, M, RX, RY, RZ);
        return std::vector<float>{ld<float>(c, RX), ld<float>(c, RY), ld<float>(c, RZ)};
    };
    // A rotation of (0.4, -0.7, 1.1) radians about z, then y, then x.
    const double a = 0.4, b = -0.7, g = 1.1;
    const double rot[3][3] = {
        {std::cos(b) * std::cos(g), std::cos(b) * std::sin(g), -std::sin(b)},
        {std::sin(a) * std::sin(b) * std::cos(g) - std::cos(a) * std::sin(g),
         std::sin(a) * std::sin(b) * std::sin(g) + std::cos(a) * std::cos(g), std::sin(a) * std::cos(b)},
        {std::cos(a) * std::sin(b) * std::cos(g) + std::sin(a) * std::sin(g),
         std::cos(a) * std::sin(b) * std::sin(g) - std::sin(a) * std::cos(g), std::cos(a) * std::cos(b)}};
    set_rows(rot);
    float right_x = ld<float>(c, M), up[3] = {ld<float>(c, M + 16), ld<float>(c, M + 20), ld<float>(c, M + 24)},
          at_x = ld<float>(c, M + 32);
    // These lines follow the routine's steps and do not recover a, b and g: up.x is about -0.935
    // here, so rz comes out near 1.21 rather than 1.1.
    float rx = (float)std::atan2((double)up[2], (double)up[1]);
    float rz = (float)(0.0 - std::asin((double)up[0]));
    float ry = (float)std::asin((double)at_x / std::cos((double)rz));
    if (right_x <= 0.0f) rx = bits_float(0x40490FDB) - rx;
    EXPECT_EQ(angles(), (std::vector<float>{rx, ry, rz}));
    ASSERT_EQ(calls_to(FREE).size(), 1u);
    EXPECT_EQ(calls_to(FREE)[0].a[1], BLOCK);  // the copy goes back
    // Orthonormalising is faked to do nothing, so the block must still equal the source in all 16
    // words.
    for (u32 i = 0; i < 16; i++) EXPECT_EQ(ld<float>(c, BLOCK + 4 * i), ld<float>(c, M + 4 * i)) << i;

    const double id[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    set_rows(id);
    EXPECT_EQ(angles(), (std::vector<float>{0, 0, 0}));
    // A quarter turn about z: right.x is 0, so rx = pi - atan2(0, 0).
    const double quarter[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    set_rows(quarter);
    // up.x is -1, which gives rz = pi / 2. at.x is 0, so ry stays 0 although the cosine it is
    // divided by is nearly 0.
    EXPECT_EQ(angles(), (std::vector<float>{bits_float(0x40490FDB), 0, (float)(M_PI / 2)}));

    // No matrix to be had: the message, nothing written, nothing released.
    fake(addr_of::B3D_Printf);
    block = 0;
    for (u32 i = 0; i < 3; i++) st<float>(c, OUT + 4 * i, 9.0f);
    EXPECT_EQ(angles(), (std::vector<float>{9, 9, 9}));
    ASSERT_EQ(calls_to(addr_of::B3D_Printf).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::B3D_Printf)[0].a[0], 0x3B66F8u);
    // One release for each of the three successful conversions; the failed one adds none.
    EXPECT_EQ(calls_to(FREE).size(), 3u);
}

// The matrix routines: parent- and own-space transforms, turns about a
// pivot, and quaternions against a double model.
#include <cmath>
#include <random>

#include "game/main/b3d/b3d.h"
#include "support/game/game_fixture.h"

namespace {

// Checks the matrix routines that rotate, translate, scale and update an object, and the
// quaternion conversion, on one matrix in guest memory. Normalising and RwMatrixOptimize are
// faked, the latter only counting its calls and handing back its argument. The helpers read their
// inputs from the shared slots V1 and V2, so a test must refill them before a call whenever an
// earlier step left other values there. Turns and scales are compared with rows worked out by
// hand, quaternions with the same formula in double precision.
class B3DMatrixTest : public GameFixture {
protected:
    static constexpr u32 M = 0x300000, V1 = 0x300100, V2 = 0x300200;
    u32 optimized = 0;
    void SetUp() override {
        GameFixture::SetUp();
        fake(addr_of::RwV3dNormalize, [](EeCtx* c) {
            u32 out = arg(c, 0), in = arg(c, 1);
            float x = ld<float>(c, in), y = ld<float>(c, in + 4), z = ld<float>(c, in + 8);
            float len = fpu_sqrt(fpu_add(fpu_add(fpu_mul(x, x), fpu_mul(y, y)), fpu_mul(z, z)));
            float k = len > 0.0f ? fpu_div(1.0f, len) : 0.0f;
            // k is computed before this loop and each component is read just before it is stored,
            // so normalising in place works.
            for (u32 i = 0; i < 3; i++) st<float>(c, out + 4 * i, fpu_mul(ld<float>(c, in + 4 * i), k));
            ret(c, len);
        });
        st<float>(c, 0x3C8CF8, 0.017453292f);  // the engine's degrees-to-radians constant
        fake(addr_of::RwMatrixOptimize, [this](EeCtx* c) {
            optimized++;
            ret(c, arg(c, 0));
        });  // RwMatrixOptimize
    }
    void vec(u32 a, float x, float y, float z) { st<float>(c, a, x), st<float>(c, a + 4, y), st<float>(c, a + 8, z); }
    void identity() {
        for (u32 i = 0; i < 16; i++) st<float>(c, M + 4 * i, 0.0f);
        st<float>(c, M, 1.0f), st<float>(c, M + 20, 1.0f), st<float>(c, M + 40, 1.0f);
        // Sets flag bits in the fourth word of the right row, so the MatrixUpdate check has
        // something to see cleared.
        st<u32>(c, M + 12, 0x20003);
    }
    std::array<float, 3> row(u32 r) { return {ld<float>(c, M + 16 * r), ld<float>(c, M + 16 * r + 4), ld<float>(c, M + 16 * r + 8)}; }
    void expect_row(u32 r, std::array<float, 3> want, float eps = 1e-6f) {
        auto got = row(r);
        for (int k = 0; k < 3; k++) EXPECT_NEAR(got[k], want[k], eps) << "row " << r << " component " << k;
    }
    // V1 holds the pivot and V2 the axis; turns is in whole revolutions, so 0.25 is a right angle.
    s32 rotate(float turns, u32 flag) { return call<s32>(c, 0, B3D_RotateObject, M, V1, V2, flag, turns); }
    u32 quat(float x, float y, float z, float w) { return call<u32>(c, 0, B3D_QuatConvertToMatrix, M, x, y, z, w); }
};

// Turns in turns about the axis, about a pivot of the parent's space
// (flag 1) or the local point opposite it (flag 0).
TEST_F(B3DMatrixTest, RotateAboutPivots) {
    identity();
    vec(V1, 0, 0, 0), vec(V2, 0, 1, 0);
    EXPECT_EQ(rotate(0.25f, 1), 1);
    expect_row(0, {0, 0, -1}), expect_row(1, {0, 1, 0}), expect_row(2, {1, 0, 0}), expect_row(3, {0, 0, 0});
    identity();
    rotate(1.0f, 1);
    // A full turn comes back only to within rounding, hence the wider tolerance.
    expect_row(0, {1, 0, 0}, 1e-5f), expect_row(2, {0, 0, 1}, 1e-5f);
    for (u32 flag : {1u, 0u}) {
        identity();
        vec(V1, 1, 0, 0);
        rotate(0.5f, flag);
        // Half a turn about y carries the origin to twice the pivot. With flag 1 the pivot is (1,
        // 0, 0), giving x = 2; with flag 0 it acts as (-1, 0, 0), giving x = -2.
        expect_row(3, {flag ? 2.0f : -2.0f, 0, 0}, 1e-5f);
    }
    // A zero axis still answers 1.
    identity();
    vec(V2, 0, 0, 0);
    EXPECT_EQ(rotate(0.25f, 0), 1);
}

// Translation and scale after the matrix (flag 1) or before it (flag 0).
TEST_F(B3DMatrixTest, TranslateAndScaleBySpace) {
    for (u32 flag : {1u, 0u}) {
        identity();
        // V1 must be zeroed on each pass: it still holds the translation (1, 2, 3) from the
        // previous one and would serve as the pivot.
        vec(V1, 0, 0, 0), vec(V2, 0, 1, 0);
        rotate(0.25f, 1);  // right (0, 0, -1), up (0, 1, 0), at (1, 0, 0)
        vec(V1, 1, 2, 3);
        EXPECT_EQ(call<s32>(c, 0, B3D_TranslateObject, M, V1, flag), 1);
        // In the object's own space the offset is 1 * right + 2 * up + 3 * at = (0, 0, -1) + (0,
        // 2, 0) + (3, 0, 0) = (3, 2, -1).
        expect_row(3, flag ? std::array<float, 3>{1, 2, 3} : std::array<float, 3>{3, 2, -1}, 1e-5f);
    }
    for (u32 flag : {1u, 0u}) {
        identity();
        vec(M + 48, 3, 0.5f, 0);
        vec(V1, 2, 3, 1);
        EXPECT_EQ(call<s32>(c, 0, B3D_ScaleObject, M, V1, flag), 1);
        expect_row(0, {2, 0, 0});
        // Scaling after the matrix also scales the position, (3 * 2, 0.5 * 3, 0); scaling before
        // it leaves the position alone. The right row is doubled either way.
        expect_row(3, flag ? std::array<float, 3>{6, 1.5f, 0} : std::array<float, 3>{3, 0.5f, 0});
    }
    identity();
    EXPECT_EQ(call<s32>(c, 0, B3D_MatrixUpdate, M), 1);
    EXPECT_EQ(ld<u32>(c, M + 12) & 0x20003u, 0u);
}

// Quaternions against a double model, unnormalised ones included; the
// unit, its negation and the zero quaternion give the identity rows.
TEST_F(B3DMatrixTest, QuaternionsMatchADoubleModel) {
    // The fixed seed gives the same quaternions on every run.
    std::mt19937 g(4);
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    for (int i = 0; i < 200; i++) {
        float q[4] = {u(g), u(g), u(g), u(g)};
        double len = std::sqrt((double)q[0] * q[0] + (double)q[1] * q[1] + (double)q[2] * q[2] + (double)q[3] * q[3]);
        // Very short quaternions are left out of the comparison; the zero one is checked on its
        // own below.
        if (len < 0.1) continue;
        double x = q[0] / len, y = q[1] / len, z = q[2] / len, w = q[3] / len;
        EXPECT_EQ(quat(q[0], q[1], q[2], q[3]), M);
        const double want[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)},
                                   {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)},
                                   {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)}};
        for (u32 r = 0; r < 3; r++) expect_row(r, {(float)want[r][0], (float)want[r][1], (float)want[r][2]}, 2e-6f);
        expect_row(3, {0, 0, 0});
        EXPECT_EQ(ld<u32>(c, M + 12), 3u);
    }
    // The bound is below 200 because the loop may skip short quaternions.
    EXPECT_GT(optimized, 150u);
    // The tolerance is 0, so these must be exact. Negating a quaternion does not change its
    // rotation, and the zero one has no direction to normalise.
    for (float w : {1.0f, -1.0f, 0.0f}) {
        quat(0, 0, 0, w);
        expect_row(0, {1, 0, 0}, 0), expect_row(1, {0, 1, 0}, 0), expect_row(2, {0, 0, 1}, 0);
    }
    quat(0, 1.4142136f, 0, 1.4142136f);
    // The rows are copied out because the next conversion overwrites M. The first quaternion has
    // length 2 and the second length 1, yet both must give the same quarter turn about y.
    auto big = std::array{row(0), row(1), row(2)};
    quat(0, 0.7071068f, 0, 0.7071068f);
    for (u32 r = 0; r < 3; r++)
        for (int k = 0; k < 3; k++) EXPECT_NEAR(big[r][k], row(r)[k], 1e-6f);
    expect_row(0, {0, 0, -1}), expect_row(1, {0, 1, 0}), expect_row(2, {1, 0, 0});
}

}  // namespace

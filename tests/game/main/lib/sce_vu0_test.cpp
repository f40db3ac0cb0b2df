// The VU0 maths library: bit-exact against the documented order of its
// sums, within one unit in the last place of a double-precision reference
// where the steps allow it, the row convention of the turns, and matrices
// and vectors that are also an operand.
#include <cmath>
#include <cstring>
#include <vector>

#include "support/tools/float_cases.h"
#include "support/game/game_fixture.h"
// After the fixture: gtest's headers must see the C library's names alone.
#include "game/main/lib/libm.h"
#include "game/main/lib/sce.h"
#include "game/vu0_macro.h"

namespace {

constexpr u32 M0 = 0x300000, M1 = 0x300040, M2 = 0x300080, V0 = 0x300100, V1 = 0x300110, V2 = 0x300120;

// The matrix applied to v, in single precision: ((r0 x + r1 y) + r2 z) + r3 w,
// each product and each sum rounded.
void apply_ref(const float* m, const float* v, float* out) {
    for (int j = 0; j < 4; j++) {
        float acc = m[0 + j] * v[0];
        float p1 = m[4 + j] * v[1];
        acc = acc + p1;
        float p2 = m[8 + j] * v[2];
        acc = acc + p2;
        float p3 = m[12 + j] * v[3];
        out[j] = acc + p3;
    }
}

}  // namespace

class SceVu0 : public GameFixture {
protected:
    void put_floats(u32 addr, const std::vector<float>& f) {
        for (size_t i = 0; i < f.size(); i++) st<float>(c, addr + 4 * (u32)i, f[i]);
    }
    std::vector<float> floats(u32 addr, int n) {
        std::vector<float> f(n);
        for (int i = 0; i < n; i++) f[i] = ld<float>(c, addr + 4 * (u32)i);
        return f;
    }
    void expect_bits(const std::vector<float>& got, const float* want, int n, const char* what) {
        for (int i = 0; i < n; i++) EXPECT_EQ(std::bit_cast<u32>(got[i]), std::bit_cast<u32>(want[i])) << what << " " << i;
    }
};

TEST_F(SceVu0, UnitCopyAndAdd) {
    rt_fill_guest(M0, 0xFF, 64);
    call(c, 0, sceVu0UnitMatrix, M0);
    std::vector<float> m = floats(M0, 16);
    for (int i = 0; i < 16; i++) EXPECT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f);
    put_floats(V1, {1.5f, -2.25f, 1e30f, -0.0f});
    call(c, 0, sceVu0CopyVector, V0, V1);
    EXPECT_EQ(floats(V0, 4), floats(V1, 4));
    put_floats(V2, {0.25f, 2.25f, 1e30f, 7.0f});
    call(c, 0, sceVu0AddVector, V0, V1, V2);
    std::vector<float> s = floats(V0, 4);
    EXPECT_EQ(s[0], 1.75f);
    EXPECT_EQ(s[1], 0.0f);
    EXPECT_EQ(s[2], 2e30f);
    EXPECT_EQ(s[3], 7.0f);
    call(c, 0, sceVu0AddVector, V1, V1, V1);  // the result over an operand
    EXPECT_EQ(floats(V1, 1)[0], 3.0f);
}

TEST_F(SceVu0, InnerProductInItsOrder) {
    put_floats(V0, {1.0f, 2.0f, 3.0f, 100.0f});
    put_floats(V1, {4.0f, -5.0f, 6.0f, 100.0f});
    EXPECT_EQ(call<float>(c, 0, sceVu0InnerProduct, V0, V1), 12.0f);  // w takes no part
    std::vector<float> r = spread(-10.0f, 10.0f, 600, 7);
    for (size_t i = 0; i + 6 <= r.size(); i += 6) {
        put_floats(V0, {r[i], r[i + 1], r[i + 2], 0.0f});
        put_floats(V1, {r[i + 3], r[i + 4], r[i + 5], 0.0f});
        float p0 = r[i] * r[i + 3], p1 = r[i + 1] * r[i + 4], p2 = r[i + 2] * r[i + 5];
        float want = p0 + p1;
        want = want + p2;
        EXPECT_EQ(std::bit_cast<u32>(call<float>(c, 0, sceVu0InnerProduct, V0, V1)), std::bit_cast<u32>(want));
    }
}

TEST_F(SceVu0, NormalizeAgainstDouble) {
    // Lengths that are exact: one rounding of 1/length, one of the product.
    struct Case {
        float x, y, z;
    } exact[] = {{3, 4, 0}, {1, 2, 2}, {0, -5, 0}, {2, -3, 6}, {1e-3f, 0, 0}, {4e18f, 3e18f, 0}};
    for (const Case& k : exact) {
        put_floats(V1, {k.x, k.y, k.z, 9.0f});
        call(c, 0, sceVu0Normalize, V0, V1);
        std::vector<float> u = floats(V0, 4);
        double len = std::sqrt((double)k.x * k.x + (double)k.y * k.y + (double)k.z * k.z);
        EXPECT_LE(ulps(u[0], (float)(k.x / len)), 1) << k.x;
        EXPECT_LE(ulps(u[1], (float)(k.y / len)), 1) << k.y;
        EXPECT_LE(ulps(u[2], (float)(k.z / len)), 1) << k.z;
        EXPECT_EQ(u[3], 9.0f);  // w is kept
    }
    // Any vector: the steps each round once, two units at most in all.
    std::vector<float> r = spread(-100.0f, 100.0f, 300, 3);
    for (size_t i = 0; i + 3 <= r.size(); i += 3) {
        put_floats(V1, {r[i], r[i + 1], r[i + 2], 1.0f});
        call(c, 0, sceVu0Normalize, V1, V1);  // in place
        std::vector<float> u = floats(V1, 3);
        double len = std::sqrt((double)r[i] * r[i] + (double)r[i + 1] * r[i + 1] + (double)r[i + 2] * r[i + 2]);
        for (int j = 0; j < 3; j++) EXPECT_LE(ulps(u[j], (float)(r[i + j] / len)), 2) << r[i + j];
    }
    // The zero vector stays zero.
    put_floats(V1, {0, 0, 0, 1.0f});
    call(c, 0, sceVu0Normalize, V0, V1);
    EXPECT_EQ(floats(V0, 4), (std::vector<float>{0, 0, 0, 1.0f}));
}

// Bit for bit the macro sequence, decoded word by word: the stored vector
// and the registers it leaves (vf4, vf5 with its w untouched, Q, vf0), over
// the values the unit clamps: denormals, infinities, NaNs, squares that
// overflow or vanish, zero lengths of either sign, and a w of each kind.
TEST_F(SceVu0, NormalizeIsTheMacroSequence) {
    using namespace vu0m;
    const float inf = INFINITY, nan = NAN, den = 1e-40f, big = 3e38f, tiny = 1e-30f;
    std::vector<std::vector<float>> cases = {
        {3, 4, 0, 9},       {-0.0f, 0, -0.0f, 1},  {0, 0, 0, -0.0f},  {den, 1, -den, den},
        {inf, 1, 2, 1},     {1, -inf, 2, nan},     {nan, 1, 2, inf},  {big, big, big, 1},
        {big, 0, 0, 1},     {tiny, tiny, 0, 1},    {tiny, 0, 5, 1},   {1e19f, 1e19f, 1, 1},
        {1e-19f, 0, 0, 2},  {-big, 1e-38f, 0, 0},  {den, den, den, 0}, {2e19f, 0, 0, big}, {3e-20f, 4e-20f, 0, 1},
    };
    std::vector<float> r = spread(-100.0f, 100.0f, 120, 5);
    for (size_t i = 0; i + 4 <= r.size(); i += 4) cases.push_back({r[i], r[i + 1], r[i + 2], r[i + 3]});
    const u32 words[] = {vmul(XYZ, 5, 4, 4), vadd_bc(X, 5, 5, 5, BC_Y), vadd_bc(X, 5, 5, 5, BC_Z),
                         vrsqrt(0, BC_W, 5, BC_X), VWAITQ, vmulq(XYZ, 4, 4)};
    auto regs = [&] {
        std::vector<float> v(c->vf[4], c->vf[4] + 4);
        v.insert(v.end(), c->vf[5], c->vf[5] + 4);
        v.insert(v.end(), c->vf[0], c->vf[0] + 4);
        v.push_back(c->q);
        return v;
    };
    for (const std::vector<float>& k : cases) {
        SCOPED_TRACE(::testing::Message() << k[0] << " " << k[1] << " " << k[2] << " " << k[3]);
        put_floats(V1, k);
        c->vf[5][3] = 7.5f;
        std::memcpy(c->vf[4], k.data(), 16);
        for (u32 w : words) vu0_exec_word(c, w);
        std::vector<float> want_regs = regs(), want_vec(c->vf[4], c->vf[4] + 4);
        std::memset(c->vf[4], 0x5A, 32);
        c->vf[5][3] = 7.5f;
        c->q = 0.0f;
        call(c, 0, sceVu0Normalize, V0, V1);
        expect_bits(floats(V0, 4), want_vec.data(), 4, "vector");
        expect_bits(regs(), want_regs.data(), 13, "registers");
    }
}

TEST_F(SceVu0, ApplyAndMulMatrixInTheirOrder) {
    std::vector<float> m = spread(-4.0f, 4.0f, 16, 11), n = spread(-4.0f, 4.0f, 16, 12), v = spread(-50.0f, 50.0f, 4, 13);
    put_floats(M1, m);
    put_floats(V1, v);
    call(c, 0, sceVu0ApplyMatrix, V0, M1, V1);
    float want[4];
    apply_ref(m.data(), v.data(), want);
    expect_bits(floats(V0, 4), want, 4, "apply");
    // Row vectors: a translation in row 3 moves a point (w = 1), not a direction (w = 0).
    call(c, 0, sceVu0UnitMatrix, M0);
    put_floats(M0 + 48, {10.0f, 20.0f, 30.0f, 1.0f});
    put_floats(V1, {1.0f, 2.0f, 3.0f, 1.0f});
    call(c, 0, sceVu0ApplyMatrix, V0, M0, V1);
    EXPECT_EQ(floats(V0, 4), (std::vector<float>{11.0f, 22.0f, 33.0f, 1.0f}));
    put_floats(V1, {1.0f, 2.0f, 3.0f, 0.0f});
    call(c, 0, sceVu0ApplyMatrix, V1, M0, V1);
    EXPECT_EQ(floats(V1, 4), (std::vector<float>{1.0f, 2.0f, 3.0f, 0.0f}));

    // m0 = m1 applied to each row of m2.
    float prod[16];
    for (int i = 0; i < 4; i++) apply_ref(m.data(), n.data() + 4 * i, prod + 4 * i);
    put_floats(M2, n);
    call(c, 0, sceVu0MulMatrix, M0, M1, M2);
    expect_bits(floats(M0, 16), prod, 16, "mul");
    // The result over either operand is the same product.
    call(c, 0, sceVu0MulMatrix, M2, M1, M2);
    expect_bits(floats(M2, 16), prod, 16, "mul over m2");
    put_floats(M2, n);
    call(c, 0, sceVu0MulMatrix, M1, M1, M2);
    expect_bits(floats(M1, 16), prod, 16, "mul over m1");
}

TEST_F(SceVu0, TurnsAboutEachAxis) {
    const float q = 1.5707964f;  // a quarter turn
    float s = call<float>(c, 0, libc::sinf, q), co = call<float>(c, 0, libc::cosf, q);
    struct Case {
        GuestFn fn;
        int row;            // the row of the axis that turns
        float want[4];      // where it goes (with s = 1, c = 0)
    } cases[] = {
        {sceVu0RotMatrixX, 1, {0, 1, 0, 0}},  // y towards z: r1 = (0, c, s)
        {sceVu0RotMatrixY, 0, {0, 0, -1, 0}}, // x towards -z: r0 = (c, 0, -s)
        {sceVu0RotMatrixZ, 0, {0, 1, 0, 0}},  // x towards y: r0 = (c, s, 0)
    };
    cases[0].want[1] = co, cases[0].want[2] = s;
    cases[1].want[0] = co, cases[1].want[2] = -s;
    cases[2].want[0] = co, cases[2].want[1] = s;
    for (const Case& k : cases) {
        call(c, 0, sceVu0UnitMatrix, M1);
        call(c, 0, k.fn, M0, M1, q);
        std::vector<float> r = floats(M0, 16);
        for (int j = 0; j < 4; j++) EXPECT_EQ(r[4 * k.row + j], k.want[j]) << k.row << " " << j;
        EXPECT_EQ(r[15], 1.0f);
    }
    // Any angle on any matrix: the turn after m1, in the order of
    // sceVu0MulMatrix, and within one unit of the double turn for the unit matrix.
    std::vector<float> m = spread(-3.0f, 3.0f, 16, 21);
    for (float a : spread(-7.0f, 7.0f, 20, 22)) {
        float sa = call<float>(c, 0, libc::sinf, a), ca = call<float>(c, 0, libc::cosf, a);
        float rz[16] = {ca, sa, 0, 0, -sa, ca, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, want[16];
        for (int i = 0; i < 4; i++) apply_ref(rz, m.data() + 4 * i, want + 4 * i);
        put_floats(M1, m);
        call(c, 0, sceVu0RotMatrixZ, M1, M1, a);  // in place
        expect_bits(floats(M1, 16), want, 16, "rotz");
        call(c, 0, sceVu0UnitMatrix, M1);
        call(c, 0, sceVu0RotMatrixY, M0, M1, a);
        std::vector<float> r = floats(M0, 16);
        EXPECT_LE(ulps(r[0], (float)std::cos((double)a)), 1) << a;
        EXPECT_LE(ulps(r[2], (float)-std::sin((double)a)), 1) << a;
        EXPECT_LE(ulps(r[8], (float)std::sin((double)a)), 1) << a;
        EXPECT_EQ(r[5], 1.0f);
    }
}

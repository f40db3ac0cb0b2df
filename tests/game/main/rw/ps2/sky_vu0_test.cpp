// The VU0 matrix product and transforms against a host model on inputs whose
// products and sums are exact in single precision.
#include "support/game/main/rw/ps2/sky_fixture.h"

namespace {

// Runs the matrix product and the point and direction transforms on guest memory and compares them
// with the same sums worked out on the host. Vectors are rows multiplied from the left, so row 3
// of a matrix is the translation, added for points and left out for directions. The comparisons
// are exact, which holds because the inputs are small binary fractions that need no rounding.
class SkyVu0Test : public SkyFixture {
protected:
    static constexpr u32 A = 0x00700000, B = 0x00700040, D = 0x00700080, IN = 0x00700100, OUT = 0x00700200;
    void matrix(u32 m, const float (&rows)[4][3], u32 flags) {
        for (u32 r = 0; r < 4; r++) {
            for (u32 j = 0; j < 3; j++) st<float>(c, m + 16 * r + 4 * j, rows[r][j]);
            // The fourth word of row 0 holds the matrix flags. The other rows get junk there, so a
            // routine that let those words into its sums would miss the exact results.
            st<u32>(c, m + 16 * r + 12, r == 0 ? flags : 0xDEAD0000 + r);
        }
    }
    float at(u32 m, u32 r, u32 j) { return ld<float>(c, m + 16 * r + 4 * j); }
};

const float MA[4][3] = {{1, 2, 0.5f}, {-1, 0.25f, 3}, {2, -2, 1}, {4, 8, -16}};
const float MB[4][3] = {{0.5f, 1, -1}, {2, 0, 1}, {-0.25f, 4, 2}, {10, 20, 30}};

TEST_F(SkyVu0Test, ProductInPlaceKeepsTheFlags) {
    matrix(A, MA, 0x20003);
    matrix(B, MB, 0x11);
    call(c, 0, matrixASMMult, A, A, B);
    for (u32 r = 0; r < 4; r++)
        for (u32 j = 0; j < 3; j++) {
            // Row 3 is treated as a point and picks up the second matrix's translation. Its first
            // element is 4 * 0.5 + 8 * 2 + 16 * 0.25 + 10 = 32.
            float want = MA[r][0] * MB[0][j] + MA[r][1] * MB[1][j] + MA[r][2] * MB[2][j] + (r == 3 ? MB[3][j] : 0);
            EXPECT_EQ(at(A, r, j), want) << r << j;
        }
    EXPECT_EQ(ld<u32>(c, A + 12), 0x20003u);
}

TEST_F(SkyVu0Test, IdentityGivesTheSecondMatrix) {
    const float I[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    matrix(A, I, 0);
    matrix(B, MB, 0);
    // The destination is separate from both inputs here and their flags are 0, so a surviving 0x77
    // shows that the word is left alone rather than copied from either.
    st<u32>(c, D + 12, 0x77);
    call(c, 0, matrixASMMult, D, A, B);
    for (u32 r = 0; r < 4; r++)
        for (u32 j = 0; j < 3; j++) EXPECT_EQ(at(D, r, j), MB[r][j]) << r << j;
    EXPECT_EQ(ld<u32>(c, D + 12), 0x77u);
}

TEST_F(SkyVu0Test, PointsAndDirections) {
    matrix(B, MB, 0);
    const float p[3][3] = {{1, 2, 3}, {-0.5f, 0, 4}, {8, -1, 0.25f}};
    for (u32 i = 0; i < 3; i++)
        for (u32 j = 0; j < 3; j++) st<float>(c, IN + 12 * i + 4 * j, p[i][j]);
    // For the first input, x is 0.5 + 4 - 0.75 = 3.75 as a direction and 13.75 as a point.
    auto point = [&](u32 i, u32 j, bool pos) {
        return p[i][0] * MB[0][j] + p[i][1] * MB[1][j] + p[i][2] * MB[2][j] + (pos ? MB[3][j] : 0);
    };
    // Three packed results end at 3 * 12 = 36, so a full quadword store for the last one would
    // overwrite this word.
    st<u32>(c, OUT + 36, 0x5A5A5A5A);
    EXPECT_EQ(call<u32>(c, 0, vectorASMMultPoints, OUT, IN, 3, B), OUT);
    for (u32 i = 0; i < 3; i++)
        for (u32 j = 0; j < 3; j++) EXPECT_EQ(ld<float>(c, OUT + 12 * i + 4 * j), point(i, j, true)) << i << j;
    EXPECT_EQ(ld<u32>(c, OUT + 36), 0x5A5A5A5Au);  // packed at 12 bytes, nothing past the end
    EXPECT_EQ(call<u32>(c, 0, vectorASMMultVectors, OUT, IN, 3, B), OUT);
    for (u32 i = 0; i < 3; i++)
        for (u32 j = 0; j < 3; j++) EXPECT_EQ(ld<float>(c, OUT + 12 * i + 4 * j), point(i, j, false)) << i << j;
    EXPECT_EQ(call<u32>(c, 0, vectorASMMultPointSingle, OUT, IN + 12, B), OUT);
    for (u32 j = 0; j < 3; j++) EXPECT_EQ(ld<float>(c, OUT + 4 * j), point(1, j, true));
    // This replaces the third input in memory, so p[2] no longer describes it; the in-place array
    // run below therefore covers just the first two.
    EXPECT_EQ(call<u32>(c, 0, vectorASMMultVectorSingle, IN + 24, IN + 24, B), IN + 24);  // in place
    for (u32 j = 0; j < 3; j++) EXPECT_EQ(ld<float>(c, IN + 24 + 4 * j), point(2, j, false));
    // A count of -1 writes nothing; in place over the array works point by point.
    std::vector<u32> before = words(OUT, 9);
    EXPECT_EQ(call<u32>(c, 0, vectorASMMultPoints, OUT, IN, -1, B), OUT);
    EXPECT_EQ(words(OUT, 9), before);
    // Neighbouring points are 12 bytes apart, so storing the first result must not disturb the
    // second point before it is read.
    EXPECT_EQ(call<u32>(c, 0, vectorASMMultPoints, IN, IN, 2, B), IN);
    for (u32 i = 0; i < 2; i++)
        for (u32 j = 0; j < 3; j++) EXPECT_EQ(ld<float>(c, IN + 12 * i + 4 * j), point(i, j, true));
}

TEST_F(SkyVu0Test, TranslationLeavesDirections) {
    const float T[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 6, 7}};
    matrix(B, T, 0);
    // The input is (1.5, 2.5, 3.5). As a direction it comes back unchanged; as a point it moves by
    // (5, 6, 7) to (6.5, 8.5, 10.5).
    for (u32 j = 0; j < 3; j++) st<float>(c, IN + 4 * j, 1.5f + (float)j);
    call(c, 0, vectorASMMultVectors, OUT, IN, 1, B);
    for (u32 j = 0; j < 3; j++) EXPECT_EQ(ld<float>(c, OUT + 4 * j), 1.5f + (float)j);
    call(c, 0, vectorASMMultPointSingle, OUT, IN, B);
    for (u32 j = 0; j < 3; j++) EXPECT_EQ(ld<float>(c, OUT + 4 * j), 1.5f + (float)j + 5 + (float)j);
}

}  // namespace

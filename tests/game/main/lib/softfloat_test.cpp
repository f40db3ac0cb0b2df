// The soft-float and 64-bit division routines.
#include <cmath>
#include <limits>

#include "support/game/game_fixture.h"

class SoftFloatTest : public GameFixture {};
using SoftFloatDeathTest = SoftFloatTest;

TEST_F(SoftFloatTest, DoubleArithmeticAndConversions) {
    // The expected value is the widened float, not the literal 0.1: widening is exact, so the
    // float's rounding error must survive.
    EXPECT_EQ(call<double>(c, 0, fptodp, 0.1f), (double)0.1f);
    EXPECT_EQ(call<float>(c, 0, dptofp, 0.1), 0.1f);
    EXPECT_EQ(call<double>(c, 0, dpadd, 0.1, 0.2), 0.1 + 0.2);
    EXPECT_EQ(call<double>(c, 0, dpsub, 1.0, 0.75), 0.25);
    EXPECT_EQ(call<double>(c, 0, dpmul, 1.5, -4.0), -6.0);
    EXPECT_EQ(call<double>(c, 0, dpdiv, 1.0, 3.0), 1.0 / 3.0);
    EXPECT_EQ(call<double>(c, 0, litodp, -7), -7.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Zeros of either sign compare equal, and a NaN on either side gives 1, the same answer as
    // "greater".
    struct {
        double a, b;
        s32 want;
    } cmps[] = {{1, 2, -1}, {2, 1, 1}, {0.0, -0.0, 0}, {nan, 1, 1}, {1, nan, 1}};
    for (auto& k : cmps) EXPECT_EQ(call<s32>(c, 0, dpcmp, k.a, k.b), k.want) << k.a << " " << k.b;
    // Conversion truncates towards zero, so -2.9 gives -2; values beyond the s32 range saturate at
    // its ends, and NaN gives 0.
    struct {
        double d;
        s32 want;
    } tolis[] = {{2.9, 2}, {-2.9, -2}, {3e9, 0x7FFFFFFF}, {-3e9, (s32)0x80000000u}, {nan, 0}};
    for (auto& k : tolis) EXPECT_EQ(call<s32>(c, 0, dptoli, k.d), k.want) << k.d;
    struct {
        float f;
        u32 want;
    } touis[] = {{3.99f, 3}, {-1.0f, 0}, {3e9f, 3000000000u}, {5e9f, 0xFFFFFFFFu}, {204.0f * 0.25f, 51}};
    for (auto& k : touis) EXPECT_EQ(call<u32>(c, 0, fptoui, k.f), k.want) << k.f;
    // Reads the register left by the loop's last call, so the 204.0f * 0.25f row must stay last in
    // the table.
    EXPECT_EQ(c->r[R_V0].d[0], 51u);
}

TEST_F(SoftFloatTest, SixtyFourBitDivision) {
    EXPECT_EQ(call<u64>(c, 0, __udivdi3, (u64)0x1234567890ull, (u64)524000), 0x1234567890ull / 524000);
    EXPECT_EQ(call<u64>(c, 0, __umoddi3, ~0ull, (u64)10), ~0ull % 10);
    // The quotient truncates towards zero and the remainder takes the dividend's sign: -7 = 2 * -3
    // + -1, and 7 = -2 * -3 + 1.
    EXPECT_EQ(call<s64>(c, 0, __divdi3, (s64)-7, (s64)2), -3);
    EXPECT_EQ(call<s64>(c, 0, __moddi3, (s64)-7, (s64)2), -1);
    EXPECT_EQ(call<s64>(c, 0, __moddi3, (s64)7, (s64)-2), 1);
    // The true quotient, 2^63, does not fit an s64, so it wraps back to the lowest value with
    // remainder 0. The same division in host C++ is undefined, hence the literal expectations.
    const s64 lowest = std::numeric_limits<s64>::min();
    EXPECT_EQ(call<s64>(c, 0, __divdi3, lowest, (s64)-1), lowest);
    EXPECT_EQ(call<s64>(c, 0, __moddi3, lowest, (s64)-1), 0);
}

// The alias gives this suite a name ending in DeathTest, which gtest runs ahead of ordinary
// suites.
TEST_F(SoftFloatDeathTest, SixtyFourBitDivisionByZeroBreaks) {
    EXPECT_EXIT(call<u64>(c, 0x1C0000, __udivdi3, (u64)1, (u64)0), ::testing::ExitedWithCode(1),
                "break at 001C0000");
}

TEST_F(SoftFloatTest, SixtyFourBitProductAndConversionsToFloat) {
    // (2^32 + 1)(2^32 - 1) = 2^64 - 1, the largest product that fits.
    EXPECT_EQ(call<u64>(c, 0, __muldi3, (u64)0x100000001ull, (u64)0xFFFFFFFFull), 0xFFFFFFFFFFFFFFFFull);
    // -3 * (2^62 + 1) overflows; modulo 2^64 it leaves 2^62 - 3.
    EXPECT_EQ(call<s64>(c, 0, __muldi3, (s64)-3, (s64)0x4000000000000001ll), (s64)0x3FFFFFFFFFFFFFFDll);
    // 2^60 + 2^36 + 1 is just above half a float step: rounded once it goes
    // up; through double the + 1 is lost and the tie goes to even, down.
    struct {
        s64 v;
        float want;
    } sis[] = {{-7, -7.0f}, {(1ll << 24) + 1, 16777216.0f}, {(1ll << 60) + (1ll << 36) + 1, 1152921642045800448.0f},
               {std::numeric_limits<s64>::min(), -9223372036854775808.0f}};
    for (auto& k : sis) EXPECT_EQ(call<float>(c, 0, __floatdisf, k.v), k.want) << k.v;
    EXPECT_EQ(call<float>(c, 0, __floatundisf, ~0ull), 18446744073709551616.0f);
    // 2^63 + 2^39 + 1 is just above half of the 2^40 float step, so a single rounding goes up to
    // 2^63 + 2^40.
    EXPECT_EQ(call<float>(c, 0, __floatundisf, (u64)0x8000008000000001ull), 9223373136366403584.0f);
    EXPECT_EQ(call<u32>(c, 0, __fixunssfsi, 3e9f), 3000000000u);
    EXPECT_EQ(call<u32>(c, 0, __fixunssfsi, -0.5f), 0u);
}

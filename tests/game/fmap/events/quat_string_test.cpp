#include <gtest/gtest.h>

#include <cmath>

#include "game/dll_main_calls.h"
#include "game/main/lib/sce.h"
#include "support/game/fmap/events/event_fixture.h"

namespace {

class EvtQuatStringTest : public EventFixture {
protected:
    static constexpr u32 Q = TEST_DATA, OUT = TEST_DATA + 0x100;
    void angles(float a, float b, float cq, float d, const Off& fn = E.FMAP_QuatToEuler) {
        put_words(OUT, {0xDEADBEEF, 0xDEADBEEF, 0xDEADBEEF});
        c->f[12] = a, c->f[13] = b, c->f[14] = cq, c->f[15] = d;
        run(fn, {OUT, OUT + 4, OUT + 8});
    }
};

TEST_F(EvtQuatStringTest, AnglesOfTheEdgeQuaternions) {
    struct Case {
        float a, b, c, d;
        float out[3];
    };
    const float PI = 3.14159274f, HALF_PI = 1.57079637f;
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, 0.0f, {-0.0f, 0.0f, -0.0f}},                         // identity: s is -0
        {std::cos(0.5f), 0.0f, 0.0f, std::sin(0.5f), {1.0f, 0.0f, -0.0f}},       // one radian
        {0.0f, 0.0f, 0.0f, 1.0f, {-PI, 0.0f, -0.0f}},                            // cosine -1: az = pi
        {0.5f, -0.5f, -0.5f, 0.5f, {-0.0f, 0.0f, HALF_PI}},                      // c = 0 kept off 0
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.a << " " << k.b << " " << k.c << " " << k.d);
        angles(k.a, k.b, k.c, k.d);
        for (u32 i = 0; i < 3; i++) {
            float got = f32(OUT + 4 * i);
            EXPECT_NEAR(got, k.out[i], 2e-7f) << "angle " << i;
            EXPECT_EQ(std::signbit(got), std::signbit(k.out[i])) << "angle " << i;
        }
    }
    // A pointer of 0 stores nothing; the others are stored.
    put_words(OUT, {0xDEADBEEF, 0xDEADBEEF, 0xDEADBEEF});
    c->f[12] = 0.0f, c->f[13] = 0.0f, c->f[14] = 0.0f, c->f[15] = 1.0f;
    run(E.FMAP_QuatToEuler, {OUT, 0, 0});
    EXPECT_EQ(f32(OUT), -PI);
    EXPECT_EQ(rd32(c, OUT + 4), 0xDEADBEEFu);
    EXPECT_EQ(rd32(c, OUT + 8), 0xDEADBEEFu);
}

// The model code squares the first sine in double, the map screens in
// single: for this quaternion the cosines differ in their last bit, and so
// do two of the angles.
TEST_F(EvtQuatStringTest, TheModelCodeSquaresTheSineInDouble) {
    const float q[4] = {0.5171883702278137f, 0.5078811049461365f, -0.5029150247573853f, -0.4707966148853302f};
    angles(q[0], q[1], q[2], q[3]);
    EXPECT_EQ(f32(OUT), 0.5290265083312988f);
    EXPECT_EQ(f32(OUT + 4), 2.0484745502471924f);
    EXPECT_EQ(f32(OUT + 8), -1.5235004425048828f);
    angles(q[0], q[1], q[2], q[3], S.GM_QuatToEuler);
    EXPECT_EQ(f32(OUT), 0.5290266871452332f);
    EXPECT_EQ(f32(OUT + 4), 2.048473834991455f);
}

TEST_F(EvtQuatStringTest, MatrixOfAQuaternionUnnormalised) {
    struct Case {
        float q[4];
        float m[16];
    };
    const Case cases[] = {
        {{2, 0, 0, 0}, {4, 0, 0, 0, 0, 4, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}},  // not normalised
        {{0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}},
        {{0, 1, 0, 0}, {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}},  // half a turn about x
    };
    for (const Case& k : cases) {
        put_f(Q, {k.q[0], k.q[1], k.q[2], k.q[3]});
        run(E.FMAP_QuatToMatrix, {OUT, Q});
        for (u32 i = 0; i < 16; i++) EXPECT_EQ(f32(OUT + 4 * i), k.m[i]) << "q " << k.q[0] << " element " << i;
    }
}

TEST_F(EvtQuatStringTest, TheFixedDirectionTurnedByTheQuaternion) {
    fake(dll_main_calls.sceVu0ApplyMatrix.addr, [](EeCtx* c) { ::sceVu0ApplyMatrix(c); });
    // The vector unit reads whole quadwords: the image keeps the vector on
    // a 16-byte boundary, and so does this test.
    fmap_event.FMAP_QuatBaseVector.off = TEST_DATA + 0x200 - BASE;
    put_f(at(E.FMAP_QuatBaseVector), {0.0f, 0.0f, 1.0f, 0.0f});
    const float h = std::sqrt(0.5f);
    put_f(Q, {h, 0.0f, h, 0.0f});  // a quarter turn about y
    run(E.FMAP_QuatApplyVector, {OUT, Q});
    const float want[4] = {-1.0f, 0.0f, 0.0f, 0.0f};
    for (u32 i = 0; i < 4; i++) EXPECT_NEAR(f32(OUT + 4 * i), want[i], 1e-6f) << i;
    auto applied = calls_to(dll_main_calls.sceVu0ApplyMatrix.addr);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ((u32)applied[0].a[2], at(E.FMAP_QuatBaseVector));
}

TEST_F(EvtQuatStringTest, StringsEqualByteForByte) {
    struct Case {
        const char *a, *b;
        s32 equal;
    };
    for (Case k : {Case{"abc", "abc", 1}, Case{"abc", "abd", 0}, Case{"ab", "abc", 0}, Case{"abc", "ab", 0},
                   Case{"", "", 1}, Case{"\xff", "\xff", 1}, Case{"\xff", "\x7f", 0}}) {
        put_text(Q, k.a);
        put_text(OUT, k.b);
        EXPECT_EQ(run(E.FMAP_StrEqual, {Q, OUT}), k.equal) << '"' << k.a << "\" \"" << k.b << '"';
    }
}

}  // namespace

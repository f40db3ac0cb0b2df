// The unit models' turning and fading: the axis and angle of each turn and
// how long it runs; the alpha of each fade frame and what the fade's end
// hides, shows and switches.
#include <cfloat>

#include "support/game/sento/playback/playback_fixture.h"

namespace {
// Prepares a single unit with a body and a common model, then runs the turn and fade processors
// frame by frame. Results are read from the motion record, the model flags and the logged calls.
class ModelTurningTest : public PlaybackFixture {
protected:
    static constexpr u32 ROTATE = 0x00013F00;  // a logging fake in the rotation's place
    static constexpr s32 BODY = 7, COMMON = 99;
    static constexpr u32 UNIT = 4;

    void SetUp() override {
        PlaybackFixture::SetUp();
        if (HasFatalFailure()) return;
        // The rotation is reached through the dll_main_calls table, so its entry is pointed at the
        // fake's address.
        dll_main_calls.B3D_RotateObject = Callee(ROTATE);
        fake(ROTATE, [](EeCtx* c) { ret(c, 1); }, "B3D_RotateObject");
        fake(fn(S.SES_ChangeHandModel), {}, "SES_ChangeHandModel");
        // With a step of 1, a turn's remaining time drops by exactly 1 a frame.
        wr32(c, at(S.SesFrameStep), float_bits(1.0f));
        // Every record is freed and every body removed first, so that UNIT is the only one the
        // processors can act on.
        for (u32 u = 0; u < 11; u++) {
            wr8(c, rec(u) + SesMotionRec::unit.off, 0xFF);
            wr32(c, at(S.SesUnitTbl) + SesUnitRec::SIZE * u, (u32)-1);
        }
        wr8(c, rec(UNIT) + SesMotionRec::unit.off, UNIT);
        wr32(c, at(S.SesUnitTbl) + SesUnitRec::SIZE * UNIT, BODY);
        wr32(c, at(S.SesUnitCommonModelSlot) + 4 * UNIT, COMMON);
        B3DModel::flags.set(c, model(BODY), 0x0003);
    }
    u32 rec(u32 u) { return at(S.SesMotionTbl) + SesMotionRec::SIZE * u; }
    u16 flags() { return SesMotionRec::flags.get(c, rec(UNIT)); }
    // Bit 0x0004 marks a running turn. The whole flag word is overwritten, which also ends any
    // fade left from before.
    void turn(float rate, float time) {
        SesMotionRec::turnRate.set(c, rec(UNIT), rate);
        SesMotionRec::turnTime.set(c, rec(UNIT), time);
        SesMotionRec::flags.set(c, rec(UNIT), 0x0004);
    }
    // Bit 0x0008 fades out and 0x0010 fades in. The length sets the alpha step, and the count is
    // the number of frames left.
    void fade(u16 bits, u8 length, u8 count) {
        SesMotionRec::fadeLength.set(c, rec(UNIT), length);
        SesMotionRec::fadeCount.set(c, rec(UNIT), count);
        SesMotionRec::flags.set(c, rec(UNIT), bits);
    }
    // The alphas the fade set this frame, in order.
    std::vector<u32> alphas() {
        std::vector<u32> a;
        for (const FakeCall& k : calls_to(addr_of::B3D_ModelSetMaterialAlpha)) {
            // The check sits in the helper so that every alpha call of every fade test must carry
            // -1 as its third argument.
            EXPECT_EQ((s32)k.a[2], -1);
            a.push_back((u32)k.a[0]);
        }
        return a;
    }
};

TEST_F(ModelTurningTest, TurnAxisAndAngleFollowTheRatesSign) {
    struct Case {
        float rate;
        const Off* axis;
        float angle;
    };
    // The sign of the rate picks the axis and the angle is its absolute value: -0.25 turns by 0.25
    // about the second axis.
    const Case cases[] = {{0.1f, &S.SesTurnAxis, 0.1f}, {-0.25f, &S.SesTurnAxis2, 0.25f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.rate);
        turn(k.rate, 5.0f);
        calls.clear();
        run(S.SES_ModelRotateMain);
        auto rot = calls_to(ROTATE);
        ASSERT_EQ(rot.size(), 1u);
        EXPECT_EQ(rot[0].a[0], model_matrix(BODY));
        EXPECT_EQ(rot[0].a[1], at(S.SesTurnPivot));
        EXPECT_EQ(rot[0].a[2], at(*k.axis));
        EXPECT_EQ(rot[0].a[3], 0u);  // pre-concatenated
        EXPECT_EQ(rot[0].f[0], k.angle);
        EXPECT_EQ(SesMotionRec::turnTime.get(c, rec(UNIT)), 4.0f);
    }
}

// The time is tested after the turn, so 2.5 runs as 1.5, 0.5, -0.5 and turns three times, and a
// time of 0 still turns once.
TEST_F(ModelTurningTest, TurnRunsOnCeilingOfItsTimeFramesAndAtLeastOnce) {
    for (auto [time, frames] : {std::pair{2.5f, 3u}, std::pair{0.0f, 1u}, std::pair{10.0f, 10u}}) {
        SCOPED_TRACE(time);
        turn(0.1f, time);
        calls.clear();
        // Twelve frames go past the longest case of 10, so a turn that did not stop would be
        // counted.
        for (int f = 0; f < 12; f++) run(S.SES_ModelRotateMain);
        EXPECT_EQ(calls_to(ROTATE).size(), frames);
        EXPECT_EQ(flags() & 0x0004, 0);
    }
    // A record without a unit is never turned.
    turn(0.1f, 5.0f);
    // The turn bit stays set and only the unit is removed, so the unchanged time below shows that
    // the record was skipped as a whole.
    wr8(c, rec(UNIT) + SesMotionRec::unit.off, 0xFF);
    calls.clear();
    run(S.SES_ModelRotateMain);
    EXPECT_TRUE(calls_to(ROTATE).empty());
    EXPECT_EQ(SesMotionRec::turnTime.get(c, rec(UNIT)), 5.0f);
}

TEST_F(ModelTurningTest, FadeOutOfFourFramesEndsWithTheBodyHidden) {
    fade(0x0008 | 0x0001, 4, 4);
    // The step is 256 / 4 = 64 and the count is lowered before it is used, so the first frame
    // shows 3 * 64 = 192 and the last shows 0.
    const u32 expected[] = {192, 128, 64, 0};
    for (u32 f = 0; f < 4; f++) {
        SCOPED_TRACE(f);
        calls.clear();
        run(S.SES_ModelFadeMain);
        EXPECT_EQ(alphas(), std::vector<u32>{expected[f]});
        bool last = f == 3;
        EXPECT_EQ(main_calls_to(&DllMainCalls::B3D_ModelSetNodeAlpha).size(), last ? 1u : 0u);
        // The body stays shown until the last frame, where bit 0 is dropped along with the node
        // alpha call.
        EXPECT_EQ(B3DModel::flags.get(c, model(BODY)) & 1, last ? 0 : 1);
    }
    // The log was cleared at the start of each frame, so these are the calls of the last frame
    // only.
    auto node = main_calls_to(&DllMainCalls::B3D_ModelSetNodeAlpha);
    EXPECT_EQ((s32)node[0].a[0], BODY);
    EXPECT_EQ((s32)node[0].a[1], -1);
    EXPECT_EQ(node[0].a[2], 1u);
    EXPECT_EQ(flags(), 0x0001);  // the fade bits cleared, the others kept
    EXPECT_TRUE(calls_to(fn(S.SES_ChangeHandModel)).empty());
    calls.clear();
    // One more frame must make no call whatever, since the fade bit is gone.
    run(S.SES_ModelFadeMain);
    EXPECT_TRUE(calls.empty());
}

// The alpha is 256 less 64 for each frame left. At a count of 0 that is 256, whose low byte is 0,
// so the end of the fade sets 255 right after it to leave the model opaque.
TEST_F(ModelTurningTest, FadeInOfFourFramesEndsOpaqueWithTheCommonModelAndHandModelsSwitched) {
    fade(0x0010, 4, 4);
    // The common model starts with bit 0 clear, so the 0x0003 found at the end shows that the
    // fade's end made it visible.
    B3DModel::flags.set(c, model(COMMON), 0x0002);
    const std::vector<u32> expected[] = {{64}, {128}, {192}, {0, 255}};
    for (u32 f = 0; f < 4; f++) {
        SCOPED_TRACE(f);
        calls.clear();
        run(S.SES_ModelFadeMain);
        EXPECT_EQ(alphas(), expected[f]);
    }
    auto alpha = calls_to(addr_of::B3D_ModelSetMaterialAlpha);
    EXPECT_EQ((s32)alpha[1].a[1], BODY);  // the model of SES_GetModelID
    EXPECT_EQ(B3DModel::flags.get(c, model(COMMON)), 0x0003);
    EXPECT_EQ(B3DModel::flags.get(c, model(BODY)), 0x0003);
    auto hand = calls_to(fn(S.SES_ChangeHandModel));
    ASSERT_EQ(hand.size(), 1u);
    EXPECT_EQ(hand[0].a[0], UNIT);
    EXPECT_EQ(hand[0].a[1], 1u);
    EXPECT_EQ(flags(), 0);
}

TEST_F(ModelTurningTest, BothBitsFadeOutAndALengthOfZeroSaturates) {
    // A count of 2 drops to 1 and gives 1 * 64 = 64; fading in would have given 256 - 64 = 192.
    fade(0x0018, 4, 2);
    run(S.SES_ModelFadeMain);
    EXPECT_EQ(alphas(), std::vector<u32>{64});
    // 256 / 0 is the largest float: its product with the count saturates
    // the conversion, whose low byte is 255.
    fade(0x0008, 0, 3);
    calls.clear();
    run(S.SES_ModelFadeMain);
    EXPECT_EQ(alphas(), std::vector<u32>{255});
    // The count falls from 3 to 2 as usual, so a length of 0 affects the alpha but not how long
    // the fade runs.
    EXPECT_EQ(SesMotionRec::fadeCount.get(c, rec(UNIT)), 2u);
}

// A counter found at 0 ends the fade in that frame instead of wrapping to
// 255 and running on.
TEST_F(ModelTurningTest, FadeCounterAtZeroEndsThatFrame) {
    fade(0x0008, 4, 0);
    run(S.SES_ModelFadeMain);
    // Zero frames left give 0 * 64 = 0. A count wrapped to 255 would give 16320, whose low byte is
    // 192.
    EXPECT_EQ(alphas(), std::vector<u32>{0});
    EXPECT_EQ(SesMotionRec::fadeCount.get(c, rec(UNIT)), 0u);
    EXPECT_EQ(flags(), 0);
    EXPECT_EQ(B3DModel::flags.get(c, model(BODY)) & 1, 0);
}
}  // namespace

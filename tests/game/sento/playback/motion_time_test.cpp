// The per-frame motion time: the delay, the time written into the body
// and hand-weapon models, and what happens at the end of an animation by
// repeat count, loop flag and model class.
#include <map>

#include "support/game/sento/playback/playback_motion_fixture.h"

namespace {
class MotionTimeTest : public PlaybackFixture {
protected:
    static constexpr s32 BODY = 5;
    static constexpr u16 KIND = 3;
    std::map<u32, s32> kinds;  // SES_GetEnemyModelKind's answers by unit

    void SetUp() override {
        PlaybackFixture::SetUp();
        if (HasFatalFailure()) return;
        fake(fn(S.SES_GetEnemyModelKind), [this](EeCtx* c) { ret(c, kinds[arg<u8>(c, 0)]); }, "SES_GetEnemyModelKind");
        fake(fn(S.SES_SetMotion), {}, "SES_SetMotion");
        wr32(c, at(S.SesFrameStep), float_bits(1.0f));
        for (u32 u = 0; u < 11; u++) {
            wr8(c, rec(u) + SesMotionRec::unit.off, 0xFF);
            wr32(c, unit_rec(u), (u32)-1);
        }
        B3DModel::t1.set(c, model(BODY), 40.0f);  // the body animation's end time
    }
    u32 rec(u32 u) { return at(S.SesMotionTbl) + SesMotionRec::SIZE * u; }
    u32 unit_rec(u32 u) { return at(S.SesUnitTbl) + SesUnitRec::SIZE * u; }
    // A motion of unit u on model BODY playing entry `entry` of row KIND.
    void motion(u32 u, u16 flags, float time, float end, u16 repeat, u16 kind = KIND, u8 entry = 1) {
        u32 r = rec(u);
        SesMotionRec::flags.set(c, r, flags);
        SesMotionRec::unit.set(c, r, (u8)u);
        SesMotionRec::kind.set(c, r, kind);
        SesMotionRec::speed.set(c, r, 2.0f);
        SesMotionRec::time.set(c, r, time);
        SesMotionRec::end.set(c, r, end);
        SesMotionRec::delay.set(c, r, 0.0f);
        SesMotionRec::delayReload.set(c, r, 5.0f);
        SesMotionRec::repeat.set(c, r, repeat);
        SesUnitRec::model.set(c, unit_rec(u), BODY);
        SesUnitRec::animIndex.set(c, unit_rec(u), entry);
        B3DModel::t2.set(c, model(BODY), -1.0f);
        B3DModel::t2.set(c, model(34 + (s32)u), -1.0f);
    }
    void loop_flag(bool special, u16 kind, u8 entry, u8 flags) {
        wr8(c, at(special ? S.SesSpecialMotionAnimTbl : S.SesMotionAnimTbl) + 12 * kind + 4 * entry, flags);
    }
};

TEST_F(MotionTimeTest, MidAnimationWritesSpeedTimesTimeAndCopiesToTheWeaponUnderBit6) {
    motion(2, 0x41, 3.0f, 10.0f, 1);
    motion(3, 0x01, 3.0f, 10.0f, 1);
    SesUnitRec::model.set(c, unit_rec(3), BODY + 1);
    run(S.SES_MotionAnimMain);
    EXPECT_EQ(SesMotionRec::time.get(c, rec(2)), 4.0f);
    EXPECT_EQ(B3DModel::t2.get(c, model(BODY)), 8.0f);
    EXPECT_EQ(B3DModel::t2.get(c, model(34 + 2)), 8.0f);
    EXPECT_EQ(B3DModel::t2.get(c, model(BODY + 1)), 8.0f);
    EXPECT_EQ(B3DModel::t2.get(c, model(34 + 3)), -1.0f);  // no bit 6: the weapon keeps its time
}

TEST_F(MotionTimeTest, DelayCountsDownWithoutMovingAndSkippedRecordsStandStill) {
    motion(0, 0x01, 3.0f, 10.0f, 1);
    SesMotionRec::delay.set(c, rec(0), 1.5f);
    motion(6, 0x00, 3.0f, 10.0f, 1);  // not playing
    run(S.SES_MotionAnimMain);
    EXPECT_EQ(SesMotionRec::delay.get(c, rec(0)), 0.5f);
    EXPECT_EQ(SesMotionRec::time.get(c, rec(0)), 3.0f);
    EXPECT_EQ(SesMotionRec::time.get(c, rec(6)), 3.0f);
    EXPECT_EQ(B3DModel::t2.get(c, model(BODY)), -1.0f);
    run(S.SES_MotionAnimMain);  // 0.5 - 1.0: below 0 by less than a step
    EXPECT_EQ(SesMotionRec::delay.get(c, rec(0)), -0.5f);
    EXPECT_EQ(B3DModel::t2.get(c, model(BODY)), -1.0f);
    run(S.SES_MotionAnimMain);
    EXPECT_EQ(B3DModel::t2.get(c, model(BODY)), 8.0f);

    SesMotionRec::unit.set(c, rec(0), 0xFF);
    run(S.SES_MotionAnimMain);
    EXPECT_EQ(SesMotionRec::time.get(c, rec(0)), 4.0f);
}

// The end of an animation (time 9 + 1 reaches end 10), with flag bits 0, 1
// and 6 set and a delay reload of 5.
TEST_F(MotionTimeTest, EndOfAnimationByRepeatLoopAndClass) {
    enum Outcome { HOLD, RESTART, RESTART_NO_RELOAD, DOWN };
    struct Case {
        u32 unit;
        bool special, loops;
        u16 repeat, kind, repeat_after;
        Outcome outcome;
    };
    const Case cases[] = {
        {0, false, false, 1, KIND, 0, HOLD},         {0, false, false, 0, KIND, 0, HOLD},
        {0, false, false, 255, KIND, 255, RESTART},  {0, false, false, 3, KIND, 2, RESTART},
        {0, false, true, 1, KIND, 1, RESTART},       {0, false, false, 1, 6, 0, DOWN},
        {0, false, false, 0, 6, 0, DOWN},            {7, false, false, 1, 6, 0, DOWN},
        {7, true, true, 1, KIND, 1, RESTART_NO_RELOAD}, {7, true, false, 255, KIND, 255, RESTART_NO_RELOAD},
        {7, true, false, 3, KIND, 2, RESTART},       {7, true, false, 1, KIND, 0, HOLD},
        {7, true, false, 0, KIND, 0, HOLD},          {7, true, false, 1, 6, 0, HOLD},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << k.unit << " special " << k.special << " loops " << k.loops
                                        << " repeat " << k.repeat << " kind " << k.kind);
        for (u32 u : {0u, 7u}) SesMotionRec::flags.set(c, rec(u), 0);
        kinds[k.unit] = k.special ? 2 : 0;
        // The loop flag lies in the table of the unit's class only.
        loop_flag(k.special, k.kind, 1, k.loops ? 0x01 : 0x00);
        loop_flag(!k.special, k.kind, 1, k.loops ? 0x00 : 0x01);
        motion(k.unit, 0x43, 9.0f, 10.0f, k.repeat, k.kind);
        calls.clear();
        run(S.SES_MotionAnimMain);
        u32 r = rec(k.unit);
        EXPECT_EQ(SesMotionRec::repeat.get(c, r), k.repeat_after);
        auto set_motion = calls_to(fn(S.SES_SetMotion));
        if (k.outcome == DOWN) {
            ASSERT_EQ(set_motion.size(), 1u);
            EXPECT_EQ(set_motion[0].a[0], k.unit);
            EXPECT_EQ(set_motion[0].a[1], 7u);
            EXPECT_EQ(set_motion[0].a[2], 1u);
            EXPECT_EQ(set_motion[0].a[3], 255u);
            EXPECT_EQ(B3DModel::t2.get(c, model(BODY)), -1.0f);
            continue;
        }
        EXPECT_TRUE(set_motion.empty());
        float t = k.outcome == HOLD ? 40.0f : 0.0f;
        EXPECT_EQ(B3DModel::t2.get(c, model(BODY)), t);
        EXPECT_EQ(B3DModel::t2.get(c, model(34 + (s32)k.unit)), t);
        EXPECT_EQ(SesMotionRec::time.get(c, r), k.outcome == HOLD ? 10.0f : 0.0f);
        EXPECT_EQ(SesMotionRec::delay.get(c, r), k.outcome == RESTART ? 5.0f : 0.0f);
    }
}

TEST_F(MotionTimeTest, EnemyClassIsAskedOnlyAtTheEndOfAnEnemysAnimation) {
    motion(0, 0x01, 9.0f, 10.0f, 1);
    motion(6, 0x01, 3.0f, 10.0f, 1);
    run(S.SES_MotionAnimMain);
    EXPECT_TRUE(calls_to(fn(S.SES_GetEnemyModelKind)).empty());
}

TEST_F(MotionTimeTest, SceneObjectPlaysOnSlot22WhileShown) {
    u32 r = at(S.SesSceneObjMotion);
    wr32(c, at(S.SesSceneObjStep), float_bits(2.0f));
    B3DModel::t1.set(c, model(22), 30.0f);
    auto start = [&](u16 flags, float time, u16 repeat) {
        SesMotionRec::flags.set(c, r, flags);
        SesMotionRec::speed.set(c, r, 3.0f);
        SesMotionRec::time.set(c, r, time);
        SesMotionRec::end.set(c, r, 10.0f);
        SesMotionRec::delay.set(c, r, 0.0f);
        SesMotionRec::delayReload.set(c, r, 4.0f);
        SesMotionRec::repeat.set(c, r, repeat);
        B3DModel::t2.set(c, model(22), -1.0f);
    };
    // Not shown: nothing moves.
    start(0x03, 2.0f, 2);
    run(S.SES_MotionAnimMain);
    EXPECT_EQ(SesMotionRec::time.get(c, r), 2.0f);

    B3DModel::flags.set(c, model(22), 1);
    run(S.SES_MotionAnimMain);
    EXPECT_EQ(B3DModel::t2.get(c, model(22)), 12.0f);
    // The end: repeat 2 plays once more (delay reloaded), then holds.
    start(0x03, 8.0f, 2);
    run(S.SES_MotionAnimMain);
    EXPECT_EQ(B3DModel::t2.get(c, model(22)), 0.0f);
    EXPECT_EQ(SesMotionRec::delay.get(c, r), 4.0f);
    EXPECT_EQ(SesMotionRec::repeat.get(c, r), 1u);
    start(0x03, 8.0f, 1);
    run(S.SES_MotionAnimMain);
    EXPECT_EQ(B3DModel::t2.get(c, model(22)), 30.0f);
    EXPECT_EQ(SesMotionRec::repeat.get(c, r), 0u);
    start(0x01, 8.0f, 255);
    run(S.SES_MotionAnimMain);
    EXPECT_EQ(B3DModel::t2.get(c, model(22)), 0.0f);
    EXPECT_EQ(SesMotionRec::repeat.get(c, r), 255u);
    EXPECT_EQ(SesMotionRec::delay.get(c, r), 0.0f);  // no bit 1: no reload
}
// The motion table filled once, as the image holds it, and read by every
// part of the motion playback: SES_SetMotion and its builder start a
// motion from the kind's row, and at the animation's end the per-frame
// time restarts an entry with the loop bit and holds the last frame of one
// without, for a standard model and for a special one.
class MotionTableTest : public MotionFixture {};

TEST_F(MotionTableTest, ALoopingEntryOfTheMotionTableRestartsItsAnimation) {
    wr32(c, at(S.SesFrameStep), float_bits(1.0f));
    fixed_enemy(0, 300, 0xFF, 2);  // unit 6: a special model of animation set 2
    anim(1, 40, 4);
    special_anim(2, 5, 128, 4);
    for (s32 a : {40, 25, 29}) anim_duration[a] = 8.0f;
    struct Case {
        u32 unit;
        u8 flags;
        bool loops;
    } cases[] = {{0, 1, true}, {0, 0, false}, {6, 1, true}, {6, 0, false}};
    for (const Case& k : cases) {
        bool special = k.unit == 6;
        row(4, {{k.flags, 0, (u16)(special ? 5 : 1)}}, 0, special);
        SesMotionRec::kind.set(c, mrec(k.unit), 0xFFFF);
        run(S.SES_SetMotion, {k.unit, 4u, 1u, 255u});
        ASSERT_EQ(kind_of(k.unit), 4) << k.unit;
        ASSERT_EQ(mf(k.unit, SesMotionRec::end), 4.0f) << k.unit;
        for (int f = 0; f < 4; f++) run(S.SES_MotionAnimMain);  // the animation's four frames
        EXPECT_EQ(mf(k.unit, SesMotionRec::time), k.loops ? 0.0f : 4.0f) << k.unit << " " << (int)k.flags;
        EXPECT_EQ(B3DModel::t2.get(c, umodel(k.unit)), k.loops ? 0.0f : 8.0f) << k.unit << " " << (int)k.flags;
        run(S.SES_MotionAnimMain);
        EXPECT_EQ(B3DModel::t2.get(c, umodel(k.unit)), k.loops ? 2.0f : 8.0f) << k.unit << " " << (int)k.flags;
    }
}

}  // namespace

// The motion choice and playback: which requests rebuild a motion, how a
// motion's animations chain and report their end, the start of one
// animation slot, pausing, and the enemy model classes.
#include "support/game/sento/playback/playback_motion_fixture.h"

namespace {
// Checks how a motion is requested, started, chained and paused, and how an enemy's model class is
// decided. A kind's table row supplies up to three animations with their delays; building a motion
// fills the unit's animation slots and resets its motion record, after which SES_NextMotionAnim
// moves on to the following slot once the current one has ended. The tests put records into a
// chosen state, run one entry point and compare the records and the model. Unit 0 stands for the
// standard tables and unit 6 for the special ones.
class MotionsTest : public MotionFixture {
protected:
    static constexpr u32 SPECIAL_UNIT = 6;
    void SetUp() override {
        MotionFixture::SetUp();
        // Without this check the setup would go on after a fatal failure in the base class, since
        // ASSERT leaves only the function it is in.
        if (HasFatalFailure()) return;
        anim(1, 40, 10);
        anim(2, 41, 12);
        special_anim(2, 1, 128, 16);
        fixed_enemy(0, 300, 0xFF, 2);  // unit 6: a special model of set 2
    }
    // A two-animation row for every kind a test requests, in both tables.
    void rows_for(std::initializer_list<u16> kinds) {
        // An entry is flags, delay and animation number, so the standard row plays animation 1
        // after a delay of 2 and animation 2 after 7. The special row has only the first.
        for (u16 k : kinds) {
            row(k, {{0, 2, 1}, {0, 7, 2}});
            row(k, {{0, 2, 1}}, 0, true);
        }
    }
};

// A repeated kind is normally refused, but 19 restarts, and so does 6 on the special model. The
// shown bits turn a request for 0 into 6 or refuse it on unit 0, while the special model takes it
// as 0 even with 0x0A. Request 254 always gets through here, as kind 26 on unit 0 and as kind 10
// on the special model.
TEST_F(MotionsTest, GuardTableDecidesWhichRequestsRebuild) {
    struct Case {
        u32 unit;
        u16 current;
        u8 bits;
        u16 request;
        bool rebuilt;
        u16 kind;
    } cases[] = {
        {0, 5, 0, 5, false, 5},       {0, 19, 0, 19, true, 19},   {0, 7, 0, 6, false, 7},
        {0, 7, 0x02, 0, false, 7},    {0, 3, 0x08, 0, true, 6},   {0, 6, 0x02, 0, false, 6},
        {0, 7, 0, 0, true, 0},        {0, 26, 0, 26, false, 26},  {0, 26, 0, 254, true, 26},
        {SPECIAL_UNIT, 6, 0, 6, true, 6},   {SPECIAL_UNIT, 5, 0, 5, false, 5},
        {SPECIAL_UNIT, 7, 0, 6, true, 6},   {SPECIAL_UNIT, 3, 0x0A, 0, true, 0},
        {SPECIAL_UNIT, 10, 0, 254, true, 10},
    };
    rows_for({0, 3, 5, 6, 7, 10, 19, 26});
    for (const Case& k : cases) {
        u32 m = mrec(k.unit);
        SesMotionRec::kind.set(c, m, k.current);
        SesMotionRec::shown.set(c, m, k.bits);
        // A build resets the time to 0, so 99 still standing means the request was refused. The
        // kind alone could not tell a restart of 19 from a refusal.
        SesMotionRec::time.set(c, m, 99.0f);
        run(S.SES_SetMotion, {k.unit, k.request, 1, 255});
        EXPECT_EQ(kind_of(k.unit), k.kind) << k.unit << " " << k.current << " " << k.request;
        EXPECT_EQ(mf(k.unit, SesMotionRec::time), k.rebuilt ? 0.0f : 99.0f)
            << k.unit << " " << k.current << " " << k.request;
    }
}

// The result is 0 while the animation is running or has plays left, 1 when a next one is there,
// and 2 when the motion is over, with the index then parked at 3.
TEST_F(MotionsTest, NextMotionAnimReportsAndChains) {
    struct Case {
        u8 index;
        s32 next_slot;
        float time;
        u16 repeat;
        u8 query;
        s32 result;
        u8 index_after;
        bool played;
    } cases[] = {
        {0, 41, 5.0f, 0, 0, 0, 0, false},   // still running
        {0, 41, 10.0f, 1, 0, 0, 0, false},  // a play left
        {0, 41, 10.0f, 0, 0, 1, 1, true},   // the next one starts
        {0, 41, 11.0f, 0, 1, 1, 0, false},  // query only
        {1, -1, 10.0f, 0, 0, 2, 3, false},  // no next animation
        {2, 42, 10.0f, 0, 0, 2, 3, false},  // after the third
        {3, 42, 10.0f, 0, 0, 2, 3, false},  // already finished
    };
    row(4, {{0, 2, 1}, {0, 7, 2}, {0, 3, 2}});
    for (const Case& k : cases) {
        u32 ur = urec(0), m = mrec(0);
        SesMotionRec::kind.set(c, m, 4);
        SesUnitRec::anim.set(c, ur, 0, 40);
        // The slot under test is the one after the current index: slot 2 when the index is 1, slot
        // 1 when it is 0. The other slot gets a filler id.
        SesUnitRec::anim.set(c, ur, 1, k.index == 1 ? 41 : k.next_slot);
        SesUnitRec::anim.set(c, ur, 2, k.index == 1 ? k.next_slot : 42);
        SesUnitRec::animIndex.set(c, ur, k.index);
        SesMotionRec::time.set(c, m, k.time);
        SesMotionRec::end.set(c, m, 10.0f);
        SesMotionRec::repeat.set(c, m, k.repeat);
        B3DModel::currentAnim.set(c, umodel(0), 40);
        // The arguments after the unit are the query flag, the repeat count and the delay. A delay
        // of 255 asks for the one in the table row.
        EXPECT_EQ(run(S.SES_NextMotionAnim, {0, k.query, 3, 255}), k.result) << (int)k.index << " " << k.time;
        EXPECT_EQ(SesUnitRec::animIndex.get(c, ur), k.index_after) << (int)k.index << " " << k.time;
        EXPECT_EQ(B3DModel::currentAnim.get(c, umodel(0)), k.played ? 41 : 40) << (int)k.index << " " << k.time;
        if (k.played) {
            EXPECT_EQ(mf(0, SesMotionRec::time), 0.0f);
            // The record is reloaded from the second entry: 12 frames from animation 2, the 3
            // plays passed in, and that entry's delay of 7.
            EXPECT_EQ(mf(0, SesMotionRec::end), 12.0f);
            EXPECT_EQ(SesMotionRec::repeat.get(c, m), 3);
            EXPECT_EQ(mf(0, SesMotionRec::delay), 7.0f);
        }
    }
}

// Bits 1 and 6 behave differently: the call can set both, but with flags 0 only bit 1 is cleared.
// Bit 0, the running bit, is set in all three cases.
TEST_F(MotionsTest, PlayMotionAnimStartsTheSlotWithItsFlagsAndDelay) {
    struct Case {
        u16 flags_before;
        u8 flags, delay;
        u16 flags_after;
        float delay_after, reload_after;
    } cases[] = {
        {0x0042, 0, 255, 0x0041, 7.0f, 1.5f},   // bit 1 cleared, bit 6 kept, the table's delay
        {0x0000, 0x42, 4, 0x0043, 4.0f, 4.0f},  // bits 1 and 6 set, the delay copied
        {0x0000, 0x02, 0, 0x0003, 0.0f, 0.0f},  // a delay of 0 is taken as it is
    };
    row(4, {{0, 2, 1}, {0, 7, 2}});
    anim_duration[41] = 24.0f;
    for (const Case& k : cases) {
        u32 ur = urec(0), m = mrec(0);
        SesMotionRec::kind.set(c, m, 4);
        SesMotionRec::flags.set(c, m, k.flags_before);
        // A reload value that differs from the delays in use, so the first case can show that it
        // is left alone.
        SesMotionRec::delayReload.set(c, m, 1.5f);
        SesUnitRec::anim.set(c, ur, 1, 41);
        B3DModel::t2.set(c, umodel(0), 5.0f);
        run(S.SES_PlayMotionAnim, {0, 1, k.flags, 2, k.delay});
        EXPECT_EQ(SesMotionRec::flags.get(c, m), k.flags_after) << k.flags_before;
        EXPECT_EQ(mf(0, SesMotionRec::delay), k.delay_after) << k.flags_before;
        EXPECT_EQ(mf(0, SesMotionRec::delayReload), k.reload_after) << k.flags_before;
        EXPECT_EQ(SesUnitRec::animIndex.get(c, ur), 1);
        EXPECT_EQ(mf(0, SesMotionRec::end), 12.0f);
        // The speed is the model's duration over the frame count: 24 / 12 = 2.
        EXPECT_EQ(mf(0, SesMotionRec::speed), 2.0f);
        EXPECT_EQ(mf(0, SesMotionRec::time), 0.0f);
        EXPECT_EQ(SesMotionRec::repeat.get(c, m), 2);
        u32 md = umodel(0);
        EXPECT_EQ(B3DModel::currentAnim.get(c, md), 41);
        EXPECT_EQ(B3DModel::t0.get(c, md), 0.0f);
        EXPECT_EQ(B3DModel::t1.get(c, md), 24.0f);
        EXPECT_EQ(B3DModel::t2.get(c, md), 0.0f);
        EXPECT_EQ(B3DModel::t3.get(c, md), 1.0f);
    }
}

// The slot decides, not the row: with -1 in it, the third entry's delay of 9 and its 12 frames
// must not be picked up, even though 255 asks for the table's delay.
TEST_F(MotionsTest, PlayMotionAnimOnAnEmptySlotReadsNoEntry) {
    // The row has a third entry, but the unit's set left slot 2 empty.
    row(4, {{0, 2, 1}, {0, 7, 2}, {0, 9, 2}});
    SesMotionRec::kind.set(c, mrec(0), 4);
    SesUnitRec::anim.set(c, urec(0), 2, -1);
    run(S.SES_PlayMotionAnim, {0, 2, 0, 1, 255});
    EXPECT_EQ(mf(0, SesMotionRec::end), 0.0f);
    EXPECT_EQ(mf(0, SesMotionRec::delay), 0.0f);
    EXPECT_EQ(mf(0, SesMotionRec::speed), MAX_FLOAT);  // 30 / 0
    EXPECT_EQ(B3DModel::currentAnim.get(c, umodel(0)), -1);
}

TEST_F(MotionsTest, PlayMotionAnimOfASpecialModelTakesItsSetsFrames) {
    row(4, {{0, 2, 1}}, 0, true);
    SesMotionRec::kind.set(c, mrec(SPECIAL_UNIT), 4);
    // Slot value 25 belongs to entry 1 of animation set 2, whose 16 frames are expected below; the
    // delay of 2 comes from the special row.
    SesUnitRec::anim.set(c, urec(SPECIAL_UNIT), 0, 25);
    run(S.SES_PlayMotionAnim, {SPECIAL_UNIT, 0, 0, 1, 255});
    EXPECT_EQ(mf(SPECIAL_UNIT, SesMotionRec::end), 16.0f);
    EXPECT_EQ(mf(SPECIAL_UNIT, SesMotionRec::delay), 2.0f);
}

TEST_F(MotionsTest, StartMotionLeavesTheFirstAnimationAtItsEnd) {
    row(4, {{0, 3, 1}, {0, 0, 2}});
    anim_duration[40] = 50.0f;
    // Only the low byte of 0x104 counts, which gives kind 4.
    run(S.SES_StartMotion, {0, 0x104});  // the kind is a byte
    u32 md = umodel(0);
    EXPECT_EQ(kind_of(0), 4);
    EXPECT_EQ(B3DModel::t2.get(c, md), 50.0f);
    EXPECT_EQ(B3DModel::t1.get(c, md), 50.0f);
    // The time starts at the end, 10 of 10 frames, so the first animation appears in its final
    // pose. One play is still left, and that alone holds back the next animation.
    EXPECT_EQ(mf(0, SesMotionRec::time), 10.0f);
    EXPECT_EQ(mf(0, SesMotionRec::end), 10.0f);
    EXPECT_EQ(mf(0, SesMotionRec::delay), 3.0f);
    EXPECT_EQ(SesMotionRec::repeat.get(c, mrec(0)), 1);
    // Once the scene task has used the play up, the next animation follows
    // at once.
    EXPECT_EQ(run(S.SES_NextMotionAnim, {0, 0, 1, 255}), 0);
    SesMotionRec::repeat.set(c, mrec(0), 0);
    EXPECT_EQ(run(S.SES_NextMotionAnim, {0, 0, 1, 255}), 1);
    EXPECT_EQ(B3DModel::currentAnim.get(c, md), 41);
}

// Of the values tried only 1 stops a motion; 0 and 2 both set bit 0. Bits 1 and 6 must survive, as
// in 0x0043 becoming 0x0042.
TEST_F(MotionsTest, SetMotionActiveTogglesOnlyTheRunningBit) {
    struct Case {
        u16 before;
        u8 stop;
        u16 after;
    } cases[] = {{0x0043, 1, 0x0042}, {0x0042, 1, 0x0042}, {0x0040, 0, 0x0041}, {0x0040, 2, 0x0041}};
    for (const Case& k : cases) {
        SesMotionRec::flags.set(c, mrec(3), k.before);
        run(S.SES_SetMotionActive, {3, k.stop});
        EXPECT_EQ(SesMotionRec::flags.get(c, mrec(3)), k.after) << k.before << " " << (int)k.stop;
    }
}

TEST_F(MotionsTest, UnitsAboveTenAreIgnored) {
    // Kind 4 gets valid rows so that a build is not skipped merely for want of data.
    rows_for({4});
    // Copies the bytes where records of unit 11 would lie, just behind the last valid unit 10, to
    // show any write past the tables.
    auto snapshot = [&] {
        std::vector<u8> b;
        for (u32 a = mrec(11); a < mrec(11) + SesMotionRec::SIZE; a++) b.push_back(rd8(c, a));
        for (u32 a = urec(11); a < urec(11) + SesUnitRec::SIZE; a++) b.push_back(rd8(c, a));
        return b;
    };
    std::vector<u8> before = snapshot();
    run(S.SES_SetMotion, {11, 4, 1, 255});
    run(S.SES_StartMotion, {11, 4});
    run(S.SES_PlayMotionAnim, {11, 0, 0x42, 1, 255});
    run(S.SES_SetMotionActive, {11, 0});
    run(S.SES_MakeMotionSet, {11, 4, 1, 255});
    run(S.SES_MakeSpecialMotionSet, {11, 4, 1, 255});
    EXPECT_EQ(snapshot(), before);
    // The calls that return something answer with a harmless default: 2, the motion is over, and
    // 0, the kind of a robot of parts.
    EXPECT_EQ(run(S.SES_NextMotionAnim, {11, 0, 1, 255}), 2);
    EXPECT_EQ(run(S.SES_GetEnemyModelKind, {11}), 0);
}

TEST_F(MotionsTest, EnemyModelClasses) {
    // With 40 rows the table covers types 268 to 307, so 308 is the first one past it. A type
    // outside has no entry and counts as a fixed model even with class byte 0xFF.
    rows(S.SesEnemyClassTbl_rows, 40);
    struct Case {
        u16 type;
        bool all_parts;
        u8 cls;
        s32 kind;
    } cases[] = {
        {300, true, 0xFF, 0},   // a robot of parts, whatever its type says
        {300, false, 3, 1},     // a fixed model
        {300, false, 0xFF, 2},  // a special model
        {307, false, 0xFF, 2},  // the last row
        {308, false, 0xFF, 1},  // past the table's rows: no entry
        {200, false, 0xFF, 1},  // below its first type: no entry
    };
    for (const Case& k : cases) {
        fixed_enemy(1, k.type, k.cls);
        // Filling parts 3 to 5 is what makes this enemy a robot of parts, and that outranks the
        // special entry which type 300 has in the table.
        if (k.all_parts)
            for (u32 p = 3; p < 6; p++) GlbEnemyVrekRec::parts.set(c, GlbEnemyVrekRec::at(1), p, 100);
        EXPECT_EQ(run(S.SES_GetEnemyModelKind, {7}), k.kind) << k.type;
    }
}
}  // namespace

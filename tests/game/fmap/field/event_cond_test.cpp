// The event condition of a map data record.
#include <gtest/gtest.h>

#include "game/main/core/glb_data.h"
#include "support/game/fmap/field/field_fixture.h"

namespace {

// Guest address of the condition record that check() builds: the number at +0, the flags at +2.
constexpr u32 COND = 0x1C60000;
// Bit 15 of the number asks for the opposite result, so 1300 | NEG is 0x8514.
constexpr u16 NEG = 0x8000;

class EventCondTest : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        // 0xFF means an empty slot. Zero would not do, since a slot holding 0 counts as filled.
        for (u32 k = 0; k < 6; k++) GlbBattleSlot.set(c, k, 0xFF);
        // The fakes read the members at call time, so a test can change the answer between two
        // checks.
        fake(dll_main_calls.EvtGetHairetsu.addr, [this](EeCtx* c) { ret(c, element); });
        fake(dll_main_calls.EvtGetHensu.addr, [this](EeCtx* c) { ret(c, variable); });
    }
    s32 check(u16 no, u16 flags = 0) {
        wr16(c, COND, no);
        wr16(c, COND + 2, flags);
        // Drops calls from earlier checks, so calls[0] belongs to the latest run.
        calls.clear();
        return run(R.FMAP_ChkEventCond, {COND});
    }
    s32 element = 0, variable = 0;
};

TEST_F(EventCondTest, TheSwitchOffBitBeatsEveryNumberAndNumberZeroIgnoresNegation) {
    EXPECT_EQ(check(0, 0x8000), 0);
    EXPECT_EQ(check(1300 | NEG, 0x8000), 0);
    EXPECT_EQ(check(0x8000), 1);
    EXPECT_EQ(check(0, 0x7FFF), 1);  // the owner's bits are not read
}

TEST_F(EventCondTest, NumbersOutsideTheRangesHoldWithOrWithoutNegation) {
    // Most of these border a handled range: 1094 to 1105, 1300 to 1982, 2000 to 2689, and 12486 to
    // 12487.
    for (u16 n : {1, 1093, 1106, 1299, 1983, 1999, 2690, 12485, 12488, 32767}) {
        EXPECT_EQ(check(n), 1) << n;
        EXPECT_EQ(check(n | NEG), 1) << n;
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventCondTest, BattleSlotsIgnoreNegation) {
    GlbBattleSlot.set(c, 0, 2);
    GlbBattleSlot.set(c, 5, 0);
    // Two runs of six numbers share the slots: 1100 and 1094 both read slot 0, 1105 and 1099 both
    // read slot 5.
    for (u16 n : {1100, 1094, 1105, 1099}) {
        EXPECT_EQ(check(n), 1) << n;
        EXPECT_EQ(check(n | NEG), 1) << n;
    }
    GlbBattleSlot.set(c, 0, 0xFF);
    EXPECT_EQ(check(1100 | NEG), 0);
    EXPECT_EQ(check(1094), 0);
    EXPECT_EQ(check(1101), 0);
}

TEST_F(EventCondTest, MapTargetsAreReadFromTheGlobalTableAtItsEdges) {
    GlbMapTarget.set(c, 0, 2);  // any value but 0 is set
    EXPECT_EQ(check(1300), 1);
    EXPECT_EQ(check(1300 | NEG), 0);
    EXPECT_EQ(check(1982), 0);
    EXPECT_EQ(check(1982 | NEG), 1);
    // The last entry: 1982 - 1300 = 682.
    GlbMapTarget.set(c, 682, 1);
    EXPECT_EQ(check(1982), 1);
    EXPECT_EQ(check(1301), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventCondTest, EventArraysAreChosenByRangeAndThreeIsTheFalseValue) {
    struct Case {
        u16 n;
        u32 array, index;
    };
    // Each array spans 256 numbers from 2000 on: 2689 - 2000 = 689 = 2 * 256 + 177, hence array
    // 98, index 177.
    for (Case k : {Case{2000, 96, 0}, {2255, 96, 255}, {2256, 97, 0}, {2511, 97, 255}, {2512, 98, 0},
                   {2689, 98, 177}}) {
        element = 2;
        EXPECT_EQ(check(k.n), 1) << k.n;
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ((u32)calls[0].a[0], k.array) << k.n;
        EXPECT_EQ((u32)calls[0].a[1], k.index) << k.n;
        EXPECT_EQ(check(k.n | NEG), 0) << k.n;
        element = 3;
        EXPECT_EQ(check(k.n), 0) << k.n;
        EXPECT_EQ(check(k.n | NEG), 1) << k.n;
    }
}

TEST_F(EventCondTest, TheTwoEventVariablesCountMinusOneAsSet) {
    // The variable numbers run against the condition numbers: the higher condition reads the lower
    // variable.
    for (auto [n, var] : {std::pair<u16, u32>{12486, 84}, {12487, 83}}) {
        variable = -1;
        EXPECT_EQ(check(n), 1);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ((u32)calls[0].a[0], var);
        EXPECT_EQ(check(n | NEG), 0);
        variable = 0;
        EXPECT_EQ(check(n), 0);
        EXPECT_EQ(check(n | NEG), 1);
    }
}

}  // namespace

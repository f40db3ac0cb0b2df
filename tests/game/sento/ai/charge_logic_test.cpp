// The charge logic: the mode row in effect, the growing charge-up chance,
// the spent level's range and its draws; and the command of an enemy that
// spends nothing.
#include "support/game/sento/ai/sento_ai_logic_fixture.h"

namespace {

class ChargeLogicTest : public AiLogicFixture {
protected:
    // An entry of slot 2 with a charge gauge now / max and logic kind 1.
    u32 gauge(s8 now, s8 max, u8 mode = 0) {
        u32 e = add_entry(2, 10, 0, 1);
        BlgfLogicData::charge.set(c, e, now);
        BlgfLogicData::maxCharge.set(c, e, max);
        BlgfLogicData::chargeMode.set(c, e, mode);
        return e;
    }
    s32 usable(u32 e) { return run(S.BLGF_LogicGetUsableCharge, {e}); }
};

TEST_F(ChargeLogicTest, LogicKindZeroSpendsNothingAndDrawsNothing) {
    u32 e = gauge(1, 10, 3);
    BlgfLogicData::logicKind.set(c, e, 0);
    BlgfLogicData::chargeModeNow.set(c, e, 0xABCD);
    charge_mode(3, 100, 0, 1, 5);
    script_draws({});
    EXPECT_EQ(usable(e), 0);
    EXPECT_EQ(BlgfLogicData::chargeModeNow.get(c, e), 0xABCD);
}

TEST_F(ChargeLogicTest, ModeInEffectByTurnAndHighestNeed) {
    // Full gauges and rows spending the whole gauge: no draws, only the mode.
    struct { u8 mode; s16 turn; s8 now, need; u16 want; } cases[] = {
        {6, 1, 5, 0, 6}, {6, 2, 5, 0, 0}, {7, 1, 5, 0, 7}, {7, 3, 5, 0, 1}, {5, 2, 5, 0, 5},
        {8, 1, 5, 5, 0}, {8, 1, 4, 5, 8}, {8, 2, 6, 5, 0}, {8, 1, -1, -2, 0},
    };
    script_draws({});
    for (auto& k : cases) {
        BlgfWork::entryCount.set(c, w, 0);
        u32 e = gauge(k.now, k.now, k.mode);
        BlgfWork::turn.set(c, w, k.turn);
        BlgfLogicData::highestNeed.set(c, e, k.need);
        EXPECT_EQ(usable(e), k.now) << (int)k.mode << " turn " << k.turn;
        EXPECT_EQ(BlgfLogicData::chargeModeNow.get(c, e), k.want) << (int)k.mode << " turn " << k.turn;
    }
}

TEST_F(ChargeLogicTest, TheModeInEffectPicksTheRow) {
    // Row r spends exactly 10 + r, so the level names the row read; a zero
    // chance below a full gauge tests without a draw.
    for (u32 r = 0; r < 9; r++) charge_mode(r, 0, 0, (s8)(10 + r), (s8)(10 + r));
    struct { u8 mode; s16 turn; s8 need; s32 row; } cases[] = {
        {6, 1, 0, 6}, {6, 2, 0, 0}, {7, 1, 0, 7}, {7, 2, 0, 1}, {8, 1, 3, 0}, {8, 1, 4, 8}, {3, 5, 0, 3},
    };
    script_draws({});
    for (auto& k : cases) {
        BlgfWork::entryCount.set(c, w, 0);
        u32 e = gauge(3, 10, k.mode);
        BlgfWork::turn.set(c, w, k.turn);
        BlgfLogicData::highestNeed.set(c, e, k.need);
        EXPECT_EQ(usable(e), 10 + k.row) << (int)k.mode << " turn " << k.turn;
    }
}

TEST_F(ChargeLogicTest, ChargeUpChanceGrowsUntilItHits) {
    // base 20, drop 5, now 2: 10 more each turn without a charge-up.
    charge_mode(0, 20, 5, 0, 0);
    u32 e = gauge(2, 5);
    script_draws({rand_draw(0), rand_draw(10)});  // window 0..9 misses 10
    EXPECT_EQ(usable(e), 2);
    EXPECT_EQ(charge_up_chance(2), 10);
    script_draws({rand_draw(0), rand_draw(20)});  // window 0..19 misses 20
    EXPECT_EQ(usable(e), 2);
    EXPECT_EQ(charge_up_chance(2), 20);
    script_draws({rand_draw(0), rand_draw(29)});  // window 0..29 holds 29
    EXPECT_EQ(usable(e), -1);
    EXPECT_EQ(charge_up_chance(2), 0);
    EXPECT_EQ(charge_up_chance(1), 0);
}

TEST_F(ChargeLogicTest, ChanceBeyondTheBoundsStillDrawsTwice) {
    charge_mode(0, 100, 0, 0, 0);
    u32 e = gauge(0, 5);
    wr8(c, mem + 184 + 2, 30);  // 130 is tested as certain
    script_draws({rand_draw(99), rand_draw(50)});
    EXPECT_EQ(usable(e), -1);
    EXPECT_EQ(charge_up_chance(2), 0);

    charge_mode(1, 0, 10, 0, 0);  // 0 - 3 x 10: never passes, stored as it is
    BlgfLogicData::chargeMode.set(c, e, 1);
    BlgfLogicData::charge.set(c, e, 3);
    script_draws({rand_draw(0), rand_draw(0)});
    EXPECT_EQ(usable(e), 3);
    EXPECT_EQ(charge_up_chance(2), -30);
}

TEST_F(ChargeLogicTest, ChanceIsCappedBeforeItIsTestedAndStored) {
    // A percent test that misses shows the capped chance in its arguments
    // and in the value kept for the next turn.
    fake(fn(S.BLGF_PercentTest), [](EeCtx* c) { ret(c, 0); }, "BLGF_PercentTest");
    charge_mode(0, 100, 0, 0, 0);
    u32 e = gauge(0, 5);
    wr8(c, mem + 184 + 2, 30);
    EXPECT_EQ(usable(e), 0);
    auto tests = calls_to(fn(S.BLGF_PercentTest));
    ASSERT_EQ(tests.size(), 1u);
    EXPECT_EQ(tests[0].a[0], 100u);
    EXPECT_EQ(tests[0].a[1], 100u);
    EXPECT_EQ(charge_up_chance(2), 100);
}

TEST_F(ChargeLogicTest, FullGaugeSkipsTheTestButStillDraws) {
    charge_mode(0, 100, 0, 2, 6);
    u32 e = gauge(3, 3);
    wr8(c, mem + 184 + 2, 33);
    script_draws({rand_draw(2)});  // BLGF_Rand(3, 6), result not used
    EXPECT_EQ(usable(e), 3);
    EXPECT_EQ(charge_up_chance(2), 33);
}

TEST_F(ChargeLogicTest, SpentLevelRanges) {
    // now 3 below max 10 with a 0 chance (no test draws): one draw in lo..hi.
    struct { s8 low, high; u32 k; s32 want; bool draws; } cases[] = {
        {2, 6, 0, 3, true},   // hi 6, spread 4: lo 3
        {2, 6, 3, 6, true},
        {1, 0, 2, 3, true},   // hi now 3, spread 2: lo 1
        {1, 0, 0, 1, true},
        {1, -2, 0, 2, true},  // hi 3 + 2 = 5, spread 4: lo 2
        {1, -2, 3, 5, true},
        {5, 3, 0, 5, false},  // lo above hi: BLGF_Rand gives lo without a draw
        {0, 9, 0, 3, false},  // low 0: the whole gauge
    };
    for (auto& k : cases) {
        BlgfWork::entryCount.set(c, w, 0);
        charge_mode(0, 0, 0, k.low, k.high);
        u32 e = gauge(3, 10);
        if (k.draws) script_draws({rand_draw(k.k)});
        else script_draws({});
        EXPECT_EQ(usable(e), k.want) << (int)k.low << " " << (int)k.high << " " << k.k;
        EXPECT_TRUE(scripted.empty());
        EXPECT_EQ(charge_up_chance(2), 0);
    }
}

TEST_F(ChargeLogicTest, CommandWhenSpendingNothing) {
    defend_chance(2, 100), defend_chance(1, 0), defend_chance(3, 0);
    struct { s8 now, max; s32 techs; s8 need; u8 mode, kind; std::initializer_list<u32> draws; std::vector<u32> want; } cases[] = {
        {8, 10, 1, 9, 1, 2, {}, {5, 14, 0xFFFF, 0x1234, 4, 2}},               // near full: defend
        {0, 10, 0, 9, 1, 2, {rand_draw(0), rand_draw(50)}, {5, 14, 0xFFFF, 0x1234, 4, 2}},  // kind 2: 100%
        {0, 10, 0, 9, 1, 1, {}, {6, 14, 0xFFFF, 0x1234, 4, 1}},               // kind 1: 0%, charge up
        {7, 10, 1, 2, 1, 2, {}, {5, 14, 0xFFFF, 0x1234, 4, 2}},               // needs at most 2
        {7, 10, 1, 3, 1, 2, {}, {2, 6 + 1, 77, 0x1234, 3, 3}},                // the technique on itself
        {-3, 10, 1, 3, 2, 2, {}, {2, 12, 77, 0x1234, 3, 3}},                  // a group technique
    };
    for (auto& k : cases) {
        BlgfWork::entryCount.set(c, w, 1);
        u32 e = gauge(k.now, k.max);
        BlgfLogicData::logicKind.set(c, e, k.kind);
        BlgfLogicData::highestNeed.set(c, e, k.need);
        u32 list = BlgfLogicData::techs(e, 13);
        BlgfTechList::count.set(c, list, k.techs);
        BlgfTechItem::id.set(c, BlgfTechList::item(list, 0), 77);
        BlgfTechItem::targetMode.set(c, BlgfTechList::item(list, 0), k.mode);
        BlgfLogicCommand::reset(c, command(1));
        BlgfLogicCommand::id2.set(c, command(1), 0x1234);
        script_draws(k.draws);
        EXPECT_EQ(run(S.BLGF_LogicCharge, {e, command(1)}), 1);
        EXPECT_EQ(cmd(1), k.want) << (int)k.now << " " << k.techs << " " << (int)k.need;
        EXPECT_TRUE(scripted.empty());
    }
}

TEST_F(ChargeLogicTest, DriverTurnsACertainChargeUpIntoTheCommand) {
    // The driver asks for the level, stores -1 and lets the charge logic
    // decide: a certain charge-up chance and no charge technique.
    charge_mode(0, 100, 0, 0, 0);
    defend_chance(1, 0);
    u32 e = gauge(1, 10);
    script_draws({rand_draw(5), rand_draw(60)});
    run(S.BLGF_LogicMain);
    EXPECT_EQ(BlgfLogicData::usableCharge.get(c, e), -1);
    EXPECT_EQ(cmd(0), (std::vector<u32>{6, 14, 0xFFFF, 0xFFFF, 4, 1}));
    EXPECT_EQ(rd8(c, mem + 182), 0u);
}

}  // namespace

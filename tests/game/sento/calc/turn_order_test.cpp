#include <algorithm>
#include <vector>

#include "support/game/sento/calc/sento_formula_fixture.h"

class TurnOrderTest : public FormulaFixture {
protected:
    u32 cmds = 0, order = 0;
    void SetUp() override {
        FormulaFixture::SetUp();
        cmds = scratch(SentoCommandRec::SIZE * SentoCommandRec::COUNT);
        order = scratch(SENTO_UNITS);
        for (u32 u = 0; u < SentoCommandRec::COUNT; u++) wr8(c, cmds + SentoCommandRec::SIZE * u, 0xFF);
        // Variant ids 50 and 51 stand for 7 and 9; 7 strikes first, 9 early;
        // variant 61 stands for 1, in neither list.
        put(at(S.SK_ChargeBaseTbl), {40, 7, 9, 40, 40, 40, 40, 40, 40, 40, 40, 40, 1});
        put_words(at(S.SK_FirstStrikeTbl), {0x00030002, 0x00070004, 0x0008});
        put_words(at(S.SK_EarlyTbl), {0x00090005, 0x000B000A, 0x000D000C, 0x000F000E});
    }
    void command(u32 u, u8 kind, u16 id = 0, s32 speed_value = 0) {
        u32 r = cmds + SentoCommandRec::SIZE * u;
        SentoCommandRec::unit.set(c, r, (u8)u);
        SentoCommandRec::kind.set(c, r, kind);
        SentoCommandRec::id.set(c, r, id);
        speed[u] = speed_value;
    }
    std::vector<u8> run_order() {
        run(S.SK_TurnUserMake, {order, cmds});
        std::vector<u8> v;
        for (u32 p = 0; p < SENTO_UNITS; p++) v.push_back(rd8(c, order + p));
        return v;
    }
    static std::vector<u8> with_empty(std::vector<u8> v) {
        while (v.size() < SENTO_UNITS) v.push_back(0xFF);
        return v;
    }
    // 2n draws that exchange entries a and b of a run of n first, then
    // exchange nothing.
    void swap_then_hold(u32 n, u32 a, u32 b, std::vector<u32>& d) {
        d.push_back(roll_of(a, n)), d.push_back(roll_of(b, n));
        for (u32 k = 1; k < 20; k++) d.push_back(0), d.push_back(0);
    }
};

TEST_F(TurnOrderTest, NoCommandsGivesElevenEmptyEntriesWithoutDraws) {
    script_draws({});
    EXPECT_EQ(run_order(), with_empty({}));
}

TEST_F(TurnOrderTest, ReserveSlotsNeverActAndASingleUnitLeads) {
    script_draws({});
    for (u32 u = 3; u < 6; u++) command(u, CMD_WEAPON, 0, 500);
    command(9, CMD_WEAPON, 0, 1);
    EXPECT_EQ(run_order(), with_empty({9}));
}

// Speeds 50, 80, 50, 80, 30 sort to 1, 6, 2, 0, 7; the runs {1, 6} and
// {2, 0} take 40 draws each, and the first one's draws exchange it.
TEST_F(TurnOrderTest, WorkedExampleShufflesEachRunOfEqualKeys) {
    command(0, CMD_WEAPON, 0, 50);
    command(1, CMD_WEAPON, 0, 80);
    command(2, CMD_WEAPON, 0, 50);
    command(6, CMD_WEAPON, 0, 80);
    command(7, CMD_WEAPON, 0, 30);
    std::vector<u32> d;
    swap_then_hold(2, 0, 1, d);
    for (u32 k = 0; k < 40; k++) d.push_back(0);
    draws(d);
    EXPECT_EQ(run_order(), with_empty({6, 1, 2, 0, 7}));
    EXPECT_TRUE(scripted.empty());
}

TEST_F(TurnOrderTest, TiesUnderASetSeedAreReproducible) {
    for (u32 u : {0u, 1u, 2u, 6u, 7u, 8u}) command(u, CMD_WEAPON, 0, 40);
    seed_draw(0x12345678);
    auto first = run_order();
    seed_draw(0x12345678);
    EXPECT_EQ(run_order(), first);
    std::vector<u8> sorted = first;
    std::sort(sorted.begin(), sorted.begin() + 6);
    EXPECT_EQ(sorted, with_empty({0, 1, 2, 6, 7, 8}));
}

// Charge attacks by list (directly or by their base id) and the defend
// bonus against speed.
TEST_F(TurnOrderTest, CommandBonusesOrderTheUnits) {
    script_draws({});
    command(0, CMD_CHARGE, 78, 0);     // a listed variant: 70000
    command(1, CMD_CHARGE, 51, 0);     // base 9, early: 30000
    command(2, CMD_DEFEND, 0, 0);      // 10000
    command(6, CMD_WEAPON, 0, 9999);   // 9999
    command(7, CMD_CHARGE, 61, 9998);  // base 1, not listed: 9998
    command(8, CMD_CHARGE, 50, 1);     // base 7, first strike: 70001
    command(9, CMD_CHARGE, 5, 29999);  // early by its own id: 59999
    command(10, CMD_CHARGE, 7, 2);     // first strike by its own id: 70002
    EXPECT_EQ(run_order(), with_empty({10, 8, 0, 9, 1, 2, 6, 7}));
}

// Speed 10 with the defend bonus ties with speed 10010: one run.
TEST_F(TurnOrderTest, KeysEqualAcrossTheBonusFormOneRun) {
    command(1, CMD_DEFEND, 0, 10);
    command(7, CMD_WEAPON, 0, 10010);
    std::vector<u32> d;
    swap_then_hold(2, 1, 0, d);
    draws(d);
    EXPECT_EQ(run_order(), with_empty({7, 1}));
    EXPECT_TRUE(scripted.empty());
}

// A negative speed counts as 0: the unit still acts, before the empty
// entries (speed -1 was taken for no command, -5 sorted after them).
TEST_F(TurnOrderTest, NegativeSpeedStillActs) {
    command(0, CMD_WEAPON, 0, -1);
    command(1, CMD_WEAPON, 0, -5);
    command(2, CMD_WEAPON, 0, 3);
    std::vector<u32> d(40, 0);
    draws(d);
    EXPECT_EQ(run_order(), with_empty({2, 1, 0}));  // the sort exchanged 0 and 2; the run {1, 0} kept its order
}

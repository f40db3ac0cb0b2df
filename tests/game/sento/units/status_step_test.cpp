#include "support/game/sento/units/sento_ailment_fixture.h"

class StatusStepTest : public AilmentFixture {
protected:
    void SetUp() override {
        AilmentFixture::SetUp();
        party(0, 3, 1);  // unit 0, row 3
        party(4, 1, 2);  // an escort, row 1
        enemy(2, 6);     // unit 8
    }
    void step() { run(S.SentoNaibu_JyotaiJikko); }
    s32 may_act(u8 n) { return run(S.SentoNaibu_KodoKanoChk, {n}); }
};

TEST_F(StatusStepTest, WhoMayAct) {
    struct Case {
        u8 n;
        u32 vrek;
        u16 pilot;
        s32 want;
    } cases[] = {
        {0, 0, 0, 0},        {0, 0x10, 0, -1},   {0, 0x40, 0, -1},  {0, 0, 0x4, -1},  {0, 0x20 | 0x8, 0x1FB, 0},
        {8, 0, 0, 0},        {8, 0x10, 0, -1},   {4, 0, 0, -1},     {1, 0, 0, -1},    {7, 0, 0, -1},
        {11, 0, 0, -1},
    };
    for (auto k : cases) {
        if (k.n == 0 || k.n == 8 || k.n == 4) {
            set_vrek(k.n, k.vrek);
            set_pilot(k.n, k.pilot);
        }
        EXPECT_EQ(may_act(k.n), k.want) << (int)k.n << " " << k.vrek << " " << k.pilot;
    }
    GlbBattleSlot.set(c, 3, 1);  // escorts never act
    set_vrek(4, 0);
    EXPECT_EQ(may_act(3), -1);
}

TEST_F(StatusStepTest, TimedAilmentsRunOut) {
    EXPECT_EQ(run(S.Naibu_SetVrekJyotaiIjyo, {8, 4}), 1);
    EXPECT_EQ(run(S.Naibu_SetCharJyotaiIjyo, {0, 2}), 1);
    EXPECT_EQ(may_act(8), -1);
    EXPECT_EQ(may_act(0), -1);
    step();
    EXPECT_EQ(may_act(0), 0);  // pilot code 2 lasts one step
    EXPECT_EQ(pilot(0), 0);
    EXPECT_EQ(char_turn(3, 2), 0xFF);
    EXPECT_EQ(may_act(8), -1);
    step();
    EXPECT_EQ(may_act(8), -1);
    EXPECT_EQ(vrek_turn(8, 1), 1);
    step();
    EXPECT_EQ(may_act(8), 0);
    EXPECT_EQ(vrek(8), 0u);
    EXPECT_EQ(vrek_turn(8, 1), 0xFF);
}

// All five counts of one unit in one step; only their bits change.
TEST_F(StatusStepTest, EveryTimedAilmentOfAUnit) {
    set_vrek(0, 0x4 | 0x10 | 0x8 | 0x80);
    set_pilot(0, 0x1 | 0x2 | 0x4 | 0x10);
    for (u32 k = 0; k < 2; k++) SentoNaibuWork::VrekJyotaiTurn.set(c, work(), 3 * 2 + k, 1);
    for (u32 k = 0; k < 3; k++) SentoNaibuWork::CharJyotaiTurn.set(c, work(), 3 * 4 + k, 1);
    step();
    EXPECT_EQ(vrek(0), 0x88u);
    EXPECT_EQ(pilot(0), 0x10);
    for (u32 k = 0; k < 2; k++) EXPECT_EQ(vrek_turn(3, k), 0xFF) << k;
    for (u32 k = 0; k < 3; k++) EXPECT_EQ(char_turn(3, k), 0xFF) << k;
}

// Kept: an ailment whose count never started (one that outlasted an
// earlier battle) counts down from 255.
TEST_F(StatusStepTest, ASurvivingAilmentCountsFrom255) {
    set_vrek(8, 0x4);
    set_pilot(8, 0x1);
    step();
    EXPECT_EQ(vrek_turn(8, 0), 254);
    EXPECT_EQ(char_turn(8, 0), 254);
    EXPECT_EQ(vrek(8), 0x4u);
}

TEST_F(StatusStepTest, ACuredAilmentStopsCounting) {
    run(S.Naibu_SetVrekJyotaiIjyo, {0, 2});
    step();
    EXPECT_EQ(vrek_turn(3, 0), 2);
    EXPECT_EQ(run(S.Naibu_SetVrekJyotaiKaijyo, {0, 2}), 1);
    step();
    EXPECT_EQ(vrek_turn(3, 0), 0xFF);
    EXPECT_EQ(vrek(0), 0u);
}

// The rows of empty units, and counts whose bit is clear, stay.
TEST_F(StatusStepTest, EmptyRowsAreNotTouched) {
    SentoNaibuWork::VrekJyotaiTurn.set(c, work(), 7 * 2, 2);    // enemy slot 1: empty
    SentoNaibuWork::CharJyotaiTurn.set(c, work(), 0 * 4, 2);    // member 0: in no slot
    SentoNaibuWork::SentoTokushuTurn.set(c, work(), 7 * 10, 2);
    SentoNaibuWork::VrekJyotaiTurn.set(c, work(), 3 * 2, 2);    // unit 0, bit clear
    step();
    EXPECT_EQ(vrek_turn(7, 0), 2);
    EXPECT_EQ(char_turn(0, 0), 2);
    EXPECT_EQ(state_turn(7, 0), 2);
    EXPECT_EQ(vrek_turn(3, 0), 2);
}

// A timed special state ends at the step that runs its count out. Only the
// speed cure acts then; the other ends find the count 0 and leave the
// lowered levels.
TEST_F(StatusStepTest, TimedStatesRunOut) {
    // State 19 the speed cure, state 20 the full end, the others plain.
    jump_table(S.SentoNaibu_TokushuEndTbl, TOKUSHU_END_CASES, {3, 5, 1, 1, 1, 1});
    const u32 lowered = 0x10000 | 0x1000 | 0x100;
    set_vrek(0, lowered);
    set_vrek(8, lowered);
    set_state_turn(3, 0, 2);  // unit 0: state 19, the speed cure
    set_state_turn(8, 1, 1);  // unit 8: state 20, the full end
    step();
    EXPECT_EQ(run(S.SentoNaibu_SentoTokushuChk, {0, 19}), 1);
    EXPECT_EQ(vrek(0), lowered);
    EXPECT_EQ(run(S.SentoNaibu_SentoTokushuChk, {8, 20}), 0);
    EXPECT_EQ(vrek(8), lowered);
    step();
    EXPECT_EQ(run(S.SentoNaibu_SentoTokushuChk, {0, 19}), 0);
    EXPECT_EQ(vrek(0), lowered & ~0x10000u);
}

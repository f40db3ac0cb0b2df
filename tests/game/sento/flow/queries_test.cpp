// The battle queries: the end check that ends the main task, the main
// task's state, turn and result, the shooting kinds and the part abilities.
#include <gtest/gtest.h>

#include "game/main/core/sys_task.h"
#include "support/game/sento/flow/battle_flow_fixture.h"

namespace {
// Calls the query functions on a main task that is registered in the real task list but not run.
// No test here advances a frame, so each field holds what the test wrote and an answer depends on
// nothing else. The end check is the one query that changes the task list: it removes the task and
// clears the pointer to it, after which start_task() is needed before the next question.
class QueriesTest : public FlowFixture {
protected:
    u32 task = 0, work = 0;

    void SetUp() override {
        FlowFixture::SetUp();
        if (HasFatalFailure()) return;
        start_task();
    }
    void start_task() {
        task = call<u32>(c, 0, SYS_RgstTask, f(F.Sento_MainTask), SentoMainWork::SIZE, 255);
        work = SYS_TaskRec::work.get(c, task);
        // Clearing the work makes fields that a test does not set read as 0, whatever the memory
        // held before.
        for (u32 i = 0; i < SentoMainWork::SIZE; i++) wr8(c, work + i, 0);
        wr32(c, f(F.sento_main_task), task);
    }
    s32 ask(const Off& row, u32 a0 = 0, u32 a1 = 0) { return call<s32>(c, 0, f(row), a0, a1); }
    bool task_listed() const {
        // Walks the list of tasks in use, so the end check is tested on the list itself and not
        // just on the cleared pointer.
        for (u32 t = SYS_TaskUseTop.get(c); t; t = SYS_TaskRec::next.get(c, t))
            if (t == task) return true;
        return false;
    }
};

TEST_F(QueriesTest, EndCheckWaitsForTheFinalStateThenEndsTheTaskOnce) {
    // The outcome is set from the beginning, so the state alone holds the answer back; 253 and 255
    // are the neighbours of the final 254.
    SentoMainWork::outcome.set(c, work, 6);
    for (u8 state : {0, 5, 48, 253, 255}) {
        SentoMainWork::state.set(c, work, state);
        EXPECT_EQ(ask(F.Sento_EndChk), -1) << "state " << (int)state;
    }
    EXPECT_TRUE(task_listed());
    EXPECT_EQ(rd32(c, f(F.sento_main_task)), task);

    SentoMainWork::state.set(c, work, 254);
    EXPECT_EQ(ask(F.Sento_EndChk), 3);
    EXPECT_FALSE(task_listed());
    EXPECT_EQ(rd32(c, f(F.sento_main_task)), 0u);
}

TEST_F(QueriesTest, EndCheckAnswersEachOutcome) {
    for (auto [outcome, answer] : {std::pair{4, 1}, {5, 2}, {6, 3}}) {
        // The end check of the round before has ended the task, so each outcome needs a new one.
        // The answers are the outcome less 3.
        start_task();
        SentoMainWork::state.set(c, work, 254);
        SentoMainWork::outcome.set(c, work, (u8)outcome);
        EXPECT_EQ(ask(F.Sento_EndChk), answer) << "outcome " << outcome;
    }
}

TEST_F(QueriesTest, StatusIsZeroOnlyFromCommandInputToPlayback) {
    // The zero states are not one range: 5 is one, 6 and 11 are not, and 12 to 14 are again.
    for (auto [state, answer] : {std::pair{4, 1}, {5, 0}, {6, 1}, {11, 1}, {12, 0}, {13, 0}, {14, 0}, {15, 1}, {254, 1}}) {
        SentoMainWork::state.set(c, work, (u8)state);
        EXPECT_EQ(ask(F.Sento_GetSentoStat), answer) << "state " << state;
    }
}

TEST_F(QueriesTest, TurnActionAndResultAreSignExtended) {
    SentoMainWork::turn.set(c, work, -2);
    EXPECT_EQ(ask(F.Sento_GetSentoTurn), -2);
    SentoMainWork::turn.set(c, work, 0x7FFF);
    EXPECT_EQ(ask(F.Sento_GetSentoTurn), 0x7FFF);

    put(f(F.enemy_action), {3, 0, 0, 0, 0xFF});
    EXPECT_EQ(ask(F.Sento_GetTekiKodo, 0), 3);
    EXPECT_EQ(ask(F.Sento_GetTekiKodo, 4), -1);
    // Only the low byte of the slot counts.
    EXPECT_EQ(ask(F.Sento_GetTekiKodo, 0x104), -1);

    wr8(c, f(F.result), 0xFE);
    EXPECT_EQ(ask(F.Sento_GetSentoKekka), -2);
}

TEST_F(QueriesTest, SkippingThePoseSetsOneBitAndKeepsTheOthers) {
    for (auto [before, after] : {std::pair{0, 2}, {1, 3}, {3, 3}, {0x81, 0x83}}) {
        wr8(c, f(F.result), (u8)before);
        ask(F.Sento_SkipWinPose);
        // The second call shows that the bit is set and not toggled or added: from 0 the result
        // stays 2 and does not become 0 or 4.
        ask(F.Sento_SkipWinPose);
        EXPECT_EQ(rd8(c, f(F.result)), (u32)after) << "from " << before;
    }
    wr8(c, f(F.result), 1);
    ask(F.Sento_SkipWinPose);
    EXPECT_EQ(ask(F.Sento_GetSentoKekka), 3);
}

TEST_F(QueriesTest, ShootingKindsEndAtTheTerminator) {
    // The query takes a charge number, and the byte at offset 25 of that charge's record is the
    // kind looked up in the list.
    auto kind = [&](u16 id, u8 k) { wr8(c, GlbChargeRec::at(id) + 25, k); };
    kind(10, 9);
    kind(11, 5);
    kind(12, 4);
    put_words(f(F.shooting_kinds), {3, 7, 9, 0xFFFFFFFF, 4, 5});
    EXPECT_EQ(ask(F.Sento_GetShagekiChk, 10), 1);  // the last code before -1
    EXPECT_EQ(ask(F.Sento_GetShagekiChk, 11), 0);  // past the terminator
    EXPECT_EQ(ask(F.Sento_GetShagekiChk, 12), 0);

    // With the terminator first the list is empty, so the 9 behind it must not match.
    put_words(f(F.shooting_kinds), {0xFFFFFFFF, 9});
    EXPECT_EQ(ask(F.Sento_GetShagekiChk, 10), 0);
}

// Builds the whole path from a unit to its part's bits: unit 1 is member 2, whose Vrek is 3, whose
// part slot 9 holds item 500, which is part 40. The other nine slots are empty.
class TokushuTest : public QueriesTest {
protected:
    void SetUp() override {
        QueriesTest::SetUp();
        if (HasFatalFailure()) return;
        party({0, 2, 0xFF});
        member(2, 3, 0, 0, 0);  // unit 1 rides character 3's Vrek
        answer(F.TekiMikataHantei, 0, [](EeCtx* c) { ret(c, arg<u8>(c, 0) < 6 ? 1 : 2); });
        // Index k reads part slot 9 - k.
        for (u32 k = 0; k < 10; k++) wr8(c, f(F.tokushu_slots) + k, (u8)(9 - k));
        u32 vrek = GlbVrekRec::at(3);
        for (u32 s = 0; s < 10; s++) wr16(c, vrek + 82 + 2 * s, 0xFFFF);
        wr16(c, vrek + 82 + 2 * 9, 500);  // item 500 is part 40
        wr16(c, GlbItemRec::at(500) + 32, 40);
        // The top bit is set so that the test also covers the sign bit of the returned word.
        wr32(c, GlbPartsRec::at(40) + 16, 0x80000201u);
        put_text(f(F.tokushu_unit_text), "unit %d");
        put_text(f(F.tokushu_part_text), "part %d");
    }
};

TEST_F(TokushuTest, AnswersThePartsBitsThroughTheSlotTable) {
    // Index 0 reads slot 9 through the table; read directly, slot 0 is empty and would give 0.
    EXPECT_EQ((u32)ask(F.Sento_GetTokushu, 1, 0), 0x80000201u);
    // Empty slots read no item record (item 0xFFFF's lies past the end of RAM).
    EXPECT_EQ(ask(F.Sento_GetTokushu, 1, 9), 0);
    EXPECT_EQ(ask(F.Sento_GetTokushu, 1, 5), 0);
}

TEST_F(TokushuTest, StopsForAnEnemyOrAnIndexOutsideTheTen) {
    // 10 is the first index past the ten. 0xFF is reported as 0xFFFFFFFF, which shows that the
    // index is taken as a signed byte and that negative values are stopped too.
    for (auto [unit, k, value] : {std::tuple{7u, 0u, 7u}, {1u, 10u, 10u}, {1u, 0xFFu, 0xFFFFFFFFu}}) {
        try {
            ask(F.Sento_GetTokushu, unit, k);
            // Reached only if the query returns instead of stopping, which has to count as a
            // failure.
            ADD_FAILURE() << "unit " << unit << " part " << k << " returned";
        } catch (const GameStop& stop) {
            EXPECT_EQ(stop.values, std::vector<u32>{value});
            EXPECT_EQ(stop.text, unit == 7 ? "unit %d" : "part %d");
        }
    }
}
}  // namespace

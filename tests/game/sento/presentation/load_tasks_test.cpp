// The four data load kinds against the landed task list: each TaskStart
// registers its kind's task with a fresh work, EndCheck polls the done
// byte, TaskEnd deletes the task; a kind's static holds its task only while
// the task is registered.
#include "game/main/core/sys_task.h"
#include "support/game/sento/stage/stage_fixture.h"

namespace {
struct Kind {
    const Off SentoLayout::*start;
    const Off SentoLayout::*check;
    const Off SentoLayout::*end;
    const Off SentoLayout::*task;   // its static
    const Off SentoLayout::*entry;  // its load task
};
const Kind KINDS[] = {
    {&SentoLayout::SES_BattleStartDataLoadTaskStart, &SentoLayout::SES_BattleStartDataLoadEndCheck,
     &SentoLayout::SES_BattleStartDataLoadTaskEnd, &SentoLayout::SesBattleStartLoadTask,
     &SentoLayout::SES_BattleStartDataLoadTask},
    {&SentoLayout::SES_KotaiDataLoadTaskStart, &SentoLayout::SES_KotaiDataLoadEndCheck,
     &SentoLayout::SES_KotaiDataLoadTaskEnd, &SentoLayout::SesKotaiLoadTask, &SentoLayout::SES_KotaiDataLoadTask},
    {&SentoLayout::SES_EnshutsuSaiseDataLoadTaskStart, &SentoLayout::SES_EnshutsuSaiseDataLoadEndCheck,
     &SentoLayout::SES_EnshutsuSaiseDataLoadTaskEnd, &SentoLayout::SesEnshutsuSaiseLoadTask,
     &SentoLayout::SES_EnshutsuSaiseDataLoadTask},
    {&SentoLayout::SES_WinningDataLoadTaskStart, &SentoLayout::SES_WinningDataLoadEndCheck,
     &SentoLayout::SES_WinningDataLoadTaskEnd, &SentoLayout::SesWinningLoadTask,
     &SentoLayout::SES_WinningDataLoadTask},
};

class LoadTasksTest : public StageFixture {
protected:
    u32 rec(const Kind& k) { return rd32(c, at(S.*k.task)); }
    u32 load_work(const Kind& k) { return SYS_TaskRec::work.get(c, rec(k)); }
    size_t runs(const Kind& k) { return calls_to(fn(S.*k.entry)).size(); }
    // Fills the cursor records, the special model records and the special
    // enemies' Vrek numbers with 0xAA.
    void dirty_shared() {
        for (u32 i = 0; i < 11 * 236; i++) wr8(c, at(S.SesCursorRec) + i, 0xAA);
        for (u32 i = 0; i < 8; i++) wr8(c, at(S.SesSpecialModelRec) + i, 0xAA);
        wr32(c, at(S.SesSpecialEnemyVrek), 0xAAAAAAAA);
    }
};

TEST_F(LoadTasksTest, EachKindStartsPollsAndEndsItsTask) {
    for (const Kind& k : KINDS) {
        SCOPED_TRACE((S.*k.start).name);
        calls.clear();
        run(S.*k.start, {0x102});  // the low byte is the mode
        ASSERT_NE(rec(k), 0u);
        EXPECT_EQ(SYS_TaskRec::func.get(c, rec(k)), fn(S.*k.entry));
        EXPECT_EQ(SYS_TaskRec::prio.get(c, rec(k)), 255);
        u32 w = load_work(k);
        for (u32 b : {0u, 1u, 3u, 4u, 5u}) EXPECT_EQ(rd8(c, w + b), 0) << b;
        EXPECT_EQ(rd8(c, w + 2), 2);
        EXPECT_EQ(run(S.*k.check), 0);  // before the task has run
        frame();
        ASSERT_EQ(runs(k), 1u);
        EXPECT_EQ(calls_to(fn(S.*k.entry))[0].a[0], rec(k));
        for (u8 done : {1, 0x80, 0xFF}) {
            wr8(c, w + 5, done);
            EXPECT_EQ(run(S.*k.check), 1) << int(done);
        }
        // The end does not look at the done byte.
        wr8(c, w + 5, 0);
        run(S.*k.end);
        EXPECT_EQ(rec(k), 0u);
        frame();
        EXPECT_EQ(runs(k), 1u);
        EXPECT_EQ(run(S.*k.check), 0);  // no task of the kind: nothing is done
    }
}

TEST_F(LoadTasksTest, AStartEndsItsKindsStillRegisteredTaskAndASecondEndIsHarmless) {
    for (const Kind& k : KINDS) {
        SCOPED_TRACE((S.*k.start).name);
        calls.clear();
        run(S.*k.start, {0});
        u32 first = rec(k);
        run(S.*k.start, {0});
        frame();
        auto ran = calls_to(fn(S.*k.entry));
        ASSERT_EQ(ran.size(), 1u);  // the first task no longer runs
        EXPECT_EQ(ran[0].a[0], rec(k));
        EXPECT_EQ(SYS_TaskRec::func.get(c, first), first == rec(k) ? fn(S.*k.entry) : 0u);
        run(S.*k.end);
        run(S.*k.end);
        // The task list is intact: a new task runs once a frame.
        run(S.*k.start, {0});
        calls.clear();
        frame();
        EXPECT_EQ(runs(k), 1u);
        run(S.*k.end);
    }
}

TEST_F(LoadTasksTest, TheBattleStartAloneResetsTheCursorsAndTheSpecialRecords) {
    // A unit-swap work dirtied and freed leaves its block for the next
    // work.
    dirty_shared();
    const Kind& kotai = KINDS[1];
    run(S.*kotai.start, {0});
    u32 old = load_work(kotai);
    for (u32 b = 0; b < 32; b++) wr8(c, old + b, 9);
    run(S.*kotai.end);
    for (u32 i = 1; i < 4; i++) {
        run(S.*KINDS[i].start, {0});
        run(S.*KINDS[i].end);
    }
    for (u32 i = 0; i < 11 * 236; i++) ASSERT_EQ(rd8(c, at(S.SesCursorRec) + i), 0xAA) << i;
    EXPECT_EQ(rd32(c, at(S.SesSpecialModelRec)), 0xAAAAAAAAu);
    EXPECT_EQ(rd32(c, at(S.SesSpecialEnemyVrek)), 0xAAAAAAAAu);

    for (u32 b = 0; b < 32; b++) wr8(c, old + b, 9);
    run(S.*KINDS[0].start, {0});
    u32 w = load_work(KINDS[0]);
    ASSERT_EQ(w, old);
    EXPECT_EQ(rd32(c, w), 0u);  // +0..+3
    EXPECT_EQ(rd8(c, w + 4), 0);
    EXPECT_EQ(rd8(c, w + 5), 0);
    EXPECT_EQ(rd8(c, w + 6), 0);
    EXPECT_EQ(rd8(c, w + 7), 9);  // the task's own
    for (u32 i = 0; i < 11; i++) {
        u32 r = at(S.SesCursorRec) + 236 * i;
        EXPECT_EQ(rd8(c, r + 1), 0xFF) << i;
        EXPECT_EQ(rd16(c, r + 6), 1509 + 7 * i) << i;
        EXPECT_EQ(rd8(c, r + 8), 0) << i;
        EXPECT_EQ(rd8(c, r + 2), 0xAA) << i;
    }
    EXPECT_EQ(rd16(c, at(S.SesCursorRec) + 236 * 10 + 6), 1579);
    for (u32 i = 0; i < 2; i++) EXPECT_EQ(rd32(c, at(S.SesSpecialModelRec) + 4 * i), 0xFF00FFFFu) << i;
    EXPECT_EQ(rd32(c, at(S.SesSpecialEnemyVrek)), 0xFFFFFFFFu);
}

TEST_F(LoadTasksTest, TheOtherKindsLeaveTheBattleStartsByteInTheirWork) {
    const Kind& battle = KINDS[0];
    run(S.*battle.start, {0});
    u32 old = load_work(battle);
    run(S.*battle.end);
    for (u32 i = 1; i < 4; i++) {
        wr8(c, old + 6, 9);
        run(S.*KINDS[i].start, {0});
        ASSERT_EQ(load_work(KINDS[i]), old);
        EXPECT_EQ(rd8(c, old + 6), 9) << (S.*KINDS[i].start).name;
        run(S.*KINDS[i].end);
    }
}
}  // namespace

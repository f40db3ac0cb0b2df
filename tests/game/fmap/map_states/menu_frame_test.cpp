#include <gtest/gtest.h>

#include <vector>

#include "game/fmap/map_states/map_state_ext.h"
#include "game/fmap/map_states/map_state_records.h"
#include "support/town_bench.h"

namespace {
namespace X = map_state_ext;
using W = MNMF_MapMenuWork;

class MenuFrameTest : public TownBench {
protected:
    static constexpr u32 REC = 0x1EC9000, ROUTINES = 0x1EC9100;
    // The map-menu task's record, entered in the task cell, and state n's
    // routine `fn` in the state table's word n.
    u32 task(u32 work) {
        put_words(REC, {0, work});
        wr32(c, MAP_MENU_CELL, REC);
        return REC;
    }
    void state(u32 n, std::function<void(EeCtx*)> fn) {
        wr32(c, global(M, M.MNMF_StateTable_hi) + 4 * n, ROUTINES + 0x10 * n);
        fake(ROUTINES + 0x10 * n, std::move(fn));
    }
};

TEST_F(MenuFrameTest, AStateThatHandsOverRunsTheNewStateInTheSameFrame) {
    u32 w = menu_work();
    std::vector<int> ran;
    state(8, [&](EeCtx* c) {
        ran.push_back(8);
        W::state.set(c, arg(c, 0), 9);
        ret(c, 0u);
    });
    state(9, [&](EeCtx* c) { ran.push_back(9), ret(c, 1u); });
    W::state.set(c, w, 8);
    run(M.MNMF_MapMenuTask, {task(w)});
    EXPECT_EQ(ran, (std::vector<int>{8, 9}));
    run(M.MNMF_MapMenuTask, {task(w)});
    EXPECT_EQ(ran, (std::vector<int>{8, 9, 9}));
}

TEST_F(MenuFrameTest, TheDelayedSoundStartsAtTheEndOfTheNextFrameAndNotAfterTheTaskIsGone) {
    fake(X::SNDDRV_StartSound);
    u32 w = menu_work();
    state(9, [](EeCtx* c) {
        u32 w = arg(c, 0);
        if (W::step.get(c, w) == 0) W::soundDelay.set(c, w, 2), W::sound.set(c, w, 258), W::step.set(c, w, 1);
        ret(c, 1u);
    });
    W::state.set(c, w, 9);
    run(M.MNMF_MapMenuTask, {task(w)});  // sets the delay and counts the first frame
    EXPECT_TRUE(calls_to(X::SNDDRV_StartSound).empty());
    run(M.MNMF_MapMenuTask, {task(w)});
    ASSERT_EQ(calls_to(X::SNDDRV_StartSound).size(), 1u);
    EXPECT_EQ(calls_to(X::SNDDRV_StartSound)[0].a[0], 258u);

    W::soundDelay.set(c, w, 1);
    state(9, [](EeCtx* c) { wr32(c, MAP_MENU_CELL, 0), ret(c, 1u); });  // the end state deleted the task
    run(M.MNMF_MapMenuTask, {task(w)});
    EXPECT_EQ(calls_to(X::SNDDRV_StartSound).size(), 1u);
    EXPECT_EQ(W::soundDelay.get(c, w), 1);
}

// One body runs in all three images, each reaching the windows through its
// own call words.
TEST_F(MenuFrameTest, TheConfirmationPollRunsFromEveryImageThroughItsCallWords) {
    struct Case {
        s32 stat, button, cursor;
        s32 result, kind;
    };
    const Case cases[] = {
        {1, 1, 0, 0, 0},   // not answered yet
        {2, 1, 0, 1, 1},   // yes
        {2, 1, 1, 1, 2},   // no
        {2, 0, 0, 1, 2},   // cancelled, whatever the cursor
        {2, 7, 0, 1, 2},   // another button
    };
    for (const MapStateLayout* L : {&M, &T, &B}) {
        for (const Case& k : cases) {
            u32 stat = hook(*L, L->MNMF_KakuninPoll_GetStat_jal, [&](EeCtx* c) { ret(c, k.stat); });
            hook(*L, L->MNMF_KakuninPoll_GetPressButton_jal, [&](EeCtx* c) { ret(c, k.button); });
            hook(*L, L->MNMF_KakuninPoll_GetCursorPos_jal, [&](EeCtx* c) { ret(c, k.cursor); });
            u32 w = menu_work();
            EXPECT_EQ(run_in(*L, L->MNMF_KakuninPoll, {w}), k.result) << L->module << " " << k.stat << k.button;
            EXPECT_EQ(W::resultKind.get(c, w), k.kind) << L->module << " " << k.button << k.cursor;
            EXPECT_EQ(calls_to(stat).size(), 1u);
        }
    }
    EXPECT_NE(at_in(M, M.MNMF_KakuninPoll) - BASE, at_in(T, T.MNMF_KakuninPoll) - TMAP_BASE);
}

}  // namespace

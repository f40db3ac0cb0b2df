// The battle windows' layouts: in the real battle and battle-test images no
// row of theirs has an offset, so a body reading one stops naming its
// layout and row; on the bench the rows lie inside the image, the call
// words reach their fakes and the text calls are recorded as printed.
#include <gtest/gtest.h>

#include "support/battle_win_bench.h"

namespace {
class WindowLayoutTest : public BattleWinBench {};

TEST_F(WindowLayoutTest, RealImagesKnowNoRowOfTheWindows) {
    for (const BattleWinLayout* L : {&sento_bwin, &stest_bwin}) {
        EXPECT_FALSE(L->SNTCMD_Open.known());
        EXPECT_FALSE(L->SELLIST_TaskTbl.known());
        EXPECT_FALSE(L->INFOW_Open.known());
    }
    for (const InfoWinLayout* L : {&sento_infow, &sub_infow, &title_infow, &stest_infow})
        EXPECT_FALSE(L->INFOW_Task.known());
}

TEST_F(WindowLayoutTest, BenchRowsCallWordsAndTextRecorders) {
    EXPECT_LT(W.SNTSTW_Draw.off, DATA_ROWS);
    EXPECT_GE(W.teki_kodo_jal.off, DATA_ROWS);
    EXPECT_LT(I(0).INFOW_DrawDataUnlink.off, DATA_ROWS);
    EXPECT_EQ(I(0).INFOW_Open.off, I(1).INFOW_Open.off);
    EXPECT_EQ(call<s32>(c, 0, L().call_target(c, W.max_hp_jal), 7u), 1000);
    answer_value(W.max_hp_jal, 77);
    EXPECT_EQ(call<s32>(c, 0, L().call_target(c, W.max_hp_jal), 7u), 77);
    ASSERT_EQ(calls_of(W.max_hp_jal).size(), 2u);
    EXPECT_EQ(calls_of(W.max_hp_jal)[1].a[0], 7u);

    put_text(PARTS, "%s/%3d%%");
    put_text(PARTS + 0x40, "a%d");
    call(c, 0, bwin::FSF_Print, PARTS, PARTS + 0x40, 5u);
    ASSERT_EQ(printed().size(), 1u);
    EXPECT_EQ(printed()[0], "a%d/  5%");
    EXPECT_EQ(call<s32>(c, 0, bwin::FSF_ChangeCamera, 3u), 0);
    EXPECT_EQ(call<s32>(c, 0, bwin::FSF_ChangeCamera, 0u), 3);
}

TEST_F(WindowLayoutTest, TheLandedTaskPassRunsATaskUntilItIsDeleted) {
    u32 before = (u32)SYS_VsyncCnt.get(c);
    fake(0xF7000, {}, "task");
    u32 rec = call<u32>(c, 0, bwin::SYS_RgstTask, 0xF7000u, 324u, 254u);
    EXPECT_NE(bwin::task_work(c, rec), 0u);
    frame(3);
    ASSERT_EQ(calls_to(0xF7000).size(), 3u);
    EXPECT_EQ(calls_to(0xF7000)[0].a[0], rec);
    call(c, 0, bwin::SYS_DelTask, rec);
    frame();
    EXPECT_EQ(calls_to(0xF7000).size(), 3u);
    EXPECT_EQ((u32)SYS_VsyncCnt.get(c), before + 4);
    EXPECT_TRUE(linked_prims().empty());
}
}  // namespace

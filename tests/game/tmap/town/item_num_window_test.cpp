/*
 * Checks the item-count window in two ways. One row of its functions, call sites and offsets goes
 * into the shared SmallWindowTest suite, and a separate test follows one window from opening
 * through its first task run, covering the frame values and what is printed when 0xFFFF is passed.
 */
#include "tests/game/tmap/town/town_small_window_tests.h"

#include "game/tmap/town/town_records.h"

namespace {
using W = ITEMNUMW_Work;
using L = TownLayout;

// The row is filled by position, so its entries must keep the order of the fields of
// SmallWindowRows. 763 is also the first frame word expected below.
INSTANTIATE_TEST_SUITE_P(ItemNumWindow, SmallWindowTest,
                         ::testing::Values(SmallWindowRows{
                             "item-count", &L::ITEMNUMW_WinOpen, &L::ITEMNUMW_WinSuspendON,
                             &L::ITEMNUMW_WinSuspendOFF, &L::ITEMNUMW_WinClose, &L::ITEMNUMW_WinIsEnd,
                             &L::ITEMNUMW_WinUpdate, &L::ITEMNUMW_WinTask, &L::ITEMNUMW_TaskRec_hi,
                             &L::ITEMNUMW_Frame_WinTask_hi, &L::ITEMNUMW_WinOpen_FrameInit_jal,
                             &L::ITEMNUMW_WinTask_FrameDraw_jal, 763, W::count.off}));

class ItemNumWindowTest : public TownWindowFixture {};

TEST_F(ItemNumWindowTest, OpeningFillsTheFrameAndWithoutAnItemShowsTheLabelAlone) {
    // Hooked before opening, because the opening itself calls the frame set-up.
    u32 init = hook(T, T.ITEMNUMW_WinOpen_FrameInit_jal);
    hook(T, T.ITEMNUMW_WinTask_FrameDraw_jal);
    run_in(T, T.ITEMNUMW_WinOpen, {0xFFFF});
    u32 rec = rd32(c, global(T, T.ITEMNUMW_TaskRec_hi));
    u32 w = work_of(c, rec);
    EXPECT_EQ(calls_to(addr_of::SYS_RgstTask)[0].a[0], global(T, T.ITEMNUMW_WinTaskEntry_hi));
    EXPECT_EQ(W::state.get(c, w), 0);
    EXPECT_EQ(W::bright.get(c, w), 4);
    EXPECT_EQ(W::suspended.get(c, w), 0);
    // The 0xFFFF passed in reads back as -1, and with it the task prints no number.
    EXPECT_EQ(W::count.get(c, w), -1);
    EXPECT_EQ(W::camera.get(c, w), 3u);
    EXPECT_EQ(rd32(c, global(T, T.ITEMNUMW_ModeWord_lo)), 3u);
    u32 d = global(T, T.ITEMNUMW_Frame_WinOpen_hi);
    std::vector<s32> fields;
    // Bytes 4 to 52 are thirteen signed words; the two words after them hold addresses and are
    // compared separately.
    for (u32 k = 4; k < 56; k += 4) fields.push_back(ld<s32>(c, d + k));
    EXPECT_EQ(fields, (std::vector<s32>{763, 339, 84, 165, 30, 255, 255, 128, 0, 0, 0, 0, 0}));
    EXPECT_EQ(rd32(c, d + 56), global(T, T.ITEMNUMW_FramePartA_hi));
    EXPECT_EQ(rd32(c, d + 60), global(T, T.ITEMNUMW_FramePartB_hi));
    ASSERT_EQ(calls_to(init).size(), 1u);
    EXPECT_EQ(calls_to(init)[0].a[0], d);

    // Dropping the opening's calls lets the checks below count the task run alone.
    calls.clear();
    run_in(T, T.ITEMNUMW_WinTask, {rec});
    EXPECT_EQ(W::state.get(c, w), 2);
    ASSERT_EQ(calls_to(addr_of::FSF_Print).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::FSF_Print)[0].a[0], global(T, T.ITEMNUMW_Label_hi));
    EXPECT_TRUE(calls_to(addr_of::FSF_PrintNum).empty());
    EXPECT_EQ(calls_to(addr_of::FSF_ChangeCamera)[0].a[0], 3u);
}

}  // namespace

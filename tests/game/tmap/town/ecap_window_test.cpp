/*
 * Checks a small window that shows how many of one inventory item are held. The shared
 * small-window suite runs over this window through one row of layout members, and two tests of its
 * own check the description filled at open and the label and number drawn. Open has to run first,
 * since the update and the task pass work on the task record it registers.
 */
#include "tests/game/tmap/town/town_small_window_tests.h"

#include "game/tmap/town/town_records.h"

namespace {
using W = ECAPW_Work;
using L = TownLayout;

// The row holds pointers to layout members rather than addresses, so each one is looked up in the
// layout that the running test uses.
INSTANTIATE_TEST_SUITE_P(EcapWindow, SmallWindowTest,
                         ::testing::Values(SmallWindowRows{
                             "points", &L::ECAPW_WinOpen, &L::ECAPW_WinSuspendON, &L::ECAPW_WinSuspendOFF,
                             &L::ECAPW_WinClose, &L::ECAPW_WinIsEnd, &L::ECAPW_WinUpdate, &L::ECAPW_WinTask,
                             &L::ECAPW_TaskRec_WinOpen_hi, &L::ECAPW_Desc_WinTask_hi,
                             &L::ECAPW_WinOpen_NormalDrawInit_jal, &L::ECAPW_WinTask_NormalDraw_jal, 768,
                             W::count.off}));

class EcapWindowTest : public TownWindowFixture {
protected:
    void SetUp() override {
        TownWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        // The value returned by the hook is kept, because calls_to needs it to pick this call out
        // of the recorded ones.
        init = hook(T, T.ECAPW_WinOpen_NormalDrawInit_jal);
        hook(T, T.ECAPW_WinTask_NormalDraw_jal);
    }
    u32 init = 0;
    u32 rec() const { return rd32(c, global(T, T.ECAPW_TaskRec_WinOpen_hi)); }
};

TEST_F(EcapWindowTest, OpeningFillsTheWindowDescription) {
    GlbInventoryNum.set(c, 892, 0xFE);  // a count read as a signed byte
    run_in(T, T.ECAPW_WinOpen, {892});
    u32 w = work_of(c, rec());
    EXPECT_EQ(calls_to(addr_of::SYS_RgstTask)[0].a[0], global(T, T.ECAPW_WinTaskEntry_hi));
    EXPECT_EQ(W::item.get(c, w), 892);
    EXPECT_EQ(W::count.get(c, w), -2);
    EXPECT_EQ(W::state.get(c, w), 0);
    EXPECT_EQ(W::bright.get(c, w), 4);
    EXPECT_EQ(W::camera.get(c, w), 3u);
    u32 d = global(T, T.ECAPW_Desc_WinOpen_hi);
    std::vector<s32> fields;
    // Fourteen words, offsets 0 to 52; the two words after them hold addresses that depend on the
    // layout, so they are compared apart.
    for (u32 k = 0; k < 56; k += 4) fields.push_back(ld<s32>(c, d + k));
    EXPECT_EQ(fields, (std::vector<s32>{3, 768, 339, 56, 165, 30, 255, 255, 128, 0, 0, 0, 0, 0}));
    EXPECT_EQ(rd32(c, d + 56), global(T, T.ECAPW_DescPartA_hi));
    EXPECT_EQ(rd32(c, d + 60), global(T, T.ECAPW_DescPartB_hi));
    ASSERT_EQ(calls_to(init).size(), 1u);
    EXPECT_EQ(calls_to(init)[0].a[0], d);
}

// Item 891 has a label of its own; the window keeps counting the item it
// was opened with.
TEST_F(EcapWindowTest, ThePointsHaveTheirOwnLabelAndAnUpdateCountsTheOpenedItem) {
    struct Case {
        u32 item;
        const Off& label;
    };
    for (const Case& k : {Case{891, T.ECAPW_LabelPoints_hi}, Case{892, T.ECAPW_LabelOther_hi}}) {
        GlbInventoryNum.set(c, k.item, 5);
        run_in(T, T.ECAPW_WinOpen, {k.item});
        GlbInventoryNum.set(c, k.item, 6);
        // The 120 passed here is neither item, so a printed 6 shows that the update read the
        // opened item's count again.
        run_in(T, T.ECAPW_WinUpdate, {120});
        calls.clear();
        run_in(T, T.ECAPW_WinTask, {rec()});
        ASSERT_EQ(calls_to(addr_of::FSF_Print).size(), 1u);
        EXPECT_EQ(calls_to(addr_of::FSF_Print)[0].a[0], global(T, k.label)) << k.item;
        EXPECT_EQ(calls_to(addr_of::FSF_PrintNum)[0].a[0], 6u) << k.item;
    }
}

}  // namespace

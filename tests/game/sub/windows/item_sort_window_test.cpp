// The item sort window: its task protocol (open, re-open, close, reset),
// the list input with its decision sorting the inventory at once, the
// re-arm after a decision, the fade while suspended and the labels.
#include <gtest/gtest.h>

#include "game/common/window_kit/window_records.h"
#include "support/game/sub/sub_win_fixture.h"

// Drives the nine-row sort list through its entry points and checks it by the task's work record,
// the linked prims, the sounds and the recorded font calls. SetUp lays out the data the window
// reads; a test then opens the window, runs frames with press or frame, and reads the outcome with
// get_info. Opening creates the task in state 0, and its first frame builds the prims and moves it
// to state 1, where input is taken. A decision, a cancel or a second open puts it in state 2, and
// suspend-off after a decision brings back state 1.
class ItemSortWindowTest : public SubWinFixture {
protected:
    using W = ItemSortWinWork;
    u32 info = 0;

    void SetUp() override {
        SubWinFixture::SetUp();
        if (HasFatalFailure()) return;
        put_text(s(S.ItemSort_LabelFmt), "%s");
        u32 labels = s(S.ItemSort_Labels);
        // The nine pointers end at 0x24, so the texts start clear of them at 0x40, 0x20 bytes
        // apart. Row 8 starts at 0x140, well below the info pair at 0x400.
        for (u32 r = 0; r < 9; r++) {
            u32 text = labels + 0x40 + 0x20 * r;
            put_text(text, "order " + std::to_string(r));
            wr32(c, labels + 4 * r, text);
        }
        info = labels + 0x400;
        put(s(S.ItemSort_CursorKinds), {WIN_KIND_G4});
        u32 part = s(S.ItemSort_CursorPart);
        WING4Part::y.set(c, part, 2);
        WING4Part::h.set(c, part, 20);
        // 0xFFFF marks a free slot, so a test holds just the items it puts in itself.
        for (u32 slot = 0; slot < GLB_ITEMS; slot++) GlbInventoryItem.set(c, slot, 0xFFFF);
    }
    template <class... A>
    s32 op(const Off& row, A... args) {
        return call<s32>(c, 0, s(row), args...);
    }
    u32 task() { return ld<u32>(c, s(S.ItemSort_TaskHandle)); }
    // Goes through the task, so it is a work record only while the handle is nonzero. After a
    // close has run or a reset, test task() or IsEnd instead.
    u32 work() { return ld<u32>(c, task() + 4); }
    void open() {
        op(S.SUBGAMEN_ItemSortWinInit);
        op(S.SUBGAMEN_ItemSortWinOpen);
    }
    // rep carries a held or repeating button, trg a fresh press. Both are cleared after the one
    // frame, so a later plain frame() runs without input.
    void press(u16 rep, u16 trg) {
        SYS_PadRep.set(c, rep);
        SYS_PadTrg.set(c, trg);
        frame();
        SYS_PadRep.set(c, 0);
        SYS_PadTrg.set(c, 0);
    }
    // The first value is -1 while nothing is chosen, 1 after a decision and 2 after a cancel; the
    // second is the cursor row. The 0x55555555 fill makes a word that the call leaves unwritten
    // show up as a mismatch.
    std::pair<s32, s32> get_info() {
        wr32(c, info, 0x55555555);
        wr32(c, info + 4, 0x55555555);
        op(S.SUBGAMEN_ItemSortWinGetInfo, info);
        return {ld<s32>(c, info), ld<s32>(c, info + 4)};
    }
    // The grey of the labels in the last frame.
    s32 text_grey() {
        std::vector<FsfCall> v = fsf_calls("FSF_SetFontColor");
        // -1 matches none of the expected greys, so a missing colour call fails the comparison.
        return v.empty() ? -1 : v.back().a[0];
    }
};

TEST_F(ItemSortWindowTest, OpenBuildsInItsFirstRunAndOpenAgainKeepsTheTask) {
    open();
    u32 t = task();
    ASSERT_NE(t, 0u);
    EXPECT_EQ(op(S.SUBGAMEN_ItemSortWinIsEnd), 0);
    EXPECT_EQ(W::state.get(c, work()), 0);
    EXPECT_EQ(W::fade.get(c, work()), 4);
    EXPECT_EQ(W::decision.get(c, work()), -1);
    EXPECT_EQ(W::camera.get(c, work()), 3u);
    // Read by raw offset: six halfwords from work + 4 that must start as 9, 9, 0, 0, 0, 0.
    for (u32 k = 0; k < 6; k++) EXPECT_EQ(ld<s16>(c, work() + 4 + 2 * k), k < 2 ? 9 : 0) << k;
    EXPECT_TRUE(linked_prims().empty());
    frame();
    std::vector<s32> want;
    for (s32 n = 1338; n <= 1343; n++) want.push_back(n);
    EXPECT_EQ(linked_prims(), want);
    EXPECT_EQ(W::state.get(c, work()), 1);
    EXPECT_EQ(get_info(), std::make_pair(-1, 0));
    // Moves the cursor off row 0 first, since a cursor reset by the second open could not be told
    // from a kept one otherwise.
    press(bwin::PAD_DOWN, bwin::PAD_DOWN);
    op(S.SUBGAMEN_ItemSortWinOpen);
    EXPECT_EQ(task(), t);
    EXPECT_EQ(W::state.get(c, work()), 2);
    EXPECT_EQ(W::cursor.get(c, work()), 1);  // kept
    press(0, bwin::PAD_CROSS);               // no input in state 2
    EXPECT_EQ(get_info(), std::make_pair(-1, 1));
}

TEST_F(ItemSortWindowTest, ADecisionSortsBeforeTheCallerSeesItAndSuspendOffRearms) {
    // Two usable items named out of order; row 7 is the name order.
    for (auto [item, name] : {std::pair{5, "B"}, std::pair{9, "A"}}) {
        put_text(GlbItemRec::name.at(GlbItemRec::at(item)), name);
        // Item 5 goes to slot 0 and item 9 to slot 3, so the sort has to swap the two and also
        // close the gap between them.
        GlbInventoryItem.set(c, item == 5 ? 0 : 3, (u16)item);
    }
    open();
    frame();
    // Seven repeats take the cursor from row 0 to row 7. Their sounds are dropped afterwards,
    // which leaves the decision's own sound alone in the list.
    for (int k = 0; k < 7; k++) press(bwin::PAD_DOWN, 0);
    sounds.clear();
    press(0, bwin::PAD_CROSS);
    EXPECT_EQ(get_info(), std::make_pair(1, 7));
    EXPECT_EQ(W::state.get(c, work()), 2);
    EXPECT_EQ(sounds, std::vector<u32>{253});
    // No frame has run since the press, so the inventory was sorted in the same frame that set the
    // decision.
    EXPECT_EQ(GlbInventoryItem.get(c, 0), 9);
    EXPECT_EQ(GlbInventoryItem.get(c, 1), 5);
    EXPECT_EQ(GlbInventoryItem.get(c, 2), 0xFFFF);
    op(S.SUBGAMEN_ItemSortWinSuspendOFF);
    EXPECT_EQ(get_info(), std::make_pair(-1, 7));
    EXPECT_EQ(W::state.get(c, work()), 1);
    // Row 7 to row 6 shows that input is taken again, not just that the state number changed.
    press(bwin::PAD_UP, bwin::PAD_UP);
    EXPECT_EQ(get_info(), std::make_pair(-1, 6));
}

TEST_F(ItemSortWindowTest, TheCursorWrapsOnAFreshPressOnly) {
    open();
    frame();
    press(bwin::PAD_UP, 0);  // held at row 0: stays
    EXPECT_EQ(W::cursor.get(c, work()), 0);
    press(bwin::PAD_UP, bwin::PAD_UP);
    EXPECT_EQ(W::cursor.get(c, work()), 8);
    // The list does not scroll even with the cursor on row 8.
    EXPECT_EQ(W::top.get(c, work()), 0);
    EXPECT_EQ(get_info().second, 8);
    press(bwin::PAD_DOWN, bwin::PAD_DOWN);
    EXPECT_EQ(W::cursor.get(c, work()), 0);
    // Two sounds for three presses: the held press that moved nothing was silent.
    EXPECT_EQ(sounds, (std::vector<u32>{252, 252}));
}

TEST_F(ItemSortWindowTest, CancelLeavesTheInventoryAndCloseEndsInTheNextRun) {
    // With slots 0 to 3 free, a sort would pull item 12 down to slot 0, so finding it in slot 4
    // later proves that none ran.
    GlbInventoryItem.set(c, 4, 12);
    open();
    frame();
    press(0, bwin::PAD_CIRCLE);
    EXPECT_EQ(get_info(), std::make_pair(2, 0));
    EXPECT_EQ(W::state.get(c, work()), 2);
    EXPECT_EQ(sounds, std::vector<u32>{254});
    EXPECT_EQ(GlbInventoryItem.get(c, 4), 12);  // not sorted
    op(S.SUBGAMEN_ItemSortWinClose);
    // Close only asks for the end; the task stays until its next run, which unlinks the prims and
    // clears the handle without printing.
    EXPECT_EQ(op(S.SUBGAMEN_ItemSortWinIsEnd), 0);
    fsf.clear();
    unlinked.clear();
    frame();
    EXPECT_EQ(op(S.SUBGAMEN_ItemSortWinIsEnd), 1);
    EXPECT_EQ(task(), 0u);
    EXPECT_TRUE(printed().empty());
    std::vector<s32> want;
    for (s32 n = 1338; n <= 1343; n++) want.push_back(n);
    EXPECT_EQ(unlinked, want);
    EXPECT_TRUE(linked_prims().empty());
}

TEST_F(ItemSortWindowTest, CloseThenOpenBeforeTheTaskRunsKeepsTheWindow) {
    open();
    frame();
    op(S.SUBGAMEN_ItemSortWinClose);
    // The second open withdraws the pending close, so the next run keeps the task. It comes back
    // in state 2, not in state 1.
    op(S.SUBGAMEN_ItemSortWinOpen);
    frame();
    EXPECT_EQ(op(S.SUBGAMEN_ItemSortWinIsEnd), 0);
    EXPECT_EQ(W::state.get(c, work()), 2);
    EXPECT_EQ(get_info().first, -1);
}

TEST_F(ItemSortWindowTest, ResetBeforeTheFirstRunUnlinksNothingAndWithoutAWindowDoesNothing) {
    op(S.SUBGAMEN_ItemSortWinInit);
    op(S.SUBGAMEN_ItemSortWinReset);
    EXPECT_EQ(op(S.SUBGAMEN_ItemSortWinIsEnd), 1);
    op(S.SUBGAMEN_ItemSortWinOpen);
    // No frame has run since the open, so no prims exist yet. Unlike close, reset ends the task at
    // once, without waiting for a run.
    op(S.SUBGAMEN_ItemSortWinReset);
    EXPECT_TRUE(unlinked.empty());
    EXPECT_EQ(op(S.SUBGAMEN_ItemSortWinIsEnd), 1);
    frame();  // the task is gone: nothing is built
    EXPECT_TRUE(linked_prims().empty());
    EXPECT_TRUE(printed().empty());
}

TEST_F(ItemSortWindowTest, SuspendedTheWindowFadesToHalfInFourFramesAndHoldsTheCursor) {
    open();
    frame();
    EXPECT_EQ(text_grey(), 255);
    op(S.SUBGAMEN_ItemSortWinSuspendON);
    EXPECT_EQ(W::state.get(c, work()), 1);  // the state is not touched
    // The greys follow 128 + 127 x fade / 4, rounded down: fade 3 gives 223, 2 gives 191, 1 gives
    // 159 and 0 gives 128, where it stays.
    for (s32 want : {223, 191, 159, 128, 128}) {
        frame();
        EXPECT_EQ(text_grey(), want);
        EXPECT_EQ(WINFrame::bright.get(c, s(S.ItemSort_Frame)), want);
        EXPECT_EQ(W::anim.get(c, work()), 32);
    }
    press(bwin::PAD_DOWN, 0);  // input still taken
    EXPECT_EQ(W::cursor.get(c, work()), 1);
    op(S.SUBGAMEN_ItemSortWinSuspendOFF);
    for (s32 want : {159, 191, 223, 255, 255}) {
        frame();
        EXPECT_EQ(text_grey(), want);
    }
    // The counter stood at 32 through the suspension and moved on by one in each of the five
    // frames since.
    EXPECT_EQ(W::anim.get(c, work()), 37);
}

TEST_F(ItemSortWindowTest, TheNineLabelsArePrintedInRowOrderOnTheWindowsCamera) {
    open();
    frame();
    std::vector<std::string> want;
    for (u32 r = 0; r < 9; r++) want.push_back("order " + std::to_string(r));
    EXPECT_EQ(printed(), want);
    std::vector<FsfCall> focus = fsf_calls("FSF_MoveFocus");
    // Stops the test here if a label is missing, as the loop indexes nine entries.
    ASSERT_EQ(focus.size(), 9u);
    for (u32 r = 0; r < 9; r++) {
        EXPECT_EQ(focus[r].f[0], 19.0f);
        EXPECT_EQ(focus[r].f[1], (float)(13 + 24 * r));
    }
    std::vector<FsfCall> cams = fsf_calls("FSF_ChangeCamera");
    ASSERT_EQ(cams.size(), 2u);
    EXPECT_EQ(cams[0].a[0], 3);
    std::vector<FsfCall> area = fsf_calls("FSF_SetDispArea");
    ASSERT_EQ(area.size(), 1u);
    // The range below takes the first five arguments, so a shorter record must stop the test
    // before it.
    ASSERT_GE(area[0].a.size(), 5u);
    EXPECT_EQ(std::vector<s32>(area[0].a.begin(), area[0].a.begin() + 5), (std::vector<s32>{14, 62, 237, 233, 0}));
    // The cursor sits on its row: 62 + 2 + 24 x row.
    press(bwin::PAD_DOWN, 0);
    EXPECT_EQ(py(1343, 0), 88.0f);
}

// The sub-menu background: laid out once on its two prims, ended by a close
// at the task's next run or at once by a reset.
#include <gtest/gtest.h>

#include "support/game/sub/sub_win_fixture.h"

// Opens, runs and ends the background task, watching its state and the prims linked to the draw
// lists. The background is reached through a global handle that is 0 when none exists, and opening
// only registers the task: the layout waits for the first `frame`. Tests therefore tell apart what
// happens at the call from what happens at the next run.
class BackgroundTest : public SubEquipFixture {
protected:
    using BW = SubBGWork;
    using PR = ::B3D2DPrim;

    void SetUp() override {
        SubEquipFixture::SetUp();
        if (HasFatalFailure()) return;
        put_text(s(S.bg_error), "no task for the background");
    }
    template <class... A>
    s32 op(const Off& row, A... args) {
        return call<s32>(c, 0, s(row), args...);
    }
    u32 task() { return ld<u32>(c, s(S.SubBGHandle)); }
    // Valid only while `task` is not 0, since the work pointer is read from the task record.
    u32 work() { return ld<u32>(c, task() + 4); }
    void open() {
        op(S.SUBGAMEN_BGInit);
        op(S.SUBGAMEN_BGOpen);
    }
};

TEST_F(BackgroundTest, TheFirstRunLaysOutTheTwoPartsOnceAtFullScreen) {
    open();
    EXPECT_EQ(SYS_TaskRec::prio.get(c, task()), 254);
    EXPECT_EQ(BW::state.get(c, work()), 0);
    EXPECT_EQ(BW::camera.get(c, work()), 3);
    frame();
    EXPECT_EQ(BW::state.get(c, work()), 2);
    EXPECT_EQ(linked_prims(), (std::vector<s32>{743, 744}));
    EXPECT_EQ(PR::camera.get(c, prim(743)), 3);
    EXPECT_TRUE(PR::flags.get(c, prim(744)) & 1);
    size_t links = linked.size();
    // The flags are cleared by hand so that a second layout in the next three frames would show by
    // setting them again.
    PR::flags.set(c, prim(744), 0);
    frame(3);
    EXPECT_EQ(linked.size(), links);
    EXPECT_EQ(PR::flags.get(c, prim(744)), 0);  // not drawn again
    EXPECT_EQ(op(S.SUBGAMEN_BGIsEnd), 0);
}

TEST_F(BackgroundTest, CloseEndsAtTheNextRunAndResetEndsAtOnce) {
    open();
    frame();
    op(S.SUBGAMEN_BGClose);
    EXPECT_EQ(op(S.SUBGAMEN_BGIsEnd), 0);
    frame();
    EXPECT_EQ(op(S.SUBGAMEN_BGIsEnd), 1);
    EXPECT_TRUE(linked_prims().empty());

    open();
    frame();
    op(S.SUBGAMEN_BGReset);
    EXPECT_EQ(op(S.SUBGAMEN_BGIsEnd), 1);
    EXPECT_TRUE(linked_prims().empty());

    // Reset before the first run: the prims were never laid out.
    open();
    // Emptying the log first means any unlink seen afterwards comes from this reset, which must
    // not unlink prims that were never linked.
    unlinked.clear();
    op(S.SUBGAMEN_BGReset);
    EXPECT_TRUE(unlinked.empty());
    EXPECT_EQ(task(), 0u);
    frame();
    EXPECT_TRUE(linked_prims().empty());
    op(S.SUBGAMEN_BGReset);  // no background: nothing
    EXPECT_EQ(op(S.SUBGAMEN_BGIsEnd), 1);
}

TEST_F(BackgroundTest, AnOpenWithoutATaskRecordStopsTheGame) {
    // The registration answers 0, so the open must stop with the text planted in SetUp and leave
    // the handle at 0.
    answer_main_value(addr_of::SYS_RgstTask, 0);
    try {
        open();
        ADD_FAILURE() << "the open returned";
    } catch (const GameStop& stop) {
        EXPECT_EQ(stop.text, "no task for the background");
    }
    EXPECT_EQ(task(), 0u);
}

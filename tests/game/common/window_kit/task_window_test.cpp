// The window task protocol's helper on a handle word in guest memory and the
// landed task list, for every window of its table: Open, a second Open,
// Close, IsEnd, the task's deletion, the suspend flag, the fade and the
// cursor animation.
#include <gtest/gtest.h>

#include "game/common/window_kit/task_window.h"
#include "support/game/sub/sub_win_fixture.h"

class TaskWindowTest : public SubWinFixture {
protected:
    static constexpr u32 HANDLE = 0x013F0000, INFO = 0x013F0010, TASK_FN = 0x000FE000, SELF = 0x000FE010;
    int runs = 0;
    TaskWin running = TW_COUNT;

    void SetUp() override {
        SubWinFixture::SetUp();
        if (HasFatalFailure()) return;
        // A window's task in short: on its close value it ends itself.
        fake(
            TASK_FN,
            [this](EeCtx* c) {
                runs++;
                u32 w = ::SYS_TaskRec::work.get(c, arg(c, 0));
                if (running < TW_COUNT && ld<u8>(c, w) == task_windows[running].close_value)
                    taskwin_delete(c, SELF, HANDLE);
            },
            "window task");
        wr32(c, HANDLE, 0xDEADBEEF);
    }
    u32 open(TaskWin win, bool* fresh) { return taskwin_open(c, SELF, win, HANDLE, TASK_FN, fresh); }
    u32 suspend_flag(TaskWin win, u32 w) {
        const TaskWinDesc& d = task_windows[win];
        return d.suspend_bytes == 1 ? ld<u8>(c, w + (u32)d.suspend_off) : ld<u32>(c, w + (u32)d.suspend_off);
    }
};

TEST_F(TaskWindowTest, EveryWindowOpensOnceClosesAndEnds) {
    for (u32 i = 0; i < TW_COUNT; i++) {
        TaskWin win = (TaskWin)i;
        const TaskWinDesc& d = task_windows[i];
        SCOPED_TRACE(d.name);
        runs = 0;
        running = win;
        taskwin_init(c, HANDLE);
        EXPECT_EQ(taskwin_is_end(c, HANDLE), 1);
        EXPECT_EQ(taskwin_work(c, HANDLE), 0u);

        bool fresh = false;
        u32 w = open(win, &fresh);
        u32 task = ld<u32>(c, HANDLE);
        ASSERT_NE(task, 0u);
        EXPECT_TRUE(fresh);
        EXPECT_EQ(w, taskwin_work(c, HANDLE));
        EXPECT_EQ(SYS_TaskRec::prio.get(c, task), d.priority);
        EXPECT_EQ(SYS_TaskRec::func.get(c, task), TASK_FN);
        EXPECT_EQ(ld<u8>(c, w), 0);
        if (d.decision_off >= 0) {
            EXPECT_EQ(ld<s32>(c, w + (u32)d.decision_off), -1);
        }
        if (d.suspend_off >= 0) {
            EXPECT_EQ(suspend_flag(win, w), 0u);
        }
        if (d.fade_off >= 0) {
            EXPECT_EQ(ld<s8>(c, w + (u32)d.fade_off), 4);
        }
        EXPECT_EQ(taskwin_is_end(c, HANDLE), 0);
        frame();
        EXPECT_EQ(runs, 1);

        // A second Open makes no second task; the window is re-armed as its
        // row says, or (a window replaced by a new one) left to its Reset.
        st<u8>(c, w, 1);
        if (d.decision_off >= 0) st<s32>(c, w + (u32)d.decision_off, 1);
        w = open(win, &fresh);
        EXPECT_FALSE(fresh);
        EXPECT_EQ(ld<u32>(c, HANDLE), task);
        EXPECT_EQ(ld<u8>(c, w), d.reopen_state >= 0 ? d.reopen_state : 1);
        if (d.decision_off >= 0) {
            EXPECT_EQ(ld<s32>(c, w + (u32)d.decision_off), d.reopen_clears_decision ? -1 : 1);
        }
        frame();
        EXPECT_EQ(runs, 2);

        // Close: the window ends in its task's next run.
        taskwin_close(c, win, HANDLE);
        EXPECT_EQ(ld<u8>(c, w), d.close_value);
        EXPECT_EQ(taskwin_is_end(c, HANDLE), 0);
        frame();
        EXPECT_EQ(runs, 3);
        EXPECT_EQ(ld<u32>(c, HANDLE), 0u);
        EXPECT_EQ(taskwin_is_end(c, HANDLE), 1);
        frame();
        EXPECT_EQ(runs, 3);
        // Without a task: nothing happens.
        taskwin_close(c, win, HANDLE);
        taskwin_suspend(c, win, HANDLE, true);
        taskwin_delete(c, SELF, HANDLE);
        EXPECT_EQ(ld<u32>(c, HANDLE), 0u);
    }
}

TEST_F(TaskWindowTest, ASuspendedWindowFadesTo128InFourFramesAndBack) {
    for (u32 i = 0; i < TW_COUNT; i++) {
        TaskWin win = (TaskWin)i;
        const TaskWinDesc& d = task_windows[i];
        if (d.suspend_off < 0) continue;
        SCOPED_TRACE(d.name);
        taskwin_init(c, HANDLE);
        bool fresh = false;
        u32 w = open(win, &fresh);
        EXPECT_FALSE(taskwin_suspended(c, win, w));
        taskwin_suspend(c, win, HANDLE, true);
        EXPECT_EQ(suspend_flag(win, w), 1u);
        EXPECT_TRUE(taskwin_suspended(c, win, w));
        std::vector<s32> down, up;
        for (int f = 0; f < 5; f++) down.push_back(taskwin_fade(c, win, w));
        taskwin_suspend(c, win, HANDLE, false);
        EXPECT_EQ(suspend_flag(win, w), 0u);
        for (int f = 0; f < 5; f++) up.push_back(taskwin_fade(c, win, w));
        if (d.fade_off >= 0) {
            EXPECT_EQ(down, (std::vector<s32>{223, 191, 159, 128, 128}));
            EXPECT_EQ(up, (std::vector<s32>{159, 191, 223, 255, 255}));
        } else {
            EXPECT_EQ(down, std::vector<s32>(5, 255));
        }
        // The flag is the window's alone: the state byte is untouched.
        EXPECT_EQ(ld<u8>(c, w), 0);
        taskwin_delete(c, SELF, HANDLE);
    }
}

TEST_F(TaskWindowTest, BrightnessCursorAnimationInfoAndUnlink) {
    const s32 levels[5] = {128, 159, 191, 223, 255};
    for (s32 l = 0; l < 5; l++) EXPECT_EQ(taskwin_brightness(l), levels[l]);
    EXPECT_EQ(taskwin_anim(10, true), 32);
    EXPECT_EQ(taskwin_anim(63, true), 32);
    EXPECT_EQ(taskwin_anim(10, false), 11);
    EXPECT_EQ(taskwin_anim(63, false), 0);

    taskwin_info(c, INFO, 2, 7);
    EXPECT_EQ(SubWinInfo::decision.get(c, INFO), 2);
    EXPECT_EQ(SubWinInfo::selection.get(c, INFO), 7);

    unlinked.clear();
    taskwin_unlink(c, SELF, 615, 620);
    EXPECT_EQ(unlinked, (std::vector<s32>{615, 616, 617, 618, 619, 620}));
}

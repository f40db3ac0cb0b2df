// The town fixture for the town's windows and the unit model builder, over the
// game's own task list: a window's task runs in `pass()` as in the game,
// and the sub-menu image's base window frame is a fake task with its
// 80-byte work (the frame a call word reaches once `frames(jal)` pointed
// it at the fake); it ends itself on its close request. The text layer,
// the sound driver and the frame interval are faked and logged: `sounds()`
// lists the numbers played, `prints()` the format texts printed.
//
//     class ShopMenuTest : public TownListFixture {};
//     TEST_F(ShopMenuTest, DownMovesTheCursor) {
//         frames(T.ShopMenu_Open_BaseWindowOpen_jal);
//         run_in(T, T.ShopMenu_Open, {...});
//         pass();
//         pad(town_window::PAD_DOWN);
//         pass();
//         EXPECT_EQ(sounds(), (std::vector<u32>{252}));
//     }
#pragma once
#include <string>
#include <vector>

#include "game/tmap/lists/town_window.h"
#include "support/game/tmap/town/town_fixture.h"

class TownListFixture : public TownFixture {
protected:
    // The fake frames' task entry and their open call.
    static constexpr u32 FRAME_TASK = 0x1EC8800, FRAME_OPEN = 0x1EC8810;

    void SetUp() override;

    // One pass of the game's task list (the window tasks and their frames).
    void pass() { frame(); }
    // Points a call word of the town image at the fake frame open.
    void frames(const Off& jal) { put_jal(at_in(T, jal), FRAME_OPEN); }
    // The frames opened so far, in order: their task records and works.
    std::vector<u32> frame_recs;
    u32 frame_work(size_t n = 0) const { return n < frame_recs.size() ? work_of(frame_recs[n]) : 0; }
    u32 work_of(u32 rec) const { return rec ? SYS_TaskRec::work.get(c, rec) : 0; }
    // Whether a task record is in the game's task list.
    bool task_live(u32 rec) const;

    // The first controller's trigger and repeat words until changed.
    void pad(u16 trigger, u16 repeat = 0) {
        SYS_PadTrgBtn.set(c, trigger);
        SYS_PadRepBtn.set(c, repeat);
    }
    // One pass with the keys down; the keys are let go after it.
    void press(u16 trigger, u16 repeat = 0) {
        pad(trigger, repeat);
        pass();
        pad(0);
    }
    // The frame interval B3D_GetVSyncInterval answers.
    s32 vsync = 1;

    // The sound numbers played so far (and forgets them with `clear`).
    std::vector<u32> sounds(bool clear = false);
    // The format texts printed so far (FSF_Print and FSF_PrintRegion).
    std::vector<std::string> prints(bool clear = false);
    // Forgets every call logged so far.
    void forget() { calls.clear(); }

    // Gives a data row of the town image a zeroed stretch of `bytes` of its
    // own, for a table longer than the stretch every row gets; the
    // stretches are taken from the top of the rows' window down.
    u32 widen(const Off& row, u32 bytes);

private:
    u32 wide_top_ = 0;
};

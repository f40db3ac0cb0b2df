// What the item-count and the points window do alike, run against either:
// a test program includes this and instantiates `SmallWindowTest` with
// its window's rows.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "game/fmap/screen_effects/seff.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_task.h"
#include "support/game/tmap/town/town_window_fixture.h"

// A small window's rows in the town image.
using LayoutRow = Off TownLayout::*;
struct SmallWindowRows {
    const char* name;
    LayoutRow open, suspend_on, suspend_off, close, is_end, update, task;
    LayoutRow cell_hi;   // a pair row of the task word
    LayoutRow frame_hi;  // a pair row of the frame descriptor
    LayoutRow init_jal, draw_jal;
    s32 first_prim;
    u32 count_field;  // the work offset of the count shown
};

class SmallWindowTest : public TownWindowFixture, public ::testing::WithParamInterface<SmallWindowRows> {
protected:
    const SmallWindowRows& w = GetParam();
    void SetUp() override {
        TownWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        init = hook(T, T.*w.init_jal);
        draw = hook(T, T.*w.draw_jal);
    }
    u32 init = 0, draw = 0;
    u32 cell() const { return global(T, T.*w.cell_hi); }
    u32 frame() const { return global(T, T.*w.frame_hi); }
    s32 run_(LayoutRow row, std::initializer_list<u32> args = {}) { return run_in(T, T.*row, args); }
    // One frame of the window's task; the brightness it drew with.
    s32 frame_bright() {
        calls.clear();
        run_(w.task, {rd32(c, cell())});
        return ld<s32>(c, frame() + 24);
    }
};

// Brightness 128 + 127 k / 4, one step a frame toward dim while suspended
// and back toward full when resumed.
TEST_P(SmallWindowTest, SuspendingDimsTheWindowInFourFramesAndResumingBringsItBack) {
    run_(w.open, {891});
    EXPECT_EQ(ld<s32>(c, global(T, T.*w.frame_hi) + 24), 255);
    EXPECT_EQ(frame_bright(), 255);
    run_(w.suspend_on);
    std::vector<s32> seen;
    for (int i = 0; i < 5; i++) seen.push_back(frame_bright());
    EXPECT_EQ(seen, (std::vector<s32>{223, 191, 159, 128, 128}));
    ASSERT_EQ(calls_to(addr_of::FSF_SetFontColor).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::FSF_SetFontColor)[0].a[0], 128u);
    EXPECT_EQ(calls_to(draw).size(), 1u);
    EXPECT_EQ(calls_to(draw)[0].a[0], frame());
    run_(w.suspend_off);
    seen.clear();
    for (int i = 0; i < 5; i++) seen.push_back(frame_bright());
    EXPECT_EQ(seen, (std::vector<s32>{159, 191, 223, 255, 255}));
    // The text layer's camera is put back after every frame.
    EXPECT_EQ(calls_to(addr_of::FSF_ChangeCamera).back().a[0], CAMERA_BEFORE);
}

TEST_P(SmallWindowTest, OpeningASecondWindowReleasesTheFirstOne) {
    run_(w.open, {891});
    u32 first = rd32(c, cell());
    EXPECT_EQ(calls_to(init).size(), 1u);
    EXPECT_TRUE(calls_to(addr_of::SYS_DelTask).empty());
    run_(w.open, {892});
    u32 second = rd32(c, cell());
    EXPECT_NE(second, first);
    ASSERT_EQ(calls_to(addr_of::SYS_DelTask).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::SYS_DelTask)[0].a[0], first);
    std::vector<u64> prims;
    for (const FakeCall& k : calls_to(addr_of::B3D_UnLink2DDrawPrim)) prims.push_back(k.a[0]);
    const u64 p = (u64)w.first_prim;
    EXPECT_EQ(prims, (std::vector<u64>{p, p + 1, p + 2, p + 3, p + 4}));
    EXPECT_EQ(calls_to(addr_of::SYS_RgstTask).size(), 2u);
    EXPECT_EQ(calls_to(addr_of::SYS_RgstTask)[1].a[1], 12u);
    EXPECT_EQ(calls_to(addr_of::SYS_RgstTask)[1].a[2], 254u);
}

TEST_P(SmallWindowTest, AClosedWindowEndsOnTheTasksNextFrame) {
    EXPECT_EQ(run_(w.is_end), 1);
    run_(w.open, {891});
    u32 rec = rd32(c, cell());
    EXPECT_EQ(run_(w.is_end), 0);
    run_(w.close);
    EXPECT_EQ(run_(w.is_end), 0);
    calls.clear();
    run_(w.task, {rec});
    EXPECT_EQ(run_(w.is_end), 1);
    EXPECT_EQ(rd32(c, cell()), 0u);
    EXPECT_EQ(calls_to(addr_of::SYS_DelTask).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::B3D_UnLink2DDrawPrim).size(), 5u);
    EXPECT_TRUE(calls_to(draw).empty());  // nothing drawn in the closing frame
}

// The count is the held count read as a signed byte; it follows the
// inventory only when the window is told to.
TEST_P(SmallWindowTest, TheNumberShownIsTheHeldCountAsOfTheLastCount) {
    GlbInventoryNum.set(c, 891, 42);
    run_(w.open, {891});
    u32 wk = work_of(c, rd32(c, cell()));
    EXPECT_EQ(ld<s16>(c, wk + w.count_field), 42);
    frame_bright();
    ASSERT_EQ(calls_to(addr_of::FSF_PrintNum).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::FSF_PrintNum)[0].a[0], 42u);
    EXPECT_EQ(calls_to(addr_of::FSF_PrintNum)[0].a[1], 0x4000u);
    GlbInventoryNum.set(c, 891, 12);
    frame_bright();
    EXPECT_EQ(calls_to(addr_of::FSF_PrintNum)[0].a[0], 42u);
    run_(w.update, {891});
    frame_bright();
    EXPECT_EQ(calls_to(addr_of::FSF_PrintNum)[0].a[0], 12u);
}

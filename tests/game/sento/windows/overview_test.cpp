// The all-unit overview mode on the battle window fixture: the controller's
// walk over the standing enemies through fades, the fatal stop with none
// standing, the overview window's panels, timing, input and ending, and the
// operations with no window.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/main/core/sys_task.h"
#include "tests/game/sento/windows/overview_fixture.h"

namespace {
using CW = SntAllCtrlWork;
using WW = SntAllWinWork;

class OverviewTest : public OverviewFixture {
protected:
    void SetUp() override {
        OverviewFixture::SetUp();
        if (HasFatalFailure()) return;
        fake(at(W.SNTALLW_DrawFontPlayerInfo), {}, "SNTALLW_DrawFontPlayerInfo");
        party({0, 1, 2, 3});
        no_enemies();
    }
    s32 run(const Off& row) { return call<s32>(c, 0, at(row)); }
    u32 ctrl() { return ld<u32>(c, w(W.SNTALLW_TaskHandle)); }
    u32 win() { return ld<u32>(c, w(W.SNTALLW_WinTaskHandle)); }
    u32 win_work() { return bwin::task_work(c, win()); }
    // One frame with `bits` newly pressed.
    void press(u16 bits) {
        SYS_PadTrg.set(c, bits);
        frame();
        SYS_PadTrg.set(c, 0);
    }
    // Frames until the controller reaches `phase` (at most 40).
    void until_phase(u8 phase) {
        for (int i = 0; i < 40 && ctrl() && CW::phase.get(c, bwin::task_work(c, ctrl())) != phase; i++) frame();
        ASSERT_NE(ctrl(), 0u);
        ASSERT_EQ(CW::phase.get(c, bwin::task_work(c, ctrl())), phase);
    }
    std::vector<s64> firsts(u32 addr) {
        std::vector<s64> out;
        for (const FakeCall& k : calls_to(addr)) out.push_back((s32)k.a[0]);
        return out;
    }
    // The open mode with its overview window shown and taking input.
    void open_overview() {
        run(W.SNTALLW_Open);
        frame(2);
        ASSERT_NE(win(), 0u);
        ASSERT_EQ(WW::phase.get(c, win_work()), 1);
    }
};

TEST_F(OverviewTest, TriangleStepsOverTheStandingEnemiesAndBackToTheOverview) {
    enemy(0, 1, 100);
    enemy(1, 2, 0);  // position 2 is down
    enemy(2, 3, 50);
    teki_table({6, 7, 8});
    open_overview();
    EXPECT_EQ(CW::tekiNum.get(c, bwin::task_work(c, ctrl())), 3);

    press(bwin::PAD_TRIANGLE);  // the window's request, acted on in the same frame
    EXPECT_EQ(CW::position.get(c, bwin::task_work(c, ctrl())), 1);
    until_phase(2);
    press(bwin::PAD_TRIANGLE);
    EXPECT_EQ(CW::position.get(c, bwin::task_work(c, ctrl())), 3);
    until_phase(2);
    press(bwin::PAD_TRIANGLE);
    EXPECT_EQ(CW::position.get(c, bwin::task_work(c, ctrl())), 0);
    until_phase(1);

    EXPECT_EQ(firsts(at(W.SNTANALYSEW_Open)), (std::vector<s64>{6, 8}));
    for (const FakeCall& k : calls_to(at(W.SNTANALYSEW_Open))) EXPECT_EQ(k.a[1], 0u);
    EXPECT_EQ(calls_to(at(W.SNTANALYSEW_Reset)).size(), 2u);
    EXPECT_EQ(calls_to(at(W.SNTANALYSEW_Close)).size(), 2u);
    std::vector<s64> models;
    for (const FakeCall& k : calls_of(W.status_position_jal)) models.push_back((u8)k.a[0]);
    EXPECT_EQ(models, (std::vector<s64>{6, 8, 255}));
    EXPECT_EQ(calls_of(W.command_camera_jal).size(), 1u);
    EXPECT_EQ(firsts(at(W.INFOW_ChangeMessage)), (std::vector<s64>{37, -1, 38, 38, 37}));
    EXPECT_EQ(sounds, (std::vector<u32>{252, 252, 252}));
    // Back on the overview: a new window, the fade gone.
    EXPECT_NE(win(), 0u);
    EXPECT_EQ(ld<u32>(c, at(L().fade_handle)), 0u);
}

TEST_F(OverviewTest, NoStandingEnemyStopsTheGame) {
    for (bool present : {true, false}) {
        SCOPED_TRACE(present ? "two enemies, both down" : "no enemy");
        no_enemies();
        if (present) {
            enemy(0, 1, 0);
            enemy(1, 2, 0);
            teki_table({6, 7});
        }
        open_overview();
        SYS_PadTrg.set(c, bwin::PAD_TRIANGLE);
        try {
            frame();
            ADD_FAILURE() << "no stop";
        } catch (const GameStop& stop) {
            EXPECT_EQ(stop.text, "no enemy stands");
        }
        SYS_PadTrg.set(c, 0);
        // A fresh fixture state for the next case.
        call(c, 0, SYS_InitTask);
        st<u32>(c, w(W.SNTALLW_TaskHandle), 0);
        st<u32>(c, w(W.SNTALLW_WinTaskHandle), 0);
    }
}

TEST_F(OverviewTest, CircleLeavesFromEitherView) {
    enemy(0, 1, 100);
    teki_table({6});
    open_overview();
    press(bwin::PAD_CIRCLE);
    EXPECT_EQ(run(W.SNTALLW_IsEnd), 1);
    EXPECT_EQ(sounds, (std::vector<u32>{254}));
    EXPECT_TRUE(calls_of(W.status_position_jal).empty());
    EXPECT_TRUE(calls_of(W.command_camera_jal).empty());
    // The window plays its closing steps alone, then ends.
    frame(8);
    EXPECT_EQ(win(), 0u);
    EXPECT_TRUE(linked_prims().empty());

    sounds.clear();
    open_overview();
    press(bwin::PAD_TRIANGLE);
    until_phase(2);
    press(bwin::PAD_CIRCLE);
    EXPECT_EQ(run(W.SNTALLW_IsEnd), 1);
    EXPECT_EQ(sounds, (std::vector<u32>{252, 254}));
    EXPECT_EQ(calls_to(at(W.SNTANALYSEW_Close)).size(), 1u);
    ASSERT_EQ(calls_of(W.status_position_jal).size(), 2u);
    EXPECT_EQ((u8)calls_of(W.status_position_jal)[1].a[0], 255);
    EXPECT_EQ(calls_of(W.command_camera_jal).size(), 1u);
}

// A press during the fade into the overview is kept in the new window and
// acted on once the controller is back on the overview.
TEST_F(OverviewTest, APressDuringTheFadeToTheOverviewIsKept) {
    enemy(0, 1, 100);
    teki_table({6});
    open_overview();
    press(bwin::PAD_TRIANGLE);
    until_phase(2);
    press(bwin::PAD_TRIANGLE);
    until_phase(4);
    frame();  // the new window links its prims
    press(bwin::PAD_CIRCLE);
    ASSERT_NE(ctrl(), 0u);
    EXPECT_EQ(WW::result.get(c, win_work()), 2);
    for (int i = 0; i < 10 && ctrl(); i++) frame();
    EXPECT_EQ(ctrl(), 0u);
    EXPECT_EQ(sounds.back(), 254u);
}

TEST_F(OverviewTest, PanelHeightsAndHiddenRows) {
    struct Case {
        std::initializer_list<u8> slots;
        u16 h0, h1;
        std::vector<s32> hidden;
        u16 eh0;                  // the escort panel's first height, 0 = not drawn
        std::vector<s32> escort_hidden;
    };
    std::vector<s32> none, front_rows_1_2{620, 621}, escort_rows_2{645};
    for (s32 n = 629; n <= 638; n++) front_rows_1_2.push_back(n);
    for (s32 n = 658; n <= 662; n++) escort_rows_2.push_back(n);
    const Case cases[] = {
        {{0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 60, 44, front_rows_1_2, 0, {}},
        {{0, 1, 2, 3, 4, 0xFF}, 144, 128, none, 102, escort_rows_2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.h0);
        for (s32 n = 615; n <= 662; n++) ::B3D2DPrim::h.set(c, prim(n), 0);
        party(k.slots);
        fsf.clear();
        calls.clear();
        run(W.SNTALLW_OpenWindow);
        frame(9);
        EXPECT_EQ(prim_h(615), k.h0);
        EXPECT_EQ(prim_h(616), k.h1);
        EXPECT_EQ(prim_h(617), k.h1);
        for (s32 n = 615; n <= 638; n++) {
            bool hidden = std::find(k.hidden.begin(), k.hidden.end(), n) != k.hidden.end();
            EXPECT_EQ(shown(n), !hidden) << n;
        }
        if (k.eh0) {
            EXPECT_EQ(prim_h(639), k.eh0);
            EXPECT_EQ(prim_h(640), k.eh0 - 16);
            for (s32 n = 639; n <= 662; n++) {
                bool hidden = std::find(k.escort_hidden.begin(), k.escort_hidden.end(), n) != k.escort_hidden.end();
                EXPECT_EQ(shown(n), !hidden) << n;
            }
            // The escort panel takes the flat parts from index 22 on.
            EXPECT_EQ(ld<u16>(c, prim(639) + 46), 122);
        } else {
            // Linked from their parts (hidden, the part's own height), never updated.
            for (s32 n = 639; n <= 662; n++) EXPECT_FALSE(shown(n)) << n;
            EXPECT_EQ(prim_h(639), 10 + 22);
        }
        // The rows: front-line units 0.., escorts 3.., 42 apart at x 2.
        std::vector<s64> units;
        for (const FakeCall& r : calls_to(at(W.SNTALLW_DrawFontPlayerInfo))) units.push_back((u8)r.a[0]);
        size_t per_frame = k.eh0 ? 5 : 1;
        ASSERT_GE(units.size(), per_frame);
        std::vector<s64> last(units.end() - (long)per_frame, units.end());
        EXPECT_EQ(last, k.eh0 ? (std::vector<s64>{0, 1, 2, 3, 4}) : (std::vector<s64>{0}));
        const FakeCall row = calls_to(at(W.SNTALLW_DrawFontPlayerInfo)).back();
        EXPECT_EQ(row.f[0], 2.0f);
        EXPECT_EQ(row.f[1], k.eh0 ? 58.0f : 16.0f);
        // The escort text state is set up even with no escort.
        auto areas = fsf_calls("FSF_SetDispArea");
        ASSERT_GE(areas.size(), 2u);
        EXPECT_EQ(areas.back().a, (std::vector<s32>{8, 191, 496, k.eh0 ? 102 : 18, 0}));
        EXPECT_EQ(areas[areas.size() - 2].a, (std::vector<s32>{8, 47, 496, k.h0, 0}));
        // The escort text scales about the escort panel's centre.
        auto scales = fsf_calls("FSF_SetScale");
        ASSERT_FALSE(scales.empty());
        EXPECT_EQ(scales.back().a, (std::vector<s32>{248, k.eh0 ? 51 : 9}));
        EXPECT_EQ(scales.back().f, (std::vector<float>{1.0f}));
        // Close and let it end before the next case.
        run(W.SNTALLW_Close);
        frame(9);
        ASSERT_EQ(win(), 0u);
    }
}

TEST_F(OverviewTest, TheWindowOpensOverEightStepsOnCameraThreeAndEndsUnlinked) {
    u32 layer_word = at(L().draw_layer);
    run(W.SNTALLW_OpenWindow);
    frame();  // links, no step
    EXPECT_EQ(ld<u32>(c, layer_word), 9u);  // the window camera word restored
    EXPECT_EQ(linked_prims().size(), 48u);
    EXPECT_EQ(ld<u8>(c, prim(615) + 12), 3);
    EXPECT_EQ(ld<u8>(c, prim(622) + 12), 3);  // a textured part
    EXPECT_EQ(WW::openLevel.get(c, win_work()), 0);
    // The panel's centre offset: -(21 x rows + 9) with 3 front-line rows.
    EXPECT_EQ(::B3D2DPrim::pivotY.get(c, prim(615)), -(2 - 72));
    std::vector<s32> alphas;
    for (int i = 0; i < 9; i++) {
        fsf.clear();
        frame();
        alphas.push_back(fsf_calls("FSF_SetFontColor")[0].a[3]);
    }
    EXPECT_EQ(alphas, (std::vector<s32>{31, 63, 95, 127, 159, 191, 223, 255, 255}));
    EXPECT_EQ(fsf_calls("FSF_SetFontColor")[0].a, (std::vector<s32>{255, 255, 255, 255}));
    EXPECT_EQ(fsf_camera, 0);  // the text camera restored
    EXPECT_EQ(fsf_calls("FSF_ChangeCamera")[0].a[0], 3);

    // A slow frame of three intervals runs three closing steps.
    run(W.SNTALLW_Close);
    SYS_VsyncCnt.set(c, SYS_VsyncCnt.get(c) + 2);
    frame();
    EXPECT_EQ(WW::openLevel.get(c, win_work()), 5);
    // A count below the stamp runs none.
    SYS_VsyncCnt.set(c, SYS_VsyncCnt.get(c) - 10);
    frame();
    EXPECT_EQ(WW::openLevel.get(c, win_work()), 5);
    // Opened again while closing: from the level it has.
    run(W.SNTALLW_OpenWindow);
    EXPECT_EQ(WW::phase.get(c, win_work()), 1);
    EXPECT_EQ(WW::result.get(c, win_work()), -1);
    run(W.SNTALLW_Close);
    frame(20);
    EXPECT_EQ(win(), 0u);
    EXPECT_TRUE(linked_prims().empty());
    ASSERT_EQ(unlinked.size(), 48u);
    EXPECT_EQ(unlinked.front(), 615);
    EXPECT_EQ(unlinked.back(), 662);
}

TEST_F(OverviewTest, StepCount) {
    struct Case {
        u32 stamp, now, interval;
        s32 steps;
    } cases[] = {{100, 100, 1, 0}, {100, 103, 1, 3}, {100, 105, 2, 2}, {100, 99, 1, -1}, {100, 90, 4, -2}, {0x80000000u, 0, 1, INT32_MIN}};
    u32 wk = PARTS;
    for (const Case& k : cases) {
        WW::vsyncStamp.set(c, wk, k.stamp);
        SYS_VsyncCnt.set(c, k.now);
        SYS_VsyncVal.set(c, k.interval);
        EXPECT_EQ(call<s32>(c, 0, at(W.SNTALLW_GetStepNum), wk), k.steps) << k.now;
    }
}

// One frame of the window task on a work of its own, by the phase, levels
// and suspension it starts with and the vsyncs since the stamp: the levels
// stop at their bounds, a level out of its range keeps counting, a decided
// window holds its open level, and the frame's steps end with the one that
// leaves the window ended (phase 4), which unlinks and deletes it.
TEST_F(OverviewTest, TheStepsOfOneFrame) {
    struct Case {
        u8 phase;
        u32 suspended;
        s16 light, open;
        u32 vsyncs, interval;
        s16 light_after, open_after;
        u8 phase_after;
        u32 stamp_after;  // from a stamp of 100
    } cases[] = {
        {1, 0, 4, 8, 5, 1, 4, 8, 1, 105},        // both at their bounds
        {1, 1, 4, 6, 3, 1, 1, 8, 1, 103},        // open stops at 8, light keeps falling
        {1, 1, 4, 0, 100000, 1, 0, 8, 1, 100100},  // a long stall ends on the bounds
        {1, 0, 6, 8, 3, 1, 9, 8, 1, 103},        // a level above its bound keeps rising
        {1, 0, 0, 0, 5, 2, 2, 2, 1, 104},        // two whole intervals, the rest kept
        {2, 0, 0, 5, 2, 1, 2, 5, 2, 102},        // decided: the open level held
        {3, 1, 4, 2, 5, 1, 2, 0, 4, 105},        // closing ends after two steps
        {3, 0, 3, 0, 2, 1, 4, 0, 4, 102},        // already shut: one step ends it
        {4, 1, 4, 8, 3, 1, 3, 8, 4, 103},        // ended: one step only
        {5, 0, 1, 3, 2, 1, 3, 3, 5, 102},        // above the phases: only the light
    };
    fake(at(W.SNTALLW_Draw), {}, "SNTALLW_Draw");
    fake(at(W.SNTALLW_DrawTerm), {}, "SNTALLW_DrawTerm");
    fake(addr_of::SYS_DelTask, {}, "SYS_DelTask");
    u32 task = PARTS + 0x800, wk = task + 0x40;
    st<u32>(c, task + ::SYS_TaskRec::work.off, wk);
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "phase " << (int)k.phase << " light " << k.light << " open " << k.open);
        calls.clear();
        WW::phase.set(c, wk, k.phase);
        WW::suspended.set(c, wk, k.suspended);
        WW::lightLevel.set(c, wk, k.light);
        WW::openLevel.set(c, wk, k.open);
        WW::vsyncStamp.set(c, wk, 100);
        SYS_VsyncCnt.set(c, 100 + k.vsyncs);
        SYS_VsyncVal.set(c, k.interval);
        call(c, 0, at(W.SNTALLW_WinTask), task);
        EXPECT_EQ(WW::lightLevel.get(c, wk), k.light_after);
        EXPECT_EQ(WW::openLevel.get(c, wk), k.open_after);
        EXPECT_EQ(WW::phase.get(c, wk), k.phase_after);
        EXPECT_EQ(WW::vsyncStamp.get(c, wk), k.stamp_after);
        bool ended = k.phase_after == 4;
        EXPECT_EQ(calls_to(at(W.SNTALLW_DrawTerm)).size(), ended ? 1u : 0u);
        EXPECT_EQ(calls_to(addr_of::SYS_DelTask).size(), ended ? 1u : 0u);
        EXPECT_EQ(calls_to(at(W.SNTALLW_Draw)).size(), ended ? 0u : 1u);
    }
}

TEST_F(OverviewTest, SuspendDimsAndKeepsReading) {
    run(W.SNTALLW_OpenWindow);  // the window alone, without the controller
    frame(9);
    run(W.SNTALLW_SuspendON);
    frame(3);
    EXPECT_EQ(WW::lightLevel.get(c, win_work()), 1);
    fsf.clear();
    press(bwin::PAD_TRIANGLE | bwin::PAD_CIRCLE);  // △ first
    EXPECT_EQ(fsf_calls("FSF_SetFontColor")[0].a, (std::vector<s32>{128, 128, 128, 255}));
    EXPECT_EQ(WW::result.get(c, win_work()), 3);
    EXPECT_EQ(run(W.SNTALLW_GetPaddata), 3);
    // SuspendOFF clears the request and brightens, but input stays closed.
    run(W.SNTALLW_SuspendOFF);
    EXPECT_EQ(run(W.SNTALLW_GetPaddata), -1);
    press(bwin::PAD_CIRCLE);
    EXPECT_EQ(WW::phase.get(c, win_work()), 2);
    EXPECT_EQ(WW::result.get(c, win_work()), -1);
    EXPECT_EQ(WW::lightLevel.get(c, win_work()), 1);
}

// With no overview window the operations reaching its work do nothing.
TEST_F(OverviewTest, NoWindowOperationsTouchNothing) {
    put_words(0, {0x11111111, 0x22222222, 0x33333333, 0x44444444, 0x55555555, 0x66666666});
    EXPECT_EQ(run(W.SNTALLW_GetPaddata), -1);
    run(W.SNTALLW_SuspendON);
    run(W.SNTALLW_SuspendOFF);
    run(W.SNTALLW_Close);
    run(W.SNTALLW_DrawInit);
    EXPECT_EQ(ld<u32>(c, 4), 0x22222222u);
    EXPECT_EQ(ld<u32>(c, 16), 0x55555555u);
    EXPECT_EQ(ld<u32>(c, 0), 0x11111111u);
    EXPECT_TRUE(calls_to(at(W.INFOW_ChangeMessage)).empty());
    EXPECT_TRUE(linked.empty());
    EXPECT_EQ(run(W.SNTALLW_IsEnd), 1);
}

TEST_F(OverviewTest, InitClearsTheModeAndOpenWhileRunningReturnsToTheOverview) {
    st<u32>(c, w(W.SNTALLW_TaskHandle), 0x1234);
    run(W.SNTALLW_Init);
    EXPECT_EQ(ctrl(), 0u);
    EXPECT_EQ(calls_to(at(W.SNTANALYSEW_Init)).size(), 1u);
    enemy(0, 1, 100);
    teki_table({6});
    open_overview();
    press(bwin::PAD_TRIANGLE);
    until_phase(2);
    run(W.SNTALLW_Open);
    u32 cw = bwin::task_work(c, ctrl());
    EXPECT_EQ(CW::phase.get(c, cw), 1);
    EXPECT_EQ(CW::position.get(c, cw), 0);
    EXPECT_EQ(run(W.SNTALLW_IsEnd), 0);
}
}  // namespace

/*
 * Runs the cockpit-view, monitor and shake event commands from a table and compares the calls they
 * forward and the waits they register with what each row expects. The fixture lists the engine
 * routines to watch, then the single test hands its rows one by one to run_case of the shared
 * command fixture. A row holds a handler label, its operands, the expected calls and, where there
 * is one, the expected wait.
 */
#include <gtest/gtest.h>

#include "support/game/fmap/events/event_cmd_fixture.h"

namespace {
using EL = EventLayout;

class CockpitCmdTest : public EventCmdFixture {
protected:
    void SetUp() override {
        EventCmdFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the set-up would carry on with a half-built fixture.
        if (HasFatalFailure()) return;
        watch({on(&EL::CPT_SetModel), on(&EL::CPT_RemoveModel), on(&EL::CPT_SetCameraParam),
               on(&EL::CPT_OpenCockpitGamen), on(&EL::CPT_CloseCockpitGamen), on(&EL::CPT_StartShindoCockpit),
               on(&EL::CPT_EndShindoCockpit), on(&EL::CPT_OpenMonitor), on(&EL::CPT_CloseMonitor)});
    }
};

// Every operand travels as its whole word (0x10005 stays 0x10005).
TEST_F(CockpitCmdTest, EachHandlerForwardsWholeWordsAndWaitsAsItsTableSays) {
    // The view command takes 2 to 4 operands, passes its first one last and fills the missing ones
    // with -1: {9, 1} becomes (1, -1, -1, 9). The monitor commands wait when their last operand is
    // 1, and the wait's work then ends in the first operand, here monitor 2.
    const Case cases[] = {
        {"model", &EL::EVENT_funcM_c20, {0x10005, 6, -7}, {{on(&EL::CPT_SetModel), {0x10005, 6, -7}}}},
        {"remove model", &EL::EVENT_funcM_e2c, {0x10005}, {{on(&EL::CPT_RemoveModel), {0x10005}}}},
        {"camera", &EL::EVENT_funcM_e4c, {1, 2, 3}, {{on(&EL::CPT_SetCameraParam), {1, 2, 3}}}},
        {"view from 1 operand: nothing", &EL::EVENT_funcM_c50, {9}, {}},
        {"view from 2", &EL::EVENT_funcM_c50, {9, 1}, {{on(&EL::CPT_OpenCockpitGamen), {1, -1, -1, 9}}}},
        {"view from 3", &EL::EVENT_funcM_c50, {9, 1, 2}, {{on(&EL::CPT_OpenCockpitGamen), {1, 2, -1, 9}}}},
        {"view from 4", &EL::EVENT_funcM_c50, {9, 1, 2, 3}, {{on(&EL::CPT_OpenCockpitGamen), {1, 2, 3, 9}}}},
        {"view from 5: nothing", &EL::EVENT_funcM_c50, {9, 1, 2, 3, 4}, {}},
        {"close the view, operands ignored", &EL::EVENT_funcM_cdc, {5, 6}, {{on(&EL::CPT_CloseCockpitGamen), {}}}},
        {"shake", &EL::EVENT_funcM_cf8, {1, 0x10005}, {{on(&EL::CPT_StartShindoCockpit), {1, 0x10005}}}},
        {"end the shake", &EL::EVENT_funcM_d18, {1}, {{on(&EL::CPT_EndShindoCockpit), {1}}}},
        {"command 31: open and wait",
         &EL::EVENT_funcM_d34,
         {2, 5, 1},
         {{on(&EL::CPT_OpenMonitor), {2, 5, 1}}},
         {{&EL::EVENT_WaitMonitorTask, true, {31, 0, 2}}}},
        {"open with wait flag 2: no wait", &EL::EVENT_funcM_d34, {2, 5, 2}, {{on(&EL::CPT_OpenMonitor), {2, 5, 2}}}},
        {"command 32: close and wait",
         &EL::EVENT_funcM_db4,
         {2, 1},
         {{on(&EL::CPT_CloseMonitor), {2, 1}}},
         {{&EL::EVENT_WaitMonitorTask, true, {32, 0, 2}}}},
        {"close with wait flag 0: no wait", &EL::EVENT_funcM_db4, {2, 0}, {{on(&EL::CPT_CloseMonitor), {2, 0}}}},
    };
    for (const Case& k : cases) run_case(k);
}

}  // namespace

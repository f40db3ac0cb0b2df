// The work areas of the all-unit overview mode's two tasks and its fixed
// resources.
#pragma once
#include "game/guest.h"

// The controller task's work (3 bytes).
struct SntAllCtrlWork {
    // 0 starting, 1 overview shown, 2 analysis view shown, 3 fade-out, 4 fade-in.
    static constexpr Field<u8> phase{0};
    // 0 the overview, 1.. the enemy at that position of the display index table.
    static constexpr Field<s8> position{1};
    static constexpr Field<u8> tekiNum{2};
    static constexpr u32 SIZE = 3;
};

// The overview window task's work (28 bytes).
struct SntAllWinWork {
    // 0 new, 1 input, 2 decided, 3 closing, 4 ended.
    static constexpr Field<u8> phase{0}, zeneiNum{1}, koeiNum{2};
    static constexpr Field<u32> suspended{4};
    static constexpr Field<s16> lightLevel{8}, openLevel{10};
    // -1 no request, 2 leave, 3 go to the enemy analysis.
    static constexpr Field<s32> result{16};
    static constexpr Field<u32> camera{20}, vsyncStamp{24};
    static constexpr u32 SIZE = 28;
};

namespace sntall {
constexpr u32 PRIORITY = 254;
constexpr s32 FIRST_PRIM = 615, PANEL_PRIMS = 24, ESCORT_FIRST_PRIM = FIRST_PRIM + PANEL_PRIMS;
constexpr u32 ESCORT_FIRST_F4 = 22, ESCORT_FIRST_FT4 = 2;
constexpr u32 MSG_OVERVIEW = 37, MSG_ANALYSIS = 38;
constexpr u32 FADE_FRAMES = 6;
}  // namespace sntall

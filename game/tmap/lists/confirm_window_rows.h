// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// bench gives them offsets of its own.
#pragma once
#include "game/guest.h"

// The confirmation window.
struct Kakunin2Rows {
    Off Kakunin2_Open{"Kakunin2_Open"};
    Off Kakunin2_Task{"Kakunin2_Task"};
    Off Kakunin2_GetStat{"Kakunin2_GetStat"};
    Off Kakunin2_GetPressButton{"Kakunin2_GetPressButton"};
    Off Kakunin2_GetCursorPos{"Kakunin2_GetCursorPos"};
    Off Kakunin2_Suspend{"Kakunin2_Suspend"};
    Off Kakunin2_Close{"Kakunin2_Close"};
};

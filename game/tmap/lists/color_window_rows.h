// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// bench gives them offsets of its own.
#pragma once
#include "game/guest.h"

// The colour window.
struct ColorWindowRows {
    Off ColorWindow_Open{"ColorWindow_Open"};
    Off ColorWindow_Task{"ColorWindow_Task"};
    Off ColorWindow_GetStat{"ColorWindow_GetStat"};
    Off CorlorWindow_GetPressButton{"CorlorWindow_GetPressButton"};
    Off ColorWindow_GetCursorPos{"ColorWindow_GetCursorPos"};
    Off ColorWindow_Suspend{"ColorWindow_Suspend"};
    Off ColorWindow_Refresh{"ColorWindow_Refresh"};
    Off ColorWindow_Close{"ColorWindow_Close"};
};

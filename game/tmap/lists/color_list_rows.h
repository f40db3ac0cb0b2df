// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// bench gives them offsets of its own.
#pragma once
#include "game/guest.h"

// The colour list.
struct ColorListRows {
    Off ColorList_Open{"ColorList_Open"};
    Off ColorList_Task{"ColorList_Task"};
    Off ColorList_GetStat{"ColorList_GetStat"};
    Off ColorList_GetPressButton{"ColorList_GetPressButton"};
    Off ColorList_GetCursorPos{"ColorList_GetCursorPos"};
    Off ColorList_Suspend{"ColorList_Suspend"};
    Off ColorList_Close{"ColorList_Close"};
};

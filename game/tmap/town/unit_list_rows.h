// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// bench gives them offsets of its own.
#pragma once
#include "game/guest.h"

// The unit list.
struct VREKListRows {
    Off VREKList_Open{"VREKList_Open"};
    Off VREKList_Task{"VREKList_Task"};
    Off VREKList_GetSata{"VREKList_GetSata"};
    Off VREKList_GetPressButton{"VREKList_GetPressButton"};
    Off VREKList_GetVREKNo{"VREKList_GetVREKNo"};
    Off VREKList_IsSelect{"VREKList_IsSelect"};
    Off VREKList_ButtonMode{"VREKList_ButtonMode"};
    Off VREKList_Suspend{"VREKList_Suspend"};
    Off VREKList_Disp{"VREKList_Disp"};
    Off VREKList_Bright{"VREKList_Bright"};
    Off VREKList_Refresh{"VREKList_Refresh"};
    Off VREKList_Close{"VREKList_Close"};
};

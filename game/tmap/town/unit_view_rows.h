// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// bench gives them offsets of its own.
#pragma once
#include "game/guest.h"

// The turning unit view.
struct UnitViewRows {
    Off VREKDispWindow_InitDir{"VREKDispWindow_InitDir"};
    Off VREKDispWindow_Open{"VREKDispWindow_Open"};
    Off VREKDispWindow_Task{"VREKDispWindow_Task"};
    Off VREKDispWindow_GetStat{"VREKDispWindow_GetStat"};
    Off VREKDispWindow_SetUnitNo{"VREKDispWindow_SetUnitNo"};
    Off VREKDispWindow_Refresh{"VREKDispWindow_Refresh"};
    Off VREKDispWindow_Rotation{"VREKDispWindow_Rotation"};
    Off VREKDispWindow_ResetDir{"VREKDispWindow_ResetDir"};
    Off VREKDispWindow_Close{"VREKDispWindow_Close"};
};

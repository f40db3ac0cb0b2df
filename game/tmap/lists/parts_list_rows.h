// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// bench gives them offsets of its own.
#pragma once
#include "game/guest.h"

// The parts list.
struct PartsListRows {
    Off PartsList_Open{"PartsList_Open"};
    Off PartsList_Task{"PartsList_Task"};
    Off PartsList_GetStat{"PartsList_GetStat"};
    Off PartsList_GetPressButton{"PartsList_GetPressButton"};
    Off PartsList_GetSelectItem{"PartsList_GetSelectItem"};
    Off PartsInfoPanel_Suspend{"PartsInfoPanel_Suspend"};
    Off PartsList_SetBright{"PartsList_SetBright"};
    Off PartsList_Refresh{"PartsList_Refresh"};
    Off PartsList_Close{"PartsList_Close"};
};

// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// bench gives them offsets of its own.
#pragma once
#include "game/guest.h"

// The pilot list.
struct PilotListRows {
    Off PilotList_Open{"PilotList_Open"};
    Off PilotList_Task{"PilotList_Task"};
    Off PilotList_GetSata{"PilotList_GetSata"};
    Off PilotList_GetPressButton{"PilotList_GetPressButton"};
    Off PilotList_GetCharNo{"PilotList_GetCharNo"};
    Off PilotList_IsSelect{"PilotList_IsSelect"};
    Off PilotList_ButtonMode{"PilotList_ButtonMode"};
    Off PilotList_Suspend{"PilotList_Suspend"};
    Off PilotList_Disp{"PilotList_Disp"};
    Off PilotList_Bright{"PilotList_Bright"};
    Off PilotList_Refresh{"PilotList_Refresh"};
    Off PilotList_Close{"PilotList_Close"};
};

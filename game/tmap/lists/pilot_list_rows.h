// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// fixture gives them offsets of its own.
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
    // The list's module words: the task and frame records, the state, the
    // pressed button, the button mode, the cursor and first rows, the
    // pilot count and visible rows, the bar's pulse direction.
    Off PilotList_TaskRec{"PilotList_TaskRec"};
    Off PilotList_FrameRec{"PilotList_FrameRec"};
    Off PilotList_State{"PilotList_State"};
    Off PilotList_Pressed{"PilotList_Pressed"};
    Off PilotList_ButtonModeWord{"PilotList_ButtonModeWord"};
    Off PilotList_Row{"PilotList_Row"};
    Off PilotList_Top{"PilotList_Top"};
    Off PilotList_Count{"PilotList_Count"};
    Off PilotList_Rows{"PilotList_Rows"};
    Off PilotList_BlinkDir{"PilotList_BlinkDir"};
    // Its texts: the two column headers, the row format (slot number and
    // pilot name), the unit format and the name format of the copies.
    Off PilotList_Header1{"PilotList_Header1"};
    Off PilotList_Header2{"PilotList_Header2"};
    Off PilotList_RowFormat{"PilotList_RowFormat"};
    Off PilotList_UnitFormat{"PilotList_UnitFormat"};
    Off PilotList_NameFormat{"PilotList_NameFormat"};
    // The town's window priority (u16), frame draw priority (word), first
    // frame prim (u16) and text priority (s16), as the list reads them.
    Off PilotList_WindowPriority{"PilotList_WindowPriority"};
    Off PilotList_FramePriority{"PilotList_FramePriority"};
    Off PilotList_FirstPrim{"PilotList_FirstPrim"};
    Off PilotList_TextPriority{"PilotList_TextPriority"};
    Off PilotList_Open_BaseWindowOpen_jal{"BaseWindowOpen call word in PilotList_Open"};
};

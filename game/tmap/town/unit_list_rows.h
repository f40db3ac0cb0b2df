// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// fixture gives them offsets of its own.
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
    // The list's module words: the task and frame records, the state, the
    // button mode, the pressed button, the service mode and the unit left
    // out, the entry count and visible rows, the first row and the cursor
    // row, the scroll step (f32) and the bar's pulse direction.
    Off VREKList_TaskRec{"VREKList_TaskRec"};
    Off VREKList_FrameRec{"VREKList_FrameRec"};
    Off VREKList_State{"VREKList_State"};
    Off VREKList_ButtonModeWord{"VREKList_ButtonModeWord"};
    Off VREKList_Pressed{"VREKList_Pressed"};
    Off VREKList_ServiceMode{"VREKList_ServiceMode"};
    Off VREKList_Excluded{"VREKList_Excluded"};
    Off VREKList_Count{"VREKList_Count"};
    Off VREKList_Rows{"VREKList_Rows"};
    Off VREKList_Top{"VREKList_Top"};
    Off VREKList_Row{"VREKList_Row"};
    Off VREKList_ScrollStep{"VREKList_ScrollStep"};
    Off VREKList_BlinkDir{"VREKList_BlinkDir"};
    // Its layout and texts: the cursor bar's {u16 x, u16 y} per row, the
    // texts' s16 y per row, the two titles, the lacking-part and slot
    // marks, the name and total formats, the scroll bar's u16 offset.
    Off VREKList_BarTable{"VREKList_BarTable"};
    Off VREKList_TextRowTable{"VREKList_TextRowTable"};
    Off VREKList_Title1{"VREKList_Title1"};
    Off VREKList_Title2{"VREKList_Title2"};
    Off VREKList_LackMark{"VREKList_LackMark"};
    Off VREKList_SlotMark{"VREKList_SlotMark"};
    Off VREKList_NameFormat{"VREKList_NameFormat"};
    Off VREKList_TotalFormat{"VREKList_TotalFormat"};
    Off VREKList_ScrollTop{"VREKList_ScrollTop"};
    // The town's window priority (u16), frame draw priority (word), first
    // frame prim (u16) and text priority (u16), as the list reads them.
    Off VREKList_WindowPriority{"VREKList_WindowPriority"};
    Off VREKList_FramePriority{"VREKList_FramePriority"};
    Off VREKList_FirstPrim{"VREKList_FirstPrim"};
    Off VREKList_TextPriority{"VREKList_TextPriority"};
    Off VREKList_Open_BaseWindowOpen_jal{"BaseWindowOpen call word in VREKList_Open"};
};

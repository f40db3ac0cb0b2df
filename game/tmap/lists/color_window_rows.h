// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// fixture gives them offsets of its own.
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
    // Its module data: handles, state, result, cursor and the counts.
    Off ColorWindow_TaskRec{"ColorWindow_TaskRec"};
    Off ColorWindow_FrameRec{"ColorWindow_FrameRec"};
    Off ColorWindow_State{"ColorWindow_State"};
    Off ColorWindow_PressButton{"ColorWindow_PressButton"};
    Off ColorWindow_Cursor{"ColorWindow_Cursor"};
    Off ColorWindow_Top{"ColorWindow_Top"};
    Off ColorWindow_RowCount{"ColorWindow_RowCount"};
    Off ColorWindow_ItemCount{"ColorWindow_ItemCount"};
    Off ColorWindow_PulseDir{"ColorWindow_PulseDir"};
    // The town's window values it reads.
    Off ColorWindow_TaskPriority{"ColorWindow_TaskPriority"};
    Off ColorWindow_FramePriority{"ColorWindow_FramePriority"};
    Off ColorWindow_FramePrimPriority{"ColorWindow_FramePrimPriority"};
    Off ColorWindow_FirstFramePrim{"ColorWindow_FirstFramePrim"};
    Off ColorWindow_TextPriority{"ColorWindow_TextPriority"};
    // Its tables and texts.
    Off ColorWindow_AreaNameTable{"ColorWindow_AreaNameTable"};
    Off ColorWindow_ColourNameTable{"ColorWindow_ColourNameTable"};
    Off ColorWindow_NameFormat{"ColorWindow_NameFormat"};
    Off ColorWindow_MissingText{"ColorWindow_MissingText"};
    Off ColorWindow_AllAreasLabel{"ColorWindow_AllAreasLabel"};
    Off ColorWindow_AllAreasValue{"ColorWindow_AllAreasValue"};
    // Its calls into the sub-menu image and the town's message box.
    Off ColorWindow_Open_BaseWindowOpen_jal{"BaseWindowOpen call word in ColorWindow_Open"};
    Off ColorWindow_Task_MsgBoxOpen_jal{"message box open call word in ColorWindow_Task"};
    Off ColorWindow_Task_MsgBoxAnswer_jal{"message box answer call word in ColorWindow_Task"};
    Off ColorWindow_Task_MsgBoxClose_jal{"message box close call word in ColorWindow_Task"};
};

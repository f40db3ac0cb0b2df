// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// fixture gives them offsets of its own.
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
    // The window's task handle; the town windows' task priority (u16),
    // frame draw priority word, first frame prim (u16) and text priority
    // (u16); the per-kind tables of frame size, cursor bar place, cursor
    // bar size, text place and texts; the frame's open.
    Off Kakunin2_TaskRec{"Kakunin2_TaskRec"};
    Off Kakunin2_WindowPriority{"Kakunin2_WindowPriority"};
    Off Kakunin2_FrameDrawPriority{"Kakunin2_FrameDrawPriority"};
    Off Kakunin2_FirstPrim{"Kakunin2_FirstPrim"};
    Off Kakunin2_TextPriority{"Kakunin2_TextPriority"};
    Off Kakunin2_FrameSizeTable{"Kakunin2_FrameSizeTable"};
    Off Kakunin2_BarPlaceTable{"Kakunin2_BarPlaceTable"};
    Off Kakunin2_BarSizeTable{"Kakunin2_BarSizeTable"};
    Off Kakunin2_TextPlaceTable{"Kakunin2_TextPlaceTable"};
    Off Kakunin2_TextTable{"Kakunin2_TextTable"};
    Off Kakunin2_Open_BaseWindowOpen_jal{"BaseWindowOpen call word in Kakunin2_Open"};
};

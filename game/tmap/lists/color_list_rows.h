// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// fixture gives them offsets of its own.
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
    // Its module data: handles, state, result, place, counts and the
    // scroll step.
    Off ColorList_TaskRec{"ColorList_TaskRec"};
    Off ColorList_FrameRec{"ColorList_FrameRec"};
    Off ColorList_State{"ColorList_State"};
    Off ColorList_PressButton{"ColorList_PressButton"};
    Off ColorList_Cursor{"ColorList_Cursor"};
    Off ColorList_Top{"ColorList_Top"};
    Off ColorList_ItemCount{"ColorList_ItemCount"};
    Off ColorList_RowCount{"ColorList_RowCount"};
    Off ColorList_Step{"ColorList_Step"};
    Off ColorList_PulseDir{"ColorList_PulseDir"};
    // The town's window values it reads, its first swatch prim and their
    // priority.
    Off ColorList_TaskPriority{"ColorList_TaskPriority"};
    Off ColorList_FramePriority{"ColorList_FramePriority"};
    Off ColorList_FramePrimPriority{"ColorList_FramePrimPriority"};
    Off ColorList_TextPriority{"ColorList_TextPriority"};
    Off ColorList_FirstPrim{"ColorList_FirstPrim"};
    Off ColorList_SwatchPriority{"ColorList_SwatchPriority"};
    // Its tables.
    Off ColorList_NameTable{"ColorList_NameTable"};
    Off ColorList_SwatchColours{"ColorList_SwatchColours"};
    Off ColorList_RowTextTable{"ColorList_RowTextTable"};
    Off ColorList_BarTable{"ColorList_BarTable"};
    Off ColorList_TrackOffset{"ColorList_TrackOffset"};
    Off ColorList_SwatchZ{"ColorList_SwatchZ"};
    // Its call into the sub-menu image.
    Off ColorList_Open_BaseWindowOpen_jal{"BaseWindowOpen call word in ColorList_Open"};
};

// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// fixture gives them offsets of its own.
#pragma once
#include "game/guest.h"

// The money window.
struct CreditWindowRows {
    Off CreditWindow_Open{"CreditWindow_Open"};
    Off CreditWindow_Task{"CreditWindow_Task"};
    Off CreditWindow_SetCredit{"CreditWindow_SetCredit"};
    Off CreditWindow_SetBright{"CreditWindow_SetBright"};
    Off CreditWindow_Close{"CreditWindow_Close"};
    // The handle of each instance (u32 [2]); the task priority (u16), the
    // frame priority (s32), the frame's place per instance ({u16 x, u16 y}
    // [2]), its draw priority word, its first prim (u16) and the text
    // priority (u16); the label text per instance (u32 [2]), the label's and
    // the number's formats and the trailing text; the frame's open.
    Off CreditWindow_TaskRecs{"CreditWindow_TaskRecs"};
    Off CreditWindow_TaskPriority{"CreditWindow_TaskPriority"};
    Off CreditWindow_FramePriority{"CreditWindow_FramePriority"};
    Off CreditWindow_PlaceTable{"CreditWindow_PlaceTable"};
    Off CreditWindow_FrameDrawPriority{"CreditWindow_FrameDrawPriority"};
    Off CreditWindow_FirstPrim{"CreditWindow_FirstPrim"};
    Off CreditWindow_TextPriority{"CreditWindow_TextPriority"};
    Off CreditWindow_LabelTable{"CreditWindow_LabelTable"};
    Off CreditWindow_LabelFormat{"CreditWindow_LabelFormat"};
    Off CreditWindow_NumberFormat{"CreditWindow_NumberFormat"};
    Off CreditWindow_TrailText{"CreditWindow_TrailText"};
    Off CreditWindow_Open_BaseWindowOpen_jal{"BaseWindowOpen call word in CreditWindow_Open"};
};

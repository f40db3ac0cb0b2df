// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// fixture gives them offsets of its own.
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
    // Module variables: the task, the camera borrowed, the state and the
    // requests the callers leave for the task, the camera fields saved at
    // Open.
    Off VREKDispWindow_TaskRec{"VREKDispWindow_TaskRec"};
    Off VREKDispWindow_Camera{"VREKDispWindow_Camera"};
    Off VREKDispWindow_State{"VREKDispWindow_State"};
    Off VREKDispWindow_UnitKind{"VREKDispWindow_UnitKind"};
    Off VREKDispWindow_UnitNo{"VREKDispWindow_UnitNo"};
    Off VREKDispWindow_ResetReq{"VREKDispWindow_ResetReq"};
    Off VREKDispWindow_RePose{"VREKDispWindow_RePose"};
    Off VREKDispWindow_RotOn{"VREKDispWindow_RotOn"};
    Off VREKDispWindow_RefreshReq{"VREKDispWindow_RefreshReq"};
    Off VREKDispWindow_EndReq{"VREKDispWindow_EndReq"};
    Off VREKDispWindow_SavedCamera{"VREKDispWindow_SavedCamera"};
    // The view's data: priorities, the turning, the starting pose, the
    // lights, the panel and the caption.
    Off VREKDispWindow_Priority{"VREKDispWindow_Priority"};
    Off VREKDispWindow_RotStep{"VREKDispWindow_RotStep"};
    Off VREKDispWindow_TurnAxis{"VREKDispWindow_TurnAxis"};
    Off VREKDispWindow_TurnPivot{"VREKDispWindow_TurnPivot"};
    Off VREKDispWindow_StartQuat{"VREKDispWindow_StartQuat"};
    Off VREKDispWindow_StartPos{"VREKDispWindow_StartPos"};
    Off VREKDispWindow_TiltAxis{"VREKDispWindow_TiltAxis"};
    Off VREKDispWindow_TiltPivot{"VREKDispWindow_TiltPivot"};
    Off VREKDispWindow_LightColors{"VREKDispWindow_LightColors"};
    Off VREKDispWindow_LightQuats{"VREKDispWindow_LightQuats"};
    Off VREKDispWindow_PanelTable{"VREKDispWindow_PanelTable"};
    Off VREKDispWindow_FirstPanelPrim{"VREKDispWindow_FirstPanelPrim"};
    Off VREKDispWindow_PanelPriority{"VREKDispWindow_PanelPriority"};
    Off VREKDispWindow_TextPriority{"VREKDispWindow_TextPriority"};
    Off VREKDispWindow_Caption{"VREKDispWindow_Caption"};
};

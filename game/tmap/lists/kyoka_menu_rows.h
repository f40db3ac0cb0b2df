// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// fixture gives them offsets of its own.
#pragma once
#include "game/guest.h"

// The enhancement menu.
struct KyokaMenuRows {
    Off KyokaMenu_Open{"KyokaMenu_Open"};
    Off KyokaMenu_Task{"KyokaMenu_Task"};
    Off KyokaMenu_GetStat{"KyokaMenu_GetStat"};
    Off KyokaMenu_GetPressButton{"KyokaMenu_GetPressButton"};
    Off KyokaMenu_GetCursorPos{"KyokaMenu_GetCursorPos"};
    Off KyokaMenu_GetTotalLv{"KyokaMenu_GetTotalLv"};
    Off KyokaMenu_ButtonMode{"KyokaMenu_ButtonMode"};
    Off KyokaMenu_Suspend{"KyokaMenu_Suspend"};
    Off KyokaMenu_Reflesh{"KyokaMenu_Reflesh"};
    Off KyokaMenu_Close{"KyokaMenu_Close"};
    // Its module data: handles, the value passed on, prices, limit,
    // counts, state, result, button mode, place and the pulse.
    Off KyokaMenu_TaskRec{"KyokaMenu_TaskRec"};
    Off KyokaMenu_FrameRec{"KyokaMenu_FrameRec"};
    Off KyokaMenu_PassedValue{"KyokaMenu_PassedValue"};
    Off KyokaMenu_PriceTable{"KyokaMenu_PriceTable"};
    Off KyokaMenu_TotalLimit{"KyokaMenu_TotalLimit"};
    Off KyokaMenu_EntryCount{"KyokaMenu_EntryCount"};
    Off KyokaMenu_VisibleRows{"KyokaMenu_VisibleRows"};
    Off KyokaMenu_State{"KyokaMenu_State"};
    Off KyokaMenu_PressButton{"KyokaMenu_PressButton"};
    Off KyokaMenu_Mode{"KyokaMenu_Mode"};
    Off KyokaMenu_CursorRow{"KyokaMenu_CursorRow"};
    Off KyokaMenu_TopRow{"KyokaMenu_TopRow"};
    Off KyokaMenu_BlinkDir{"KyokaMenu_BlinkDir"};
    // The town's window values it reads.
    Off KyokaMenu_WindowPriority{"KyokaMenu_WindowPriority"};
    Off KyokaMenu_FramePriority{"KyokaMenu_FramePriority"};
    Off KyokaMenu_FirstPrim{"KyokaMenu_FirstPrim"};
    Off KyokaMenu_TextPriority{"KyokaMenu_TextPriority"};
    // Its tables and texts.
    Off KyokaMenu_BarTable{"KyokaMenu_BarTable"};
    Off KyokaMenu_BarOpenY{"KyokaMenu_BarOpenY"};
    Off KyokaMenu_RowTextTable{"KyokaMenu_RowTextTable"};
    Off KyokaMenu_PrefixTable{"KyokaMenu_PrefixTable"};
    Off KyokaMenu_TextTable{"KyokaMenu_TextTable"};
    Off KyokaMenu_LabelFormat{"KyokaMenu_LabelFormat"};
    Off KyokaMenu_PriceFormat{"KyokaMenu_PriceFormat"};
    Off KyokaMenu_PriceFormatLimit{"KyokaMenu_PriceFormatLimit"};
    // Its call into the sub-menu image.
    Off KyokaMenu_Open_BaseWindowOpen_jal{"BaseWindowOpen call word in KyokaMenu_Open"};
};

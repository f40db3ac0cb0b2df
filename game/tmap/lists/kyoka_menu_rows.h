// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// bench gives them offsets of its own.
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
};

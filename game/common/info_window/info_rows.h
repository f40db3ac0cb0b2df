// The rows of the information message window, which the battle, sub-menu,
// title and battle test images carry: its functions (no offsets known), its
// module data and texts.
#pragma once
#include "game/guest.h"

struct InfoWinFuncRows {
    Off INFOW_Init{"INFOW_Init"};
    Off INFOW_Open{"INFOW_Open"};
    Off INFOW_Reset{"INFOW_Reset"};
    Off INFOW_SuspendON{"INFOW_SuspendON"};
    Off INFOW_SuspendOFF{"INFOW_SuspendOFF"};
    Off INFOW_ChangeMessage{"INFOW_ChangeMessage"};
    Off INFOW_SetDamageMessage{"INFOW_SetDamageMessage"};
    Off INFOW_Close{"INFOW_Close"};
    Off INFOW_IsEnd{"INFOW_IsEnd"};
    Off INFOW_Task{"INFOW_Task"};
    Off INFOW_DrawInit{"INFOW_DrawInit"};
    Off INFOW_Draw{"INFOW_Draw"};
    Off INFOW_DrawDataUnlink{"INFOW_DrawDataUnlink"};
};
struct InfoWinDataRows {
};
struct InfoWinRows : InfoWinFuncRows, InfoWinDataRows {};

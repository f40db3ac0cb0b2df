// The rows of the presentation unit models: queries, placement and
// callbacks: its functions (their offsets in game/dlls/dll_offsets.h), its
// module data, tables and call words.
#pragma once
#include "game/guest.h"

struct PresentModelRows {
    Off SES_GetModelID{"SES_GetModelID"};
    Off SES_GetModelUser{"SES_GetModelUser"};
    Off SES_GetModelPosition{"SES_GetModelPosition"};
    Off SES_GetModelTagPosition{"SES_GetModelTagPosition"};
    Off SES_GetModelStandPosition{"SES_GetModelStandPosition"};
    Off SES_SetModelStatusPosition{"SES_SetModelStatusPosition"};
    Off SES_SetModelCallback{"SES_SetModelCallback"};
    Off SES_ClearModelCallback{"SES_ClearModelCallback"};
    Off SES_SetFunnelCallback{"SES_SetFunnelCallback"};
    Off SES_ClearFunnelCallback{"SES_ClearFunnelCallback"};
    Off SES_GetLastTurnActionPlayer{"SES_GetLastTurnActionPlayer"};
    Off SES_KakutoFileLoadCheck{"SES_KakutoFileLoadCheck"};
    Off SES_GetEnemyDeadInfo{"SES_GetEnemyDeadInfo"};
    Off SES_SetTurnRecoverHP{"SES_SetTurnRecoverHP"};
};

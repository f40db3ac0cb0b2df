// The rows of the presentation unit models: queries, placement and
// callbacks: its functions (their offsets in game/sento/sento_offsets.h), its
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

    // The B3D model slot of each unit's shadow model (u32[11]).
    Off SesShadowModelTbl{"SesShadowModelTbl"};
    // Each unit's stand position in the formation (11 x {f32 x, y, z});
    // entry 8 is where the analysis view shows its enemy. The playback's
    // scene set-up and model callbacks call it SesStandPos.
    Off SesStandPosTbl{"SesStandPosTbl"};
    // The up vector of the units' look-at (three f32); the playback's
    // look-at callback calls it SesLookAtUp.
    Off SesStandUpVec{"SesStandUpVec"};
    // The model callbacks: 11 units x 20 slots of u32 (80 bytes a unit),
    // guest addresses, 0 = free. The unit-swap sequence, which empties a
    // unit's 80 bytes, calls it SesUnitWorkTbl.
    Off SesModelCallbackTbl{"SesModelCallbackTbl"};
    // The funnel callbacks: 20 slots of u32, 0 = free.
    Off SesFunnelCallbackTbl{"SesFunnelCallbackTbl"};
    // Per unit (u8[11]): bit 0 set while the unit is alive in the
    // presentation.
    Off SesUnitStateTbl{"SesUnitStateTbl"};
};

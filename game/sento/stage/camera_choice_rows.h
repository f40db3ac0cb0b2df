// The rows of the presentation camera choice: its functions (their offsets
// in game/dlls/dll_offsets.h), its module data, tables and call words.
#pragma once
#include "game/guest.h"

struct StageCameraChoiceRows {
    Off SEC_StartEnshutsuCamera{"SEC_StartEnshutsuCamera"};
    Off SEC_DelRgstCamera{"SEC_DelRgstCamera"};
    Off SEC_GetEnemyIdleCamera{"SEC_GetEnemyIdleCamera"};
    Off SEC_GetEnemyActionCamera{"SEC_GetEnemyActionCamera"};
    Off SEC_GetWeaponPairKind{"SEC_GetWeaponPairKind"};
};

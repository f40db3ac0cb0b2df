// The rows of the camera data registry and its loading: its functions (their
// offsets in game/dlls/dll_offsets.h), its module data, tables and call
// words.
#pragma once
#include "game/guest.h"

struct StageCameraDataRows {
    Off SEC_ClearRgstCamera{"SEC_ClearRgstCamera"};
    Off SEC_RgstCameraData{"SEC_RgstCameraData"};
    Off SEC_StartLoadCameraData{"SEC_StartLoadCameraData"};
    Off SEC_LoadIsEndCameraData{"SEC_LoadIsEndCameraData"};
    Off SEC_LoadCameraDataTask{"SEC_LoadCameraDataTask"};
    Off SEC_GetRgstCameraIdx{"SEC_GetRgstCameraIdx"};
    Off SEC_GetEnemyCameraDef{"SEC_GetEnemyCameraDef"};
    Off SEC_GetEnemyCameraClass{"SEC_GetEnemyCameraClass"};
    Off SEC_GetEnemyWeaponOrder{"SEC_GetEnemyWeaponOrder"};
    Off SEC_CheckSpecialEnemy{"SEC_CheckSpecialEnemy"};
};

// The rows of the camera animation playback and the opening and end cameras:
// its functions (their offsets in game/dlls/dll_offsets.h), its module data,
// tables and call words.
#pragma once
#include "game/guest.h"

struct StageCameraMoveRows {
    Off SEC_StartCameraMove{"SEC_StartCameraMove"};
    Off SEC_StartCameraMove_E4{"SEC_StartCameraMove+0xE4"};
    Off SEC_StartCameraMove_F0{"SEC_StartCameraMove+0xF0"};
    Off SEC_StartCameraMove_140{"SEC_StartCameraMove+0x140"};
    Off SEC_StartCameraMove_150{"SEC_StartCameraMove+0x150"};
    Off SEC_StartCameraMove_164{"SEC_StartCameraMove+0x164"};
    Off SEC_CameraMoveTask{"SEC_CameraMoveTask"};
    Off SEC_StartOpeningCamera{"SEC_StartOpeningCamera"};
    Off SEC_LoadSentoEndCamera{"SEC_LoadSentoEndCamera"};
    Off SEC_SetSentoEndCamera{"SEC_SetSentoEndCamera"};
    Off SEC_CheckFirstLastEnemyDead{"SEC_CheckFirstLastEnemyDead"};
};

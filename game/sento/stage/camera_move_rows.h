// The rows of the camera animation playback and the opening and end cameras:
// its functions (their offsets in game/sento/sento_offsets.h), its module data,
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
    // The move's target table: 17 label words indexed by the target code
    // 0-16 (0-10 battle units, 11-16 other targets), each one of the five
    // target handlers at +0xE4, +0xF0, +0x140, +0x150 and +0x164.
    Off SecMoveTargetTable{"SEC_StartCameraMove target table"};
    // The axis of the half turn about the target (three f32).
    Off SecMoveTurnAxis{"SEC_StartCameraMove turn axis"};
    // The openings, 72 bytes each by opening number - 10: +0 u32 the
    // opening camera's definition, +4 u32 the battle's command camera.
    Off SecOpeningDef{"SecOpeningDef"};
};

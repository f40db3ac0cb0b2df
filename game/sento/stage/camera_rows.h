// The rows of the battle camera: set-up, fixed views, speed, pause and
// shake: its functions (their offsets in game/sento/sento_offsets.h), its
// module data, tables and call words.
#pragma once
#include "game/guest.h"

struct StageCameraRows {
    Off SEC_InitCamera{"SEC_InitCamera"};
    Off SEC_EndCamera{"SEC_EndCamera"};
    Off SEC_KyoseiEndCamera{"SEC_KyoseiEndCamera"};
    Off SEC_SetCommandCamera{"SEC_SetCommandCamera"};
    Off SEC_SetChangeCamera{"SEC_SetChangeCamera"};
    Off SEC_SetCameraNoScene{"SEC_SetCameraNoScene"};
    Off SEC_JikkoIsEndCamera{"SEC_JikkoIsEndCamera"};
    Off SEC_JikkoIsEndOpeningCamera{"SEC_JikkoIsEndOpeningCamera"};
    Off SEC_GetCameraTarget{"SEC_GetCameraTarget"};
    Off SEC_SetCameraAnimSpeed{"SEC_SetCameraAnimSpeed"};
    Off SEC_CameraPauseOnOff{"SEC_CameraPauseOnOff"};
    Off SEC_SetStatusCameraFlag{"SEC_SetStatusCameraFlag"};
    Off SEC_StartCameraVibration{"SEC_StartCameraVibration"};
    Off SEC_CameraVibrationTask{"SEC_CameraVibrationTask"};
};

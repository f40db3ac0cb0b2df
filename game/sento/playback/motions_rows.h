// The rows of the motion choice and playback: its functions (no offsets
// known), its statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackMotionRows {
    Off SES_SetMotion{"SES_SetMotion"};
    Off SES_StartMotion{"SES_StartMotion"};
    Off SES_PlayMotionAnim{"SES_PlayMotionAnim"};
    Off SES_NextMotionAnim{"SES_NextMotionAnim"};
    Off SES_SetMotionActive{"SES_SetMotionActive"};
    Off SES_GetEnemyModelKind{"SES_GetEnemyModelKind"};
};

// The rows of the stage's background and lights: its functions (their
// offsets in game/sento/sento_offsets.h), its statics and tables.
#pragma once
#include "game/guest.h"

struct StageLightRows {
    Off SEB_InitBg{"SEB_InitBg"};
    Off SEB_DrawBg{"SEB_DrawBg"};
    Off SEB_EndBg{"SEB_EndBg"};
    Off SEB_KyoseiEndBg{"SEB_KyoseiEndBg"};
    Off SEB_SetBgLightColor{"SEB_SetBgLightColor"};
    Off SEB_ResetBgLightColor{"SEB_ResetBgLightColor"};
    Off SEB_GetBgLightColor{"SEB_GetBgLightColor"};
    Off SEB_SetModelLightColor{"SEB_SetModelLightColor"};
    Off SEB_ResetModelLightColor{"SEB_ResetModelLightColor"};
    Off SEB_GetModelLightColor{"SEB_GetModelLightColor"};
    // The current stage number (s16).
    Off SebStageNo{"SebStageNo"};
    // Per stage: the background's ambient colour (R, G, B, A), and the
    // models' lights (36 bytes: key light colour, position, orientation,
    // ambient colour).
    Off SebBgLightTable{"SebBgLightTable"};
    Off SebStageLightDef{"SebStageLightDef"};
};

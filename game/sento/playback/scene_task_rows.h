// The rows of the presentation scene task: its functions (no offsets known),
// its statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackSceneRows {
    Off SES_SceneTask{"SES_SceneTask"};

    // Nonzero while the per-frame services are suspended (u8); the phases
    // still change. Set outside the scene task.
    Off SesScenePauseFlag{"SesScenePauseFlag"};
};

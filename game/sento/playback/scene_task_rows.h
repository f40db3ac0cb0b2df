// The rows of the presentation scene task: its functions (no offsets known),
// its statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackSceneRows {
    Off SES_SceneTask{"SES_SceneTask"};
};

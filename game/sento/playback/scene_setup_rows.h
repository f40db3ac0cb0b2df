// The rows of the scene set-up of the unit models and the light filter: its
// functions (no offsets known), its statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackSetupRows {
    Off SES_InitSceneUnits{"SES_InitSceneUnits"};
};

// The rows of the unit models' turning and fading: its functions (no offsets
// known), its statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackTurningRows {
    Off SES_ModelRotateMain{"SES_ModelRotateMain"};
    Off SES_ModelFadeMain{"SES_ModelFadeMain"};
};

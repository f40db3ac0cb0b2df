// The rows of the per-frame motion time of the unit models: its functions
// (no offsets known), its statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackMotionTimeRows {
    Off SES_MotionAnimMain{"SES_MotionAnimMain"};
};

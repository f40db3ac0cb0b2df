// The rows of the unit-swap presentation data load task: its functions (no
// offsets known), its statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackSwapLoadRows {
    Off SES_KotaiDataLoadTask{"SES_KotaiDataLoadTask"};
};

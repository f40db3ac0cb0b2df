// The rows of the playback and victory data load tasks: its functions (no
// offsets known), its statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackLoadRows {
    Off SES_EnshutsuSaiseDataLoadTask{"SES_EnshutsuSaiseDataLoadTask"};
    Off SES_WinningDataLoadTask{"SES_WinningDataLoadTask"};
};

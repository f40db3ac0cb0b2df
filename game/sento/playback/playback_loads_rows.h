// The rows of the playback and victory data load tasks: its functions (no
// offsets known), its statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackLoadRows {
    Off SES_EnshutsuSaiseDataLoadTask{"SES_EnshutsuSaiseDataLoadTask"};
    Off SES_WinningDataLoadTask{"SES_WinningDataLoadTask"};

    // The packed files the playback and victory loads' mode 2 queues (u16,
    // 0xFFFF ends, at most 200).
    Off SesPlaybackPackFileList{"the playback loads' packed-file list"};
};

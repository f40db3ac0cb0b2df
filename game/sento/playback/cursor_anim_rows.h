// The rows of the target cursors' animation and labels: its functions (no
// offsets known), its statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackCursorRows {
    Off SES_CursorMain{"SES_CursorMain"};
};

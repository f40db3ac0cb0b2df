// The rows of the front-line window's counts and swap: its module data,
// tables and strings (no offsets known).
#pragma once
#include "game/guest.h"

struct BwinFrontLineCountRows {
    // WINFT4Part (16 bytes): the part record of the charge marker (panel
    // part 24); its s16 x at +6 places the marker over the gauge's end.
    Off zenei_marker_part{"front-line charge marker part"};
};

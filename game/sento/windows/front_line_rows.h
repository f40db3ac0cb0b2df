// The rows of the front-line window: its module data, tables and strings (no
// offsets known).
#pragma once
#include "game/guest.h"

struct BwinFrontLineRows {
};

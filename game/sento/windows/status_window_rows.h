// The rows of the status window: its module data, tables and strings (no
// offsets known).
#pragma once
#include "game/guest.h"

struct BwinStatusWindowRows {
};

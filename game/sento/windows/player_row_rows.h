// The rows of the player information row: its module data, tables and
// strings (no offsets known).
#pragma once
#include "game/guest.h"

struct BwinPlayerRowRows {
};

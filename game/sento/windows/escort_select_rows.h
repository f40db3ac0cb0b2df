// The rows of the escort selection window: its module data, tables and
// strings (no offsets known).
#pragma once
#include "game/guest.h"

struct BwinEscortSelectRows {
};

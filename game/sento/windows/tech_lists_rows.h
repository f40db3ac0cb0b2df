// The rows of the technique and charge-attack lists: its module data, tables
// and strings (no offsets known).
#pragma once
#include "game/guest.h"

struct BwinTechListRows {
};

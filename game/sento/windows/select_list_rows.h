// The rows of the selection list engine: its module data, tables and strings
// (no offsets known).
#pragma once
#include "game/guest.h"

struct BwinSelectListRows {
};

// The rows of the battle command menu: its module data, tables and strings
// (no offsets known).
#pragma once
#include "game/guest.h"

struct BwinCmdMenuRows {
};

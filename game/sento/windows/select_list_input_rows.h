// The rows of the selection lists' pad input: its module data, tables and
// strings (no offsets known).
#pragma once
#include "game/guest.h"

struct BwinSelectListInputRows {
};

// The rows of the selection list window frame: its module data, tables and
// strings (no offsets known).
#pragma once
#include "game/guest.h"

struct BwinSelectListFrameRows {
};

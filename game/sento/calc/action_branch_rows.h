// The rows of the action resolution: the charge attack and technique branches and their added effects: their functions (each named once; the offsets the
// images know are entered in game/dlls/dll_offsets.h), module data, tables
// and call words.
#pragma once
#include "game/guest.h"

struct CalcBranchRows {
};

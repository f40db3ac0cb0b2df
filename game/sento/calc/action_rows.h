// The rows of the action resolution: its entry and the weapon, item, defend, charge-up, swap, escape and no-action branches: their functions (each named once; the offsets the
// images know are entered in game/dlls/dll_offsets.h), module data, tables
// and call words.
#pragma once
#include "game/guest.h"

struct CalcActionRows {
    Off SK_ActionKeisan{"SK_ActionKeisan"};
};

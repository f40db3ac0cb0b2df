// The rows of the automatic equipment: its module data, tables, texts and call
// words (no offsets known).
#pragma once
#include "game/guest.h"

struct SubAutoEquipRows {
    // s32[8]: the candidate list tried at each order position, copied at
    // every call (the first two entries are then set from the choice).
    Off auto_order{"automatic equipment order table"};
};

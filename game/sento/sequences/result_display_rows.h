// The rows of the result sequence's battle windows, damage numbers,
// messages, status cures, placement, turning, fades, blur, shake and unit
// restore: its statics, tables and jump-table labels (no offsets known).
#pragma once
#include "game/guest.h"

struct SequenceResultDisplayRows {
};

// The rows of the charge script's unit hide and show, light, blur, movement,
// node, motion, hit effect, camera speed, wait and end commands: its
// statics, tables and jump-table labels (no offsets known).
#pragma once
#include "game/guest.h"

struct SequenceChargeUnitRows {
};

// The rows of the technique sequence's effect, camera, sound, light, blur
// and damage display commands: its statics, tables and jump-table labels (no
// offsets known).
#pragma once
#include "game/guest.h"

struct SequenceTechCommandRows {
};

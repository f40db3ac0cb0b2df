// The rows of the action-sequence frame: the enemy presentation-type check
// and the data-pack entry look-up: its functions (no offsets known), its
// statics and tables.
#pragma once
#include "game/guest.h"

struct SequenceFrameRows {
    Off SES_EnemyTypeCheck{"SES_EnemyTypeCheck"};
    Off SES_GetPackDataAdr{"SES_GetPackDataAdr"};
};

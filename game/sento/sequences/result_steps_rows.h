// The rows of the result sequence's step finish, step sound, effect rows,
// end wait, explosions, unit motion and hit spark: its statics, tables and
// jump-table labels (no offsets known).
#pragma once
#include "game/guest.h"

struct SequenceResultStepRows {
};

// The rows of the unit movement sequence with the swap of a unit's model:
// its functions (no offsets known), its statics and tables.
#pragma once
#include "game/guest.h"

struct SequenceMoveRows {
    Off SES_PlayMoveSeq{"SES_PlayMoveSeq"};
};

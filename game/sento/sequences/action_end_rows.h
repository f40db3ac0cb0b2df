// The rows of the action end sequence: its functions (no offsets known), its
// statics and tables.
#pragma once
#include "game/guest.h"

struct SequenceActionEndRows {
    Off SES_PlayActionEndSeq{"SES_PlayActionEndSeq"};
};

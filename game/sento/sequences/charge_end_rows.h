// The rows of the charge end sequence: its functions (no offsets known), its
// statics and tables.
#pragma once
#include "game/guest.h"

struct SequenceChargeEndRows {
    Off SES_PlayChargeEndSeq{"SES_PlayChargeEndSeq"};
};

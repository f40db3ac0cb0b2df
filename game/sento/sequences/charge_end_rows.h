// The rows of the charge end sequence: its functions (no offsets known), its
// statics and tables.
#pragma once
#include "game/guest.h"

struct SequenceChargeEndRows {
    Off SES_PlayChargeEndSeq{"SES_PlayChargeEndSeq"};
    // The charges 35, 36 and 39 used by a side (u8[2]: 0 the party, 1 the
    // enemies): the bit values 1, 2 and 4.
    Off SesChargeUseMarks{"SesChargeUseMarks"};
};

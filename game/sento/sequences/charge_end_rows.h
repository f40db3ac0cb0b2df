// The rows of the charge end sequence: its functions (no offsets known), its
// statics and tables.
#pragma once
#include "game/guest.h"

struct SequenceChargeEndRows {
    Off SES_PlayChargeEndSeq{"SES_PlayChargeEndSeq"};
    // Per unit (u8[11]): bit 0 set leaves the acting unit's motion alone when
    // the charge closes (possibly the charge sequence's or the presentation
    // control's per-unit bytes under another name).
    Off ChargeEndMotionKeep{"SES_PlayChargeEndSeq motion-keep bytes"};
    // Per unit (u8[11]): set to 1 when the close gives the acting unit its
    // stand motion.
    Off ChargeEndStandSet{"SES_PlayChargeEndSeq stand-set bytes"};
    // The charges 35, 36 and 39 used by a side (u8[2]: 0 the party, 1 the
    // enemies): bits 1, 2 and 4.
    Off SesChargeUseMarks{"SesChargeUseMarks"};
};

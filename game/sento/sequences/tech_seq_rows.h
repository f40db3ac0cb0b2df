// The rows of the technique sequence: its routine, the commands Setup,
// TechModel and End, the unit commands and the follow-up motions: its
// functions (no offsets known), its statics and tables.
#pragma once
#include "game/guest.h"

struct SequenceTechRows {
    Off SES_PlayTechSeq{"SES_PlayTechSeq"};

    // The f32 steps by which the script's clock goes on and its wait goes
    // down at every call.
    Off TechSeqClockStep{"TechSeqClockStep"};
    Off TechSeqWaitStep{"TechSeqWaitStep"};
};

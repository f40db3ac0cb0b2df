// The rows of the result sequence: its entry, dispatch, camera choice,
// defeat, reaction, analysis and wait bodies: its functions (no offsets
// known), its statics and tables.
#pragma once
#include "game/guest.h"

struct SequenceResultRows {
    Off SES_PlayResultSeq{"SES_PlayResultSeq"};
};

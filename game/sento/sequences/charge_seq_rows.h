// The rows of the charge sequence: its script interpreter, frame end and
// finish, and the commands Setup, Finish and UnitMotion: its functions (no
// offsets known), its statics and tables.
#pragma once
#include "game/guest.h"

struct SequenceChargeRows {
    Off SES_PlayChargeSeq{"SES_PlayChargeSeq"};
};

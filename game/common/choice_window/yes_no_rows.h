// The rows of the yes-no box: its module data and texts (no offsets known).
#pragma once
#include "game/guest.h"

struct YesNoDataRows {
    // u32 per message number: the questions.
    Off yesno_messages{"yes-no message table"};
    // u32 [6]: three answer pairs (the first answer of each first).
    Off yesno_choices{"yes-no choice table"};
};

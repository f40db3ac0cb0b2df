// The rows of the presentation step sequencer with its action-handler list
// and the units' refresh at play start: its functions (no offsets known),
// its statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackSequencerRows {
    Off SES_PlayMain{"SES_PlayMain"};
};

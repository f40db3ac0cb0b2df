// The rows of the initial game data load task and the map targets: its
// module data.
#pragma once
#include "game/guest.h"

struct TitleLoadTaskRows {
    // u8: the read request of the initial-data file, read back as a signed
    // byte.
    Off GlbLoadReadRequest{"initial-data read request"};
};

// The rows of the unit model callbacks: its functions (no offsets known),
// its statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackCallbackRows {
    Off SES_UnitModelCB{"SES_UnitModelCB"};
    Off SES_FunnelCB{"SES_FunnelCB"};
    Off SES_CommonModelCB{"SES_CommonModelCB"};
    Off SES_CommonModelAllCB{"SES_CommonModelAllCB"};
    Off SES_LookAtCB{"SES_LookAtCB"};

};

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

    // (shared with the common presentation assets of the battle-start load)
    // Per unit 0..10 the B3D model slot of the unit's common model, the
    // second model that stays below its body (u32[11]).
    Off SesUnitCommonModelSlot{"SesUnitCommonModelSlot"};
};

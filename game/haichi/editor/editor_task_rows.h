// The rows of the placement editor task: the call words of the start-up's
// calls into the global-data module and the map effects.
#pragma once
#include "game/guest.h"

struct HaichiTaskRows {
    Off jal_GLB_InitGlbData{"jal GLB_InitGlbData"};
    Off jal_GLB_LoadGlbData{"jal GLB_LoadGlbData"};
    Off jal_MEFFECT_Init{"jal MEFFECT_Init"};
};

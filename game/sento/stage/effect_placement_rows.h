// The rows of the effect element placement and follow callbacks: its
// functions (their offsets in game/dlls/dll_offsets.h), its module data,
// tables and call words.
#pragma once
#include "game/guest.h"

struct StagePlacementRows {
    Off SEF_UnitNodeFollowCB{"SEF_UnitNodeFollowCB"};
    Off SEF_FunnelFollowCB{"SEF_FunnelFollowCB"};
};

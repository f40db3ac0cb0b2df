// The rows of the marker walk: the walk panel, its row table and its
// sixteen value objects, and the entry float the walk keeps aside.
#pragma once
#include "game/guest.h"

struct HaichiMarkerWalkRows {
    Off walkpanel{"walk panel"};  // EditPanel: shows the entry while the player walks
    Off walkpanelrows{"walk panel rows"};
    // 16 EditPanel records: object k (1 to 16) at +48 (k - 1), its value at
    // +40 (+16 for the second direction).
    Off walkvalues{"walk panel value objects"};
    Off walksaved{"walk saved value"};  // f32: the entry's held float while walking
};

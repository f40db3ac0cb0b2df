// The rows of the map main state machine's routines that other areas of the
// map modules call.
#pragma once
#include "game/guest.h"

struct MapMainRows {
    Off CharaHaichiCheck{"CharaHaichiCheck"};
    Off CMMF_DoEvent_CheckItemBox{"CMMF_DoEvent_CheckItemBox"};
    Off MMSF_MapNameStart{"MMSF_MapNameStart"};
};

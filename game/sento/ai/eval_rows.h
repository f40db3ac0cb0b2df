// The rows of the enemy units' evaluation and their weapon, technique and
// charge-attack candidate lists: their functions and labels (each named
// once; the offsets the images know are entered in game/sento/sento_offsets.h),
// module data, tables and call words.
#pragma once
#include "game/guest.h"

struct AiEvalRows {
    Off BLGF_EvalTeki{"BLGF_EvalTeki"};
    Off BLGF_MakeWeaponList{"BLGF_MakeWeaponList"};
    Off BLGF_MakeTechnicList{"BLGF_MakeTechnicList"};
    Off BLGF_MakeChargeList{"BLGF_MakeChargeList"};
};

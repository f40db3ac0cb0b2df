// The rows of the random-order deciders, the searches with target tests and
// the first-fit pickers: their functions and labels (each named once; the
// offsets the images know are entered in game/dlls/dll_offsets.h), module
// data, tables and call words.
#pragma once
#include "game/guest.h"

struct AiDecideRows {
    Off BLGF_LogicRandomSelect4{"BLGF_LogicRandomSelect4"};
    Off BLGF_LogicRandomSelect3{"BLGF_LogicRandomSelect3"};
    Off BLGF_LogicWeaponCharge0{"BLGF_LogicWeaponCharge0"};
    Off BLGF_LogicWeaponCharge1{"BLGF_LogicWeaponCharge1"};
    Off BLGF_SearchTechnic{"BLGF_SearchTechnic"};
    Off BLGF_SearchCharge{"BLGF_SearchCharge"};
    Off BLGF_SelectWeapon{"BLGF_SelectWeapon"};
    Off BLGF_SelectTechnicTop{"BLGF_SelectTechnicTop"};
    Off BLGF_SelectCharge{"BLGF_SelectCharge"};
};

// The rows of the logic driver with its pattern dispatch and the charge
// logic: their functions and labels (each named once; the offsets the images
// know are entered in game/dlls/dll_offsets.h), module data, tables and call
// words.
#pragma once
#include "game/guest.h"

struct AiLogicRows {
    Off BLGF_LogicMain{"BLGF_LogicMain"};
    Off BLGF_LogicGetUsableCharge{"BLGF_LogicGetUsableCharge"};
    Off BLGF_LogicCharge{"BLGF_LogicCharge"};
};

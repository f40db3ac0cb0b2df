// The rows of the per-turn calculation and the confusion check with the
// automatic command choice: their functions and labels (each named once; the
// offsets the images know are entered in game/dlls/dll_offsets.h), module
// data, tables and call words.
#pragma once
#include "game/guest.h"

struct CalcTurnRows {
    Off SK_SentoKeisanMain{"SK_SentoKeisanMain"};
    Off SK_ConfusionCheck{"SK_ConfusionCheck"};
    Off SK_AutoCommandMake{"SK_AutoCommandMake"};
    // The battle main flow's shooting test of a charge attack (1 shooting).
    Off Sento_GetShagekiChk{"Sento_GetShagekiChk"};
    // The confusion state of the turn: the copy of the 12 commands taken
    // before any was replaced, and per unit whether its command was made by
    // the automatic command choice (u8[11]).
    Off SentoCommandSave{"SentoCommandSave"};
    Off SentoConfusionFlag{"SentoConfusionFlag"};
};

// The rows of the per-turn calculation and the confusion check with the
// automatic command choice: their functions and labels (each named once; the
// offsets the images know are entered in game/sento/sento_offsets.h), module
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
    // The confusion's constant tables: two rows of 3 bytes (row 0 the
    // party units 0-5, row 1 the enemies 6-10: byte 0 the keep threshold,
    // byte 1 the turn threshold, both against a draw of 0..127; byte 2 is
    // not read here), and the four command kinds (u8) the automatic
    // command's random order is shuffled from.
    Off SentoConfusionRate{"SentoConfusionRate"};
    Off SentoConfusionCmdOrder{"SentoConfusionCmdOrder"};
};

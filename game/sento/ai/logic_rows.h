// The rows of the logic driver with its pattern dispatch and the charge
// logic: their functions and labels (each named once; the offsets the images
// know are entered in game/sento/sento_offsets.h), module data, tables and call
// words.
#pragma once
#include "game/guest.h"

struct AiLogicRows {
    Off BLGF_LogicMain{"BLGF_LogicMain"};
    Off BLGF_LogicGetUsableCharge{"BLGF_LogicGetUsableCharge"};
    Off BLGF_LogicCharge{"BLGF_LogicCharge"};
    // Five u32 addresses indexed by logic kind 0-4: the first BlgfPatternRule
    // of that kind's pattern list (rules of 8 bytes, ended by routine -1).
    Off BlgfPatternListTbl{"pattern-list table"};
    // u32 code addresses of the pattern routines, indexed by a rule's
    // routine number; each is called (E, rule, C) -> 1 when it decided.
    Off BlgfPatternRoutineTbl{"pattern-routine table"};
    // Rows of four s8 indexed by charge mode (0-8 used): the charge-up
    // chance added each turn, the chance removed per level in the gauge, and
    // the low and high bounds of the level spent.
    Off BlgfChargeModeTbl{"charge-mode table"};
    // One s8 per logic kind 0-4 at a stride of 2 bytes: the chance in
    // percent that an enemy with nothing better to do defends rather than
    // charges up.
    Off BlgfDefendChanceTbl{"defend-chance table"};
};

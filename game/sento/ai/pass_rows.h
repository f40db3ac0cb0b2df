// The rows of the AI pass and its work area, the player units' evaluation,
// the target-rule indices, the command output and the AI's random draws and
// sorts: their functions and labels (each named once; the offsets the images
// know are entered in game/sento/sento_offsets.h), module data, tables and call
// words.
#pragma once
#include "game/guest.h"

struct AiPassRows {
    Off BLGF_BattleLogic{"BLGF_BattleLogic"};
    Off BLGF_BattleLogic2{"BLGF_BattleLogic2"};
    Off BLGF_EvalMikata{"BLGF_EvalMikata"};
    Off BLGF_EvalSenkyo{"BLGF_EvalSenkyo"};
    Off BLGF_SetSentoCommand{"BLGF_SetSentoCommand"};
    Off BLGF_InsSortS8{"BLGF_InsSortS8"};
    Off BLGF_InsSortS32{"BLGF_InsSortS32"};
    Off BLGF_Rand{"BLGF_Rand"};
    Off BLGF_PercentTest{"BLGF_PercentTest"};
};

// The rows of the boss scripts, the weighted command-class choice, the
// charge support patterns and the charge state test: their functions and
// labels (each named once; the offsets the images know are entered in
// game/dlls/dll_offsets.h), module data, tables and call words.
#pragma once
#include "game/guest.h"

struct AiPatternRows {
    Off BLGF_LogicBossScript{"BLGF_LogicBossScript"};
    Off BLGF_LogicBoss_EnemyToBoss{"BLGF_LogicBoss_EnemyToBoss"};
    Off BLGF_LogicBossSearchLabel{"BLGF_LogicBossSearchLabel"};
    Off BLGF_LogicWeightedSelect{"BLGF_LogicWeightedSelect"};
    Off BLGF_LogicChargeHealSelf{"BLGF_LogicChargeHealSelf"};
    Off BLGF_SelectSupportCharge{"BLGF_SelectSupportCharge"};
    Off BLGF_LogicChargeHealAlly{"BLGF_LogicChargeHealAlly"};
    Off BLGF_LogicSpendChargeAtLowHp{"BLGF_LogicSpendChargeAtLowHp"};
    Off BLGF_QueryChargeGrantState{"BLGF_QueryChargeGrantState"};
};

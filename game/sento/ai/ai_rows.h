// The rows of the enemy battle AI, which the battle and battle test images
// carry: the module data every step shares, and each group's rows.
#pragma once
#include "game/sento/ai/decide_rows.h"
#include "game/sento/ai/eval_rows.h"
#include "game/sento/ai/logic_rows.h"
#include "game/sento/ai/pass_rows.h"
#include "game/sento/ai/pattern_rows.h"
#include "game/sento/ai/revise_rows.h"
#include "game/sento/ai/support_rows.h"
#include "game/sento/ai/target_rows.h"

struct AiSharedRows {
    // The work pointer: the guest address of the current pass's BlgfWork,
    // stored by the two passes after the allocation and not cleared when
    // the block is released.
    Off BlgfWorkPtr{"BlgfWork pointer"};
    // The AI's memory that lives for the whole battle (BlgfLogicMemory),
    // and the charge-attack history kept beside it: a battle's first pass
    // clears the memory, which reaches over the history.
    Off BlgfLogicMemory{"BlgfLogicMemory"};
    Off BlgfChargeHistory{"BlgfChargeHistory"};
};

struct SentoAiRows : AiSharedRows, AiPassRows, AiTargetRows, AiEvalRows, AiReviseRows, AiLogicRows, AiPatternRows,
                     AiSupportRows, AiDecideRows {};

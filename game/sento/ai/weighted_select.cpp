// The weighted command-class choice.
#include "game/sento/ai/ai_funcs.h"

void BLGF_LogicWeightedSelect_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicWeightedSelect is not built yet");
}

SENTO_AI_REGISTER(weighted_select, "the weighted command-class choice", weighted_select_funcs);

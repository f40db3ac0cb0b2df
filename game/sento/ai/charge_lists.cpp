// The charge-attack candidate lists.
#include "game/sento/ai/ai_funcs.h"

void BLGF_MakeChargeList_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_MakeChargeList is not built yet");
}

SENTO_AI_REGISTER(charge_lists, "the charge-attack candidate lists", charge_lists_funcs);

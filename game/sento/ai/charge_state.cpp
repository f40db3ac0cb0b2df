// The charge state test.
#include "game/sento/ai/ai_funcs.h"

void BLGF_QueryChargeGrantState_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_QueryChargeGrantState is not built yet");
}

SENTO_AI_REGISTER(charge_state, "the charge state test", charge_state_funcs);

// The support technique target test.
#include "game/sento/ai/ai_funcs.h"

void BLGF_QueryTechnicTarget_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_QueryTechnicTarget is not built yet");
}

void BLGF_QueryChargeUpTarget_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_QueryChargeUpTarget is not built yet");
}

SENTO_AI_REGISTER(technique_target, "the support technique target test", technique_target_funcs);

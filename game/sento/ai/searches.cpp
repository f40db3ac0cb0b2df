// The technique and charge-attack searches with target tests.
#include "game/sento/ai/ai_funcs.h"

void BLGF_SearchTechnic_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_SearchTechnic is not built yet");
}

void BLGF_SearchCharge_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_SearchCharge is not built yet");
}

SENTO_AI_REGISTER(searches, "the technique and charge-attack searches with target tests", searches_funcs);

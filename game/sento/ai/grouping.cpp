// The technique and charge-attack groupings.
#include "game/sento/ai/ai_funcs.h"

void BLGF_QueryTechnicGroup_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_QueryTechnicGroup is not built yet");
}

void BLGF_QueryChargeGroup_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_QueryChargeGroup is not built yet");
}

void BLGF_QueryEffectKind_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_QueryEffectKind is not built yet");
}

SENTO_AI_REGISTER(grouping, "the technique and charge-attack groupings", grouping_funcs);

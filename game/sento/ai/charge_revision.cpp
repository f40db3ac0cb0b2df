// The charge-attack revision.
#include "game/sento/ai/ai_funcs.h"

void BLGF_LogicReviseMain_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicReviseMain is not built yet");
}

void BLGF_LogicRevise_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicRevise is not built yet");
}

void BLGF_LogicReviseCharge_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicReviseCharge is not built yet");
}

SENTO_AI_REGISTER(charge_revision, "the charge-attack revision", charge_revision_funcs);

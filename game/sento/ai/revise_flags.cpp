// The revise flags and the charge-attack target rule.
#include "game/sento/ai/ai_funcs.h"

void BLGF_LogicReviseClearFlag_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicReviseClearFlag is not built yet");
}

void BLGF_LogicReviseSetFlag_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicReviseSetFlag is not built yet");
}

void BLGF_LogicReviseTarget_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicReviseTarget is not built yet");
}

SENTO_AI_REGISTER(revise_flags, "the revise flags and the charge-attack target rule", revise_flags_funcs);

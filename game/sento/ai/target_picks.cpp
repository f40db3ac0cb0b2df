// The target picks.
#include "game/sento/ai/ai_funcs.h"

void BLGF_SetTargetRule_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_SetTargetRule is not built yet");
}

void BLGF_SetTargetArea_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_SetTargetArea is not built yet");
}

void BLGF_GetCommonTarget_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_GetCommonTarget is not built yet");
}

void BLGF_AddTargetState_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_AddTargetState is not built yet");
}

SENTO_AI_REGISTER(target_picks, "the target picks", target_picks_funcs);

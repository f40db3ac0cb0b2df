// The confused enemy's target change.
#include "game/sento/ai/ai_funcs.h"

void BLGF_LogicConfuseTarget_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicConfuseTarget is not built yet");
}

SENTO_AI_REGISTER(confuse_target, "the confused enemy's target change", confuse_target_funcs);

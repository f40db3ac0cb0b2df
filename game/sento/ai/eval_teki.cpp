// The enemy units' evaluation.
#include "game/sento/ai/ai_funcs.h"

void BLGF_EvalTeki_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_EvalTeki is not built yet");
}

SENTO_AI_REGISTER(eval_teki, "the enemy units' evaluation", eval_teki_funcs);

// The player units' evaluation.
#include "game/sento/ai/ai_funcs.h"

void BLGF_EvalMikata_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_EvalMikata is not built yet");
}

SENTO_AI_REGISTER(eval_mikata, "the player units' evaluation", eval_mikata_funcs);

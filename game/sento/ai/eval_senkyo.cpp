// The target-rule situation indices.
#include "game/sento/ai/ai_funcs.h"

void BLGF_EvalSenkyo_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_EvalSenkyo is not built yet");
}

SENTO_AI_REGISTER(eval_senkyo, "the target-rule situation indices", eval_senkyo_funcs);

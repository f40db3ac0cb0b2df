// The technique candidate lists.
#include "game/sento/ai/ai_funcs.h"

void BLGF_MakeTechnicList_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_MakeTechnicList is not built yet");
}

SENTO_AI_REGISTER(technique_lists, "the technique candidate lists", technique_lists_funcs);

// The logic driver and its pattern dispatch.
#include "game/sento/ai/ai_funcs.h"

void BLGF_LogicMain_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicMain is not built yet");
}

SENTO_AI_REGISTER(logic_main, "the logic driver and its pattern dispatch", logic_main_funcs);

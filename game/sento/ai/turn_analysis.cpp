// The turn command analysis.
#include "game/sento/ai/ai_funcs.h"

void BLGF_AnalyzeTurnCommand_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_AnalyzeTurnCommand is not built yet");
}

void BLGF_GetLogicNo_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_GetLogicNo is not built yet");
}

SENTO_AI_REGISTER(turn_analysis, "the turn command analysis", turn_analysis_funcs);

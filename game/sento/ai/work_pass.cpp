// The two AI passes over their work area.
#include "game/sento/ai/ai_funcs.h"

void BLGF_BattleLogic_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_BattleLogic is not built yet");
}

void BLGF_BattleLogic2_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_BattleLogic2 is not built yet");
}

SENTO_AI_REGISTER(work_pass, "the two AI passes over their work area", work_pass_funcs);

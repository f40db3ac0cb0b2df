// The charge logic.
#include "game/sento/ai/ai_funcs.h"

void BLGF_LogicGetUsableCharge_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicGetUsableCharge is not built yet");
}

void BLGF_LogicCharge_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicCharge is not built yet");
}

SENTO_AI_REGISTER(charge_logic, "the charge logic", charge_logic_funcs);

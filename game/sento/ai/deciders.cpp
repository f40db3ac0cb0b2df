// The random-order command deciders.
#include "game/sento/ai/ai_funcs.h"

void BLGF_LogicRandomSelect4_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicRandomSelect4 is not built yet");
}

void BLGF_LogicRandomSelect3_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicRandomSelect3 is not built yet");
}

void BLGF_LogicWeaponCharge0_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicWeaponCharge0 is not built yet");
}

void BLGF_LogicWeaponCharge1_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicWeaponCharge1 is not built yet");
}

SENTO_AI_REGISTER(deciders, "the random-order command deciders", deciders_funcs);

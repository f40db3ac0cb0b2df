// The first-fit weapon, technique and charge-attack pickers.
#include "game/sento/ai/ai_funcs.h"

void BLGF_SelectWeapon_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_SelectWeapon is not built yet");
}

void BLGF_SelectTechnicTop_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_SelectTechnicTop is not built yet");
}

void BLGF_SelectCharge_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_SelectCharge is not built yet");
}

SENTO_AI_REGISTER(pickers, "the first-fit weapon, technique and charge-attack pickers", pickers_funcs);

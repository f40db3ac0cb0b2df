// The charge support patterns.
#include "game/sento/ai/ai_funcs.h"

void BLGF_LogicChargeHealSelf_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicChargeHealSelf is not built yet");
}

void BLGF_SelectSupportCharge_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_SelectSupportCharge is not built yet");
}

void BLGF_LogicChargeHealAlly_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicChargeHealAlly is not built yet");
}

void BLGF_LogicSpendChargeAtLowHp_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicSpendChargeAtLowHp is not built yet");
}

SENTO_AI_REGISTER(charge_support, "the charge support patterns", charge_support_funcs);

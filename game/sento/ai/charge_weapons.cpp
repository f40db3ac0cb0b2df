// The charge-attack weapon by weapon group.
#include "game/sento/ai/ai_funcs.h"

void BLGF_LogicOrgBoneChargeWeapon_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicOrgBoneChargeWeapon is not built yet");
}

void BLGF_LogicGetOrgBoneChargeWeapon_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicGetOrgBoneChargeWeapon is not built yet");
}

SENTO_AI_REGISTER(charge_weapons, "the charge-attack weapon by weapon group", charge_weapons_funcs);

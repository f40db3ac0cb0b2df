// The weapon, technique and charge queries.
#include "game/sento/ai/ai_funcs.h"

void BLGF_GetTarget_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_GetTarget is not built yet");
}

void BLGF_QueryWeapon_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_QueryWeapon is not built yet");
}

void BLGF_QueryBullet_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_QueryBullet is not built yet");
}

void BLGF_GetTechnicCategory_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_GetTechnicCategory is not built yet");
}

void BLGF_GetTechnicAttckDamage_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_GetTechnicAttckDamage is not built yet");
}

void BLGF_GetChargeCategory_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_GetChargeCategory is not built yet");
}

void BLGF_QueryHistoryCharge_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_QueryHistoryCharge is not built yet");
}

void BLGF_QueryChargeCategory_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_QueryChargeCategory is not built yet");
}

SENTO_AI_REGISTER(queries, "the weapon, technique and charge queries", queries_funcs);

// The damage numbers.
#include "game/sento/stage/stage_funcs.h"

void SEF_DamageNumDisp_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_DamageNumDisp is not built yet");
}

void SEF_DamageNumMain_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_DamageNumMain is not built yet");
}

void SEF_AddTagOffset_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_AddTagOffset is not built yet");
}

void SEF_DamagePrimUse_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_DamagePrimUse is not built yet");
}

void SEF_DamagePrimFree_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_DamagePrimFree is not built yet");
}

void SEF_DamagePrimSearch_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_DamagePrimSearch is not built yet");
}

SENTO_STAGE_REGISTER(damage_numbers, "the damage numbers", damage_numbers_funcs);

// The presentation camera choice.
#include "game/sento/stage/stage_funcs.h"

void SEC_StartEnshutsuCamera_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_StartEnshutsuCamera is not built yet");
}

void SEC_DelRgstCamera_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_DelRgstCamera is not built yet");
}

void SEC_GetEnemyIdleCamera_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_GetEnemyIdleCamera is not built yet");
}

void SEC_GetEnemyActionCamera_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_GetEnemyActionCamera is not built yet");
}

void SEC_GetWeaponPairKind_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_GetWeaponPairKind is not built yet");
}

SENTO_STAGE_REGISTER(camera_choice, "the presentation camera choice", camera_choice_funcs);

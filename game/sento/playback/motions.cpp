// The motion choice and playback.
#include "game/sento/playback/playback_funcs.h"

void SES_SetMotion_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_SetMotion is not built yet");
}

void SES_StartMotion_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_StartMotion is not built yet");
}

void SES_PlayMotionAnim_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_PlayMotionAnim is not built yet");
}

void SES_NextMotionAnim_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_NextMotionAnim is not built yet");
}

void SES_SetMotionActive_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_SetMotionActive is not built yet");
}

void SES_GetEnemyModelKind_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_GetEnemyModelKind is not built yet");
}

SENTO_STAGE_REGISTER(motions, "the motion choice and playback", motions_funcs);

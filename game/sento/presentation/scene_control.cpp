// The presentation scene control.
#include "game/sento/presentation/present_funcs.h"

void SES_MainTaskStart_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_MainTaskStart is not built yet");
}

void SES_TaskStatGet_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_TaskStatGet is not built yet");
}

void SES_MainTaskEnd_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_MainTaskEnd is not built yet");
}

void SES_MainTaskEndCheck_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_MainTaskEndCheck is not built yet");
}

void SES_PlayStart_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_PlayStart is not built yet");
}

void SES_PlayStartBattle_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_PlayStartBattle is not built yet");
}

void SES_PlayStop_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_PlayStop is not built yet");
}

void SES_ActionStatGet_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_ActionStatGet is not built yet");
}

SENTO_STAGE_REGISTER(scene_control, "the presentation scene control", scene_control_funcs);

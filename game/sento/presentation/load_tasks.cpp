// The presentation data load tasks.
#include "game/sento/presentation/present_funcs.h"

void SES_BattleStartDataLoadTaskStart_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_BattleStartDataLoadTaskStart is not built yet");
}

void SES_BattleStartDataLoadEndCheck_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_BattleStartDataLoadEndCheck is not built yet");
}

void SES_BattleStartDataLoadTaskEnd_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_BattleStartDataLoadTaskEnd is not built yet");
}

void SES_KotaiDataLoadTaskStart_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_KotaiDataLoadTaskStart is not built yet");
}

void SES_KotaiDataLoadEndCheck_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_KotaiDataLoadEndCheck is not built yet");
}

void SES_KotaiDataLoadTaskEnd_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_KotaiDataLoadTaskEnd is not built yet");
}

void SES_EnshutsuSaiseDataLoadTaskStart_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_EnshutsuSaiseDataLoadTaskStart is not built yet");
}

void SES_EnshutsuSaiseDataLoadEndCheck_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_EnshutsuSaiseDataLoadEndCheck is not built yet");
}

void SES_EnshutsuSaiseDataLoadTaskEnd_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_EnshutsuSaiseDataLoadTaskEnd is not built yet");
}

void SES_WinningDataLoadTaskStart_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_WinningDataLoadTaskStart is not built yet");
}

void SES_WinningDataLoadEndCheck_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_WinningDataLoadEndCheck is not built yet");
}

void SES_WinningDataLoadTaskEnd_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_WinningDataLoadTaskEnd is not built yet");
}

SENTO_STAGE_REGISTER(load_tasks, "the presentation data load tasks", load_tasks_funcs);

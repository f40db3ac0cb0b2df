// The presentation manager: its operations, its task and the battle-data load task.
#include "game/sento/presentation/present_funcs.h"

void SEM_InitSentoEnshutsu_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEM_InitSentoEnshutsu is not built yet");
}

void SEM_LoadSentoData_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEM_LoadSentoData is not built yet");
}

void SEM_CheckEndLoadSentoData_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEM_CheckEndLoadSentoData is not built yet");
}

void SEM_LoadTurnKodo1Data_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEM_LoadTurnKodo1Data is not built yet");
}

void SEM_StartSentoEnshutsu_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEM_StartSentoEnshutsu is not built yet");
}

void SEM_PlaySentoEnshutsu_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEM_PlaySentoEnshutsu is not built yet");
}

void SEM_RestartPlaySentoEnshutsu_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEM_RestartPlaySentoEnshutsu is not built yet");
}

void SEM_StopSentoEnshutsu_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEM_StopSentoEnshutsu is not built yet");
}

void SEM_EndSentoEnshutsu_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEM_EndSentoEnshutsu is not built yet");
}

void SEM_CheckEndSentoEnshutsu_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEM_CheckEndSentoEnshutsu is not built yet");
}

void SEM_EndSentoEnshutsuCamera_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEM_EndSentoEnshutsuCamera is not built yet");
}

void SEM_GetSentoEnshutsuPlayStat_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEM_GetSentoEnshutsuPlayStat is not built yet");
}

void SEM_GetSentoEnshutsuPlayKomoku_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEM_GetSentoEnshutsuPlayKomoku is not built yet");
}

void SEM_StartCharaChange_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEM_StartCharaChange is not built yet");
}

void SEM_CheckEndCharaChange_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEM_CheckEndCharaChange is not built yet");
}

void SEM_KyoseiEndSentoEnshutsu_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEM_KyoseiEndSentoEnshutsu is not built yet");
}

void SEM_LoadSentoDataTask_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEM_LoadSentoDataTask is not built yet");
}

void SEM_EnshutsuMainTask_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEM_EnshutsuMainTask is not built yet");
}

SENTO_STAGE_REGISTER(manager, "the presentation manager: its operations, its task and the battle-data load task", manager_funcs);

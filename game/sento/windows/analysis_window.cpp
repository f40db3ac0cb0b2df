// The enemy analysis window.
#include "game/sento/windows/window_funcs.h"

void SNTANALYSE_Start_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTANALYSE_Start is not built yet");
}

void SNTANALYSEW_Init_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTANALYSEW_Init is not built yet");
}

void SNTANALYSEW_Open_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTANALYSEW_Open is not built yet");
}

void SNTANALYSEW_Reset_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTANALYSEW_Reset is not built yet");
}

void SNTANALYSEW_SetEnemyInfo_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTANALYSEW_SetEnemyInfo is not built yet");
}

void SNTANALYSEW_SetEnemyHP_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTANALYSEW_SetEnemyHP is not built yet");
}

void SNTANALYSEW_SetEnemyEN_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTANALYSEW_SetEnemyEN is not built yet");
}

void SNTANALYSEW_SetVREKStatus_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTANALYSEW_SetVREKStatus is not built yet");
}

void SNTANALYSEW_SetCharaStatus_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTANALYSEW_SetCharaStatus is not built yet");
}

void SNTANALYSEW_Updata_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTANALYSEW_Updata is not built yet");
}

void SNTANALYSEW_GetPaddata_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTANALYSEW_GetPaddata is not built yet");
}

void SNTANALYSEW_IsEnd_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTANALYSEW_IsEnd is not built yet");
}

void SNTANALYSEW_Close_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTANALYSEW_Close is not built yet");
}

void SNTANALYSEW_Task_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTANALYSEW_Task is not built yet");
}

void SNTANALYSEW_DrawInit_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTANALYSEW_DrawInit is not built yet");
}

void SNTANALYSEW_DrawTerm_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTANALYSEW_DrawTerm is not built yet");
}

void SNTANALYSEW_GetStepNum_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTANALYSEW_GetStepNum is not built yet");
}

void SNTANALYSEW_Draw_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTANALYSEW_Draw is not built yet");
}

void SNTANALYSEW_DrawEnemyInfo_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTANALYSEW_DrawEnemyInfo is not built yet");
}

BWIN_REGISTER(analysis_window, "the enemy analysis window", analysis_window_funcs);

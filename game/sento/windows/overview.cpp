// The all-unit overview mode.
#include "game/sento/windows/window_funcs.h"

void SNTALLW_Init_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTALLW_Init is not built yet");
}

void SNTALLW_Open_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTALLW_Open is not built yet");
}

void SNTALLW_Close_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTALLW_Close is not built yet");
}

void SNTALLW_IsEnd_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTALLW_IsEnd is not built yet");
}

void SNTALLW_GetPaddata_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTALLW_GetPaddata is not built yet");
}

void SNTALLW_SuspendON_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTALLW_SuspendON is not built yet");
}

void SNTALLW_SuspendOFF_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTALLW_SuspendOFF is not built yet");
}

void SNTALLW_CtrlTask_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTALLW_CtrlTask is not built yet");
}

void SNTALLW_OpenWindow_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTALLW_OpenWindow is not built yet");
}

void SNTALLW_WinTask_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTALLW_WinTask is not built yet");
}

void SNTALLW_DrawInit_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTALLW_DrawInit is not built yet");
}

void SNTALLW_Draw_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTALLW_Draw is not built yet");
}

void SNTALLW_DrawTerm_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTALLW_DrawTerm is not built yet");
}

void SNTALLW_GetStepNum_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTALLW_GetStepNum is not built yet");
}

BWIN_REGISTER(overview, "the all-unit overview mode", overview_funcs);

// The escort selection window.
#include "game/sento/windows/window_funcs.h"

void SNTKOEISELW_Init_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTKOEISELW_Init is not built yet");
}

void SNTKOEISELW_Open_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTKOEISELW_Open is not built yet");
}

void SNTKOEISELW_Task_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTKOEISELW_Task is not built yet");
}

void SNTKOEISELW_GetInfo_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTKOEISELW_GetInfo is not built yet");
}

void SNTKOEISELW_SuspendON_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTKOEISELW_SuspendON is not built yet");
}

void SNTKOEISELW_SuspendOFF_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTKOEISELW_SuspendOFF is not built yet");
}

void SNTKOEISELW_Close_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTKOEISELW_Close is not built yet");
}

void SNTKOEISELW_IsEnd_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTKOEISELW_IsEnd is not built yet");
}

void SNTKOEISELW_GetStepNum_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTKOEISELW_GetStepNum is not built yet");
}

void SNTKOEISELW_Draw_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTKOEISELW_Draw is not built yet");
}

BWIN_REGISTER(escort_select, "the escort selection window", escort_select_funcs);

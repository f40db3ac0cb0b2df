// The escort window.
#include "game/sento/windows/window_funcs.h"

void SNTKOEIW_Init_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTKOEIW_Init is not built yet");
}

void SNTKOEIW_Open_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTKOEIW_Open is not built yet");
}

void SNTKOEIW_Task_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTKOEIW_Task is not built yet");
}

void SNTKOEIW_SuspendON_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTKOEIW_SuspendON is not built yet");
}

void SNTKOEIW_SuspendOFF_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTKOEIW_SuspendOFF is not built yet");
}

void SNTKOEIW_Close_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTKOEIW_Close is not built yet");
}

void SNTKOEIW_IsEnd_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTKOEIW_IsEnd is not built yet");
}

void SNTKOEIW_SetSelectMark_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTKOEIW_SetSelectMark is not built yet");
}

void SNTKOEIW_ChangeCharge_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTKOEIW_ChangeCharge is not built yet");
}

void SNTKOEIW_IsEndChangeParam_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTKOEIW_IsEndChangeParam is not built yet");
}

void SNTKOEIW_UpdateCharaData_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTKOEIW_UpdateCharaData is not built yet");
}

void SNTKOEIW_DrawInit_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTKOEIW_DrawInit is not built yet");
}

void SNTKOEIW_DrawTerm_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTKOEIW_DrawTerm is not built yet");
}

void SNTKOEIW_Draw_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTKOEIW_Draw is not built yet");
}

BWIN_REGISTER(escort_window, "the escort window", escort_window_funcs);

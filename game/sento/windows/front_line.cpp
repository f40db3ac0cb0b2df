// The front-line window.
#include "game/sento/windows/window_funcs.h"

void SNTZENEIW_Init_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTZENEIW_Init is not built yet");
}

void SNTZENEIW_Open_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTZENEIW_Open is not built yet");
}

void SNTZENEIW_SuspendON_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTZENEIW_SuspendON is not built yet");
}

void SNTZENEIW_SuspendOFF_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTZENEIW_SuspendOFF is not built yet");
}

void SNTZENEIW_Close_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTZENEIW_Close is not built yet");
}

void SNTZENEIW_IsEnd_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTZENEIW_IsEnd is not built yet");
}

void SNTZENEIW_SetActive_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTZENEIW_SetActive is not built yet");
}

void SNTZENEIW_SetSelectMark_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTZENEIW_SetSelectMark is not built yet");
}

void SNTZENEIW_SetVREKStatus_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTZENEIW_SetVREKStatus is not built yet");
}

void SNTZENEIW_SetCharaStatus_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTZENEIW_SetCharaStatus is not built yet");
}

void SNTZENEIW_UpdateStatus_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTZENEIW_UpdateStatus is not built yet");
}

void SNTZENEIW_Task_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTZENEIW_Task is not built yet");
}

void SNTZENEIW_DrawInit_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTZENEIW_DrawInit is not built yet");
}

void SNTZENEIW_Draw_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTZENEIW_Draw is not built yet");
}

void SNTZENEIW_DrawTerm_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTZENEIW_DrawTerm is not built yet");
}

void SNTZENEIW_SetNumber_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTZENEIW_SetNumber is not built yet");
}

BWIN_REGISTER(front_line, "the front-line window", front_line_funcs);

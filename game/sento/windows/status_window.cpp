// The status window.
#include "game/sento/windows/window_funcs.h"

void SNTSTW_Init_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTSTW_Init is not built yet");
}

void SNTSTW_Open_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTSTW_Open is not built yet");
}

void SNTSTW_Reset_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTSTW_Reset is not built yet");
}

void SNTSTW_SuspendON_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTSTW_SuspendON is not built yet");
}

void SNTSTW_SuspendOFF_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTSTW_SuspendOFF is not built yet");
}

void SNTSTW_Close_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTSTW_Close is not built yet");
}

void SNTSTW_IsEnd_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTSTW_IsEnd is not built yet");
}

void SNTSTW_HideStatus_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTSTW_HideStatus is not built yet");
}

void SNTSTW_ShowStatus_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTSTW_ShowStatus is not built yet");
}

void SNTSTW_SetVREKStatus_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTSTW_SetVREKStatus is not built yet");
}

void SNTSTW_UpdateStatus_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTSTW_UpdateStatus is not built yet");
}

void SNTSTW_UpdateStatus2_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTSTW_UpdateStatus2 is not built yet");
}

void SNTSTW_Task_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTSTW_Task is not built yet");
}

void SNTSTW_DrawInit_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTSTW_DrawInit is not built yet");
}

void SNTSTW_Draw_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTSTW_Draw is not built yet");
}

BWIN_REGISTER(status_window, "the status window", status_window_funcs);

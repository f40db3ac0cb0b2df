// The enemy window.
#include "game/sento/windows/window_funcs.h"

void MakeTekiHenkanIdxTbl_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "MakeTekiHenkanIdxTbl is not built yet");
}

void SNTTEKIW_Init_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTTEKIW_Init is not built yet");
}

void SNTTEKIW_Open_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTTEKIW_Open is not built yet");
}

void SNTEKIW_SuspendON_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTEKIW_SuspendON is not built yet");
}

void SNTTEKIW_SuspendOFF_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTTEKIW_SuspendOFF is not built yet");
}

void SNTTEKIW_Close_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTTEKIW_Close is not built yet");
}

void SNTTEKIW_IsEnd_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTTEKIW_IsEnd is not built yet");
}

void SNTTEKIW_Task_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTTEKIW_Task is not built yet");
}

void SNTTEKIW_Draw_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTTEKIW_Draw is not built yet");
}

void SNTTEKIW_GetStepNum_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTTEKIW_GetStepNum is not built yet");
}

BWIN_REGISTER(enemy_window, "the enemy window", enemy_window_funcs);

// The battle command menu.
#include "game/sento/windows/window_funcs.h"

void SNTCMD_Init_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTCMD_Init is not built yet");
}

void SNTCMD_Open_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTCMD_Open is not built yet");
}

void SNTCMD_Task_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTCMD_Task is not built yet");
}

void SNTCMD_GetInfo_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTCMD_GetInfo is not built yet");
}

void SNTCMD_SuspendON_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTCMD_SuspendON is not built yet");
}

void SNTCMD_SuspendOFF_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTCMD_SuspendOFF is not built yet");
}

void SNTCMD_DispON_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTCMD_DispON is not built yet");
}

void SNTCMD_DispOFF_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTCMD_DispOFF is not built yet");
}

void SNTCMD_Close_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTCMD_Close is not built yet");
}

void SNTCMD_IsEnd_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTCMD_IsEnd is not built yet");
}

void SNTCMD_DrawInit_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTCMD_DrawInit is not built yet");
}

void SNTCMD_GetStepNum_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTCMD_GetStepNum is not built yet");
}

void SNTCMD_Step_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTCMD_Step is not built yet");
}

void SNTCMD_DrawTerm_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTCMD_DrawTerm is not built yet");
}

void SNTCMD_Draw_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTCMD_Draw is not built yet");
}

void SNTCMD_GetSlidePos_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTCMD_GetSlidePos is not built yet");
}

void SNTCMD_GetPagePos_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTCMD_GetPagePos is not built yet");
}

BWIN_REGISTER(command_menu, "the battle command menu", command_menu_funcs);

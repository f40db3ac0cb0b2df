// The selection list engine.
#include "game/sento/windows/window_funcs.h"

void SELLIST_BukiSuspendON_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_BukiSuspendON is not built yet");
}

void SELLIST_BukiSuspendOFF_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_BukiSuspendOFF is not built yet");
}

void SELLIST_BukiDispON_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_BukiDispON is not built yet");
}

void SELLIST_BukiDispOFF_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_BukiDispOFF is not built yet");
}

void SELLIST_BukiClose_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_BukiClose is not built yet");
}

void SELLIST_BukiIsEnd_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_BukiIsEnd is not built yet");
}

void SELLIST_BukiGetInfo_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_BukiGetInfo is not built yet");
}

void SELLIST_ItemSuspendON_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_ItemSuspendON is not built yet");
}

void SELLIST_ItemSuspendOFF_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_ItemSuspendOFF is not built yet");
}

void SELLIST_ItemDispON_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_ItemDispON is not built yet");
}

void SELLIST_ItemDispOFF_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_ItemDispOFF is not built yet");
}

void SELLIST_ItemClose_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_ItemClose is not built yet");
}

void SELLIST_ItemIsEnd_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_ItemIsEnd is not built yet");
}

void SELLIST_ItemGetInfo_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_ItemGetInfo is not built yet");
}

void SELLIST_TechnicSuspendON_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_TechnicSuspendON is not built yet");
}

void SELLIST_TechnicSuspendOFF_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_TechnicSuspendOFF is not built yet");
}

void SELLIST_TechnicDispON_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_TechnicDispON is not built yet");
}

void SELLIST_TechnicDispOFF_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_TechnicDispOFF is not built yet");
}

void SELLIST_TechnicClose_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_TechnicClose is not built yet");
}

void SELLIST_TechnicIsEnd_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_TechnicIsEnd is not built yet");
}

void SELLIST_TechnicGetInfo_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_TechnicGetInfo is not built yet");
}

void SELLIST_ChargeSuspendON_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_ChargeSuspendON is not built yet");
}

void SELLIST_ChargeSuspendOFF_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_ChargeSuspendOFF is not built yet");
}

void SELLIST_ChargeDispON_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_ChargeDispON is not built yet");
}

void SELLIST_ChargeDispOFF_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_ChargeDispOFF is not built yet");
}

void SELLIST_ChargeClose_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_ChargeClose is not built yet");
}

void SELLIST_ChargeIsEnd_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_ChargeIsEnd is not built yet");
}

void SELLIST_ChargeGetInfo_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_ChargeGetInfo is not built yet");
}

void SELLIST_CmnSuspendON_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_CmnSuspendON is not built yet");
}

void SELLIST_CmnSuspendOFF_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_CmnSuspendOFF is not built yet");
}

void SELLIST_CmnDispON_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_CmnDispON is not built yet");
}

void SELLIST_CmnDispOFF_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_CmnDispOFF is not built yet");
}

void SELLIST_CmnClose_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_CmnClose is not built yet");
}

void SELLIST_CmnIsEnd_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_CmnIsEnd is not built yet");
}

void SELLIST_CmnGetInfo_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_CmnGetInfo is not built yet");
}

void SELLIST_Init_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_Init is not built yet");
}

void SELLIST_InitCursor_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_InitCursor is not built yet");
}

void SELLIST_GetAnimSteps_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_GetAnimSteps is not built yet");
}

void SELLIST_UpdateAnim_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_UpdateAnim is not built yet");
}

void SELLIST_Release_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_Release is not built yet");
}

BWIN_REGISTER(select_list, "the selection list engine", select_list_funcs);

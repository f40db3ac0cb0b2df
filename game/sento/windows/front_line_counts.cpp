// The front-line window's counts and swap.
#include "game/sento/windows/window_funcs.h"

void SNTZENEIW_ChangeHP_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTZENEIW_ChangeHP is not built yet");
}

void SNTZENEIW_ChangeTP_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTZENEIW_ChangeTP is not built yet");
}

void SNTZENEIW_ChangeCharge_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTZENEIW_ChangeCharge is not built yet");
}

void SNTZENEIW_IsEndChangeParam_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTZENEIW_IsEndChangeParam is not built yet");
}

void SNTZENEIW_Kotai_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTZENEIW_Kotai is not built yet");
}

void SNTZENEIW_IsEndKotai_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTZENEIW_IsEndKotai is not built yet");
}

void SNTZENEIW_GetCountFrames_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTZENEIW_GetCountFrames is not built yet");
}

void SNTZENEIW_GetOutPosY_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTZENEIW_GetOutPosY is not built yet");
}

void SNTZENEIW_GetInPosY_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTZENEIW_GetInPosY is not built yet");
}

BWIN_REGISTER(front_line_counts, "the front-line window's counts and swap", front_line_counts_funcs);

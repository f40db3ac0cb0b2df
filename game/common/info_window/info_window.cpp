// The information message window.
#include "game/common/info_window/info_window.h"

void INFOW_Init_body(EeCtx* c, const InfoWinLayout& L) {
    (void)L;
    rt_fatal(c, "INFOW_Init is not built yet");
}

void INFOW_Open_body(EeCtx* c, const InfoWinLayout& L) {
    (void)L;
    rt_fatal(c, "INFOW_Open is not built yet");
}

void INFOW_Reset_body(EeCtx* c, const InfoWinLayout& L) {
    (void)L;
    rt_fatal(c, "INFOW_Reset is not built yet");
}

void INFOW_SuspendON_body(EeCtx* c, const InfoWinLayout& L) {
    (void)L;
    rt_fatal(c, "INFOW_SuspendON is not built yet");
}

void INFOW_SuspendOFF_body(EeCtx* c, const InfoWinLayout& L) {
    (void)L;
    rt_fatal(c, "INFOW_SuspendOFF is not built yet");
}

void INFOW_ChangeMessage_body(EeCtx* c, const InfoWinLayout& L) {
    (void)L;
    rt_fatal(c, "INFOW_ChangeMessage is not built yet");
}

void INFOW_SetDamageMessage_body(EeCtx* c, const InfoWinLayout& L) {
    (void)L;
    rt_fatal(c, "INFOW_SetDamageMessage is not built yet");
}

void INFOW_Close_body(EeCtx* c, const InfoWinLayout& L) {
    (void)L;
    rt_fatal(c, "INFOW_Close is not built yet");
}

void INFOW_IsEnd_body(EeCtx* c, const InfoWinLayout& L) {
    (void)L;
    rt_fatal(c, "INFOW_IsEnd is not built yet");
}

void INFOW_Task_body(EeCtx* c, const InfoWinLayout& L) {
    (void)L;
    rt_fatal(c, "INFOW_Task is not built yet");
}

void INFOW_DrawInit_body(EeCtx* c, const InfoWinLayout& L) {
    (void)L;
    rt_fatal(c, "INFOW_DrawInit is not built yet");
}

void INFOW_Draw_body(EeCtx* c, const InfoWinLayout& L) {
    (void)L;
    rt_fatal(c, "INFOW_Draw is not built yet");
}

void INFOW_DrawDataUnlink_body(EeCtx* c, const InfoWinLayout& L) {
    (void)L;
    rt_fatal(c, "INFOW_DrawDataUnlink is not built yet");
}

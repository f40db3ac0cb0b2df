// The game-over sequence.
#include "game/sento/flow/flow_funcs.h"

void GAMEOVER_Init_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "GAMEOVER_Init is not built yet");
}

void GAMEOVER_Start_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "GAMEOVER_Start is not built yet");
}

void GAMEOVER_IsEnd_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "GAMEOVER_IsEnd is not built yet");
}

void GAMEOVER_End_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "GAMEOVER_End is not built yet");
}

void GAMEOVER_Task_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "GAMEOVER_Task is not built yet");
}

void GAMEOVER_Draw_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "GAMEOVER_Draw is not built yet");
}

void GAMEOVER_DrawInit_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "GAMEOVER_DrawInit is not built yet");
}

void GAMEOVER_Release_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "GAMEOVER_Release is not built yet");
}

void GAMEOVER_BrightenLevel_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "GAMEOVER_BrightenLevel is not built yet");
}

void GAMEOVER_FadeInAlpha_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "GAMEOVER_FadeInAlpha is not built yet");
}

void GAMEOVER_FadeOutAlpha_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "GAMEOVER_FadeOutAlpha is not built yet");
}

void GAMEOVER_ZoomInScale_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "GAMEOVER_ZoomInScale is not built yet");
}

void GAMEOVER_ZoomOutScale_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "GAMEOVER_ZoomOutScale is not built yet");
}

SFLOW_REGISTER(game_over, "the game-over sequence", game_over_funcs);

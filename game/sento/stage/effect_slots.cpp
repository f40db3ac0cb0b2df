// The effect slots, their id sets and the effect step.
#include "game/sento/stage/stage_funcs.h"

void SEF_Init_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_Init is not built yet");
}

void SEF_FuncRgst_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_FuncRgst is not built yet");
}

void SEF_FuncRgst2_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_FuncRgst2 is not built yet");
}

void SEF_FuncDelete_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_FuncDelete is not built yet");
}

void SEF_GetStat_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_GetStat is not built yet");
}

void SEF_GetWorkPtr_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_GetWorkPtr is not built yet");
}

void SEF_Main_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_Main is not built yet");
}

void SEF_ModelSlotUse_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_ModelSlotUse is not built yet");
}

void SEF_ModelSlotFree_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_ModelSlotFree is not built yet");
}

void SEF_ModelSlotSearch_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_ModelSlotSearch is not built yet");
}

void SEF_AnimSlotUse_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_AnimSlotUse is not built yet");
}

void SEF_AnimSlotFree_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_AnimSlotFree is not built yet");
}

void SEF_AnimSlotSearch_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_AnimSlotSearch is not built yet");
}

void SEF_TexDictSlotUse_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_TexDictSlotUse is not built yet");
}

void SEF_TexDictSlotFree_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_TexDictSlotFree is not built yet");
}

void SEF_TexDictSlotSearch_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_TexDictSlotSearch is not built yet");
}

void SEF_PtclSlotUse_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_PtclSlotUse is not built yet");
}

void SEF_PtclSlotFree_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_PtclSlotFree is not built yet");
}

void SEF_PtclSlotSearch_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_PtclSlotSearch is not built yet");
}

SENTO_STAGE_REGISTER(effect_slots, "the effect slots, their id sets and the effect step", effect_slots_funcs);

// The battle results window.
#include "game/sento/flow/flow_funcs.h"

void SNTEND_Init_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "SNTEND_Init is not built yet");
}

void SNTEND_Start_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "SNTEND_Start is not built yet");
}

void SNTEND_IsEnd_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "SNTEND_IsEnd is not built yet");
}

void SNTEND_ResultTask_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "SNTEND_ResultTask is not built yet");
}

void SNTEND_CountExp_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "SNTEND_CountExp is not built yet");
}

void SNTEND_CountMoney_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "SNTEND_CountMoney is not built yet");
}

void SNTEND_SkipExpCount_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "SNTEND_SkipExpCount is not built yet");
}

void SNTEND_SkipMoneyCount_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "SNTEND_SkipMoneyCount is not built yet");
}

void SNTEND_GetCountFrames_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "SNTEND_GetCountFrames is not built yet");
}

SFLOW_REGISTER(results_window, "the battle results window", results_window_funcs);

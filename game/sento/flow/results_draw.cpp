// The battle results drawing.
#include "game/sento/flow/flow_funcs.h"

void SNTEND_DrawInit_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "SNTEND_DrawInit is not built yet");
}

void SNTEND_DrawText_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "SNTEND_DrawText is not built yet");
}

void SNTEND_DrawMember_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "SNTEND_DrawMember is not built yet");
}

void SNTEND_LevelUpEffect_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "SNTEND_LevelUpEffect is not built yet");
}

void SNTEND_DrawRelease_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "SNTEND_DrawRelease is not built yet");
}

SFLOW_REGISTER(results_draw, "the battle results drawing", results_draw_funcs);

// The effect element keys, fades and commands.
#include "game/sento/stage/stage_funcs.h"

void SEF_UVScrollRgst_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_UVScrollRgst is not built yet");
}

void SEF_UVScrollMain_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_UVScrollMain is not built yet");
}

void SEF_NodeScaleRgst_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_NodeScaleRgst is not built yet");
}

void SEF_NodeScaleMain_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_NodeScaleMain is not built yet");
}

void SEF_AlphaFadeRgst_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_AlphaFadeRgst is not built yet");
}

void SEF_AlphaFadeMain_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_AlphaFadeMain is not built yet");
}

void SEF_ElementDrawCB_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_ElementDrawCB is not built yet");
}

SENTO_STAGE_REGISTER(effect_keys, "the effect element keys, fades and commands", effect_keys_funcs);

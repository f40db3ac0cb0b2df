// The effect programs.
#include "game/sento/stage/stage_funcs.h"

void sef_effectMain_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "sef_effectMain is not built yet");
}

void SEF_ElementRgst_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_ElementRgst is not built yet");
}

void SEF_GetPackDataAdr_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_GetPackDataAdr is not built yet");
}

SENTO_STAGE_REGISTER(effect_programs, "the effect programs", effect_programs_funcs);

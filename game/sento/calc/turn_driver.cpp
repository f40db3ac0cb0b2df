// The per-turn calculation.
#include "game/sento/calc/calc_funcs.h"

void SK_SentoKeisanMain_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SK_SentoKeisanMain is not built yet");
}

SENTO_CALC_REGISTER(turn_driver, "the per-turn calculation", turn_driver_funcs);

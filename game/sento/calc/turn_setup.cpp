// The turn set-up and end check.
#include "game/sento/calc/calc_funcs.h"

void SK_KekkaInit_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SK_KekkaInit");
}

void SK_SentoEndCheck_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SK_SentoEndCheck");
}

void SK_JyotaiFlagMake_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SK_JyotaiFlagMake");
}

SENTO_CALC_REGISTER(turn_setup, "the turn set-up and end check", turn_setup_funcs);

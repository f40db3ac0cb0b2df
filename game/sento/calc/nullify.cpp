// The attack nullification checks.
#include "game/sento/calc/calc_funcs.h"

void SK_MukoCheck1_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SK_MukoCheck1");
}

void SK_MukoCheck2_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SK_MukoCheck2");
}

void SK_MukoCheck4_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SK_MukoCheck4");
}

void SK_MukoCheck8_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SK_MukoCheck8");
}

SENTO_CALC_REGISTER(nullify, "the attack nullification checks", nullify_funcs);

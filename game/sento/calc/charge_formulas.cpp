// The charge attack formulas.
#include "game/sento/calc/calc_funcs.h"

void SK_ChargeJyotaiKeisan_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SK_ChargeJyotaiKeisan");
}

void SK_ChargeKogekiKeisan_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SK_ChargeKogekiKeisan");
}

SENTO_CALC_REGISTER(charge_formulas, "the charge attack formulas", charge_formulas_funcs);

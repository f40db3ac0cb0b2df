// The technique formulas.
#include "game/sento/calc/calc_funcs.h"

void SK_TechKoukaKeisan_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SK_TechKoukaKeisan");
}

void SK_TechJyotaiKeisan_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SK_TechJyotaiKeisan");
}

SENTO_CALC_REGISTER(tech_formulas, "the technique formulas", tech_formulas_funcs);

// The action resolution.
#include "game/sento/calc/calc_funcs.h"

void SK_ActionKeisan_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SK_ActionKeisan");
}

SENTO_CALC_REGISTER(action, "the action resolution", action_funcs);

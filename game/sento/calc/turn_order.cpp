// The turn order.
#include "game/sento/calc/calc_funcs.h"

void SK_TurnUserMake_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SK_TurnUserMake");
}

SENTO_CALC_REGISTER(turn_order, "the turn order", turn_order_funcs);

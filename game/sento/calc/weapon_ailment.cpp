// The weapon added ailment.
#include "game/sento/calc/calc_funcs.h"

void SK_WeaponJyotaiKeisan_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SK_WeaponJyotaiKeisan");
}

SENTO_CALC_REGISTER(weapon_ailment, "the weapon added ailment", weapon_ailment_funcs);

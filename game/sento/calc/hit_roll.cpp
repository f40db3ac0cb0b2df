// The hit and damage roll.
#include "game/sento/calc/calc_funcs.h"

void SK_KogekiKeisan_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SK_KogekiKeisan");
}

void SK_DamageHosei_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SK_DamageHosei");
}

void SK_ShagekiWeaponCheck_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SK_ShagekiWeaponCheck");
}

SENTO_CALC_REGISTER(hit_roll, "the hit and damage roll", hit_roll_funcs);

// Weapon type records and attack classes.
#include "game/sento/calc/calc_funcs.h"

void SK_WeaponTypeSet_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SK_WeaponTypeSet");
}

void SK_ChargeTypeCheck_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SK_ChargeTypeCheck");
}

void SK_GetCancelEnemy_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SK_GetCancelEnemy");
}

void SK_GetChargeEnemy_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SK_GetChargeEnemy");
}

SENTO_CALC_REGISTER(weapon_types, "weapon type records and attack classes", weapon_types_funcs);

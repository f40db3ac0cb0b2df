// The weapon kind tables.
#include "game/sento/playback/playback_funcs.h"

void SES_WeaponKindCheck_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_WeaponKindCheck is not built yet");
}

void SES_GetWeaponMotionNo_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_GetWeaponMotionNo is not built yet");
}

SENTO_STAGE_REGISTER(weapon_kinds, "the weapon kind tables", weapon_kinds_funcs);

// The weapon display on the units.
#include "game/sento/stage/stage_funcs.h"

void SEF_WeaponDispCustomVREK_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_WeaponDispCustomVREK is not built yet");
}

void SEF_WeaponEraseCustomVREK_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_WeaponEraseCustomVREK is not built yet");
}

void SEF_WeaponDispChange_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_WeaponDispChange is not built yet");
}

void SEF_WeaponChangeEnemyVREK_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_WeaponChangeEnemyVREK is not built yet");
}

void SEF_WeaponEraseEnemyVREK_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_WeaponEraseEnemyVREK is not built yet");
}

void SEF_SetWeaponLocasDispCB_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_SetWeaponLocasDispCB is not built yet");
}

void SEF_WeaponLocasDispStart_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_WeaponLocasDispStart is not built yet");
}

void SEF_WeaponLocasDispEnd_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_WeaponLocasDispEnd is not built yet");
}

void SEF_WeaponFadeMain_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_WeaponFadeMain is not built yet");
}

SENTO_STAGE_REGISTER(weapon_display, "the weapon display on the units", weapon_display_funcs);

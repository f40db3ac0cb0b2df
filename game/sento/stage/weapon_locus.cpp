// The weapon locus drawing.
#include "game/sento/stage/stage_funcs.h"

void SEF_WeaponLocasDraw_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_WeaponLocasDraw is not built yet");
}

void SEF_LocasPrimUse_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_LocasPrimUse is not built yet");
}

void SEF_LocasPrimFree_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_LocasPrimFree is not built yet");
}

void SEF_LocasPrimSearch_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_LocasPrimSearch is not built yet");
}

SENTO_STAGE_REGISTER(weapon_locus, "the weapon locus drawing", weapon_locus_funcs);

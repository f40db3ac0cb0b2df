// The weapon candidate lists.
#include "game/sento/ai/ai_funcs.h"

void BLGF_MakeWeaponList_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_MakeWeaponList is not built yet");
}

SENTO_AI_REGISTER(weapon_lists, "the weapon candidate lists", weapon_lists_funcs);

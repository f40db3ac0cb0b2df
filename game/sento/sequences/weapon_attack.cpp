// The weapon attack sequence.
#include "game/sento/sequences/sequence_funcs.h"

void SES_PlayWeaponAttackSeq_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_PlayWeaponAttackSeq is not built yet");
}

SENTO_STAGE_REGISTER(weapon_attack, "the weapon attack sequence", weapon_attack_funcs);

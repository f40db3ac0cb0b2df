// The action-sequence frame: the enemy presentation-type check and the data-pack entry look-up.
#include "game/sento/sequences/sequence_funcs.h"

void SES_EnemyTypeCheck_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_EnemyTypeCheck is not built yet");
}

void SES_GetPackDataAdr_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_GetPackDataAdr is not built yet");
}

SENTO_STAGE_REGISTER(seq_frame, "the action-sequence frame: the enemy presentation-type check and the data-pack entry look-up", seq_frame_funcs);

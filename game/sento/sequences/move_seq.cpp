// The unit movement sequence with the swap of a unit's model.
#include "game/sento/sequences/sequence_funcs.h"

void SES_PlayMoveSeq_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_PlayMoveSeq is not built yet");
}

SENTO_STAGE_REGISTER(move_seq, "the unit movement sequence with the swap of a unit's model", move_seq_funcs);

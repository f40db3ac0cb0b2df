// The action end sequence.
#include "game/sento/sequences/sequence_funcs.h"

void SES_PlayActionEndSeq_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_PlayActionEndSeq is not built yet");
}

SENTO_STAGE_REGISTER(action_end, "the action end sequence", action_end_funcs);

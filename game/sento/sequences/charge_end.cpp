// The charge end sequence.
#include "game/sento/sequences/sequence_funcs.h"

void SES_PlayChargeEndSeq_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_PlayChargeEndSeq is not built yet");
}

SENTO_STAGE_REGISTER(charge_end, "the charge end sequence", charge_end_funcs);

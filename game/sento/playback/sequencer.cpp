// The presentation step sequencer with its action-handler list and the units' refresh at play start.
#include "game/sento/playback/playback_funcs.h"

void SES_PlayMain_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_PlayMain is not built yet");
}

SENTO_STAGE_REGISTER(sequencer, "the presentation step sequencer with its action-handler list and the units' refresh at play start", sequencer_funcs);

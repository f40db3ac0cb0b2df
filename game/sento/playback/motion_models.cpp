// The motion models and their switching.
#include "game/sento/playback/playback_funcs.h"

void SES_ChangeHandModel_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_ChangeHandModel is not built yet");
}

SENTO_STAGE_REGISTER(motion_models, "the motion models and their switching", motion_models_funcs);

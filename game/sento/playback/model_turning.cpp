// The unit models' turning and fading.
#include "game/sento/playback/playback_funcs.h"

void SES_ModelRotateMain_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_ModelRotateMain is not built yet");
}

void SES_ModelFadeMain_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_ModelFadeMain is not built yet");
}

SENTO_STAGE_REGISTER(model_turning, "the unit models' turning and fading", model_turning_funcs);

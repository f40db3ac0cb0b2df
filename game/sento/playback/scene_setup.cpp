// The scene set-up of the unit models and the light filter.
#include "game/sento/playback/playback_funcs.h"

void SES_InitSceneUnits_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_InitSceneUnits is not built yet");
}

SENTO_STAGE_REGISTER(scene_setup, "the scene set-up of the unit models and the light filter", scene_setup_funcs);

// The per-frame motion time of the unit models.
#include "game/sento/playback/playback_funcs.h"

void SES_MotionAnimMain_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_MotionAnimMain is not built yet");
}

SENTO_STAGE_REGISTER(motion_time, "the per-frame motion time of the unit models", motion_time_funcs);

// The motion-set builders.
#include "game/sento/playback/playback_funcs.h"

void SES_MakeMotionSet_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_MakeMotionSet is not built yet");
}

void SES_MakeSpecialMotionSet_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_MakeSpecialMotionSet is not built yet");
}

SENTO_STAGE_REGISTER(motion_sets, "the motion-set builders", motion_sets_funcs);

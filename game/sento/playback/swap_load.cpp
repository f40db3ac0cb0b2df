// The unit-swap presentation data load task.
#include "game/sento/playback/playback_funcs.h"

void SES_KotaiDataLoadTask_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_KotaiDataLoadTask is not built yet");
}

SENTO_STAGE_REGISTER(swap_load, "the unit-swap presentation data load task", swap_load_funcs);

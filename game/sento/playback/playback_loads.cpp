// The playback and victory data load tasks.
#include "game/sento/playback/playback_funcs.h"

void SES_EnshutsuSaiseDataLoadTask_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_EnshutsuSaiseDataLoadTask is not built yet");
}

void SES_WinningDataLoadTask_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_WinningDataLoadTask is not built yet");
}

SENTO_STAGE_REGISTER(playback_loads, "the playback and victory data load tasks", playback_loads_funcs);

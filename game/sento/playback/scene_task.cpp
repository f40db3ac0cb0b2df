// The presentation scene task.
#include "game/sento/playback/playback_funcs.h"

void SES_SceneTask_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_SceneTask is not built yet");
}

SENTO_STAGE_REGISTER(scene_task, "the presentation scene task", scene_task_funcs);

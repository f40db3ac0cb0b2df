// The opening, command-input, turn playback and battle-end presentation tasks.
#include "game/sento/presentation/present_funcs.h"

void SEM_OpeningEnshutsuTask_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEM_OpeningEnshutsuTask is not built yet");
}

void SEM_CommandEnshutsuTask_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEM_CommandEnshutsuTask is not built yet");
}

void SEM_TurnKodoEnshutsuTask_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEM_TurnKodoEnshutsuTask is not built yet");
}

void SEM_SentoEndEnshutsuTask_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEM_SentoEndEnshutsuTask is not built yet");
}

SENTO_STAGE_REGISTER(presentation_tasks, "the opening, command-input, turn playback and battle-end presentation tasks", presentation_tasks_funcs);

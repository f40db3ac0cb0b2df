// The battle start and the battle main task.
#include "game/sento/flow/flow_funcs.h"
#include "game/sento/flow/main_task.h"

void SentoMain_Init_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "SentoMain_Init is not built yet");
}

void Sento_MainTask_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "Sento_MainTask is not built yet");
}

SFLOW_REGISTER(main_task, "the battle start and the battle main task", main_task_funcs);

// The command input of the battle main task.
#include "game/sento/flow/main_task.h"

bool sflow_input_state(EeCtx* c, const SentoFlowLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "the command input of the battle main task is not built yet");
}

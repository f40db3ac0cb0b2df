// The turn cycle of the battle main task.
#include "game/sento/flow/main_task.h"

bool sflow_turn_state(EeCtx* c, const SentoFlowLayout& L, u32 self, u32 work, u8 state) {
    (void)L, (void)self, (void)work, (void)state;
    rt_fatal(c, "the turn cycle of the battle main task is not built yet");
}

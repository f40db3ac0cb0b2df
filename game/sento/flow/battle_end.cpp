// The end of the battle.
#include "game/sento/flow/main_task.h"

bool sflow_end_state(EeCtx* c, const SentoFlowLayout& L, u32 self, u32 work, u8 state) {
    (void)L, (void)self, (void)work, (void)state;
    rt_fatal(c, "the end of the battle is not built yet");
}

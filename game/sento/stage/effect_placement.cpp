// The effect element placement and follow callbacks.
#include "game/sento/stage/stage_funcs.h"

void SEF_UnitNodeFollowCB_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_UnitNodeFollowCB is not built yet");
}

void SEF_FunnelFollowCB_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEF_FunnelFollowCB is not built yet");
}

SENTO_STAGE_REGISTER(effect_placement, "the effect element placement and follow callbacks", effect_placement_funcs);

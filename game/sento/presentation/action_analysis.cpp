// The turn analysis.
#include "game/sento/presentation/present_funcs.h"

void SES_EnshutsuDataAnalysis_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_EnshutsuDataAnalysis is not built yet");
}

SENTO_STAGE_REGISTER(action_analysis, "the turn analysis", action_analysis_funcs);

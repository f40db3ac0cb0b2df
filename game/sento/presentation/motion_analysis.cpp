// The unit motion analysis.
#include "game/sento/presentation/present_funcs.h"

void SES_UnitMotionDataAnalysis_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_UnitMotionDataAnalysis is not built yet");
}

void SES_SpecialMotionDataAnalysis_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_SpecialMotionDataAnalysis is not built yet");
}

SENTO_STAGE_REGISTER(motion_analysis, "the unit motion analysis", motion_analysis_funcs);

// The unit models.
#include "game/sento/playback/playback_funcs.h"

void SES_MakeUnitModel_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_MakeUnitModel is not built yet");
}

void SES_AddUnitPartsModel_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_AddUnitPartsModel is not built yet");
}

void SES_AddEnemyPartsModel_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_AddEnemyPartsModel is not built yet");
}

SENTO_STAGE_REGISTER(unit_model_build, "the unit models", unit_model_build_funcs);

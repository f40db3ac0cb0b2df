// The conversion of turn results into playback steps, with its weapon, technique, item and charge-attack steps.
#include "game/sento/presentation/present_funcs.h"

void SES_EnshutsuSaiseDataCnv_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_EnshutsuSaiseDataCnv is not built yet");
}

SENTO_STAGE_REGISTER(conversion, "the conversion of turn results into playback steps, with its weapon, technique, item and charge-attack steps", conversion_funcs);

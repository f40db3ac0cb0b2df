// The unit-swap presentation conversion.
#include "game/sento/presentation/present_funcs.h"

void SES_KotaiEnshutsuDataCnv_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_KotaiEnshutsuDataCnv is not built yet");
}

SENTO_STAGE_REGISTER(swap_conversion, "the unit-swap presentation conversion", swap_conversion_funcs);

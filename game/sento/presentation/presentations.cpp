// The opening, command and winning presentation data.
#include "game/sento/presentation/present_funcs.h"

void SES_OpeningEnshutsuDataMake_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_OpeningEnshutsuDataMake is not built yet");
}

void SES_CommandEnshutsuDataMake_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_CommandEnshutsuDataMake is not built yet");
}

void SES_WinningEnshutsuDataMake_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_WinningEnshutsuDataMake is not built yet");
}

SENTO_STAGE_REGISTER(presentations, "the opening, command and winning presentation data", presentations_funcs);

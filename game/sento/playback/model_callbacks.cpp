// The unit model callbacks.
#include "game/sento/playback/playback_funcs.h"

void SES_UnitModelCB_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_UnitModelCB is not built yet");
}

void SES_FunnelCB_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_FunnelCB is not built yet");
}

void SES_CommonModelCB_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_CommonModelCB is not built yet");
}

void SES_CommonModelAllCB_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_CommonModelAllCB is not built yet");
}

void SES_LookAtCB_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_LookAtCB is not built yet");
}

SENTO_STAGE_REGISTER(model_callbacks, "the unit model callbacks", model_callbacks_funcs);

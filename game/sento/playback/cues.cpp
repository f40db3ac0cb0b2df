// The delayed sound and blur cues.
#include "game/sento/playback/playback_funcs.h"

void SES_RgstSound_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_RgstSound is not built yet");
}

void SES_RgstBlur_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_RgstBlur is not built yet");
}

void SES_SoundReqMain_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_SoundReqMain is not built yet");
}

void SES_BlurReqMain_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_BlurReqMain is not built yet");
}

SENTO_STAGE_REGISTER(cues, "the delayed sound and blur cues", cues_funcs);

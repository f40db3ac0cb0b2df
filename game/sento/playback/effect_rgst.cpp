// The effect registration.
#include "game/sento/playback/playback_funcs.h"

void SES_RgstWeaponHitEffect_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_RgstWeaponHitEffect is not built yet");
}

void SES_RgstBurstEffect_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_RgstBurstEffect is not built yet");
}

void SES_RgstExplosionEffect_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_RgstExplosionEffect is not built yet");
}

void SES_RgstMultiHitEffect_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_RgstMultiHitEffect is not built yet");
}

SENTO_STAGE_REGISTER(effect_rgst, "the effect registration", effect_rgst_funcs);

// Unit status ailments.
#include "game/sento/units/unit_funcs.h"

void Naibu_GetVrekJyotaiIjyo_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_GetVrekJyotaiIjyo");
}

void Naibu_VrekJyotaiChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_VrekJyotaiChk");
}

void Naibu_SetVrekJyotaiIjyo_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_SetVrekJyotaiIjyo");
}

void Naibu_SetVrekJyotaiFukusu_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_SetVrekJyotaiFukusu");
}

void Naibu_SetVrekJyotaiKaijyo_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_SetVrekJyotaiKaijyo");
}

void Naibu_SetVrekKaijyoFukusu_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_SetVrekKaijyoFukusu");
}

void SentoNaibu_SetVrekJyotaiIjyo_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_SetVrekJyotaiIjyo");
}

void SentoNaibu_SetVrekJyotaiKaijyo_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_SetVrekJyotaiKaijyo");
}

SENTO_UNIT_REGISTER(vrek_ailments, "unit status ailments", vrek_ailments_funcs);

// Pilot status ailments.
#include "game/sento/units/unit_funcs.h"

void Naibu_GetCharJyotaiIjyo_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_GetCharJyotaiIjyo");
}

void Naibu_CharJyotaiChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_CharJyotaiChk");
}

void Naibu_SetCharJyotaiIjyo_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_SetCharJyotaiIjyo");
}

void Naibu_SetCharJyotaiFukusu_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_SetCharJyotaiFukusu");
}

void Naibu_SetCharJyotaiKaijyo_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_SetCharJyotaiKaijyo");
}

void Naibu_SetCharKaijyoFukusu_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_SetCharKaijyoFukusu");
}

void SentoNaibu_SetCharJyotaiIjyo_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_SetCharJyotaiIjyo");
}

void SentoNaibu_SetCharJyotaiKaijyo_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_SetCharJyotaiKaijyo");
}

SENTO_UNIT_REGISTER(pilot_ailments, "pilot status ailments", pilot_ailments_funcs);

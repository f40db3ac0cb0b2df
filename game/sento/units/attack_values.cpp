// Attack values, speed and critical rates.
#include "game/sento/units/unit_funcs.h"

void SentoNaibu_GetKakutoKogeki_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_GetKakutoKogeki");
}

void SentoNaibu_GetShagekiKogeki_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_GetShagekiKogeki");
}

void SentoNaibu_GetHayasa_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_GetHayasa");
}

void SentoNaibu_GetKakutoCritical_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_GetKakutoCritical");
}

void SentoNaibu_GetShagekiCritical_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_GetShagekiCritical");
}

SENTO_UNIT_REGISTER(attack_values, "attack values, speed and critical rates", attack_values_funcs);

// Battle special states.
#include "game/sento/units/unit_funcs.h"

void SentoNaibu_SentoTokushuChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_SentoTokushuChk");
}

void SentoNaibu_SetSentoTokushu_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_SetSentoTokushu");
}

void SentoNaibu_SentoTokushuKaijyo_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_SentoTokushuKaijyo");
}

SENTO_UNIT_REGISTER(special_states, "battle special states", special_states_funcs);

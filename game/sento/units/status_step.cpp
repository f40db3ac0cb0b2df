// The per-turn status step.
#include "game/sento/units/unit_funcs.h"

void SentoNaibu_JyotaiJikko_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_JyotaiJikko");
}

void SentoNaibu_KodoKanoChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_KodoKanoChk");
}

SENTO_UNIT_REGISTER(status_step, "the per-turn status step", status_step_funcs);

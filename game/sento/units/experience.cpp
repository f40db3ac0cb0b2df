// Experience and levels.
#include "game/sento/units/unit_funcs.h"

void ComonNaibu_SetKakutokuExp_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_SetKakutokuExp");
}

void ComonNaibu_CulcLvUpParam_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_CulcLvUpParam");
}

SENTO_UNIT_REGISTER(experience, "experience and levels", experience_funcs);

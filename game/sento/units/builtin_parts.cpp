// Built-in parts.
#include "game/sento/units/unit_funcs.h"

void ComonNaibu_PutOnNaizoParts_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_PutOnNaizoParts");
}

void ComonNaibu_GetSobiAki_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_GetSobiAki");
}

void ComonNaibu_GetBukiKind_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_GetBukiKind");
}

void ComonNaibu_NaizoPartsChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_NaizoPartsChk");
}

void ComonNaibu_DelSobi_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_DelSobi");
}

SENTO_UNIT_REGISTER(builtin_parts, "built-in parts", builtin_parts_funcs);

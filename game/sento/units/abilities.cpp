// Special abilities.
#include "game/sento/units/unit_funcs.h"

void Naibu_GetVrekTokushu_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_GetVrekTokushu");
}

void ComonNaibu_GetVrekTokushu_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_GetVrekTokushu");
}

SENTO_UNIT_REGISTER(abilities, "special abilities", abilities_funcs);

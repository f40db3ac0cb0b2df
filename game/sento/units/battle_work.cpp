// The battle work.
#include "game/sento/units/unit_funcs.h"

void SentoNaibu_Init_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_Init");
}

void SentoNaibu_DelVrekTurn_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_DelVrekTurn");
}

void SentoNaibu_DelCharTurn_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_DelCharTurn");
}

void SentoNaibu_SetVrekTurn_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_SetVrekTurn");
}

void SentoNaibu_SetCharTurn_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_SetCharTurn");
}

SENTO_UNIT_REGISTER(battle_work, "the battle work", battle_work_funcs);

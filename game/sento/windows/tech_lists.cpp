// The technique and charge-attack lists.
#include "game/sento/windows/window_funcs.h"

void SELLIST_TechnicOpen_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_TechnicOpen is not built yet");
}

void SELLIST_TechnicTask_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_TechnicTask is not built yet");
}

void SELLIST_TechnicDraw_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_TechnicDraw is not built yet");
}

void SELLIST_ChargeOpen_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_ChargeOpen is not built yet");
}

void SELLIST_ChargeTask_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_ChargeTask is not built yet");
}

void SELLIST_ChargeDraw_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_ChargeDraw is not built yet");
}

BWIN_REGISTER(tech_lists, "the technique and charge-attack lists", tech_lists_funcs);

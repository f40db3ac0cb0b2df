// Target selection.
#include "game/sento/windows/window_funcs.h"

void SNTTGTSEL_Start_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTTGTSEL_Start is not built yet");
}

void SNTTGTSEL_Task_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTTGTSEL_Task is not built yet");
}

void SNTTGTSEL_GetData_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTTGTSEL_GetData is not built yet");
}

void SNTTGTSEL_End_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTTGTSEL_End is not built yet");
}

BWIN_REGISTER(target_select, "target selection", target_select_funcs);

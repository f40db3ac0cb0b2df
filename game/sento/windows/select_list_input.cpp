// The selection lists' pad input.
#include "game/sento/windows/window_funcs.h"

void SELLIST_ListInput1_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_ListInput1 is not built yet");
}

void SELLIST_ListInput2_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_ListInput2 is not built yet");
}

BWIN_REGISTER(select_list_input, "the selection lists' pad input", select_list_input_funcs);

// The selection list window frame.
#include "game/sento/windows/window_funcs.h"

void SELLIST_LinkWindow_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_LinkWindow is not built yet");
}

void SELLIST_DrawCursor1_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_DrawCursor1 is not built yet");
}

void SELLIST_DrawCursor2_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_DrawCursor2 is not built yet");
}

void SELLIST_DrawWindow_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_DrawWindow is not built yet");
}

BWIN_REGISTER(select_list_frame, "the selection list window frame", select_list_frame_funcs);

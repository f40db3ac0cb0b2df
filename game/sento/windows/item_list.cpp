// The item list.
#include "game/sento/windows/window_funcs.h"

void SELLIST_ItemOpen_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_ItemOpen is not built yet");
}

void SELLIST_ItemTask_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_ItemTask is not built yet");
}

void SELLIST_ItemDraw_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_ItemDraw is not built yet");
}

BWIN_REGISTER(item_list, "the item list", item_list_funcs);

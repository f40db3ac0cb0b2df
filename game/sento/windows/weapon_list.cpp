// The weapon list and the shared frame of the four battle lists.
#include "game/sento/windows/window_funcs.h"

void SELLIST_BukiOpen_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_BukiOpen is not built yet");
}

void SELLIST_BukiTask_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_BukiTask is not built yet");
}

void SELLIST_BukiDraw_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SELLIST_BukiDraw is not built yet");
}

BWIN_REGISTER(weapon_list, "the weapon list and the shared frame of the four battle lists", weapon_list_funcs);

// The enemy analysis lists.
#include "game/sento/windows/window_funcs.h"

void SNTANALYSEW_SortList_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTANALYSEW_SortList is not built yet");
}

BWIN_REGISTER(analysis_lists, "the enemy analysis lists", analysis_lists_funcs);

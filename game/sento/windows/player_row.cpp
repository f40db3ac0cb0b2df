// The player information row.
#include "game/sento/windows/window_funcs.h"

void SNTALLW_DrawFontPlayerInfo_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    rt_fatal(c, "SNTALLW_DrawFontPlayerInfo is not built yet");
}

BWIN_REGISTER(player_row, "the player information row", player_row_funcs);

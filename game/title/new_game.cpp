#include "game/title/title_funcs.h"

void GLB_InitGlbData_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "GLB_InitGlbData");
}
void GLB_StartGameData_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "GLB_StartGameData");
}
void GLB_SetStartGameItem_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "GLB_SetStartGameItem");
}
void GLB_SetStartPartyMember_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "GLB_SetStartPartyMember");
}
void GLB_AddItem_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "GLB_AddItem");
}
void GLB_AddStockVrek_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "GLB_AddStockVrek");
}

TITLE_REGISTER(new_game, "a new game's set-up of the global game data", new_game_funcs);

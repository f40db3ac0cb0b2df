#include "game/sub/equipment/equip_funcs.h"

void SUBGAMEN_SobiSetUpWinChangeSelectPiece_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinChangeSelectPiece");
}
void SUBGAMEN_SobiSetUpWinHukugen_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinHukugen");
}
void SUBGAMEN_SobiSetUpWinSetPieceCancel_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinSetPieceCancel");
}
void SUBGAMEN_SobiSetUpWinDelSobiPiece_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinDelSobiPiece");
}
void SUBGAMEN_SobiSetUpWinUpdateGetSobiIdx_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinUpdateGetSobiIdx");
}

SUBMENU_REGISTER(grid_edit, "the equipment grid's editing operations", grid_edit_funcs);

#include "game/sub/equipment/equip_funcs.h"

void SUBGAMEN_SobiSetUpWinPosToCell_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinPosToCell");
}
void SUBGAMEN_SobiSetUpWinPutPiece_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinPutPiece");
}
void SUBGAMEN_SobiSetUpWinPickUpPiece_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinPickUpPiece");
}
void SUBGAMEN_SobiSetUpWinFreeHoldPiece_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinFreeHoldPiece");
}
void SUBGAMEN_SobiSetUpWinCheckPlace_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinCheckPlace");
}
void SUBGAMEN_SobiSetUpWinFreeAll_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinFreeAll");
}
void SUBGAMEN_SobiSetUpWinGetFreeSobiNum_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinGetFreeSobiNum");
}
void SUBGAMEN_SobiSetUpWinSwapPiece_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinSwapPiece");
}
void SUBGAMEN_SobiSetUpWinBackup_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinBackup");
}
void SUBGAMEN_SobiSetUpWinSwapBackup_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinSwapBackup");
}

SUBMENU_REGISTER(grid_engine, "the equipment grid engine", grid_engine_funcs);

#include "game/sub/equipment/equip_funcs.h"

void SUBGAMEN_SobiSetUpWinInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinInit");
}
void SUBGAMEN_SobiSetUpWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinOpen");
}
void SUBGAMEN_SobiSetUpWinChangeChara_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinChangeChara");
}
void SUBGAMEN_SobiSetUpWinSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinSuspendON");
}
void SUBGAMEN_SobiSetUpWinBrightON_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinBrightON");
}
void SUBGAMEN_SobiSetUpWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinSuspendOFF");
}
void SUBGAMEN_SobiSetUpWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinClose");
}
void SUBGAMEN_SobiSetUpWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinIsEnd");
}
void SUBGAMEN_SobiSetUpWinSetCenterCursorXY_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinSetCenterCursorXY");
}
void SUBGAMEN_SobiSetUpWinGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinGetInfo");
}
void SUBGAMEN_SobiSetUpWinIsLoadPiece_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinIsLoadPiece");
}
void SUBGAMEN_SobiSetUpWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinReset");
}
void SUBGAMEN_SobiSetUpWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinDrawInit");
}

SUBMENU_REGISTER(sobi_setup_window, "the equipment set-up window", sobi_setup_window_funcs);

#include "game/sub/equipment/equip_funcs.h"

void SUBGAMEN_StatusWinInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_StatusWinInit");
}
void SUBGAMEN_StatusWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_StatusWinOpen");
}
void SUBGAMEN_StatusWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_StatusWinClose");
}
void SUBGAMEN_StatusWinGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_StatusWinGetInfo");
}
void SUBGAMEN_StatusWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_StatusWinIsEnd");
}
void SUBGAMEN_StatusWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_StatusWinReset");
}
void SUBGAMEN_StatusWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_StatusWinTask");
}
void SUBGAMEN_StatusWinChangeChara_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_StatusWinChangeChara");
}
void SUBGAMEN_StatusWinChangePage_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_StatusWinChangePage");
}
void SUBGAMEN_StatusWinNextChara_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_StatusWinNextChara");
}
void SUBGAMEN_StatusWinPrevChara_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_StatusWinPrevChara");
}

SUBMENU_REGISTER(status_screen, "the status screen", status_screen_funcs);

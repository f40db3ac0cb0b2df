#include "game/sub/equipment/equip_funcs.h"

void SUBGAMEN_WarningWinInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_WarningWinInit");
}
void SUBGAMEN_WarningWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_WarningWinOpen");
}
void SUBGAMEN_WarningWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_WarningWinClose");
}
void SUBGAMEN_WarningWinGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_WarningWinGetInfo");
}
void SUBGAMEN_WarningWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_WarningWinIsEnd");
}
void SUBGAMEN_WarningWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_WarningWinReset");
}
void SUBGAMEN_DelSobiSelectWinInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_DelSobiSelectWinInit");
}
void SUBGAMEN_DelSobiSelectWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_DelSobiSelectWinOpen");
}
void SUBGAMEN_DelSobiSelectWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_DelSobiSelectWinClose");
}
void SUBGAMEN_DelSobiSelectWinGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_DelSobiSelectWinGetInfo");
}
void SUBGAMEN_DelSobiSelectWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_DelSobiSelectWinIsEnd");
}
void SUBGAMEN_DelSobiSelectWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_DelSobiSelectWinReset");
}
void AUTOSOBI_WinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "AUTOSOBI_WinOpen");
}
void AUTOSOBI_WinClose_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "AUTOSOBI_WinClose");
}
void AUTOSOBI_WinGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "AUTOSOBI_WinGetInfo");
}
void AUTOSOBI_WinIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "AUTOSOBI_WinIsEnd");
}
void AUTOSOBI_WinReset_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "AUTOSOBI_WinReset");
}

SUBMENU_REGISTER(dialogs, "the warning, removal-choice and automatic-equipment dialogs", dialogs_funcs);

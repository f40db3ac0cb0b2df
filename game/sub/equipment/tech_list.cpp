#include "game/sub/equipment/equip_funcs.h"

void SUBGAMEN_SelectTechWinInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectTechWinInit");
}
void SUBGAMEN_SelectTechWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectTechWinOpen");
}
void SUBGAMEN_SelectTechWinSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectTechWinSuspendON");
}
void SUBGAMEN_SelectTechWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectTechWinSuspendOFF");
}
void SUBGAMEN_SelectTechWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectTechWinClose");
}
void SUBGAMEN_SelectTechWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectTechWinIsEnd");
}
void SUBGAMEN_SelectTechWinGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectTechWinGetInfo");
}
void SUBGAMEN_SelectTechWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectTechWinReset");
}
void SUBGAMEN_SelectTechWinUpdate_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectTechWinUpdate");
}
void SUBGAMEN_SelectTechWinChangeChara_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectTechWinChangeChara");
}
void SUBGAMEN_SelectTechWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectTechWinDrawInit");
}
void SUBGAMEN_SelectTechWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectTechWinTask");
}
void SUBGAMEN_SelectTechWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectTechWinDrawDataUnlink");
}

SUBMENU_REGISTER(tech_list, "the technique selection list window", tech_list_funcs);

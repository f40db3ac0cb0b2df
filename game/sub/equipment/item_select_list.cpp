#include "game/sub/equipment/equip_funcs.h"

void SUBGAMEN_SelectItemWinInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectItemWinInit");
}
void SUBGAMEN_SelectItemWinRefreshForSort_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectItemWinRefreshForSort");
}
void SUBGAMEN_SelectItemWinRefreshForUse_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectItemWinRefreshForUse");
}
void SUBGAMEN_SelectItemWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectItemWinOpen");
}
void SUBGAMEN_SelectItemWinSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectItemWinSuspendON");
}
void SUBGAMEN_SelectItemWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectItemWinSuspendOFF");
}
void SUBGAMEN_SelectItemWinDispOff_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectItemWinDispOff");
}
void SUBGAMEN_SelectItemWinDispOn_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectItemWinDispOn");
}
void SUBGAMEN_SelectItemWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectItemWinClose");
}
void SUBGAMEN_SelectItemWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectItemWinIsEnd");
}
void SUBGAMEN_SelectItemWinGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectItemWinGetInfo");
}
void SUBGAMEN_SelectItemWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectItemWinReset");
}
void SUBGAMEN_SelectItemWinRecheckUse_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectItemWinRecheckUse");
}
void SUBGAMEN_SelectItemWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectItemWinDrawInit");
}
void SUBGAMEN_SelectItemWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectItemWinTask");
}
void SUBGAMEN_SelectItemWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectItemWinDrawDataUnlink");
}
void SUBGAMEN_SelectItemWinRemakeList_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectItemWinRemakeList");
}
void SUBGAMEN_SelectItemGetPartsUseNum_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SelectItemGetPartsUseNum");
}

SUBMENU_REGISTER(item_select_list, "the item selection list window", item_select_list_funcs);

#include "game/sub/equipment/equip_funcs.h"

void SUBGAMEN_TimePanelInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_TimePanelInit");
}
void SUBGAMEN_TimePanelOpen_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_TimePanelOpen");
}
void SUBGAMEN_TimePanelSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_TimePanelSuspendON");
}
void SUBGAMEN_TimePanelSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_TimePanelSuspendOFF");
}
void SUBGAMEN_TimePanelClose_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_TimePanelClose");
}
void SUBGAMEN_TimePanelIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_TimePanelIsEnd");
}
void SUBGAMEN_TimePanelReset_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_TimePanelReset");
}
void SUBGAMEN_TimePanelTask_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_TimePanelTask");
}
void SUBGAMEN_TimePanelDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_TimePanelDrawDataUnlink");
}

SUBMENU_REGISTER(time_panel, "the play-time and money panel", time_panel_funcs);

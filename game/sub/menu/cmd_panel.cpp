// The command panel.
#include "game/sub/menu/menu_funcs.h"

void SUBGAMEN_CmdPanelInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CmdPanelInit is not built yet");
}

void SUBGAMEN_CmdPanelOpen_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CmdPanelOpen is not built yet");
}

void SUBGAMEN_CmdPanelSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CmdPanelSuspendON is not built yet");
}

void SUBGAMEN_CmdPanelSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CmdPanelSuspendOFF is not built yet");
}

void SUBGAMEN_CmdPanelClose_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CmdPanelClose is not built yet");
}

void SUBGAMEN_CmdPanelGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CmdPanelGetInfo is not built yet");
}

void SUBGAMEN_CmdPanelIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CmdPanelIsEnd is not built yet");
}

void SUBGAMEN_CmdPanelReset_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CmdPanelReset is not built yet");
}

void SUBGAMEN_CmdPanelDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CmdPanelDrawDataUnlink is not built yet");
}

void SUBGAMEN_CmdPanelTask_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CmdPanelTask is not built yet");
}

SUBMENU_REGISTER(cmd_panel, "the command panel", cmd_panel_funcs);

// The party panel.
#include "game/sub/menu/menu_funcs.h"

void SUBGAMEN_CharaPanelInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CharaPanelInit is not built yet");
}

void SUBGAMEN_CharaPanelOpen_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CharaPanelOpen is not built yet");
}

void SUBGAMEN_CharaPanelSelectChara_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CharaPanelSelectChara is not built yet");
}

void SUBGAMEN_CharaPanelSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CharaPanelSuspendON is not built yet");
}

void SUBGAMEN_CharaPanelSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CharaPanelSuspendOFF is not built yet");
}

void SUBGAMEN_CharaPanelSetChangeMode_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CharaPanelSetChangeMode is not built yet");
}

void SUBGAMEN_CharaPanelResetChangeMode_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CharaPanelResetChangeMode is not built yet");
}

void SUBGAMEN_CharaPanelClose_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CharaPanelClose is not built yet");
}

void SUBGAMEN_CharaPanelGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CharaPanelGetInfo is not built yet");
}

void SUBGAMEN_CharaPanelIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CharaPanelIsEnd is not built yet");
}

void SUBGAMEN_CharaPanelReset_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CharaPanelReset is not built yet");
}

void SUBGAMEN_CharaPanelTask_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CharaPanelTask is not built yet");
}

SUBMENU_REGISTER(chara_panel, "the party panel", chara_panel_funcs);

// The pilot information window.
#include "game/sub/menu/menu_funcs.h"

void SUBGAMEN_PilotInfoWinInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_PilotInfoWinInit is not built yet");
}

void SUBGAMEN_PilotInfoWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_PilotInfoWinOpen is not built yet");
}

void SUBGAMEN_PilotInfoWinChangeChara_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_PilotInfoWinChangeChara is not built yet");
}

void SUBGAMEN_PilotInfoWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_PilotInfoWinClose is not built yet");
}

void SUBGAMEN_PilotInfoWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_PilotInfoWinIsEnd is not built yet");
}

void SUBGAMEN_PilotInfoWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_PilotInfoWinReset is not built yet");
}

void SUBGAMEN_PilotInfoWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_PilotInfoWinDrawInit is not built yet");
}

void SUBGAMEN_PilotInfoWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_PilotInfoWinDrawDataUnlink is not built yet");
}

void SUBGAMEN_PilotInfoWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_PilotInfoWinTask is not built yet");
}

SUBMENU_REGISTER(pilot_info, "the pilot information window", pilot_info_funcs);

#include "game/sub/windows/windows_funcs.h"

void SUBGAMEN_VREKInfoWinInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_VREKInfoWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_VREKInfoWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_VREKInfoWinSetDispVal_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_VREKInfoWinChangeChara_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_VREKInfoWinSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_VREKInfoWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_VREKInfoWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_VREKInfoWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_VREKInfoWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_VREKInfoWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_VREKInfoWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}

SUBMENU_REGISTER(vrek_info_window, "the VREK information window", vrek_info_window_funcs);

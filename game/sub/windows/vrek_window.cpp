#include "game/sub/windows/windows_funcs.h"

void SUBGAMEN_VREKWinInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_VREKWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_VREKWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_VREKWinChangeChara_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_VREKWinSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_VREKWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_VREKWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_VREKWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_VREKWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_VREKWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_VREKWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_IsChangeVREK_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}

SUBMENU_REGISTER(vrek_window, "the VREK display window", vrek_window_funcs);

#include "game/sub/windows/windows_funcs.h"

void SUBGAMEN_PartsInfoWinInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_PartsInfoWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_PartsInfoWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_PartsInfoWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_PartsInfoWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_PartsInfoWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_PartsInfoWinChangeChara_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_PartsInfoWinParamDispON_OFF_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_PartsInfoWinSetCursor_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_PartsInfoWinGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_PartsInfoWinSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_PartsInfoWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_PartsInfoWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_PartsInfoWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_PartsInfoWinGetParamMesNo_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}

SUBMENU_REGISTER(parts_info_window, "the parts information window", parts_info_window_funcs);

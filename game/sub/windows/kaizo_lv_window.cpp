#include "game/sub/windows/windows_funcs.h"

void SUBGAMEN_KaizoLvInfoWinInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_KaizoLvInfoWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_KaizoLvInfoWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_KaizoLvInfoWinChangeChara_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_KaizoLvInfoWinSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_KaizoLvInfoWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_KaizoLvInfoWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_KaizoLvInfoWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_KaizoLvInfoWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_KaizoLvInfoWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_KaizoLvInfoWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}

SUBMENU_REGISTER(kaizo_lv_window, "the modification-level window", kaizo_lv_window_funcs);

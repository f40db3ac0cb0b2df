#include "game/sub/windows/windows_funcs.h"

void SUBGAMEN_ItemSortWinInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_ItemSortWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_ItemSortWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_ItemSortWinSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_ItemSortWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_ItemSortWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_ItemSortWinGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_ItemSortWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_ItemSortWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_ItemSortWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_ItemSortWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}

SUBMENU_REGISTER(item_sort_window, "the item sort window", item_sort_window_funcs);

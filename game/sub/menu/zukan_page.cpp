#include "game/sub/menu/state_funcs.h"

void ZUKAN_OpenPage_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void ZUKAN_PageWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void ZUKAN_PageWinGetState_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void ZUKAN_PageWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void ZUKAN_PageWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void ZUKAN_PageWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void ZUKAN_PageWinDraw_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void ZUKAN_PageWinPrintHeader_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void ZUKAN_GetElapsedFrames_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void ZUKAN_SortByValue_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void ZUKAN_MergeDropItems_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}

SUBMENU_REGISTER(zukan_page, "the encyclopedia page window", zukan_page_funcs);

#include "game/sub/menu/state_funcs.h"

void ZUKAN_Init_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void ZUKAN_Main_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}

SUBMENU_REGISTER(zukan, "the encyclopedia", zukan_funcs);

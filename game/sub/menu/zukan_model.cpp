#include "game/sub/menu/state_funcs.h"

void ZUKAN_ModelView_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void ZUKAN_LoadMotion_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}

SUBMENU_REGISTER(zukan_model, "the encyclopedia unit model view", zukan_model_funcs);

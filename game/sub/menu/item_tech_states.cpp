#include "game/sub/menu/state_funcs.h"

void SBMF_ItemState_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SBMF_TechState_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}

SUBMENU_REGISTER(item_tech_states, "the item and technique states", item_tech_states_funcs);

#include "game/sub/menu/state_funcs.h"

void SBMF_StartState_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}

SUBMENU_REGISTER(start_state, "the sub-menu start-up state", start_state_funcs);

#include "game/sub/menu/state_funcs.h"

void SBMF_SobiState_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void SBMF_SobiWinSuspend_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}

SUBMENU_REGISTER(sobi_state, "the equipment state", sobi_state_funcs);

// The base window.
#include "game/sub/menu/menu_funcs.h"

void BaseWindowOpen_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "BaseWindowOpen is not built yet");
}

void BaseWindowTask_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "BaseWindowTask is not built yet");
}

SUBMENU_REGISTER(base_window, "the base window", base_window_funcs);

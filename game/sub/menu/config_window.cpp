// The options window.
#include "game/sub/menu/menu_funcs.h"

void ConfigWindowOpen_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "ConfigWindowOpen is not built yet");
}

void ConfigWindowGetStat_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "ConfigWindowGetStat is not built yet");
}

void ConfigWindowGetCursorPos_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "ConfigWindowGetCursorPos is not built yet");
}

void ConfigWindowTask_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "ConfigWindowTask is not built yet");
}

SUBMENU_REGISTER(config_window, "the options window", config_window_funcs);

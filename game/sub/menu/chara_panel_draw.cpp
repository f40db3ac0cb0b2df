// The party panel drawing.
#include "game/sub/menu/menu_funcs.h"

void SUBGAMEN_CharaPanelDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CharaPanelDrawInit is not built yet");
}

void SUBGAMEN_CharaPanelDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CharaPanelDrawDataUnlink is not built yet");
}

void SUBGAMEN_CharaPanelDrawDataUnlinkAll_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CharaPanelDrawDataUnlinkAll is not built yet");
}

void SUBGAMEN_CharaPanelSetJyotaiIcon_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CharaPanelSetJyotaiIcon is not built yet");
}

void SUBGAMEN_CharaPanelDrawZenei_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SUBGAMEN_CharaPanelDrawZenei is not built yet");
}

SUBMENU_REGISTER(chara_panel_draw, "the party panel drawing", chara_panel_draw_funcs);

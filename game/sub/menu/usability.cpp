// The item and technique usability.
#include "game/sub/menu/menu_funcs.h"

void SubWinNaibu_ItemCmdChk_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SubWinNaibu_ItemCmdChk is not built yet");
}

void SubWinNaibu_TechCmdChk_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SubWinNaibu_TechCmdChk is not built yet");
}

void SubWinNaibu_SobiCmdChk_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SubWinNaibu_SobiCmdChk is not built yet");
}

void SubWinNaibu_ChangeCmdChk_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SubWinNaibu_ChangeCmdChk is not built yet");
}

void SubWinNaibu_ItemUseChk_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SubWinNaibu_ItemUseChk is not built yet");
}

void SubWinNaibu_SelectItemTaishoChk_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SubWinNaibu_SelectItemTaishoChk is not built yet");
}

void SubWinNaibu_TechUseChk_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SubWinNaibu_TechUseChk is not built yet");
}

void SubWinNaibu_SelectTechTaishoChk_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SubWinNaibu_SelectTechTaishoChk is not built yet");
}

void SubWinNaibu_ItemUse_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SubWinNaibu_ItemUse is not built yet");
}

SUBMENU_REGISTER(usability, "the item and technique usability", usability_funcs);

// The equipment change rules.
#include "game/sub/menu/menu_funcs.h"

void SubWinNaibu_SobiHenkoKanoChk_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SubWinNaibu_SobiHenkoKanoChk is not built yet");
}

void SubWinNaibu_GetSobiHenkaryo_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SubWinNaibu_GetSobiHenkaryo is not built yet");
}

void SubWinNaibu_SetVrekSobi_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SubWinNaibu_SetVrekSobi is not built yet");
}

void SubWinNaibu_DelVrekSobi_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SubWinNaibu_DelVrekSobi is not built yet");
}

SUBMENU_REGISTER(sobi_rules, "the equipment change rules", sobi_rules_funcs);

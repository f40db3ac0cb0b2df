#include "game/sub/equipment/equip_funcs.h"

void SUBGAMEN_SobiSetUpWinAutoSetSobi_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinAutoSetSobi");
}
void SUBGAMEN_SobiSetUpWinQSort_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinQSort");
}
void SUBGAMEN_SobiSetUpWinQSortPartition_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinQSortPartition");
}

SUBMENU_REGISTER(auto_equip, "the automatic equipment", auto_equip_funcs);

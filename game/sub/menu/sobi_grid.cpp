// The equipment grid and placement.
#include "game/sub/menu/menu_funcs.h"

void SBMF_GlbQueryEquipment_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_GlbQueryEquipment is not built yet");
}

void SBMF_GlbAddEquipment_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_GlbAddEquipment is not built yet");
}

SUBMENU_REGISTER(sobi_grid, "the equipment grid and placement", sobi_grid_funcs);

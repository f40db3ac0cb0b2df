// The technique use in the sub-menu.
#include "game/sub/menu/menu_funcs.h"

void SBMF_TechDecide_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_TechDecide is not built yet");
}

void SBMF_TechUseOnChara_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_TechUseOnChara is not built yet");
}

void SBMF_TechUseOnTown_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_TechUseOnTown is not built yet");
}

void SBMF_GetTechFieldUseKind_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_GetTechFieldUseKind is not built yet");
}

void SBMF_TechUseExec_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_TechUseExec is not built yet");
}

SUBMENU_REGISTER(tech_use, "the technique use in the sub-menu", tech_use_funcs);

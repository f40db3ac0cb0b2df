// The equipment conditions.
#include "game/sub/menu/menu_funcs.h"

void SBMF_GlbQueryEqu_SobiJokenCAT_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_GlbQueryEqu_SobiJokenCAT is not built yet");
}

void SBMF_GlbQueryEqu_SobiJokenCATRev_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_GlbQueryEqu_SobiJokenCATRev is not built yet");
}

void SBMF_GlbQueryEqu_SobiJokenSPC_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_GlbQueryEqu_SobiJokenSPC is not built yet");
}

void SBMF_GlbQueryEqu_SobiJokenSPCAll_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_GlbQueryEqu_SobiJokenSPCAll is not built yet");
}

SUBMENU_REGISTER(sobi_conditions, "the equipment conditions", sobi_conditions_funcs);

// The item use in the sub-menu.
#include "game/sub/menu/menu_funcs.h"

void SBMF_ItemDecide_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_ItemDecide is not built yet");
}

void SBMF_ItemUseOnChara_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_ItemUseOnChara is not built yet");
}

void SBMF_ItemUseOnTown_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_ItemUseOnTown is not built yet");
}

void SBMF_GetItemFieldUseKind_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_GetItemFieldUseKind is not built yet");
}

void SBMF_ItemUseExec_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_ItemUseExec is not built yet");
}

void SBMF_GetItemHelpMsg_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_GetItemHelpMsg is not built yet");
}

SUBMENU_REGISTER(item_use, "the item use in the sub-menu", item_use_funcs);

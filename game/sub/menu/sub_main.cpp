// The sub-menu boot and state flow.
#include "game/sub/menu/menu_funcs.h"

void SBMF_SubMainBoot_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_SubMainBoot is not built yet");
}

void SBMF_SubMainQuery_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_SubMainQuery is not built yet");
}

void SBMF_GlbSaveMapItem_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_GlbSaveMapItem is not built yet");
}

void SBMF_GlbLoadMapItem_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_GlbLoadMapItem is not built yet");
}

void SBMF_SubMainTask_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_SubMainTask is not built yet");
}

void SBMF_StartCommand_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_StartCommand is not built yet");
}

void SBMF_GetPartyMemberNum_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_GetPartyMemberNum is not built yet");
}

void SBMF_OpenTopPanels_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_OpenTopPanels is not built yet");
}

void SBMF_SuspendTopPanels_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_SuspendTopPanels is not built yet");
}

void SBMF_CloseTopPanels_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_CloseTopPanels is not built yet");
}

void SBMF_TopMenuState_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_TopMenuState is not built yet");
}

void SBMF_StatusState_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_StatusState is not built yet");
}

void SBMF_ChangeMemberState_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_ChangeMemberState is not built yet");
}

void SBMF_ConfigState_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_ConfigState is not built yet");
}

void SBMF_ZukanState_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_ZukanState is not built yet");
}

void SBMF_ExitState_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_ExitState is not built yet");
}

SUBMENU_REGISTER(sub_main, "the sub-menu boot and state flow", sub_main_funcs);

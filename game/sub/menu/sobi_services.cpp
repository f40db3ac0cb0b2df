// The equipment services and cursor memory.
#include "game/sub/menu/menu_funcs.h"

void SBMF_GlbMoveEquipment_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_GlbMoveEquipment is not built yet");
}

void SBMF_GlbIsArmEquipment_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_GlbIsArmEquipment is not built yet");
}

void SBMF_GlbAutoEquipment_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_GlbAutoEquipment is not built yet");
}

void SBMF_GlbGetVREKParam_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_GlbGetVREKParam is not built yet");
}

void SBMF_SobiPreviewParam_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_SobiPreviewParam is not built yet");
}

void SBMF_CursorMemoryLoad_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_CursorMemoryLoad is not built yet");
}

void SBMF_CursorMemorySave_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "SBMF_CursorMemorySave is not built yet");
}

SUBMENU_REGISTER(sobi_services, "the equipment services and cursor memory", sobi_services_funcs);

#include "game/sub/equipment/equip_funcs.h"

void SUBGAMEN_SobiSetUpWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinTask");
}
void SUBGAMEN_SobiSetUpWinTask_88_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinTask_88");
}
void SUBGAMEN_SobiSetUpWinTask_2f4_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinTask_2f4");
}
void SUBGAMEN_SobiSetUpWinTask_3dc_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinTask_3dc");
}
void SUBGAMEN_SobiSetUpWinTask_4bc_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinTask_4bc");
}
void SUBGAMEN_SobiSetUpWinTask_e24_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinTask_e24");
}
void SUBGAMEN_SobiSetUpWinTask_e8c_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinTask_e8c");
}
void SUBGAMEN_SobiSetUpWinTask_f5c_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinTask_f5c");
}
void SUBGAMEN_SobiSetUpWinTask_fc8_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinTask_fc8");
}
void SUBGAMEN_SobiSetUpWinTask_1100_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_SobiSetUpWinTask_1100");
}

SUBMENU_REGISTER(sobi_setup_task, "the equipment set-up window's task and drawing", sobi_setup_task_funcs);

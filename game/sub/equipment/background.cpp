#include "game/sub/equipment/equip_funcs.h"

void SUBGAMEN_BGInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_BGInit");
}
void SUBGAMEN_BGOpen_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_BGOpen");
}
void SUBGAMEN_BGClose_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_BGClose");
}
void SUBGAMEN_BGIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_BGIsEnd");
}
void SUBGAMEN_BGReset_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_BGReset");
}
void SUBGAMEN_BGTask_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_BGTask");
}
void SUBGAMEN_BGDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_BGDrawDataUnlink");
}

SUBMENU_REGISTER(background, "the sub-menu background", background_funcs);

#include "game/sub/equipment/equip_funcs.h"

void SUBGAMEN_TokushuInfoWinInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_TokushuInfoWinInit");
}
void SUBGAMEN_TokushuInfoWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_TokushuInfoWinOpen");
}
void SUBGAMEN_TokushuInfoWinChangeChara_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_TokushuInfoWinChangeChara");
}
void SUBGAMEN_TokushuInfoWinChangeItem_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_TokushuInfoWinChangeItem");
}
void SUBGAMEN_TokushuInfoWinChangeItem2_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_TokushuInfoWinChangeItem2");
}
void SUBGAMEN_TokushuInfoWinSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_TokushuInfoWinSuspendON");
}
void SUBGAMEN_TokushuInfoWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_TokushuInfoWinSuspendOFF");
}
void SUBGAMEN_TokushuInfoWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_TokushuInfoWinClose");
}
void SUBGAMEN_TokushuInfoWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_TokushuInfoWinIsEnd");
}
void SUBGAMEN_TokushuInfoWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_TokushuInfoWinReset");
}
void SUBGAMEN_TokushuInfoWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_TokushuInfoWinDrawInit");
}
void SUBGAMEN_TokushuInfoWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_TokushuInfoWinTask");
}
void SUBGAMEN_TokushuInfoWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SUBGAMEN_TokushuInfoWinDrawDataUnlink");
}

SUBMENU_REGISTER(tokushu_window, "the special-ability information window", tokushu_window_funcs);

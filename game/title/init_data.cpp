#include "game/title/title_funcs.h"

void GLB_LoadGlbData_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "GLB_LoadGlbData");
}
void GLB_CheckEndLoadGlbData_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "GLB_CheckEndLoadGlbData");
}
void GLB_CopyInitPilotData_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "GLB_CopyInitPilotData");
}
void GLB_CopyInitVrekData_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "GLB_CopyInitVrekData");
}
void GLB_CopyInitItemData_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "GLB_CopyInitItemData");
}
void GLB_CopyInitUseItemData_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "GLB_CopyInitUseItemData");
}
void GLB_CopyInitEquipData_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "GLB_CopyInitEquipData");
}
void GLB_CopyInitPartsData_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "GLB_CopyInitPartsData");
}
void GLB_CopyInitTechData_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "GLB_CopyInitTechData");
}
void GLB_CopyInitChargeData_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "GLB_CopyInitChargeData");
}
void GLB_CopyInitEnemyData_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "GLB_CopyInitEnemyData");
}
void GLB_CopyInitEnemyPilotData_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "GLB_CopyInitEnemyPilotData");
}
void GLB_CopyInitEnemyVrekData_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "GLB_CopyInitEnemyVrekData");
}
void GLB_GetInitDataSection_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "GLB_GetInitDataSection");
}

TITLE_REGISTER(init_data, "the initial-data file and its load", init_data_funcs);

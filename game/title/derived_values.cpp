#include "game/title/title_funcs.h"

void GLB_SetAllCharaUnitStatus_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "GLB_SetAllCharaUnitStatus");
}
void GLB_SetAllUnitSobiIchi_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "GLB_SetAllUnitSobiIchi");
}
void GLB_SetEnemyUnitSobiIchi_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "GLB_SetEnemyUnitSobiIchi");
}
void GLB_SetAllCharaUnitExSobi_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "GLB_SetAllCharaUnitExSobi");
}
void GLB_SetItemIconKind_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "GLB_SetItemIconKind");
}

TITLE_REGISTER(derived_values, "the values derived after the initial-data load", derived_values_funcs);

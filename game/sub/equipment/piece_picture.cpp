#include "game/sub/equipment/equip_funcs.h"

void SOBIPIECE_DispStart_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SOBIPIECE_DispStart");
}
void SOBIPIECE_DispChange_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SOBIPIECE_DispChange");
}
void SOBIPIECE_DispEnd_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SOBIPIECE_DispEnd");
}
void SOBIPIECE_DispTask_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SOBIPIECE_DispTask");
}

SUBMENU_REGISTER(piece_picture, "the piece picture display", piece_picture_funcs);

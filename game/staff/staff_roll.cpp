#include "game/staff/staff_funcs.h"

void STAFF_StartStaffroll_body(EeCtx* c, const StaffLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "STAFF_StartStaffroll");
}
void STAFF_StaffrollIsEnd_body(EeCtx* c, const StaffLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "STAFF_StaffrollIsEnd");
}
void STAFF_StaffrollTask_body(EeCtx* c, const StaffLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "STAFF_StaffrollTask");
}
void STAFF_MakeScrollImages_body(EeCtx* c, const StaffLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "STAFF_MakeScrollImages");
}
void STAFF_MakeFirstFadeImage_body(EeCtx* c, const StaffLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "STAFF_MakeFirstFadeImage");
}
void STAFF_ReleaseImages_body(EeCtx* c, const StaffLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "STAFF_ReleaseImages");
}
void STAFF_ScrollImages_body(EeCtx* c, const StaffLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "STAFF_ScrollImages");
}
void STAFF_CrossFadeImages_body(EeCtx* c, const StaffLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "STAFF_CrossFadeImages");
}
void STAFF_MakeFadeImage_body(EeCtx* c, const StaffLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "STAFF_MakeFadeImage");
}
void STAFF_StartScrollLoad_body(EeCtx* c, const StaffLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "STAFF_StartScrollLoad");
}
void STAFF_ScrollLoadIsEnd_body(EeCtx* c, const StaffLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "STAFF_ScrollLoadIsEnd");
}
void STAFF_ScrollLoadTask_body(EeCtx* c, const StaffLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "STAFF_ScrollLoadTask");
}
void STAFF_StartFadeLoad_body(EeCtx* c, const StaffLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "STAFF_StartFadeLoad");
}
void STAFF_FadeLoadIsEnd_body(EeCtx* c, const StaffLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "STAFF_FadeLoadIsEnd");
}
void STAFF_FadeLoadTask_body(EeCtx* c, const StaffLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "STAFF_FadeLoadTask");
}
void STAFF_StartBlackFade_body(EeCtx* c, const StaffLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "STAFF_StartBlackFade");
}
void STAFF_BlackFadeTask_body(EeCtx* c, const StaffLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "STAFF_BlackFadeTask");
}
void STAFF_BlackFadeIsEnd_body(EeCtx* c, const StaffLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "STAFF_BlackFadeIsEnd");
}
void STAFF_EndBlackFade_body(EeCtx* c, const StaffLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "STAFF_EndBlackFade");
}

STAFF_REGISTER(staff_roll, "the staff roll", staff_roll_funcs);

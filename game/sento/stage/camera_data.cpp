// The camera data registry and its loading.
#include "game/sento/stage/stage_funcs.h"

void SEC_ClearRgstCamera_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_ClearRgstCamera is not built yet");
}

void SEC_RgstCameraData_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_RgstCameraData is not built yet");
}

void SEC_StartLoadCameraData_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_StartLoadCameraData is not built yet");
}

void SEC_LoadIsEndCameraData_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_LoadIsEndCameraData is not built yet");
}

void SEC_LoadCameraDataTask_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_LoadCameraDataTask is not built yet");
}

void SEC_GetRgstCameraIdx_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_GetRgstCameraIdx is not built yet");
}

void SEC_GetEnemyCameraDef_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_GetEnemyCameraDef is not built yet");
}

void SEC_GetEnemyCameraClass_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_GetEnemyCameraClass is not built yet");
}

void SEC_GetEnemyWeaponOrder_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_GetEnemyWeaponOrder is not built yet");
}

void SEC_CheckSpecialEnemy_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_CheckSpecialEnemy is not built yet");
}

SENTO_STAGE_REGISTER(camera_data, "the camera data registry and its loading", camera_data_funcs);

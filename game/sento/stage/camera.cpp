// The battle camera: set-up, fixed views, speed, pause and shake.
#include "game/sento/stage/stage_funcs.h"

void SEC_InitCamera_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_InitCamera is not built yet");
}

void SEC_EndCamera_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_EndCamera is not built yet");
}

void SEC_KyoseiEndCamera_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_KyoseiEndCamera is not built yet");
}

void SEC_SetCommandCamera_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_SetCommandCamera is not built yet");
}

void SEC_SetChangeCamera_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_SetChangeCamera is not built yet");
}

void SEC_SetCameraNoScene_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_SetCameraNoScene is not built yet");
}

void SEC_JikkoIsEndCamera_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_JikkoIsEndCamera is not built yet");
}

void SEC_JikkoIsEndOpeningCamera_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_JikkoIsEndOpeningCamera is not built yet");
}

void SEC_GetCameraTarget_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_GetCameraTarget is not built yet");
}

void SEC_SetCameraAnimSpeed_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_SetCameraAnimSpeed is not built yet");
}

void SEC_CameraPauseOnOff_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_CameraPauseOnOff is not built yet");
}

void SEC_SetStatusCameraFlag_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_SetStatusCameraFlag is not built yet");
}

void SEC_StartCameraVibration_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_StartCameraVibration is not built yet");
}

void SEC_CameraVibrationTask_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_CameraVibrationTask is not built yet");
}

SENTO_STAGE_REGISTER(camera, "the battle camera: set-up, fixed views, speed, pause and shake", camera_funcs);

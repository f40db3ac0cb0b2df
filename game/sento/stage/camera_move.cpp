// The camera animation playback and the opening and end cameras.
#include "game/sento/stage/stage_funcs.h"

void SEC_StartCameraMove_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_StartCameraMove is not built yet");
}

void SEC_CameraMoveTask_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_CameraMoveTask is not built yet");
}

void SEC_StartOpeningCamera_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_StartOpeningCamera is not built yet");
}

void SEC_LoadSentoEndCamera_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_LoadSentoEndCamera is not built yet");
}

void SEC_SetSentoEndCamera_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_SetSentoEndCamera is not built yet");
}

void SEC_CheckFirstLastEnemyDead_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SEC_CheckFirstLastEnemyDead is not built yet");
}

SENTO_STAGE_REGISTER(camera_move, "the camera animation playback and the opening and end cameras", camera_move_funcs);

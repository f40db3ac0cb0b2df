// The presentation unit models: queries, placement and callbacks.
#include "game/sento/presentation/present_funcs.h"

void SES_GetModelID_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_GetModelID is not built yet");
}

void SES_GetModelUser_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_GetModelUser is not built yet");
}

void SES_GetModelPosition_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_GetModelPosition is not built yet");
}

void SES_GetModelTagPosition_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_GetModelTagPosition is not built yet");
}

void SES_GetModelStandPosition_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_GetModelStandPosition is not built yet");
}

void SES_SetModelStatusPosition_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_SetModelStatusPosition is not built yet");
}

void SES_SetModelCallback_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_SetModelCallback is not built yet");
}

void SES_ClearModelCallback_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_ClearModelCallback is not built yet");
}

void SES_SetFunnelCallback_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_SetFunnelCallback is not built yet");
}

void SES_ClearFunnelCallback_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_ClearFunnelCallback is not built yet");
}

void SES_GetLastTurnActionPlayer_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_GetLastTurnActionPlayer is not built yet");
}

void SES_KakutoFileLoadCheck_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_KakutoFileLoadCheck is not built yet");
}

void SES_GetEnemyDeadInfo_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_GetEnemyDeadInfo is not built yet");
}

void SES_SetTurnRecoverHP_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_SetTurnRecoverHP is not built yet");
}

SENTO_STAGE_REGISTER(unit_models, "the presentation unit models: queries, placement and callbacks", unit_models_funcs);

// The battle turn routines.
#include "game/sento/flow/flow_funcs.h"

void Sento_SenteHantei_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "Sento_SenteHantei is not built yet");
}

void Sento_SetItemNokoriKosu_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "Sento_SetItemNokoriKosu is not built yet");
}

void Sento_GetKakutokuItem_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "Sento_GetKakutokuItem is not built yet");
}

void Sento_SetKakutokuItemKosu_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "Sento_SetKakutokuItemKosu is not built yet");
}

void Sento_EventExec_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "Sento_EventExec is not built yet");
}

SFLOW_REGISTER(turn_routines, "the battle turn routines", turn_routines_funcs);

// The battle queries.
#include "game/sento/flow/flow_funcs.h"

void Sento_EndChk_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "Sento_EndChk is not built yet");
}

void Sento_GetTekiKodo_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "Sento_GetTekiKodo is not built yet");
}

void Sento_GetSentoTurn_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "Sento_GetSentoTurn is not built yet");
}

void Sento_GetSentoKekka_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "Sento_GetSentoKekka is not built yet");
}

void Sento_GetShagekiChk_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "Sento_GetShagekiChk is not built yet");
}

void Sento_GetSentoStat_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "Sento_GetSentoStat is not built yet");
}

void Sento_SkipWinPose_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "Sento_SkipWinPose is not built yet");
}

void Sento_GetTokushu_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "Sento_GetTokushu is not built yet");
}

SFLOW_REGISTER(queries, "the battle queries", queries_funcs);

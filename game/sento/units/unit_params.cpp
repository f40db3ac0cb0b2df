// Unit and pilot parameters.
#include "game/sento/units/unit_funcs.h"

void Naibu_GetVrekKakuto_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_GetVrekKakuto");
}

void Naibu_GetVrekShageki_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_GetVrekShageki");
}

void Naibu_GetVrekSoko_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_GetVrekSoko");
}

void Naibu_GetVrekSpeed_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_GetVrekSpeed");
}

void Naibu_GetCharKakuto_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_GetCharKakuto");
}

void Naibu_GetCharShageki_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_GetCharShageki");
}

void Naibu_GetCharHanno_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_GetCharHanno");
}

void Naibu_GetCharChiryoku_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_GetCharChiryoku");
}

void Naibu_GetCharSeishin_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_GetCharSeishin");
}

void ComonNaibu_GetSobiPos_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_GetSobiPos");
}

void ComonNaibu_MakeParam_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_MakeParam");
}

SENTO_UNIT_REGISTER(unit_params, "unit and pilot parameters", unit_params_funcs);

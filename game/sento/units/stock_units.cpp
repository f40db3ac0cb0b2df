// Stock units and parameter records.
#include "game/sento/units/unit_funcs.h"

void Naibu_SetStockUnitParts_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_SetStockUnitParts");
}

void ComonNaibu_SetStockUnitParam_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_SetStockUnitParam");
}

void ComonNaibu_CulcKaizoParam_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_CulcKaizoParam");
}

void ComonNaibu_CulcHpUp_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_CulcHpUp");
}

void ComonNaibu_GetVrekParam_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_GetVrekParam");
}

void ComonNaibu_GetCharaParam_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_GetCharaParam");
}

void ComonNaibu_GetCharaKakuto_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_GetCharaKakuto");
}

void ComonNaibu_GetCharaShageki_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_GetCharaShageki");
}

void ComonNaibu_GetCharaHanno_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_GetCharaHanno");
}

void ComonNaibu_GetCharaChiryoku_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_GetCharaChiryoku");
}

void ComonNaibu_GetCharaSeishin_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_GetCharaSeishin");
}

SENTO_UNIT_REGISTER(stock_units, "stock units and parameter records", stock_units_funcs);

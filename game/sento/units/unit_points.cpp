// HP, TP, charge and item counts.
#include "game/sento/units/unit_funcs.h"

void Naibu_GetNowHp_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_GetNowHp");
}

void Naibu_GetMaxHp_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_GetMaxHp");
}

void Naibu_HpZogen_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_HpZogen");
}

void Naibu_GetNowTp_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_GetNowTp");
}

void Naibu_GetMaxTp_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_GetMaxTp");
}

void Naibu_TpZogen_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_TpZogen");
}

void SentoNaibu_GetNowCharge_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_GetNowCharge");
}

void SentoNaibu_GetMaxCharge_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_GetMaxCharge");
}

void SentoNaibu_SetMaxCharge_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_SetMaxCharge");
}

void SentoNaibu_ChargeZogen_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_ChargeZogen");
}

void Naibu_GetItemKosu_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_GetItemKosu");
}

void Naibu_ItemZogen_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_ItemZogen");
}

SENTO_UNIT_REGISTER(unit_points, "HP, TP, charge and item counts", unit_points_funcs);

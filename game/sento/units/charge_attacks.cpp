// Charge attacks.
#include "game/sento/units/unit_funcs.h"

void SentoNaibu_GetShutokuCharge_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_GetShutokuCharge");
}

void SentoNaibu_ChargeCmdChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_ChargeCmdChk");
}

void SentoNaibu_ChargeShiyoChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_ChargeShiyoChk");
}

void SentoNaibu_ChargeJyokenChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_ChargeJyokenChk");
}

void SentoNaibu_SelectChargeTaishoChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_SelectChargeTaishoChk");
}

void SentoNaibu_ChargeBukiChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_ChargeBukiChk");
}

void SentoNaibu_ChargeHangekiChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_ChargeHangekiChk");
}

SENTO_UNIT_REGISTER(charge_attacks, "charge attacks", charge_attacks_funcs);

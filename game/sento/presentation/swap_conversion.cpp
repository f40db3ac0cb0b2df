// The unit-swap presentation conversion. A swap chosen during command input
// has no result record of the battle calculation, so the conversion writes
// one into the first record of the turn's results, with the gauges the two
// units show once they have changed places, and runs the turn conversion
// over it: the swap plays through the same step table as a turn's actions.
#include "game/sento/presentation/present_funcs.h"
#include "game/sento/sento_records.h"

namespace {
constexpr u8 NO_CHARGE = 0xFF, SWAP_CODE = 7;
constexpr u32 RESULT_CODES = SENTO_UNITS * SentoKekkaRec::STEPS;
}  // namespace

// (leaving unit, entering unit): the swap's two steps (kinds 15 and 16).
void SES_KotaiEnshutsuDataCnv_body(EeCtx* c, const SentoLayout& L) {
    u8 leaving = arg<u8>(c, 0), entering = arg<u8>(c, 1);
    u32 self = L.at(c, L.SES_KotaiEnshutsuDataCnv);
    st<u8>(c, L.at(c, L.SesKotaiUnitNo), entering);
    st<u8>(c, L.at(c, L.SesKotaiLeaveUnitNo), leaving);

    using K = SentoKekkaRec;
    u32 q = L.at(c, L.SentoKekkaTbl);
    for (u32 k = 0; k < RESULT_CODES; k++) st<u8>(c, q + K::outcome + k, 0xFF);
    K::unit.set(c, q, leaving);
    K::kind.set(c, q, CMD_SWAP);
    st<u8>(c, q + K::resolved.off, entering);
    st<u8>(c, q + K::resolved.off + 1, SENTO_NO_UNIT);
    st<u8>(c, q + K::actorCharge.off, NO_CHARGE);
    st<u8>(c, q + K::targetDone.off, 1);
    K::flags.set(c, q, 0);
    K::actorGauge.set(c, q, (u8)sento_call(c, self, L, L.SentoNaibu_GetNowCharge, (u32)entering));

    // The leaving unit's slot shows the entering unit's gauges ...
    st<u32>(c, K::amount_at(q, leaving, 0), 0);
    st<u16>(c, K::tp_at(q, leaving, 0), 0);
    st<u8>(c, K::charge_at(q, leaving, 0), ld<u8>(c, q + K::actorCharge.off));
    st<u32>(c, K::hp_at(q, leaving, 0), (u32)sento_call(c, self, L, L.Naibu_GetNowHp, (u32)entering));
    st<u16>(c, K::tp_after_at(q, leaving, 0), (u16)sento_call(c, self, L, L.Naibu_GetNowTp, (u32)entering));
    st<u8>(c, K::gauge_at(q, leaving, 0), (u8)sento_call(c, self, L, L.SentoNaibu_GetNowCharge, (u32)entering));
    // ... and the entering unit's slot the leaving unit's.
    st<u8>(c, K::outcome_at(q, entering, 0), SWAP_CODE);
    st<u32>(c, K::amount_at(q, entering, 0), 0);
    st<u16>(c, K::tp_at(q, entering, 0), 0);
    st<u8>(c, K::charge_at(q, entering, 0), 0);
    st<u32>(c, K::hp_at(q, entering, 0), (u32)sento_call(c, self, L, L.Naibu_GetNowHp, (u32)leaving));
    st<u16>(c, K::tp_after_at(q, entering, 0), (u16)sento_call(c, self, L, L.Naibu_GetNowTp, (u32)leaving));
    st<u8>(c, K::gauge_at(q, entering, 0), (u8)sento_call(c, self, L, L.SentoNaibu_GetNowCharge, (u32)leaving));

    // One record only: the conversion stops at the next.
    K::unit.set(c, q + K::SIZE, SENTO_NO_UNIT);
    sento_call(c, self, L, L.SES_EnshutsuSaiseDataCnv);
    st<u8>(c, L.at(c, L.SesKotaiCnvDone), 1);
}

SENTO_STAGE_REGISTER(swap_conversion, "the unit-swap presentation conversion", swap_conversion_funcs);

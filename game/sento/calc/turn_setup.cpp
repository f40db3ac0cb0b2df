// The turn set-up (the result tables and the per-turn calculation data
// reset, the one-turn special states ended), the battle-end check and the
// status word of a unit.
#include "game/sento/calc/formula_common.h"
#include "game/sento/units/unit_in_place.h"

using namespace sento_calc;
using K = SentoKekkaRec;

namespace {

constexpr u32 STEPS = K::STEPS, UNITS = SENTO_UNITS, FOLLOW_COUNTS = 8;
// The special states that last until the next turn's calculation, in the
// order they are ended.
constexpr u32 ONE_TURN_STATES[] = {4, 5, 6, 7, 3, 2, 0, 1, 14, 9, 10, 24};
constexpr u8 END_BATTLE = 8, GO_ON = 9;

// n values of T from byte `off` of the record: straight to its host bytes
// when the record has them, else value by value.
template <class T>
void fill(const GuestRec& r, u32 off, u32 n, T v) {
    if (r.h && off + (u32)sizeof(T) * n <= r.size) {
        u8* p = r.h + off;  // a local: the stores cannot reach it
        for (u32 k = 0; k < n; k++) rt_store_<T>(p + sizeof(T) * k, v);
        return;
    }
    for (u32 k = 0; k < n; k++) r.store<T>(off + (u32)sizeof(T) * k, v);
}

// One result record back to its empty state; the counter-attack bytes only
// in the main table's records.
void reset(EeCtx* c, u32 rec, bool main) {
    GuestRec r(c, rec, K::SIZE);
    r.set(K::unit, (u8)0xFF);
    fill<u8>(r, K::resolved.off, SentoCommandRec::TARGETS, 0xFF);
    r.set(K::kind, (u8)0);
    r.set(K::id, (u16)0);
    r.set(K::id2, (u16)0);
    fill<u8>(r, K::targetDone.off, UNITS, 0);
    if (main) fill<u8>(r, K::counter.off, UNITS, 0xFF);
    r.set(K::actorCharge, (s8)0);
    r.set(K::actorHpChange, 0);
    r.set(K::actorTpChange, (s16)0);
    r.set(K::actorGauge, (u8)0);
    r.set(K::actorHp, 0);
    r.set(K::actorTp, (s16)0);
    r.set(K::flags, (u8)0);
    fill<u8>(r, K::outcome, UNITS * STEPS, 0xFF);
    fill<u8>(r, K::charge, UNITS * STEPS, 0);
    fill<u32>(r, K::amount, UNITS * STEPS, 0);
    fill<u16>(r, K::tp, UNITS * STEPS, 0);
    fill<u8>(r, K::gauge, UNITS * STEPS, 0);
    fill<u32>(r, K::hp, UNITS * STEPS, 0);
    fill<u16>(r, K::tpAfter, UNITS * STEPS, 0);
    fill<u32>(r, K::ailments, UNITS * STEPS, 0);
    fill<u32>(r, K::cures, UNITS * STEPS, 0);
}

// The codes a list query wrote (count first, at most `max` of them).
template <class F>
void each_code(EeCtx* c, u32 list, s32 count, u32 max, F f) {
    GuestRec codes(c, list, max);
    for (s32 k = 0; k < count && k < (s32)max; k++) f(codes.load<u8>((u32)k));
}

}  // namespace

// (): resets the turn's result tables and calculation data and ends the
// special states that last one turn.
void SK_KekkaInit_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SK_KekkaInit);
    st<u8>(c, L.at(c, L.SK_CancelEnemy), 0);
    st<u8>(c, L.at(c, L.SK_ChargeEnemy), 0);
    u32 main = L.at(c, L.SentoKekkaTbl), follow = L.at(c, L.SentoHangekiKekkaTbl);
    for (u32 i = 0; i < SENTO_KEKKA_MAIN; i++) {
        reset(c, main + K::SIZE * i, true);
        for (u32 j = 0; j < SENTO_KEKKA_MAIN; j++) reset(c, follow + K::SIZE * (SENTO_KEKKA_MAIN * i + j), false);
    }
    u32 counts = L.at(c, L.SentoHangekiCnt);
    for (u32 k = FOLLOW_COUNTS; k-- > 0;) st<u8>(c, counts + k, 0);
    u32 weapons = L.at(c, L.SK_CounterWeapon);
    for (u32 u = 0; u < UNITS; u++) {
        st<u16>(c, weapons + 2 * u, NO_WEAPON);
        for (u32 s : ONE_TURN_STATES)
            if (has_state(c, self, L, u, s)) sento_call(c, self, L, L.SentoNaibu_SentoTokushuKaijyo, u, s);
    }
}

// (result) -> 1 when the battle is over: an outcome 8 at step 0 ends it, an
// outcome 9 before any 8 keeps it going; otherwise when the front line or
// the enemy side has nobody standing.
void SK_SentoEndCheck_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SK_SentoEndCheck);
    u32 rec = arg(c, 0);
    for (u32 u = 0; u < UNITS; u++) {
        u8 code = ld<u8>(c, K::outcome_at(rec, u, 0));
        if (code == END_BATTLE) return ret(c, 1);
        if (code == GO_ON) return ret(c, 0);
    }
    u32 party = 0, enemies = 0;
    for (u32 u = 0; u < 3; u++)
        if (sento_call(c, self, L, L.Naibu_GetNowHp, u) > 0) party++;
    for (u32 u = SENTO_ENEMY0; u < UNITS; u++)
        if (GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(u - SENTO_ENEMY0)) != 0xFFFF &&
            sento_call(c, self, L, L.Naibu_GetNowHp, u) > 0)
            enemies++;
    ret(c, party == 0 || enemies == 0 ? 1 : 0);
}

// (unit) -> the status word: the flag table bits of every ailment of Vrek
// and pilot and the bits of special abilities 1, 3, 5, 7 and 9. While the
// table holds the image's own unit data functions at their rows, their
// bodies run in place of the calls; they then run no other guest code, so
// the table is asked once.
void SK_JyotaiFlagMake_body(EeCtx* c, const SentoLayout& L, const SentoUnitOwn& own) {
    using namespace sento_ailment;
    u32 self = L.at(c, L.SK_JyotaiFlagMake);
    u8 unit = arg<u8>(c, 0);
    const bool in_place = sento_unit_held(c, L, own);
    GuestFrame f(c, 16);
    u32 list = f.addr(0);
    u32 word = 0;
    u32 vrek = L.at(c, L.SK_VrekJyotaiFlagTbl), pilot = L.at(c, L.SK_CharJyotaiFlagTbl);
    auto listing = [&](const Off& row, auto body) {
        if (in_place) return run_in_place<s32>(c, self, body, (u32)unit, list);
        return sento_call(c, self, L, row, (u32)unit, list);
    };
    auto ability = [&](u32 a, u32 bit) {
        s32 has = in_place ? run_in_place<s32>(c, self, [&] { sento_vrek_ability(c, L, true); }, (u32)unit, a)
                           : sento_call(c, self, L, L.Naibu_GetVrekTokushu, (u32)unit, a);
        if (has == 1) word |= bit;
    };
    s32 n = listing(L.Naibu_GetVrekJyotaiIjyo, [&] { vrek_listing(c, L, true); });
    each_code(c, list, n, 6, [&](u8 code) { word |= ld<u32>(c, vrek + 4 * code); });
    ability(1, 0x08);
    ability(5, 0x20);
    ability(3, 0x10);
    n = listing(L.Naibu_GetCharJyotaiIjyo, [&] { pilot_listing(c, L, true); });
    each_code(c, list, n, 4, [&](u8 code) { word |= ld<u32>(c, pilot + 4 * code); });
    ability(7, 0x20000000);
    ability(9, 0x10000000);
    ret(c, word);
}

SENTO_CALC_REGISTER(turn_setup, "the turn set-up and end check", turn_setup_funcs);

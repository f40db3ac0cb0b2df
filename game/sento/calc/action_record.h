// Small steps the action resolution's entry and its weapon, item, defend,
// charge-up, swap, escape and no-action branches share: the unit checks
// they ask through the unit data, and the writing of one unit's row of the
// result record.
#pragma once
#include "game/main/core/glb_data.h"
#include "game/sento/calc/action.h"

namespace action_record {

// Vrek ailment `code` on unit u (Naibu_VrekJyotaiChk answers 1).
inline bool vrek(EeCtx* c, const SentoLayout& L, const ActionState& a, u8 u, s32 code) {
    return sento_call(c, a.self, L, L.Naibu_VrekJyotaiChk, (u32)u, (u32)code) == 1;
}
// Pilot ailment `code` on unit u.
inline bool pilot(EeCtx* c, const SentoLayout& L, const ActionState& a, u8 u, s32 code) {
    return sento_call(c, a.self, L, L.Naibu_CharJyotaiChk, (u32)u, (u32)code) == 1;
}
// Battle special state `code` active on unit u.
inline bool state(EeCtx* c, const SentoLayout& L, const ActionState& a, u8 u, s32 code) {
    return sento_call(c, a.self, L, L.SentoNaibu_SentoTokushuChk, (u32)u, (u32)code) > 0;
}
// Barred from acting: Vrek ailment 4 or pilot ailment 2.
inline bool barred(EeCtx* c, const SentoLayout& L, const ActionState& a, u8 u) {
    return vrek(c, L, a, u, 4) || pilot(c, L, a, u, 2);
}
inline bool down(EeCtx* c, const SentoLayout& L, const ActionState& a, u8 u) { return vrek(c, L, a, u, 6); }

// Unit u's HP, TP and charge gauge now, and their changes by d (each answers
// the value after the change).
inline s32 now_hp(EeCtx* c, const SentoLayout& L, const ActionState& a, u8 u) {
    return sento_call(c, a.self, L, L.Naibu_GetNowHp, (u32)u);
}
inline s32 now_tp(EeCtx* c, const SentoLayout& L, const ActionState& a, u8 u) {
    return sento_call(c, a.self, L, L.Naibu_GetNowTp, (u32)u);
}
inline s32 now_gauge(EeCtx* c, const SentoLayout& L, const ActionState& a, u8 u) {
    return sento_call(c, a.self, L, L.SentoNaibu_GetNowCharge, (u32)u);
}
inline s32 change_hp(EeCtx* c, const SentoLayout& L, const ActionState& a, u8 u, s32 d) {
    return sento_call(c, a.self, L, L.Naibu_HpZogen, (u32)u, (u32)d);
}
inline s32 change_tp(EeCtx* c, const SentoLayout& L, const ActionState& a, u8 u, s32 d) {
    return sento_call(c, a.self, L, L.Naibu_TpZogen, (u32)u, (u32)d);
}
inline s32 change_gauge(EeCtx* c, const SentoLayout& L, const ActionState& a, u8 u, s32 d) {
    return sento_call(c, a.self, L, L.SentoNaibu_ChargeZogen, (u32)u, (u32)d);
}

// Whether a party slot (0-5) or an enemy unit (6-10) holds a unit.
inline bool present(EeCtx* c, u8 u) {
    if (u < SENTO_PARTY) return GlbBattleSlot.get(c, u) != 0xFF;
    if (sento_is_enemy(u))
        return GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(u - SENTO_ENEMY0)) != 0xFFFF;
    return false;
}

// The changes of row `u` at step s: outcome, amount, TP change, charge byte.
inline void changes(EeCtx* c, const ActionState& a, u8 u, u32 s, u8 outcome, s32 amount, s32 tp, s32 charge) {
    st<u8>(c, SentoKekkaRec::outcome_at(a.res, u, s), outcome);
    st<s32>(c, SentoKekkaRec::amount_at(a.res, u, s), amount);
    st<s16>(c, SentoKekkaRec::tp_at(a.res, u, s), (s16)tp);
    st<s8>(c, SentoKekkaRec::charge_at(a.res, u, s), (s8)charge);
}
inline void set_outcome(EeCtx* c, const ActionState& a, u8 u, u32 s, u8 outcome) {
    st<u8>(c, SentoKekkaRec::outcome_at(a.res, u, s), outcome);
}
inline u8 outcome(EeCtx* c, const ActionState& a, u8 u, u32 s) { return ld<u8>(c, SentoKekkaRec::outcome_at(a.res, u, s)); }
inline void set_amount(EeCtx* c, const ActionState& a, u8 u, u32 s, s32 v) {
    st<s32>(c, SentoKekkaRec::amount_at(a.res, u, s), v);
}
inline s32 amount(EeCtx* c, const ActionState& a, u8 u, u32 s) { return ld<s32>(c, SentoKekkaRec::amount_at(a.res, u, s)); }

// The after-values of unit `src` as they are now, into row `u` at step s
// (HP, TP, gauge read back through the unit data).
inline void snapshot(EeCtx* c, const SentoLayout& L, const ActionState& a, u8 src, u8 u, u32 s) {
    st<s32>(c, SentoKekkaRec::hp_at(a.res, u, s), now_hp(c, L, a, src));
    st<s16>(c, SentoKekkaRec::tp_after_at(a.res, u, s), (s16)now_tp(c, L, a, src));
    st<u8>(c, SentoKekkaRec::gauge_at(a.res, u, s), (u8)now_gauge(c, L, a, src));
}
// A row of unit u with its changes and its after-values now.
inline void row(EeCtx* c, const SentoLayout& L, const ActionState& a, u8 u, u32 s, u8 outcome, s32 amount, s32 tp,
                s32 charge) {
    changes(c, a, u, s, outcome, amount, tp, charge);
    snapshot(c, L, a, u, u, s);
}

// The actor's charge change and gauge after paying.
inline void actor_charge(EeCtx* c, const ActionState& a, s32 change, s32 gauge) {
    SentoKekkaRec::actorCharge.set(c, a.res, (s8)change);
    SentoKekkaRec::actorGauge.set(c, a.res, (u8)gauge);
}
// The result's list of resolved units, entry i.
inline void resolved(EeCtx* c, const ActionState& a, u32 i, u8 u) { st<u8>(c, a.res + SentoKekkaRec::resolved.off + i, u); }
// The byte of target index i (counted up).
inline void target_done(EeCtx* c, const ActionState& a, u32 i, u8 v) {
    st<u8>(c, a.res + SentoKekkaRec::targetDone.off + i, v);
}
inline void target_count_up(EeCtx* c, const ActionState& a, u32 i) {
    u32 p = a.res + SentoKekkaRec::targetDone.off + i;
    st<u8>(c, p, (u8)(ld<u8>(c, p) + 1));
}

}  // namespace action_record

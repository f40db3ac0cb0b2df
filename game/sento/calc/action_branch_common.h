// Helpers the charge attack and technique branches and their added effects
// share: the unit-data questions they ask by row, the target's Vrek words,
// the sides and the result rows.
#pragma once
#include "game/main/core/glb_data.h"
#include "game/sento/calc/action.h"

namespace action_branch {

inline bool is_enemy(u8 u) { return u >= SENTO_ENEMY0; }
// The side index of a unit: 0 the party (0-5), 1 the enemies (6-10).
inline u32 side_of(u8 u) { return is_enemy(u) ? 1 : 0; }
// The front-line units of a unit's side: 0-2 for the party, 6-10 for the enemies.
inline u8 side_first(u8 u) { return is_enemy(u) ? SENTO_ENEMY0 : 0; }
inline u8 side_last(u8 u) { return is_enemy(u) ? SENTO_UNITS - 1 : 2; }

inline bool vrek_has(EeCtx* c, const SentoLayout& L, const ActionState& a, u8 u, s32 code) {
    return sento_call(c, a.self, L, L.Naibu_VrekJyotaiChk, (u32)u, (u32)code) == 1;
}
inline bool char_has(EeCtx* c, const SentoLayout& L, const ActionState& a, u8 u, s32 code) {
    return sento_call(c, a.self, L, L.Naibu_CharJyotaiChk, (u32)u, (u32)code) == 1;
}
inline bool state_on(EeCtx* c, const SentoLayout& L, const ActionState& a, u8 u, s32 state) {
    return sento_call(c, a.self, L, L.SentoNaibu_SentoTokushuChk, (u32)u, (u32)state) > 0;
}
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

// The enemy Vrek record of an enemy unit; 0 when its index is past the table.
inline u32 enemy_vrek_no(EeCtx* c, u8 u) {
    u16 e = GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(u - SENTO_ENEMY0));
    if (e >= GlbEnemyKindRec::COUNT) return 0xFFFF;
    return GlbEnemyKindRec::vrekNo.get(c, GlbEnemyKindRec::at(e));
}
// The two ability words of a unit's Vrek (0 for a number that holds none).
struct VrekWords {
    u32 w1 = 0, w2 = 0;
};
inline VrekWords vrek_words(EeCtx* c, u8 u) {
    VrekWords w;
    if (u < SENTO_PARTY) {
        u8 m = GlbBattleSlot.get(c, u);
        if (m >= GlbPartyMemberRec::COUNT) return w;
        u8 ch = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(m));
        if (ch >= GlbVrekRec::COUNT) return w;
        w.w1 = GlbVrekRec::abilities.get(c, GlbVrekRec::at(ch));
        w.w2 = GlbVrekRec::unitWord.get(c, GlbVrekRec::at(ch));
    } else if (u < SENTO_UNITS) {
        u32 v = enemy_vrek_no(c, u);
        if (v >= GlbEnemyVrekRec::COUNT) return w;
        w.w1 = GlbEnemyVrekRec::abilities.get(c, GlbEnemyVrekRec::at(v));
        w.w2 = GlbEnemyVrekRec::unitWord.get(c, GlbEnemyVrekRec::at(v));
    }
    return w;
}

// A unit's row at step s when nothing happened to it: the amount, no TP or
// charge change, and its HP, TP and gauge as they are now.
inline void row_unchanged(EeCtx* c, const SentoLayout& L, const ActionState& a, u8 u, u32 s, s32 amount) {
    st<s32>(c, SentoKekkaRec::amount_at(a.res, u, s), amount);
    st<s16>(c, SentoKekkaRec::tp_at(a.res, u, s), 0);
    st<s8>(c, SentoKekkaRec::charge_at(a.res, u, s), 0);
    st<s32>(c, SentoKekkaRec::hp_at(a.res, u, s), now_hp(c, L, a, u));
    st<s16>(c, SentoKekkaRec::tp_after_at(a.res, u, s), (s16)now_tp(c, L, a, u));
    st<u8>(c, SentoKekkaRec::gauge_at(a.res, u, s), (u8)now_gauge(c, L, a, u));
}

}  // namespace action_branch

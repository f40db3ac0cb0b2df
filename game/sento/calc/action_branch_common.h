// Helpers the charge attack and technique branches and their added effects
// share: the sides and the unchanged result row, with the unit-data
// questions of action_record.h and the Vrek words of formula_common.h.
#pragma once
#include "game/main/core/glb_data.h"
#include "game/sento/calc/action.h"
#include "game/sento/calc/action_record.h"
#include "game/sento/calc/formula_common.h"

namespace action_branch {

// The side index of a number: 0 the party (below 6), 1 the enemies (6 and
// above, a target past the last unit included).
inline u32 side_of(u8 u) { return sento_enemy_side(u) ? 1 : 0; }
// The front-line units of a number's side: 0-2 for the party, 6-10 for the enemies.
inline u8 side_first(u8 u) { return sento_enemy_side(u) ? SENTO_ENEMY0 : 0; }
inline u8 side_last(u8 u) { return sento_enemy_side(u) ? SENTO_UNITS - 1 : 2; }
// Whether u may take the place of target t (a cover, a retarget): for the
// enemy side any number from 6 on (the side's test, not a range 6-10), for
// the party a front-line unit 0-2.
inline bool stands_in_for(u8 u, u8 t) { return sento_enemy_side(t) ? sento_enemy_side(u) : u <= 2; }

// The unit checks and the HP, TP and gauge questions of the other branches.
using action_record::barred, action_record::down, action_record::pilot, action_record::state, action_record::vrek;
using action_record::change_gauge, action_record::change_hp, action_record::change_tp;
using action_record::now_gauge, action_record::now_hp, action_record::now_tp;

// The target's Vrek words, as the formulas read them.
using sento_calc::enemy_vrek_no, sento_calc::vrek_words, sento_calc::VrekWords;

// A unit's row at step s when nothing happened to it: the amount, no TP or
// charge change, and its HP, TP and gauge as they are now.
inline void row_unchanged(EeCtx* c, const SentoLayout& L, const ActionState& a, u8 u, u32 s, s32 amount) {
    action_record::set_amount(c, a, u, s, amount);
    st<s16>(c, SentoKekkaRec::tp_at(a.res, u, s), 0);
    st<s8>(c, SentoKekkaRec::charge_at(a.res, u, s), 0);
    action_record::snapshot(c, L, a, u, u, s);
}

}  // namespace action_branch

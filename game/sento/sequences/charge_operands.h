// What the charge script's commands read besides their call's values
// (charge_values): the sides, the presence bytes, the work record, the
// units' models and sizes and the unit choices of the `who` operand.
#pragma once
#include "game/main/core/glb_data.h"
#include "game/sento/sequences/charge_commands.h"
#include "game/sento/units/unit_access.h"

namespace charge_ops {
constexpr u8 OFF_STAGE = 0x01, KEEP_IN_WALKS = 0x02;

inline u8 presence(const ScriptCall& k, u32 unit) { return ld<u8>(k.c, k.L.at(k.c, k.L.SesUnitPresence) + unit); }
inline bool on_stage(const ScriptCall& k, u32 unit) { return !(presence(k, unit) & OFF_STAGE); }
inline u32 work(const ScriptCall& k) { return k.L.at(k.c, k.L.ChargeSeqWork); }
inline u8 work_flags(const ScriptCall& k) { return ChargeSeqWorkRec::flags.get(k.c, work(k)); }
inline s32 unit_model(const ScriptCall& k, u32 unit) { return SesUnitRec::model.get(k.c, ses_units::unit_rec(k.c, k.L, unit)); }
inline u32 sub_model(const ScriptCall& k, u32 unit) { return ld<u32>(k.c, k.L.at(k.c, k.L.SesUnitSubModelTbl) + 4 * unit); }
// An enemy's size as an effect scale: its size in tenths / 10 (no bound).
inline float enemy_size(EeCtx* c, u32 unit) {
    return fpu_div((float)GlbEnemyVrekRec::size.get(c, unit_access::enemy_vrek(c, unit)), 10.0f);
}

// The opposing side of the actor (units 0-5 for an enemy actor, 6-10 for a
// player actor) on the stage, in ascending order: the side walks of the
// movement, node and motion commands.
struct Units {
    u8 n = 0;
    u8 u[SENTO_UNITS];
    void add(u32 unit) { u[n++] = (u8)unit; }
};
inline void opposing_side(const ScriptCall& k, Units& out) {
    bool player_actor = !sento_is_enemy(k.s.unit);
    u32 first = player_actor ? SENTO_ENEMY0 : 0, last = player_actor ? SENTO_UNITS : SENTO_ENEMY0;
    for (u32 u = first; u < last; u++)
        if (on_stage(k, u)) out.add(u);
}
}  // namespace charge_ops

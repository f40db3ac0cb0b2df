// What the charge script's commands derive from their call: the charge,
// its record, the sides, the presence bytes and the unit choices of the
// `who` operand.
#pragma once
#include "game/main/core/glb_data.h"
#include "game/sento/sequences/charge_commands.h"
#include "game/sento/units/unit_access.h"

namespace charge_ops {
constexpr u8 OFF_STAGE = 0x01, KEEP_IN_WALKS = 0x02;
constexpr u32 ENEMY_CHARGES = 49;  // charge numbers from 49 on may stand for a player charge
constexpr u8 NO_PLAYER_CHARGE = 28;

inline u8 charge_no(const ScriptCall& k) { return (u8)(k.s.a & 0xFF); }
inline u32 charge_rec(const ScriptCall& k) { return GlbChargeRec::at(charge_no(k)); }
// A charge that strikes every unit of a side (not one target).
inline bool whole_side(const ScriptCall& k) { return GlbChargeRec::targetKind.get(k.c, charge_rec(k)) != 0; }
inline bool is_enemy(u32 unit) { return unit >= SEQ_FIRST_ENEMY; }
inline bool friend_side(const ScriptCall& k) { return !is_enemy(k.s.unit); }
inline u8 presence(const ScriptCall& k, u32 unit) { return rd8(k.c, k.L.at(k.c, k.L.SesUnitPresence) + unit); }
inline bool on_stage(const ScriptCall& k, u32 unit) { return !(presence(k, unit) & OFF_STAGE); }
// The player-charge index an enemy's charge stands for (the map's entry),
// or the charge number itself.
inline u32 charge_index(const ScriptCall& k) {
    u8 n = charge_no(k);
    if (!is_enemy(k.s.unit) || n < ENEMY_CHARGES) return n;
    return rd8(k.c, k.L.at(k.c, k.L.ChargeEnemyMapTbl) + (n - ENEMY_CHARGES));
}
// 0 for an enemy's charge that stands for no player charge.
inline bool normal_charge(const ScriptCall& k) {
    return !(is_enemy(k.s.unit) && charge_no(k) >= ENEMY_CHARGES && charge_index(k) >= NO_PLAYER_CHARGE);
}
inline u32 work(const ScriptCall& k) { return k.L.at(k.c, k.L.ChargeSeqWork); }
inline u8 work_flags(const ScriptCall& k) { return ChargeSeqWorkRec::flags.get(k.c, work(k)); }
inline s32 unit_model(const ScriptCall& k, u32 unit) { return SesUnitRec::model.get(k.c, seq_unit_rec(k.c, k.L, unit)); }
inline u32 sub_model(const ScriptCall& k, u32 unit) { return rd32(k.c, k.L.at(k.c, k.L.SesUnitSubModelTbl) + 4 * unit); }
// An enemy's size as an effect scale: its size in tenths / 10 (no bound).
inline float enemy_size(EeCtx* c, u32 unit) {
    return fpu_div((float)GlbEnemyVrekRec::size.get(c, unit_access::enemy_vrek(c, unit)), 10.0f);
}

// The opposing side of the actor (units 0-5 for an enemy actor, 6-10 for a
// player actor) on the stage, in ascending order: the side walks of the
// movement, node and motion commands.
struct Units {
    u8 n = 0;
    u8 u[SEQ_UNITS];
    void add(u32 unit) { u[n++] = (u8)unit; }
};
inline void opposing_side(const ScriptCall& k, Units& out) {
    u32 first = friend_side(k) ? SEQ_FIRST_ENEMY : 0, last = friend_side(k) ? SEQ_UNITS : SEQ_FIRST_ENEMY;
    for (u32 u = first; u < last; u++)
        if (on_stage(k, u)) out.add(u);
}
}  // namespace charge_ops

// What the motion choice and the motion-set builders share: the motion
// tables' entries, the units' records and the enemy data they read.
//
// The motion tables of the image: per motion kind a 12-byte row of three
// entries (SesMotionAnimTbl, the special models' SesSpecialMotionAnimTbl,
// the tables the motion playback calls SesMotionTbl and
// SesSpecialMotionTbl), each naming a motion animation number whose
// {animation id, frame count} is an entry of SesAnimFileTbl, or for the
// special models of the 136-byte row of the model's animation set in
// SesSpecialAnimFileTbl. The motion choice, the builders and the per-frame
// motion time all read the entries through MotionEntry.
#pragma once
#include <atomic>

#include "game/main/core/glb_data.h"
#include "game/sento/playback/playback_funcs.h"
#include "game/sento/sento_records.h"

namespace motion_tables {

constexpr u16 NO_ANIM = 0xFFFF, FIRST_CLASS_TYPE = 268;

// An entry of a motion kind's row.
struct MotionEntry {
    static constexpr u32 SIZE = 4, ROW = 12, PER_ROW = 3;
    static constexpr Field<u8> flags{0};  // bit 0 the animation repeats by itself
    static constexpr Field<u8> delay{1};  // the default start delay in frames
    static constexpr Field<u16> anim{2};  // the motion animation number, 0xFFFF none
    static constexpr u32 at(u32 table, u32 kind, u32 i) { return table + ROW * kind + SIZE * i; }
};
// A motion animation: its animation id and frame count.
struct MotionAnim {
    static constexpr u32 SIZE = 4, SPECIAL_ROW = 136;
    static constexpr Field<u16> id{0}, frames{2};
};

// A motion request, the arguments of the motion setter and of the
// builders: (u8 unit, u16 kind, u8 count, u8 delay).
struct MotionRequest {
    u32 u, kind, count, delay;
};
inline MotionRequest motion_request(EeCtx* c) {
    return {arg<u8>(c, 0), arg<u16>(c, 1), arg<u8>(c, 2), arg<u8>(c, 3)};
}

using ses_units::motion_rec;
using ses_units::unit_rec;
// The model of a unit's record (0 when the slot has none).
inline u32 unit_model(EeCtx* c, u32 self, u32 urec) {
    return ses_units::get_model(c, self, SesUnitRec::model.get(c, urec));
}

// An enemy unit's enemy record and Vrek number.
inline u32 enemy_kind_rec(EeCtx* c, u32 u) {
    return GlbEnemyKindRec::at(GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(u - SENTO_ENEMY0)));
}
inline u16 enemy_vrek(EeCtx* c, u32 u) { return GlbEnemyKindRec::vrekNo.get(c, enemy_kind_rec(c, u)); }
inline u16 enemy_type(EeCtx* c, u16 v) { return GlbEnemyVrekRec::parts.get(c, GlbEnemyVrekRec::at(v)); }

// A row of a table indexed by game data: k below the table's row count, or
// none (-1) with the first miss of each table logged.
inline s32 data_row(EeCtx* c, const SentoLayout& L, const Off& rows, u32 k, std::atomic<bool>& logged) {
    return playback_row_in(c, L, rows, k, logged) ? (s32)k : -1;
}
// The special animation set of an enemy model type; -1 for a type without
// a row.
inline s32 special_set(EeCtx* c, const SentoLayout& L, u16 type) {
    static std::atomic<bool> logged{false};
    s32 k = data_row(c, L, L.SesEnemyTypeTbl_rows, (u16)(type - FIRST_CLASS_TYPE), logged);
    return k < 0 ? -1 : (s32)ld<u8>(c, L.at(c, L.SesEnemyTypeTbl) + (u32)k);
}
// The motion animation `anim` of a table (special: of the set's row).
inline u32 anim_entry(EeCtx* c, const SentoLayout& L, bool special, s32 set, u16 anim) {
    if (!special) return L.at(c, L.SesAnimFileTbl) + MotionAnim::SIZE * anim;
    return L.at(c, L.SesSpecialAnimFileTbl) + MotionAnim::SPECIAL_ROW * (u32)set + MotionAnim::SIZE * anim;
}

}  // namespace motion_tables

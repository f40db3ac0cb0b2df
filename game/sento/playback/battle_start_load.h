// What the battle-start load task's steps share: the unit records, the
// enemy-type rows, the file look-ups in block memory and the steps of the
// task that live in files of their own (the battle models' set-up, the
// common assets and the special enemy animations).
#pragma once
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_task.h"
#include "game/sento/playback/load_queue.h"
#include "game/sento/playback/playback_funcs.h"
#include "game/sento/presentation/present_records.h"
#include "game/sento/sento_records.h"
#include "game/sento/stage/stage_access.h"

namespace ses_start_load {
constexpr u32 FRONT = 3, ENTRIES = 16, WEAPON = 6, EXTRA = 12;
constexpr u32 LIST = 200;  // entries of the load list
constexpr s32 NONE = -1;
constexpr u16 NO_FILE = 0xFFFF;
constexpr u32 SPECIAL_TYPE = 268;  // the first one-piece enemy model type
constexpr s32 INTO_FIFO = -1;
constexpr u32 READ_KIND_BATTLE = 4, READ_KIND_OTHER = 2;

// A battle-start enemy-type row (SesSpecialModelRec), 4 bytes; two of them.
struct EnemyTypeRow {
    static constexpr u32 SIZE = 4, COUNT = 2;
    static constexpr Field<u16> vrek{0};  // the enemy-Vrek number, 0xFFFF none
    static constexpr Field<u8> loaded{2}, unit{3};
};
inline u32 type_row(EeCtx* c, const SentoLayout& L, u32 r) {
    return L.at(c, L.SesSpecialModelRec) + EnemyTypeRow::SIZE * r;
}

using ses_units::unit_rec;
inline u32 motion_model_rec(EeCtx* c, const SentoLayout& L, u32 u) {
    return L.at(c, L.SesUnitMotionModelTbl) + SesUnitMotionModelRec::SIZE * u;
}
inline bool present(EeCtx* c, u32 rec, u32 e) { return SesUnitRec::modelFile.get(c, rec, e) != NONE; }

// An enemy unit's (6-10) enemy number (0xFFFF empty slot), enemy-Vrek
// number and record.
inline u16 enemy_no(EeCtx* c, u32 u) { return GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(u - SENTO_ENEMY0)); }
inline u16 enemy_vrek_no(EeCtx* c, u32 u) {
    return GlbEnemyKindRec::vrekNo.get(c, GlbEnemyKindRec::at(enemy_no(c, u)));
}
inline u16 enemy_type(EeCtx* c, u32 u) {
    return GlbEnemyVrekRec::parts.get(c, GlbEnemyVrekRec::at(enemy_vrek_no(c, u)), 0);
}

// The three motion-model bytes of an enemy model type (all 0 for a type
// past the table of types from 268, logged once).
void motion_row(EeCtx* c, const SentoLayout& L, u16 type, u8 out[3]);

// The file look-ups in block memory and the releases the read queue has.
using ses_load::block_data;
using ses_load::file_block;
using ses_load::file_data;
using ses_load::release_block;
using ses_load::release_file;

// The battle models' set-up from the loaded files (one frame of state 2).
void build_battle_models(EeCtx* c, u32 self, const SentoLayout& L);
// State 5: the common pack, the common animations and the special
// animations' reads; state 6: waiting for those and installing them.
void common_assets(EeCtx* c, u32 self, const SentoLayout& L, u32 work);
void special_anims(EeCtx* c, u32 self, const SentoLayout& L, u32 work);
}  // namespace ses_start_load

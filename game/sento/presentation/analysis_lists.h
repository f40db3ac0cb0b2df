// What the turn analysis and the unit motion analysis share: the load list
// and the animation registry they fill, the enemy records of a battle unit
// and the group bits of the special enemies.
#pragma once
#include "game/main/core/glb_data.h"
#include "game/sento/presentation/present_access.h"
#include "game/sento/sento_records.h"

namespace ses_analysis {
constexpr u32 LOAD_LIST = 200;  // entries of SesLoadFileList
// The list keeps room for its end mark: at most 199 files.
constexpr u32 LOAD_FILES = LOAD_LIST - 1;
constexpr u16 NONE = 0xFFFF;

// Appends a disc file to the load list; the new count. A file past the
// list's room is dropped so that the end mark stays in it: counted in
// `dropped` when given (its caller logs them once), else logged.
inline u32 append_file(EeCtx* c, const SentoLayout& L, u32 count, u16 file, u32* dropped = nullptr) {
    if (count >= LOAD_FILES) {
        if (dropped) ++*dropped;
        else rt_log("sento", "the load list is full: disc file %u is dropped", file);
        return count;
    }
    st<u16>(c, L.at(c, L.SesLoadFileList) + 2 * count, file);
    return count + 1;
}

// Registers animation file f for unit u in SesAnimRgst once and lists it
// for loading; the new count. The first unit that needs a file keeps its
// entry. The registry has 37 entries (entry k becomes animation slot
// 36 + k; a 38th would be slot 73, the first of the effects'), and a file
// that finds no room there or in the load list is left out, logged.
inline u32 register_anim(EeCtx* c, const SentoLayout& L, u32 count, u8 u, u16 f) {
    u32 rgst = L.at(c, L.SesAnimRgst), n = ld<u8>(c, L.at(c, L.SesAnimRgstCount));
    for (u32 k = 0; k < n; k++)
        if (SesAnimEntry::file.get(c, rgst + SesAnimEntry::SIZE * k) == f) return count;
    if (n >= SesAnimEntry::RGST) {
        rt_log("sento", "the animation registry is full: animation file %u of unit %u is left out", f, u);
        return count;
    }
    if (count >= LOAD_FILES) {
        rt_log("sento", "the load list is full: animation file %u of unit %u is left out", f, u);
        return count;
    }
    u32 e = rgst + SesAnimEntry::SIZE * n;
    SesAnimEntry::unit.set(c, e, u);
    SesAnimEntry::file.set(c, e, f);
    st<u8>(c, L.at(c, L.SesAnimRgstCount), (u8)(n + 1));
    return append_file(c, L, count, f);
}

// An enemy unit's (6-10) enemy number, 0xFFFF for an empty slot, and its
// enemy records.
inline u16 enemy_no(EeCtx* c, u32 u) { return GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(u - SENTO_ENEMY0)); }
inline u16 enemy_vrek_no(EeCtx* c, u32 u) { return GlbEnemyKindRec::vrekNo.get(c, GlbEnemyKindRec::at(enemy_no(c, u))); }
inline u32 enemy_vrek(EeCtx* c, u32 u) { return GlbEnemyVrekRec::at(enemy_vrek_no(c, u)); }
inline u32 enemy_pilot(EeCtx* c, u32 u) {
    return GlbEnemyPilotRec::at(GlbEnemyKindRec::pilotNo.get(c, GlbEnemyKindRec::at(enemy_no(c, u))));
}
// An enemy Vrek record's model type (its parts[0]) and its three
// motion-set ids (parts[3..5], 0xFFFF none).
inline u16 model_type(EeCtx* c, u32 vrek) { return GlbEnemyVrekRec::parts.get(c, vrek, 0); }
inline bool all_motion_sets(EeCtx* c, u32 vrek) {
    for (u32 i = 3; i < 6; i++)
        if (GlbEnemyVrekRec::parts.get(c, vrek, i) == NONE) return false;
    return true;
}
// The special-model type index of an enemy Vrek record, 0xFF none.
inline u8 special_type(EeCtx* c, const SentoLayout& L, u32 vrek) {
    return ld<u8>(c, L.at(c, L.SesEnemyTypeTbl) + (u32)(model_type(c, vrek) - 268));
}

// The group bits of the two special enemy kinds: bit 0 when either kind is
// absent or has a standard model, bit 1 + i when kind i has a special one.
inline u32 group_bits(EeCtx* c, const SentoLayout& L) {
    u32 bits = 0;
    for (u32 i = 0; i < 2; i++) {
        u16 v = ld<u16>(c, L.at(c, L.SesSpecialEnemyVrek) + 2 * i);
        if (v == NONE) {
            bits |= 1;
            continue;
        }
        u32 e = GlbEnemyVrekRec::at(v);
        if (all_motion_sets(c, e) || special_type(c, L, e) == 0xFF) bits |= 1;
        else bits |= 1u << (i + 1);
    }
    return bits;
}
}  // namespace ses_analysis

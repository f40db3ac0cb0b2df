// The battle models' set-up from the battle-start load's files, in the
// frame in which the last of them is in: each enemy gets its model (a
// clone of a base model, or its own one-piece body), its parts and weapons
// merged into it or kept beside it and up to three motion models joined to
// it; an enemy whose enemy-Vrek number was built before is cloned from that
// number's first unit. The front line gets its dictionary slots and its
// hand weapons (their bodies are built later from the same records). The
// enemy files are released at the end.
#include "game/sento/playback/battle_start_load.h"

using namespace ses_start_load;

namespace {
constexpr u32 SCRATCH_SLOT = 22, ENEMY_MODEL0 = 23, HAND_MODEL0 = 34, MOTION_MODEL0 = 63;
constexpr u32 DICT_PER_UNIT = 22, MOTION_DICT = 16;
enum Merge { NO_MERGE, UNIT_PARTS, ENEMY_PARTS };

u32 motion_slot(u32 i, u32 k) { return MOTION_MODEL0 + 6 * (i - SENTO_ENEMY0) + k; }

s32 set_dict(EeCtx* c, u32 self, u32 data, s32 slot) {
    return call<s32>(c, self, dll_main_calls.B3D_SetTextureDictionary, data, slot);
}
s32 set_model(EeCtx* c, u32 self, u32 data, s32 dict, s32 slot) {
    return call<s32>(c, self, dll_main_calls.B3D_SetModel, data, dict, slot);
}
s32 clone(EeCtx* c, u32 self, s32 from, s32 to) { return call<s32>(c, self, dll_main_calls.B3D_CloneModel, from, to); }
u32 pack_entry(EeCtx* c, u32 self, const SentoLayout& L, u32 rec, u32 n) {
    u32 pack = file_data(c, self, (u16)SesUnitRec::modelFile.get(c, rec, 0));
    return sento_call<u32>(c, self, L, L.SES_GetPackDataAdr, pack, (s32)n);
}
u32 entry_tex(EeCtx* c, u32 self, u32 rec, u32 e) {
    return file_data(c, self, (u16)SesUnitRec::texFile.get(c, rec, e));
}
u32 entry_model(EeCtx* c, u32 self, u32 rec, u32 e) {
    return file_data(c, self, (u16)SesUnitRec::modelFile.get(c, rec, e));
}

// Reads an entry's dictionary and model into the slots its record holds.
void load_entry(EeCtx* c, u32 self, const SentoLayout& L, u32 rec, u32 e) {
    s32 dict = set_dict(c, self, entry_tex(c, self, rec, e), SesUnitRec::texSlot.get(c, rec, e));
    SesUnitRec::texSlot.set(c, rec, e, dict);
    u32 data = e == 0 ? pack_entry(c, self, L, rec, 0) : entry_model(c, self, rec, e);
    SesUnitRec::modelSlot.set(c, rec, e, set_model(c, self, data, dict, SesUnitRec::modelSlot.get(c, rec, e)));
}

u32 motion_count(const u8 row[3]) { return (row[0] != 0) + (row[1] != 0) + (row[2] != 0); }

// The motion models of the first unit of an enemy-Vrek number, from its
// body pack; a type below 268 has a second variant of each.
void motion_models(EeCtx* c, u32 self, const SentoLayout& L, u32 i, u32 rec, u16 type) {
    u8 row[3];
    motion_row(c, L, type, row);
    u32 count = motion_count(row);
    SesUnitMotionModelRec::count.set(c, motion_model_rec(c, L, i), (u8)count);
    for (u32 n = 0, k = 0; n < 3; n++) {
        u32 m = row[n];
        if (m == 0) continue;
        s32 dict = (s32)(DICT_PER_UNIT * i + MOTION_DICT + k);
        set_dict(c, self, pack_entry(c, self, L, rec, m + 1), dict);
        set_model(c, self, pack_entry(c, self, L, rec, m), dict, (s32)motion_slot(i, k));
        if (type < SPECIAL_TYPE) {
            set_dict(c, self, pack_entry(c, self, L, rec, m + 2 * count + 1), dict + (s32)count);
            set_model(c, self, pack_entry(c, self, L, rec, m + 2 * count), dict + (s32)count,
                      (s32)motion_slot(i, k + count));
        }
        k++;
    }
}

// The first unit of its enemy-Vrek number: its own model and files.
void first_enemy(EeCtx* c, u32 self, const SentoLayout& L, u32 i, u32 rec, u32 row) {
    u32 base = L.at(c, L.SesBaseModelSlot);
    u32 cls = (u32)sento_call(c, self, L, L.SES_GetEnemyModelKind, i);
    Merge merge = NO_MERGE;
    if (cls == 0 || cls == 1) {
        SesUnitRec::model.set(c, rec, clone(c, self, ld<s32>(c, base + 4 * cls), (s32)(i + ENEMY_MODEL0)));
        merge = cls == 0 ? UNIT_PARTS : ENEMY_PARTS;
    } else {
        SesUnitRec::modelSlot.set(c, rec, 0, SesUnitRec::model.get(c, rec));
    }
    for (u32 e = 0; e < ENTRIES; e++) {
        if (!present(c, rec, e)) continue;
        load_entry(c, self, L, rec, e);
        if (merge == UNIT_PARTS || e >= WEAPON) sento_call(c, self, L, L.SES_AddUnitPartsModel, i, e);
        else if (merge == ENEMY_PARTS) sento_call(c, self, L, L.SES_AddEnemyPartsModel, i);
        if (e == 0) motion_models(c, self, L, i, rec, enemy_type(c, i));
    }
    EnemyTypeRow::loaded.set(c, row, 1);
}

// A later unit of a built enemy-Vrek number: clones of unit u's model and
// motion models, and its own first separate weapon.
void cloned_enemy(EeCtx* c, u32 self, const SentoLayout& L, u32 i, u32 rec, u32 u) {
    SesUnitRec::model.set(c, rec, clone(c, self, (s32)(u + ENEMY_MODEL0), (s32)(i + ENEMY_MODEL0)));
    for (u32 e = 0; e < ENTRIES; e++) {
        if (!present(c, rec, e) || SesUnitRec::modelSlot.get(c, rec, e) != (s32)(i + HAND_MODEL0)) continue;
        load_entry(c, self, L, rec, e);
        break;
    }
    u8 row[3];
    u16 type = enemy_type(c, u);
    motion_row(c, L, type, row);
    u32 count = SesUnitMotionModelRec::count.get(c, motion_model_rec(c, L, u));
    SesUnitMotionModelRec::count.set(c, motion_model_rec(c, L, i), (u8)count);
    for (u32 n = 0, k = 0; n < 3; n++) {
        if (row[n] == 0) continue;
        clone(c, self, (s32)motion_slot(u, k), (s32)motion_slot(i, k));
        if (type < SPECIAL_TYPE) clone(c, self, (s32)motion_slot(u, k + count), (s32)motion_slot(i, k + count));
        k++;
    }
}

// The unit whose models an enemy's are: itself for the first of its
// enemy-Vrek number, else that number's row's unit.
u32 model_source(EeCtx* c, const SentoLayout& L, u32 i) {
    u16 x = enemy_vrek_no(c, i);
    u32 row = type_row(c, L, EnemyTypeRow::vrek.get(c, type_row(c, L, 0)) == x ? 0 : 1);
    u8 u = EnemyTypeRow::unit.get(c, row);
    return sento_is_enemy(u) ? u : i;
}

void enemy(EeCtx* c, u32 self, const SentoLayout& L, u32 i, u32 rec) {
    u16 x = enemy_vrek_no(c, i);
    u32 vrek = GlbEnemyVrekRec::at(x);
    SesUnitRec::model.set(c, rec, (s32)(i + ENEMY_MODEL0));
    for (u32 e = 0; e < ENTRIES; e++) {
        if (!present(c, rec, e)) continue;
        SesUnitRec::texSlot.set(c, rec, e, (s32)(DICT_PER_UNIT * i + 1 + e));
        bool hand = e >= WEAPON && e < EXTRA &&
                    GlbEquipEntry::pos.get(c, GlbEquipEntry::at(vrek + GlbEnemyVrekRec::equip, e - WEAPON)) == 0;
        SesUnitRec::modelSlot.set(c, rec, e, (s32)(hand ? i + HAND_MODEL0 : SCRATCH_SLOT));
    }
    u32 r = EnemyTypeRow::vrek.get(c, type_row(c, L, 0)) == x ? 0 : 1;
    u32 row = type_row(c, L, r);
    bool own_row = EnemyTypeRow::vrek.get(c, row) == x;
    u8 u = EnemyTypeRow::unit.get(c, row);
    if (EnemyTypeRow::loaded.get(c, row) == 0) {
        if (own_row) return first_enemy(c, self, L, i, rec, row);
        // A third enemy-Vrek number whose row-1 unit has no model: its files
        // were never read, so it gets none.
        rt_log("sento", "unit %u has a third enemy-Vrek number and row 1 has no model to clone: it gets none", i);
        SesUnitRec::model.set(c, rec, NONE);
        return;
    }
    if (!sento_is_enemy(u)) {
        rt_log("sento", "the enemy-type row of unit %u names no enemy unit (%u): it gets no model", i, u);
        SesUnitRec::model.set(c, rec, NONE);
        return;
    }
    cloned_enemy(c, self, L, i, rec, u);
}

void front_line(EeCtx* c, u32 self, u32 i, u32 rec) {
    SesUnitRec::model.set(c, rec, (s32)(i + 1));
    u32 vrek = GlbVrekRec::at(GlbSlotChara(c, i));
    for (u32 e = 0; e < ENTRIES; e++) {
        s32 dict = (s32)(DICT_PER_UNIT * i + e);
        if (e < WEAPON || e >= EXTRA) {
            SesUnitRec::texSlot.set(c, rec, e, dict);
            continue;
        }
        if (!present(c, rec, e)) continue;
        if (GlbEquipEntry::pos.get(c, GlbEquipEntry::at(vrek + GlbVrekRec::equip, e - WEAPON)) != 0) {
            SesUnitRec::texSlot.set(c, rec, e, dict);
            continue;
        }
        u16 tex = (u16)SesUnitRec::texFile.get(c, rec, e), model = (u16)SesUnitRec::modelFile.get(c, rec, e);
        dict = set_dict(c, self, file_data(c, self, tex), dict);
        SesUnitRec::texSlot.set(c, rec, e, dict);
        SesUnitRec::modelSlot.set(c, rec, e, set_model(c, self, file_data(c, self, model), dict, (s32)(i + HAND_MODEL0)));
        release_file(c, self, tex);
        release_file(c, self, model);
    }
}
}  // namespace

void ses_start_load::build_battle_models(EeCtx* c, u32 self, const SentoLayout& L) {
    for (u32 i = 0; i < SENTO_UNITS; i++) {
        u32 rec = unit_rec(c, L, i);
        if (!present(c, rec, 0)) {
            SesUnitRec::model.set(c, rec, NONE);
            continue;
        }
        if (sento_enemy_side(i)) enemy(c, self, L, i, rec);
        else if (i < FRONT) front_line(c, self, i, rec);
    }

    u32 nodes = L.at(c, L.SesMotionJointNode);
    for (u32 i = SENTO_ENEMY0; i < SENTO_UNITS; i++) {
        u32 rec = unit_rec(c, L, i);
        s32 model = SesUnitRec::model.get(c, rec);
        if (present(c, rec, 0) && model != NONE) {
            u8 row[3];
            motion_row(c, L, enemy_type(c, model_source(c, L, i)), row);
            for (u32 n = 0, k = 0; n < 3; n++) {
                if (row[n] == 0) continue;
                s32 node = ld<u8>(c, nodes + n);
                call(c, self, dll_main_calls.B3D_JointModel, model, (s32)motion_slot(i, k), node, node);
                k++;
            }
        }
        u32 mm = motion_model_rec(c, L, i);
        SesUnitMotionModelRec::firstSet.set(c, mm, 1);
        SesUnitMotionModelRec::hidden.set(c, mm, 0);
    }

    for (u32 r = 0; r < EnemyTypeRow::COUNT; r++) {
        u32 row = type_row(c, L, r);
        u8 u = EnemyTypeRow::unit.get(c, row);
        if (EnemyTypeRow::loaded.get(c, row) != 1 || u >= SENTO_UNITS) continue;
        u32 rec = unit_rec(c, L, u);
        for (u32 e = 0; e < ENTRIES; e++) {
            if (!present(c, rec, e)) continue;
            release_file(c, self, (u16)SesUnitRec::texFile.get(c, rec, e));
            release_file(c, self, (u16)SesUnitRec::modelFile.get(c, rec, e));
        }
    }
}

// The unit models: a unit's model is a base model into which the geometry
// of its body, parts and mounted weapons is copied node by node, with the
// hand-held weapon and the body's motion models joined to it. Each part is
// read into the scratch slot 22, merged and deleted again.
#include "game/sento/playback/load_queue.h"
#include "game/sento/playback/playback_funcs.h"
#include "game/sento/playback/unit_parts.h"

namespace {
using ses_load::file_block;
using ses_load::file_data;
using namespace ses_parts;

constexpr s32 NONE = -1, SCRATCH = 22, HAND_WEAPON = 34;
constexpr u32 ENTRIES = SesUnitRec::ENTRIES, FIRST_WEAPON = 6, FIRST_EXTRA = 12;
constexpr u32 BODY_COLUMNS = 9, PART5_COLUMNS = 8, PART_COLUMNS = 5, ENEMY_COLUMNS = 31;
constexpr u32 BODY_NODE4_COLUMN = 2;
constexpr s32 NODE4 = 4, PART2_NODE = 20, PART1_NODE = 19;
constexpr u32 WEAPON_BASE = 412, EXTRA_BASE = 351, ENEMY_TYPE_BASE = 268;
constexpr u32 HIGH_MOUNT3_ROW = 23, HIGH_MOUNT3_SHIFT = 417;
constexpr u16 NODE4_EXTRA_FIRST = 363, NODE4_EXTRA_LAST = 371, FOUR_NODE_EXTRA = 366;
constexpr s32 FOUR_NODES[] = {40, 41, 42, 43};

using ses_units::unit_rec;

// The game-data rows past the image tables, logged once per table.
std::atomic<bool> weapon_rows_logged{false}, extra_rows_logged{false}, enemy_rows_logged{false};

struct Merge {
    EeCtx* c;
    u32 self;
    s32 model, part;
    // Copies the part's geometry on node n to node n of the unit's model.
    void at(s32 n) const { call(c, self, dll_main_calls.B3D_AddGeometry, model, n, part, n); }
    // Merges at the nodes of the flagged columns of a table row.
    void columns(const SentoLayout& L, const Off& flags, const Off& nodes, u32 row, u32 count) const {
        for (u32 col = 0; col < count; col++)
            if (ld<u8>(c, L.at(c, flags) + count * row + col) == 1) at(ld<s8>(c, L.at(c, nodes) + col));
    }
};

bool body_shows_node4(EeCtx* c, const SentoLayout& L, u16 body) {
    return ld<u8>(c, L.at(c, L.SesBodyNodeFlagTbl) + BODY_COLUMNS * body + BODY_NODE4_COLUMN) == 1;
}

// The body's motion models (both sets from the body's pack in block B):
// the first set joined at the body's joint nodes, the second set made
// beside it, unjoined.
void make_motion_models(EeCtx* c, u32 self, const SentoLayout& L, u32 unit, u32 rec, s32 pack_block) {
    u32 mm = L.at(c, L.SesUnitMotionModelTbl) + SesUnitMotionModelRec::SIZE * unit;
    u32 row = L.at(c, L.SesMotionModelTbl) + 3 * part_item(c, unit, 0);
    u32 count = 0;
    for (u32 n = 0; n < 3; n++) count += ld<u8>(c, row + n) != 0;
    SesUnitMotionModelRec::count.set(c, mm, (u8)count);
    auto entry = [&](u32 e) {
        u32 pack = call<u32>(c, self, addr_of::FIFO_GetAddress, pack_block);
        return sento_call<u32>(c, self, L, L.SES_GetPackDataAdr, pack, e);
    };
    s32 b = motion_base(unit), d = (s32)(22 * unit + 16);
    for (u32 n = 0; n < 3; n++) {
        u32 m = ld<u8>(c, row + n);
        if (m == 0) continue;
        u32 node = ld<u8>(c, L.at(c, L.SesMotionJointNode) + n);
        call(c, self, dll_main_calls.B3D_SetTextureDictionary, entry(m + 1), d);
        call(c, self, dll_main_calls.B3D_SetModel, entry(m), d, b);
        call(c, self, dll_main_calls.B3D_JointModel, SesUnitRec::model.get(c, rec), b, node, node);
        call(c, self, dll_main_calls.B3D_SetTextureDictionary, entry(m + 1 + 2 * count), d + (s32)count);
        call(c, self, dll_main_calls.B3D_SetModel, entry(m + 2 * count), d + (s32)count, b + (s32)count);
        b++, d++;
    }
    SesUnitMotionModelRec::hidden.set(c, mm, 0);
    SesUnitMotionModelRec::firstSet.set(c, mm, 1);
}

// Unlocks and releases a file's block (it stays cached under its key).
void release(EeCtx* c, u32 self, s32 file) {
    s32 block = file_block(c, self, (u16)file);
    call(c, self, dll_main_calls.FIFO_UnLockMemory, block);
    call(c, self, addr_of::FIFO_OpenMemory, block);
}
}  // namespace

// (unit): builds the unit's model from the file entries of its record and
// releases the files.
void SES_MakeUnitModel_body(EeCtx* c, const SentoLayout& L) {
    u8 unit = arg<u8>(c, 0);
    u32 self = L.at(c, L.SES_MakeUnitModel);
    u32 rec = unit_rec(c, L, unit);
    SesUnitRec::model.set(c, rec, unit + 1);
    bool merge = true;
    s32 read_slot = SCRATCH;
    if (sento_enemy_side(unit)) {
        // An enemy without all of entries 1-3 is one model, read straight
        // into its own slot.
        for (u32 e = 1; e <= 3; e++) merge = merge && SesUnitRec::modelFile.get(c, rec, e) != NONE;
        if (!merge) read_slot = SesUnitRec::model.get(c, rec);
    } else {
        u32 base = ld<u32>(c, L.at(c, L.SesUnitBaseModelSlot));
        SesUnitRec::model.set(c, rec, call<s32>(c, self, dll_main_calls.B3D_CloneModel, base, unit + 1));
    }
    s32 pack_block = NONE;
    for (u32 e = 0; e < ENTRIES; e++) {
        s32 model_file = SesUnitRec::modelFile.get(c, rec, e);
        if (model_file == NONE) continue;
        s32 dict = (s32)(22 * unit + e + (unit <= 2 ? 0 : 67));
        SesUnitRec::texSlot.set(c, rec, e, dict);
        u32 tex_data = file_data(c, self, (u16)SesUnitRec::texFile.get(c, rec, e));
        SesUnitRec::texSlot.set(c, rec, e,
                                call<s32>(c, self, dll_main_calls.B3D_SetTextureDictionary, tex_data, dict));
        u32 data;
        if (e == 0) {
            pack_block = file_block(c, self, (u16)model_file);
            u32 pack = call<u32>(c, self, addr_of::FIFO_GetAddress, pack_block);
            data = sento_call<u32>(c, self, L, L.SES_GetPackDataAdr, pack, 0u);
        } else {
            data = file_data(c, self, (u16)model_file);
        }
        s32 slot = read_slot;
        if (e >= FIRST_WEAPON && e < FIRST_EXTRA)
            slot = equip_pos(c, unit, e - FIRST_WEAPON) == 0 ? (s32)unit + HAND_WEAPON : SCRATCH;
        else if (e >= FIRST_EXTRA)
            slot = SCRATCH;
        SesUnitRec::modelSlot.set(c, rec, e,
                                  call<s32>(c, self, dll_main_calls.B3D_SetModel, data,
                                            SesUnitRec::texSlot.get(c, rec, e), slot));
        if (merge) sento_call(c, self, L, L.SES_AddUnitPartsModel, (u32)unit, e);
        // The enemies' motion models are built by the battle-start set-up
        // (their body item lies in their enemy records, past the battle
        // slot table this step reads).
        if (e == 0 && !sento_enemy_side(unit)) make_motion_models(c, self, L, unit, rec, pack_block);
    }
    if (SesUnitRec::modelFile.get(c, rec, 0) == NONE) return;
    for (u32 e = 0; e < ENTRIES; e++) {
        if (SesUnitRec::modelFile.get(c, rec, e) == NONE) continue;
        release(c, self, SesUnitRec::texFile.get(c, rec, e));
        release(c, self, SesUnitRec::modelFile.get(c, rec, e));
    }
}

// (unit, entry): merges the part read into the entry's slot into the unit's
// model by the entry's node tables, then deletes the part's model (a
// hand-held or unmounted weapon stays a model of its own).
void SES_AddUnitPartsModel_body(EeCtx* c, const SentoLayout& L) {
    u8 unit = arg<u8>(c, 0), e = arg<u8>(c, 1);
    u32 self = L.at(c, L.SES_AddUnitPartsModel);
    if (e >= ENTRIES) return;
    u32 rec = unit_rec(c, L, unit);
    Merge m{c, self, SesUnitRec::model.get(c, rec), SesUnitRec::modelSlot.get(c, rec, e)};
    switch (e) {
    case 0: {
        u16 body = part_item(c, unit, 0);
        m.columns(L, L.SesBodyNodeFlagTbl, L.SesBodyNodeTbl, body, BODY_COLUMNS);
        if (SesUnitRec::node4.get(c, rec) == 0 && body_shows_node4(c, L, body))
            call(c, self, dll_main_calls.B3D_ModelSetNodeDisp, m.model, NODE4, 1);
        break;
    }
    case 1: m.columns(L, L.SesPart5NodeFlagTbl, L.SesPart5NodeTbl, (u32)part_item(c, unit, 5) - 39, PART5_COLUMNS); break;
    case 2: m.columns(L, L.SesPart4NodeFlagTbl, L.SesPart4NodeTbl, (u32)part_item(c, unit, 4) - 127, PART_COLUMNS); break;
    case 3: m.columns(L, L.SesPart3NodeFlagTbl, L.SesPart3NodeTbl, (u32)part_item(c, unit, 3) - 78, PART_COLUMNS); break;
    case 4:
        if (ld<u8>(c, L.at(c, L.SesPart2NodeFlagTbl) + (u32)part_item(c, unit, 2) - 221) == 1) m.at(PART2_NODE);
        break;
    case 5:
        if (ld<u8>(c, L.at(c, L.SesPart1NodeFlagTbl) + (u32)part_item(c, unit, 1) - 174) == 1) m.at(PART1_NODE);
        break;
    default:
        if (e < FIRST_EXTRA) {
            u32 w = e - FIRST_WEAPON;
            u16 pos = equip_pos(c, unit, w);
            u32 row = (u16)(equip_item(c, unit, w) - WEAPON_BASE);
            if (pos == 0 || pos >= 4) return;  // held in the hand, unmounted or no position: kept as it is
            if (pos == 3 && row >= HIGH_MOUNT3_ROW) row = (u16)(row + HIGH_MOUNT3_SHIFT);
            if (playback_row_in(c, L, L.SesWeaponNodeTblRows, row, weapon_rows_logged))
                m.at(ld<u8>(c, L.at(c, L.SesWeaponNodeTbl) + row));
        } else {
            u16 item = part_item(c, unit, 6 + (e - FIRST_EXTRA));
            u32 row = (u32)item - EXTRA_BASE;
            if (playback_row_in(c, L, L.SesExtraPartsNodeTblRows, row, extra_rows_logged))
                m.at(ld<s16>(c, L.at(c, L.SesExtraPartsNodeTbl) + 2 * row));
            if (item >= NODE4_EXTRA_FIRST && item <= NODE4_EXTRA_LAST) {
                if (body_shows_node4(c, L, part_item(c, unit, 0))) {
                    call(c, self, dll_main_calls.B3D_ModelSetNodeDisp, m.model, NODE4, 1);
                    SesUnitRec::node4.set(c, rec, 0);
                }
                if (item == FOUR_NODE_EXTRA)
                    for (s32 n : FOUR_NODES) m.at(n);
            }
        }
        break;
    }
    call(c, self, dll_main_calls.B3D_DelModel, m.part);
}

// (unit 6-10): merges the one-piece body read into entry 0's slot into the
// unit's model by its model type's flag row, then deletes the body's model.
void SES_AddEnemyPartsModel_body(EeCtx* c, const SentoLayout& L) {
    u8 unit = arg<u8>(c, 0);
    u32 self = L.at(c, L.SES_AddEnemyPartsModel);
    u32 rec = unit_rec(c, L, unit);
    Merge m{c, self, SesUnitRec::model.get(c, rec), SesUnitRec::modelSlot.get(c, rec, 0)};
    u32 type_row = (u32)part_item(c, unit, 0) - ENEMY_TYPE_BASE;
    if (playback_row_in(c, L, L.SesEnemyBodyRowTblRows, type_row, enemy_rows_logged)) {
        u32 row = ld<u8>(c, L.at(c, L.SesEnemyBodyRowTbl) + type_row);
        m.columns(L, L.SesEnemyBodyNodeFlagTbl, L.SesEnemyBodyNodeTbl, row, ENEMY_COLUMNS);
    }
    call(c, self, dll_main_calls.B3D_DelModel, m.part);
}

SENTO_STAGE_REGISTER(unit_model_build, "the unit models", unit_model_build_funcs);

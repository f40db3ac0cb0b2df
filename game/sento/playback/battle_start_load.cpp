// The battle-start presentation data load task: once per battle it works
// out from the party and enemy data which model and texture files each
// unit needs, reads them into block memory, turns the enemy files into
// models (battle_models.cpp), makes the common assets and reads the special
// enemy animations (common_assets.cpp), and sets its end flag. One state
// step a frame:
//   0 build the load list and queue its reads
//   1 queue the list entries not yet queued
//   2 poll the reads; with all files in, build the models (mode 0)
//   3, 4 mode 2's requeue and poll of its packed files
//   5 the common assets, 6 the special animations, 7 done
#include "game/sento/playback/battle_start_load.h"

#include <atomic>

#include "game/sento/playback/playback_funcs.h"

using namespace ses_start_load;

namespace {
enum : u8 { BUILD, REQUEUE, POLL, PACKED_REQUEUE, PACKED_POLL, COMMON, SPECIAL, DONE };
constexpr u8 NOT_QUEUED = 0, LOADED = 1, READING = 2, NO_REQUEST = 0xFF;
constexpr u16 COMMON_PACK = 982, COMMON_ANIM_A = 15958, COMMON_ANIM_B = 15957;
constexpr u8 PASSES = 11;
constexpr u32 WEAPON_ITEM0 = 412, EXTRA_ITEM0 = 351, POS3_SHIFTED_ITEM = 435, POS3_ROW_SHIFT = 417;
constexpr u32 POSITIONS = 6;

u32 list_file(EeCtx* c, const SentoLayout& L, u32 n) { return L.at(c, L.SesLoadFileList) + 2 * n; }
u32 list_stat(EeCtx* c, const SentoLayout& L, u32 n) { return L.at(c, L.SesLoadFileStat) + n; }
u32 list_req(EeCtx* c, const SentoLayout& L, u32 n) { return L.at(c, L.SesLoadReqNo) + n; }

// Logs a message once per run of the game.
void log_once(std::atomic<bool>& said, const char* what, u32 value) {
    if (!said.exchange(true)) rt_log("sento", "%s (%u): read as empty", what, value);
}

// The load list being built; a file past its 200 entries is dropped.
struct List {
    EeCtx* c;
    const SentoLayout& L;
    u32 n = 0;
    void add(s32 file) {
        if (n >= LIST) {
            rt_log("sento", "the battle-start load list is full: disc file %d is dropped", file);
            return;
        }
        st<u16>(c, list_file(c, L, n++), (u16)file);
    }
};

// Where a unit's part items, colours and equipment lie in its Vrek record.
struct VrekFields {
    u32 rec;
    Field<u16> parts;
    Field<u8> colours;
    u32 equip;
};
VrekFields player_fields(u32 v) { return {v, GlbVrekRec::parts, GlbVrekRec::colours, GlbVrekRec::equip}; }
VrekFields enemy_fields(u32 e) { return {e, GlbEnemyVrekRec::parts, GlbEnemyVrekRec::colours, GlbEnemyVrekRec::equip}; }

// A file table's row {s16 model, s16 texture}.
struct FileRow {
    s32 model, tex;
};
FileRow file_row(EeCtx* c, u32 table, u32 row) { return {ld<s16>(c, table + 4 * row), ld<s16>(c, table + 4 * row + 2)}; }
// A row of a table indexed by an item's distance from its first item, or
// none (model -1) past the table's rows.
FileRow counted_row(EeCtx* c, u32 table, u32 rows, u32 item, u32 first, u32 shift, std::atomic<bool>& said,
                    const char* what) {
    u32 row = item - first + shift;
    if (item < first || row >= rows) {
        log_once(said, what, item);
        return {NONE, NONE};
    }
    return file_row(c, table, row);
}

void set_entry(EeCtx* c, u32 rec, u32 e, s32 model, s32 tex) {
    SesUnitRec::modelFile.set(c, rec, e, model);
    SesUnitRec::texFile.set(c, rec, e, tex);
}

std::atomic<bool> weapon_row_said{false}, extra_row_said{false};

FileRow weapon_row(EeCtx* c, const SentoLayout& L, u32 item, u32 shift) {
    return counted_row(c, L.at(c, L.SesWeaponFileTbl), L.off(c, L.SesWeaponFileRows), item, WEAPON_ITEM0, shift,
                       weapon_row_said, "a weapon item past the weapon file table");
}

// Whether the weapon of an equipment entry is taken, by its position's
// handler in the image's six-entry table.
enum class Take { NO, HAND, COLOURED };
Take weapon_taken(EeCtx* c, u32 self, const SentoLayout& L, u32 pos, u16 item) {
    if (pos >= POSITIONS) return Take::NO;
    u32 to = ld<u32>(c, L.at(c, L.SesWeaponPosTbl) + 4 * pos);
    if (to == L.at(c, L.SesWeaponPosHand))
        return sento_call(c, self, L, L.SES_KakutoFileLoadCheck, (u32)item) != 0 ? Take::HAND : Take::NO;
    if (to == L.at(c, L.SesWeaponPosAlways)) return Take::COLOURED;
    if (to == L.at(c, L.SesWeaponPosKind)) {
        u8 kind = GlbEquipRec::category.get(c, GlbEquipRec::at(GlbItemRec::index.get(c, GlbItemRec::at(item))));
        return kind >= 31 && kind <= 34 ? Take::NO : Take::COLOURED;
    }
    if (to == L.at(c, L.SesWeaponPosNever)) return Take::NO;
    jump(c, to);
    return Take::NO;
}

// The body, parts, weapons and extra parts of a unit built from parts (a
// front-line unit, or an enemy of model class 0). A front-line unit's hand
// weapon is listed at once.
void parts_unit(EeCtx* c, u32 self, const SentoLayout& L, u32 rec, const VrekFields& v, bool front, List& list) {
    static constexpr u32 ITEM_OF_ENTRY[6] = {0, 5, 4, 3, 2, 1};
    u32 parts_tbl = L.at(c, L.SesPartsFileTbl);
    for (u32 e = 0; e < 6; e++) {
        u32 p = ITEM_OF_ENTRY[e];
        u16 item = v.parts.get(c, v.rec, p);
        if (e >= 4 && item == NO_FILE) continue;
        FileRow r = file_row(c, parts_tbl, item);
        set_entry(c, rec, e, r.model, r.tex + v.colours.get(c, v.rec, p));
    }
    for (u32 w = 0; w < 6; w++) {
        u32 entry = GlbEquipEntry::at(v.rec + v.equip, w);
        u16 pos = GlbEquipEntry::pos.get(c, entry), item = GlbEquipEntry::item.get(c, entry);
        Take t = weapon_taken(c, self, L, pos, item);
        if (t == Take::NO) continue;
        u32 shift = pos == 3 && item >= POS3_SHIFTED_ITEM ? POS3_ROW_SHIFT : 0;
        FileRow r = weapon_row(c, L, item, shift);
        if (r.model == NONE) continue;
        s32 tex = t == Take::HAND ? r.tex : r.tex + v.colours.get(c, v.rec, 7 + pos);
        set_entry(c, rec, WEAPON + w, r.model, tex);
        if (front && t == Take::HAND) {
            list.add(tex);
            list.add(r.model);
        }
    }
    u32 extra_tbl = L.at(c, L.SesExtraPartsFileTbl), extra_rows = L.off(c, L.SesExtraPartsFileRows);
    for (u32 j = 0; j < 4; j++) {
        u16 item = v.parts.get(c, v.rec, 6 + j);
        if (item == NO_FILE) continue;
        FileRow r = counted_row(c, extra_tbl, extra_rows, item, EXTRA_ITEM0, 0, extra_row_said,
                                "an extra part past the extra part file table");
        if (r.model == NONE) continue;
        u8 kind = GlbPartsRec::kind.get(c, GlbPartsRec::at(GlbItemRec::index.get(c, GlbItemRec::at(item))));
        u8 colour = v.colours.get(c, v.rec, kind == 8 || kind == 10 ? 7 : 6);
        set_entry(c, rec, EXTRA + j, r.model, r.tex + colour);
    }
}

// A one-piece enemy (model class 1 or 2): its body, and for class 1 the
// weapon of its first hand-weapon entry when that needs its file.
void one_piece_enemy(EeCtx* c, u32 self, const SentoLayout& L, u32 rec, u32 e, u32 cls) {
    FileRow body = file_row(c, L.at(c, L.SesEnemyBodyFileTbl), GlbEnemyVrekRec::parts.get(c, e, 0));
    set_entry(c, rec, 0, body.model, body.tex);
    if (cls != 1) return;
    for (u32 w = 0; w < 6; w++) {
        u32 entry = GlbEquipEntry::at(e + GlbEnemyVrekRec::equip, w);
        if (GlbEquipEntry::pos.get(c, entry) != 0) continue;
        u16 item = GlbEquipEntry::item.get(c, entry);
        if (sento_call(c, self, L, L.SES_KakutoFileLoadCheck, (u32)item) == 1) {
            FileRow r = weapon_row(c, L, item, 0);
            if (r.model != NONE) set_entry(c, rec, WEAPON + w, r.model, r.tex);
        }
        return;
    }
}

// An enemy's files are listed by the first unit of its enemy-Vrek number,
// which takes the next enemy-type row. A battle has two rows: the files of
// a third number are not listed, and its unit is later cloned from row 1's
// unit without separate weapons.
void enemy_type_rows(EeCtx* c, const SentoLayout& L, u32 i, u32 rec, u16 x, u32& next_row, List& list) {
    for (u32 r = 0; r < EnemyTypeRow::COUNT; r++)
        if (EnemyTypeRow::vrek.get(c, type_row(c, L, r)) == x) return;
    if (next_row >= EnemyTypeRow::COUNT) {
        rt_log("sento", "unit %u has a third enemy-Vrek number (%u): it is cloned from row 1's unit, without weapons",
               i, x);
        for (u32 e = WEAPON; e < EXTRA; e++) set_entry(c, rec, e, NONE, NONE);
        return;
    }
    u32 row = type_row(c, L, next_row++);
    EnemyTypeRow::vrek.set(c, row, x);
    EnemyTypeRow::unit.set(c, row, (u8)i);
    for (u32 e = 0; e < ENTRIES; e++) {
        if (!present(c, rec, e)) continue;
        list.add(SesUnitRec::texFile.get(c, rec, e));
        list.add(SesUnitRec::modelFile.get(c, rec, e));
    }
}

// Queues every entry not yet queued; the number queued now. The disc
// layer's refusal of a bad file number is logged (the entry stays
// unqueued); a full queue is tried again later.
u32 queue_reads(EeCtx* c, u32 self, const SentoLayout& L, u32 n, u8 mode, bool packed) {
    u32 kind = mode == 0 ? READ_KIND_BATTLE : READ_KIND_OTHER, queued = 0;
    for (u32 k = 0; k < n; k++) {
        if (ld<s8>(c, list_stat(c, L, k)) != NOT_QUEUED) continue;
        u16 file = ld<u16>(c, list_file(c, L, k));
        s32 r = packed ? call<s32>(c, self, dll_main_calls.DISC_RegistTenkai, (u32)file, 0u, INTO_FIFO)
                       : call<s32>(c, self, addr_of::_DISC_RegistReadFile, (u32)file, kind, INTO_FIFO);
        if (r >= 0) {
            st<u8>(c, list_req(c, L, k), (u8)r);
            st<u8>(c, list_stat(c, L, k), READING);
            queued++;
        } else if (r == -2) {
            rt_log("sento", "the disc layer refuses disc file %u of the battle-start load", file);
        }
    }
    return queued;
}

void clear_list_state(EeCtx* c, const SentoLayout& L) {
    for (u32 k = 0; k < LIST; k++) {
        st<u8>(c, list_stat(c, L, k), NOT_QUEUED);
        st<u8>(c, list_req(c, L, k), NO_REQUEST);
    }
}

// State 0. Every pass lists the common files and resets the enemy-type
// rows, so that a pass whose reads were all refused is built again in full.
void build_list(EeCtx* c, u32 self, const SentoLayout& L, u32 w) {
    u8 mode = SesLoadWork::mode.get(c, w);
    clear_list_state(c, L);
    List list{c, L};
    if (mode == 2) {
        u32 files = L.at(c, L.SesPackedFileList);
        for (u32 k = 0; k < LIST && ld<u16>(c, files + 2 * k) != NO_FILE; k++) list.add(ld<u16>(c, files + 2 * k));
        u32 queued = queue_reads(c, self, L, list.n, mode, true);
        SesLoadWork::files.set(c, w, (u8)list.n);
        SesLoadWork::queued.set(c, w, (u8)queued);
        SesLoadWork::state.set(c, w, queued > 0 ? PACKED_POLL : PACKED_REQUEUE);
        return;
    }
    for (u16 f : {COMMON_PACK, COMMON_ANIM_A, COMMON_ANIM_B}) list.add(f);
    for (u32 r = 0; r < EnemyTypeRow::COUNT; r++) {
        u32 row = type_row(c, L, r);
        EnemyTypeRow::vrek.set(c, row, NO_FILE);
        EnemyTypeRow::loaded.set(c, row, 0);
        EnemyTypeRow::unit.set(c, row, SENTO_NO_UNIT);
    }
    u32 next_row = 0;
    for (u32 i = 0; i < SENTO_UNITS; i++) {
        u32 rec = unit_rec(c, L, i);
        for (u32 e = 0; e < ENTRIES; e++) {
            set_entry(c, rec, e, NONE, NONE);
            SesUnitRec::texSlot.set(c, rec, e, NONE);
            SesUnitRec::modelSlot.set(c, rec, e, NONE);
        }
        SesUnitRec::node4.set(c, rec, 1);
        if (i < FRONT) {
            u8 member = GlbBattleSlot.get(c, i);
            if (member == 0xFF) continue;
            u8 chara = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(member));
            parts_unit(c, self, L, rec, player_fields(GlbVrekRec::at(chara)), true, list);
        } else if (sento_enemy_side(i)) {
            if (enemy_no(c, i) == NO_FILE) continue;
            u16 x = enemy_vrek_no(c, i);
            u32 e = GlbEnemyVrekRec::at(x);
            u32 cls = (u32)sento_call(c, self, L, L.SES_GetEnemyModelKind, i);
            if (cls == 0) parts_unit(c, self, L, rec, enemy_fields(e), false, list);
            else one_piece_enemy(c, self, L, rec, e, cls);
            enemy_type_rows(c, L, i, rec, x, next_row, list);
        }
    }
    u32 queued = queue_reads(c, self, L, list.n, mode, false);
    SesLoadWork::files.set(c, w, (u8)list.n);
    SesLoadWork::queued.set(c, w, (u8)queued);
    u8 next = POLL;
    if (queued == 0 && !present(c, unit_rec(c, L, SENTO_UNITS - 1), 0)) {
        u8 pass = (u8)(SesLoadWork::battle.get(c, w) + 1);
        SesLoadWork::battle.set(c, w, pass);
        next = pass >= PASSES ? COMMON : BUILD;
    }
    SesLoadWork::state.set(c, w, next);
}

// States 1 and 3.
void requeue(EeCtx* c, u32 self, const SentoLayout& L, u32 w, bool packed) {
    u32 now = queue_reads(c, self, L, SesLoadWork::files.get(c, w), SesLoadWork::mode.get(c, w), packed);
    SesLoadWork::queued.set(c, w, (u8)(SesLoadWork::queued.get(c, w) + now));
    if (now >= 1) SesLoadWork::state.set(c, w, packed ? PACKED_POLL : POLL);
}

// Mode 2's models: every unit's present entries from its file entries.
void build_packed_models(EeCtx* c, u32 self, const SentoLayout& L) {
    for (u32 i = 0; i < SENTO_UNITS; i++) {
        u32 rec = unit_rec(c, L, i);
        for (u32 e = 0; e < ENTRIES; e++) {
            if (!present(c, rec, e)) continue;
            s32 dict = call<s32>(c, self, dll_main_calls.B3D_SetTextureDictionary,
                                 file_data(c, self, (u16)SesUnitRec::texFile.get(c, rec, e)), (s32)(22 * i + e));
            SesUnitRec::texSlot.set(c, rec, e, dict);
            s32 slot = call<s32>(c, self, dll_main_calls.B3D_SetModel,
                                 file_data(c, self, (u16)SesUnitRec::modelFile.get(c, rec, e)), dict,
                                 SesUnitRec::model.get(c, rec) + 1);
            SesUnitRec::modelSlot.set(c, rec, e, slot);
        }
    }
}

// States 2 and 4. A read the disc layer reports lost or failed goes back
// to the unqueued entries, so that it is queued again.
void poll(EeCtx* c, u32 self, const SentoLayout& L, u32 w, bool packed) {
    u32 n = SesLoadWork::files.get(c, w), count = 0, queued = SesLoadWork::queued.get(c, w);
    for (u32 k = 0; k < n; k++) {
        s8 stat = ld<s8>(c, list_stat(c, L, k));
        if (stat == READING) {
            s32 r = call<s32>(c, self, addr_of::DISC_ReadEndChk, (s32)ld<s8>(c, list_req(c, L, k)));
            if (r == 1) {
                st<u8>(c, list_stat(c, L, k), LOADED);
                count++;
            } else if (r < 0) {
                rt_log("sento", "the read of disc file %u ended in %d: it is queued again",
                       ld<u16>(c, list_file(c, L, k)), r);
                st<u8>(c, list_stat(c, L, k), NOT_QUEUED);
                st<u8>(c, list_req(c, L, k), NO_REQUEST);
                if (queued > 0) queued--;
            }
        } else if (stat == LOADED) {
            count++;
        }
    }
    SesLoadWork::queued.set(c, w, (u8)queued);
    if (count != queued) return;
    if (count != n) {
        SesLoadWork::state.set(c, w, packed ? PACKED_REQUEUE : REQUEUE);
        return;
    }
    u8 mode = SesLoadWork::mode.get(c, w);
    if (mode == 0) {
        build_battle_models(c, self, L);
        SesLoadWork::state.set(c, w, COMMON);
    } else if (packed) {
        build_packed_models(c, self, L);
        SesLoadWork::state.set(c, w, COMMON);
    } else {
        SesLoadWork::state.set(c, w, DONE);
        SesLoadWork::done.set(c, w, 1);
    }
}
}  // namespace

void ses_start_load::motion_row(EeCtx* c, const SentoLayout& L, u16 type, u8 out[3]) {
    static std::atomic<bool> said{false};
    u32 row;
    if (type < SPECIAL_TYPE) {
        row = L.at(c, L.SesMotionModelTbl) + 3u * type;
    } else if ((u32)(type - SPECIAL_TYPE) < L.off(c, L.SesMotionModelTbl268Rows)) {
        row = L.at(c, L.SesMotionModelTbl268) + 3u * (type - SPECIAL_TYPE);
    } else {
        log_once(said, "an enemy model type past the motion model table", type);
        out[0] = out[1] = out[2] = 0;
        return;
    }
    for (u32 n = 0; n < 3; n++) out[n] = ld<u8>(c, row + n);
}

// (task record)
void SES_BattleStartDataLoadTask_body(EeCtx* c, const SentoLayout& L) {
    u32 task = arg(c, 0);
    u32 self = L.at(c, L.SES_BattleStartDataLoadTask);
    u32 w = SYS_TaskRec::work.get(c, task);
    switch (SesLoadWork::state.get(c, w)) {
    case BUILD: build_list(c, self, L, w); break;
    case REQUEUE: requeue(c, self, L, w, false); break;
    case POLL: poll(c, self, L, w, false); break;
    case PACKED_REQUEUE: requeue(c, self, L, w, true); break;
    case PACKED_POLL: poll(c, self, L, w, true); break;
    case COMMON: common_assets(c, self, L, w); break;
    case SPECIAL: special_anims(c, self, L, w); break;
    default: break;
    }
}

SENTO_STAGE_REGISTER(battle_start_load, "the battle-start presentation data load task with the battle models' set-up, the common assets and the special enemy animations", battle_start_load_funcs);

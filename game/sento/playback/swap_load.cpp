// The unit-swap presentation data load task: it reads the model and
// texture files of the one unit that enters the front line in a swap into
// block memory and leaves the unit's file entries in its SesUnitRec, for
// the unit model builder to make the model from.
//
// Each frame the task does one step of its state (work +1):
//   0 build the unit's list and queue it   -> 2, or 1 when nothing was accepted
//   1 queue what is not queued yet         -> 2 when anything was accepted
//   2 poll                                 -> 1 (entries left), 5 (mode 0), 6 done
//   5 finish                               -> 6 done
// The task never deletes itself; its TaskEnd does.
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_task.h"
#include "game/sento/playback/load_queue.h"
#include "game/sento/playback/playback_funcs.h"

namespace {
using namespace ses_load;

constexpr u8 STATE_BUILD = 0, STATE_FINISH = 5, STATE_DONE = 6, STATES = 7;
constexpr u16 SWAP_FILE = 16743;  // always read last
constexpr u16 NO_ITEM = 0xFFFF;
constexpr u8 EMPTY_SLOT = 0xFF;
constexpr s32 NONE = -1;
constexpr u32 WEAPON_BASE = 412, EXTRA_BASE = 351, HIGH_MOUNT3_ITEM = 435, HIGH_MOUNT3_SHIFT = 417;
constexpr u32 FIRST_WEAPON_ENTRY = 6, FIRST_EXTRA_ENTRY = 12;

// The list being built: file numbers appended in order.
struct ListBuilder {
    EeCtx* c;
    u32 list, n = 0;
    void add(s32 file) {
        if (n < LIST) st<u16>(c, list + 2 * n, (u16)file);
        n++;
    }
};

// A row of a {s16 model, s16 texture} file table; an index past the table's
// rows (when it has a count) reads as the empty row, logged once per table.
struct FileRow {
    s32 model = NONE, tex = NONE;
};
FileRow file_row(EeCtx* c, const SentoLayout& L, const Off& table, u32 index) {
    u32 r = L.at(c, table) + 4 * index;
    return {ld<s16>(c, r), ld<s16>(c, r + 2)};
}
FileRow file_row(EeCtx* c, const SentoLayout& L, const Off& table, const Off& rows, u32 index,
                 std::atomic<bool>& logged) {
    if (!playback_row_in(c, L, rows, index, logged)) return {};
    return file_row(c, L, table, index);
}
std::atomic<bool> weapon_rows_logged{false}, extra_rows_logged{false};

// The equipment kind of an item (its GlbEquipRec's category).
u8 equip_kind(EeCtx* c, u16 item) {
    return GlbEquipRec::category.get(c, GlbEquipRec::at(GlbItemRec::index.get(c, GlbItemRec::at(item))));
}
u8 parts_kind(EeCtx* c, u16 item) {
    return GlbPartsRec::kind.get(c, GlbPartsRec::at(GlbItemRec::index.get(c, GlbItemRec::at(item))));
}

// Stores entry e's files in the unit's record and lists the model, then the
// texture; an entry without a model file is left absent.
void take_entry(EeCtx* c, u32 rec, ListBuilder& list, u32 e, s32 model, s32 tex) {
    if (model == NONE) return;
    SesUnitRec::modelFile.set(c, rec, e, model);
    SesUnitRec::texFile.set(c, rec, e, tex);
    list.add(model);
    list.add(tex);
}

// Lists the files of unit u's Vrek v (a player unit's record). False when a
// mount position's table word was no label of the table: the step then
// went on at that word as a tail call, and the task's step ends there.
bool list_unit(EeCtx* c, u32 self, const SentoLayout& L, u32 rec, u32 v, ListBuilder& list) {
    // The body and parts: entries 0-5 are part items 0, 5, 4, 3, 2, 1; items
    // 2 and 1 are optional.
    static constexpr u32 ENTRY_PART[6] = {0, 5, 4, 3, 2, 1};
    for (u32 e = 0; e < 6; e++) {
        u32 p = ENTRY_PART[e];
        u16 item = GlbVrekRec::parts.get(c, v, p);
        if (e >= 4 && item == NO_ITEM) continue;
        FileRow row = file_row(c, L, L.SesPartsFileTbl, item);
        take_entry(c, rec, list, e, row.model, row.tex + GlbVrekRec::colours.get(c, v, p));
    }
    // The weapons, by mount position (6 and up: none).
    for (u32 w = 0; w < GlbEquipEntry::COUNT; w++) {
        u32 entry = GlbEquipEntry::at(v + GlbVrekRec::equip, w);
        u16 pos = GlbEquipEntry::pos.get(c, entry), item = GlbEquipEntry::item.get(c, entry);
        if (pos >= GlbEquipEntry::COUNT) continue;
        u32 colour = 0, row = (u32)item - WEAPON_BASE;
        bool taken = false;
        u32 to = jump_word(c, L.at(c, L.SesKotaiWeaponPosTbl), pos);
        if (to == L.label(c, L.SesKotaiWeaponPosHand)) {
            taken = sento_call(c, self, L, L.SES_KakutoFileLoadCheck, (u32)item) != 0;
        } else if (to == L.label(c, L.SesKotaiWeaponPosAlways)) {
            taken = true, colour = GlbVrekRec::colours.get(c, v, 8);
        } else if (to == L.label(c, L.SesKotaiWeaponPosKind)) {
            u8 k = equip_kind(c, item);
            taken = k < 31 || k > 34;
            colour = GlbVrekRec::colours.get(c, v, pos == 2 ? 9 : 10);
            if (pos == 3 && item >= HIGH_MOUNT3_ITEM) row += HIGH_MOUNT3_SHIFT;
        } else if (to != L.label(c, L.SesKotaiWeaponPosNever)) {
            jump(c, to);
            return false;
        }
        if (!taken) continue;
        FileRow r = file_row(c, L, L.SesWeaponFileTbl, L.SesWeaponFileRows, row, weapon_rows_logged);
        take_entry(c, rec, list, FIRST_WEAPON_ENTRY + w, r.model, r.tex + (s32)colour);
    }
    // The extra parts (part items 6-9).
    for (u32 j = 0; j < 4; j++) {
        u16 item = GlbVrekRec::parts.get(c, v, 6 + j);
        if (item == NO_ITEM) continue;
        FileRow r = file_row(c, L, L.SesExtraPartsFileTbl, L.SesExtraPartsFileRows, (u32)item - EXTRA_BASE,
                             extra_rows_logged);
        u8 k = parts_kind(c, item);
        u32 colour = GlbVrekRec::colours.get(c, v, k == 8 || k == 10 ? 7 : 6);
        take_entry(c, rec, list, FIRST_EXTRA_ENTRY + j, r.model, r.tex + (s32)colour);
    }
    return true;
}

// The list a mode reads: the packed files' for mode 2, else the one built.
u32 list_of(EeCtx* c, const SentoLayout& L, u8 mode) {
    return mode == MODE_PACKED ? L.at(c, L.SesKotaiPackFileList) : L.at(c, L.SesLoadFileList);
}

// State 0: the list (modes 0 and 1 the unit's files, mode 2 the packed
// files), queued at once.
void build(EeCtx* c, u32 self, const SentoLayout& L, u32 w, u8 mode) {
    reset(c, L);
    u32 list = list_of(c, L, mode), n;
    if (mode == MODE_PACKED) {
        n = length(c, list);
    } else {
        u8 u = ld<u8>(c, L.at(c, L.SesKotaiUnitNo));
        u32 rec = ses_units::unit_rec(c, L, u);
        for (u32 e = 0; e < SesUnitRec::ENTRIES; e++) {
            SesUnitRec::texFile.set(c, rec, e, NONE);
            SesUnitRec::modelFile.set(c, rec, e, NONE);
        }
        SesUnitRec::node4.set(c, rec, 1);
        ListBuilder b{c, list};
        u8 member = GlbBattleSlot.get(c, u);
        if (member == EMPTY_SLOT)
            rt_log("sento", "the unit-swap load finds battle slot %u empty: only disc file %u is read", u, SWAP_FILE);
        else if (!list_unit(c, self, L, rec,
                            GlbVrekRec::at(GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(member))), b))
            return;
        b.add(SWAP_FILE);
        n = b.n;
    }
    start(c, self, L, list, n, mode, LIST, w);
}
}  // namespace

// (task record): one step of the load per frame.
void SES_KotaiDataLoadTask_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SES_KotaiDataLoadTask);
    u32 w = SYS_TaskRec::work.get(c, arg(c, 0));
    u8 state = SesLoadWork::state.get(c, w), mode = SesLoadWork::mode.get(c, w);
    if (state >= STATES) return;
    u32 list = list_of(c, L, mode), n = SesLoadWork::files.get(c, w);
    switch (state) {
    case STATE_BUILD: build(c, self, L, w, mode); break;
    case STATE_REQUEUE: requeue(c, self, L, list, n, mode, LIST, w); break;
    case STATE_POLL:
        if (!polled(c, self, L, list, n, w)) break;
        if (mode == 0) {
            SesLoadWork::state.set(c, w, STATE_FINISH);
        } else if (mode == MODE_PACKED) {
            // The packed files in, the unit's model is built from the file
            // entries an earlier mode-0 load left in its record.
            sento_call(c, self, L, L.SES_MakeUnitModel, (u32)ld<u8>(c, L.at(c, L.SesKotaiUnitNo)));
            SesLoadWork::state.set(c, w, STATE_FINISH);
        } else {
            finish(c, w, STATE_DONE);
        }
        break;
    case STATE_FINISH: finish(c, w, STATE_DONE); break;
    default: break;  // 3 and 4 (mode 2 runs on states 0-2), 6
    }
}

SENTO_STAGE_REGISTER(swap_load, "the unit-swap presentation data load task", swap_load_funcs);

// The battle-start load's last two steps: the common presentation pack
// (one common model and dictionary per unit with a model, four images),
// the two common animations, and the special animations of the enemies
// with a special model: read in two rows of four (one row per enemy-Vrek
// number), then installed in animation slots 25-32.
#include "game/sento/playback/battle_start_load.h"

#include "game/sento/playback/battle_anims.h"
#include "game/sento/playback/motion_tables.h"

using namespace ses_start_load;

namespace {
constexpr u16 COMMON_PACK = 982;
constexpr u32 COMMON_DICT0 = 254, COMMON_MODEL0 = 93, COMMON_TEX0 = 165, IMAGES = 4;
constexpr u32 ROWS = 2, FILES = 4;
using battle_anims::SPECIAL_ENTRY0;
using battle_anims::SPECIAL_SLOT0;
constexpr s8 NOT_QUEUED = -1, DONE_REQ = -2;
constexpr u8 SPECIAL_STATE = 6, DONE_STATE = 7;
constexpr u32 SPECIAL_MODEL = 2;

u32 req_at(u32 w, u32 r, u32 n) { return w + SesLoadWork::specialReq.off + 4 * r + n; }
u32 file_at(u32 w, u32 r, u32 n) { return w + SesLoadWork::specialFile.off + 8 * r + 2 * n; }
u16 row_file(EeCtx* c, u32 w, u32 r, u32 n) { return ld<u16>(c, file_at(w, r, n)); }
u32 special_vrek(EeCtx* c, const SentoLayout& L, u32 r) { return L.at(c, L.SesSpecialEnemyVrek) + 2 * r; }

// Queues a special animation's read and keeps its request; a file the disc
// layer refuses is dropped (logged), so that it is not installed.
void queue_special(EeCtx* c, u32 self, u32 w, u32 r, u32 n) {
    u16 f = row_file(c, w, r, n);
    s32 q = call<s32>(c, self, addr_of::_DISC_RegistReadFile, (u32)f, READ_KIND_BATTLE, INTO_FIFO);
    if (q == -2) {
        rt_log("sento", "the disc layer refuses special animation file %u: it is left out", f);
        st<u16>(c, file_at(w, r, n), NO_FILE);
        q = DONE_REQ;
    } else if (q < 0) {
        q = NOT_QUEUED;
    }
    st<s8>(c, req_at(w, r, n), (s8)q);
}

void take(EeCtx* c, u32 self, const SentoLayout& L, u32 w, u32 r, u32 n, u16 f, u16 x) {
    st<u16>(c, file_at(w, r, n), f);
    st<u16>(c, special_vrek(c, L, r), x);
    queue_special(c, self, w, r, n);
}

// An enemy with a special model: its set's four animation files go into
// the rows, row 0 for the first enemy-Vrek number, row 1 for another; a
// file already in a row at the same position is read once. (Row 0 takes no
// file of a second number, so that each row stays one number's.)
void special_enemy(EeCtx* c, u32 self, const SentoLayout& L, u32 w, u32 u) {
    u16 x = enemy_vrek_no(c, u), type = enemy_type(c, u);
    s32 set = type < SPECIAL_TYPE ? -1 : motion_tables::special_set(c, L, type);  // -1: no row
    if (set < 0) return;
    u32 files = L.at(c, L.SesSpecialAnimSetFiles) + 8 * (u32)set;
    for (u32 n = 0; n < FILES; n++) {
        s16 f = ld<s16>(c, files + 2 * n);
        u16 type0 = ld<u16>(c, special_vrek(c, L, 0));
        if (f == -1) continue;
        if (row_file(c, w, 0, n) == (u16)f || row_file(c, w, 1, n) == (u16)f) {
            if (x != ld<u16>(c, special_vrek(c, L, 0))) {
                st<u16>(c, file_at(w, 1, n), (u16)f);
                st<s8>(c, req_at(w, 1, n), DONE_REQ);
                st<u16>(c, special_vrek(c, L, 1), x);
            }
        } else if (row_file(c, w, 0, n) == NO_FILE && (type0 == NO_FILE || type0 == x)) {
            take(c, self, L, w, 0, n, (u16)f, x);
        } else {
            take(c, self, L, w, 1, n, (u16)f, x);
        }
    }
}
}  // namespace

void ses_start_load::common_assets(EeCtx* c, u32 self, const SentoLayout& L, u32 w) {
    s16 block = file_block(c, self, COMMON_PACK);
    auto pack_entry = [&](u32 n) {
        return sento_call<u32>(c, self, L, L.SES_GetPackDataAdr, block_data(c, self, block), (s32)n);
    };
    for (u32 i = 0; i < SENTO_UNITS; i++) {
        if (!present(c, unit_rec(c, L, i), 0)) continue;
        s32 dict = call<s32>(c, self, dll_main_calls.B3D_SetTextureDictionary, pack_entry(1), (s32)(COMMON_DICT0 + i));
        st<s32>(c, L.at(c, L.SesUnitCommonTexDictSlot) + 4 * i, dict);
        s32 model = call<s32>(c, self, dll_main_calls.B3D_SetModel, pack_entry(0), dict, (s32)(COMMON_MODEL0 + i));
        st<s32>(c, L.at(c, L.SesUnitCommonModelSlot) + 4 * i, model);
    }
    for (u32 k = 0; k < IMAGES; k++) {
        s32 tex = call<s32>(c, self, addr_of::B3D_SetImageTexture, pack_entry(2 + k), 0, 0, -1, (s32)(COMMON_TEX0 + k));
        st<s32>(c, L.at(c, L.SesCommonTexSlot) + 4 * k, tex);
    }
    release_block(c, self, block);

    u32 rec = L.at(c, L.SesCommonAnimRec);
    for (const battle_anims::CommonAnim& a : battle_anims::COMMON) {
        call(c, self, dll_main_calls.B3D_SetAnimation, file_data(c, self, a.file), a.slot);
        st<u16>(c, rec + a.field, a.file);
        release_file(c, self, a.file);
    }

    for (u32 r = 0; r < ROWS; r++)
        for (u32 n = 0; n < FILES; n++) {
            st<s8>(c, req_at(w, r, n), DONE_REQ);
            st<u16>(c, file_at(w, r, n), NO_FILE);
        }
    for (u32 u = SENTO_ENEMY0; u < SENTO_UNITS; u++) {
        if (enemy_no(c, u) == NO_FILE) continue;
        if ((u32)sento_call(c, self, L, L.SES_GetEnemyModelKind, u) != SPECIAL_MODEL) continue;
        special_enemy(c, self, L, w, u);
        if (ld<u16>(c, special_vrek(c, L, 0)) != NO_FILE && ld<u16>(c, special_vrek(c, L, 1)) != NO_FILE) break;
    }
    SesLoadWork::state.set(c, w, SPECIAL_STATE);
}

// A read the disc layer reports lost or failed is queued again on the next
// poll. A file that row 1 shares with row 0 (read once, for row 0) is
// installed in both slots and released once.
void ses_start_load::special_anims(EeCtx* c, u32 self, const SentoLayout& L, u32 w) {
    u32 done = 0;
    for (u32 r = 0; r < ROWS; r++)
        for (u32 n = 0; n < FILES; n++) {
            u16 f = row_file(c, w, r, n);
            s8 q = ld<s8>(c, req_at(w, r, n));
            if (f == NO_FILE || q == DONE_REQ) {
                done++;
            } else if (q == NOT_QUEUED) {
                queue_special(c, self, w, r, n);
            } else {
                s32 end = call<s32>(c, self, addr_of::DISC_ReadEndChk, (s32)q);
                if (end == 1) {
                    st<s8>(c, req_at(w, r, n), DONE_REQ);
                    done++;
                } else if (end < 0) {
                    rt_log("sento", "the read of special animation file %u ended in %d: it is queued again", f, end);
                    st<s8>(c, req_at(w, r, n), NOT_QUEUED);
                }
            }
        }
    if (done < ROWS * FILES) return;
    u32 slots = L.at(c, L.SesAnimSlotTbl);
    for (u32 r = 0; r < ROWS; r++)
        for (u32 n = 0; n < FILES; n++) {
            u32 entry = slots + SesAnimEntry::SIZE * (SPECIAL_ENTRY0 + FILES * r + n);
            u16 f = row_file(c, w, r, n);
            if (f == NO_FILE) {
                battle_anims::installed.set(c, entry, NO_FILE);
                continue;
            }
            s32 slot = (s32)(SPECIAL_SLOT0 + FILES * r + n);
            call(c, self, dll_main_calls.B3D_SetAnimation, file_data(c, self, f), slot);
            battle_anims::installed.set(c, entry, (u16)slot);
            if (r == 1 && row_file(c, w, 0, n) == f) continue;
            release_file(c, self, f);
        }
    SesLoadWork::state.set(c, w, DONE_STATE);
    SesLoadWork::done.set(c, w, 1);
}

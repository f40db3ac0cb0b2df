// What every action-sequence routine shares (see seq_view.h).
#include "game/sento/sequences/seq_view.h"

#include "game/main/core/glb_data.h"
#include "game/main/core/sys_random.h"
#include "game/sento/sento_records.h"
#include "game/sento/stage/stage_access.h"
#include "game/main/b3d/b3d.h"
#include "game/sento/units/unit_access.h"
#include "game/sento/units/weapon_common.h"

static_assert(addr_of::RND_Godo0 == addr_of::RND_Godo0);
using H = SesHandlerRec;

// Copies the fields once per call: a later change to the handler record does not show in the copy.
// The start delay and the chain link are left out and must be read through s.rec.
SeqRec seq_rec(EeCtx* c, const SentoLayout& L, u8 index) {
    SeqRec s{};
    s.index = index;
    s.rec = L.at(c, L.SesHandlerTbl) + H::SIZE * index;
    s.unit = H::unit.get(c, s.rec);
    s.second = H::target.get(c, s.rec);
    s.kind = H::kind.get(c, s.rec);
    s.a = H::id.get(c, s.rec);
    s.b = H::id2.get(c, s.rec);
    s.step = H::step.get(c, s.rec);
    s.step_rec = seq_step_rec(c, L, s.step);
    return s;
}

// With a delay of 2.0 and a frame step of 1.0, two calls wait and the third starts up.
bool seq_wait_test_first(EeCtx* c, const SentoLayout& L, const SeqRec& s) {
    float d = H::start.get(c, s.rec);
    if (!(d > 0.0f)) return false;
    H::start.set(c, s.rec, fpu_sub(d, seq_frame_step(c, L)));
    return true;
}
// With the same delay of 2.0 the first call waits and the second, which reaches 0, already starts
// up: one call sooner than the test-first form.
bool seq_wait_lower_first(EeCtx* c, const SeqRec& s) {
    float d = H::start.get(c, s.rec);
    if (!(d > 0.0f)) return false;
    d = fpu_sub(d, 1.0f);
    H::start.set(c, s.rec, d);
    return d > 0.0f;
}

// A record with a successor keeps its link, since overwriting it would cut the rest of the chain
// off. When the released record finishes, seq_finish hands its 254 on to the predecessor or the
// head, so the mark outlives it.
void seq_release(EeCtx* c, const SeqRec& s) {
    if (H::link.get(c, s.rec) == H::LAST) H::link.set(c, s.rec, H::LAST_RELEASING);
}

// Expects an index that is in the chain, because the free list and the count change whether or not
// the walk finds it. In a chain 3, 7, 5, finishing 7 puts 7 at the front of the free list and
// makes record 3 link to 5.
void seq_finish(EeCtx* c, const SentoLayout& L, u8 index) {
    u32 tbl = L.at(c, L.SesHandlerTbl), head = L.at(c, L.SesHandlerHead), free_head = L.at(c, L.SesHandlerFreeHead);
    u32 rec = tbl + H::SIZE * index;
    u8 next = H::link.get(c, rec);
    st<u8>(c, L.at(c, L.SesHandlerFreeNext) + index, ld<u8>(c, free_head));
    st<u8>(c, free_head, index);
    if (ld<u8>(c, head) == index) {
        st<u8>(c, head, next);
    } else {
        // Walks at most the pool's length: a chain the record is not in
        // leaves every link as it is.
        u32 p = ld<u8>(c, head);
        // An index outside the pool ends the walk as the end of the chain.
        for (u32 n = 0; n < H::COUNT && p < H::COUNT; n++) {
            u32 pr = tbl + H::SIZE * p;
            u8 link = H::link.get(c, pr);
            if (link == index) {
                H::link.set(c, pr, next);
                break;
            }
            p = link;
        }
    }
    u32 count = L.at(c, L.SesHandlerCount);
    st<u8>(c, count, (u8)(ld<u8>(c, count) - 1));
}

u32 seq_kekka(EeCtx* c, const SentoLayout& L, u32 unit) {
    u32 k = L.at(c, L.SentoKekkaTbl);
    // Tests only the records before the last of the main ones; k then stands on that last one,
    // which is returned without its unit being compared. A caller cannot tell a match from the
    // fallback without checking the unit.
    for (u32 i = 0; i + 1 < SENTO_KEKKA_MAIN; i++, k += SentoKekkaRec::SIZE)
        if (SentoKekkaRec::unit.get(c, k) == unit) return k;
    return k;
}

// The swaps run over all slots, empty ones included, so the 255s can end up anywhere in o.all: a
// reader has to skip them, not stop at the first. The friends and enemies lists are packed from
// the front.
void seq_unit_orders(EeCtx* c, u32 self, const SentoLayout& L, SeqUnitOrders& o) {
    u32 presence = L.at(c, L.SesUnitPresence);
    u32 n = 0;
    for (u8& e : o.all) e = SEQ_NONE;
    for (u32 u = 0; u < SENTO_UNITS; u++)
        if (!(ld<u8>(c, presence + u) & 1)) o.all[n++] = (u8)u;
    // The swaps' draws are all the guest code the loop runs.
    RndGodo0Run draws(c, self);
    for (u32 swaps = 0; swaps < 20;) {
        u32 i = sento_scale(draws.next(), SENTO_UNITS);
        u32 j = sento_scale(draws.next(), SENTO_UNITS);
        // A pair of equal draws is thrown away without being counted, so the loop takes at least
        // 40 draws and sometimes more.
        if (i == j) continue;
        u8 t = o.all[i];
        o.all[i] = o.all[j];
        o.all[j] = t;
        swaps++;
    }
    u32 f = 0, e = 0;
    for (u8& x : o.friends) x = SEQ_NONE;
    for (u8& x : o.enemies) x = SEQ_NONE;
    for (u8 u : o.all) {
        if (u == SEQ_NONE) continue;
        if (!sento_enemy_side(u)) o.friends[f++] = u;
        else o.enemies[e++] = u;
    }
}

u16 seq_held_weapon(EeCtx* c, u32 unit) {
    u32 vrek = sento_enemy_side(unit) ? unit_access::enemy_vrek(c, unit) + GlbEnemyVrekRec::equip
                                      : unit_access::vrek(c, unit) + GlbVrekRec::equip;
    for (u32 e = 0; e < GlbEquipEntry::COUNT; e++) {
        u32 entry = GlbEquipEntry::at(vrek, e);
        // The first entry with place code 0 decides, whatever item number it stores.
        if (GlbEquipEntry::pos.get(c, entry) == 0) return GlbEquipEntry::item.get(c, entry);
    }
    return 0xFFFF;
}
void seq_show_weapon(EeCtx* c, u32 self, const SentoLayout& L, u32 unit) {
    u16 w = seq_held_weapon(c, unit);
    // 0xFFFF is no item number, so it must not reach the item table; it is passed on as the model
    // index for no weapon.
    u32 model = w == 0xFFFF ? 0xFFFFu : (u32)GlbItemRec::index.get(c, GlbItemRec::at(w));
    sento_call(c, self, L, L.SEF_WeaponDispChange, unit, model, 1u, 0u, 1u);
}

void seq_show_melee_weapon(EeCtx* c, u32 self, const SentoLayout& L, u32 unit) {
    sento_weapons::WeaponList w = sento_weapons::weapon_list(c, self, L, (u8)unit);
    u32 model = 0xFFFF;
    for (s32 i = 0; i < w.n; i++) {
        // The place code is tested first, so the file check is called only for weapons in place 0.
        if (w.pos[i] != 0 || sento_call(c, self, L, L.SES_KakutoFileLoadCheck, (u32)w.w[i]) != 1) continue;
        model = GlbItemRec::index.get(c, GlbItemRec::at(w.w[i]));
        break;
    }
    sento_call(c, self, L, L.SEF_WeaponDispChange, unit, model, 1u, 0u, 0u);
}

void seq_show_status_effects(EeCtx* c, const SentoLayout& L, u32 unit) {
    u32 m = ses_units::motion_rec(c, L, unit);
    u8 b = SesMotionRec::shown.get(c, m);
    // The tests together hold when any of the low three bits is set: 0x04 becomes 0x84, while 0x00
    // stays as it is. The other bits are kept.
    if ((b & 1) || (b & 2) || ((b & 4) && !(b & 2))) SesMotionRec::shown.set(c, m, (u8)(b | 0x80));
}

bool seq_on_stage(EeCtx* c, const SentoLayout& L, u32 unit) {
    return !(ld<u8>(c, L.at(c, L.SesUnitPresence) + unit) & 0x81);
}
bool seq_has_model(EeCtx* c, const SentoLayout& L, u32 unit) {
    return SesUnitRec::model.get(c, ses_units::unit_rec(c, L, unit)) != -1;
}
u32 seq_idle_motion(EeCtx* c, u32 self, const SentoLayout& L, u32 unit) {
    u8 posture = ld<u8>(c, L.at(c, L.SesUnitPosture) + unit);
    if (posture != 1 && posture != 2) return 0;
    if (seq_special_model(c, self, L, unit)) return 2;
    return posture == 1 ? 9 : 12;
}

bool seq_special_model(EeCtx* c, u32 self, const SentoLayout& L, u32 unit) {
    return sento_enemy_side(unit) && sento_call<s32>(c, self, L, L.SES_GetEnemyModelKind, unit) == 2;
}
void seq_set_motion(EeCtx* c, u32 self, const SentoLayout& L, u32 unit, u32 kind) {
    sento_call(c, self, L, L.SES_SetMotion, unit, kind, 1u, 255u);
}
u16 seq_motion_kind(EeCtx* c, const SentoLayout& L, s32 row, bool special) {
    // Each row is two u16, 4 bytes in all: row 3 of a special model is read at +14. A negative row
    // wraps in u32 arithmetic and reads before the table, so row -1 starts at -4.
    return ld<u16>(c, L.at(c, L.SesSeqMotionKindTbl) + (u32)(4 * row) + (special ? 2u : 0u));
}
// Only for enemy units, as the Vrek is taken without a side test. An item in entry 2 gives 14 + 2
// - 1 = 15 when entry 0 has place code 0, otherwise 16. Of duplicate items the first counts.
u32 seq_weapon_place_motion(EeCtx* c, u32 unit, u32 item) {
    u32 list = unit_access::enemy_vrek(c, unit) + GlbEnemyVrekRec::equip;
    u32 first = GlbEquipEntry::pos.get(c, GlbEquipEntry::at(list, 0)) == 0 ? 1 : 0, i = 0;
    while (i < GlbEquipEntry::COUNT && GlbEquipEntry::item.get(c, GlbEquipEntry::at(list, i)) != item) i++;
    return 14 + i - first;
}

bool seq_model_shown(EeCtx* c, u32 self, const SentoLayout& L, u32 unit) {
    u32 model = call<u32>(c, self, addr_of::B3D_GetModel, (u32)sento_unit_model(c, self, L, unit));
    // The null test has to come first, as the flags are read through the model address.
    return model != 0 && (B3DModel::flags.get(c, model) & 1);
}

s32 seq_bank_find(EeCtx* c, const SentoLayout& L, s32 sound, u32 unit, u32 first_entry) {
    if (sound == -1) return -1;  // a free entry holds no sound of anybody's
    u32 t = L.at(c, L.SesSoundSlot);
    // first_entry is expected to be 0 or 2, the start of a pair.
    for (u32 e = first_entry; e < first_entry + 2 && e < SesSoundSlot::COUNT; e++) {
        u32 rec = t + SesSoundSlot::SIZE * e;
        if (SesSoundSlot::sound.get(c, rec) == sound && (u32)SesSoundSlot::unit.get(c, rec) == unit) return (s32)e;
    }
    return -1;
}

s32 seq_bank_voice(EeCtx* c, const SentoLayout& L, u32 unit) {
    constexpr s32 FIRST_VOICE = 227, LAST_VOICE = 231;
    u32 t = L.at(c, L.SesSoundSlot);
    for (u32 e = 0; e < 2; e++) {
        u32 rec = t + SesSoundSlot::SIZE * e;
        s32 sound = SesSoundSlot::sound.get(c, rec);
        // Matches the whole voice range, so the caller need not know which voice was prepared; the
        // unit must still agree, since both entries may hold voices of different units.
        if (sound >= FIRST_VOICE && sound <= LAST_VOICE && (u32)SesSoundSlot::unit.get(c, rec) == unit) return (s32)e;
    }
    return -1;
}

namespace {
// The block holding a sound's data, looked up from the sound's file.
s32 sound_block(EeCtx* c, u32 self, s32 sound) {
    u32 file = call<u32>(c, self, dll_main_calls.SNDDRV_GetFileId, (u32)(u16)sound);
    return sento_file_block(c, self, (u32)(u16)file);
}
}  // namespace

bool seq_bank_release(EeCtx* c, u32 self, const SentoLayout& L, u32 entry) {
    // A -1 from seq_bank_find or seq_bank_voice, passed as u32, lands here and counts as already
    // free.
    if (entry >= SesSoundSlot::COUNT) return true;
    u32 t = L.at(c, L.SesSoundSlot), rec = t + SesSoundSlot::SIZE * entry;
    s32 sound = SesSoundSlot::sound.get(c, rec);
    if (sound == -1) return true;
    if (call<s32>(c, self, addr_of::SNDDRV_GetStat, (u32)(u16)sound) != 4 &&
        call<s32>(c, self, addr_of::SNDDRV_GetStat, (u32)(u16)sound) != 0)
        return false;
    // Flipping bit 0 gives the partner within the pair: 0 and 1, 2 and 3.
    u32 other = t + SesSoundSlot::SIZE * (entry ^ 1u);
    // Both entries of a pair can share one data block. The first release then only clears its own
    // entry, and the block is given back with the second; otherwise the partner would lose its
    // data.
    if (SesSoundSlot::sound.get(c, other) != sound) {
        call(c, self, dll_main_calls.FIFO_UnLockMemory, (u32)sound_block(c, self, sound));
        call(c, self, addr_of::FIFO_OpenMemory, (u32)sound_block(c, self, sound));
    }
    SesSoundSlot::sound.set(c, rec, -1);
    return true;
}

// Leaves the sound's entry untouched, so the caller still has to free it through seq_bank_release,
// and must not do so before playing, as the data is read from the block that call gives back.
bool seq_bank_play(EeCtx* c, u32 self, const SentoLayout&, u32 sound) {
    u32 n = (u16)sound;
    u32 data = call<u32>(c, self, addr_of::FIFO_GetAddress, (u32)sound_block(c, self, (s32)n));
    if (call<s32>(c, self, dll_main_calls.SNDDRV_RegistSndData_USR, n, data, 0u) != 0) return false;
    call(c, self, dll_main_calls.SNDDRV_StartSound, n);
    return true;
}

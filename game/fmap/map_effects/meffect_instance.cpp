// The map-effect module's start and end, the materials of a kind (request,
// poll, cancel, give back) and the effect instance slots.
#include "game/fmap/map_effects/meffect.h"

#include "game/main/b3d/b3d.h"
#include "game/main/core/disc.h"
#include "game/main/core/sys_block.h"
#include "game/main/rw/core/rwcore.h"

using namespace meffect;
using S = MEFFECT_SozaiRec;
using E = MEFFECT_EffectRec;

namespace meffect {

// There is no range check: -1 would address the record before the table, so callers that may hold
// -1 have to test for it first.
u32 sozai(EeCtx* c, const MeffectLayout& L, s32 m) { return L.at(c, L.sozai) + (u32)m * S::SIZE; }

// A group is one row of words with a material number per role, so group 2, role 1 lies two rows
// and 4 bytes into the table. A role without a material holds -1.
u32 group_material(EeCtx* c, const MeffectLayout& L, s32 g, u32 role) {
    return ld<u32>(c, L.at(c, L.group_table) + (u32)g * GROUP_ROW + 4 * role);
}

// One 16-bit file number per material, hence the step of 2. The loader, raw_file and release all
// start from it.
u16 file_of(EeCtx* c, const MeffectLayout& L, s32 m) { return ld<u16>(c, L.at(c, L.file_table) + 2 * (u32)m); }

// Goes from file number to FIFO id, to handle, to data address. Callers look the address up again
// for each use instead of keeping it, because release gives the block back. The id is passed out
// through key when the caller needs it too.
u32 raw_file(EeCtx* c, const MeffectLayout& L, u32 self, s32 m, s32* key) {
    s32 k = call<s32>(c, self, addr_of::DISC_GetFifoId, (u32)file_of(c, L, m));
    u32 h = call<u32>(c, self, addr_of::FIFO_GetHandle, k);
    if (key) *key = k;
    return call<u32>(c, self, addr_of::FIFO_GetAddress, h);
}

// FIFO_GetSize takes the id and not the handle, which is why raw_file passes the key out. Address
// and size travel together so that a reader can check offsets before it loads from them.
RawView raw_view(EeCtx* c, const MeffectLayout& L, u32 self, s32 m) {
    s32 key = -1;
    u32 addr = raw_file(c, L, self, m, &key);
    return RawView{addr, call<u32>(c, self, dll_main_calls.FIFO_GetSize, key)};
}

// Both the print routine and the text are found through the layout, so they belong to the map
// image that is running. Callers go on with their own failure path afterwards.
void report(EeCtx* c, const MeffectLayout& L, u32 self, const Off& text) {
    call(c, self, L.at(c, L.debug_print), L.at(c, text));
}

// Searches from the top down and marks nothing: the caller must set the byte to 1 before the next
// search, or it gets the same entry again. With the four bytes 0, 0, 1, 1 the result is 1. A full
// pool gives -1.
s32 take_pool(EeCtx* c, u32 pool, u32 entries) {
    for (s32 i = (s32)entries - 1; i >= 0; i--)
        if (ld<u8>(c, pool + (u32)i) == 0) return i;
    return -1;
}

}  // namespace meffect

namespace {

// Calls fn(material number) for every material of every group of the kind,
// in part order, skipping -1 (a material named twice is visited twice).
template <class Fn>
void each_material(EeCtx* c, const MeffectLayout& L, s32 kind, Fn fn) {
    u32 row = L.at(c, L.kind_table) + (u32)kind * KIND_ROW;
    for (u32 i = 0; i < KIND_GROUPS; i++) {
        s32 g = ld<s32>(c, row + 4 * i);
        // An empty place is a gap here, not the end of the row, so groups after it are still
        // visited. MEFFECT_KindShared_body stops at the first one instead.
        if (g == -1) continue;
        for (u32 j = 0; j < GROUP_MATERIALS; j++) {
            s32 m = (s32)group_material(c, L, g, j);
            if (m != -1) fn(m);
        }
    }
}

// A ready material whose count reached 0: its object or file is given back.
// An entry that became ready without an object (+4 = -1) holds nothing.
void release(EeCtx* c, const MeffectLayout& L, u32 self, s32 m) {
    u32 e = sozai(c, L, m);
    // The value is still needed below to name the object, so it is cleared last.
    S::state.set(c, e, SZ_FREE);
    s32 slot = S::value.get(c, e);
    if (slot != -1) {
        // The type must be judged as in loaded: 0 to 3 name an object kind, anything else is a raw
        // file still lying in its FIFO block.
        s8 type = ld<s8>(c, L.at(c, L.type_table) + (u32)m);
        switch (type) {
        case 0:
            call(c, self, addr_of::B3D_DelTexture, slot);
            // The entry holds the slot number, which is the pool index plus TEX_FIRST. Taking
            // TEX_FIRST off leads back to the usage byte: slot TEX_FIRST + 3 frees byte 3.
            st<u8>(c, L.at(c, L.pool_tex) + (u32)(slot - (s32)TEX_FIRST), 0);
            break;
        case 1:
            call(c, self, dll_main_calls.B3D_DelTextureDictionary, slot);
            st<u8>(c, L.at(c, L.pool_dic) + (u32)(slot - (s32)DIC_FIRST), 0);
            break;
        case 2:
            call(c, self, dll_main_calls.B3D_DelAnimation, slot);
            st<u8>(c, L.at(c, L.pool_anm) + (u32)(slot - (s32)ANM_FIRST), 0);
            break;
        case 3:
            call(c, self, dll_main_calls.B3D_DelDMorphAnim, slot);
            // This table is indexed by the slot itself, with no first number to take off.
            st<u8>(c, L.at(c, L.dmorph_usage) + (u32)slot, 0);
            break;
        default: {
            // A raw file was used in place, so its FIFO block is what has to go back. Addresses
            // that raw_file gave for it must not be used after this.
            s32 key = call<s32>(c, self, addr_of::DISC_GetFifoId, (u32)file_of(c, L, m));
            u32 h = call<u32>(c, self, addr_of::FIFO_GetHandle, key);
            call(c, self, addr_of::FIFO_OpenMemory, h);
            break;
        }
        }
    }
    S::value.set(c, e, -1);
}

}  // namespace

void MEFFECT_Init_body(EeCtx* c, const MeffectLayout& L) {
    u32 self = L.at(c, L.meffect_init);
    const Off* pools[6] = {&L.pool_tex, &L.pool_dic, &L.pool_anm, &L.pool_mdl, &L.pool_ptc, &L.pool_prim};
    const u32 sizes[6] = {TEX_POOL, DIC_POOL, ANM_POOL, MDL_POOL, PTC_POOL, PRIM_POOL};
    // 0 is the free mark that take_pool looks for.
    for (int p = 0; p < 6; p++)
        for (u32 i = 0; i < sizes[p]; i++) st<u8>(c, L.at(c, *pools[p]) + i, 0);
    for (s32 m = SOZAI_COUNT - 1; m >= 0; m--) {
        u32 e = sozai(c, L, m);
        S::state.set(c, e, SZ_FREE);
        S::count.set(c, e, 0);
        S::value.set(c, e, -1);
    }
    // A kind of -1 is what marks a slot as free; the work area behind it is left as it is.
    for (s32 s = EFFECT_COUNT - 1; s >= 0; s--) E::kind.set(c, L.at(c, L.effects) + (u32)s * E::SIZE, -1);
    // Registered last, because the task walks the entries and slots reset above.
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.meffect_task), TASK_WORK, TASK_PRIORITY);
    st<u32>(c, L.at(c, L.task_rec), task);
    ret(c, 1);
}

void MEFFECT_Term_body(EeCtx* c, const MeffectLayout& L) {
    u32 self = L.at(c, L.term);
    // A leftover effect or material is reported but not released, and the task is deleted all the
    // same. Users have to give their things back before this call.
    if (call<s32>(c, self, L.at(c, L.get_stat)) != 0) report(c, L, self, L.txt_term);
    call(c, self, addr_of::SYS_DelTask, ld<u32>(c, L.at(c, L.task_rec)));
    ret(c, 1);
}

// Bit 0 stands for a taken effect slot, bit 1 for a material that is not free, so 3 means both. A
// finished effect still counts as taken until MEFFECT_EffectDel_body resets its kind.
void MEFFECT_GetStat_body(EeCtx* c, const MeffectLayout& L) {
    s32 bits = 0;
    for (u32 s = 0; s < EFFECT_COUNT; s++)
        if (E::kind.get(c, L.at(c, L.effects) + s * E::SIZE) != -1) bits |= 1;
    for (u32 m = 0; m < SOZAI_COUNT; m++)
        if (S::state.get(c, sozai(c, L, (s32)m)) != SZ_FREE) bits |= 2;
    ret(c, bits);
}

// Uses are counted per material, so kinds that name the same material share one load. This only
// changes the entry; the task starts the read. A material named twice counts 2, which giving back
// evens out by walking the same table.
void MEFFECT_SozaiRegist_body(EeCtx* c, const MeffectLayout& L) {
    each_material(c, L, arg<s32>(c, 0), [&](s32 m) {
        u32 e = sozai(c, L, m);
        u8 count = S::count.get(c, e);
        switch (S::state.get(c, e)) {
        case SZ_FREE: S::state.set(c, e, SZ_REQUESTED), S::count.set(c, e, 1); break;
        case SZ_REQUESTED: case SZ_LOADING: case SZ_READY: S::count.set(c, e, (u8)(count + 1)); break;
        // The task has not passed the cancel on yet, so the read is still good and waiting for it
        // is enough. The count had reached 0 and starts again at 1.
        case SZ_CANCEL_REQ: S::state.set(c, e, SZ_LOADING), S::count.set(c, e, 1); break;
        // Here the disc layer has already been told to cancel, so the file must be requested anew.
        case SZ_CANCELLING: S::state.set(c, e, SZ_REQUESTED), S::count.set(c, e, 1); break;
        default: break;
        }
    });
    ret(c, 1);
}

void MEFFECT_SozaiGetStat_body(EeCtx* c, const MeffectLayout& L) {
    s32 kind = arg<s32>(c, 0);
    if (kind != -1) {
        bool ready = true;
        each_material(c, L, kind, [&](s32 m) {
            // The walk cannot be broken off, so the flag makes later visits do nothing. A kind
            // without materials answers 1.
            if (ready && S::state.get(c, sozai(c, L, m)) != SZ_READY) ready = false;
        });
        return ret(c, ready ? 1 : 0);
    }
    u32 kinds = L.at(c, L.kind_table);
    // A row whose first group is -1 closes the kind table.
    for (s32 k = 0; ld<s32>(c, kinds + (u32)k * KIND_ROW) != -1; k++) {
        bool busy = false;
        each_material(c, L, k, [&](s32 m) {
            u8 state = S::state.get(c, sozai(c, L, m));
            // Free entries and pending cancels do not count as busy, so the answer for -1 is 1
            // once no load is waiting.
            if (state == SZ_REQUESTED || state == SZ_LOADING) busy = true;
        });
        if (busy) return ret(c, 0);
    }
    ret(c, 1);
}

void MEFFECT_SozaiRegistCancel_body(EeCtx* c, const MeffectLayout& L) {
    u32 self = L.at(c, L.cancel);
    each_material(c, L, arg<s32>(c, 0), [&](s32 m) {
        u32 e = sozai(c, L, m);
        u8 state = S::state.get(c, e);
        if (state == SZ_LOADING || state == SZ_READY) {
            u8 n = (u8)(S::count.get(c, e) - 1);
            S::count.set(c, e, n);
            if (n == 0) {
                // A running read cannot be dropped here: the entry is marked and the task cancels
                // it on its next pass. A ready material can be given back at once.
                if (state == SZ_LOADING) S::state.set(c, e, SZ_CANCEL_REQ);
                else release(c, L, self, m);
            }
        } else {
            report(c, L, self, L.txt_state);
        }
    });
    ret(c, 1);
}

// Takes a use back from ready materials only, while cancelling also accepts loading ones. In
// another state the count stays as it was.
void MEFFECT_SozaiDel_body(EeCtx* c, const MeffectLayout& L) {
    u32 self = L.at(c, L.sozai_del);
    each_material(c, L, arg<s32>(c, 0), [&](s32 m) {
        u32 e = sozai(c, L, m);
        if (S::state.get(c, e) == SZ_READY) {
            u8 n = (u8)(S::count.get(c, e) - 1);
            S::count.set(c, e, n);
            if (n == 0) release(c, L, self, m);
        } else {
            report(c, L, self, L.txt_state);
        }
    });
    ret(c, 1);
}

void MEFFECT_EffectStart_body(EeCtx* c, const MeffectLayout& L) {
    u32 self = L.at(c, L.effect_start);
    s32 kind = arg<s32>(c, 0);
    for (s32 s = EFFECT_COUNT - 1; s >= 0; s--) {
        u32 r = L.at(c, L.effects) + (u32)s * E::SIZE;
        if (E::kind.get(c, r) != -1) continue;
        E::kind.set(c, r, kind);
        // Only the state byte is written. The rest of the work area keeps what the slot's last
        // user left, so the caller fills it in through MEFFECT_EffectGetWork_body before the task
        // runs the handler.
        st<u8>(c, r + E::work, ST_START);
        return ret(c, s);
    }
    report(c, L, self, L.txt_slots);
    ret(c, -1);
}

// Trusts the caller's slot number, as the game does.
void MEFFECT_EffectGetWork_body(EeCtx* c, const MeffectLayout& L) {
    ret(c, L.at(c, L.effects) + arg(c, 0) * E::SIZE + E::work);
}

void MEFFECT_EffectDel_body(EeCtx* c, const MeffectLayout& L) {
    u32 r = L.at(c, L.effects) + arg(c, 0) * E::SIZE;
    // ST_DONE is set in the pass that stops the parts, where they give back their models,
    // particles and quads. Freeing the slot earlier would leave those taken.
    if (ld<u8>(c, r + E::work) != ST_DONE) return ret(c, -1);
    E::kind.set(c, r, -1);
    ret(c, 1);
}

// The module's report hook: prints nothing.
void MEFFECT_DebugPrint_body(EeCtx*, const MeffectLayout&) {}

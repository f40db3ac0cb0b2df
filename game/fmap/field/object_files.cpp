// The object load slots' state machine: a slot's data file is taken from
// the prefetch or from block memory when it is already there, else read
// from the disc, and its entries are handed to the area set-up one by one,
// under a per-frame byte budget while the field is running. A slot without
// a file takes over a Vrek model the unit-model viewer has loaded, links
// its record into the area's model list and gives it a shadow model.
//
// The file's entry table is read within the file: the entries lie inside
// the end offset at +4, which lies inside the file's block. A count whose
// table runs past that end hands nothing over, and an entry that runs past
// it or ends before it starts is skipped; both are logged.
#include "game/fmap/field/field_callees.h"
#include "game/fmap/field/field_records.h"
#include "game/fmap/field/hand_frame.h"
#include "game/guest_memory.h"
#include "game/main/b3d/b3d.h"

using W = FMAP_TaskWork;
using S = FMAP_ObjSlot;
using M = FMAP_ModelRec;
using P = FMAP_SakiyomiWork;

namespace {

constexpr u8 ST_FREE = 0, ST_READING = 2, ST_HANDOVER = 3, ST_LOADED = 4, ST_VREK = 6, ST_SHADOW = 8;
constexpr s32 FRAME_BUDGET = 0x20000;
constexpr u8 TASK_RUNNING = 9;
constexpr s16 SHADOW_MODEL_ID = 12309;

u32 vrek_record(EeCtx* c, const FieldLayout& L, s8 viewer) {
    return L.pair(c, L.FMAP_vrekModelRecTbl_hi, L.FMAP_vrekModelRecTbl_lo) + M::SIZE * (u32)(s32)viewer;
}

u32 file_block(EeCtx* c, u32 self, u16 file) {
    s32 key = call<s32>(c, self, addr_of::DISC_GetFifoId, (u32)file);
    return call<u32>(c, self, addr_of::FIFO_GetHandle, key);
}

// State 3: hands the file's entries over from the slot's entry index on;
// true when all are handed over, false when the budget stops the frame.
bool hand_over(EeCtx* c, const FieldLayout& L, u32 self, u32 slot, u32 w) {
    u16 file = S::file.get(c, slot);
    s32 key = call<s32>(c, self, addr_of::DISC_GetFifoId, (u32)file);
    u32 block = call<u32>(c, self, addr_of::FIFO_GetHandle, key);
    u32 f = call<u32>(c, self, addr_of::FIFO_GetAddress, block);
    s64 bytes = call<u32>(c, self, dll_main_calls.FIFO_GetSize, key);
    // The entries' limit: the end offset at +4, within the block.
    s64 limit = bytes >= 12 ? (s64)ld<u32>(c, f + 4) : 0;
    if (limit > bytes) limit = bytes;
    s32 n = bytes >= 12 ? ld<s32>(c, f + 8) : 0;
    if (n > 0 && 12 + 4 * (s64)n > limit) {
        rt_log("fmap", "object file %u: its %d entries do not fit its %lld bytes; none is handed over", file, n,
               (long long)limit);
        n = 0;
    }
    for (s32 i = S::nextEntry.get(c, slot); i < n; i++) {
        u32 start = ld<u32>(c, f + 12 + 4 * (u32)i);
        u32 end = ld<u32>(c, i == n - 1 ? f + 4 : f + 16 + 4 * (u32)i);
        if (end < start || end > limit) {
            rt_log("fmap", "object file %u: entry %d (%u to %u) lies outside the file; skipped", file, i, start, end);
            continue;
        }
        s32 size = (s32)(end - start);
        s32 count = W::objLoadBytes.get(c, w);
        if (W::state.get(c, w) == TASK_RUNNING && count != 0 && add32(count, size) > FRAME_BUDGET) {
            S::nextEntry.set(c, slot, (s16)i);
            return false;
        }
        call(c, self, L.at(c, L.FMAP_setupArea), f + start, (u32)size, (u32)(s32)S::owner.get(c, slot),
             (u32)(s32)S::setupArg.get(c, slot));
        W::objLoadBytes.set(c, w, add32(W::objLoadBytes.get(c, w), size));
        preempt(c);
    }
    call(c, self, dll_main_calls.FIFO_UnLockMemory, block);
    call(c, self, addr_of::FIFO_OpenMemory, block);
    return true;
}

// State 6: takes the viewer's model over; false while it is loading.
bool take_vrek(EeCtx* c, const FieldLayout& L, u32 self, u32 slot, u32 w) {
    const FieldCallees& K = field_callees(c, L);
    s8 viewer = S::viewer.get(c, slot);
    if (call<s32>(c, self, K.event->at(c, K.event->waitVrekModel), (u32)(s32)viewer) == 0) return false;
    s16 h = call<s16>(c, self, K.event->at(c, K.event->cutVrekModel), (u32)(s32)viewer);
    S::vrekModel.set(c, slot, h);
    u32 model = call<u32>(c, self, addr_of::B3D_GetModel, (u32)(s32)h);
    B3DModel::flags.set(c, model, B3DModel::flags.get(c, model) & 0xFFFE);
    u32 r = vrek_record(c, L, viewer);
    u32 init = L.pair(c, L.FMAP_vrekModelRecInit_hi, L.FMAP_vrekModelRecInit_lo);
    copy_words(c, r, init, M::SIZE);
    u16 id = S::vrekId.get(c, slot);
    M::owner.set(c, r, (s16)S::owner.get(c, slot));
    M::modelId.set(c, r, (s16)id);
    M::animNext.set(c, r, -1);
    M::shadowHandle.set(c, r, 0xFFFF);
    M::animMain.set(c, r, -1);
    M::modelHandle.set(c, r, h);
    u32 area = fmap_area_dir(c, L, self, w);
    call(c, self, L.at(c, L.FMAP_linkChunk), area + 128, r);
    bool eyes_off = id >= 1094 && id <= 1099;
    call(c, self, K.npc->at(c, K.npc->FMAP_setEyeLightModel), (u32)(s32)(s16)id, eyes_off ? 0u : 1u);
    return true;
}

// State 8: gives the taken-over model its shadow once the area's shadow
// model is there and a slot for its copy is free.
void give_shadow(EeCtx* c, const FieldLayout& L, u32 self, u32 slot, u32 w) {
    u32 r = vrek_record(c, L, S::viewer.get(c, slot));
    if ((s16)M::shadowHandle.get(c, r) != -1) return;
    s16 m = call<s16>(c, self, L.at(c, L.FMAP_MlHandleSerch), (u32)(s32)SHADOW_MODEL_ID);
    if (m == -1) return;
    s32 copy = call<s32>(c, self, L.at(c, L.FMAP_B3D_CloneModel), (u32)(s32)m, (u32)-1);
    // No free model slot: the record keeps no shadow and asks again next frame.
    if (copy < 0) return;
    M::shadowHandle.set(c, r, (u16)copy);
    u16 id = (u16)M::modelId.get(c, r);
    M::shadowAnchor.set(c, r, id >= 750 && id <= 1020 ? (s16)-1 : (s16)0x8001);
    M::shadowHeight.set(c, r, 0.1f);
    u32 model = call<u32>(c, self, addr_of::B3D_GetModel, (u32)copy & 0x7FFF);
    B3DModel::scene.set(c, model, (s8)(u8)W::sceneSlot.get(c, w));
    B3DModel::currentAnim.set(c, model, -1);
    B3DModel::nextAnim.set(c, model, -1);
    B3DModel::flags.set(c, model, 0);
    B3DModel::t0.set(c, model, 0.0f);
    B3DModel::t1.set(c, model, 0.0f);
    B3DModel::t2.set(c, model, 0.0f);
    B3DModel::t3.set(c, model, 1.0f);
    st<float>(c, B3DModel::rootMatrix.get(c, model) + 52, -999999.0f);
}

}  // namespace

// FMAP_ObjSlotLoad's state labels are entered by a jump as well as through
// its state table, so what lives across them is kept in guest registers
// under a frame of its own: s0 the slot, s1 the field task's work.
namespace {
constexpr HandFrame LOAD_FRAME{0x20, 2};
enum LoadEntry { LE_TOP, LE_START, LE_READING, LE_HANDOVER, LE_VREK, LE_SHADOW, LE_END };

LoadEntry load_entry(EeCtx* c, const FieldLayout& L, u32 to) {
    const struct {
        const Off* label;
        LoadEntry e;
    } labels[] = {{&L.FMAP_ObjSlotLoad_64, LE_START},   {&L.FMAP_ObjSlotLoad_13c, LE_READING},
                  {&L.FMAP_ObjSlotLoad_174, LE_HANDOVER}, {&L.FMAP_ObjSlotLoad_270, LE_VREK},
                  {&L.FMAP_ObjSlotLoad_3f8, LE_SHADOW},  {&L.FMAP_ObjSlotLoad_4c8, LE_END}};
    for (const auto& l : labels)
        if (to == L.label(c, *l.label)) return l.e;
    return LE_TOP;
}

// State 1: the state the slot goes on with in this call, or LE_END.
LoadEntry start_slot(EeCtx* c, const FieldLayout& L, u32 self, u32 slot) {
    s16 file = (s16)S::file.get(c, slot);
    if (file == -1) {
        if (S::viewer.get(c, slot) == -1) {
            S::state.set(c, slot, ST_FREE);
            return LE_END;
        }
        S::state.set(c, slot, ST_VREK);
        return LE_VREK;
    }
    if (call<s32>(c, self, L.at(c, L.FMAP_sakiyomi_takeFile), (u32)(s32)file) != 0) return LE_END;
    s32 key = call<s32>(c, self, addr_of::DISC_GetFifoId, (u32)(u16)file);
    if (call<s32>(c, self, dll_main_calls.FIFO_CheckID, key, 0u) == 1) {
        u32 block = call<u32>(c, self, addr_of::FIFO_GetHandle, key);
        call(c, self, dll_main_calls.FIFO_CloseMemory, block);
        call(c, self, dll_main_calls.FIFO_LockMemory, block);
        S::nextEntry.set(c, slot, 0);
        S::state.set(c, slot, ST_HANDOVER);
        return LE_HANDOVER;
    }
    s32 r = call<s32>(c, self, L.at(c, L.FMAP_DISC_RegistReadFile), (u32)(u16)file, 4u, (u32)-1);
    if (r == -1 || r == -2) return LE_END;
    S::readReq.set(c, slot, (s8)r);
    S::state.set(c, slot, ST_READING);
    return LE_READING;
}

// State 2: true once the read is done and the slot goes on with state 3.
bool read_done(EeCtx* c, u32 self, u32 slot) {
    if (call<s32>(c, self, addr_of::DISC_ReadEndChk, (u32)(s32)S::readReq.get(c, slot)) != 1) return false;
    call(c, self, dll_main_calls.FIFO_LockMemory, file_block(c, self, S::file.get(c, slot)));
    S::nextEntry.set(c, slot, 0);
    S::state.set(c, slot, ST_HANDOVER);
    return true;
}

// The slot's run for this frame, entered at its top or at one of its state
// labels; each state either ends the run or goes on with the next.
void obj_slot_load(EeCtx* c, const FieldLayout& L, LoadEntry e) {
    u32 self = L.at(c, L.FMAP_ObjSlotLoad);
    if (e == LE_TOP) {
        u32 slot = arg(c, 0);
        s8 state = (s8)S::state.get(c, slot);
        if (state < 0 || state > 8) return;
        // States 5 and 7 are set by no code; they do nothing.
        if (state == 5 || state == 7) return;
        hand_frame_open(c, LOAD_FRAME);
        set_hand_reg(c, R_S0, slot);
        set_hand_reg(c, R_S1, fmap_task_work(c, L));
        u32 to = jump_word(c, L.pair(c, L.FMAP_objSlotStateTbl_hi, L.FMAP_objSlotStateTbl_lo), (u32)state);
        e = load_entry(c, L, to);
        if (e == LE_TOP) return jump(c, to);
    }
    u32 slot = hand_reg(c, R_S0), w = hand_reg(c, R_S1);
    if (e == LE_START) e = start_slot(c, L, self, slot);
    if (e == LE_READING) e = read_done(c, self, slot) ? LE_HANDOVER : LE_END;
    if (e == LE_HANDOVER && hand_over(c, L, self, slot, w)) S::state.set(c, slot, ST_LOADED);
    if (e == LE_VREK) {
        if (take_vrek(c, L, self, slot, w)) {
            S::state.set(c, slot, ST_SHADOW);
            e = LE_SHADOW;
        }
    }
    if (e == LE_SHADOW) give_shadow(c, L, self, slot, w);
    hand_frame_close(c, LOAD_FRAME);
}

template <LoadEntry E>
void FMAP_ObjSlotLoad_body(EeCtx* c, const FieldLayout& L) {
    obj_slot_load(c, L, E);
}
}  // namespace

void FMAP_ObjSlotLoadAll_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_ObjSlotLoadAll);
    W::objLoadBytes.set(c, fmap_task_work(c, L), 0);
    u32 tbl = L.pair(c, L.FMAP_objSlotTbl_hi, L.FMAP_objSlotTbl_lo);
    for (u32 i = 0; i < S::COUNT; i++) call(c, self, L.at(c, L.FMAP_ObjSlotLoad), tbl + S::SIZE * i);
}

void FMAP_sakiyomi_takeFile_body(EeCtx* c, const FieldLayout& L) {
    s16 file = arg<s16>(c, 0);
    u32 self = L.at(c, L.FMAP_sakiyomi_takeFile);
    u32 task = ld<u32>(c, L.pair(c, L.FMAP_sakiyomiTaskPtr_hi, L.FMAP_sakiyomiTaskPtr_lo));
    u32 pw = task ? ld<u32>(c, task + 4) : 0;
    if (pw == 0) return ret(c, 0);
    u32 i = 0;
    while (i < P::ENTRIES && P::file.get(c, pw, i) != file) i++;
    if (i == P::ENTRIES) return ret(c, 0);
    s16 q = P::req.get(c, pw, i);
    if (q == -1) {
        P::file.set(c, pw, i, -1);
        return ret(c, 0);
    }
    s8 kind = P::kind.get(c, pw, i);
    if (kind != 1 && kind != 3) return ret(c, 1);
    if (q != -2) return ret(c, 1);
    if (kind == 1) call(c, self, addr_of::FIFO_OpenMemory, file_block(c, self, (u16)file));
    else call(c, self, dll_main_calls.DISC_RegistTenkai, (u32)(u16)file, 1u, 0u);
    P::req.set(c, pw, i, -1);
    P::file.set(c, pw, i, -1);
    ret(c, 0);
}

template <const FieldLayout& L>
constexpr LayoutFunc field_object_file_funcs[] = {
    {&L.FMAP_ObjSlotLoad, 1272, layout_entry<L, FMAP_ObjSlotLoad_body<LE_TOP>>},
    {&L.FMAP_ObjSlotLoad_64, 0, layout_entry<L, FMAP_ObjSlotLoad_body<LE_START>>},
    {&L.FMAP_ObjSlotLoad_13c, 0, layout_entry<L, FMAP_ObjSlotLoad_body<LE_READING>>},
    {&L.FMAP_ObjSlotLoad_174, 0, layout_entry<L, FMAP_ObjSlotLoad_body<LE_HANDOVER>>},
    {&L.FMAP_ObjSlotLoad_270, 0, layout_entry<L, FMAP_ObjSlotLoad_body<LE_VREK>>},
    {&L.FMAP_ObjSlotLoad_3f8, 0, layout_entry<L, FMAP_ObjSlotLoad_body<LE_SHADOW>>},
    {&L.FMAP_ObjSlotLoad_4c8, 0, layout_entry<L, FMAP_ObjSlotLoad_body<LE_END>>},
    {&L.FMAP_ObjSlotLoadAll, 88, layout_entry<L, FMAP_ObjSlotLoadAll_body>},
    {&L.FMAP_sakiyomi_takeFile, 312, layout_entry<L, FMAP_sakiyomi_takeFile_body>},
};
MAP_IMAGES_REGISTER(field_object_file, "the object files", field_object_file_funcs, field);

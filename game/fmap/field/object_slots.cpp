// The object load slots' requests and their undoing, the release of a
// model record's resources, and the world map's cell groups that stream
// through slots 2 to 5.
#include "game/dll_main_calls.h"
#include "game/fmap/field/field_callees.h"
#include "game/fmap/field/field_records.h"
#include "game/fmap/field/hand_frame.h"
#include "game/main/b3d/b3d.h"

using S = FMAP_ObjSlot;
using M = FMAP_ModelRec;
using T = FMAP_TaskWork;
using A = FMAP_AreaDir;

namespace {

constexpr u8 VREK_REC_MARK = 77;
constexpr s32 VREK_VIEWERS = 4;     // the viewer slots a request may name
constexpr s32 VREK_RECORDS = 6;     // records of FMAP_vrekModelRecTbl
constexpr s32 CELL_FILE_BASE = 17355;

u32 vrek_rec(EeCtx* c, const FieldLayout& L, s32 v) {
    return L.pair(c, L.FMAP_vrekModelRecTbl_hi, L.FMAP_vrekModelRecTbl_lo) + (u32)v * M::SIZE;
}
// The data block that holds a slot's file in FIFO memory.
u32 file_block(EeCtx* c, u32 self, u16 file) {
    s32 key = call<s32>(c, self, addr_of::DISC_GetFifoId, (u32)file);
    return call<u32>(c, self, addr_of::FIFO_GetHandle, key);
}

// Puts (effect, kind) into the first free entry of the effect release
// list. A material-only entry (-1) is not queued a second time while an
// entry of the kind waits: that entry releases the kind's materials. When
// every entry is taken the effect is dropped with a log line.
void queue_release(EeCtx* c, u32 w, s16 effect, s16 kind) {
    if (effect == -1)
        for (u32 i = 0; i < T::EFF_SLOTS; i++)
            if (T::effSlotNo.get(c, w, i) != -2 && T::effSlotKind.get(c, w, i) == kind) return;
    for (u32 i = 0; i < T::EFF_SLOTS; i++) {
        if (T::effSlotNo.get(c, w, i) != -2) continue;
        T::effSlotNo.set(c, w, i, effect);
        T::effSlotKind.set(c, w, i, kind);
        return;
    }
    rt_log("fmap", "the effect release list is full: effect %d of material kind %d is not released", effect, kind);
}

// Asks a running map effect to stop (its state byte 254).
void stop_effect(EeCtx* c, const FieldLayout& L, u32 self, s16 effect) {
    const FieldCallees& K = field_callees(c, L);
    u32 work = call<u32>(c, self, K.meffect->at(c, K.meffect->get_work), (s32)effect);
    st<u8>(c, work, 0xFE);
}

// Deletes a texture dictionary or animation that no other model record
// names: the record's own id is hidden from the search meanwhile.
void release_shared(EeCtx* c, const FieldLayout& L, u32 self, u32 rec, const Field<s16>& id,
                    const Field<s16>& handle, const Off& search, const Off& del) {
    if (handle.get(c, rec) == -1) return;
    s16 t = id.get(c, rec);
    id.set(c, rec, -1);
    if (t == -1 || call<s16>(c, self, L.at(c, search), (s32)t) == -1)
        call(c, self, L.at(c, del), (s32)handle.get(c, rec));
    id.set(c, rec, t);
    handle.set(c, rec, -1);
}

// Frees a model record's model, shadow, texture dictionary and animation.
void release_model(EeCtx* c, const FieldLayout& L, u32 self, u32 rec) {
    s16 h = M::modelHandle.get(c, rec);
    if (h != -1) {
        s16 kind = M::kind.get(c, rec);
        if (kind == 1) {
            u32 w = fmap_task_work(c, L);
            s32 scene = T::sceneSlot.get(c, w);
            call(c, self, dll_main_calls.B3D_DelScene, scene);
            u32 box = L.pair(c, L.FMAP_sceneBBox_hi, L.FMAP_sceneBBox_lo);
            s32 fresh = call<s32>(c, self, dll_main_calls.B3D_MakeSceneSpace, box, box + 12, scene);
            T::sceneSlot.set(c, fmap_task_work(c, L), fresh);
        } else if (kind == 2) {
            call(c, self, L.at(c, L.FMAP_B3D_DelParticle), (s32)h);
        } else {
            call(c, self, L.at(c, L.FMAP_B3D_DelModel), (s32)h);
        }
        M::modelHandle.set(c, rec, -1);
    }
    s16 shadow = (s16)M::shadowHandle.get(c, rec);
    if (shadow != -1) {
        call(c, self, L.at(c, L.FMAP_B3D_DelModel), (s32)(shadow & 0x7FFF));
        M::shadowHandle.set(c, rec, 0xFFFF);
    }
    release_shared(c, L, self, rec, M::texId, M::texHandle, L.FMAP_TxHandleSerch, L.FMAP_B3D_DelTextureDictionary);
    release_shared(c, L, self, rec, M::animId, M::animHandle, L.FMAP_AnHandleSerch, L.FMAP_B3D_DelAnimation);
}

// Unlinks and frees every element of the slot's owner from the area's five
// lists, model records and NPC records after their resources.
void sweep_owner(EeCtx* c, const FieldLayout& L, u32 self, u32 area, s8 owner) {
    enum What { PLAIN, MODEL, NPC };
    struct List {
        u32 head, owner_at;
        What what;
    };
    static constexpr List LISTS[] = {{A::atariList.off, 20, PLAIN}, {A::list140.off, 20, PLAIN},
                                     {A::modelList.off, 20, MODEL}, {A::npcList.off, 20, NPC},
                                     {A::encountList.off, 24, PLAIN}};
    const FieldCallees& K = field_callees(c, L);
    for (const List& l : LISTS) {
        u32 ref = ld<u32>(c, area + l.head);
        while (ref != 0) {
            u32 e = call<u32>(c, self, L.at(c, L.FMAP_maddressChk), ref);
            ref = ld<u32>(c, e + 8);
            if (ld<s16>(c, e + l.owner_at) != owner) continue;
            call(c, self, L.at(c, L.FMAP_unlinkChunk), area + l.head, e);
            if (l.what == MODEL) call(c, self, L.at(c, L.FMAP_delSceneModel), e);
            if (l.what == NPC) call(c, self, K.npc->at(c, K.npc->FMAP_NpcDelete), e);
            call(c, self, L.at(c, L.FMAP_freeChunk), e);
        }
    }
}

// Takes a slot's Vrek model out of the scene and frees its model record.
void release_vrek(EeCtx* c, const FieldLayout& L, u32 self, u32 s, u32 area) {
    s16 robot = S::vrekModel.get(c, s);
    u32 m = call<u32>(c, self, addr_of::B3D_GetModel, (s32)robot);
    B3DModel::nextAnim.set(c, m, -1);
    B3DModel::currentAnim.set(c, m, -1);
    for (const Field<float>& t : {B3DModel::t0, B3DModel::t1, B3DModel::t2, B3DModel::t3}) t.set(c, m, 0.0f);
    B3DModel::flags.set(c, m, (u16)(B3DModel::flags.get(c, m) & ~3u));
    call(c, self, addr_of::LDVREK_SceneSetModel, (u32)(u8)robot, -1);
    if (robot == 2 || robot == 3) call(c, self, L.at(c, L.FMAP_LDVREK_RemoveModel), (u32)(u8)robot);
    s8 v = S::viewer.get(c, s);
    u32 r = vrek_rec(c, L, v);
    s16 shadow = (s16)M::shadowHandle.get(c, r);
    if (shadow != -1) {
        call(c, self, L.at(c, L.FMAP_B3D_DelModel), (s32)(shadow & 0x7FFF));
        M::shadowHandle.set(c, r, 0xFFFF);
    }
    call(c, self, L.at(c, L.FMAP_unlinkChunk), area + A::modelList.off, r);
    st<u8>(c, L.pair(c, L.FMAP_vrekSlotMark_hi, L.FMAP_vrekSlotMark_lo) + (u32)(s32)v, 0xFF);
    S::state.set(c, s, 1);
    M::modelHandle.set(c, r, -1);
    M::inUse.set(c, r, 0);
    M::modelId.set(c, r, -1);
}

// The viewer slot a new Vrek model request takes: the first of 0 to 2
// whose record is free, else 3.
s32 free_viewer(EeCtx* c, const FieldLayout& L) {
    for (s32 v = 0; v < VREK_VIEWERS - 1; v++)
        if (M::inUse.get(c, vrek_rec(c, L, v)) == 0) return v;
    return VREK_VIEWERS - 1;
}

s32 vrek_load_mode(s16 id) {
    if (id >= 1036 && id <= 1046) return 39;
    if (id >= 1094 && id <= 1099) return 23;
    return 7;
}

}  // namespace

// FMAP_setObjSlot's clean-up labels are entered by a jump as well as
// through its state table, so what lives across them is kept in guest
// registers under a frame of its own: s0 the slot, s1 the file number,
// s2 the Vrek model id, s3 the set-up argument, s4 the area chunk.
namespace {
constexpr HandFrame SLOT_FRAME{0x30, 5};
enum SlotEntry { SE_TOP, SE_READING, SE_HANDING_OVER, SE_LOADED, SE_REQUESTED, SE_VREK, SE_KEEP };

SlotEntry slot_entry(EeCtx* c, const FieldLayout& L, u32 to) {
    const struct {
        const Off* label;
        SlotEntry e;
    } labels[] = {{&L.FMAP_setObjSlot_9c, SE_READING},  {&L.FMAP_setObjSlot_e4, SE_HANDING_OVER},
                  {&L.FMAP_setObjSlot_114, SE_LOADED},  {&L.FMAP_setObjSlot_2b8, SE_REQUESTED},
                  {&L.FMAP_setObjSlot_2c4, SE_VREK},    {&L.FMAP_setObjSlot_3ac, SE_KEEP}};
    for (const auto& l : labels)
        if (to == L.label(c, *l.label)) return l.e;
    return SE_TOP;
}

// Records the new file and Vrek model in the slot (s0..s3 as the entry
// left them).
void slot_request(EeCtx* c, const FieldLayout& L, u32 self) {
    u32 s = hand_reg(c, R_S0);
    s16 vrek = (s16)hand_reg(c, R_S2);
    S::file.set(c, s, (u16)hand_reg(c, R_S1));
    S::setupArg.set(c, s, (s16)hand_reg(c, R_S3));
    if (vrek == -1) {
        S::viewer.set(c, s, -1);
    } else {
        s32 v = free_viewer(c, L);
        s32 scene = (s16)T::sceneSlot.get(c, fmap_task_work(c, L));
        const FieldCallees& K = field_callees(c, L);
        s32 got = call<s32>(c, self, K.event->at(c, K.event->openVrekModel2), v, (s32)vrek, scene, vrek_load_mode(vrek));
        S::vrekId.set(c, s, (u16)vrek);
        S::viewer.set(c, s, (s8)got);
        M::inUse.set(c, vrek_rec(c, L, (s8)got), VREK_REC_MARK);
    }
    if ((s16)S::file.get(c, s) == -1 && S::viewer.get(c, s) == -1) S::state.set(c, s, 0);
}

// The whole request, entered at its top or at one of its clean-up labels.
void set_obj_slot(EeCtx* c, const FieldLayout& L, SlotEntry e) {
    u32 self = L.at(c, L.FMAP_setObjSlot);
    if (e == SE_TOP) {
        s16 n = (s16)arg(c, 0);
        // A slot number outside the table changes nothing.
        if (n < 0 || n >= (s32)S::COUNT) return;
        u32 file = arg(c, 1), vrek = (u32)(s32)(s16)arg(c, 2), setup = (u32)(s32)(s16)arg(c, 3);
        hand_frame_open(c, SLOT_FRAME);
        u32 s = L.pair(c, L.FMAP_objSlotTbl_hi, L.FMAP_objSlotTbl_lo) + (u32)n * S::SIZE;
        set_hand_reg(c, R_S0, s);
        set_hand_reg(c, R_S1, file);
        set_hand_reg(c, R_S2, vrek);
        set_hand_reg(c, R_S3, setup);
        set_hand_reg(c, R_S4, fmap_area_dir(c, L, self, fmap_task_work(c, L)));
        u8 state = S::state.get(c, s);
        e = SE_KEEP;  // a state past the table goes straight to the request
        if (state <= 8) {
            // A Vrek model still loading: its viewer record is given back, or
            // the records run out and every later model shares viewer slot 3.
            if (state == 6) {
                s8 v = S::viewer.get(c, s);
                if (v >= 0 && v < VREK_RECORDS) M::inUse.set(c, vrek_rec(c, L, v), 0);
            }
            u32 to = jump_word(c, L.pair(c, L.FMAP_objSlotReqJumpTbl_hi, L.FMAP_objSlotReqJumpTbl_lo), state);
            e = slot_entry(c, L, to);
            if (e == SE_TOP) return jump(c, to);
        }
    }
    u32 s = hand_reg(c, R_S0), area = hand_reg(c, R_S4);
    switch (e) {
    case SE_READING: {
        s8 q = S::readReq.get(c, s);
        u16 f = S::file.get(c, s);
        if (call<s32>(c, self, addr_of::DISC_ReadEndChk, (s32)q) == 1)
            call(c, self, addr_of::FIFO_OpenMemory, file_block(c, self, f));
        else
            call(c, self, L.at(c, L.FMAP_DISC_ReadCancel), (s32)q, (s32)(s16)f);
        S::state.set(c, s, 1);
        break;
    }
    case SE_HANDING_OVER: {
        u16 f = S::file.get(c, s);
        call(c, self, dll_main_calls.FIFO_UnLockMemory, file_block(c, self, f));
        call(c, self, addr_of::FIFO_OpenMemory, file_block(c, self, f));
        [[fallthrough]];
    }
    case SE_LOADED:
        sweep_owner(c, L, self, area, S::owner.get(c, s));
        S::state.set(c, s, 1);
        break;
    case SE_REQUESTED: S::state.set(c, s, 1); break;
    case SE_VREK: release_vrek(c, L, self, s, area); break;
    case SE_TOP:
    case SE_KEEP: break;
    }
    slot_request(c, L, self);
    hand_frame_close(c, SLOT_FRAME);
}

template <SlotEntry E>
void FMAP_setObjSlot_body(EeCtx* c, const FieldLayout& L) {
    set_obj_slot(c, L, E);
}
}  // namespace

void FMAP_setObjSlotFile_body(EeCtx* c, const FieldLayout& L) {
    call(c, L.at(c, L.FMAP_setObjSlotFile), L.at(c, L.FMAP_setObjSlot), (s32)(s16)arg(c, 0), arg(c, 1), -1, -1);
}
void FMAP_setObjSlotFileArg_body(EeCtx* c, const FieldLayout& L) {
    call(c, L.at(c, L.FMAP_setObjSlotFileArg), L.at(c, L.FMAP_setObjSlot), (s32)(s16)arg(c, 0), arg(c, 1), -1,
         (s32)(s16)arg(c, 2));
}
void FMAP_setObjSlotVrek_body(EeCtx* c, const FieldLayout& L) {
    call(c, L.at(c, L.FMAP_setObjSlotVrek), L.at(c, L.FMAP_setObjSlot), (s32)(s16)arg(c, 0), -1,
         (s32)(s16)arg(c, 1), -1);
}

// FMAP_delSceneModel's release labels are entered by a jump too: the
// record lives across them in s0, under the routine's own frame.
namespace {
constexpr HandFrame MODEL_FRAME{0x10, 1};
enum ModelEntry { ME_TOP, ME_MATERIAL3, ME_MATERIAL4, ME_MODEL, ME_NONE };

ModelEntry model_entry(EeCtx* c, const FieldLayout& L, u32 to) {
    const struct {
        const Off* label;
        ModelEntry e;
    } labels[] = {{&L.FMAP_delSceneModel_5c, ME_MATERIAL3},
                  {&L.FMAP_delSceneModel_108, ME_MATERIAL4},
                  {&L.FMAP_delSceneModel_194, ME_MODEL},
                  {&L.FMAP_delSceneModel_294, ME_NONE}};
    for (const auto& l : labels)
        if (to == L.label(c, *l.label)) return l.e;
    return ME_TOP;
}

// The whole release, entered at its top or at one of its labels.
void del_scene_model(EeCtx* c, const FieldLayout& L, ModelEntry e) {
    u32 self = L.at(c, L.FMAP_delSceneModel);
    if (e == ME_TOP) {
        u32 rec = arg(c, 0);
        hand_frame_open(c, MODEL_FRAME);
        set_hand_reg(c, R_S0, rec);
        const FieldCallees& K = field_callees(c, L);
        s32 k = call<s32>(c, self, K.npc->at(c, K.npc->FMAP_ChkID), (s32)M::modelId.get(c, rec));
        u8 j = (u8)(s8)(k + 1);
        e = ME_NONE;  // kinds past the table free nothing
        if (j <= 13) {
            u32 to = jump_word(c, L.pair(c, L.FMAP_delModelJumpTbl_hi, L.FMAP_delModelJumpTbl_lo), j);
            e = model_entry(c, L, to);
            if (e == ME_TOP) return jump(c, to);
        }
    }
    u32 rec = hand_reg(c, R_S0);
    switch (e) {
    case ME_MATERIAL3: {
        bool models = (ld<u16>(c, L.pair(c, L.FMAP_sceneModelIdFlags_hi, L.FMAP_sceneModelIdFlags_lo)) & 1) != 0;
        if (models && M::modelId.get(c, rec) > 1912) {
            release_model(c, L, self, rec);
            break;
        }
        s16 h = M::modelHandle.get(c, rec);
        if (h != -1 && h != -2) {
            stop_effect(c, L, self, h);
            queue_release(c, fmap_task_work(c, L), h, 3);
        }
        M::modelHandle.set(c, rec, -1);
        break;
    }
    case ME_MATERIAL4: {
        s16 h = M::modelHandle.get(c, rec);
        if (h != -1) stop_effect(c, L, self, h);
        queue_release(c, fmap_task_work(c, L), h, 4);
        M::modelHandle.set(c, rec, -1);
        break;
    }
    case ME_MODEL: release_model(c, L, self, rec); break;
    case ME_TOP:
    case ME_NONE: break;
    }
    hand_frame_close(c, MODEL_FRAME);
}

template <ModelEntry E>
void FMAP_delSceneModel_body(EeCtx* c, const FieldLayout& L) {
    del_scene_model(c, L, E);
}
}  // namespace

void FMAP_freeObjSlotAll_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_freeObjSlotAll);
    s32 last = (u8)arg(c, 0) == 1 ? 1 : 0;
    for (s32 n = (s32)S::COUNT - 1; n >= last; n--) call(c, self, L.at(c, L.FMAP_setObjSlotFile), n, -1);
}

namespace {
// Brings a sample point back into the world: a span that is not positive,
// or one too small to change the value, ends the wrap.
float wrap_into(float p, float span) {
    if (p > span) {
        while (p > span) {
            float q = fpu_sub(p, span);
            if (!(span > 0.0f) || q == p) break;
            p = q;
        }
    } else if (p < 0.0f) {
        while (p < 0.0f) {
            float q = fpu_add(p, span);
            if (!(span > 0.0f) || q == p) break;
            p = q;
        }
    }
    return p;
}
}  // namespace

void FMAP_streamWorldCell_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_streamWorldCell);
    s16 h = (s16)arg(c, 0);
    u32 centre = L.pair(c, L.FMAP_loopCentre_hi, L.FMAP_loopCentre_lo);
    float x = ld<float>(c, centre + 32);
    float z = fpu_sub(ld<float>(c, centre + 40), 100.0f);
    u32 a = call<u32>(c, self, L.at(c, L.FMAP_maddress), (s32)h);
    if (A::placeKind.get(c, a) != 0) return;
    s32 cw = A::cellW.get(c, a), cd = A::cellD.get(c, a), nx = A::cellsX.get(c, a), nz = A::cellsZ.get(c, a);
    s32 hx = (cw - 100) / 2, hz = (cd - 100) / 2;
    float span_x = ld<float>(c, L.pair(c, L.FMAP_loopSpanX_hi, L.FMAP_loopSpanX_lo));
    float span_z = ld<float>(c, L.pair(c, L.FMAP_loopSpanZ_hi, L.FMAP_loopSpanZ_lo));
    float width = fpu_cvt_s(nx * cw), depth = fpu_cvt_s(nz * cd);
    s16 want[4];
    for (s32 side_z = 0; side_z < 2; side_z++)
        for (s32 side_x = 0; side_x < 2; side_x++) {
            float px = fpu_add(fpu_sub(x, fpu_cvt_s(hx)), fpu_cvt_s(side_x * (cw - 100)));
            float pz = fpu_add(fpu_sub(z, fpu_cvt_s(hz)), fpu_cvt_s(side_z * (cd - 100)));
            px = wrap_into(px, span_x);
            pz = wrap_into(pz, span_z);
            s16 g = -1;
            if (px >= 0.0f && px < width && pz >= 0.0f && pz < depth) {
                s64 col = fpu_cvt_w(fpu_div(px, fpu_cvt_s(cw)));
                s64 row = fpu_cvt_w(fpu_div(pz, fpu_cvt_s(cd)));
                // The grid lies in the directory's chunk: a cell whose entry
                // would lie outside the directory's length holds no group.
                s64 at = (s64)A::GRID + 2 * ((s64)nx * row + col);
                if (at >= (s64)A::GRID && at + 2 <= (s64)A::length.get(c, a)) g = ld<s16>(c, a + (u32)at);
            }
            want[2 * side_z + side_x] = g;
        }
    u32 cur = L.pair(c, L.FMAP_cellGroupCur_hi, L.FMAP_cellGroupCur_lo);
    auto held = [&](u32 i) { return ld<s16>(c, cur + 2 * i); };
    auto wanted = [&](s16 g) { return g == want[0] || g == want[1] || g == want[2] || g == want[3]; };
    for (u32 i = 0; i < 4; i++) {
        s16 g = held(i);
        if (g == -1 || wanted(g)) continue;
        call(c, self, L.at(c, L.FMAP_setObjSlotFile), (s32)i + 2, -1);
        st<s16>(c, cur + 2 * i, -1);
    }
    for (s16 g : want) {
        if (g == -1 || g == held(0) || g == held(1) || g == held(2) || g == held(3)) continue;
        for (u32 j = 0; j < 4; j++) {
            if (held(j) != -1) continue;
            st<s16>(c, cur + 2 * j, g);
            call(c, self, L.at(c, L.FMAP_setObjSlotFile), (s32)j + 2, (s32)g + CELL_FILE_BASE);
            break;
        }
    }
}

namespace {
template <const FieldLayout& L>
constexpr LayoutFunc field_slot_funcs[] = {
    {&L.FMAP_setObjSlot, 1220, layout_entry<L, FMAP_setObjSlot_body<SE_TOP>>},
    {&L.FMAP_setObjSlot_9c, 0, layout_entry<L, FMAP_setObjSlot_body<SE_READING>>},
    {&L.FMAP_setObjSlot_e4, 0, layout_entry<L, FMAP_setObjSlot_body<SE_HANDING_OVER>>},
    {&L.FMAP_setObjSlot_114, 0, layout_entry<L, FMAP_setObjSlot_body<SE_LOADED>>},
    {&L.FMAP_setObjSlot_2b8, 0, layout_entry<L, FMAP_setObjSlot_body<SE_REQUESTED>>},
    {&L.FMAP_setObjSlot_2c4, 0, layout_entry<L, FMAP_setObjSlot_body<SE_VREK>>},
    {&L.FMAP_setObjSlot_3ac, 0, layout_entry<L, FMAP_setObjSlot_body<SE_KEEP>>},
    {&L.FMAP_setObjSlotFile, 40, layout_entry<L, FMAP_setObjSlotFile_body>},
    {&L.FMAP_setObjSlotFileArg, 44, layout_entry<L, FMAP_setObjSlotFileArg_body>},
    {&L.FMAP_setObjSlotVrek, 48, layout_entry<L, FMAP_setObjSlotVrek_body>},
    {&L.FMAP_delSceneModel, 684, layout_entry<L, FMAP_delSceneModel_body<ME_TOP>>},
    {&L.FMAP_delSceneModel_5c, 0, layout_entry<L, FMAP_delSceneModel_body<ME_MATERIAL3>>},
    {&L.FMAP_delSceneModel_108, 0, layout_entry<L, FMAP_delSceneModel_body<ME_MATERIAL4>>},
    {&L.FMAP_delSceneModel_194, 0, layout_entry<L, FMAP_delSceneModel_body<ME_MODEL>>},
    {&L.FMAP_delSceneModel_294, 0, layout_entry<L, FMAP_delSceneModel_body<ME_NONE>>},
    {&L.FMAP_freeObjSlotAll, 128, layout_entry<L, FMAP_freeObjSlotAll_body>},
    {&L.FMAP_streamWorldCell, 1164, layout_entry<L, FMAP_streamWorldCell_body>},
};
}  // namespace
MAP_IMAGES_REGISTER(field_slot, "the object load slots", field_slot_funcs, field);

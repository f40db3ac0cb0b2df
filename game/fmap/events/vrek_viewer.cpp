// The unit-model viewer: four slots, each loading a Vrek model with its
// idle animation through a small state machine that one viewer task steps
// every frame, and keeping the model placed until its user takes it over
// (cut) or lets it go (close, release).
#include "game/fmap/events/vrek_viewer.h"

#include "game/dll_main_calls.h"
#include "game/fmap/events/event_layout.h"
#include "game/fmap/events/event_records.h"
#include "game/guest_memory.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_task.h"

namespace {
using V = VrekViewSlot;
using M = B3DModel;

constexpr u32 TASK_WORK = V::SIZE * V::COUNT, TASK_PRIORITY = 24;
constexpr s16 DEFAULT_FLAGS = 7, VIEWER_FLAGS = 39;
constexpr s16 IDLE_ANIM_FILE = 17350;
constexpr s32 ANIM_KIND_LIMIT = 70, EQUIP_KIND_LIMIT = 25, READ_TO_FIFO = 4;
constexpr s16 EQUIP_RULE = 0x14;  // both bits: the animation follows the equipment
// The Vrek loader's states.
constexpr s32 LOADER_IDLE = 0, LOADER_BUSY = 1, LOADER_FAILED = 2, LOADER_DONE = 3;
constexpr s32 STATES = 42;  // the state table: states -1..40

u32 slot_at(EeCtx* c, const EventLayout& L, s32 slot) {
    u32 rec = ld<u32>(c, L.at(c, L.VrekViewTaskRec));
    return SYS_TaskRec::work.get(c, rec) + V::SIZE * (u32)slot;
}
bool no_viewer(EeCtx* c, const EventLayout& L) { return ld<u32>(c, L.at(c, L.VrekViewTaskRec)) == 0; }
u32 model_of(EeCtx* c, u32 self, u32 s) { return call<u32>(c, self, addr_of::B3D_GetModel, (s32)V::model.get(c, s)); }
s32 loader_stat(EeCtx* c, u32 self, u32 s) {
    return call<s32>(c, self, addr_of::LDVREK_GetVREKStat, (s32)V::model.get(c, s));
}
// The file's block in FIFO memory.
u32 file_handle(EeCtx* c, u32 self, s16 file) {
    return call<u32>(c, self, addr_of::FIFO_GetHandle, call<s32>(c, self, addr_of::DISC_GetFifoId, (s32)file));
}

// A read still pending is cancelled, a finished one's block given back.
void drop_read(EeCtx* c, const EventLayout& L, u32 self, u32 s) {
    s16 req = V::readReq.get(c, s);
    if (req == -1) return;
    s16 file = V::file.get(c, s);
    s32 r = call<s32>(c, self, addr_of::DISC_ReadEndChk, (s32)(s8)req);
    if (r == 0) call(c, self, L.at(c, L.FMAP_DISC_ReadCancel), (s32)req, (s32)file);
    else if (r == 1) call(c, self, addr_of::FIFO_OpenMemory, file_handle(c, self, file));
}

// The model's animation stopped and cleared.
void stop_anim(EeCtx* c, u32 m) {
    M::t3.set(c, m, 0.0f);
    M::currentAnim.set(c, m, -1);
    M::nextAnim.set(c, m, -1);
    for (const Field<float>& f : {M::t0, M::t1, M::t2}) f.set(c, m, 0.0f);
}
void drop_anim(EeCtx* c, const EventLayout& L, u32 self, u32 s) {
    s32 anim = V::anim.get(c, s);
    if (anim == -1) return;
    call(c, self, L.at(c, L.FMAP_B3D_DelAnimation), anim);
    V::anim.set(c, s, -1);
}

// (slot, id, scene, flags): starts loading model id into slot (-1: the
// first free of 3, 2, 1, 0) for the scene. Gives the slot, or -1.
void openVrekModel2_body(EeCtx* c, const EventLayout& L) {
    s32 slot = arg<s16>(c, 0);
    s16 id = arg<s16>(c, 1), scene = arg<s16>(c, 2), flags = arg<s16>(c, 3);
    u32 self = L.at(c, L.openVrekModel2);
    u32 ptr = L.at(c, L.VrekViewTaskRec);
    if (ld<u32>(c, ptr) == 0) {
        u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.taskVrekModel), TASK_WORK, TASK_PRIORITY);
        st<u32>(c, ptr, rec);
        if (rec == 0) return ret(c, -1);
        u32 work = SYS_TaskRec::work.get(c, rec);
        for (u32 n = 0; n < V::COUNT; n++) {
            u32 s = work + V::SIZE * n;
            V::id.set(c, s, 0xFFFF);
            V::shownId.set(c, s, 0xFFFF);
            V::model.set(c, s, -1);
            V::anim.set(c, s, -1);
            V::readReq.set(c, s, -1);
            V::file.set(c, s, -1);
            V::flags.set(c, s, DEFAULT_FLAGS);
            V::scene.set(c, s, -1);
            V::state.set(c, s, V::FREE);
        }
    }
    if (slot == -1) {
        for (slot = (s32)V::COUNT - 1; slot >= 0; slot--)
            if (V::state.get(c, slot_at(c, L, slot)) == V::FREE) break;
        if (slot < 0) return ret(c, -1);
    }
    u32 s = slot_at(c, L, slot);
    drop_read(c, L, self, s);
    V::flags.set(c, s, flags);
    V::model.set(c, s, (s16)(slot + 1));
    V::id.set(c, s, (u16)id);
    V::scene.set(c, s, (s8)scene);
    V::file.set(c, s, -1);
    V::state.set(c, s, V::START);
    V::anim.set(c, s, -1);
    V::readReq.set(c, s, -1);
    ret(c, slot);
}

// The scene a camera slot draws.
s8 camera_scene(EeCtx* c, u32 self, s32 camera) {
    return B3DCamera::scene.get(c, call<u32>(c, self, addr_of::B3D_GetCamera, camera));
}

// (slot, id, camera): openVrekModel2 for the camera's scene.
void openVrekModel_body(EeCtx* c, const EventLayout& L) {
    s32 slot = arg<s16>(c, 0), id = arg<s16>(c, 1), camera = arg<s16>(c, 2);
    u32 self = L.at(c, L.openVrekModel);
    s32 scene = camera_scene(c, self, camera);
    ret(c, call<s32>(c, self, L.at(c, L.openVrekModel2), slot, id, scene, (s32)VIEWER_FLAGS));
}

// (slot): 1 once the slot's model is ready, else 0.
void waitVrekModel_body(EeCtx* c, const EventLayout& L) {
    s32 slot = arg<s16>(c, 0);
    if (no_viewer(c, L)) return ret(c, 0);
    s8 st = V::state.get(c, slot_at(c, L, slot));
    ret(c, st == V::READY || st == V::READY_TOO ? 1 : 0);
}

// Four bytes from an address of any alignment.
u32 unaligned_word(EeCtx* c, u32 a) {
    return (u32)ld<u8>(c, a) | (u32)ld<u8>(c, a + 1) << 8 | (u32)ld<u8>(c, a + 2) << 16 | (u32)ld<u8>(c, a + 3) << 24;
}

// (slot, position, angles): each given triple copied into the slot.
void setVrekModel_body(EeCtx* c, const EventLayout& L) {
    s32 slot = arg<s16>(c, 0);
    u32 pos = arg(c, 1), angles = arg(c, 2);
    if (no_viewer(c, L)) return ret(c, -1);
    u32 s = slot_at(c, L, slot);
    for (u32 k = 0; k < 3; k++) {
        if (pos) st<u32>(c, V::pos.at(s, k), unaligned_word(c, pos + 4 * k));
        if (angles) st<u32>(c, V::angle.at(s, k), unaligned_word(c, angles + 4 * k));
    }
    ret(c, slot);
}

// (slot, camera): the slot's scene becomes the camera's; a model already
// shown stays where it is.
void sceneVrekModel_body(EeCtx* c, const EventLayout& L) {
    s32 slot = arg<s16>(c, 0), camera = arg<s16>(c, 1);
    u32 self = L.at(c, L.sceneVrekModel);
    if (no_viewer(c, L)) return ret(c, -1);
    u32 s = slot_at(c, L, slot);
    V::scene.set(c, s, camera_scene(c, self, camera));
    ret(c, slot);
}

// (slot): the model handed over to the caller, loaded, active and in its
// scene but without the idle animation; the slot is free. Gives the model
// number.
void cutVrekModel_body(EeCtx* c, const EventLayout& L) {
    s32 slot = arg<s16>(c, 0);
    u32 self = L.at(c, L.cutVrekModel);
    if (no_viewer(c, L)) return ret(c, -1);
    u32 s = slot_at(c, L, slot);
    u32 m = model_of(c, self, s);
    stop_anim(c, m);
    M::flags.set(c, m, (u16)(M::flags.get(c, m) & ~2u));
    drop_anim(c, L, self, s);
    V::state.set(c, s, V::FREE);
    ret(c, (s32)V::model.get(c, s));
}

// (slot): releases the slot.
void closeVrekModel_body(EeCtx* c, const EventLayout& L) {
    s32 slot = arg<s16>(c, 0);
    u32 self = L.at(c, L.closeVrekModel);
    if (no_viewer(c, L)) return ret(c, -1);
    call(c, self, L.at(c, L.releaseVrekModel), slot_at(c, L, slot));
    ret(c, slot);
}

// (slot record): the model removed and the slot freed, or left releasing
// until the Vrek loader is idle.
void releaseVrekModel_body(EeCtx* c, const EventLayout& L) {
    u32 s = arg(c, 0);
    u32 self = L.at(c, L.releaseVrekModel);
    if (V::state.get(c, s) == V::FREE) return;
    drop_read(c, L, self, s);
    V::readReq.set(c, s, -1);
    V::file.set(c, s, -1);
    u32 m = model_of(c, self, s);
    M::flags.set(c, m, 0);
    if (V::anim.get(c, s) != -1) stop_anim(c, m);
    drop_anim(c, L, self, s);
    switch (loader_stat(c, self, s)) {
    case LOADER_BUSY: V::state.set(c, s, V::RELEASING); break;
    case LOADER_FAILED:
    case LOADER_DONE:
        V::shownId.set(c, s, 0xFFFF);
        call(c, self, L.at(c, L.FMAP_LDVREK_RemoveModel), (s32)V::model.get(c, s));
        V::state.set(c, s, V::FREE);
        break;
    case LOADER_IDLE: V::state.set(c, s, V::FREE); break;
    default: break;
    }
}

// (task): steps slots 0..3; once all four are free the viewer ends.
void taskVrekModel_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.taskVrekModel);
    u32 ptr = L.at(c, L.VrekViewTaskRec);
    if (ld<u32>(c, ptr) == 0) return;
    for (s32 n = 0; n < (s32)V::COUNT; n++) call(c, self, L.at(c, L.stepVrekModel), slot_at(c, L, n));
    for (s32 n = 0; n < (s32)V::COUNT; n++)
        if (V::state.get(c, slot_at(c, L, n)) != V::FREE) return;
    call(c, self, addr_of::SYS_DelTask, ld<u32>(c, ptr));
    st<u32>(c, ptr, 0);
}

// The model kind of an id: what the Vrek loader is asked to build.
s32 model_kind(u16 id) {
    if (id >= 1100 && id <= 1105) return id - 1100;
    if (id >= 1094 && id <= 1099) return id - 1094;
    if (id >= 1025 && id <= 1035) return id - 1019;
    if (id >= 1036 && id <= 1046) return id - 1030;
    if (id >= 1050 && id <= 1093) return id - 1024;
    return id - 679;  // 750..1020, and what no range names
}

// The idle animation picked by the unit's equipment: the highest-ranked
// piece of category 1 and kind 5..16 (the earlier on equal ranks) selects
// a file from the module's table; no such piece keeps `file`.
s16 equipment_anim(EeCtx* c, const EventLayout& L, s32 kind, s16 file) {
    u32 rec = kind <= 5 ? GlbVrekRec::at(GlbSlotChara(c, (u32)kind)) : GlbVrekRec::at((u32)(kind - 6));
    s32 best = -1;
    for (u32 j = 0; j < GlbEquipEntry::COUNT; j++) {
        u32 e = GlbEquipEntry::at(rec + GlbVrekRec::equip, j);
        u16 item = GlbEquipEntry::item.get(c, e);
        // An empty item is no piece, whatever its position says.
        if (GlbEquipEntry::pos.get(c, e) == 0xFFFF || item == 0xFFFF) continue;
        u32 eq = GlbEquipRec::at(GlbItemRec::index.get(c, GlbItemRec::at(item)));
        s16 rank = GlbEquipRec::power.get(c, eq);
        u8 k = GlbEquipRec::category.get(c, eq);
        if (GlbEquipRec::mountKind.get(c, eq) != 1 || rank <= best || k < 5 || k > 16) continue;
        file = (s16)ld<s32>(c, L.at(c, L.VrekViewAnimFileTbl) + 4 * (u32)(k - 5));
        best = rank;
    }
    return file;
}

enum Step { STEP_START, STEP_READ, STEP_ATTACH, STEP_BUILD, STEP_READY, STEP_RELEASING, STEP_NONE };

// One slot's state machine from the given state on: a state that finds
// its work done moves on to the next at once.
void run_state(EeCtx* c, const EventLayout& L, u32 s, Step step) {
    u32 self = L.at(c, L.stepVrekModel);
    for (;;) switch (step) {
        case STEP_START: {
            if (loader_stat(c, self, s) == LOADER_BUSY) return;
            M::flags.set(c, model_of(c, self, s), 0);
            u16 id = V::id.get(c, s);
            s32 kind = model_kind(id);
            s16 flags = V::flags.get(c, s);
            s16 file = kind > ANIM_KIND_LIMIT ? -1 : IDLE_ANIM_FILE;
            if (kind <= EQUIP_KIND_LIMIT && (flags & EQUIP_RULE) == EQUIP_RULE) file = equipment_anim(c, L, kind, file);
            V::file.set(c, s, file);
            call(c, self, L.at(c, L.FMAP_LDVREK_SetModel), (s32)V::model.get(c, s), kind, 1, (u32)(u8)flags);
            V::state.set(c, s, V::READ);
            step = STEP_READ;
            break;
        }
        case STEP_READ: {
            s16 file = V::file.get(c, s);
            if (file != -1) {
                s32 req = call<s32>(c, self, addr_of::_DISC_RegistReadFile, (s32)file, READ_TO_FIFO, -1);
                if (req < 0) return;
                V::readReq.set(c, s, (s16)req);
            }
            V::state.set(c, s, V::ATTACH);
            step = STEP_ATTACH;
            break;
        }
        case STEP_ATTACH: {
            s16 file = V::file.get(c, s);
            if (file == -1) {
                V::anim.set(c, s, -1);
            } else {
                if (call<s32>(c, self, addr_of::DISC_ReadEndChk, (s32)(s8)V::readReq.get(c, s)) != 1) return;
                u32 h = file_handle(c, self, file);
                u32 block = call<u32>(c, self, addr_of::FIFO_GetAddress, h);
                s32 anim = call<s32>(c, self, L.at(c, L.FMAP_B3D_SetAnimation), block + ld<u32>(c, block + 12), -1);
                V::anim.set(c, s, anim);
                call(c, self, addr_of::FIFO_OpenMemory, h);
                V::readReq.set(c, s, -1);
                V::file.set(c, s, -1);
            }
            s32 anim = V::anim.get(c, s);
            u32 m = model_of(c, self, s);
            M::flags.set(c, m, M::flags.get(c, m) | 2);
            M::nextAnim.set(c, m, -1);
            M::currentAnim.set(c, m, (s16)anim);
            M::t0.set(c, m, 0.0f);
            M::t1.set(c, m, anim == -1 ? 0.0f : call<float>(c, self, addr_of::B3D_GetAnimationDuration, anim));
            M::t2.set(c, m, 0.0f);
            M::t3.set(c, m, 1.0f);
            V::state.set(c, s, V::BUILD);
            step = STEP_BUILD;
            break;
        }
        case STEP_BUILD: {
            s32 st = loader_stat(c, self, s);
            if (st == LOADER_IDLE || st == LOADER_FAILED) {
                V::state.set(c, s, V::START);
                step = STEP_START;
                break;
            }
            if (st != LOADER_DONE) return;
            u32 m = model_of(c, self, s);
            M::flags.set(c, m, M::flags.get(c, m) | 1);
            s8 scene = V::scene.get(c, s);
            if (scene != -1) {
                u16 id = V::id.get(c, s);
                s32 model = V::model.get(c, s);
                call(c, self, L.at(c, L.FMAP_LDVREK_LightModelDisp), model, (s32)id, (s32)scene,
                     id >= 1094 && id <= 1099 ? 1 : 2);
                call(c, self, addr_of::LDVREK_SceneSetModel, model, (s32)scene);
                V::shownId.set(c, s, id);
            }
            V::state.set(c, s, V::READY);
            step = STEP_READY;
            break;
        }
        case STEP_READY: {
            u32 m = model_of(c, self, s);
            if (!(M::flags.get(c, m) & 1)) return;
            u32 mat = M::rootMatrix.get(c, m);
            for (u32 k = 0; k < 3; k++) st<float>(c, mat + 48 + 4 * k, V::pos.get(c, s, k));
            call(c, self, addr_of::B3D_MatrixUpdate, mat);
            vrek_rotate_rows(c, self, mat, V::angle.get(c, s, 0), V::angle.get(c, s, 1), V::angle.get(c, s, 2));
            call(c, self, addr_of::B3D_MatrixUpdate, mat);
            return;
        }
        case STEP_RELEASING: {
            s32 st = loader_stat(c, self, s);
            if (st == LOADER_BUSY) return;
            if (st == LOADER_DONE) call(c, self, L.at(c, L.FMAP_LDVREK_RemoveModel), (s32)V::model.get(c, s));
            V::state.set(c, s, V::FREE);
            return;
        }
        case STEP_NONE: return;
        }
}

// (slot record): one step of the slot's state machine, through the state
// table's label for its state; a state past the table does nothing.
void stepVrekModel_body(EeCtx* c, const EventLayout& L) {
    u32 s = arg(c, 0);
    s32 state = V::state.get(c, s);
    if (state < -1 || state >= STATES - 1) return;
    u32 to = jump_word(c, L.at(c, L.stepVrekModel_table), (u32)(state + 1));
    const std::pair<const Off*, Step> cases[] = {
        {&L.stepVrekModel_state0, STEP_START},   {&L.stepVrekModel_state1, STEP_READ},
        {&L.stepVrekModel_state2, STEP_ATTACH},  {&L.stepVrekModel_state3, STEP_BUILD},
        {&L.stepVrekModel_state30, STEP_READY},  {&L.stepVrekModel_state40, STEP_RELEASING},
        {&L.stepVrekModel_none, STEP_NONE},
    };
    for (const auto& [label, step] : cases)
        if (to == L.label(c, *label)) return run_state(c, L, s, step);
    return jump(c, to);
}

// A state's label entered by a jump: the slot record is still in a0.
template <Step S>
void stepVrekModel_case(EeCtx* c, const EventLayout& L) {
    run_state(c, L, arg(c, 0), S);
}

template <const EventLayout& L>
constexpr LayoutFunc vrek_viewer_funcs[] = {
    {&L.openVrekModel2, SIZE_UNKNOWN, layout_entry<L, openVrekModel2_body>},
    {&L.openVrekModel, SIZE_UNKNOWN, layout_entry<L, openVrekModel_body>},
    {&L.waitVrekModel, SIZE_UNKNOWN, layout_entry<L, waitVrekModel_body>},
    {&L.setVrekModel, SIZE_UNKNOWN, layout_entry<L, setVrekModel_body>},
    {&L.sceneVrekModel, SIZE_UNKNOWN, layout_entry<L, sceneVrekModel_body>},
    {&L.cutVrekModel, SIZE_UNKNOWN, layout_entry<L, cutVrekModel_body>},
    {&L.closeVrekModel, SIZE_UNKNOWN, layout_entry<L, closeVrekModel_body>},
    {&L.releaseVrekModel, SIZE_UNKNOWN, layout_entry<L, releaseVrekModel_body>},
    {&L.taskVrekModel, SIZE_UNKNOWN, layout_entry<L, taskVrekModel_body>},
    {&L.stepVrekModel, SIZE_UNKNOWN, layout_entry<L, stepVrekModel_body>},
    {&L.stepVrekModel_state0, 0, layout_entry<L, stepVrekModel_case<STEP_START>>},
    {&L.stepVrekModel_state1, 0, layout_entry<L, stepVrekModel_case<STEP_READ>>},
    {&L.stepVrekModel_state2, 0, layout_entry<L, stepVrekModel_case<STEP_ATTACH>>},
    {&L.stepVrekModel_state3, 0, layout_entry<L, stepVrekModel_case<STEP_BUILD>>},
    {&L.stepVrekModel_state30, 0, layout_entry<L, stepVrekModel_case<STEP_READY>>},
    {&L.stepVrekModel_state40, 0, layout_entry<L, stepVrekModel_case<STEP_RELEASING>>},
    {&L.stepVrekModel_none, 0, layout_entry<L, stepVrekModel_case<STEP_NONE>>},
};
}  // namespace

EVENT_REGISTER(vrek_viewer, "the unit-model viewer slots", vrek_viewer_funcs);

void vrek_rotate_rows(EeCtx* c, u32 self, u32 m, float ax, float ay, float az) {
    GuestFrame f(c, 64);
    u32 r = f.addr();
    call(c, self, dll_main_calls.sceVu0UnitMatrix, r);
    call(c, self, dll_main_calls.sceVu0RotMatrixZ, r, r, az);
    call(c, self, dll_main_calls.sceVu0RotMatrixX, r, r, ax);
    call(c, self, dll_main_calls.sceVu0RotMatrixY, r, r, ay);
    for (u32 row = 0; row < 3; row++)
        copy_words(c, m + 16 * row, r + 16 * row, 12);
}

// The field task's body: a state machine on the work's state byte that
// reads and sets up the area the player enters (states 1 to 7), runs the
// field every frame (state 9) and takes it down again (states 10 to 12);
// the reset that ends the task at once; and the small routines only the
// task uses: the object load slots' reset and readiness, the prefetch
// reads' readiness, the event request fields' reset and the map data
// area's per-frame compaction step.
//
// FMAP_TaskMain dispatches its states through a jump table of the image;
// each state's body is a label of its own. Everything that lives across
// the labels is kept in guest registers and the task body's own frame,
// which it opens and closes by hand:
//   s0 the task work, s1 the area directory chunk's address.
#include <cstring>

#include "game/fmap/field/field_callees.h"
#include "game/fmap/field/field_records.h"
#include "game/fmap/field/heading_wrap.h"
#include "game/guest_memory.h"
#include "game/main/core/glb_data.h"

using W = FMAP_TaskWork;
using P = FMAP_PlayerWork;
using CAM = FMAP_CameraWork;
using SLOT = FMAP_ObjSlot;
using SAKI = FMAP_SakiyomiWork;

namespace {

constexpr u32 MAP_COUNT = 785;          // entries of the map file table
constexpr u32 MAP_DATA_SIZE = 0x80000;  // bytes of the map data area
constexpr u32 CHUNK_HDR = 12;
constexpr u32 PAUSED = 1, RUNNING = 0;
constexpr s32 OBJ_FILE_BASE = 17355;
constexpr u32 AREA_READ_KIND = 4;
constexpr s32 PLAYER_ON_FOOT = 1, PLAYER_UNIT = 1100;
constexpr u8 SHIP_PARKED_A = 1, SHIP_PARKED_B = 2, SHIP_ON_BOARD_A = 129, SHIP_ON_BOARD_B = 130;

using AreaDir = FMAP_AreaDir;
using Entrance = FMAP_IriguchiRec;

void mode_or(EeCtx* c, u32 w, u8 bits) { W::mode.set(c, w, (u8)(W::mode.get(c, w) | bits)); }
void mode_and(EeCtx* c, u32 w, u8 bits) { W::mode.set(c, w, (u8)(W::mode.get(c, w) & bits)); }

// The task body's frame: the turn matrix and the height scratch, then the
// saved registers.
constexpr u32 FRAME = 0x60, TURN_MATRIX = 0x00, HEIGHT = 0x40, SAVED = 0x48, RA_SAVED = 0x58;
constexpr int SAVED_REGS = 2;  // s0, s1

u32 reg(EeCtx* c, int r) { return c->r[r].w[0]; }
void set_reg(EeCtx* c, int r, u32 v) { c->r[r].d[0] = sext32(v); }
u32 scratch(EeCtx* c, u32 off) { return reg(c, R_SP) + off; }

void open_frame(EeCtx* c) {
    sp_lower(c, FRAME);
    for (int i = 0; i < SAVED_REGS; i++) st<u64>(c, scratch(c, SAVED + 8u * (u32)i), c->r[R_S0 + i].d[0]);
    st<u64>(c, scratch(c, RA_SAVED), c->r[R_RA].d[0]);
}
void close_frame(EeCtx* c) {
    for (int i = 0; i < SAVED_REGS; i++) c->r[R_S0 + i].d[0] = ld<u64>(c, scratch(c, SAVED + 8u * (u32)i));
    c->r[R_RA].d[0] = ld<u64>(c, scratch(c, RA_SAVED));
    set_reg(c, R_SP, reg(c, R_SP) + FRAME);
}

// The one state machine's frame, with what every state reads.
struct MainFrame {
    EeCtx* c;
    const FieldLayout& L;
    const FieldCallees& K;
    u32 self, w, p;

    s32 fn(const Off& row, std::initializer_list<u32> a = {}) {
        u32 v[5] = {};
        u32 n = 0;
        for (u32 x : a) v[n++] = x;
        return call<s32>(c, self, L.at(c, row), v[0], v[1], v[2], v[3], v[4]);
    }
    s32 npc(const Off& row, std::initializer_list<u32> a = {}) {
        u32 v[5] = {};
        u32 n = 0;
        for (u32 x : a) v[n++] = x;
        return call<s32>(c, self, K.npc->at(c, row), v[0], v[1], v[2], v[3], v[4]);
    }
    u32 area() { return (u32)fn(L.FMAP_maddress, {(u32)(s32)(s16)W::areaHandle.get(c, w)}); }
    u32 dir() const { return reg(c, R_S1); }
    u32 area_file_block() {
        s32 key = call<s32>(c, self, addr_of::DISC_GetFifoId, (u32)W::areaFileNo.get(c, w));
        return call<u32>(c, self, addr_of::FIFO_GetHandle, key);
    }

    void start();
    void setup();
    void place_at_entrance(u32 d, u32 n);
    void player_object(u32 d);
    void obj_files(u32 d);
    bool obj_load(u32 d);
    void turn_heading();
    bool ready_wait(u32 d);
    void run();
    void stop();
    bool stop_wait();
};

// State 1: the load slots and the camera reset, the area file chosen.
void MainFrame::start() {
    fn(L.FMAP_ObjSlotInit);
    W::state.set(c, w, W::ST_READ);
    W::mapScreen.set(c, w, 0);
    s16 map = ld<s16>(c, p + P::mapNo.off);
    if (map < 0 || (u32)map >= MAP_COUNT)
        rt_fatal(c, "the field task was asked to open map %d, outside the map file table (0-%u)", map, MAP_COUNT - 1);
    u32 table = L.pair(c, L.FMAP_mapFileTbl_hi, L.FMAP_mapFileTbl_lo);
    W::areaFileNo.set(c, w, ld<u16>(c, table + 2 * (u32)map));
    u32 cam = fmap_camera_work(c, L);
    CAM::follow.set(c, cam, -1);
    CAM::mode.set(c, cam, 0);
    CAM::zoom.set(c, cam, 1.0f);
    CAM::placed.set(c, cam, 0);
    CAM::step.set(c, cam, 0);
    CAM::blend.set(c, cam, 0.0f);
    call(c, self, dll_main_calls.EvtSetHensu, 31, 0);
}

// State 4: the directory copied into its chunk, the scene, lights and
// camera set up, the player placed. s1 becomes the chunk's address.
void MainFrame::setup() {
    W::moveDist.set(c, w, 0.0f);
    u32 block = area_file_block();
    u32 m = call<u32>(c, self, addr_of::FIFO_GetAddress, block);
    float span_x = fpu_cvt_s(mul32(ld<s16>(c, m + AreaDir::cellW.off), ld<s16>(c, m + AreaDir::cellsX.off)));
    float span_z = fpu_cvt_s(mul32(ld<s16>(c, m + AreaDir::cellD.off), ld<s16>(c, m + AreaDir::cellsZ.off)));
    st<float>(c, L.pair(c, L.FMAP_loopSpanX_hi, L.FMAP_loopSpanX_lo), span_x);
    st<float>(c, L.pair(c, L.FMAP_loopSpanZ_hi, L.FMAP_loopSpanZ_lo), span_z);
    st<float>(c, L.pair(c, L.FMAP_loopHalfX_hi, L.FMAP_loopHalfX_lo), fpu_mul(span_x, 0.5f));
    st<float>(c, L.pair(c, L.FMAP_loopHalfZ_hi, L.FMAP_loopHalfZ_lo), fpu_mul(span_z, 0.5f));

    // The directory's length comes from the disc: it must hold the fixed
    // fields read below and lie inside the file as read.
    u32 n = AreaDir::length.get(c, m);
    s32 key = call<s32>(c, self, addr_of::DISC_GetFifoId, (u32)W::areaFileNo.get(c, w));
    u32 file_bytes = call<u32>(c, self, dll_main_calls.FIFO_GetSize, key);
    if (n < AreaDir::GRID || n > file_bytes)
        rt_fatal(c, "the area directory of map %d (file %u) is %u bytes long, which does not fit its %u-byte file",
                 ld<s16>(c, p + P::mapNo.off), W::areaFileNo.get(c, w), n, file_bytes);
    W::areaHandle.set(c, w, (s32)fn(L.FMAP_allocChunk, {n, (u32)(s32)W::areaHandleReq.get(c, w)}));
    u32 d = area();
    move_bytes(c, d, m, n);
    d = area();
    set_reg(c, R_S1, d);
    call(c, self, dll_main_calls.FIFO_UnLockMemory, block);
    call(c, self, addr_of::FIFO_OpenMemory, block);

    fn(L.FMAP_setupScene);
    npc(K.npc->FMAP_effect_init);
    u32 groups = L.pair(c, L.FMAP_cellGroupCur_hi, L.FMAP_cellGroupCur_lo);
    for (u32 i = 4; i-- > 0;) st<s16>(c, groups + 2 * i, -1);
    u32 light = call<u32>(c, self, dll_main_calls.B3D_GetLight, W::lightSlot.get(c, w, 0));
    st<u8>(c, light + 8, (u8)W::sceneSlot.get(c, w));
    u32 matrix = ld<u32>(c, light + 20);
    call(c, self, dll_main_calls.B3D_QuatConvertToMatrix, matrix, AreaDir::lightQuat.get(c, d, 0),
         AreaDir::lightQuat.get(c, d, 1), AreaDir::lightQuat.get(c, d, 2), AreaDir::lightQuat.get(c, d, 3));
    call(c, self, addr_of::B3D_MatrixUpdate, matrix);
    fn(L.FMAP_CameraLimitInit);
    place_at_entrance(d, n);
    player_object(d);
}

// The player's place from the entrance table; entries are read only where
// they lie inside the directory chunk of `n` bytes.
void MainFrame::place_at_entrance(u32 d, u32 n) {
    s16 want = P::entranceNo.get(c, p);
    if (want == -1) return;
    s32 count = AreaDir::iriguchiCount.get(c, d);
    s64 cells = (s64)AreaDir::cellsX.get(c, d) * AreaDir::cellsZ.get(c, d);
    s64 table = (AreaDir::GRID + 2 * cells + 3) & ~(s64)3;
    auto inside = [&](s32 i) {
        return table >= (s64)AreaDir::GRID && table + (s64)Entrance::SIZE * (i + 1) <= (s64)n;
    };
    s32 found = -1;
    if (count > 0) {
        if (want == -2) found = inside(0) ? 0 : -1;
        else
            for (s32 i = 0; i < count && inside(i); i++)
                if (Entrance::no.get(c, d + (u32)table + Entrance::SIZE * (u32)i) == want) {
                    found = i;
                    break;
                }
    }
    if (found < 0) {
        for (u32 i = 0; i < 3; i++) P::pos.set(c, p, i, 0.0f);
        for (u32 i = 0; i < 3; i++) P::rot.set(c, p, i, 0.0f);
        return;
    }
    u32 e = d + (u32)table + Entrance::SIZE * (u32)found;
    u16 flags = Entrance::flags.get(c, e);
    if (!(flags & 1)) copy_floats(c, P::rot.at(p), Entrance::rot.at(e), 3);
    if (!(flags & 2)) copy_floats(c, P::pos.at(p), Entrance::pos.at(e), 3);
}

// The player object by the area's kind; on the world map by the vehicle.
void MainFrame::player_object(u32 d) {
    s8 kind = AreaDir::areaKind.get(c, d);
    if (kind == 1) return P::objId.set(c, p, PLAYER_ON_FOOT);
    if (kind == 2) return P::objId.set(c, p, PLAYER_UNIT);
    if (kind != 0) return;
    P::headingKept.set(c, p, 0);
    u8 v = GlbVehicle.get(c);
    bool parked = v == SHIP_PARKED_A || v == SHIP_PARKED_B, aboard = v == SHIP_ON_BOARD_A || v == SHIP_ON_BOARD_B;
    if (v == 0 || parked) {
        npc(K.npc->FMAP_CreateObj, {(u32)PLAYER_UNIT});
        P::objId.set(c, p, PLAYER_UNIT);
    } else if (aboard) {
        P::objId.set(c, p, (s16)npc(K.npc->FMAP_getShipID));
    } else {
        return;
    }
    if (v == 0) return;
    npc(K.npc->FMAP_CreateObj, {(u32)npc(K.npc->FMAP_getShipID)});
    u32 ship = (u32)npc(K.npc->FMAP_getShipID);
    u32 r = (u32)npc(K.npc->FMAP_SerchChunkID, {AreaDir::npcList.get(c, d), (u32)-1, ship, (u32)-1, (u32)-1});
    if (r) copy_floats(c, r + 24, GlbShipPlace.at(0), 6);
    if (parked) return P::vehicleMode.set(c, p, 4);
    copy_floats(c, P::pos.at(p), GlbShipPlace.at(0), 3);
    copy_floats(c, P::rot.at(p), GlbShipPlace.at(3), 3);
    P::vehicleMode.set(c, p, 2);
}

// State 5: the area's two object files requested.
void MainFrame::obj_files(u32 d) {
    s16 f0 = AreaDir::objFile0.get(c, d);
    if (f0 > 0) fn(L.FMAP_setObjSlotFile, {0, (u32)(f0 + OBJ_FILE_BASE)});
    s16 f1 = AreaDir::objFile1.get(c, d);
    if (f1 > 0) fn(L.FMAP_setObjSlotFile, {1, (u32)(f1 + OBJ_FILE_BASE)});
}

// State 6: the object loader until every slot has settled; false while not.
bool MainFrame::obj_load(u32 d) {
    mode_or(c, w, W::MODE_OPEN_LOAD);
    fn(L.FMAP_ObjSlotLoadAll);
    mode_and(c, w, 0x7F);
    if (fn(L.FMAP_chkModelLoadAll) == 0) return false;
    npc(K.npc->FMAP_NpcStepAll, {PAUSED});
    s16 entrance = P::entranceNo.get(c, p);
    if (entrance >= 0) {
        u32 list = AreaDir::npcList.get(c, d);
        u32 s = (u32)npc(K.npc->FMAP_SerchModelID, {list, (u32)(s32)entrance, (u32)-1});
        if (s) {
            copy_floats(c, P::pos.at(p), s + 4, 3);
            copy_floats(c, P::rot.at(p), s + 16, 3);
            u32 r = (u32)npc(K.npc->FMAP_SerchChunkID,
                             {list, (u32)-1, (u32)(s32)P::objId.get(c, p), (u32)-1, (u32)-1});
            if (r) copy_floats(c, r + 24, s + 4, 6);
        }
    }
    // Object creations queued before the area was there.
    u32 count = L.pair(c, L.FMAP_createObjCnt_hi, L.FMAP_createObjCnt_lo);
    u32 list = L.pair(c, L.FMAP_createObjList_hi, L.FMAP_createObjList_lo);
    for (s32 i = 0; i < ld<s16>(c, count); i++) {
        npc(K.npc->FMAP_CreateObj, {(u32)(s32)ld<s16>(c, list + 2 * (u32)i)});
        st<s16>(c, list + 2 * (u32)i, -1);
        preempt(c);
    }
    st<s16>(c, count, 0);
    npc(K.npc->FMAP_CreateCharaObjAll);
    if (P::headingKept.get(c, p) == 1) turn_heading();
    return true;
}

// The turn matrix follows the change of heading across the map change.
void MainFrame::turn_heading() {
    float a = wrap_heading(fpu_sub(P::rot.get(c, p, 1), P::lastHeading.get(c, p)));
    u32 t = scratch(c, TURN_MATRIX);
    call(c, self, dll_main_calls.sceVu0UnitMatrix, t);
    call(c, self, dll_main_calls.sceVu0RotMatrixY, t, t, a);
    u32 turn = L.pair(c, L.FMAP_turnMatrix_hi, L.FMAP_turnMatrix_lo);
    call(c, self, dll_main_calls.sceVu0MulMatrix, turn, turn, t);
}

// State 7: the per-frame steps paused until models, effect materials and
// sound data are ready; true when the opening ends.
bool MainFrame::ready_wait(u32 d) {
    fn(L.FMAP_streamWorldCell, {(u32)W::areaHandle.get(c, w)});
    fn(L.FMAP_ObjSlotLoadAll);
    npc(K.npc->FMAP_NpcStepAll, {PAUSED});
    npc(K.npc->FMAP_PlayerControl, {PAUSED});
    fn(L.FMAP_CameraMain, {PAUSED});
    fn(L.FMAP_updateAreaEffect);
    fn(L.FMAP_execSceneModelAll);
    npc(K.npc->FMAP_NpcNeckLookUpdate);
    npc(K.npc->FMAP_effect_task);
    u8 v = GlbVehicle.get(c);
    if (AreaDir::areaKind.get(c, d) == 0 && (v == SHIP_ON_BOARD_A || v == SHIP_ON_BOARD_B)) {
        u32 h = scratch(c, HEIGHT);
        u32 pos = L.pair(c, L.FMAP_playerPos_hi, L.FMAP_playerPos_lo);
        if (fn(L.FMAP_chkMapAtari, {pos, 0, h, 4}) != 0) P::pos.set(c, p, 1, ld<float>(c, h));
    }
    const MeffectLayout& M = *K.meffect;
    if (fn(L.FMAP_chkModelLoadAll) == 0 ||
        call<s32>(c, self, M.at(c, M.sozai_get_stat), -1) == 0 ||
        call<s32>(c, self, dll_main_calls.SNDDRV_ReadAdxDataEndChk) == 0)
        return false;
    s16 entrance = P::entranceNo.get(c, p);
    if (entrance != -1) {
        s8 kind = AreaDir::areaKind.get(c, area());
        if (kind == 1) npc(K.npc->FMAP_setIdoScript, {(u32)(s32)entrance, (u32)PLAYER_ON_FOOT});
        else if (kind == 0 || kind == 2) npc(K.npc->FMAP_setIdoScript, {(u32)(s32)entrance, (u32)PLAYER_UNIT});
    }
    mode_or(c, w, W::MODE_SUSPENDED);
    fn(L.FMAP_initEventArea);
    npc(K.npc->FMAP_PreloadScriptObj, {(u32)-1});
    npc(K.npc->FMAP_NpcIdoScriptExec, {PAUSED});
    W::state.set(c, w, W::ST_RUN);
    return true;
}

// State 9: one running frame.
void MainFrame::run() {
    fn(L.FMAP_clearEventArea);
    W::padHeld.set(c, w, ld<u16>(c, L.pair(c, L.FMAP_padHold_hi, L.FMAP_padHold_lo)));
    W::padTrg.set(c, w, ld<u16>(c, L.pair(c, L.FMAP_padTrig_hi, L.FMAP_padTrig_lo)));
    fn(L.FMAP_streamWorldCell, {(u32)W::areaHandle.get(c, w)});
    fn(L.FMAP_ObjSlotLoadAll);
    bool suspended = W::mode.get(c, w) & W::MODE_SUSPENDED;
    u32 paused = suspended ? PAUSED : RUNNING;
    npc(K.npc->FMAP_NpcStepAll, {paused});
    npc(K.npc->FMAP_NpcIdoScriptExec, {paused});
    npc(K.npc->FMAP_PlayerControl, {paused});
    fn(L.FMAP_CameraMain, {paused});
    fn(L.FMAP_IventTriggerChk, {paused});
    if (!suspended) fn(L.FMAP_EncountStep, {0, 0});
    fn(L.FMAP_updateAreaEffect);
    fn(L.FMAP_execSceneModelAll);
    npc(K.npc->FMAP_NpcNeckLookUpdate);
    npc(K.npc->FMAP_effect_task);
}

// State 11: effects, object files, reads, the map screen and sound effects
// asked to stop.
void MainFrame::stop() {
    npc(K.npc->FMAP_effect_close);
    fn(L.FMAP_freeObjSlotAll, {0});
    fn(L.FMAP_readCancelAll);
    const MapScreenLayout& S = *K.map_screen;
    s8 screen = (s8)W::mapScreen.get(c, w);
    if (screen == 1) call(c, self, S.at(c, S.GM_EndFGMap));
    else if (screen == 2) call(c, self, S.at(c, S.GM_EndDGMap));
    W::state.set(c, w, W::ST_STOP_WAIT);
    call(c, self, dll_main_calls.SNDDRV_AllStopADXSE);
}

// State 12: true once everything has stopped and the task is deleted.
bool MainFrame::stop_wait() {
    fn(L.FMAP_ObjSlotLoadAll);
    if (fn(L.FMAP_updateAreaEffect) != 0) return false;
    const MeffectLayout& M = *K.meffect;
    if (fn(L.FMAP_chkModelLoadAll) == 0 || fn(L.FMAP_DISC_ReadCancelIsEnd) == 0 ||
        fn(L.FMAP_sakiyomi_readIsEnd) == 0 || call<s32>(c, self, M.at(c, M.get_stat)) != 0 ||
        call<s32>(c, self, dll_main_calls.SNDDRV_EndChkAllStopADXSE) == 0)
        return false;
    fn(L.FMAP_releaseScene);
    fn(L.FMAP_freeChunk, {(u32)(s32)W::areaHandleReq.get(c, w)});
    fn(L.FMAP_endMapData);
    call(c, self, dll_main_calls.SNDDRV_DelAdxData_All);
    W::state.set(c, w, W::ST_DELETED);
    u32 ptr = fmap_task_rec_ptr(c, L);
    call(c, self, addr_of::SYS_DelTask, ld<u32>(c, ptr));
    st<u32>(c, ptr, 0);
    return true;
}

}  // namespace

namespace {

// The task body's entries: its start, then its labels in the order of the
// rows (the states they serve).
enum Entry { E_TOP, E_START, E_READ, E_READ_WAIT, E_SETUP, E_OBJ_FILES, E_OBJ_LOAD, E_READY_WAIT, E_RUN,
             E_KEEP_HEADING, E_STOP, E_STOP_WAIT, E_TAIL };

// The label a jump-table word names, E_TOP for a word that is none.
Entry state_entry(EeCtx* c, const FieldLayout& L, u32 to) {
    const Off* labels[] = {&L.FMAP_TaskMain_78,  &L.FMAP_TaskMain_ec,  &L.FMAP_TaskMain_134, &L.FMAP_TaskMain_16c,
                           &L.FMAP_TaskMain_600, &L.FMAP_TaskMain_640, &L.FMAP_TaskMain_8b0, &L.FMAP_TaskMain_a10,
                           &L.FMAP_TaskMain_afc, &L.FMAP_TaskMain_b1c, &L.FMAP_TaskMain_b70, &L.FMAP_TaskMain_c10};
    for (int i = 0; i < 12; i++)
        if (to == L.label(c, *labels[i])) return (Entry)(E_START + i);
    return E_TOP;
}

// The whole frame of the task, entered at its start or at one of its state
// labels. A label finds the work in s0 and the directory chunk in s1, with
// the frame the start opened; every way out but a jump to code of no label
// leaves through the one epilogue at `out`.
void task_main(EeCtx* c, const FieldLayout& L, Entry entry) {
    MainFrame m{c, L, field_callees(c, L), L.at(c, L.FMAP_TaskMain), 0, fmap_player_work(c, L)};
    if (entry == E_TOP) {
        open_frame(c);
        set_reg(c, R_S0, fmap_task_work(c, L));
    }
    m.w = reg(c, R_S0);
    const u32 w = m.w;
enter:
    switch (entry) {
    case E_TOP: break;
    case E_START: goto start;
    case E_READ: goto read;
    case E_READ_WAIT: goto read_wait;
    case E_SETUP: goto setup;
    case E_OBJ_FILES: goto obj_files;
    case E_OBJ_LOAD: goto obj_load;
    case E_READY_WAIT: goto ready_wait;
    case E_RUN: goto run;
    case E_KEEP_HEADING: goto keep_heading;
    case E_STOP: goto stop;
    case E_STOP_WAIT: goto stop_wait;
    case E_TAIL: goto tail;
    }
    // The frame's prologue; no state reads s1 before state 4 sets the handle.
    set_reg(c, R_S1, m.area());
    st<u8>(c, L.pair(c, L.FMAP_frameByte_hi, L.FMAP_frameByte_lo), 0);
    m.npc(m.K.npc->FMAP_MoveVectorCamera_chk);
dispatch: {
    u8 state = W::state.get(c, w);
    if (state > W::ST_STOP_WAIT) goto tail;
    u32 to = jump_word(c, L.pair(c, L.FMAP_TaskMainJumpTbl_hi, L.FMAP_TaskMainJumpTbl_lo), state);
    entry = state_entry(c, L, to);
    if (entry == E_TOP) return jump(c, to);
    goto enter;
}
start:
    m.start();
    goto dispatch;
read: {
    // No read is registered while a prefetch read is pending or the request
    // is refused; the frame then ends without the pack step.
    if (m.fn(L.FMAP_sakiyomi_readIsEnd) == 0) goto out;
    s16 r = (s16)m.fn(L.FMAP_DISC_RegistReadFile, {(u32)W::areaFileNo.get(c, w), AREA_READ_KIND, (u32)-1});
    if (r == -1 || r == -2) goto out;
    W::areaReadReq.set(c, w, r);
    W::state.set(c, w, W::ST_READ_WAIT);
    goto dispatch;
}
read_wait:
    if (call<s32>(c, m.self, addr_of::DISC_ReadEndChk, (s32)(s8)W::areaReadReq.get(c, w)) != 1) goto tail;
    call(c, m.self, dll_main_calls.FIFO_LockMemory, m.area_file_block());
    W::state.set(c, w, W::ST_SETUP);
    goto dispatch;
setup:
    m.setup();
    W::state.set(c, w, W::ST_OBJ_FILES);
obj_files:
    if (m.fn(L.FMAP_sakiyomi_readIsEnd) == 0) goto tail;
    m.obj_files(m.dir());
    W::state.set(c, w, W::ST_OBJ_LOAD);
obj_load:
    if (m.obj_load(m.dir())) W::state.set(c, w, W::ST_READY_WAIT);
    goto tail;
ready_wait:
    m.ready_wait(m.dir());
    goto tail;
run:
    if (W::mode.get(c, w) & W::MODE_CLOSE) {
        mode_and(c, w, 0xFB);
        W::state.set(c, w, W::ST_KEEP_HEADING);
        goto dispatch;
    }
    m.run();
    goto tail;
keep_heading:
    P::headingKept.set(c, m.p, 1);
    P::lastHeading.set(c, m.p, P::rot.get(c, m.p, 1));
    W::state.set(c, w, W::ST_STOP);
stop:
    m.stop();
stop_wait:
    if (m.stop_wait()) goto out;
tail:
    m.fn(L.FMAP_packMapData);
out:
    close_frame(c);
}

template <int E>
void FMAP_TaskMain_body(EeCtx* c, const FieldLayout& L) {
    task_main(c, L, (Entry)E);
}

}  // namespace

void FMAP_ObjSlotInit_body(EeCtx* c, const FieldLayout& L) {
    u32 slots = L.pair(c, L.FMAP_objSlotTbl_hi, L.FMAP_objSlotTbl_lo);
    for (u32 i = 0; i < SLOT::COUNT; i++) {
        u32 s = slots + i * SLOT::SIZE;
        SLOT::owner.set(c, s, (s8)i);
        SLOT::state.set(c, s, 0);
        SLOT::file.set(c, s, 0xFFFF);
    }
}

void FMAP_chkModelLoadAll_body(EeCtx* c, const FieldLayout& L) {
    if (ld<s8>(c, L.pair(c, L.FMAP_objLoadBusy_hi, L.FMAP_objLoadBusy_lo)) != 0) return ret(c, 0);
    u32 slots = L.pair(c, L.FMAP_objSlotTbl_hi, L.FMAP_objSlotTbl_lo);
    for (u32 i = 0; i < SLOT::COUNT; i++) {
        s8 st = ld<s8>(c, slots + i * SLOT::SIZE + SLOT::state.off);
        if (st != 0 && st != 4 && st != 8) return ret(c, 0);
    }
    ret(c, 1);
}

void FMAP_sakiyomi_readIsEnd_body(EeCtx* c, const FieldLayout& L) {
    u32 rec = ld<u32>(c, L.pair(c, L.FMAP_sakiyomiTaskPtr_hi, L.FMAP_sakiyomiTaskPtr_lo));
    u32 w = rec ? ld<u32>(c, rec + 4) : 0;
    if (!w) return ret(c, 1);
    for (u32 i = 0; i < SAKI::ENTRIES; i++)
        if (SAKI::file.get(c, w, i) != -1 && SAKI::req.get(c, w, i) != -2) return ret(c, 0);
    ret(c, 1);
}

void FMAP_clearEventArea_body(EeCtx* c, const FieldLayout& L) {
    u32 w = fmap_task_work(c, L);
    fmap_clear_event_request(c, w);
}

// One compaction step: the first used block that follows a free one moves
// down into it. The headers come from guest memory, so each link is checked
// to lead forward and stay inside the area before it is followed.
void FMAP_packMapData_body(EeCtx* c, const FieldLayout& L) {
    u32 w = fmap_task_work(c, L);
    u32 k = W::chunkHandleCount.get(c, w);
    u32 area = L.pair(c, L.FMAP_mapDataArea_hi, L.FMAP_mapDataArea_lo);
    u32 base = area + 4 * k;
    const s64 end = (s64)MAP_DATA_SIZE - 4 * (s64)k - CHUNK_HDR;  // the sentinel's offset
    auto next_of = [&](s64 h) {
        s32 n = ld<s32>(c, base + (u32)h + 4);
        if (n != -1 && (n <= h || n > end))
            rt_fatal(c, "FMAP_packMapData: the map data block at offset %lld links to %d", (long long)h, n);
        return n;
    };
    if (end < 0) rt_fatal(c, "FMAP_packMapData: %u handles leave no map data area", k);
    s64 h = 0;
    s32 h_next = next_of(h);
    if (h_next == -1) return;
    for (;;) {
        if (ld<s32>(c, base + (u32)h + 8) == -1) {
            s32 n_next = next_of(h_next);
            if (n_next != -1) {
                // Move the block at h_next (header and payload) down to h.
                u32 s = (u32)(n_next - h_next), x = (u32)n_next;
                s32 prev = ld<s32>(c, base + (u32)h);
                move_bytes(c, base + (u32)h, base + (u32)h_next, s);
                u32 hh = (u32)h, f = hh + s;
                st<s32>(c, base + hh + 4, (s32)f);
                st<s32>(c, base + hh, prev);
                u32 owner = ld<u32>(c, base + hh + 8);
                if (owner < k) st<s32>(c, area + 4 * owner, (s32)hh);
                st<s32>(c, base + f, (s32)hh);
                st<s32>(c, base + f + 4, (s32)x);
                st<s32>(c, base + f + 8, -1);
                if (ld<s32>(c, base + x + 8) == -1) st<s32>(c, base + f + 4, next_of(x));
                st<s32>(c, base + (u32)ld<s32>(c, base + f + 4), (s32)f);
                return;
            }
        }
        h = h_next;
        h_next = next_of(h);
        if (h_next == -1) return;
        preempt(c);
    }
}

void FMAP_endMapData_body(EeCtx*, const FieldLayout&) {}

void FMAP_TaskReset_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_TaskReset);
    u32 ptr = fmap_task_rec_ptr(c, L);
    if (ld<u32>(c, ptr) == 0) return;
    u32 w = fmap_task_work(c, L);
    call(c, self, L.at(c, L.FMAP_freeObjSlotAll), 0);
    call(c, self, L.at(c, L.FMAP_readCancelAll));
    call(c, self, L.at(c, L.FMAP_releaseScene));
    call(c, self, L.at(c, L.FMAP_freeChunk), (s32)W::areaHandleReq.get(c, w));
    call(c, self, L.at(c, L.FMAP_endMapData));
    W::state.set(c, w, W::ST_DELETED);
    call(c, self, addr_of::SYS_DelTask, ld<u32>(c, ptr));
    st<u32>(c, ptr, 0);
}

template <const FieldLayout& L>
constexpr LayoutFunc field_main_funcs[] = {
    {&L.FMAP_TaskMain, 3140, layout_entry<L, FMAP_TaskMain_body<E_TOP>>},
    {&L.FMAP_TaskMain_78, 0, layout_entry<L, FMAP_TaskMain_body<E_START>>},
    {&L.FMAP_TaskMain_ec, 0, layout_entry<L, FMAP_TaskMain_body<E_READ>>},
    {&L.FMAP_TaskMain_134, 0, layout_entry<L, FMAP_TaskMain_body<E_READ_WAIT>>},
    {&L.FMAP_TaskMain_16c, 0, layout_entry<L, FMAP_TaskMain_body<E_SETUP>>},
    {&L.FMAP_TaskMain_600, 0, layout_entry<L, FMAP_TaskMain_body<E_OBJ_FILES>>},
    {&L.FMAP_TaskMain_640, 0, layout_entry<L, FMAP_TaskMain_body<E_OBJ_LOAD>>},
    {&L.FMAP_TaskMain_8b0, 0, layout_entry<L, FMAP_TaskMain_body<E_READY_WAIT>>},
    {&L.FMAP_TaskMain_a10, 0, layout_entry<L, FMAP_TaskMain_body<E_RUN>>},
    {&L.FMAP_TaskMain_afc, 0, layout_entry<L, FMAP_TaskMain_body<E_KEEP_HEADING>>},
    {&L.FMAP_TaskMain_b1c, 0, layout_entry<L, FMAP_TaskMain_body<E_STOP>>},
    {&L.FMAP_TaskMain_b70, 0, layout_entry<L, FMAP_TaskMain_body<E_STOP_WAIT>>},
    {&L.FMAP_TaskMain_c10, 0, layout_entry<L, FMAP_TaskMain_body<E_TAIL>>},
    {&L.FMAP_ObjSlotInit, 52, layout_entry<L, FMAP_ObjSlotInit_body>},
    {&L.FMAP_chkModelLoadAll, 112, layout_entry<L, FMAP_chkModelLoadAll_body>},
    {&L.FMAP_sakiyomi_readIsEnd, 120, layout_entry<L, FMAP_sakiyomi_readIsEnd_body>},
    {&L.FMAP_clearEventArea, 112, layout_entry<L, FMAP_clearEventArea_body>},
    {&L.FMAP_packMapData, 252, layout_entry<L, FMAP_packMapData_body>},
    {&L.FMAP_endMapData, 8, layout_entry<L, FMAP_endMapData_body>},
    {&L.FMAP_TaskReset, 112, layout_entry<L, FMAP_TaskReset_body>},
};
MAP_IMAGES_REGISTER(field_main, "the field main task", field_main_funcs, field);

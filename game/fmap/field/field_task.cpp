// The field task: opening it with its work and the records an opening
// resets, its status, the close, suspend and wake requests, its mode bits,
// the pad words it copies, hiding and showing the field, and the map data
// area's first set-up.
#include "game/fmap/field/field_callees.h"
#include "game/fmap/field/field_records.h"
#include "game/main/core/glb_data.h"

using W = FMAP_TaskWork;

namespace {

constexpr u32 TASK_PRIORITY = 24;
// MAP_DATA_SIZE must equal AREA_SIZE in map_data.cpp, which works out the end sentinel's place
// from its own constant and not from the size passed at set-up.
constexpr u32 MAP_DATA_SIZE = 0x80000, MAP_DATA_HANDLES = 128;
constexpr u32 VREK_RECORDS = 6, VREK_RECORD_SIZE = 132, NECK_SLOTS = 24;
// A block header is three words: previous block, next block and owner, with offsets counted from
// the block base.
constexpr u32 CHUNK_HDR = 12;

// The field task's work, or 0 without a task.
u32 task_work(EeCtx* c, const FieldLayout& L) {
    u32 rec = fmap_task_rec(c, L);
    return rec ? ld<u32>(c, rec + 4) : 0;
}

// The opening states are tested before the mode bits, so a field suspended while it opens still
// reports STATUS_OPENING, and STATUS_SUSPENDED shows only once the state has left that range.
s32 status(EeCtx* c, const FieldLayout& L) {
    u32 rec = fmap_task_rec(c, L);
    if (!rec) return W::STATUS_NONE;
    u32 w = ld<u32>(c, rec + 4);
    u8 st = W::state.get(c, w);
    if (st >= W::ST_START && st <= W::ST_READY_WAIT) return W::STATUS_OPENING;
    return (W::mode.get(c, w) & W::MODE_SUSPENDED) ? W::STATUS_SUSPENDED : W::STATUS_RUNNING;
}

void mode_or(EeCtx* c, u32 w, u8 bits) { W::mode.set(c, w, (u8)(W::mode.get(c, w) | bits)); }
// `bits` is the mask of bits to keep, so callers that clear a bit pass its complement.
void mode_and(EeCtx* c, u32 w, u8 bits) { W::mode.set(c, w, (u8)(W::mode.get(c, w) & bits)); }

}  // namespace

void FMAP_TaskOpen_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_TaskOpen);
    u32 ptr = fmap_task_rec_ptr(c, L);
    // An open while a task is recorded resets nothing and only reports the status.
    if (ld<u32>(c, ptr) != 0) return ret(c, status(c, L));

    u32 vrek = L.pair(c, L.FMAP_vrekModelRecTbl_hi, L.FMAP_vrekModelRecTbl_lo);
    u32 slot_a = L.pair(c, L.FMAP_vrekSlotTblA_hi, L.FMAP_vrekSlotTblA_lo);
    u32 slot_b = L.pair(c, L.FMAP_vrekSlotTblB_hi, L.FMAP_vrekSlotTblB_lo);
    // These records are cleared before the task is registered, so they are reset even when
    // registration fails. Only the first byte of each 132-byte record is written.
    for (u32 i = 0; i < VREK_RECORDS; i++) {
        st<u8>(c, vrek + i * VREK_RECORD_SIZE, 0);
        st<u8>(c, slot_a + i, 0);
        st<u8>(c, slot_b + i, 0xFF);
    }

    u32 entry = L.pair(c, L.FMAP_TaskMainAddr_hi, L.FMAP_TaskMainAddr_lo);
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, entry, W::SIZE, TASK_PRIORITY);
    // A failed registration leaves the record pointer at 0, so a later open can try again.
    if (rec == 0) return ret(c, 0);

    // The work comes from the task heap uncleared: every field with an
    // opening value is written here, the others keep what the heap held.
    u32 w = ld<u32>(c, rec + 4);
    W::state.set(c, w, W::ST_START);
    W::areaHandleReq.set(c, w, 1);
    W::encPastUpper.set(c, w, 10.0f);
    W::timeLimit.set(c, w, -1);
    W::mode.set(c, w, 0);
    W::cleared8.set(c, w, 0);
    W::padHeld.set(c, w, 0);
    W::padTrg.set(c, w, 0);
    W::areaHandle.set(c, w, 0);
    W::iventReq.set(c, w, 0);
    W::doorMapKind.set(c, w, -1);
    st<s32>(c, W::encWalked.at(w), 0);
    st<s32>(c, W::encTimed.at(w), 0);
    W::encSteps.set(c, w, 0);
    for (u32 off : {W::moveDist.off, W::encResultGiven.off, W::encNotice.off, W::encRate.off}) st<u32>(c, w + off, 0);
    W::moveLimitOn.set(c, w, 0);
    W::moveLimitNo.set(c, w, -1);
    for (u32 off : {70u, 68u, 66u, 64u}) st<s16>(c, w + off, -1);
    for (u32 i = 3; i-- > 0;) W::lightSlot.set(c, w, i, -1);
    W::cameraSlot.set(c, w, -1);
    W::sceneSlot.set(c, w, -1);

    u32 team = L.pair(c, L.FMAP_encountTeam_hi, L.FMAP_encountTeam_lo);
    st<s8>(c, team + 27, -1);
    st<s16>(c, team + 14, -1);
    st<s8>(c, team + 12, -1);
    st<u8>(c, team + 26, 1);
    // Two rows of five halfwords are set to -1, at +2 to +10 and at +16 to +24.
    for (u32 i = 0; i < 5; i++) {
        st<u16>(c, team + 2 + 2 * i, 0xFFFF);
        st<s16>(c, team + 16 + 2 * i, -1);
    }

    // The record pointer must be stored before the map data is set up: FMAP_initMapData finds the
    // work through it to store the handle count, and the status returned at the end reads it too.
    st<u32>(c, ptr, rec);
    call(c, self, L.at(c, L.FMAP_initMapData), MAP_DATA_SIZE, MAP_DATA_HANDLES);

    for (u32 i = 0; i < W::EFF_SLOTS; i++) {
        W::effRefCnt.set(c, w, i, 0);
        W::effState.set(c, w, i, 0);
    }
    for (u32 i = 0; i < W::EFF_SLOTS; i++) {
        W::effSlotNo.set(c, w, i, -2);
        W::effSlotKind.set(c, w, i, -1);
    }
    u32 neck = L.pair(c, L.FMAP_neckSlotTbl_hi, L.FMAP_neckSlotTbl_lo);
    for (u32 i = NECK_SLOTS; i-- > 0;) st<u8>(c, neck + i, 0);
    const FieldCallees& K = field_callees(c, L);
    call(c, self, K.npc->at(c, K.npc->FMAP_NpcFollowInit));
    ret(c, status(c, L));
}

// Only the pointer is cleared. No task is ended and no work is touched, but the next open will
// then register a new task.
void FMAP_TaskInit_body(EeCtx* c, const FieldLayout& L) { st<u32>(c, fmap_task_rec_ptr(c, L), 0); }

void FMAP_TaskStatusChk_body(EeCtx* c, const FieldLayout& L) { ret(c, status(c, L)); }

// A running field goes straight to ST_KEEP_HEADING. In the states after ST_RUN up to ST_STOP_WAIT
// the request changes nothing, and in the others it is left as MODE_CLOSE in the mode byte.
void FMAP_TaskClose_body(EeCtx* c, const FieldLayout& L) {
    if (u32 w = task_work(c, L)) {
        u8 st = W::state.get(c, w);
        if (st == W::ST_RUN) W::state.set(c, w, W::ST_KEEP_HEADING);
        else if (st < W::ST_RUN || st > W::ST_STOP_WAIT) mode_or(c, w, W::MODE_CLOSE);
    }
    ret(c, status(c, L));
}

void FMAP_TaskSuspend_body(EeCtx* c, const FieldLayout& L) {
    if (u32 w = task_work(c, L)) mode_or(c, w, W::MODE_SUSPENDED);
    ret(c, status(c, L));
}

// Unlike suspend, this changes no mode bit.
void FMAP_TaskSleep_body(EeCtx* c, const FieldLayout& L) { ret(c, status(c, L)); }

void FMAP_TaskWakeup_body(EeCtx* c, const FieldLayout& L) {
    u32 w = task_work(c, L);
    if (w && (W::mode.get(c, w) & W::MODE_SUSPENDED)) mode_and(c, w, (u8)~W::MODE_SUSPENDED);
    ret(c, status(c, L));
}

void FMAP_TaskModeSet_body(EeCtx* c, const FieldLayout& L) {
    s16 bits = arg<s16>(c, 0);
    // Only the low byte of the argument counts: 0x0104 sets bit 0x04.
    if (u32 w = task_work(c, L)) mode_or(c, w, (u8)bits);
}

void FMAP_TaskModeReset_body(EeCtx* c, const FieldLayout& L) {
    s16 bits = arg<s16>(c, 0);
    // The complement is cut to a byte, so 0x04 gives the mask 0xFB and the other mode bits stay.
    if (u32 w = task_work(c, L)) mode_and(c, w, (u8)~bits);
}

void FMAP_TaskPad_body(EeCtx* c, const FieldLayout& L) {
    u32 w = task_work(c, L);
    ret(c, w ? W::padHeld.get(c, w) : 0u);
}

void FMAP_TaskTrg_body(EeCtx* c, const FieldLayout& L) {
    u32 w = task_work(c, L);
    ret(c, w ? W::padTrg.get(c, w) : 0u);
}

void FMAP_TaskDispOff_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_TaskDispOff);
    u32 w = task_work(c, L);
    if (!w) return;
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, W::cameraSlot.get(c, w));
    if (cam) st<s8>(c, cam + 17, -1);  // the camera renders no scene
    const FieldCallees& K = field_callees(c, L);
    call(c, self, K.npc->at(c, K.npc->FMAP_effect_DispOff));
    // The battle slots are copied into the work at the moment of hiding; FMAP_TaskDispOn does not
    // write them back.
    for (u32 i = 0; i < GLB_SLOTS; i++) W::partyCopy.set(c, w, i, GlbBattleSlot.get(c, i));
    mode_or(c, w, W::MODE_HIDDEN);
}

void FMAP_TaskDispOn_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_TaskDispOn);
    u32 w = task_work(c, L);
    if (!w) return;
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, W::cameraSlot.get(c, w));
    if (cam) {
        // The scene index picks one of the work's scene slot words, and the low byte of that word
        // goes to the camera: index 2 reads the byte at sceneSlot + 8. A slot still at -1 gives
        // 0xFF, the same byte that hiding stores.
        s32 k = ld<s32>(c, L.pair(c, L.FMAP_sceneIdx_hi, L.FMAP_sceneIdx_lo));
        st<u8>(c, cam + 17, ld<u8>(c, w + W::sceneSlot.off + 4 * (u32)k));
    }
    const FieldCallees& K = field_callees(c, L);
    call(c, self, K.npc->at(c, K.npc->FMAP_effect_DispOn));
    mode_and(c, w, (u8)~W::MODE_HIDDEN);
}

// FMAP_initMapData(size, handle count): every handle free, one free block
// from the block base up to the end sentinel in the area's last 12 bytes.
void FMAP_initMapData_body(EeCtx* c, const FieldLayout& L) {
    s32 size = arg<s32>(c, 0);
    s16 count = arg<s16>(c, 1);
    u32 w = task_work(c, L);
    u32 area = L.pair(c, L.FMAP_mapDataArea_hi, L.FMAP_mapDataArea_lo);
    // The count is kept in the task's work, where the chunk code reads it to find the block base,
    // so a task must be recorded before this runs.
    W::chunkHandleCount.set(c, w, (u16)count);
    u32 k = W::chunkHandleCount.get(c, w);
    // The handle table, the first header and the sentinel must lie inside
    // the area: a size that cannot hold them would write past it.
    s64 rest = (s64)size - 4 * (s64)k - CHUNK_HDR;
    // With 128 handles the smallest size accepted is 536: 512 bytes of table and two 12-byte
    // headers, which leaves rest at 12. A negative size fails through rest, which is computed in
    // 64 bits so that it cannot wrap.
    if ((size & 3) || rest < (s64)CHUNK_HDR || (u64)size > MAP_DATA_SIZE)
        rt_fatal(c, "FMAP_initMapData: a map data area of %d bytes cannot hold %u handles and its two block headers",
                 size, k);
    // -1 marks a handle as free.
    for (s32 i = 0; i < count; i++) st<s32>(c, area + 4 * (u32)i, -1);
    u32 base = area + 4 * k;
    // The first block has no block before it (-1), is owned by no handle (-1 at +8) and names the
    // sentinel as its next. For 0x80000 bytes and 128 handles, rest is 524288 - 512 - 12 = 523764.
    st<s32>(c, base, -1);
    st<s32>(c, base + 8, -1);
    st<s32>(c, base + 4, (s32)rest);
    u32 end = base + (u32)rest;
    // The sentinel's owner is the handle count, one past the last handle, so it is never taken for
    // a free block or merged with one. Its next of -1 ends the allocation walk, and its previous
    // block is the one at offset 0.
    st<s32>(c, end + 8, (s32)k);
    st<s32>(c, end + 4, -1);
    st<s32>(c, end, 0);
}

// Each row ties a function's layout entry to the body that runs for it, with the layout bound as a
// template argument.
template <const FieldLayout& L>
constexpr LayoutFunc field_task_funcs[] = {
    {&L.FMAP_TaskOpen, 768, layout_entry<L, FMAP_TaskOpen_body>},
    {&L.FMAP_TaskInit, 12, layout_entry<L, FMAP_TaskInit_body>},
    {&L.FMAP_TaskStatusChk, 80, layout_entry<L, FMAP_TaskStatusChk_body>},
    {&L.FMAP_TaskClose, 108, layout_entry<L, FMAP_TaskClose_body>},
    {&L.FMAP_TaskSuspend, 56, layout_entry<L, FMAP_TaskSuspend_body>},
    {&L.FMAP_TaskSleep, 28, layout_entry<L, FMAP_TaskSleep_body>},
    {&L.FMAP_TaskWakeup, 64, layout_entry<L, FMAP_TaskWakeup_body>},
    {&L.FMAP_TaskModeSet, 44, layout_entry<L, FMAP_TaskModeSet_body>},
    {&L.FMAP_TaskModeReset, 48, layout_entry<L, FMAP_TaskModeReset_body>},
    {&L.FMAP_TaskPad, 36, layout_entry<L, FMAP_TaskPad_body>},
    {&L.FMAP_TaskTrg, 36, layout_entry<L, FMAP_TaskTrg_body>},
    {&L.FMAP_TaskDispOff, 136, layout_entry<L, FMAP_TaskDispOff_body>},
    {&L.FMAP_TaskDispOn, 92, layout_entry<L, FMAP_TaskDispOn_body>},
    {&L.FMAP_initMapData, 160, layout_entry<L, FMAP_initMapData_body>},
};
MAP_IMAGES_REGISTER(field_task, "the field task", field_task_funcs, field);

// The initial game data load task and the map targets: the task reads the
// initial-data file into block memory, has the global data module copy its
// sections into the tables of the global game data, runs the routines that
// finish a new game's starting state and last gives the map-target flags
// their starting values; then it reports that it has finished. All of the
// building happens in the one frame the read completes in.
#include "game/dll_main_calls.h"
#include "game/main/core/glb_data.h"
#include "game/title/init_data.h"
#include "game/title/title_funcs.h"

using ::SYS_TaskRec;

namespace {
using W = GlbLoadWork;

constexpr u32 READ_INTO_FIFO = 4;
constexpr s32 QUEUE_BUSY = -1, NO_SUCH_FILE = -2;
constexpr s32 READ_DONE = 1, NO_SUCH_REQUEST = -1, READ_ERROR = -2;
enum : u8 { ASK = 0, BUILD = 1, DONE = 2 };

// The map-target flags a new game starts with, as runs of indexes {first,
// last, value}; every other flag keeps its byte.
struct TargetRun {
    u16 first, last;
    u8 value;
};
constexpr TargetRun MAP_TARGETS[] = {
    {0, 4, 1},     {20, 23, 1},   {24, 24, 0},   {25, 30, 1},   {31, 35, 0},   {37, 47, 1},   {52, 58, 1},
    {62, 77, 1},   {107, 131, 1}, {139, 143, 1}, {152, 152, 1}, {153, 158, 0}, {162, 167, 1}, {168, 174, 0},
    {182, 182, 1}, {197, 200, 0}, {202, 208, 0}, {222, 223, 1}, {224, 239, 0}, {244, 245, 0}, {246, 263, 1},
    {272, 289, 1}, {292, 300, 1}, {302, 310, 1}, {312, 320, 1}, {322, 322, 1}, {337, 362, 1}, {363, 364, 0},
    {365, 369, 1}, {370, 373, 0}, {374, 374, 1}, {375, 376, 0}, {377, 377, 1}, {378, 379, 0}, {380, 388, 1},
    {402, 409, 1}, {422, 433, 1}, {438, 439, 1}, {464, 467, 1}, {468, 468, 0}, {469, 469, 1}, {478, 489, 0},
    {518, 531, 1}, {583, 599, 0}, {627, 627, 0},
};
constexpr u32 MAP_TARGET_FLAGS = 683;

constexpr bool targets_in_table() {
    u32 end = 0;
    for (const TargetRun& r : MAP_TARGETS) {
        if (r.first < end || r.last < r.first || r.last >= MAP_TARGET_FLAGS || r.value > 1) return false;
        end = r.last + 1u;
    }
    return true;
}
constexpr u32 targets_of(u8 value) {
    u32 n = 0;
    for (const TargetRun& r : MAP_TARGETS)
        if (r.value == value) n += r.last - r.first + 1u;
    return n;
}
static_assert(targets_in_table() && targets_of(1) == 236 && targets_of(0) == 89);

}  // namespace

// GLB_LoadGlbDataTask(record): step 0 queues the read of the file (a busy
// queue is asked again next frame); step 1 waits for it and builds the
// data. A file number the disc refuses, a request the disc no longer knows
// and a failed read would leave the title waiting for ever: they stop the
// game naming the file.
void GLB_LoadGlbDataTask_body(EeCtx* c, const TitleLayout& L) {
    u32 self = L.at(c, L.GLB_LoadGlbDataTask);
    u32 w = SYS_TaskRec::work.get(c, arg(c, 0));
    u32 request = L.at(c, L.GlbLoadReadRequest);

    switch (W::state.get(c, w)) {
    case ASK: {
        s32 r = call<s32>(c, self, addr_of::_DISC_RegistReadFile, (u32)GLB_INIT_DATA_FILE, READ_INTO_FIFO, -1);
        st<u8>(c, request, (u8)r);
        s8 q = (s8)r;
        if (q == NO_SUCH_FILE)
            rt_fatal(c, "initial-data file %u is no file the disc can read", (unsigned)GLB_INIT_DATA_FILE);
        if (q != QUEUE_BUSY) W::state.set(c, w, BUILD);
        return;
    }
    case BUILD: {
        s32 r = call<s32>(c, self, addr_of::DISC_ReadEndChk, (s32)ld<s8>(c, request));
        if (r == NO_SUCH_REQUEST || r == READ_ERROR)
            rt_fatal(c, "the read of initial-data file %u failed (%d)", (unsigned)GLB_INIT_DATA_FILE, (int)r);
        if (r != READ_DONE) return;
        s32 key = call<s32>(c, self, addr_of::DISC_GetFifoId, (u32)GLB_INIT_DATA_FILE);
        u32 block = call<u32>(c, self, addr_of::FIFO_GetHandle, key);
        call(c, self, dll_main_calls.FIFO_LockMemory, block);
        u32 file = call<u32>(c, self, addr_of::FIFO_GetAddress, block);
        for (const Off* copy : {&L.GLB_CopyInitPilotData, &L.GLB_CopyInitVrekData, &L.GLB_CopyInitItemData,
                                &L.GLB_CopyInitUseItemData, &L.GLB_CopyInitEquipData, &L.GLB_CopyInitPartsData,
                                &L.GLB_CopyInitTechData, &L.GLB_CopyInitChargeData, &L.GLB_CopyInitEnemyData,
                                &L.GLB_CopyInitEnemyPilotData, &L.GLB_CopyInitEnemyVrekData})
            title_call(c, self, L, *copy, file);
        // The block is handed back before the starting items are read from
        // it: nothing takes block memory before this frame ends, so the file
        // is still in place.
        call(c, self, dll_main_calls.FIFO_UnLockMemory, block);
        call(c, self, addr_of::FIFO_OpenMemory, block);
        title_call(c, self, L, L.GLB_SetAllUnitSobiIchi);
        title_call(c, self, L, L.GLB_SetAllCharaUnitExSobi);
        title_call(c, self, L, L.GLB_SetAllCharaUnitStatus);
        title_call(c, self, L, L.GLB_SetStartGameItem, file);
        title_call(c, self, L, L.GLB_SetStartPartyMember);
        title_call(c, self, L, L.GLB_SetItemIconKind);
        title_call(c, self, L, L.InitMapTarget_forward);
        W::done.set(c, w, 1);
        W::state.set(c, w, DONE);
        return;
    }
    default:
        return;
    }
}

// InitMapTarget(): the new game's map-target flags, written in one pass
// without reading anything.
void InitMapTarget_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    for (const TargetRun& r : MAP_TARGETS)
        for (u32 n = r.first; n <= r.last; n++) GlbMapTarget.set(c, n, r.value);
}

// The module's routine that does nothing but call InitMapTarget.
void InitMapTarget_forward_body(EeCtx* c, const TitleLayout& L) {
    title_call(c, L.at(c, L.InitMapTarget_forward), L, L.InitMapTarget);
}

TITLE_REGISTER(load_task, "the initial game data load task and the map targets", load_task_funcs);

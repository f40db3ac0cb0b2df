// The battle read-ahead: one task walks the image's job table and runs its
// jobs one after another (battle background, camera animations, the robot
// models of three battle slots, battle animations, battle effects, battle
// menu pictures, game file 4). In read-ahead mode each loader only brings
// its file into the block cache; in final mode it loads and registers the
// data, and a job an earlier final pass finished is skipped.
#include <string>

#include "game/dll_main_calls.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_error.h"
#include "game/main/core/sys_task.h"

namespace {
using W = CMMF_BtlSakiyomiWork;
using R = CMMF_BtlSakiyomiReq;

constexpr u32 PRIORITY = 100;
// A job table entry: four routine words.
constexpr u32 ENTRY = 16, START = 0, IS_END = 4, END = 8, CANCEL = 12;
// Request flags: the cancel bits the cancel-all sets, and the enable and
// done bits of the jobs (a robot entry's bits shifted right by its number).
constexpr u32 CANCEL_BITS = 0x6, CANCEL_VREK0 = 0x8;
constexpr u32 EN_BG = 0x8000, EN_CAMERA = 0x4000, EN_VREK0 = 0x2000, EN_BTLANM = 0x400, EN_BTLEFF = 0x200,
              EN_SMENU = 0x100, EN_FILE = 0x80;
constexpr u32 DONE_BG = 0x80000000, DONE_CAMERA = 0x40000000, DONE_VREK0 = 0x20000000, DONE_BTLANM = 0x04000000,
              DONE_BTLEFF = 0x02000000, DONE_SMENU = 0x01000000;
// Game file 4: read whole (kind 2) to destination 0, held under key 4, then
// expanded (kind 1).
constexpr u32 FILE_NO = 4, FILE_READ_KIND = 2, FILE_TENKAI_KIND = 1;
constexpr s32 NO_REQUEST = -1, BAD_FILE = -2;
constexpr u8 EMPTY_SLOT = 0xFF;
constexpr u32 VREK_PARTS = 15;

u32 task_cell(EeCtx* c, const MapStateLayout& L) { return L.at(c, L.CMMF_BtlSakiyomiTaskRec); }
u32 req_of(EeCtx* c, u32 w) { return W::req.get(c, w); }
u32 flags(EeCtx* c, u32 w) { return R::flags.get(c, req_of(c, w)); }
void add_flags(EeCtx* c, u32 w, u32 bits) { R::flags.set(c, req_of(c, w), flags(c, w) | bits); }
u32 mode_f(EeCtx* c, u32 w) { return R::final.get(c, req_of(c, w)) != 0 ? 1u : 0u; }
// The word of the current entry's routine at `at`.
u32 routine(EeCtx* c, const MapStateLayout& L, u32 w, u32 at) {
    return ld<u32>(c, L.at(c, L.CMMF_BtlSakiyomiJob) + ENTRY * (u32)(s32)W::jobNo.get(c, w) + at);
}
// A robot entry's bit, shifted as the console's shift does (by the low five
// bits of the count).
u32 robot_bit(u32 bit, s16 k) { return bit >> ((u32)k & 31); }

// (request): starts a pass over the job table unless one runs; either way
// the request's hold is lifted.
void CMMF_BtlSakiyomiStart_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_BtlSakiyomiStart), req = arg(c, 0);
    R::hold.set(c, req, 0);
    if (ld<u32>(c, task_cell(c, L)) != 0) return;
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.CMMF_BtlSakiyomiTask), W::SIZE, PRIORITY);
    u32 w = SYS_TaskRec::work.get(c, rec);
    call(c, self, addr_of::memset, w, 0u, W::SIZE);
    st<u32>(c, task_cell(c, L), rec);
    W::req.set(c, w, req);
}

void CMMF_BtlSakiyomiIsActive_body(EeCtx* c, const MapStateLayout& L) {
    ret(c, ld<u32>(c, task_cell(c, L)) != 0 ? 1u : 0u);
}

// Stops a running pass: sets the cancel bits of robot entries 1 and 2, calls
// every entry's cancel routine in table order and deletes the task.
void CMMF_BtlSakiyomiCancel_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_BtlSakiyomiCancel);
    u32 rec = ld<u32>(c, task_cell(c, L));
    if (rec == 0) return;
    u32 w = SYS_TaskRec::work.get(c, rec);
    W::vrekNo.set(c, w, 0);
    add_flags(c, w, CANCEL_BITS);
    for (u32 e = L.at(c, L.CMMF_BtlSakiyomiJob); ld<u32>(c, e + START) != 0; e += ENTRY) {
        call(c, self, ld<u32>(c, e + CANCEL), w);
        preempt(c);
    }
    call(c, self, addr_of::SYS_DelTask, rec);
    st<u32>(c, task_cell(c, L), 0);
}

void CMMF_BtlSakiyomiStop_body(EeCtx* c, const MapStateLayout& L) {
    call(c, L.at(c, L.CMMF_BtlSakiyomiStop), L.at(c, L.CMMF_BtlSakiyomiCancel));
}

// Moves on to the next entry; false (and the task deleted) when the table
// ends there.
bool advance(EeCtx* c, const MapStateLayout& L, u32 self, u32 rec, u32 w) {
    W::state.set(c, w, 0);
    W::jobNo.set(c, w, (s16)(W::jobNo.get(c, w) + 1));
    if (routine(c, L, w, START) != 0) return true;
    call(c, self, addr_of::SYS_DelTask, rec);
    st<u32>(c, task_cell(c, L), 0);
    return false;
}

// Once a frame: asks a started job for its end, finishes it, and starts the
// next; entries with nothing to do are passed in the same frame. A job is
// never asked for its end in the frame it was started in.
void CMMF_BtlSakiyomiTask_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_BtlSakiyomiTask), rec = arg(c, 0);
    u32 w = SYS_TaskRec::work.get(c, rec);
    s16 state = W::state.get(c, w);
    if (state == 1) {
        if (call<s32>(c, self, routine(c, L, w, IS_END), w) == 0) return;
        W::state.set(c, w, 2);
        state = 2;
    }
    if (state == 2) {
        s32 wait = call<s32>(c, self, routine(c, L, w, END), w);
        if (!advance(c, L, self, rec, w) || wait != 0) return;
        state = 0;
    }
    if (state != 0) return;
    for (;;) {
        if (R::hold.get(c, req_of(c, w)) != 0) return;
        s32 started = call<s32>(c, self, routine(c, L, w, START), w);
        if (started < 0) return;
        if (started > 0) return W::state.set(c, w, 1);
        if (!advance(c, L, self, rec, w)) return;
        preempt(c);
    }
}

// The common job: runs its loader when enabled, in final mode only while
// its done bit is clear; the end marks it done when it ran in final mode.
template <class Load>
void common_start(EeCtx* c, u32 enable, u32 done, Load load) {
    u32 w = arg(c, 0);
    u32 f = mode_f(c, w);
    if ((flags(c, w) & enable) == 0 || (f != 0 && (flags(c, w) & done) != 0)) return ret(c, 0);
    load(w, f);
    W::lastFinal.set(c, w, (s16)f);
    ret(c, 1);
}
void common_end(EeCtx* c, u32 done) {
    u32 w = arg(c, 0);
    if (W::lastFinal.get(c, w) == 1) add_flags(c, w, done);
    ret(c, 0);
}
void is_end_call(EeCtx* c, u32 self, u32 fn) { ret(c, call<s32>(c, self, fn) != 0 ? 1u : 0u); }
void cancel_call(EeCtx* c, u32 self, u32 fn) {
    call(c, self, fn);
    ret(c, 1);
}

void CMMF_SakiBgStart_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_SakiBgStart);
    common_start(c, EN_BG, DONE_BG,
                 [&](u32 w, u32 f) { call(c, self, addr_of::SLC_StartLoadBg, (s32)R::bgNo.get(c, req_of(c, w)), f); });
}
void CMMF_SakiBgIsEnd_body(EeCtx* c, const MapStateLayout& L) {
    is_end_call(c, L.at(c, L.CMMF_SakiBgIsEnd), addr_of::SLC_LoadIsEndBg);
}
void CMMF_SakiBgEnd_body(EeCtx* c, const MapStateLayout&) { common_end(c, DONE_BG); }
void CMMF_SakiBgCancel_body(EeCtx* c, const MapStateLayout& L) {
    cancel_call(c, L.at(c, L.CMMF_SakiBgCancel), addr_of::SLC_CancelLoadBg);
}

void CMMF_SakiCameraStart_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_SakiCameraStart);
    common_start(c, EN_CAMERA, DONE_CAMERA, [&](u32, u32 f) { call(c, self, addr_of::SLC_StartLoadCamera, f); });
}
void CMMF_SakiCameraIsEnd_body(EeCtx* c, const MapStateLayout& L) {
    is_end_call(c, L.at(c, L.CMMF_SakiCameraIsEnd), addr_of::SLC_LoadIsEndCamera);
}
void CMMF_SakiCameraEnd_body(EeCtx* c, const MapStateLayout&) { common_end(c, DONE_CAMERA); }
void CMMF_SakiCameraCancel_body(EeCtx* c, const MapStateLayout& L) {
    cancel_call(c, L.at(c, L.CMMF_SakiCameraCancel), addr_of::SLC_CancelLoadCamera);
}

void CMMF_SakiBtlAnmStart_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_SakiBtlAnmStart);
    common_start(c, EN_BTLANM, DONE_BTLANM, [&](u32, u32 f) { call(c, self, addr_of::LDBA_SetBtlAnm, f); });
}
void CMMF_SakiBtlAnmIsEnd_body(EeCtx* c, const MapStateLayout& L) {
    is_end_call(c, L.at(c, L.CMMF_SakiBtlAnmIsEnd), addr_of::LDBA_IsEnd);
}
void CMMF_SakiBtlAnmEnd_body(EeCtx* c, const MapStateLayout&) { common_end(c, DONE_BTLANM); }
void CMMF_SakiBtlAnmCancel_body(EeCtx* c, const MapStateLayout& L) {
    cancel_call(c, L.at(c, L.CMMF_SakiBtlAnmCancel), addr_of::LDBA_LoadCancel);
}

void CMMF_SakiBtlEffStart_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_SakiBtlEffStart);
    common_start(c, EN_BTLEFF, DONE_BTLEFF, [&](u32, u32 f) { call(c, self, addr_of::LDBE_SetBtlEff, f); });
}
void CMMF_SakiBtlEffIsEnd_body(EeCtx* c, const MapStateLayout& L) {
    is_end_call(c, L.at(c, L.CMMF_SakiBtlEffIsEnd), addr_of::LDBE_IsEnd);
}
void CMMF_SakiBtlEffEnd_body(EeCtx* c, const MapStateLayout&) { common_end(c, DONE_BTLEFF); }
void CMMF_SakiBtlEffCancel_body(EeCtx* c, const MapStateLayout& L) {
    cancel_call(c, L.at(c, L.CMMF_SakiBtlEffCancel), addr_of::LDBE_LoadCancel);
}

void CMMF_SakiSMenuStart_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_SakiSMenuStart);
    common_start(c, EN_SMENU, DONE_SMENU, [&](u32, u32 f) { call(c, self, L.at(c, L.SMENU_LoadStart), f); });
}
void CMMF_SakiSMenuIsEnd_body(EeCtx* c, const MapStateLayout& L) {
    ret(c, call<s32>(c, L.at(c, L.CMMF_SakiSMenuIsEnd), L.at(c, L.SMENU_IsEndLoad)) == 1 ? 1u : 0u);
}
void CMMF_SakiSMenuEnd_body(EeCtx* c, const MapStateLayout&) { common_end(c, DONE_SMENU); }
void CMMF_SakiSMenuCancel_body(EeCtx* c, const MapStateLayout& L) {
    cancel_call(c, L.at(c, L.CMMF_SakiSMenuCancel), L.at(c, L.SMENU_LoadReset));
}

// The robot job serves robot entries 0, 1, 2 in turn: vrekNo says which.
// An entry that is disabled, has no member in its battle slot or is done in
// final mode is passed, and the next entry serves the next robot.
void CMMF_SakiVrekStart_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_SakiVrekStart), w = arg(c, 0);
    s16 k = W::vrekNo.get(c, w);
    u32 f = mode_f(c, w), fl = flags(c, w);
    bool runs = (fl & robot_bit(EN_VREK0, k)) != 0 && ld<u8>(c, GlbBattleSlot.addr + (u32)(s32)k) != EMPTY_SLOT &&
                (f == 0 || (fl & robot_bit(DONE_VREK0, k)) == 0);
    if (!runs) {
        W::vrekNo.set(c, w, (s16)(k + 1));
        return ret(c, 0);
    }
    call(c, self, addr_of::LDVREK_SetModel, (s32)k + 1, (s32)k, f, VREK_PARTS);
    W::lastFinal.set(c, w, (s16)f);
    ret(c, 1);
}
// Done once the robot's loader state is 2 or 3.
void CMMF_SakiVrekIsEnd_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_SakiVrekIsEnd), w = arg(c, 0);
    s32 stat = call<s32>(c, self, addr_of::LDVREK_GetVREKStat, (s32)W::vrekNo.get(c, w) + 1);
    ret(c, (u8)(stat - 2) < 2 ? 1u : 0u);
}
void CMMF_SakiVrekEnd_body(EeCtx* c, const MapStateLayout&) {
    u32 w = arg(c, 0);
    s16 k = W::vrekNo.get(c, w);
    if (W::lastFinal.get(c, w) == 1) add_flags(c, w, robot_bit(DONE_VREK0, k));
    W::vrekNo.set(c, w, (s16)(k + 1));
    ret(c, 0);
}
void CMMF_SakiVrekCancel_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_SakiVrekCancel), w = arg(c, 0);
    s16 k = W::vrekNo.get(c, w);
    if ((flags(c, w) & robot_bit(CANCEL_VREK0, k)) != 0) call(c, self, addr_of::LDVREK_LoadCancel, (s32)k + 1);
    W::vrekNo.set(c, w, (s16)(k + 1));
    ret(c, 1);
}

// Game file 4, unless the block cache holds it already. A read the queue
// refuses for good, or one that ends in an error, would leave the exit
// state waiting for ever: the game stops and names the file.
[[noreturn]] void file_stop(EeCtx* c, const char* step, s32 answer) {
    sys_disc_read_stop(c, "the battle read-ahead's disc file", FILE_NO, step, answer);
}
void CMMF_SakiFileStart_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_SakiFileStart), w = arg(c, 0);
    if ((flags(c, w) & EN_FILE) == 0 || call<s32>(c, self, dll_main_calls.FIFO_CheckID, FILE_NO, 0u) == 1)
        return ret(c, 0);
    s32 q = call<s32>(c, self, addr_of::_DISC_RegistReadFile, FILE_NO, FILE_READ_KIND, 0u);
    W::readReq.set(c, w, (s16)q);
    if (q == BAD_FILE) file_stop(c, "read request", q);
    if (q < 0) return ret(c, NO_REQUEST);
    W::readBusy.set(c, w, 1);
    ret(c, 1);
}
void CMMF_SakiFileIsEnd_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_SakiFileIsEnd), w = arg(c, 0);
    s32 done = call<s32>(c, self, addr_of::DISC_ReadEndChk, (s32)(s8)W::readReq.get(c, w));
    if (done < 0) file_stop(c, "read", done);
    if (done != 1) return ret(c, 0);
    W::readBusy.set(c, w, 0);
    call(c, self, dll_main_calls.DISC_RegistTenkai, FILE_NO, FILE_TENKAI_KIND, 0u);
    ret(c, 1);
}
void CMMF_SakiFileEnd_body(EeCtx* c, const MapStateLayout&) { ret(c, 0); }
void CMMF_SakiFileCancel_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_SakiFileCancel), w = arg(c, 0);
    if (W::readBusy.get(c, w) != 0) call(c, self, addr_of::DISC_ReadCancel, (s32)(s8)W::readReq.get(c, w));
    ret(c, 1);
}

template <const MapStateLayout& L>
constexpr LayoutFunc map_sakiyomi_funcs[] = {
    {&L.CMMF_BtlSakiyomiStart, SIZE_UNKNOWN, layout_entry<L, CMMF_BtlSakiyomiStart_body>},
    {&L.CMMF_BtlSakiyomiIsActive, SIZE_UNKNOWN, layout_entry<L, CMMF_BtlSakiyomiIsActive_body>},
    {&L.CMMF_BtlSakiyomiCancel, SIZE_UNKNOWN, layout_entry<L, CMMF_BtlSakiyomiCancel_body>},
    {&L.CMMF_BtlSakiyomiStop, SIZE_UNKNOWN, layout_entry<L, CMMF_BtlSakiyomiStop_body>},
    {&L.CMMF_BtlSakiyomiTask, SIZE_UNKNOWN, layout_entry<L, CMMF_BtlSakiyomiTask_body>},
    {&L.CMMF_SakiBgStart, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiBgStart_body>},
    {&L.CMMF_SakiBgIsEnd, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiBgIsEnd_body>},
    {&L.CMMF_SakiBgEnd, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiBgEnd_body>},
    {&L.CMMF_SakiBgCancel, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiBgCancel_body>},
    {&L.CMMF_SakiCameraStart, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiCameraStart_body>},
    {&L.CMMF_SakiCameraIsEnd, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiCameraIsEnd_body>},
    {&L.CMMF_SakiCameraEnd, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiCameraEnd_body>},
    {&L.CMMF_SakiCameraCancel, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiCameraCancel_body>},
    {&L.CMMF_SakiVrekStart, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiVrekStart_body>},
    {&L.CMMF_SakiVrekIsEnd, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiVrekIsEnd_body>},
    {&L.CMMF_SakiVrekEnd, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiVrekEnd_body>},
    {&L.CMMF_SakiVrekCancel, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiVrekCancel_body>},
    {&L.CMMF_SakiBtlAnmStart, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiBtlAnmStart_body>},
    {&L.CMMF_SakiBtlAnmIsEnd, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiBtlAnmIsEnd_body>},
    {&L.CMMF_SakiBtlAnmEnd, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiBtlAnmEnd_body>},
    {&L.CMMF_SakiBtlAnmCancel, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiBtlAnmCancel_body>},
    {&L.CMMF_SakiBtlEffStart, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiBtlEffStart_body>},
    {&L.CMMF_SakiBtlEffIsEnd, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiBtlEffIsEnd_body>},
    {&L.CMMF_SakiBtlEffEnd, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiBtlEffEnd_body>},
    {&L.CMMF_SakiBtlEffCancel, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiBtlEffCancel_body>},
    {&L.CMMF_SakiSMenuStart, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiSMenuStart_body>},
    {&L.CMMF_SakiSMenuIsEnd, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiSMenuIsEnd_body>},
    {&L.CMMF_SakiSMenuEnd, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiSMenuEnd_body>},
    {&L.CMMF_SakiSMenuCancel, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiSMenuCancel_body>},
    {&L.CMMF_SakiFileStart, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiFileStart_body>},
    {&L.CMMF_SakiFileIsEnd, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiFileIsEnd_body>},
    {&L.CMMF_SakiFileEnd, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiFileEnd_body>},
    {&L.CMMF_SakiFileCancel, SIZE_UNKNOWN, layout_entry<L, CMMF_SakiFileCancel_body>},
};
}  // namespace

MAP_STATE_REGISTER(map_sakiyomi, "the battle read-ahead", map_sakiyomi_funcs);

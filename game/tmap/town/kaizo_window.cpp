// The town's modification-level window: a caption and one number from the
// number table in a five-prim frame at a fixed place, dimming while
// suspended and closing on request, run by a task of its own.
#include "game/fmap/fmap.h"
#include "game/tmap/town/town_layout.h"
#include "game/main/core/sys_error.h"
#include "game/main/core/sys_task.h"
#include "game/tmap/town/town_records.h"

namespace {
using K = TMENU_KaiLvWinWork;
using F = TMENU_KaiLvWinFrameRec;

// NEW also tells Reset that the frame's prims have not been set up yet, so it must not be left
// before frame_setup has run.
constexpr u8 NEW = 0, RUNNING = 2, CLOSING = 4;
// The window owns prims 773 to 777, the range DelPrim unlinks.
constexpr u32 FIRST_PRIM = 773, PRIMS = 5;
// The frame record and the text area both use this box, so moving the window here moves the two
// together.
constexpr s32 LEFT = 312, TOP = 89, WIDTH = 192, HEIGHT = 30;
constexpr s32 FRAME_PRIO = 138, TEXT_PRIO = 139;
// The brightness step runs from 0, dimmed, to 4, full; the divisor in the task's brightness sum
// must match this value.
constexpr s8 FULL_STEP = 4;
constexpr u32 ROW_BYTES = 14;

u32 work_of(EeCtx* c, u32 task) { return SYS_TaskRec::work.get(c, task); }

void TMENU_KaiLvWinInit_body(EeCtx* c, const TownLayout& L) {
    // Zeroes the handle without deleting a task or unlinking prims, so it suits the time before
    // any window is open; Reset is the one that tears a window down.
    st<u32>(c, L.pair(c, L.TMENU_KaiLvWinHandle_Init_hi, L.TMENU_KaiLvWinHandle_Init_lo), 0);
}

// Opens the window on a row of the number table; an open window only
// takes up running again (which cancels a close not yet carried out).
void TMENU_KaiLvWinOpen_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.TMENU_KaiLvWinOpen);
    u8 row = arg<u8>(c, 0);
    u32 task = ld<u32>(c, L.pair(c, L.TMENU_KaiLvWinHandle_Open_hi, L.TMENU_KaiLvWinHandle_Open_lo));
    // The row argument is dropped on this path: the window keeps its old number, brightness step
    // and suspend flag.
    if (task != 0) return K::state.set(c, work_of(c, task), RUNNING);
    u32 fn = L.pair(c, L.TMENU_KaiLvWinTaskAddr_hi, L.TMENU_KaiLvWinTaskAddr_lo);
    task = call<u32>(c, self, addr_of::SYS_RgstTask, fn, K::SIZE, 254u);
    st<u32>(c, L.pair(c, L.TMENU_KaiLvWinHandle_Open_hi, L.TMENU_KaiLvWinHandle_Open_store), task);
    // A zero handle means that the task could not be registered, and it is reported as an error.
    if (task == 0) sys_error2(c, self, L.pair(c, L.TMENU_KaiLvWinErrorText_hi, L.TMENU_KaiLvWinErrorText_lo));
    u32 w = work_of(c, ld<u32>(c, L.pair(c, L.TMENU_KaiLvWinHandle_Open_hi, L.TMENU_KaiLvWinHandle_Open_reread)));
    K::row.set(c, w, row);
    // With the step already at 4 and suspend clear, the first run draws at brightness 255 with no
    // fade.
    K::step.set(c, w, FULL_STEP);
    K::camera.set(c, w, 0);
    K::state.set(c, w, NEW);
    K::suspend.set(c, w, 0);
}

// These three expect an open window.
u32 open_work(EeCtx* c, const TownLayout& L, const Off& hi, const Off& lo) {
    // Each caller passes its own offset pair for the handle, and the handle is not tested for zero
    // before its work is read.
    return work_of(c, ld<u32>(c, L.pair(c, hi, lo)));
}
void TMENU_KaiLvWinSuspendON_body(EeCtx* c, const TownLayout& L) {
    K::suspend.set(c, open_work(c, L, L.TMENU_KaiLvWinHandle_SuspendON_hi, L.TMENU_KaiLvWinHandle_SuspendON_lo), 1);
}
void TMENU_KaiLvWinSuspendOFF_body(EeCtx* c, const TownLayout& L) {
    K::suspend.set(c, open_work(c, L, L.TMENU_KaiLvWinHandle_SuspendOFF_hi, L.TMENU_KaiLvWinHandle_SuspendOFF_lo),
                   0);
}
void TMENU_KaiLvWinClose_body(EeCtx* c, const TownLayout& L) {
    // The window stays up until the task next runs, draws the frame once more and calls Reset.
    // Opening it again before then puts RUNNING back and so cancels the close.
    K::state.set(c, open_work(c, L, L.TMENU_KaiLvWinHandle_Close_hi, L.TMENU_KaiLvWinHandle_Close_lo), CLOSING);
}

void TMENU_KaiLvWinIsEnd_body(EeCtx* c, const TownLayout& L) {
    // Answers 1 once Reset or Init has zeroed the handle, so it stays 0 between a close request
    // and the task's next run.
    ret(c, ld<u32>(c, L.pair(c, L.TMENU_KaiLvWinHandle_IsEnd_hi, L.TMENU_KaiLvWinHandle_IsEnd_lo)) == 0 ? 1 : 0);
}

// Ends the window at once; the frame's prims exist only once the task has
// set it up.
void TMENU_KaiLvWinReset_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.TMENU_KaiLvWinReset);
    u32 task = ld<u32>(c, L.pair(c, L.TMENU_KaiLvWinHandle_Reset_hi, L.TMENU_KaiLvWinHandle_Reset_lo));
    if (task == 0) return;
    if (K::state.get(c, work_of(c, task)) != NEW) call(c, self, L.at(c, L.TMENU_KaiLvWinDelPrim));
    call(c, self, addr_of::SYS_DelTask,
         ld<u32>(c, L.pair(c, L.TMENU_KaiLvWinHandle_Reset_hi, L.TMENU_KaiLvWinHandle_Reset_reread)));
    // Cleared last, because the deletion above reads the handle again. From here IsEnd answers 1
    // and Open registers a new task.
    st<u32>(c, L.pair(c, L.TMENU_KaiLvWinHandle_Reset_hi, L.TMENU_KaiLvWinHandle_Reset_store), 0);
}

void TMENU_KaiLvWinDelPrim_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.TMENU_KaiLvWinDelPrim);
    for (u32 n = FIRST_PRIM; n < FIRST_PRIM + PRIMS; n++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, n);
}

void frame_setup(EeCtx* c, const TownLayout& L, u32 self, u32 w) {
    // The frame record lies in the image, not in the task's work, so it is filled afresh for each
    // new window.
    u32 f = L.pair(c, L.TMENU_KaiLvWinFrame_hi, L.TMENU_KaiLvWinFrame_lo);
    F::prim.set(c, f, (s32)FIRST_PRIM);
    F::left.set(c, f, LEFT);
    F::top.set(c, f, TOP);
    F::width.set(c, f, WIDTH);
    F::height.set(c, f, HEIGHT);
    // A starting value: the task overwrites it with the stepped brightness before the first draw.
    F::bright.set(c, f, 255);
    F::word28.set(c, f, 255);
    F::prio.set(c, f, FRAME_PRIO);
    for (u32 i = 0; i < 5; i++) F::zero.set(c, f, i, 0);
    F::addr1.set(c, f, L.pair(c, L.TMENU_KaiLvWinFrameAddr1_hi, L.TMENU_KaiLvWinFrameAddr1_lo));
    F::addr2.set(c, f, L.pair(c, L.TMENU_KaiLvWinFrameAddr2_hi, L.TMENU_KaiLvWinFrameAddr2_lo));
    st<u32>(c, L.pair(c, L.TMENU_KaiLvWinFrame_hi, L.TMENU_KaiLvWinFrame_camera), K::camera.get(c, w));
    call(c, self, L.call_target(c, L.TMENU_KaiLvWinTask_FrameInit_jal), f);
}

// One frame: the set-up on the first, the brightness step towards dim or
// full, the frame, then the close or the caption and the number.
void TMENU_KaiLvWinTask_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.TMENU_KaiLvWinTask);
    u32 w = work_of(c, arg(c, 0));
    // The set-up is left to the task's first run, and RUNNING is stored after it so that it
    // happens once and Reset knows there are prims to unlink.
    if (K::state.get(c, w) == NEW) {
        frame_setup(c, L, self, w);
        K::state.set(c, w, RUNNING);
    }
    s8 step = K::step.get(c, w);
    // The step moves by one a run and stops at 0 or 4, so a full dimming or brightening takes four
    // runs and can turn back midway.
    if (K::suspend.get(c, w) == 1) {
        if (step > 0) step--;
    } else if (step <= 3) {
        step++;
    }
    K::step.set(c, w, step);
    // Maps steps 0 to 4 onto 128 to 255. Step 4 gives 128 + 508 / 4 = 255, step 2 gives 128 + 254
    // / 4 = 191 with the fraction dropped, and step 0 gives 128.
    u32 b = (u32)(128 + div_q(c, 127 * step, 4));
    u32 f = L.pair(c, L.TMENU_KaiLvWinFrame_hi, L.TMENU_KaiLvWinFrame_frame);
    F::bright.set(c, f, (s32)b);
    call(c, self, L.call_target(c, L.TMENU_KaiLvWinTask_FrameDraw_jal), f);
    // Reset deletes this very task, so the body returns at once and does not touch the work again.
    if (K::state.get(c, w) == CLOSING) return call(c, self, L.at(c, L.TMENU_KaiLvWinReset));

    call(c, self, addr_of::FSF_SetDispArea, (u32)LEFT, (u32)TOP, (u32)WIDTH, (u32)HEIGHT, 0u);
    call(c, self, addr_of::FSF_SetFont, 1u);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    call(c, self, addr_of::FSF_SetPriority, (u32)TEXT_PRIO);
    call(c, self, addr_of::FSF_SetFontColor, b, b, b, 255u);
    // The previous camera is kept so that the last call can restore it for whatever prints next.
    u32 prev = call<u32>(c, self, addr_of::FSF_ChangeCamera, K::camera.get(c, w));
    call(c, self, addr_of::FSF_MoveFocus, 1u, 6.0f, 10.0f);
    vcall(c, self, addr_of::FSF_Print, L.pair(c, L.TMENU_KaiLvWinCaption_hi, L.TMENU_KaiLvWinCaption_lo));
    call(c, self, addr_of::FSF_SetFont, 0u);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    call(c, self, addr_of::FSF_FlagOn, 0x8000u);
    call(c, self, addr_of::FSF_SetRegion, 129u, 44u, 1u);
    call(c, self, addr_of::FSF_MoveFocus, 1u, 129.0f, 4.0f);
    u32 table = L.pair(c, L.TMENU_KaiLvWinNumTable_hi, L.TMENU_KaiLvWinNumTable_lo);
    // The number is the first halfword of a 14-byte row: row 3 is read at table + 42. It is
    // signed, and the cast through s32 below keeps a negative value's sign.
    s16 number = (s16)ld<u16>(c, table + ROW_BYTES * K::row.get(c, w));
    call(c, self, addr_of::FSF_PrintNum, (u32)(s32)number, 0x4000u);
    // Clears the region set for the number, so that it does not carry over to later text.
    call(c, self, addr_of::FSF_SetRegion, 0u, 0u, 0u);
    call(c, self, addr_of::FSF_ChangeCamera, prev);
}

// One table is made per layout, pairing each function's place in that image with the body that
// stands in for it.
template <const TownLayout& L>
constexpr LayoutFunc kaizo_window_funcs[] = {
    {&L.TMENU_KaiLvWinInit, 12, layout_entry<L, TMENU_KaiLvWinInit_body>},
    {&L.TMENU_KaiLvWinOpen, 140, layout_entry<L, TMENU_KaiLvWinOpen_body>},
    {&L.TMENU_KaiLvWinSuspendON, 24, layout_entry<L, TMENU_KaiLvWinSuspendON_body>},
    {&L.TMENU_KaiLvWinSuspendOFF, 20, layout_entry<L, TMENU_KaiLvWinSuspendOFF_body>},
    {&L.TMENU_KaiLvWinClose, 24, layout_entry<L, TMENU_KaiLvWinClose_body>},
    {&L.TMENU_KaiLvWinIsEnd, 16, layout_entry<L, TMENU_KaiLvWinIsEnd_body>},
    {&L.TMENU_KaiLvWinReset, 80, layout_entry<L, TMENU_KaiLvWinReset_body>},
    {&L.TMENU_KaiLvWinTask, 584, layout_entry<L, TMENU_KaiLvWinTask_body>},
    {&L.TMENU_KaiLvWinDelPrim, 52, layout_entry<L, TMENU_KaiLvWinDelPrim_body>},
};
}  // namespace

TOWN_REGISTER(kaizo_window, "the town's modification-level window", kaizo_window_funcs);

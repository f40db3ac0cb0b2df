// The points window: a small framed window with the number held of one
// item (the ECAP points, item 891, or the unit-building item 892) beside
// the game-system menu's list.
#include "game/tmap/town/town_layout.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_task.h"
#include "game/tmap/town/town_records.h"
#include "game/tmap/town/town_small_window.h"

namespace {
namespace SW = town_small_window;
using W = ECAPW_Work;

// WinOpen builds the frame from this prim number and WinRelease passes the same one, so the two
// uses must stay equal.
constexpr s32 FIRST_PRIM = 768;
constexpr SW::Box BOX{339, 56, 165, 30};
constexpr u16 ECAP_ITEM = 891;
// WinOpen sets OPENED, the task's first run turns it into RUNNING, and WinClose sets CLOSING,
// which the task answers with the release.
constexpr u8 OPENED = 0, RUNNING = 2, CLOSING = 4;

// The held number is read as a signed byte, so 0 to 127 come through unchanged.
s16 count_of(EeCtx* c, u16 item) { return (s16)(s8)GlbInventoryNum.get(c, item); }
// Two steps: the cell holds the task record's address and the record holds the work's. The window
// must be open, since a cell of 0 names no record.
u32 work_at(EeCtx* c, u32 cell) { return SYS_TaskRec::work.get(c, ld<u32>(c, cell)); }

// (item): opens the window, releasing an open one first.
void ECAPW_WinOpen_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.ECAPW_WinOpen);
    // The old window has to go before the new task is registered, because the store below
    // overwrites the only cell that leads to its record.
    u16 item = arg<u16>(c, 0);
    if (ld<u32>(c, L.pair(c, L.ECAPW_TaskRec_WinOpen_hi, L.ECAPW_TaskRec_WinOpen_lo)) != 0)
        call(c, self, L.at(c, L.ECAPW_WinRelease));
    u32 entry = L.pair(c, L.ECAPW_WinTaskEntry_hi, L.ECAPW_WinTaskEntry_lo);
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, entry, W::SIZE, SW::PRIORITY);
    st<u32>(c, L.pair(c, L.ECAPW_TaskRec_WinOpen_hi, L.ECAPW_TaskRec_WinOpen_store_lo), rec);
    u32 w = SYS_TaskRec::work.get(c, rec);
    W::item.set(c, w, item);
    W::state.set(c, w, OPENED);
    W::bright.set(c, w, SW::FULL_STEP);
    W::suspended.set(c, w, 0);
    // The number is a snapshot: a later change of the inventory shows only after WinUpdate.
    W::count.set(c, w, count_of(c, item));
    W::camera.set(c, w, SW::CAMERA);
    SW::Frame::layer.set(c, L.pair(c, L.ECAPW_Desc_WinOpen_hi, L.ECAPW_Desc_WinOpen_first_lo), (s32)SW::CAMERA);
    // The descriptor is one module record: it is filled here once, and the task then changes only
    // its brightness before each draw.
    u32 d = L.pair(c, L.ECAPW_Desc_WinOpen_hi, L.ECAPW_Desc_WinOpen_lo);
    SW::fill_frame(c, d, FIRST_PRIM, BOX, L.pair(c, L.ECAPW_DescPartA_hi, L.ECAPW_DescPartA_lo),
                   L.pair(c, L.ECAPW_DescPartB_hi, L.ECAPW_DescPartB_lo));
    call(c, self, L.call_target(c, L.ECAPW_WinOpen_NormalDrawInit_jal), d);
}

void ECAPW_WinSuspendON_body(EeCtx* c, const TownLayout& L) {
    // Only the flag changes here; the brightness follows in the task, which hands the flag to
    // step_bright on each run that draws.
    W::suspended.set(c, work_at(c, L.pair(c, L.ECAPW_TaskRec_WinSuspendON_hi, L.ECAPW_TaskRec_WinSuspendON_lo)), 1);
}
void ECAPW_WinSuspendOFF_body(EeCtx* c, const TownLayout& L) {
    W::suspended.set(c, work_at(c, L.pair(c, L.ECAPW_TaskRec_WinSuspendOFF_hi, L.ECAPW_TaskRec_WinSuspendOFF_lo)), 0);
}
void ECAPW_WinClose_body(EeCtx* c, const TownLayout& L) {
    // Closing is a request: the task calls WinRelease on its next run, so the cell still holds the
    // record when this returns.
    W::state.set(c, work_at(c, L.pair(c, L.ECAPW_TaskRec_WinClose_hi, L.ECAPW_TaskRec_WinClose_lo)), CLOSING);
}
void ECAPW_WinIsEnd_body(EeCtx* c, const TownLayout& L) {
    // The answer rests on the cell alone: 1 when it holds 0, whatever state the work was in.
    ret(c, ld<u32>(c, L.pair(c, L.ECAPW_TaskRec_WinIsEnd_hi, L.ECAPW_TaskRec_WinIsEnd_lo)) == 0 ? 1u : 0u);
}

// Counts the window's item again (after an exchange changed it).
void ECAPW_WinUpdate_body(EeCtx* c, const TownLayout& L) {
    // The item comes from the work, where WinOpen kept it, so the caller need not name it again.
    u32 w = work_at(c, L.pair(c, L.ECAPW_TaskRec_WinUpdate_hi, L.ECAPW_TaskRec_WinUpdate_lo));
    W::count.set(c, w, count_of(c, W::item.get(c, w)));
}

void ECAPW_WinTask_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.ECAPW_WinTask);
    u32 w = SYS_TaskRec::work.get(c, arg(c, 0));
    u8 state = W::state.get(c, w);
    // Returning here keeps the rest of the run from using the work and drawing after the release.
    if (state == CLOSING) return call(c, self, L.at(c, L.ECAPW_WinRelease));
    // The run goes on to draw, so the window appears on the task's first run.
    if (state == OPENED) W::state.set(c, w, RUNNING);
    // One brightness serves both the frame and the text, so they change together.
    s32 b = SW::step_bright(c, W::bright.at(w), W::suspended.at(w));
    u32 d = L.pair(c, L.ECAPW_Desc_WinTask_hi, L.ECAPW_Desc_WinTask_lo);
    SW::Frame::bright.set(c, d, b);
    call(c, self, L.call_target(c, L.ECAPW_WinTask_NormalDraw_jal), d);
    u32 camera = SW::begin_text(c, self, BOX, b, W::camera.get(c, w));
    call(c, self, addr_of::FSF_MoveFocus, 1u, 4.0f, 7.0f);
    // The test is for item 891 alone: 892 and any other item get the second label.
    u32 label = W::item.get(c, w) == ECAP_ITEM ? L.pair(c, L.ECAPW_LabelPoints_hi, L.ECAPW_LabelPoints_lo)
                                              : L.pair(c, L.ECAPW_LabelOther_hi, L.ECAPW_LabelOther_lo);
    vcall(c, self, addr_of::FSF_Print, label);
    SW::print_number(c, self, 131, 30, 7.0f, (u16)W::count.get(c, w));
    // The value begin_text returned is handed back here, so nothing between the two calls may lose
    // it.
    SW::end_text(c, self, camera);
}

void ECAPW_WinRelease_body(EeCtx* c, const TownLayout& L) {
    // The cell is passed twice, through the pair that reads it and the pair that clears it.
    SW::release(c, L.at(c, L.ECAPW_WinRelease), FIRST_PRIM,
                L.pair(c, L.ECAPW_TaskRec_WinRelease_hi, L.ECAPW_TaskRec_WinRelease_lo),
                L.pair(c, L.ECAPW_TaskRec_WinRelease_hi, L.ECAPW_TaskRec_WinRelease_clear_lo));
}

// WinRelease needs its entry because WinOpen and WinTask call it through its address.
template <const TownLayout& L>
constexpr LayoutFunc ecap_window_funcs[] = {
    {&L.ECAPW_WinOpen, 268, layout_entry<L, ECAPW_WinOpen_body>},
    {&L.ECAPW_WinSuspendON, 24, layout_entry<L, ECAPW_WinSuspendON_body>},
    {&L.ECAPW_WinSuspendOFF, 20, layout_entry<L, ECAPW_WinSuspendOFF_body>},
    {&L.ECAPW_WinClose, 24, layout_entry<L, ECAPW_WinClose_body>},
    {&L.ECAPW_WinIsEnd, 16, layout_entry<L, ECAPW_WinIsEnd_body>},
    {&L.ECAPW_WinUpdate, 48, layout_entry<L, ECAPW_WinUpdate_body>},
    {&L.ECAPW_WinTask, 464, layout_entry<L, ECAPW_WinTask_body>},
    {&L.ECAPW_WinRelease, 80, layout_entry<L, ECAPW_WinRelease_body>},
};
}  // namespace

TOWN_REGISTER(ecap_window, "the points window", ecap_window_funcs);

// The item-count window: a small framed window with a label and the number
// held of one item, beside the game-system menu's exchange list.
#include "game/tmap/town/town_layout.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_task.h"
#include "game/tmap/town/town_records.h"
#include "game/tmap/town/town_small_window.h"

namespace {
namespace SW = town_small_window;
using W = ITEMNUMW_Work;

// Both WinOpen's fill_frame and WinRelease are given this number, so the two must stay equal for
// the release to refer to the prims that the open set up.
constexpr s32 FIRST_PRIM = 763;
constexpr SW::Box BOX{339, 84, 165, 30};
constexpr u16 NO_ITEM = 0xFFFF;
// WinOpen stores OPENED, the task's first run turns it into RUNNING, and WinClose stores CLOSING
// for the task to act on.
constexpr u8 OPENED = 0, RUNNING = 2, CLOSING = 4;
constexpr u32 MODE_WORD = 3;

// The cell holds the window's task record. Zero means no window, which is what WinIsEnd reports
// and WinOpen tests.
u32 task_cell(EeCtx* c, const TownLayout& L) { return L.pair(c, L.ITEMNUMW_TaskRec_hi, L.ITEMNUMW_TaskRec_lo); }
// Follows the cell without testing it for zero, so suspend, close and update need an open window.
u32 work(EeCtx* c, const TownLayout& L) { return SYS_TaskRec::work.get(c, ld<u32>(c, task_cell(c, L))); }

// The count shown for an item: its held count as a signed byte, or none.
s16 count_of(EeCtx* c, u16 item) { return item == NO_ITEM ? (s16)-1 : (s16)(s8)GlbInventoryNum.get(c, item); }

// (item, 0xFFFF for none): opens the window, releasing an open one first.
void ITEMNUMW_WinOpen_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.ITEMNUMW_WinOpen);
    u16 item = arg<u16>(c, 0);
    // There is a single task cell, so an open window must go before its record is overwritten
    // below.
    if (ld<u32>(c, task_cell(c, L)) != 0) call(c, self, L.at(c, L.ITEMNUMW_WinRelease));
    u32 entry = L.pair(c, L.ITEMNUMW_WinTaskEntry_hi, L.ITEMNUMW_WinTaskEntry_lo);
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, entry, W::SIZE, SW::PRIORITY);
    st<u32>(c, L.pair(c, L.ITEMNUMW_TaskRec_hi, L.ITEMNUMW_TaskRec_store_lo), rec);
    u32 w = SYS_TaskRec::work.get(c, rec);
    W::state.set(c, w, OPENED);
    W::count.set(c, w, count_of(c, item));
    // Starting at the full step makes the window appear at full brightness instead of fading in.
    W::bright.set(c, w, SW::FULL_STEP);
    W::camera.set(c, w, SW::CAMERA);
    W::suspended.set(c, w, 0);
    st<u32>(c, L.pair(c, L.ITEMNUMW_ModeWord_hi, L.ITEMNUMW_ModeWord_lo), MODE_WORD);
    u32 d = L.pair(c, L.ITEMNUMW_Frame_WinOpen_hi, L.ITEMNUMW_Frame_WinOpen_lo);
    SW::fill_frame(c, d, FIRST_PRIM, BOX, L.pair(c, L.ITEMNUMW_FramePartA_hi, L.ITEMNUMW_FramePartA_lo),
                   L.pair(c, L.ITEMNUMW_FramePartB_hi, L.ITEMNUMW_FramePartB_lo));
    // The frame record must be filled before this call, which is handed nothing but its address.
    call(c, self, L.call_target(c, L.ITEMNUMW_WinOpen_FrameInit_jal), d);
}

void ITEMNUMW_WinSuspendON_body(EeCtx* c, const TownLayout& L) { W::suspended.set(c, work(c, L), 1); }
void ITEMNUMW_WinSuspendOFF_body(EeCtx* c, const TownLayout& L) { W::suspended.set(c, work(c, L), 0); }
// This just marks the window. The release happens in the task's next run, so a caller has to poll
// WinIsEnd to learn when it is gone.
void ITEMNUMW_WinClose_body(EeCtx* c, const TownLayout& L) { W::state.set(c, work(c, L), CLOSING); }
void ITEMNUMW_WinIsEnd_body(EeCtx* c, const TownLayout& L) { ret(c, ld<u32>(c, task_cell(c, L)) == 0 ? 1u : 0u); }

// (item): counts another item.
void ITEMNUMW_WinUpdate_body(EeCtx* c, const TownLayout& L) {
    // Nothing is drawn here; the task prints the new count on its next run.
    W::count.set(c, work(c, L), count_of(c, arg<u16>(c, 0)));
}

void ITEMNUMW_WinTask_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.ITEMNUMW_WinTask);
    u32 w = SYS_TaskRec::work.get(c, arg(c, 0));
    u8 state = W::state.get(c, w);
    // The close is tested before any drawing, and the return keeps the rest of the body away from
    // the work of a released window.
    if (state == CLOSING) return call(c, self, L.at(c, L.ITEMNUMW_WinRelease));
    if (state == OPENED) W::state.set(c, w, RUNNING);
    // The step and the suspend flag are passed by address, and the one resulting brightness serves
    // both the frame and the text.
    s32 b = SW::step_bright(c, W::bright.at(w), W::suspended.at(w));
    u32 d = L.pair(c, L.ITEMNUMW_Frame_WinTask_hi, L.ITEMNUMW_Frame_WinTask_lo);
    SW::Frame::bright.set(c, d, b);
    call(c, self, L.call_target(c, L.ITEMNUMW_WinTask_FrameDraw_jal), d);
    // The value returned here must reach end_text below, so no path between the two may return
    // early.
    u32 camera = SW::begin_text(c, self, BOX, b, W::camera.get(c, w));
    call(c, self, addr_of::FSF_MoveFocus, 1u, 4.0f, 9.0f);
    vcall(c, self, addr_of::FSF_Print, L.pair(c, L.ITEMNUMW_Label_hi, L.ITEMNUMW_Label_lo));
    call(c, self, addr_of::FSF_MoveFocus, 1u, 146.0f, 9.0f);
    s16 count = W::count.get(c, w);
    // count_of gives -1 for item 0xFFFF, which leaves the label with no number beside it. A held
    // count of 0 is still printed.
    if (count != -1) {
        call(c, self, addr_of::FSF_SetFont, 0u);
        call(c, self, addr_of::FSF_SetCanning, -1);
        SW::print_number(c, self, 102, 34, 4.0f, (u16)count);
    }
    SW::end_text(c, self, camera);
}

void ITEMNUMW_WinRelease_body(EeCtx* c, const TownLayout& L) {
    u32 cell = task_cell(c, L);
    SW::release(c, L.at(c, L.ITEMNUMW_WinRelease), FIRST_PRIM, cell, cell);
}

// The table is instantiated for each layout, so every entry's address and body come from the same
// L.
template <const TownLayout& L>
constexpr LayoutFunc item_num_window_funcs[] = {
    {&L.ITEMNUMW_WinOpen, 280, layout_entry<L, ITEMNUMW_WinOpen_body>},
    {&L.ITEMNUMW_WinSuspendON, 24, layout_entry<L, ITEMNUMW_WinSuspendON_body>},
    {&L.ITEMNUMW_WinSuspendOFF, 20, layout_entry<L, ITEMNUMW_WinSuspendOFF_body>},
    {&L.ITEMNUMW_WinClose, 24, layout_entry<L, ITEMNUMW_WinClose_body>},
    {&L.ITEMNUMW_WinIsEnd, 16, layout_entry<L, ITEMNUMW_WinIsEnd_body>},
    {&L.ITEMNUMW_WinUpdate, 64, layout_entry<L, ITEMNUMW_WinUpdate_body>},
    {&L.ITEMNUMW_WinTask, 504, layout_entry<L, ITEMNUMW_WinTask_body>},
    {&L.ITEMNUMW_WinRelease, 80, layout_entry<L, ITEMNUMW_WinRelease_body>},
};
}  // namespace

TOWN_REGISTER(item_num_window, "the item-count window", item_num_window_funcs);

// The item sort window: the framed column of the item screen's nine sort
// orders (the seven item groups first, by name, by count). Deciding a row
// reorders the inventory at once, inside the window's own task, before the
// caller sees the decision; the caller re-arms the window with SuspendOFF
// so that the player can sort again, and closes it on a cancel.
#include "game/common/window_kit/task_window.h"
#include "game/dll_main_calls.h"
#include "game/common/window_kit/window_records.h"
#include "game/sub/windows/windows_funcs.h"

using W = ItemSortWinWork;
using F = WINFrame;

namespace {

constexpr TaskWin WIN = TW_ITEM_SORT;
// The closing state is not among these: it comes from the window's close_value in task_windows,
// which the task tests last.
constexpr u8 ST_NEW = 0, ST_INPUT = 1, ST_DRAWN = 2;
constexpr u32 CAMERA = 3;
// Rows are 24 apart for both labels and cursor, so the last label sits at 13 + 8 * 24 = 205,
// inside the 233 high window. A tenth row would start at 229 and not fit.
constexpr s32 ROWS = 9, ROW_PITCH = 24, TEXT_PRI = 160;
constexpr s32 WIN_X = 14, WIN_Y = 62, WIN_W = 237, WIN_H = 233;
constexpr s32 FRAME_PRIM = 1338, CURSOR_PRIM = 1343;
constexpr s32 PAD_DECIDE = 1, PAD_CANCEL = 2;
// WIN_DrawCursor1's request keeps the window's width and height at +8, +12.
constexpr float LABEL_X = 19.0f;
constexpr s32 LABEL_Y = 13;

u32 handle(EeCtx* c, const SubMenuLayout& L) { return L.at(c, L.ItemSort_TaskHandle); }
// Gives 0 when no window is open, so callers test the result before they touch a field.
u32 work(EeCtx* c, const SubMenuLayout& L) { return taskwin_work(c, handle(c, L)); }
s32 priority() { return task_windows[WIN].priority; }

using bwin::sound;

// State 1: the list's pad input; a decision sorts the inventory by the
// chosen row before the decision sound.
void input(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    // The pad routine works on the WINList inside the work record, so W::cursor and W::top are
    // views of that same list. Results other than decide and cancel leave state and decision as
    // they were.
    s32 r = sub_call<s32>(c, self, L, L.pad1, w + W::list);
    if (r == PAD_CANCEL) {
        // Leaving the input state stops the pad from being read while the window is still drawn;
        // SuspendOFF brings the input back.
        W::state.set(c, w, ST_DRAWN);
        W::decision.set(c, w, TASKWIN_CANCELLED);
        sound(c, self, bwin::SND_CANCEL);
    } else if (r == PAD_DECIDE) {
        W::decision.set(c, w, TASKWIN_DECIDED);
        W::state.set(c, w, ST_DRAWN);
        // The row number is passed on as the sort kind: rows 0-6 put that item group first, 7
        // sorts by name, 8 by name and then count. The label table has to keep this order.
        sub_call(c, self, L, L.SUBGAMEN_ItemSortWinSort, (s32)W::cursor.get(c, w));
        sound(c, self, bwin::SND_DECIDE);
    }
}

// Draws frame, cursor and labels with one brightness from the fade step, so the three fade
// together. The animation counter also advances here, once per drawn run, and taskwin_anim is told
// whether the window is suspended.
void draw(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    s32 b = taskwin_fade(c, WIN, w);
    W::anim.set(c, w, (s8)taskwin_anim(W::anim.get(c, w), taskwin_suspended(c, WIN, w)));
    u32 frame = L.at(c, L.ItemSort_Frame);
    F::bright.set(c, frame, b);
    sub_call(c, self, L, L.normal_draw, frame);

    u32 g4 = L.at(c, L.ItemSort_CursorG4), kinds = L.at(c, L.ItemSort_CursorKinds);
    {
        GuestFrame f(c, WINDrawParam::SIZE);
        win_fill_draw_param(c, f.addr(), {.first = CURSOR_PRIM, .count = 1, .x = WIN_X, .y = WIN_Y, .w = WIN_W,
                                          .h = WIN_H, .bright = b, .alpha = 255, .pri = priority(), .g4 = g4,
                                          .kinds = kinds});
        sub_call(c, self, L, L.win_draw, f.addr());
    }
    {
        using CR = WINCursorReq;
        GuestFrame f(c, CR::SIZE);
        u32 r = f.addr();
        // The cursor request takes the row from the work record and the same pitch as the labels,
        // so row 3 lies 3 * 24 = 72 below row 0. The two must change together.
        win_fill_cursor_req(c, r, {.x = WIN_X, .y = WIN_Y, .w = WIN_W, .h = WIN_H, .bright = b,
                                   .cursor = W::cursor.get(c, w), .pitch = ROW_PITCH, .prim = CURSOR_PRIM,
                                   .phase = W::anim.get(c, w), .part = L.at(c, L.ItemSort_CursorPart)});
        sub_call(c, self, L, L.draw_cursor1, r);
    }
    call(c, self, addr_of::FSF_SetDispArea, (u32)WIN_X, (u32)WIN_Y, (u32)WIN_W, (u32)WIN_H, 0u);
    call(c, self, addr_of::FSF_SetFont, 1u);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    call(c, self, addr_of::FSF_SetPriority, (u32)TEXT_PRI);
    call(c, self, addr_of::FSF_SetFontColor, (u32)b, (u32)b, (u32)b, 255u);
    // The text is printed under the window's own camera; the previous one is kept and put back
    // after the last label.
    u32 previous = call<u32>(c, self, addr_of::FSF_ChangeCamera, W::camera.get(c, w));
    u32 labels = L.at(c, L.ItemSort_Labels), fmt = L.at(c, L.ItemSort_LabelFmt);
    for (s32 r = 0; r < ROWS; r++) {
        call(c, self, addr_of::FSF_MoveFocus, 1u, LABEL_X, fpu_cvt_s(LABEL_Y + ROW_PITCH * r));
        // The label is an argument of the format and not the format itself, so a percent sign in a
        // label prints as it is. The table holds 4-byte addresses, hence row 8 at offset 32.
        vcall(c, self, addr_of::FSF_Print, fmt, ld<u32>(c, labels + 4 * (u32)r));
    }
    call(c, self, addr_of::FSF_ChangeCamera, previous);
}

}  // namespace

void SUBGAMEN_ItemSortWinInit_body(EeCtx* c, const SubMenuLayout& L) { taskwin_init(c, handle(c, L)); }

void SUBGAMEN_ItemSortWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_ItemSortWinOpen);
    bool fresh = false;
    u32 w = taskwin_open(c, self, WIN, handle(c, L), L.at(c, L.SUBGAMEN_ItemSortWinTask), &fresh);
    if (!fresh) return;  // re-armed: state 2, decision -1, cursor and fade kept
    W::anim.set(c, w, 0);
    const s16 list[6] = {ROWS, ROWS, 0, 0, 0, 0};
    // Fills six s16 values from offset 4 to 14: 9 rows shown, 9 entries, then top and cursor with
    // their previous values at 0. With as many rows shown as entries there is nothing to scroll.
    for (u32 k = 0; k < 6; k++) st<s16>(c, w + W::list + 2 * k, list[k]);
    W::camera.set(c, w, CAMERA);
}

// SuspendON, SuspendOFF, Close and GetInfo act on the open window; without
// one they do nothing.
void SUBGAMEN_ItemSortWinSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_suspend(c, WIN, handle(c, L), true);
}

void SUBGAMEN_ItemSortWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = work(c, L);
    if (!w) return;
    // Clears the old answer, which GetInfo would otherwise go on reporting after the window is
    // armed again.
    W::decision.set(c, w, TASKWIN_NO_DECISION);
    W::state.set(c, w, ST_INPUT);
    taskwin_suspend(c, WIN, handle(c, L), false);
}

void SUBGAMEN_ItemSortWinClose_body(EeCtx* c, const SubMenuLayout& L) { taskwin_close(c, WIN, handle(c, L)); }

void SUBGAMEN_ItemSortWinGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    u32 info = arg(c, 0);
    u32 w = work(c, L);
    if (!w) return;
    // The row reported is the list's top plus the cursor's place below it. Without a window the
    // caller's record is left unwritten.
    taskwin_info(c, info, W::decision.get(c, w), (s32)W::top.get(c, w) + (s32)W::cursor.get(c, w));
}

void SUBGAMEN_ItemSortWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) { ret(c, taskwin_is_end(c, handle(c, L))); }

void SUBGAMEN_ItemSortWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_ItemSortWinReset);
    u32 w = work(c, L);
    if (!w) return;
    // A window not yet run has linked no prims.
    if (W::state.get(c, w) != ST_NEW) sub_call(c, self, L, L.SUBGAMEN_ItemSortWinDrawDataUnlink);
    // Deletion comes last, since the state test above still reads the work record.
    taskwin_delete(c, self, handle(c, L));
}

void SUBGAMEN_ItemSortWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    const TaskWinDesc& d = task_windows[WIN];
    // The range from task_windows must cover the frame's prims from 1338 and the cursor's 1343, or
    // some would stay linked after the window is gone.
    taskwin_unlink(c, L.at(c, L.SUBGAMEN_ItemSortWinDrawDataUnlink), d.first_prim, d.last_prim);
}

void SUBGAMEN_ItemSortWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_ItemSortWinDrawInit);
    u32 w = work(c, L);
    // Falls back to the default camera when no window is open, so the setup does not depend on a
    // work record.
    u32 camera = w ? W::camera.get(c, w) : CAMERA;
    u32 fr = L.at(c, L.ItemSort_Frame);
    // The frame record is module data that outlives this call: draw reuses it each run and changes
    // only its brightness. The cursor's setup record below is needed for its one call and lives in
    // a guest frame.
    win_fill_frame(c, fr, {.layer = (s32)camera, .first = FRAME_PRIM, .x = WIN_X, .y = WIN_Y, .w = WIN_W, .h = WIN_H,
                           .bright = 255, .alpha = 255, .pri = priority(), .visible = ROWS, .total = ROWS,
                           .f4 = L.at(c, L.ItemSort_FrameF4), .g4 = L.at(c, L.ItemSort_FrameG4)});
    sub_call(c, self, L, L.normal_init, fr);
    GuestFrame f(c, WINDrawInfo::SIZE);
    win_fill_draw_info(c, f.addr(), {.layer = (s32)camera, .first = CURSOR_PRIM, .w = WIN_W, .h = WIN_H, .count = 1,
                                     .kinds = L.at(c, L.ItemSort_CursorKinds), .g4 = L.at(c, L.ItemSort_CursorG4)});
    sub_call(c, self, L, L.draw_init, f.addr());
}

void SUBGAMEN_ItemSortWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SUBGAMEN_ItemSortWinTask);
    u32 w = ld<u32>(c, task + ::SYS_TaskRec::work.off);
    // The state is read once, so a change made during this run selects the branch of the next one.
    // A new window is therefore set up and drawn first and reads the pad a run later, and a
    // decision is still drawn in the run that makes it.
    u8 state = W::state.get(c, w);
    if (state == ST_NEW) {
        sub_call(c, self, L, L.SUBGAMEN_ItemSortWinDrawInit);
        W::state.set(c, w, ST_INPUT);
    } else if (state == ST_INPUT) {
        input(c, self, L, w);
    } else if (state == task_windows[WIN].close_value) {
        sub_call(c, self, L, L.SUBGAMEN_ItemSortWinReset);
        // Reset has unlinked the prims and deleted the task, so drawing must not follow.
        return;
    }
    draw(c, self, L, w);
}

SUBMENU_REGISTER(item_sort_window, "the item sort window", item_sort_window_funcs);

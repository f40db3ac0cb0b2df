// The encyclopedia's list: the 270 entries in two columns, 13 rows at a
// time, each seen entry by its name and each unseen one by a placeholder;
// the player moves the cursor, picks a seen entry or leaves. A task of its
// own with one handle, its prims 1051-1088 (the title-and-scroll frame from
// 1051, the window frame from 1062) and a decision word its caller polls.
#include "game/common/window_kit/window_records.h"
#include "game/sub/menu/state_funcs.h"
#include "game/sub/menu/zukan_records.h"

using W = ZukanListWork;

namespace {

constexpr u32 WORK_SIZE = 32, PRIORITY = 254, CAMERA = 3, HELP_MESSAGE = 26;
// Rows and entries are counted apart: 135 rows of two make the 270 entries, while top and cursor
// count entries. The last page starts at row 135 - 13 = 122, which is entry 244, so LAST_TOP must
// change together with VISIBLE or TOTAL.
constexpr s32 VISIBLE = 13, TOTAL = 135, LAST_TOP = 244;
// The two prim ranges adjoin: the window frame's 27 parts run from 1062 to 1062 + 27 - 1 = 1088,
// which is LAST_PRIM.
constexpr s32 SCROLL_PRIM = 1051, FRAME_PRIM = 1062, LAST_PRIM = 1088, FRAME_PARTS = 27;
constexpr s32 WIN_X = 8, WIN_Y = 56, WIN_W = 496, WIN_H = 376, WIN_PRI = 148, TEXT_PRI = 152, ROW_H = 24;
constexpr s32 BAR_Y = 39, BAR_H = 322;
constexpr s32 PAD_DECIDE = 1, PAD_CANCEL = 2;
constexpr s8 FULL = 4;

u32 task_word(EeCtx* c, const SubMenuLayout& L) { return L.at(c, L.zukan_list_task); }
// Gives 0 while no list task exists; callers test for that before they touch the work area.
u32 list_work(EeCtx* c, const SubMenuLayout& L) {
    u32 task = ld<u32>(c, task_word(c, L));
    return task ? bwin::task_work(c, task) : 0;
}
u32 entry_rec(EeCtx* c, const SubMenuLayout& L, s32 e) {
    return L.at(c, L.zukan_entries) + ZukanEntry::SIZE * (u32)e;
}
// Covers both frames in one inclusive range, so a part added outside 1051-1088 would stay linked
// after the list has gone.
void unlink_all(EeCtx* c, u32 self) {
    for (s32 n = SCROLL_PRIM; n <= LAST_PRIM; n++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, n);
}

// Prints the visible entries from the marks taken when the list was made. The text camera is
// switched for the loop only and the previous one is put back at the end.
void draw_texts(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w, s32 bright) {
    using namespace bwin;
    call(c, self, addr_of::FSF_SetDispArea, WIN_X, WIN_Y, WIN_W, WIN_H, 0u);
    call(c, self, addr_of::FSF_SetFont, 1u);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    call(c, self, addr_of::FSF_SetPriority, TEXT_PRI);
    u32 previous = call<u32>(c, self, addr_of::FSF_ChangeCamera, W::camera.get(c, w));
    s32 top = W::top.get(c, w);
    u32 seen = L.at(c, L.zukan_seen);
    s32 grey = bright / 2;
    for (s32 k = 0; k < 2 * VISIBLE; k++) {
        s32 i = top + k;
        // Keeps the mark and record reads inside the 270 entries. From the last top, 244, the 26
        // steps end exactly at 269.
        if (i < 0 || i >= (s32)ZUKAN_ENTRIES) continue;
        // The column follows the entry's parity and the row follows k, which agree because top is
        // kept even. For top 100, k = 3 is entry 103: x 249, y 42 + 24 * 1 = 66.
        float x = (i & 1) ? 249.0f : 9.0f, y = fpu_cvt_s(42 + ROW_H * (k / 2));
        call(c, self, addr_of::FSF_SetFontColor, grey, grey, grey, 255u);
        call(c, self, addr_of::FSF_MoveFocus, 1u, x, y);
        if (ld<u8>(c, seen + (u32)i) == 1)
            vcall(c, self, addr_of::FSF_Print, L.at(c, L.zukan_list_name_fmt),
                  ZukanEntry::name.get(c, entry_rec(c, L, i)));
        else vcall(c, self, addr_of::FSF_Print, L.at(c, L.zukan_list_unseen));
    }
    call(c, self, addr_of::FSF_ChangeCamera, previous);
}

// Only brightness and scroll position are written into the scroll descriptor here; its other
// fields are those ZUKAN_ListWinDrawInit filled in, so that must have run first.
void draw_frames(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w, s32 bright) {
    u32 desc = L.at(c, L.zukan_list_scroll), tables = L.at(c, L.zukan_list_frame);
    WINFrame::bright.set(c, desc, bright);
    // The scroll frame counts rows, so the entry index is halved: top 244 becomes row 122 of 135.
    WINFrame::top.set(c, desc, div_q(c, W::top.get(c, w), 2));
    sub_call(c, self, L, L.title_scroll_draw, desc);
    using T = ZukanFrameTables;
    {
        GuestFrame f(c, WINDrawParam::SIZE);
        win_fill_draw_param(c, f.addr(), {.first = FRAME_PRIM, .count = FRAME_PARTS, .x = WIN_X, .y = WIN_Y,
                                          .w = WIN_W, .h = WIN_H, .bright = bright, .alpha = 255, .pri = WIN_PRI,
                                          .f4 = T::f4.get(c, tables), .g4 = T::g4.get(c, tables),
                                          .ft4 = T::ft4.get(c, tables), .gt4 = T::gt4.get(c, tables),
                                          .uv = T::uv.get(c, tables), .kinds = T::kinds.get(c, tables)});
        sub_call(c, self, L, L.win_draw, f.addr());
    }
    GuestFrame f(c, WINCursorReq::SIZE);
    u32 r = f.addr();
    win_fill_cursor_req(c, r, {.x = WIN_X, .y = WIN_Y, .w = WIN_W, .h = WIN_H, .bright = bright,
                               .cursor = W::cursor.get(c, w), .pitch = ROW_H, .prim = FRAME_PRIM,
                               .phase = W::blink.get(c, w), .part = T::g4.get(c, tables)});
    sub_call(c, self, L, L.draw_cursor2, r);
}

}  // namespace

// Makes the list task and sets its cursor on the given entry. With a list already there the entry
// is not used, and a release that ZUKAN_ListWinClose asked for but the task has not yet carried
// out is withdrawn.
void ZUKAN_ListWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    s32 e = arg<s32>(c, 0);
    u32 self = L.at(c, L.ZUKAN_ListWinOpen), word = task_word(c, L);
    if (u32 task = ld<u32>(c, word)) {
        // Still there: input again, with the marks and the cursor it had.
        u32 w = bwin::task_work(c, task);
        // The old decision must go, or the polling caller would read the same choice again.
        W::decision.set(c, w, -1);
        W::state.set(c, w, ZL_INPUT);
        return;
    }
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.ZUKAN_ListWinTask), WORK_SIZE, PRIORITY);
    st<u32>(c, word, task);
    u32 seen = L.at(c, L.zukan_seen);
    for (u32 i = 0; i < ZUKAN_ENTRIES; i++) {
        st<u8>(c, seen + i, zukan_seen(c, self, ZukanEntry::enemy.get(c, entry_rec(c, L, (s32)i))) ? 1 : 0);
        preempt(c);
    }
    u32 w = bwin::task_work(c, task);
    W::level.set(c, w, FULL);
    W::decision.set(c, w, -1);
    W::camera.set(c, w, CAMERA);
    W::rows.set(c, w, VISIBLE);
    W::total.set(c, w, TOTAL);
    W::state.set(c, w, ZL_BUILD);
    W::blink.set(c, w, 0);
    W::zero2.set(c, w, 0);
    W::zero28.set(c, w, 0);
    // The entry's row first, or the last page when it lies within it.
    s32 top, cursor;
    // Entry 101 gives 135 - 50 = 85 rows, so top is 100 and cursor 1. Entry 246 leaves 12 rows,
    // fewer than a page, so top is 244 and cursor 2; entry 269 gets cursor 25. Both branches give
    // an even top.
    if (TOTAL - div_q(c, e, 2) < VISIBLE) {
        top = LAST_TOP;
        cursor = e - LAST_TOP;
    } else {
        top = e - (e & 1);
        cursor = e & 1;
    }
    W::top.set(c, w, (s16)top);
    W::prevTop.set(c, w, (s16)top);
    W::cursor.set(c, w, (s16)cursor);
    W::prevCursor.set(c, w, (s16)cursor);
    sub_call(c, self, L, L.INFOW_ChangeMessage, HELP_MESSAGE, 0u);
}

// Only marks the list. The task itself unlinks, deletes and clears its handle when it next runs,
// so the handle stays non-zero until then.
void ZUKAN_ListWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = list_work(c, L)) W::state.set(c, w, ZL_RELEASE);
}

// Without a list nothing is written and the caller's record keeps what it held. The column can be
// taken from the cursor alone because top is even.
void ZUKAN_ListWinGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    u32 info = arg(c, 0), w = list_work(c, L);
    if (!w) return;
    s16 cursor = W::cursor.get(c, w);
    ZukanListInfo::decision.set(c, info, W::decision.get(c, w));
    ZukanListInfo::entry.set(c, info, W::top.get(c, w) + cursor);
    ZukanListInfo::column.set(c, info, cursor & 1);
}

// Deletes the task at once instead of waiting for its next run. The prims are not touched, so
// ZUKAN_ListWinDrawDataUnlink has to be called as well, as the controller does just before.
void ZUKAN_ListWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.ZUKAN_ListWinReset), word = task_word(c, L);
    if (u32 task = ld<u32>(c, word)) {
        call(c, self, addr_of::SYS_DelTask, task);
        st<u32>(c, word, 0);
    }
}

void ZUKAN_ListWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    unlink_all(c, L.at(c, L.ZUKAN_ListWinDrawDataUnlink));
}

// Prepares both frames before the first draw. Without a list it falls back on 13 rows and camera
// 3. The scroll frame loses 24 in height for each row below 13: 12 rows would give 376 - 24 = 352.
void ZUKAN_ListWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.ZUKAN_ListWinDrawInit), w = list_work(c, L);
    s32 rows = w ? W::rows.get(c, w) : VISIBLE, camera = w ? W::camera.get(c, w) : (s32)CAMERA;
    u32 desc = L.at(c, L.zukan_list_scroll);
    win_fill_frame(c, desc, {.layer = (s32)CAMERA, .first = SCROLL_PRIM, .x = WIN_X, .y = WIN_Y, .w = WIN_W,
                             .h = WIN_H - ROW_H * (VISIBLE - rows), .bright = 255, .alpha = 255, .pri = WIN_PRI,
                             .barY = BAR_Y, .barH = BAR_H, .visible = VISIBLE, .total = TOTAL,
                             .f4 = L.at(c, L.zukan_list_scroll_f4), .g4 = L.at(c, L.zukan_list_scroll_g4)});
    sub_call(c, self, L, L.title_scroll_init, desc);

    using T = ZukanFrameTables;
    u32 tables = L.at(c, L.zukan_list_frame);
    GuestFrame f(c, WINDrawInfo::SIZE);
    win_fill_draw_info(c, f.addr(), {.layer = camera, .first = FRAME_PRIM, .w = WIN_W, .h = WIN_H,
                                     .count = FRAME_PARTS, .kinds = T::kinds.get(c, tables),
                                     .uv = T::uv.get(c, tables), .f4 = T::f4.get(c, tables),
                                     .g4 = T::g4.get(c, tables), .ft4 = T::ft4.get(c, tables),
                                     .gt4 = T::gt4.get(c, tables)});
    sub_call(c, self, L, L.draw_init, f.addr());
}

// Runs one state step and then draws, so the list is also drawn in the step that builds it and
// while a decision waits to be fetched.
void ZUKAN_ListWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.ZUKAN_ListWinTask);
    u32 w = bwin::task_work(c, task);
    switch (W::state.get(c, w)) {
    case ZL_INPUT: {
        s32 r = sub_call(c, self, L, L.pad2, w + W::list);
        if (r == PAD_DECIDE) {
            s32 e = W::top.get(c, w) + W::cursor.get(c, w);
            // Asks for the seen state afresh instead of using the marks. A refused entry leaves
            // decision at -1 and the state at input, so the player simply goes on.
            if (!zukan_seen(c, self, ZukanEntry::enemy.get(c, entry_rec(c, L, e)))) {
                bwin::sound(c, self, bwin::SND_REFUSED);
            } else {
                // The values 1 and 2 are what the controller compares with LIST_CHOSEN and
                // LIST_LEFT. ZL_DONE stops further input, so the decision can't change before it
                // is polled.
                W::decision.set(c, w, 1);
                W::state.set(c, w, ZL_DONE);
                bwin::sound(c, self, bwin::SND_DECIDE);
            }
        } else if (r == PAD_CANCEL) {
            W::decision.set(c, w, 2);
            W::state.set(c, w, ZL_DONE);
            bwin::sound(c, self, bwin::SND_CANCEL);
        }
        break;
    }
    case ZL_BUILD:
        sub_call(c, self, L, L.ZUKAN_ListWinDrawInit);
        W::state.set(c, w, ZL_INPUT);
        break;
    // The handle is cleared so that the next ZUKAN_ListWinOpen makes a new task, and the return
    // skips the drawing, which would use the deleted task's work area and put the prims to use
    // again.
    case ZL_RELEASE:
        unlink_all(c, self);
        call(c, self, addr_of::SYS_DelTask, task);
        st<u32>(c, task_word(c, L), 0);
        return;
    default:
        break;
    }
    s8 level = W::level.get(c, w);
    if (level < FULL) W::level.set(c, w, ++level);
    // The blink phase runs from 0 to 63 and starts over: 63 + 1 = 64, masked to 0.
    W::blink.set(c, w, (s8)((W::blink.get(c, w) + 1) & 63));
    // Level 0 gives 128, level 2 gives 128 + 63 = 191 and level 4 the full 255. A new list starts
    // at level 4, so it appears at full brightness.
    s32 bright = 128 + level * 127 / 4;
    draw_texts(c, self, L, w, bright);
    draw_frames(c, self, L, w, bright);
}

SUBMENU_REGISTER(zukan_list, "the encyclopedia list window", zukan_list_funcs);

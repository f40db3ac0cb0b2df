// The weapon selection window of the equipment screen: the list of weapons
// with a grid shape of which the inventory holds copies no battle-slot unit
// carries, each with its free copies. The piece under the cursor is
// previewed on the equipment grid and its special abilities shown; a
// decision waits until the grid has loaded the previewed piece. A switch key
// moves the window between the screen's two halves; the equipment state
// hides it while a chosen piece is placed.
#include <atomic>

#include "game/common/window_kit/task_window.h"
#include "game/common/window_kit/window_records.h"
#include "game/sub/windows/windows_funcs.h"

using W = SelectBusoWinWork;

namespace {

// The task body turns ST_NEW into ST_INPUT on its first run. A decision, a cancel or DispOFF moves
// on to ST_SHOWN, where the window is still run but reads no keys, and SuspendOFF leads back to
// ST_INPUT. ST_CLOSE makes the task call Reset.
enum : u8 { ST_NEW = 0, ST_INPUT = 1, ST_SHOWN = 2, ST_CLOSE = 4 };
// The list has room for one entry per item number. VISIBLE_MAX must match the icon parts: ten rows
// use 1434 to 1443.
constexpr u32 RANGES = 9, LIST_SIZE = GLB_ITEMS, VISIBLE_MAX = 10;
constexpr u16 NONE16 = 0xFFFF;
constexpr u8 CLASS_EQUIPMENT = 1, NO_SHAPE = 255;
// The plain frame takes 1423 to 1427 and the scrolling one goes on to 1430. The 13 parts follow
// directly from 1431 to 1443, so a change to one range moves its neighbours.
constexpr s32 FRAME_PRIM = 1423, FRAME_LAST = 1427, SCROLL_LAST = 1430, PARTS_PRIM = 1431, LAST_PRIM = 1443,
              CURSOR_PRIM = 1433, ICON_PRIM = 1434, PARTS = 13;
constexpr s32 LEFT_X = 8, RIGHT_X = 257, WIN_Y = 56, WIN_W = 247, ROW_H = 24, FULL_H = 295, WIN_PRI = 168,
              TEXT_PRI = 170, BAR_Y = 37, BAR_H = 240, ROW_TEXT_Y = 42, ICON_OFFSET = 12;
constexpr u32 CAMERA = 3, PRINT_REGION = 0x4000, FLAG_NUMBER = 0x8000;
constexpr s32 PAD_DECIDE = 1, PAD_CANCEL = 2, PAD_SWITCH = 3;
// The list position kept between openings while the cursor memory is on.
constexpr Global<s16> BusoSavedTop{0x1FFFD08}, BusoSavedCursor{0x1FFFD0A};

// Record numbers read from the game data that name no record: the piece,
// row or unit is left out, and the first of each kind is logged.
std::atomic<bool> said_item{false}, said_piece{false}, said_member{false}, said_chara{false};
// The exchange returns the old flag, so one caller per kind gets to log. Later bad numbers of the
// same kind are dropped silently, even when their value differs.
void log_once(std::atomic<bool>& said, const char* what, u32 value) {
    if (!said.exchange(true))
        rt_log("sub", "the weapon selection window: %s %u names no record: it is left out", what, value);
}

using bwin::sound;

u32 handle(EeCtx* c, const SubMenuLayout& L) { return L.at(c, L.buso_task); }
// A result of 0 means there is no window. The entry points test for it before they touch a work
// field.
u32 work_of(EeCtx* c, const SubMenuLayout& L) { return taskwin_work(c, handle(c, L)); }

// FULL_H is the height for ten rows and each missing row takes off 24: three rows give 295 - 24 *
// 7 = 127.
s32 frame_h(s32 rows) { return FULL_H - ROW_H * ((s32)VISIBLE_MAX - rows); }
// Open sets both numbers and they stay as they are for the life of the window, so DrawInit, draw
// and DrawDataUnlink agree on which kind of frame is in use.
bool scrolls(EeCtx* c, u32 w) { return W::rows.get(c, w) < W::count.get(c, w); }

// The item of list entry i, 0xFFFF past the list.
u16 list_item(EeCtx* c, const SubMenuLayout& L, s32 i) {
    // The sign is tested first because a negative index cast to u32 would otherwise become a huge
    // offset.
    if (i < 0 || (u32)i >= LIST_SIZE) return NONE16;
    return ld<u16>(c, L.at(c, L.buso_items) + 2 * (u32)i);
}
s32 under_cursor_index(EeCtx* c, u32 w) { return W::top.get(c, w) + W::cursor.get(c, w); }
u16 under_cursor(EeCtx* c, const SubMenuLayout& L, u32 w) { return list_item(c, L, under_cursor_index(c, w)); }

// The copies of `item` the units of the six battle slots carry.
u32 use_num(EeCtx* c, u16 item) {
    // Without this, equipment entries that hold 0xFFFF themselves would be counted as copies.
    if (item == NONE16) return 0;
    u32 count = 0;
    for (u32 s = 0; s < GLB_SLOTS; s++) {
        u8 m = GlbBattleSlot.get(c, s);
        // 0xFF is an empty battle slot and is skipped without a log line, unlike a number past the
        // party table.
        if (m == 0xFF) continue;
        if (m >= GlbPartyMemberRec::COUNT) {
            log_once(said_member, "the party member of a battle slot", m);
            continue;
        }
        u8 ch = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(m));
        if (ch >= GlbVrekRec::COUNT) {
            log_once(said_chara, "the character of a party member", ch);
            continue;
        }
        // The party member gives a character number, and that number picks the unit record whose
        // equipment list is searched.
        u32 list = GlbVrekRec::at(ch) + GlbVrekRec::equip;
        // Entries are counted, not units: a unit with the item in two entries adds 2.
        for (u32 k = 0; k < GlbEquipEntry::COUNT; k++)
            if (GlbEquipEntry::item.get(c, GlbEquipEntry::at(list, k)) == item) count++;
    }
    return count;
}

// The free copies of item i when it is listed, else 0: an equipment piece
// with a grid shape, not every copy carried.
u8 listed_free(EeCtx* c, u32 self, const SubMenuLayout& L, u32 i) {
    u32 rec = GlbItemRec::at(i);
    if (GlbItemRec::itemClass.get(c, rec) != CLASS_EQUIPMENT) return 0;
    // The index field is read as an equipment number only after the class test above, since it
    // numbers a record of the item's own class.
    u16 piece = GlbItemRec::index.get(c, rec);
    if (piece >= GlbEquipRec::COUNT) {
        log_once(said_piece, "the equipment piece of an item", piece);
        return 0;
    }
    if (GlbEquipRec::shape.get(c, GlbEquipRec::at(piece)) == NO_SHAPE) return 0;
    // The count is taken through the entry point, whose body runs use_num, and not by a direct
    // call.
    u32 used = sub_call<u32>(c, self, L, L.SUBGAMEN_SelectBusoGetBusoUseNum, i);
    // Five copies held with two carried give 3. A result of 0 keeps the item out of the list,
    // because build_list takes 0 as not listed.
    return (u8)(GlbInventoryNum.get(c, i) - used);
}

// The list in range order, item-number order within a range; the rest of
// the list emptied. Returns the entry count. Ranges that overlap cannot
// run the list past its 983 entries.
u32 build_list(EeCtx* c, u32 self, const SubMenuLayout& L) {
    u32 items = L.at(c, L.buso_items), free = L.at(c, L.buso_free);
    u32 tops = L.at(c, L.buso_range_top), ends = L.at(c, L.buso_range_end);
    u32 n = 0;
    // Both loops test n, so the list stops at its last entry even if the ranges name more items
    // than it holds.
    for (u32 r = 0; r < RANGES && n < LIST_SIZE; r++) {
        u32 top = ld<u16>(c, tops + 2 * r), end = ld<u16>(c, ends + 2 * r);
        // The end is inclusive. The counter is 32 bits wide, so an end of 0xFFFF cannot wrap it
        // into an endless loop.
        for (u32 i = top; i <= end && n < LIST_SIZE; i++) {
            if (i >= GLB_ITEMS) {
                log_once(said_item, "the weapon range item", i);
                // This leaves the current range only, as its later numbers are higher still. The
                // next range is read as usual.
                break;
            }
            u8 k = listed_free(c, self, L, i);
            if (k != 0) {
                // The two tables run in step: entry n has its item here and its free copies at the
                // same index in the other table, where draw_row looks them up.
                st<u16>(c, items + 2 * n, (u16)i);
                st<u8>(c, free + n, k);
                n++;
            }
            preempt(c);
        }
    }
    // Clearing the tail removes entries of an earlier, longer list. It also makes entry 0 read
    // 0xFFFF when nothing was listed, which input and draw_row rely on to see an empty list.
    for (u32 k = n; k < LIST_SIZE; k++) {
        st<u16>(c, items + 2 * k, NONE16);
        st<u8>(c, free + k, 0);
    }
    return n;
}

// The saved list position corrected onto an existing, visible entry and
// saved again; both the previous and the current position take it.
void place_cursor(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    // With the cursor memory off the window starts at the top, and the saved position is neither
    // read nor changed.
    s16 top = 0, cursor = 0;
    if (GlbCursorMemory.get(c) != 0) {
        // pos_fix1 works on two 32-bit values through guest addresses, so the saved 16-bit values
        // are widened into a frame and narrowed again afterwards.
        GuestFrame f(c, 8);
        st<s32>(c, f.addr(0), BusoSavedTop.get(c));
        st<s32>(c, f.addr(4), BusoSavedCursor.get(c));
        // Rows and count must already be in the work record here, which is why Open calls
        // place_cursor after setting them.
        sub_call(c, self, L, L.pos_fix1, f.addr(0), f.addr(4), (s32)W::rows.get(c, w), (s32)W::count.get(c, w));
        top = (s16)ld<s32>(c, f.addr(0));
        cursor = (s16)ld<s32>(c, f.addr(4));
        BusoSavedTop.set(c, top);
        BusoSavedCursor.set(c, cursor);
    }
    W::prev_top.set(c, w, top);
    W::top.set(c, w, top);
    W::prev_cursor.set(c, w, cursor);
    W::cursor.set(c, w, cursor);
}

// One frame of input. load_wait is 1 from the decide key until the previewed piece has loaded. In
// that time the decide branch is entered again on each run without a key, until the load is over
// and the decision can be reported.
void input(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    u16 e0 = under_cursor(c, L, w);
    // While a decision waits the pad is not read and r stays -1, so the cursor cannot leave the
    // piece being loaded. Otherwise pad1 works directly on the list fields inside the work record,
    // so top and cursor may have changed when it returns.
    s32 r = W::load_wait.get(c, w) == 0 ? sub_call<s32>(c, self, L, L.pad1, w + W::list) : -1;
    // This passes e0, the item from before the pad was read. After a cursor move the new item is
    // therefore passed on the next input frame.
    sub_call(c, self, L, L.SUBGAMEN_TokushuInfoWinChangeItem2, (u32)e0);
    u16 e1 = under_cursor(c, L, w);
    // The preview is changed only when the item under the cursor differs, so a resting cursor does
    // not ask for the same piece again each frame.
    if (e1 != e0) sub_call(c, self, L, L.SUBGAMEN_SobiSetUpWinChangeSelectPiece, (u32)e1);
    if (r == PAD_DECIDE || W::load_wait.get(c, w) == 1) {
        // On an empty list the decide key has no effect: no wait is begun and no sound is played.
        if (e1 == NONE16) return;
        W::load_wait.set(c, w, 1);
        // A piece still loading ends the frame here with load_wait left at 1. Example: decide is
        // pressed in frame 1, the load goes on through frame 2, and in frame 3 the call returns 0
        // and the lines below run once.
        if (sub_call<s32>(c, self, L, L.SUBGAMEN_SobiSetUpWinIsLoadPiece) != 0) return;
        W::load_wait.set(c, w, 0);
        sub_call(c, self, L, L.SUBGAMEN_SobiSetUpWinSetCenterCursorXY);
        W::decision.set(c, w, TASKWIN_DECIDED);
        // Leaving ST_INPUT keeps the decision from being made again on the next frame. SuspendOFF
        // clears it and lets input go on.
        W::state.set(c, w, ST_SHOWN);
        sound(c, self, bwin::SND_DECIDE);
    } else if (r == PAD_CANCEL) {
        // 0xFFFF as the piece takes the preview off the grid before the cancel is reported.
        sub_call(c, self, L, L.SUBGAMEN_SobiSetUpWinChangeSelectPiece, (u32)NONE16);
        W::decision.set(c, w, TASKWIN_CANCELLED);
        W::state.set(c, w, ST_SHOWN);
        sound(c, self, bwin::SND_CANCEL);
    } else if (r == PAD_SWITCH) {
        sound(c, self, bwin::SND_DECIDE);
        // x flips between 8 and 257. The task draws after input, so the window appears on its new
        // side in the same frame.
        W::x.set(c, w, (s16)(W::x.get(c, w) == LEFT_X ? RIGHT_X : LEFT_X));
    }
}

// The second loop also covers the scroll bar's numbers 1428 to 1430, so one routine serves both
// kinds of frame. It overlaps the first loop on 1431 to 1433.
void hide_all(EeCtx* c, u32 self) {
    for (s32 n = PARTS_PRIM; n <= LAST_PRIM; n++) bwin::show_prim(c, self, n, false);
    for (s32 n = FRAME_PRIM; n <= CURSOR_PRIM; n++) bwin::show_prim(c, self, n, false);
}

// The last value stays at 255. The fade works by scaling the three colours, which the callers do.
void font_colour(EeCtx* c, u32 self, u32 r, u32 g, u32 b) { call(c, self, addr_of::FSF_SetFontColor, r, g, b, 255u); }

// Row j of the list: its icon's texture and the item's name and free
// copies; an empty row hides its icon.
void draw_row(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w, s32 j, u32 grey) {
    using namespace bwin;
    // draw asks for all ten rows whatever the list length. A row past the last entry gets 0xFFFF
    // and takes the branch that hides its icon.
    s32 index = W::top.get(c, w) + j;
    u16 item = list_item(c, L, index);
    u32 icon = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, ICON_PRIM + j);
    if (item != NONE16 && item >= GLB_ITEMS) {
        log_once(said_item, "the listed item", item);
        item = NONE16;
    }
    if (item == NONE16) {
        prim_show(c, icon, false);
    } else {
        u32 rec = GlbItemRec::at(item);
        // Two lookups lead to the texture. With an icon kind of 3, word 15 of the index table is
        // read; if that holds 7, the texture slot is the u16 at byte 28 of the texture table.
        u32 entry = ld<u32>(c, L.at(c, L.buso_icon_index) + 4 * (GlbItemRec::iconKind.get(c, rec) + (u32)ICON_OFFSET));
        ::B3D2DPrim::texture.set(c, icon, (s16)ld<u16>(c, L.at(c, L.buso_icon_tex) + 4 * entry));
        // Rows are 24 apart starting at 42, so row 2 has its text at 90.
        float y = fpu_cvt_s(ROW_TEXT_Y + ROW_H * j);
        font_colour(c, self, grey, grey, grey);
        call(c, self, addr_of::FSF_MoveFocus, 1u, 31.0f, y);
        call(c, self, addr_of::FSF_Print, L.at(c, L.buso_name_fmt), GlbItemRec::name.at(rec));
        call(c, self, addr_of::FSF_FlagOn, FLAG_NUMBER);
        call(c, self, addr_of::FSF_SetRegion, 198u, 30u, 1u);
        call(c, self, addr_of::FSF_MoveFocus, 1u, 198.0f, y);
        // The free copies are found by list index, not by item number.
        call(c, self, addr_of::FSF_PrintNum, (u32)ld<u8>(c, L.at(c, L.buso_free) + (u32)index), PRINT_REGION);
        // The region set for the number is put back to zeros, so it does not apply to the next
        // row's name.
        call(c, self, addr_of::FSF_SetRegion, 0u, 0u, 0u);
    }
    call(c, self, addr_of::FSF_FlagOff, FLAG_NUMBER);
}

void draw(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w, s32 grey) {
    using namespace bwin;
    s32 x = W::x.get(c, w), y = W::y.get(c, w), h = frame_h(W::rows.get(c, w));
    u32 g = (u32)grey;
    call(c, self, addr_of::FSF_SetDispArea, x, y, WIN_W, h, 0u);
    call(c, self, addr_of::FSF_SetFont, 1u);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    call(c, self, addr_of::FSF_SetPriority, (u32)TEXT_PRI);
    // The old camera is kept and set again at the end, so this window's camera does not stay on
    // for whatever prints next.
    u32 previous = call<u32>(c, self, addr_of::FSF_ChangeCamera, W::camera.get(c, w));

    // The title colour is scaled by the fade: at a grey of 128 the values 94, 217 and 145 become
    // 47, 108 and 72.
    font_colour(c, self, (u32)div_q(c, 94 * grey, 255) & 0xFF, (u32)div_q(c, 217 * grey, 255) & 0xFF,
                (u32)div_q(c, 145 * grey, 255) & 0xFF);
    call(c, self, addr_of::FSF_MoveFocus, 1u, 6.0f, 5.0f);
    call(c, self, addr_of::FSF_Print, L.at(c, L.buso_title));
    font_colour(c, self, g, g, g);
    // No focus move comes before this, so the heading is printed from where the title left off.
    call(c, self, addr_of::FSF_Print, L.at(c, L.buso_heading));
    {
        GuestFrame f(c, WINDrawParam::SIZE);
        win_fill_draw_param(c, f.addr(), {.first = PARTS_PRIM, .count = PARTS, .x = x, .y = y, .w = WIN_W, .h = h,
                                          .bright = grey, .alpha = 255, .pri = WIN_PRI, .f4 = L.at(c, L.buso_f4),
                                          .g4 = L.at(c, L.buso_g4), .ft4 = L.at(c, L.buso_ft4), .gt4 = 0,
                                          .uv = L.at(c, L.buso_uv), .kinds = L.at(c, L.buso_kinds)});
        sub_call(c, self, L, L.win_draw, f.addr());
    }
    // The rows come after win_draw because that call is given all 13 parts, icons included. Hiding
    // the icons of empty rows has to be the later step.
    for (s32 j = 0; j < (s32)VISIBLE_MAX; j++) draw_row(c, self, L, w, j, g);

    u32 fr = L.at(c, L.buso_frame);
    // Only brightness, side and scroll position are refreshed. The rest of the frame record is as
    // DrawInit filled it.
    WINFrame::bright.set(c, fr, grey);
    WINFrame::x.set(c, fr, x);
    WINFrame::top.set(c, fr, W::top.get(c, w));
    sub_call(c, self, L, scrolls(c, w) ? L.scroll_draw : L.normal_draw, fr);
    {
        using CR = WINCursorReq;
        GuestFrame f(c, CR::SIZE);
        u32 r = f.addr();
        win_fill_cursor_req(c, r, {.x = x, .y = y, .w = WIN_W, .h = h, .bright = grey, .cursor = W::cursor.get(c, w),
                                   .pitch = ROW_H, .prim = CURSOR_PRIM, .phase = W::anim.get(c, w),
                                   .part = L.at(c, L.buso_cursor)});
        sub_call(c, self, L, L.draw_cursor1, r);
    }
    call(c, self, addr_of::FSF_ChangeCamera, previous);
}

}  // namespace

void SUBGAMEN_SelectBusoWinInit_body(EeCtx* c, const SubMenuLayout& L) { taskwin_init(c, handle(c, L)); }

void SUBGAMEN_SelectBusoWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SelectBusoWinOpen);
    bool fresh = false;
    u32 w = taskwin_open(c, self, TW_SELECT_BUSO, handle(c, L), L.at(c, L.SUBGAMEN_SelectBusoWinTask), &fresh);
    // This is done for a window that was already open as well, so an old wait cannot complete a
    // decision after the reopening.
    W::load_wait.set(c, w, 0);
    // A window already open keeps its list, position and side.
    if (!fresh) return;
    u32 n = build_list(c, self, L);
    // An empty list still counts as one row and one entry, the entry being 0xFFFF, so the frame
    // keeps a height of 79. With 4 items there are 4 rows; with 25 there are 10 rows and a count
    // of 25, which brings the scroll bar.
    W::rows.set(c, w, (s16)(n == 0 ? 1 : n < VISIBLE_MAX ? n : VISIBLE_MAX));
    W::count.set(c, w, (s16)(n == 0 ? 1 : n));
    W::fade.set(c, w, (s8)TASKWIN_FADE_FULL);
    W::x.set(c, w, RIGHT_X);
    W::y.set(c, w, WIN_Y);
    W::decision.set(c, w, TASKWIN_NO_DECISION);
    W::camera.set(c, w, CAMERA);
    W::state.set(c, w, ST_NEW);
    W::anim.set(c, w, 0);
    W::suspended.set(c, w, 0);
    place_cursor(c, self, L, w);
    // The hide flag is module data and outlives the window. Left at 1 it would keep a new window
    // hidden.
    st<u8>(c, L.at(c, L.buso_disp_off), 0);
}

void SUBGAMEN_SelectBusoWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SUBGAMEN_SelectBusoWinTask);
    u32 w = bwin::task_work(c, task);
    switch (W::state.get(c, w)) {
    case ST_NEW:
        sub_call(c, self, L, L.SUBGAMEN_SelectBusoWinDrawInit);
        // input reports changes of the item only, so the first piece has to be sent to the preview
        // here.
        sub_call(c, self, L, L.SUBGAMEN_SobiSetUpWinChangeSelectPiece, (u32)under_cursor(c, L, w));
        W::state.set(c, w, ST_INPUT);
        break;
    case ST_INPUT: input(c, self, L, w); break;
    // Reset deletes the task, so its work must not be used for fading or drawing afterwards.
    case ST_CLOSE: sub_call(c, self, L, L.SUBGAMEN_SelectBusoWinReset); return;
    default: break;
    }
    s32 grey = taskwin_fade(c, TW_SELECT_BUSO, w);
    W::anim.set(c, w, (s8)taskwin_anim(W::anim.get(c, w), taskwin_suspended(c, TW_SELECT_BUSO, w)));
    // The test comes after the fade and animation steps, which therefore go on while the window is
    // hidden.
    if (ld<u8>(c, L.at(c, L.buso_disp_off)) != 0) return hide_all(c, self);
    draw(c, self, L, w, grey);
}

void SUBGAMEN_SelectBusoWinSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_suspend(c, TW_SELECT_BUSO, handle(c, L), true);
}

void SUBGAMEN_SelectBusoWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = work_of(c, L);
    if (!w) return;
    W::decision.set(c, w, TASKWIN_NO_DECISION);
    W::state.set(c, w, ST_INPUT);
    taskwin_suspend(c, TW_SELECT_BUSO, handle(c, L), false);
}

void SUBGAMEN_SelectBusoWinDispOFF_body(EeCtx* c, const SubMenuLayout& L) {
    // The flag is set even with no window open; Open clears it for a new one.
    st<u8>(c, L.at(c, L.buso_disp_off), 1);
    if (u32 w = work_of(c, L)) W::state.set(c, w, ST_SHOWN);
}

// This only makes the window visible again. The state stays ST_SHOWN until SuspendOFF gives input
// back.
void SUBGAMEN_SelectBusoWinDispOn_body(EeCtx* c, const SubMenuLayout& L) { st<u8>(c, L.at(c, L.buso_disp_off), 0); }

// The list position is kept for the next opening while the cursor memory
// is on.
void SUBGAMEN_SelectBusoWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = work_of(c, L);
    if (!w) return;
    taskwin_close(c, TW_SELECT_BUSO, handle(c, L));
    if (GlbCursorMemory.get(c) != 0) {
        // The position is stored as it is. place_cursor corrects it at the next opening, when the
        // list may be shorter.
        BusoSavedTop.set(c, W::top.get(c, w));
        BusoSavedCursor.set(c, W::cursor.get(c, w));
    }
}

void SUBGAMEN_SelectBusoWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) { ret(c, taskwin_is_end(c, handle(c, L))); }

// (SubWinInfo*): the decision and the item under the cursor (0xFFFF none).
void SUBGAMEN_SelectBusoWinGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    u32 info = arg(c, 0);
    u32 w = work_of(c, L);
    if (!w) return;
    // The item is widened without its sign, so an empty list reports 65535 and not -1.
    taskwin_info(c, info, W::decision.get(c, w), (s32)(u32)under_cursor(c, L, w));
}

void SUBGAMEN_SelectBusoWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SelectBusoWinReset);
    u32 w = work_of(c, L);
    if (!w) return;
    // In ST_NEW the task has not yet run DrawInit, so there are no parts to unlink. The unlink
    // comes before the delete because it reads the work to tell which frame is in use.
    if (W::state.get(c, w) != ST_NEW) sub_call(c, self, L, L.SUBGAMEN_SelectBusoWinDrawDataUnlink);
    taskwin_delete(c, self, handle(c, L));
}

void SUBGAMEN_SelectBusoWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SelectBusoWinDrawDataUnlink);
    u32 w = work_of(c, L);
    // A scrolling list has three more frame parts to release. With no window the plain range is
    // taken.
    taskwin_unlink(c, self, FRAME_PRIM, w && scrolls(c, w) ? SCROLL_LAST : FRAME_LAST);
    taskwin_unlink(c, self, PARTS_PRIM, LAST_PRIM);
}

// The frame, plain or with a scroll bar when the list has more entries
// than rows, and the list's parts.
void SUBGAMEN_SelectBusoWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SelectBusoWinDrawInit);
    u32 w = work_of(c, L);
    if (!w) return;
    s32 camera = (s32)W::camera.get(c, w), rows = W::rows.get(c, w), h = frame_h(rows);
    u32 fr = L.at(c, L.buso_frame);
    // The record is kept in module data because draw updates and passes it each frame. LEFT_X is
    // only a first value: draw overwrites it with the window's own x.
    win_fill_frame(c, fr, {.layer = camera, .first = FRAME_PRIM, .x = LEFT_X, .y = WIN_Y, .w = WIN_W, .h = h,
                           .bright = 255, .alpha = 255, .pri = WIN_PRI, .barY = BAR_Y, .barH = BAR_H, .visible = rows,
                           .total = W::count.get(c, w), .f4 = L.at(c, L.buso_frame_f4),
                           .g4 = L.at(c, L.buso_frame_g4)});
    sub_call(c, self, L, scrolls(c, w) ? L.scroll_init : L.normal_init, fr);
    GuestFrame f(c, WINDrawInfo::SIZE);
    win_fill_draw_info(c, f.addr(), {.layer = camera, .first = PARTS_PRIM, .w = WIN_W, .h = h, .count = PARTS,
                                     .kinds = L.at(c, L.buso_kinds), .uv = L.at(c, L.buso_uv),
                                     .f4 = L.at(c, L.buso_f4), .g4 = L.at(c, L.buso_g4),
                                     .ft4 = L.at(c, L.buso_ft4), .gt4 = 0});
    sub_call(c, self, L, L.draw_init, f.addr());
}

// (item): the copies of the item the battle-slot units carry; 0 for 0xFFFF.
void SUBGAMEN_SelectBusoGetBusoUseNum_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    ret(c, use_num(c, arg<u16>(c, 0)));
}

SUBMENU_REGISTER(buso_window, "the weapon selection window", buso_window_funcs);

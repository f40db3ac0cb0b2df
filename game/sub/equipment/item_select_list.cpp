// The item selection list window: the sub-menu's two-column, scrolling
// list of the items the party holds, in inventory order, each cell with
// the item's icon, name and free copies (equipment pieces and unit parts
// count only the copies no unit carries), usable items bright and the rest
// dimmed. The player picks a usable item, cancels or asks for the sort
// order; the sub-menu core polls the result, and asks the list to rebuild
// after a sort and to recheck its counts after a use.
#include <atomic>
#include <tuple>

#include "game/common/window_kit/window_records.h"
#include "game/sub/equipment/equip_funcs.h"

using W = SelectItemWinWork;
using PR = ::B3D2DPrim;

namespace {

enum : u8 { ST_OPENED = 0, ST_INPUT = 1, ST_STOPPED = 2, ST_CLOSE = 4 };
constexpr u32 WORK_SIZE = W::SIZE, PRIORITY = 254, CAMERA = 3, LIST_SIZE = GLB_ITEMS;
constexpr u32 REFRESH_SORT = 1, REFRESH_USE = 2, PRINT_REGION = 0x4000, FLAG_NUMBER = 0x8000;
constexpr s32 NO_RESULT = -1, RESULT_PICKED = 1, RESULT_CANCEL = 2, RESULT_SORT = 3;
constexpr s32 PAD_DECIDE = 1, PAD_CANCEL = 2, PAD_SORT = 3;
constexpr s32 FRAME_PRIM = 1051, FRAME_LAST = 1061, CURSOR_PRIM = 1062, ICON_PRIM = 1063, LAST_PRIM = 1088;
constexpr s32 CELLS = 26, PARTS = 27, MAX_ROWS = 13;
constexpr s32 WIN_X = 8, WIN_Y = 56, WIN_W = 496, WIN_H = 376, ROW_H = 24, WIN_PRI = 148, ICON_PRI = 149,
              TEXT_PRI = 152, BAR_Y = 39, BAR_H = 322, ICON_X = 256, ICON_Y = 244, ICON_OFFSET = 12;
constexpr s32 ROW_TEXT_Y = 42, NAME_X[2] = {31, 271}, COUNT_X[2] = {206, 446}, COUNT_W = 30;
constexpr u16 NONE16 = 0xFFFF;
constexpr u8 CLASS_USABLE = 0, CLASS_EQUIPMENT = 1, CLASS_PART = 2;
constexpr u32 PART_SLOTS = 10;

// Item numbers read from the game data that name no record: the entry is
// left out (or shown empty), and the first is logged.
std::atomic<bool> said_item{false}, said_chara{false};
void log_once(std::atomic<bool>& said, const char* what, u32 value) {
    if (!said.exchange(true))
        rt_log("sub", "the item selection list: %s %u names no record: it is left out", what, value);
}

u32 handle(EeCtx* c, const SubMenuLayout& L) { return L.at(c, L.SelectItemWinHandle); }
u32 work_of(EeCtx* c, const SubMenuLayout& L) {
    u32 task = ld<u32>(c, handle(c, L));
    return task ? bwin::task_work(c, task) : 0;
}
bool hidden(EeCtx* c, const SubMenuLayout& L) { return ld<u8>(c, L.at(c, L.SelectItemWinDispOffFlag)) != 0; }

// The three row arrays, entry i (0-982).
u32 item_at(EeCtx* c, const SubMenuLayout& L, u32 i) { return L.at(c, L.SelectItemList) + 2 * i; }
u32 count_at(EeCtx* c, const SubMenuLayout& L, u32 i) { return L.at(c, L.SelectItemCount) + i; }
u32 use_at(EeCtx* c, const SubMenuLayout& L, u32 i) { return L.at(c, L.SelectItemUse) + i; }
// The item of list cell i, 0xFFFF outside the list.
u16 listed(EeCtx* c, const SubMenuLayout& L, s32 i) {
    if (i < 0 || (u32)i >= LIST_SIZE) return NONE16;
    return ld<u16>(c, item_at(c, L, (u32)i));
}
u8 listed_count(EeCtx* c, const SubMenuLayout& L, s32 i) {
    if (i < 0 || (u32)i >= LIST_SIZE) return 0;
    return ld<u8>(c, count_at(c, L, (u32)i));
}
s8 listed_use(EeCtx* c, const SubMenuLayout& L, s32 i) {
    if (i < 0 || (u32)i >= LIST_SIZE) return -1;
    return ld<s8>(c, use_at(c, L, (u32)i));
}
// Whether item is an item record's number (0xFFFF is none, no fault).
bool known_item(u32 item) {
    if (item == NONE16) return false;
    if (item < GLB_ITEMS) return true;
    log_once(said_item, "the item", item);
    return false;
}

s32 frame_h(s32 rows) { return WIN_H - ROW_H * (MAX_ROWS - rows); }

// The copies of `item` shown: the held count, less the copies units carry
// for equipment pieces and parts.
s32 shown_copies(EeCtx* c, u32 self, const SubMenuLayout& L, u32 item, s32 held) {
    u8 cls = GlbItemRec::itemClass.get(c, GlbItemRec::at(item));
    if (cls == CLASS_EQUIPMENT) return sub32(held, sub_call<s32>(c, self, L, L.SUBGAMEN_SelectBusoGetBusoUseNum, item));
    if (cls == CLASS_PART) return sub32(held, sub_call<s32>(c, self, L, L.SUBGAMEN_SelectItemGetPartsUseNum, item));
    return held;
}

// The rows in inventory order: each held item with copies to show. The
// entry count, total and visible rows go into the work.
void build_rows(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    u32 n = 0;
    for (u32 k = 0; k < GLB_ITEMS; k++) {
        u16 item = GlbInventoryItem.get(c, k);
        if (!known_item(item)) continue;
        s32 held = GlbInventoryNum.get(c, item);
        if (held == 0) continue;
        s32 shown = shown_copies(c, self, L, item, held);
        if (shown != 0) {
            st<u16>(c, item_at(c, L, n), item);
            st<u8>(c, count_at(c, L, n), (u8)shown);
            st<s8>(c, use_at(c, L, n), (s8)sub_call<s32>(c, self, L, L.SubWinNaibu_ItemUseChk, (u32)item));
            n++;
        }
        preempt(c);
    }
    for (u32 k = n; k < LIST_SIZE; k++) {
        st<u16>(c, item_at(c, L, k), NONE16);
        st<u8>(c, count_at(c, L, k), 0);
        st<s8>(c, use_at(c, L, k), -1);
    }
    W::entries.set(c, w, (s32)n);
    s16 total = n == 0 ? 1 : (s16)divu_q(c, n + 1, 2);
    W::total.set(c, w, total);
    W::rows.set(c, w, total < MAX_ROWS ? total : (s16)MAX_ROWS);
}

// Corrects top and cursor onto the list; returns them.
std::pair<s16, s16> corrected(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w, s16 top, s16 cursor) {
    GuestFrame f(c, 8);
    st<s32>(c, f.addr(0), top);
    st<s32>(c, f.addr(4), cursor);
    sub_call(c, self, L, L.pos_fix2, f.addr(0), f.addr(4), (s32)W::rows.get(c, w), (s32)W::total.get(c, w));
    return {(s16)ld<s32>(c, f.addr(0)), (s16)ld<s32>(c, f.addr(4))};
}

void set_position(EeCtx* c, u32 w, s16 top, s16 cursor) {
    W::prevTop.set(c, w, top);
    W::top.set(c, w, top);
    W::prevCursor.set(c, w, cursor);
    W::cursor.set(c, w, cursor);
}

// The title-and-scroll-bar frame for the work's row counts.
void make_frame(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    s32 rows = W::rows.get(c, w);
    u32 fr = L.at(c, L.sitem_frame);
    win_fill_frame(c, fr, {.layer = W::camera.get(c, w), .first = FRAME_PRIM, .x = WIN_X, .y = WIN_Y, .w = WIN_W,
                           .h = frame_h(rows), .bright = 255, .alpha = 255, .pri = WIN_PRI, .barY = BAR_Y,
                           .barH = BAR_H, .visible = rows, .total = W::total.get(c, w), .top = 0,
                           .f4 = L.at(c, L.sitem_frame_f4), .g4 = L.at(c, L.sitem_frame_g4)});
    sub_call(c, self, L, L.title_scroll_init, fr);
}

void input(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    using namespace bwin;
    s32 r = sub_call<s32>(c, self, L, L.pad2, w + W::list);
    if (r == PAD_DECIDE) {
        if (listed_use(c, L, W::top.get(c, w) + W::cursor.get(c, w)) == 0) {
            W::result.set(c, w, RESULT_PICKED);
            W::state.set(c, w, ST_STOPPED);
            sound(c, self, SND_DECIDE);
        } else {
            sound(c, self, SND_REFUSED);
        }
    } else if (r == PAD_CANCEL) {
        W::result.set(c, w, RESULT_CANCEL);
        W::state.set(c, w, ST_STOPPED);
        sound(c, self, SND_CANCEL);
    } else if (r == PAD_SORT) {
        W::state.set(c, w, ST_STOPPED);
        W::result.set(c, w, RESULT_SORT);
        sound(c, self, SND_DECIDE);
    }
}

// One frame's fade and cursor pulse; the colour level.
s32 fade(EeCtx* c, u32 w) {
    s32 level = W::fade.get(c, w);
    if (W::suspended.get(c, w) == 1) {
        level = level > 0 ? level - 1 : 0;
        W::anim.set(c, w, 32);
    } else {
        level = level < 4 ? level + 1 : 4;
        W::anim.set(c, w, (s8)((W::anim.get(c, w) + 1) & 63));
    }
    W::fade.set(c, w, (s8)level);
    return 128 + div_q(c, 127 * level, 4);
}

void colour(EeCtx* c, u32 self, s32 r, s32 g, s32 b) {
    call(c, self, addr_of::FSF_SetFontColor, (u32)r, (u32)g, (u32)b, 255u);
}
void focus(EeCtx* c, u32 self, s32 x, s32 y) { call(c, self, addr_of::FSF_MoveFocus, 1u, fpu_cvt_s(x), fpu_cvt_s(y)); }

// Cell k of the page (list cell i) on page row `row`.
void draw_cell(EeCtx* c, u32 self, const SubMenuLayout& L, s32 k, s32 i, s32 row, s32 l) {
    using namespace bwin;
    u32 prim = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, ICON_PRIM + k);
    u16 item = listed(c, L, i);
    u8 count = listed_count(c, L, i);
    if (!known_item(item) || count == 0) {
        prim_show(c, prim, false);
        return;
    }
    s32 col = i & 1;
    s32 cl = listed_use(c, L, i) == 0 ? l : div_q(c, l, 2);
    u32 rec = GlbItemRec::at(item);
    u32 entry = ld<u32>(c, L.at(c, L.sitem_icon_index) + 4 * (GlbItemRec::iconKind.get(c, rec) + (u32)ICON_OFFSET));
    PR::texture.set(c, prim, (s16)ld<u16>(c, L.at(c, L.sitem_icon_tex) + 4 * entry));
    {
        GuestFrame f(c, WINDrawReq::SIZE);
        win_fill_draw_req(c, f.addr(), {.part = L.at(c, L.sitem_icon_parts) + WINFT4Part::SIZE * (u32)k,
                                        .prim = ICON_PRIM + k, .cx = ICON_X, .cy = ICON_Y, .pri = ICON_PRI,
                                        .bright = cl, .alpha = 255, .scale = 1.0f});
        sub_call(c, self, L, L.draw_ft4, f.addr());
    }
    s32 y = ROW_TEXT_Y + ROW_H * row;
    colour(c, self, cl, cl, cl);
    focus(c, self, NAME_X[col], y);
    call(c, self, addr_of::FSF_Print, L.at(c, L.sitem_name_fmt), GlbItemRec::name.at(rec));
    call(c, self, addr_of::FSF_FlagOn, FLAG_NUMBER);
    call(c, self, addr_of::FSF_SetRegion, (u32)COUNT_X[col], (u32)COUNT_W, 1u);
    focus(c, self, COUNT_X[col], y);
    call(c, self, addr_of::FSF_PrintNum, (u32)count, PRINT_REGION);
    call(c, self, addr_of::FSF_SetRegion, 0u, 0u, 0u);
    call(c, self, addr_of::FSF_FlagOff, FLAG_NUMBER);
}

void draw(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w, s32 l) {
    using namespace bwin;
    call(c, self, addr_of::FSF_SetDispArea, (u32)WIN_X, (u32)WIN_Y, (u32)WIN_W, (u32)WIN_H, 0u);
    call(c, self, addr_of::FSF_SetFont, 1u);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    call(c, self, addr_of::FSF_SetPriority, (u32)TEXT_PRI);
    u32 previous = call<u32>(c, self, addr_of::FSF_ChangeCamera, (u32)W::camera.get(c, w));

    colour(c, self, l, l, l);
    focus(c, self, 30, 9);
    call(c, self, addr_of::FSF_Print, L.at(c, L.sitem_header1));
    colour(c, self, div_q(c, 94 * l, 255), div_q(c, 217 * l, 255), div_q(c, 146 * l, 255));
    focus(c, self, 239, 9);
    call(c, self, addr_of::FSF_Print, L.at(c, L.sitem_header2));
    colour(c, self, l, l, l);
    focus(c, self, 255, 9);
    call(c, self, addr_of::FSF_Print, L.at(c, L.sitem_header3));

    s32 top = W::top.get(c, w), cells = 2 * W::rows.get(c, w), row = 0;
    for (s32 k = 0; k < cells && k < CELLS; k++) {
        s32 i = top + k;
        draw_cell(c, self, L, k, i, row, l);
        if (i & 1) row++;
    }
    call(c, self, addr_of::FSF_ChangeCamera, previous);

    u32 fr = L.at(c, L.sitem_frame);
    WINFrame::bright.set(c, fr, l);
    WINFrame::top.set(c, fr, div_q(c, top, 2));
    sub_call(c, self, L, L.title_scroll_draw, fr);
    {
        GuestFrame f(c, WINDrawParam::SIZE);
        win_fill_draw_param(c, f.addr(), {.first = CURSOR_PRIM, .count = 1, .x = WIN_X, .y = WIN_Y, .w = WIN_W,
                                          .h = WIN_H, .bright = l, .alpha = 255, .pri = WIN_PRI,
                                          .g4 = L.at(c, L.sitem_cursor_g4), .kinds = L.at(c, L.sitem_kinds)});
        sub_call(c, self, L, L.win_draw, f.addr());
    }
    {
        GuestFrame f(c, WINCursorReq::SIZE);
        win_fill_cursor_req(c, f.addr(), {.x = WIN_X, .y = WIN_Y, .w = WIN_W, .h = WIN_H, .bright = l,
                                          .cursor = W::cursor.get(c, w), .pitch = ROW_H, .prim = CURSOR_PRIM,
                                          .phase = W::anim.get(c, w), .part = L.at(c, L.sitem_cursor_g4)});
        sub_call(c, self, L, L.draw_cursor2, f.addr());
    }
}

void hide_all(EeCtx* c, u32 self) {
    for (s32 n = CURSOR_PRIM; n <= LAST_PRIM; n++) bwin::show_prim(c, self, n, false);
    for (s32 n = FRAME_PRIM; n <= FRAME_LAST; n++) bwin::show_prim(c, self, n, false);
}

}  // namespace

void SUBGAMEN_SelectItemWinInit_body(EeCtx* c, const SubMenuLayout& L) { st<u32>(c, handle(c, L), 0); }

void SUBGAMEN_SelectItemWinRefreshForSort_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = work_of(c, L)) W::refresh.set(c, w, W::refresh.get(c, w) | REFRESH_SORT);
}

void SUBGAMEN_SelectItemWinRefreshForUse_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = work_of(c, L)) W::refresh.set(c, w, W::refresh.get(c, w) | REFRESH_USE);
}

// A new list is built from the inventory and placed at the remembered
// position while the cursor memory is on; an open list only runs again.
void SUBGAMEN_SelectItemWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SelectItemWinOpen);
    if (u32 w = work_of(c, L)) {
        W::result.set(c, w, NO_RESULT);
        W::state.set(c, w, ST_INPUT);
        return;
    }
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SUBGAMEN_SelectItemWinTask), WORK_SIZE, PRIORITY);
    st<u32>(c, handle(c, L), task);
    u32 w = bwin::task_work(c, task);
    W::fade.set(c, w, 4);
    W::state.set(c, w, ST_OPENED);
    W::anim.set(c, w, 0);
    W::suspended.set(c, w, 0);
    W::refresh.set(c, w, 0);
    W::result.set(c, w, NO_RESULT);
    W::camera.set(c, w, (s32)CAMERA);
    build_rows(c, self, L, w);
    s16 top = 0, cursor = 0;
    if (GlbCursorMemory.get(c) != 0) {
        std::tie(top, cursor) = corrected(c, self, L, w, GlbItemListTop.get(c), GlbItemListCursor.get(c));
        GlbItemListTop.set(c, top);
        GlbItemListCursor.set(c, cursor);
    }
    set_position(c, w, top, cursor);
}

void SUBGAMEN_SelectItemWinSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = work_of(c, L)) W::suspended.set(c, w, 1);
}

void SUBGAMEN_SelectItemWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = work_of(c, L);
    if (!w) return;
    W::result.set(c, w, NO_RESULT);
    W::state.set(c, w, ST_INPUT);
    W::suspended.set(c, w, 0);
}

void SUBGAMEN_SelectItemWinDispOff_body(EeCtx* c, const SubMenuLayout& L) {
    st<u8>(c, L.at(c, L.SelectItemWinDispOffFlag), 1);
    if (u32 w = work_of(c, L)) W::state.set(c, w, ST_STOPPED);
}

void SUBGAMEN_SelectItemWinDispOn_body(EeCtx* c, const SubMenuLayout& L) {
    st<u8>(c, L.at(c, L.SelectItemWinDispOffFlag), 0);
}

// The close request; the position is kept for the next opening while the
// cursor memory is on.
void SUBGAMEN_SelectItemWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = work_of(c, L);
    if (!w) return;
    W::state.set(c, w, ST_CLOSE);
    if (GlbCursorMemory.get(c) != 0) {
        GlbItemListTop.set(c, W::top.get(c, w));
        GlbItemListCursor.set(c, W::cursor.get(c, w));
    }
}

void SUBGAMEN_SelectItemWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    ret(c, ld<u32>(c, handle(c, L)) == 0 ? 1 : 0);
}

// (SelectItemWinInfo*): the result, the item under the cursor (65535 for
// an empty cell or one with no copies left) and the cursor's column.
void SUBGAMEN_SelectItemWinGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    u32 out = arg(c, 0);
    u32 w = work_of(c, L);
    if (!w) return;
    s32 i = W::top.get(c, w) + W::cursor.get(c, w);
    u16 item = listed(c, L, i);
    if (listed_count(c, L, i) == 0) item = NONE16;
    SelectItemWinInfo::result.set(c, out, W::result.get(c, w));
    SelectItemWinInfo::item.set(c, out, (s32)item);
    SelectItemWinInfo::column.set(c, out, W::cursor.get(c, w) & 1);
}

void SUBGAMEN_SelectItemWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SelectItemWinReset);
    u32 task = ld<u32>(c, handle(c, L));
    if (task == 0) return;
    if (W::state.get(c, bwin::task_work(c, task)) != ST_OPENED)
        sub_call(c, self, L, L.SUBGAMEN_SelectItemWinDrawDataUnlink);
    call(c, self, addr_of::SYS_DelTask, task);
    st<u32>(c, handle(c, L), 0);
}

// After a use: the usable items' counts read again and every entry's use
// checked again; the rows stay (an item used up stays as an empty cell).
void SUBGAMEN_SelectItemWinRecheckUse_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SelectItemWinRecheckUse);
    u32 w = work_of(c, L);
    if (!w) return;
    s32 n = W::entries.get(c, w);
    for (s32 k = 0; k < n && (u32)k < LIST_SIZE; k++) {
        u16 item = listed(c, L, k);
        bool known = known_item(item);
        if (known && GlbItemRec::itemClass.get(c, GlbItemRec::at(item)) == CLASS_USABLE)
            st<u8>(c, count_at(c, L, (u32)k), GlbInventoryNum.get(c, item));
        s8 use = -1;
        if (known && listed_count(c, L, k) != 0)
            use = (s8)sub_call<s32>(c, self, L, L.SubWinNaibu_ItemUseChk, (u32)item);
        st<s8>(c, use_at(c, L, (u32)k), use);
        preempt(c);
    }
}

// The frame (prims 1051-1061) and the cursor bar and cell icons
// (1062-1088).
void SUBGAMEN_SelectItemWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SelectItemWinDrawInit);
    u32 w = work_of(c, L);
    if (!w) return;
    make_frame(c, self, L, w);
    GuestFrame f(c, WINDrawInfo::SIZE);
    win_fill_draw_info(c, f.addr(), {.layer = (s32)CAMERA, .first = CURSOR_PRIM, .w = WIN_W, .h = WIN_H,
                                     .count = PARTS, .kinds = L.at(c, L.sitem_kinds), .uv = L.at(c, L.sitem_uv),
                                     .f4 = 0, .g4 = L.at(c, L.sitem_cursor_g4),
                                     .ft4 = L.at(c, L.sitem_icon_parts), .gt4 = 0});
    sub_call(c, self, L, L.draw_init, f.addr());
}

void SUBGAMEN_SelectItemWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SUBGAMEN_SelectItemWinTask);
    u32 w = bwin::task_work(c, task);
    u8 state = W::state.get(c, w);
    if (state == ST_OPENED) {
        sub_call(c, self, L, L.SUBGAMEN_SelectItemWinDrawInit);
        W::state.set(c, w, ST_INPUT);
    } else if (state == ST_INPUT) {
        input(c, self, L, w);
    }
    if (W::state.get(c, w) == ST_CLOSE) {
        sub_call(c, self, L, L.SUBGAMEN_SelectItemWinReset);
        return;
    }
    // Requests are carried out while hidden too.
    if (W::refresh.get(c, w) & REFRESH_SORT) {
        sub_call(c, self, L, L.SUBGAMEN_SelectItemWinRemakeList);
        W::refresh.set(c, w, W::refresh.get(c, w) & ~REFRESH_SORT);
    }
    if (W::refresh.get(c, w) & REFRESH_USE) {
        sub_call(c, self, L, L.SUBGAMEN_SelectItemWinRecheckUse);
        W::refresh.set(c, w, W::refresh.get(c, w) & ~REFRESH_USE);
    }
    s32 l = fade(c, w);
    if (hidden(c, L)) return hide_all(c, self);
    draw(c, self, L, w, l);
}

void SUBGAMEN_SelectItemWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SelectItemWinDrawDataUnlink);
    for (s32 n = FRAME_PRIM; n <= LAST_PRIM; n++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, n);
}

// After a sort: the rows built again from the reordered inventory, the
// frame made again for the new row counts, the icons hidden until drawn,
// and the position corrected onto the new list (the remembered position is
// not touched).
void SUBGAMEN_SelectItemWinRemakeList_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SelectItemWinRemakeList);
    u32 w = work_of(c, L);
    if (!w) return;
    W::entries.set(c, w, 0);
    build_rows(c, self, L, w);
    for (s32 n = FRAME_PRIM; n <= FRAME_LAST; n++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, n);
    make_frame(c, self, L, w);
    for (s32 k = 0; k < CELLS; k++) bwin::show_prim(c, self, ICON_PRIM + k, false);
    auto [top, cursor] = corrected(c, self, L, w, W::top.get(c, w), W::cursor.get(c, w));
    set_position(c, w, top, cursor);
}

// (item): the copies of a unit part fitted on the party members' units and
// the stocked units.
void SUBGAMEN_SelectItemGetPartsUseNum_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    u16 item = arg<u16>(c, 0);
    u32 n = 0;
    for (u32 m = 0; m < GlbPartyMemberRec::COUNT; m++) {
        u8 ch = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(m));
        if (ch == 0xFF) continue;
        if (!GlbVrekRec::has(ch)) {
            log_once(said_chara, "the character of a party member", ch);
            continue;
        }
        u32 rec = GlbVrekRec::at(ch);
        for (u32 p = 0; p < PART_SLOTS; p++)
            if (GlbVrekRec::parts.get(c, rec, p) == item) n++;
    }
    for (u32 s = 0; s < GlbStockVrekRec::COUNT; s++) {
        u32 rec = GlbStockVrekRec::at(s);
        if (GlbStockVrekRec::parts.get(c, rec, 0) == NONE16) continue;
        for (u32 p = 0; p < PART_SLOTS; p++)
            if (GlbStockVrekRec::parts.get(c, rec, p) == item) n++;
        preempt(c);
    }
    ret(c, n);
}

SUBMENU_REGISTER(item_select_list, "the item selection list window", item_select_list_funcs);

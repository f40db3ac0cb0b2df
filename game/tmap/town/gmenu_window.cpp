// The game-system menu's list window: the exchange list (items for ECAP
// points) or the material list (items that build units), each ending with
// an exit row, up to eight rows shown, chosen with the pad through the
// window toolkit's list input.
#include "game/common/window_kit/win_common.h"
#include "game/dll_main_calls.h"
#include "game/fmap/fmap.h"
#include "game/tmap/town/town_layout.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_task.h"
#include "game/tmap/town/town_records.h"

namespace {
using W = GMENU_Work;
using Prim = ::B3D2DPrim;

// Runs a one-task window. Opening registers the task, fills the shared list arrays and sets up the
// prims; after that the task's runs read the pad, fade, and draw from those arrays. A window
// starts OPENED and its first run moves it to INPUT, or to HELD if it is already suspended. A
// decision or cancel stores a result and goes to HELD, where it stays until the caller resumes or
// closes the window. CLOSING makes the next run delete the task and clear the cell that marks the
// window as open.
constexpr u8 OPENED = 0, INPUT = 1, HELD = 2, CLOSING = 4;
constexpr u8 KIND_MATERIAL = 0, KIND_EXCHANGE = 1;
constexpr s32 NONE = -1, DECIDED = 1, CANCELLED = 2;
constexpr u32 PRIORITY = 254, CAMERA = 3;
// Brightness level 4 is full and 0 is the dimmed level of a suspended window; the blink phase runs
// 0 to 63 and is parked at 32 while suspended.
constexpr s32 FULL_STEP = 4, BLINK_HELD = 32, BLINK_PERIOD = 64;

// The list: 40 rows of three parallel arrays.
constexpr u32 LIST_ROWS = 40, VISIBLE = 8, MATERIALS_MAX = 39;
// These stand in the item array where an item number would be, so code must test for them before
// looking up an item record.
constexpr u16 EXIT_ROW = 0xFFFF, EMPTY_ROW = 0xFFFE;
// A row is seven 4-byte entries, each a 16-bit item followed by its 16-bit cost: 7 * 4 = 28 bytes.
constexpr u32 EXCHANGE_ENTRIES = 7, EXCHANGE_ROW_SIZE = 28;
constexpr u16 ECAP_ITEM = 891, CORE_ITEM = 892;
constexpr u8 MATERIAL_KIND = 7;
// A material row can be chosen from a count of 50 up; an exchange row is dimmed when the player
// already holds 99 of the item.
constexpr s32 CHOOSABLE = 50, FULL_COUNT = 99;

// Availability: event variable 6 in 186..188 makes every row but item 910
// and the exit row unavailable.
constexpr u32 AVAIL_VAR = 6, AVAIL_FROM = 186, AVAIL_TO = 188, AVAIL_ITEM = 910;

// The window's place and prims.
constexpr s32 LEFT = 8, TOP = 56, HEIGHT = 246, ROW_H = 24, TEXT_Y = 39;
// The ranges follow one another: scroll window 743 to 753, cursor 754, icons 755 to 762. The nine
// frame parts start at 754 too, so they cover the cursor and icon prims. Moving one range means
// moving the others and LAST_PRIM.
constexpr s32 SCROLL_PRIM = 743, SCROLL_PRIMS = 11, CURSOR_PRIM = 754, ICON_PRIM = 755, ICON_PRIMS = 8;
constexpr s32 LAST_PRIM = 762, FRAME_PARTS = 9, GOURAUD_PART = 30, ICON_RECORD = 16, ICON_INDEX_BASE = 12;
constexpr u32 TEXT_PRIORITY = 132, ROW_PRIORITY = 130, NUMBER_FLAG = 0x8000, NUMBER_FORMAT = 0x4000;
constexpr u16 DISPLAY_BIT = 1;
constexpr u32 SND_DECIDE = 253, SND_CANCEL = 254, SND_REFUSE = 255;

// The scroll window's record (the scroll form of the normal window).
struct Scroll {
    // Sixteen 4-byte fields in one shared record. GMENU_ScrollWinInit fills all of it; the task
    // then rewrites only top and bright before each draw.
    static constexpr Field<s32> layer{0}, first{4}, x{8}, y{12}, w{16}, h{20}, bright{24}, alpha{28}, pri{32};
    static constexpr Field<s32> barY{36}, barH{40}, rows{44}, entries{48}, top{52};
    static constexpr Field<u32> partsA{56}, partsB{60};
};
// The icon part update's request (32 bytes).
struct IconReq {
    static constexpr Field<u32> record{0};
    static constexpr Field<s32> prim{4}, x{8}, y{12}, pri{16}, bright{20}, alpha{24};
    static constexpr Field<float> scale{28};
    static constexpr u32 SIZE = 32;
};

// The cell holds the window's task record, or 0 when no window is open. The work is reached
// through it, so callers of work() need an open window.
u32 task_cell(EeCtx* c, const TownLayout& L) { return L.at(c, L.GMENU_TaskRec); }
u32 work(EeCtx* c, const TownLayout& L) { return SYS_TaskRec::work.get(c, ld<u32>(c, task_cell(c, L))); }

// The count is read as a signed byte.
s32 held(EeCtx* c, u32 item) { return (s8)GlbInventoryNum.get(c, item); }
s32 width(EeCtx* c, const TownLayout& L, u32 w) {
    return ld<s16>(c, L.at(c, L.GMENU_WidthTable) + 2 * W::kind.get(c, w));
}
// Takes 24 off the full height for each row short of eight: 3 rows give 246 - 5 * 24 = 126, and 8
// rows give 246.
s32 list_height(EeCtx* c, u32 w) { return HEIGHT - (s32)(VISIBLE - W::rows.get(c, w)) * ROW_H; }
u32 gouraud(EeCtx* c, const TownLayout& L, u32 w) {
    return L.at(c, L.GMENU_GouraudParts) + GOURAUD_PART * W::kind.get(c, w);
}
// Maps the fade level to a colour: 0 gives 128, 2 gives 128 + 254 / 4 = 191, and 4 gives 255.
s32 brightness(s32 level) { return 128 + (level * 127) / 4; }
// The grade text of a material's count.
u32 grade(s32 count) {
    // Counts below 50 share grade 0, which are also the rows that cannot be chosen. From 50 to 89
    // each ten is a grade, so 75 gives 7 - 4 = 3; 90 to 98 is 5, and 99 or more is 6.
    if (count < 50) return 0;
    if (count >= 99) return 6;
    if (count >= 90) return 5;
    return (u32)(count / 10 - 4);
}

// A view of the three shared arrays: a 16-bit item, an 8-bit value (material count or ECAP cost)
// and an 8-bit flag, 1 when the row can be chosen. GMENU_WinUpdate writes them; drawing, input and
// GMENU_WinGetInfo read them.
struct List {
    EeCtx* c;
    const TownLayout& L;
    u32 item_at(u32 r) const { return L.at(c, L.GMENU_ListItem) + 2 * r; }
    u32 value_at(u32 r) const { return L.at(c, L.GMENU_ListValue) + r; }
    u32 flag_at(u32 r) const { return L.at(c, L.GMENU_ListFlag) + r; }
    u16 item(u32 r) const { return ld<u16>(c, item_at(r)); }
    u8 value(u32 r) const { return ld<u8>(c, value_at(r)); }
    u8 flag(u32 r) const { return ld<u8>(c, flag_at(r)); }
    // Leaves the value byte alone, so a row that shows a number needs its value stored separately.
    void put(u32 r, u16 item, u8 flag) const { st<u16>(c, item_at(r), item), st<u8>(c, flag_at(r), flag); }
};

// (menu number, item): the ECAP cost of the item in the menu's exchange
// row, 0 when the row does not hold it.
void GMENU_GetNeedECAP_body(EeCtx* c, const TownLayout& L) {
    s32 menu = arg<s32>(c, 0);
    u16 item = arg<u16>(c, 1);
    // The menu number picks a byte that in turn picks the exchange row, so several menus can share
    // one row. The number is not range checked here.
    u32 row = L.at(c, L.GMENU_ExchangeTable) + EXCHANGE_ROW_SIZE * ld<u8>(c, L.at(c, L.GMENU_MenuRow) + (u32)menu);
    for (u32 e = 0; e < EXCHANGE_ENTRIES; e++)
        if (ld<u16>(c, row + 4 * e) == item) return ret(c, (u32)ld<u16>(c, row + 4 * e + 2));
    ret(c, 0u);
}

// (menu number): opens the window (replacing an open one): the exchange
// list for a number of 0 or more, else the material list.
void GMENU_WinOpen_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.GMENU_WinOpen);
    s32 menu = arg<s32>(c, 0);
    // There is a single task cell, so an open window has to be deleted before its record is
    // overwritten; otherwise its task could no longer be reached.
    if (ld<u32>(c, task_cell(c, L)) != 0) call(c, self, L.at(c, L.GMENU_WinDelete));
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.GMENU_WinTask), W::SIZE, PRIORITY);
    // Must be stored before the update and scroll setup below, since both find the work through
    // this cell.
    st<u32>(c, task_cell(c, L), rec);
    u32 w = SYS_TaskRec::work.get(c, rec);
    W::state.set(c, w, OPENED);
    W::suspended.set(c, w, 0);
    W::blink.set(c, w, 0);
    // Cleared ahead of GMENU_WinUpdate, which sets it again, so the first drawing run sets the
    // scroll window up once more.
    W::changed.set(c, w, 0);
    W::kind.set(c, w, menu >= 0 ? KIND_EXCHANGE : KIND_MATERIAL);
    W::bright.set(c, w, FULL_STEP);
    W::menuNo.set(c, w, (s8)menu);
    W::display.set(c, w, 1);
    W::prevTop.set(c, w, 0), W::top.set(c, w, 0), W::prevCursor.set(c, w, 0), W::cursor.set(c, w, 0);
    W::result.set(c, w, NONE);
    W::camera.set(c, w, (s32)CAMERA);
    // Has to come before the scroll setup and list_height(), which use the row and entry counts it
    // works out. It also reads kind, menuNo, top and cursor, so those are set above.
    call(c, self, L.at(c, L.GMENU_WinUpdate));
    call(c, self, L.at(c, L.GMENU_ScrollWinInit));
    GuestFrame f(c, WINDrawInfo::SIZE);
    u32 d = f.addr();
    WINDrawInfo::layer.set(c, d, (s32)CAMERA);
    WINDrawInfo::first.set(c, d, CURSOR_PRIM);
    WINDrawInfo::w.set(c, d, width(c, L, w));
    WINDrawInfo::h.set(c, d, list_height(c, w));
    WINDrawInfo::count.set(c, d, FRAME_PARTS);
    WINDrawInfo::kinds.set(c, d, L.at(c, L.GMENU_PartKinds));
    WINDrawInfo::uv.set(c, d, L.at(c, L.GMENU_UVTable));
    WINDrawInfo::f4.set(c, d, 0);
    WINDrawInfo::g4.set(c, d, gouraud(c, L, w));
    WINDrawInfo::ft4.set(c, d, L.at(c, L.GMENU_TexturedParts));
    WINDrawInfo::gt4.set(c, d, 0);
    call(c, self, L.call_target(c, L.GMENU_WinOpen_DrawInit_jal), d);
}

void GMENU_WinSuspendON_body(EeCtx* c, const TownLayout& L) {
    u32 w = work(c, L);
    // A window still OPENED keeps that state; the task's first run sees the suspended mark and
    // moves it to HELD itself.
    if (W::state.get(c, w) != OPENED) W::state.set(c, w, HELD);
    W::suspended.set(c, w, 1);
}
void GMENU_WinSuspendOFF_body(EeCtx* c, const TownLayout& L) {
    u32 w = work(c, L);
    // Resuming wipes the last answer, so the caller must read it with GMENU_WinGetInfo first.
    W::result.set(c, w, NONE);
    W::state.set(c, w, INPUT);
    W::suspended.set(c, w, 0);
}
// The task draws the rows only when this is 1 and hides the prims only when it is 0.
void GMENU_WinDispON_OFF_body(EeCtx* c, const TownLayout& L) { W::display.set(c, work(c, L), arg<u8>(c, 0)); }
// Only marks the window; the task deletes itself on its next run, and GMENU_WinIsEnd reports 1
// from then on.
void GMENU_WinClose_body(EeCtx* c, const TownLayout& L) { W::state.set(c, work(c, L), CLOSING); }
void GMENU_WinIsEnd_body(EeCtx* c, const TownLayout& L) { ret(c, ld<u32>(c, task_cell(c, L)) == 0 ? 1u : 0u); }

// (three s32): the result, the item under the cursor and whether it can be
// had now (-1 not).
void GMENU_WinGetInfo_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.GMENU_WinGetInfo);
    u32 out = arg(c, 0);
    u32 w = work(c, L);
    List list{c, L};
    // The cursor counts from the first visible row, so the list row is top plus cursor. The exit
    // row comes back as 0xFFFF and the empty row as 0xFFFE.
    u32 item = list.item((u32)(W::top.get(c, w) + W::cursor.get(c, w)));
    st<s32>(c, out, W::result.get(c, w));
    st<u32>(c, out + 4, item);
    u32 v = call<u32>(c, self, dll_main_calls.EvtGetHensu, AVAIL_VAR);
    // The list flags and the dimming do not take this event check into account, so a caller has to
    // look at the third word even after a decision.
    bool closed = v >= AVAIL_FROM && v <= AVAIL_TO && item != AVAIL_ITEM && item != EXIT_ROW;
    st<s32>(c, out + 8, closed ? -1 : 0);
}

// Rebuilds the list from the inventory (materials) or the menu's exchange
// row, keeps top and cursor inside it and has the task redo the scroll
// window.
void GMENU_WinUpdate_body(EeCtx* c, const TownLayout& L) {
    u32 w = work(c, L);
    List list{c, L};
    u32 n = 0;
    if (W::kind.get(c, w) == KIND_MATERIAL) {
        // Stops at 39 materials so that the exit row still fits in the 40-row arrays.
        for (u32 s = 0; s < GLB_ITEMS && n < MATERIALS_MAX; s++) {
            u16 i = GlbInventoryItem.get(c, s);
            if (i == 0xFFFF) continue;
            u32 rec = GlbItemRec::at(i);
            // The class test goes first because the record's index is used to look up a use-item
            // record only for class 0 items.
            if (GlbItemRec::itemClass.get(c, rec) != 0) continue;
            if (GlbUseItemRec::itemKind.get(c, GlbUseItemRec::at(GlbItemRec::index.get(c, rec))) != MATERIAL_KIND) continue;
            s32 count = held(c, i);
            if (i == ECAP_ITEM || i == CORE_ITEM || count == 0) continue;
            // A count of 49 gives a dimmed row and 50 one that can be chosen.
            list.put(n, i, count >= CHOOSABLE ? 1 : 0);
            st<u8>(c, list.value_at(n), (u8)count);
            n++;
        }
        // With no materials the list still gets a line, flagged 0 so that deciding on it is
        // refused; with the exit row it has two entries.
        if (n == 0) list.put(n++, EMPTY_ROW, 0);
    } else {
        u32 r = ld<u8>(c, L.at(c, L.GMENU_MenuRow) + (u32)(s32)W::menuNo.get(c, w));
        u32 row = L.at(c, L.GMENU_ExchangeTable) + EXCHANGE_ROW_SIZE * r;
        for (u32 e = 0; e < EXCHANGE_ENTRIES; e++) {
            u16 item = ld<u16>(c, row + 4 * e);
            // An item of 0xFFFF ends a row that has fewer than seven entries.
            if (item == 0xFFFF) break;
            list.put(n, item, held(c, item) == FULL_COUNT ? 0 : 1);
            st<u8>(c, list.value_at(n), (u8)ld<u16>(c, row + 4 * e + 2));
            n++;
        }
    }
    // Flagged 1 so that the exit can be chosen whatever the other rows are.
    list.put(n, EXIT_ROW, 1);
    s16 entries = (s16)(n + 1);
    // Clears the rows after the exit, so nothing from a longer earlier list remains there.
    for (u32 r = n + 1; r < LIST_ROWS; r++) list.put(r, EXIT_ROW, 0), st<u8>(c, list.value_at(r), 0);
    s16 rows = entries <= (s16)VISIBLE ? entries : (s16)VISIBLE;
    W::rows.set(c, w, rows);
    W::entries.set(c, w, entries);
    // Pulls the view back when the list has shrunk: with top 4, 8 rows and 9 entries, 4 + 8 is
    // past 9, so top becomes 1. The previous top is set to the same value.
    if (W::top.get(c, w) + rows > entries) {
        W::top.set(c, w, (s16)(entries - rows));
        W::prevTop.set(c, w, (s16)(entries - rows));
    }
    // Keeps the cursor on a visible row: cursor 5 with 3 rows left becomes 2. With the step above,
    // top plus cursor stays below the entry count.
    if (W::cursor.get(c, w) > rows - 1) {
        W::cursor.set(c, w, (s16)(rows - 1));
        W::prevCursor.set(c, w, (s16)(rows - 1));
    }
    // The prims are not touched here; the task's next drawing run sees this mark, unlinks the
    // scroll prims and sets them up again.
    W::changed.set(c, w, 1);
    ret(c, 1u);
}

// Carries what the drawing helpers share: the context, the layout, the calling function's address
// and the window's work.
struct Draw {
    EeCtx* c;
    const TownLayout& L;
    u32 self, w;
    void at(s32 x, s32 y) const { call(c, self, addr_of::FSF_MoveFocus, 1u, fpu_cvt_s(x), fpu_cvt_s(y)); }
    void colour(s32 b) const { call(c, self, addr_of::FSF_SetFontColor, b, b, b, 255u); }
    void print(u32 text) const { vcall(c, self, addr_of::FSF_Print, text); }
    u32 text(const Off& table, u32 i) const { return ld<u32>(c, L.at(c, table) + 4 * i); }
    void name(u16 item) const {
        vcall(c, self, addr_of::FSF_Print, L.at(c, L.GMENU_NameFormat), GlbItemRec::name.at(GlbItemRec::at(item)));
    }
    void headers(s32 x0, s32 x1) const {
        u32 k = W::kind.get(c, w);
        // The table holds two header texts for each kind: 0 and 1 for materials, 2 and 3 for the
        // exchange list.
        at(x0, 9), print(text(L.GMENU_HeaderTexts, 2 * k));
        at(x1, 9), print(text(L.GMENU_HeaderTexts, 2 * k + 1));
    }
    void hide(s32 prim) const {
        u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, prim);
        // Clears only the display bit and keeps the prim's other flags.
        Prim::flags.set(c, p, (u16)(Prim::flags.get(c, p) & ~DISPLAY_BIT));
    }
};

void draw_exchange(const Draw& d, s32 b) {
    EeCtx* c = d.c;
    const TownLayout& L = d.L;
    List list{c, L};
    call(c, d.self, addr_of::FSF_SetPriority, TEXT_PRIORITY);
    d.colour(b);
    d.headers(12, 196);
    call(c, d.self, addr_of::FSF_SetPriority, ROW_PRIORITY);
    // Hides all eight icons first, so that a list with fewer rows does not leave old icons behind.
    for (s32 p = ICON_PRIM; p < ICON_PRIM + ICON_PRIMS; p++) d.hide(p);
    s32 top = W::top.get(c, d.w), rows = W::rows.get(c, d.w);
    s32 s = 0;
    // Stops before the last visible row, taken to be the exit. That holds because at most seven
    // entries plus the exit fit in eight rows, so this list never scrolls. An exchange row with
    // more entries would need the per-row test that draw_materials uses.
    for (; s < rows - 1; s++) {
        u32 e = (u32)(top + s);
        u16 item = list.item(e);
        // A row that cannot be chosen is drawn at half brightness, 255 becoming 127.
        s32 row_b = list.flag(e) == 1 ? b : b / 2;
        d.colour(row_b);
        u32 prim = call<u32>(c, d.self, addr_of::B3D_Get2DDrawPrim, ICON_PRIM + s);
        // Two lookups: the item's icon kind plus 12 picks an icon number, and that number picks a
        // 4-byte row whose first 16 bits are the texture.
        u32 icon = ld<u32>(c, L.at(c, L.GMENU_IconIndex) + 4 * (GlbItemRec::iconKind.get(c, GlbItemRec::at(item)) + ICON_INDEX_BASE));
        Prim::texture.set(c, prim, ld<s16>(c, L.at(c, L.GMENU_IconRows) + 4 * icon));
        {
            GuestFrame f(c, IconReq::SIZE);
            u32 q = f.addr();
            // Position, priority and scale are the same for all rows; the icon's own 16-byte
            // record, prim, texture and brightness are what differ.
            IconReq::record.set(c, q, L.at(c, L.GMENU_IconRecords) + ICON_RECORD * (u32)s);
            IconReq::prim.set(c, q, ICON_PRIM + s);
            IconReq::x.set(c, q, ld<s16>(c, L.at(c, L.GMENU_IconXTable) + 2 * W::kind.get(c, d.w)) / 2 + 8);
            IconReq::y.set(c, q, 179);
            IconReq::pri.set(c, q, 129);
            IconReq::bright.set(c, q, row_b);
            IconReq::alpha.set(c, q, 255);
            IconReq::scale.set(c, q, 1.0f);
            call(c, d.self, L.call_target(c, L.GMENU_WinTask_IconUpdate_jal), q);
        }
        s32 y = TEXT_Y + ROW_H * s;
        d.at(35, y);
        d.name(item);
        // The number flag and region apply to the cost only and are undone after it, before the
        // next row's name is printed.
        call(c, d.self, addr_of::FSF_FlagOn, NUMBER_FLAG);
        call(c, d.self, addr_of::FSF_SetRegion, 232, 30, 1u);
        d.at(232, y);
        call(c, d.self, addr_of::FSF_PrintNum, (u32)list.value(e), NUMBER_FORMAT);
        call(c, d.self, addr_of::FSF_SetRegion, 0u, 0u, 0u);
        call(c, d.self, addr_of::FSF_FlagOff, NUMBER_FLAG);
    }
    d.colour(b);
    // After the loop s is rows - 1, which places the exit text on the last line.
    d.at(35, TEXT_Y + ROW_H * s);
    d.print(L.at(c, L.GMENU_ExitText));
}

void draw_materials(const Draw& d, s32 b) {
    EeCtx* c = d.c;
    const TownLayout& L = d.L;
    List list{c, L};
    call(c, d.self, addr_of::FSF_SetPriority, TEXT_PRIORITY);
    d.colour(b);
    d.headers(9, 163);
    s32 top = W::top.get(c, d.w), rows = W::rows.get(c, d.w);
    for (s32 s = 0; s < rows; s++) {
        u32 e = (u32)(top + s);
        u16 item = list.item(e);
        d.colour(list.flag(e) == 1 ? b : b / 2);
        s32 y = TEXT_Y + ROW_H * s;
        d.at(4, y);
        // The list can scroll, so the exit may be on any visible line or on none. It and the empty
        // row are handled before d.name(), because their values are not item numbers.
        if (item == EXIT_ROW) {
            d.print(L.at(c, L.GMENU_ExitText));
            continue;
        }
        if (item == EMPTY_ROW) {
            d.print(L.at(c, L.GMENU_EmptyText));
            continue;
        }
        d.name(item);
        u8 count = list.value(e);
        call(c, d.self, addr_of::FSF_SetRegion, 178, 14, 1u);
        d.at(178, y);
        call(c, d.self, addr_of::FSF_PrintNum, (u32)count, NUMBER_FORMAT);
        call(c, d.self, addr_of::FSF_SetRegion, 0u, 0u, 0u);
        d.at(203, y);
        d.print(d.text(L.GMENU_GradeTexts, grade(count)));
    }
}

// The list input while taking input: a decision on a row that can be
// chosen, a refusal buzz on a dimmed one, or a cancel.
void take_input(const Draw& d) {
    EeCtx* c = d.c;
    u32 w = d.w;
    s32 r = call<s32>(c, d.self, d.L.call_target(c, d.L.GMENU_WinTask_PadNyuryoku1_jal), w + W::list);
    if (r == 1) {
        u32 e = (u32)(W::top.get(c, w) + W::cursor.get(c, w));
        // A dimmed row leaves the state at INPUT and the result untouched, so the player can go on
        // choosing.
        if (List{c, d.L}.flag(e) == 1) {
            // HELD stops the task reading the pad, so the answer stays as it is until
            // GMENU_WinSuspendOFF clears it.
            W::result.set(c, w, DECIDED), W::state.set(c, w, HELD);
            call(c, d.self, addr_of::SNDDRV_StartSound, SND_DECIDE);
        } else {
            call(c, d.self, addr_of::SNDDRV_StartSound, SND_REFUSE);
        }
    } else if (r == 2) {
        W::result.set(c, w, CANCELLED), W::state.set(c, w, HELD);
        call(c, d.self, addr_of::SNDDRV_StartSound, SND_CANCEL);
    }
}

void GMENU_WinTask_body(EeCtx* c, const TownLayout& L) {
    Draw d{c, L, L.at(c, L.GMENU_WinTask), SYS_TaskRec::work.get(c, arg(c, 0))};
    u32 w = d.w;
    switch (W::state.get(c, w)) {
    case INPUT: take_input(d); break;
    // The first run only changes state, so the pad is not read until the run after it.
    case OPENED: W::state.set(c, w, W::suspended.get(c, w) ? HELD : INPUT); break;
    // Returns at once, since the task has been deleted and the rest of the run would still use its
    // work.
    case CLOSING: return call(c, d.self, L.at(c, L.GMENU_WinDelete));
    default: break;
    }
    // The level moves one step a run, so a full fade between 255 and 128 takes four runs.
    // Suspending halfway turns the fade round from the level it has reached.
    s8 level = W::bright.get(c, w);
    if (W::suspended.get(c, w)) {
        if (level > 0) level--;
        W::blink.set(c, w, BLINK_HELD);
    } else {
        if (level < FULL_STEP) level++;
        W::blink.set(c, w, (s8)((W::blink.get(c, w) + 1) % BLINK_PERIOD));
    }
    W::bright.set(c, w, level);
    s32 b = brightness(level);
    s32 wd = width(c, L, w);

    call(c, d.self, addr_of::FSF_SetDispArea, LEFT, TOP, wd, HEIGHT, 0u);
    call(c, d.self, addr_of::FSF_SetFont, 1u);
    call(c, d.self, addr_of::FSF_SetCanning, -1);
    // The earlier camera is kept and put back at the end, so other text drawing is not left on
    // this window's camera.
    u32 old_camera = call<u32>(c, d.self, addr_of::FSF_ChangeCamera, W::camera.get(c, w));
    if (W::display.get(c, w) == 1) {
        if (W::kind.get(c, w) == KIND_EXCHANGE)
            draw_exchange(d, b);
        else
            draw_materials(d, b);
    }
    if (W::changed.get(c, w) == 1) {
        // The old scroll prims are unlinked before the setup links new ones, and this must happen
        // before the scroll draw below, which uses the refilled record.
        for (s32 p = SCROLL_PRIM; p < SCROLL_PRIM + SCROLL_PRIMS; p++)
            call(c, d.self, addr_of::B3D_UnLink2DDrawPrim, p);
        call(c, d.self, L.at(c, L.GMENU_ScrollWinInit));
        W::changed.set(c, w, 0);
    }
    u32 sc = L.at(c, L.GMENU_ScrollWin);
    // Written after the setup above, which resets top to 0.
    Scroll::top.set(c, sc, W::top.get(c, w));
    Scroll::bright.set(c, sc, b);
    call(c, d.self, L.call_target(c, L.GMENU_WinTask_ScrollDraw_jal), sc);
    {
        GuestFrame f(c, WINDrawParam::SIZE);
        u32 p = f.addr();
        WINDrawParam::first.set(c, p, CURSOR_PRIM);
        WINDrawParam::count.set(c, p, 1);
        WINDrawParam::x.set(c, p, LEFT), WINDrawParam::y.set(c, p, TOP);
        WINDrawParam::w.set(c, p, wd), WINDrawParam::h.set(c, p, HEIGHT);
        WINDrawParam::bright.set(c, p, b), WINDrawParam::alpha.set(c, p, 255), WINDrawParam::pri.set(c, p, 128);
        WINDrawParam::f4.set(c, p, 0);
        WINDrawParam::g4.set(c, p, gouraud(c, L, w));
        WINDrawParam::ft4.set(c, p, 0), WINDrawParam::gt4.set(c, p, 0), WINDrawParam::uv.set(c, p, 0);
        WINDrawParam::kinds.set(c, p, L.at(c, L.GMENU_FramePartData));
        call(c, d.self, L.call_target(c, L.GMENU_WinTask_Draw_jal), p);
    }
    {
        GuestFrame f(c, WINCursorReq::SIZE);
        u32 q = f.addr();
        WINCursorReq::x.set(c, q, LEFT), WINCursorReq::y.set(c, q, TOP);
        // Width and height go in by offset, in the two words at 8 and 12.
        st<s32>(c, q + 8, wd);
        st<s32>(c, q + 12, list_height(c, w));
        WINCursorReq::bright.set(c, q, b);
        WINCursorReq::cursor.set(c, q, W::cursor.get(c, w));
        WINCursorReq::pitch.set(c, q, ROW_H);
        WINCursorReq::prim.set(c, q, CURSOR_PRIM);
        WINCursorReq::phase.set(c, q, W::blink.get(c, w));
        WINCursorReq::part.set(c, q, gouraud(c, L, w));
        call(c, d.self, L.call_target(c, L.GMENU_WinTask_DrawCursor1_jal), q);
    }
    // The frame, cursor and scroll draws above run whatever the display setting is, so hiding has
    // to come after them. Only frame parts of kind 1 or 2 are hidden here; the scroll window has
    // its own call.
    if (W::display.get(c, w) == 0) {
        for (s32 p = 0; p < FRAME_PARTS; p++) {
            u8 kind = ld<u8>(c, L.at(c, L.GMENU_PartKinds) + (u32)p);
            if (kind == 1 || kind == 2) d.hide(CURSOR_PRIM + p);
        }
        call(c, d.self, L.call_target(c, L.GMENU_WinTask_ScrollOff_jal), sc, 0u);
    }
    call(c, d.self, addr_of::FSF_ChangeCamera, old_camera);
}

// Fills the scroll window's record for the list as it is and sets it up.
void GMENU_ScrollWinInit_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.GMENU_ScrollWinInit);
    // Reads the row and entry counts from the work, so GMENU_WinUpdate must have run since the
    // window was opened.
    u32 w = work(c, L);
    u32 sc = L.at(c, L.GMENU_ScrollWin);
    Scroll::layer.set(c, sc, W::camera.get(c, w));
    Scroll::first.set(c, sc, SCROLL_PRIM);
    Scroll::x.set(c, sc, LEFT), Scroll::y.set(c, sc, TOP);
    Scroll::w.set(c, sc, width(c, L, w));
    Scroll::h.set(c, sc, list_height(c, w));
    Scroll::bright.set(c, sc, 255), Scroll::alpha.set(c, sc, 255), Scroll::pri.set(c, sc, 128);
    Scroll::barY.set(c, sc, 39), Scroll::barH.set(c, sc, 182);
    Scroll::rows.set(c, sc, W::rows.get(c, w));
    Scroll::entries.set(c, sc, W::entries.get(c, w));
    // A starting value only; the task writes the real top before it draws the scroll window.
    Scroll::top.set(c, sc, 0);
    Scroll::partsA.set(c, sc, L.at(c, L.GMENU_ScrollPartsA));
    Scroll::partsB.set(c, sc, L.at(c, L.GMENU_ScrollPartsB));
    call(c, self, L.call_target(c, L.GMENU_ScrollWinInit_ScrollDrawInit_jal), sc);
}

void GMENU_WinDelete_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.GMENU_WinDelete);
    // Runs through 762 inclusive, taking in the scroll, cursor, frame and icon prims, 20 in all.
    for (s32 p = SCROLL_PRIM; p <= LAST_PRIM; p++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, p);
    call(c, self, addr_of::SYS_DelTask, ld<u32>(c, task_cell(c, L)));
    // Cleared last, because the delete call above still needs the record's address. From here
    // GMENU_WinIsEnd returns 1 and a new window can be opened without a delete.
    st<u32>(c, task_cell(c, L), 0);
}

// Ties each layout address to its body. The bodies also call one another through these addresses,
// as GMENU_WinOpen does with GMENU_WinUpdate, and not by C++ name.
template <const TownLayout& L>
constexpr LayoutFunc gmenu_window_funcs[] = {
    {&L.GMENU_GetNeedECAP, 88, layout_entry<L, GMENU_GetNeedECAP_body>},
    {&L.GMENU_WinOpen, 352, layout_entry<L, GMENU_WinOpen_body>},
    {&L.GMENU_WinSuspendON, 40, layout_entry<L, GMENU_WinSuspendON_body>},
    {&L.GMENU_WinSuspendOFF, 36, layout_entry<L, GMENU_WinSuspendOFF_body>},
    {&L.GMENU_WinDispON_OFF, 20, layout_entry<L, GMENU_WinDispON_OFF_body>},
    {&L.GMENU_WinClose, 24, layout_entry<L, GMENU_WinClose_body>},
    {&L.GMENU_WinIsEnd, 16, layout_entry<L, GMENU_WinIsEnd_body>},
    {&L.GMENU_WinGetInfo, 144, layout_entry<L, GMENU_WinGetInfo_body>},
    {&L.GMENU_WinUpdate, 792, layout_entry<L, GMENU_WinUpdate_body>},
    {&L.GMENU_WinTask, 2536, layout_entry<L, GMENU_WinTask_body>},
    {&L.GMENU_ScrollWinInit, 224, layout_entry<L, GMENU_ScrollWinInit_body>},
    {&L.GMENU_WinDelete, 80, layout_entry<L, GMENU_WinDelete_body>},
};
}  // namespace

TOWN_GMENU_REGISTER(gmenu_window, "the game-system menu window", gmenu_window_funcs);

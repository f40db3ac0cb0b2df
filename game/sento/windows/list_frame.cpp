// The shared frame of the four battle selection lists: the Open's reuse or
// replacement of a kind's list, the per-frame task, and the text frame and
// icons of their drawing.
#include "game/sento/windows/list_frame.h"

using PR = ::B3D2DPrim;

namespace sellist {

namespace {
// The per-kind records of the engine's tables.
constexpr u32 ID_ROW = 2 * ENTRIES, USE_ROW = 4 * ENTRIES, WIN_REC = 14, WIN_PRIORITY = 13;
// Two of a kind's 18 parts come before the icons, so slots 0 to 15 take parts 2 to 17 and end
// exactly where the next kind's parts begin.
constexpr u32 FT4_PARTS_PER_KIND = 18;
constexpr u32 WORK_BYTES = Work::SIZE;
constexpr u16 REGION_NUMBER = 1, PRINT_IN_REGION = 0x4000;
constexpr u32 TEXT_FONT = 1, TEXT_PRIORITY_ABOVE = 3;
constexpr s32 TEXT_SPACING = -1;

// The value is read as signed before halving, and the division drops the fraction: 481 gives 240,
// while 0x8000 and above give a negative half.
s32 half16(u16 v) { return (s32)(s16)v / 2; }
}  // namespace

u32 ids(EeCtx* c, const BattleWinLayout& L, u8 kind) { return L.at(c, L.SELLIST_IdTbl) + ID_ROW * kind; }
u32 uses(EeCtx* c, const BattleWinLayout& L, u8 kind) { return L.at(c, L.SELLIST_UseTbl) + USE_ROW * kind; }
s32 first_prim(EeCtx* c, const BattleWinLayout& L, u8 kind) {
    return ld<s32>(c, L.at(c, L.SELLIST_PrimTbl) + 4 * (u32)kind);
}
// The priority is the last byte of a 14-byte record, so kind 1 reads offset 27.
u8 base_priority(EeCtx* c, const BattleWinLayout& L, u8 kind) {
    return ld<u8>(c, L.at(c, L.SELLIST_WinTbl) + WIN_REC * kind + WIN_PRIORITY);
}

// A return of 0 means the list was revived, and the caller must stop there without refilling the
// tables. Otherwise the caller fills the entries, calls set_rows and finishes with open_end.
u32 open_begin(EeCtx* c, u32 self, const BattleWinLayout& L, u8 kind, u8 unit, const Off& task_row) {
    u32 slot = L.at(c, L.SELLIST_TaskTbl) + 4 * (u32)kind;
    if (u32 task = ld<u32>(c, slot)) {
        u32 w = bwin::task_work(c, task);
        // The same unit's list comes back as it was: entries, usability and
        // cursor stay.
        if (Work::unit.get(c, w) == unit) {
            // Going straight to choosing skips the opened state, so run_task does not stamp
            // lastTick again for a revived list.
            Work::result.set(c, w, -1);
            Work::state.set(c, w, STATE_CHOOSING);
            return 0;
        }
        // The old list goes first, because the kind has a single handle slot and the registration
        // below overwrites it.
        bwin_call(c, self, L, L.SELLIST_Release, (u32)kind);
    }
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, task_row), WORK_BYTES, TASK_PRIORITY);
    st<u32>(c, slot, task);
    u32 w = bwin::task_work(c, task);
    Work::kind.set(c, w, kind);
    Work::unit.set(c, w, unit);
    return w;
}

void open_end(EeCtx* c, u32 self, const BattleWinLayout& L, u32 work, u8 kind, u8 unit) {
    bwin_call(c, self, L, L.SELLIST_InitCursor, work, (u32)kind, (u32)unit);
    bwin_call(c, self, L, L.SELLIST_LinkWindow, (u32)kind);
}

// With the item list's 8-row limit, 17 entries make 9 rows of which 8 are visible.
void set_rows(EeCtx* c, u32 work, s32 rows, s32 max_rows) {
    // A list without entries still has its one (empty) row: the engine
    // divides by the row count.
    if (rows < 1) rows = 1;
    Work::rowCount.set(c, work, rows);
    Work::visRows.set(c, work, rows < max_rows ? rows : max_rows);
}

// The state is read once for the input choice, so the frame that starts an opened list takes no
// input. It is read again after the animation, so a list ended by either step is released in that
// same frame and not drawn.
void run_task(EeCtx* c, u32 self, const BattleWinLayout& L, u32 task, const Off& input_row, const Off& draw_row) {
    u32 w = bwin::task_work(c, task);
    u8 state = Work::state.get(c, w);
    if (state == STATE_CHOOSING) {
        bwin_call(c, self, L, input_row, w);
    } else if (state == STATE_OPENED) {
        Work::state.set(c, w, STATE_CHOOSING);
        Work::lastTick.set(c, w, bwin::vsync_cnt(c, self));
    }
    bwin_call(c, self, L, L.SELLIST_UpdateAnim, w);
    // An ended list releases its prims and its task, and with it this work.
    if (Work::state.get(c, w) == STATE_ENDED) bwin_call(c, self, L, L.SELLIST_Release, (u32)Work::kind.get(c, w));
    else bwin_call(c, self, L, draw_row, w);
}

// Each call needs a matching end_text, since the text camera stays switched until then. A caller
// that draws nothing must return before this call, as the item list does when it is not shown.
TextFrame begin_text(EeCtx* c, u32 self, const BattleWinLayout& L, u32 work, std::initializer_list<Heading> heads) {
    TextFrame t{};
    t.b = bwin::light_bright(Work::bright.get(c, work));
    t.half = t.b / 2;
    t.a = bwin::open_alpha(Work::fade.get(c, work));
    u8 kind = Work::kind.get(c, work);
    u16 width = Work::width.get(c, work), height = Work::height.get(c, work);
    // Position is cut to 16 bits and zero-extended, so an x of -8 is passed as 65528.
    call(c, self, addr_of::FSF_SetDispArea, (u32)(u16)Work::x.get(c, work), (u32)(u16)Work::y.get(c, work), (u32)width,
         (u32)height, 0u);
    call(c, self, addr_of::FSF_SetFont, TEXT_FONT);
    call(c, self, addr_of::FSF_SetCanning, TEXT_SPACING);
    call(c, self, addr_of::FSF_SetPriority, (u32)(base_priority(c, L, kind) + TEXT_PRIORITY_ABOVE));
    // The first two values are half the display area's size, its middle.
    call(c, self, addr_of::FSF_SetScale, half16(width), half16(height), 1.0f);
    t.prev_camera = call<u32>(c, self, addr_of::FSF_ChangeCamera, (u32)Work::camera.get(c, work));
    call(c, self, addr_of::FSF_SetFontColor, (u32)t.b, (u32)t.b, (u32)t.b, (u32)t.a);
    for (const Heading& h : heads) {
        focus(c, self, h.x, HEADING_Y);
        call(c, self, addr_of::FSF_Print, L.at(c, *h.text));
    }
    return t;
}

void end_text(EeCtx* c, u32 self, const TextFrame& t) { call(c, self, addr_of::FSF_ChangeCamera, t.prev_camera); }

// Only brightness differs; alpha stays that of the list. The colour remains set afterwards, so
// every entry has to set its own before printing.
void entry_colour(EeCtx* c, u32 self, const TextFrame& t, bool usable) {
    u32 g = (u32)(usable ? t.b : t.half);
    call(c, self, addr_of::FSF_SetFontColor, g, g, g, (u32)t.a);
}

void focus(EeCtx* c, u32 self, s32 x, s32 y) { call(c, self, addr_of::FSF_MoveFocus, 1u, (float)x, (float)y); }

void print_num(EeCtx* c, u32 self, s32 x, s32 width, s32 y, s32 value) {
    call(c, self, addr_of::FSF_SetRegion, x, (u32)width, (u32)REGION_NUMBER);
    focus(c, self, x, y);
    call(c, self, addr_of::FSF_PrintNum, value, (u32)PRINT_IN_REGION);
    // Clearing the region keeps this number's column from applying to the next print.
    call(c, self, addr_of::FSF_SetRegion, 0u, 0u, 0u);
}

// The name goes in as the argument of the overlay's own name format, never
// as a format of its own.
void print_name(EeCtx* c, u32 self, const BattleWinLayout& L, u32 name) {
    call(c, self, addr_of::FSF_Print, L.at(c, L.SELLIST_NameFmt), name);
}

// Row 0 is at 42 and row 7 at 42 + 24 * 7 = 210.
s32 row_y(s32 row) { return ROW_Y + ROW_PITCH * row; }

void hide_icon(EeCtx* c, u32 self, const BattleWinLayout& L, u8 kind, s32 slot) {
    s32 n = first_prim(c, L, kind) + (s32)ICON_SLOT0 + slot;
    if (u32 prim = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n)) prim_show(c, prim, false);
}

void draw_icon(EeCtx* c, u32 self, const BattleWinLayout& L, u32 work, s32 slot, bool usable, const TextFrame& t,
               bool keep, s16 texture) {
    u8 kind = Work::kind.get(c, work);
    s32 n = first_prim(c, L, kind) + (s32)ICON_SLOT0 + slot;
    // For the item list (kind 1), slot 3 uses part 18 + 2 + 3 = 23.
    u32 part = L.at(c, L.SELLIST_FT4PartTbl) + WINFT4Part::SIZE * (FT4_PARTS_PER_KIND * kind + ICON_PART0 + (u32)slot);
    GuestFrame f(c, WINDrawReq::SIZE);
    u32 req = f.addr();
    // The request is centred on the window: x 16 with width 480 gives a cx of 256.
    win_fill_draw_req(c, req, {.part = part, .prim = n,
                               .cx = Work::x.get(c, work) + half16(Work::width.get(c, work)),
                               .cy = Work::y.get(c, work) + half16(Work::height.get(c, work)),
                               .pri = (s32)base_priority(c, L, kind), .bright = usable ? t.b : t.half,
                               .alpha = t.a, .scale = 1.0f});
    // The texture is written to the prim before the draw call. With keep set, the prim's present
    // texture stays and the argument is ignored.
    if (!keep)
        if (u32 prim = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n)) PR::texture.set(c, prim, texture);
    bwin_call(c, self, L, L.draw_ft4, req);
}

// Entries are 4 bytes apart and only the first two bytes are read; n is not range-checked.
s16 icon_texture(EeCtx* c, const BattleWinLayout& L, u32 n) { return ld<s16>(c, L.at(c, L.SELLIST_IconTexTbl) + 4 * n); }

}  // namespace sellist

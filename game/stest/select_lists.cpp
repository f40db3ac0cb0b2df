// The selection lists of the test pages: a part, a piece, a stage, an enemy
// or one of eight options picked from a long run. A page calls its list
// once a frame while it is open; each call moves the cursor over a window
// of visible rows that scrolls over the entries (Up and Down on the repeat
// word, wrapping at an end only on a fresh press), pages by L1 and R1 where
// the list has them, draws the window, and on Cross or Circle (Cross first)
// stores the choice and answers 1.
//
// The window is kept in its range on every call (0 <= top <= the largest
// top, 0 <= row < the visible rows): the algorithm never leaves it, so this
// changes nothing for a list opened in range, and a list opened on a value
// outside it (a part of another kind, say) can no longer read past its
// entries.
#include "game/common/window_kit/win_common.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/glb_data.h"
#include "game/stest/stest_funcs.h"

namespace {

constexpr u16 PAD_L1 = 0x0004, PAD_R1 = 0x0008, PAD_CIRCLE = 0x0020, PAD_CROSS = 0x0040;
constexpr u32 NONE = 0xFFFF, ENTRIES = 100;
constexpr s32 ITEM_ROWS = 15, STAGE_ROWS = 12, STAGES = 55, TEKI_ROWS = 12, ENEMIES = 270, OPTIONS = 8;

// The list's window: its first visible entry and the cursor's row in it.
struct Window {
    s32 top, row;
};

struct Pad {
    u16 rep, trg;
};
Pad read_pad(EeCtx* c) { return {SYS_PadRep.get(c), SYS_PadTrg.get(c)}; }

void clamp_window(Window& w, s32 rows, s32 largest) {
    if (largest < 0) largest = 0;
    w.top = w.top < 0 ? 0 : w.top > largest ? largest : w.top;
    w.row = w.row < 0 ? 0 : w.row > rows - 1 ? rows - 1 : w.row;
}

// Up and Down over a window of `rows` rows whose top goes up to `largest`.
void move_cursor(Window& w, Pad p, s32 rows, s32 largest) {
    if (p.rep & PAD_UP) {
        w.row--;
        if (w.top < 1) {
            if (w.row < 0) w = (p.trg & PAD_UP) ? Window{largest, rows - 1} : Window{0, 0};
        } else if (w.row < 1) {
            w = {w.top - 1, 1};
        }
    } else if (p.rep & PAD_DOWN) {
        w.row++;
        if (w.top < largest) {
            if (w.row >= rows - 1) w = {w.top + 1, rows - 2};
        } else if (w.row >= rows) {
            w = (p.trg & PAD_DOWN) ? Window{0, 0} : Window{largest, rows - 1};
        }
    }
}

// L1 and R1: a page of `page` entries; the enemy list keeps its cursor off
// the window's edge row.
void page_keys(Window& w, Pad p, s32 rows, s32 largest, s32 page, bool enemy) {
    if (p.trg & PAD_R1) {
        w.top += page;
        if (w.top > largest) w = {largest, rows - 1};
        if (enemy && w.row == 0) w.row = 1;
    } else if (p.trg & PAD_L1) {
        w.top -= page;
        if (w.top < 0) w = {0, 0};
        if (enemy && w.row == rows - 1) w.row = rows - 2;
    }
}

// Cross stores `cross`, else Circle stores `circle`; 1 when the list closed.
bool closed(EeCtx* c, Pad p, u32 result, u32 cross, u32 circle) {
    if (p.trg & PAD_CROSS) return st<u32>(c, result, cross), true;
    if (p.trg & PAD_CIRCLE) return st<u32>(c, result, circle), true;
    return false;
}

float at_y(s32 first, s32 row) { return fpu_cvt_s(first + 16 * row); }
void move_focus(EeCtx* c, u32 self, s32 x, float y) { call(c, self, addr_of::FSF_MoveFocus, 1u, fpu_cvt_s(x), y); }
void white(EeCtx* c, u32 self) { call(c, self, addr_of::FSF_SetFontColor, 255u, 255u, 255u, 255u); }
void colour(EeCtx* c, u32 self, bool current) {
    call(c, self, addr_of::FSF_SetFontColor, current ? 0u : 255u, 255u, 255u, 255u);
}
void text_at(EeCtx* c, u32 self, s32 x, float y, u32 text) {
    move_focus(c, self, x, y);
    vcall(c, self, addr_of::FSF_Print, text);
}
// A format with a name; a name of 0 (no record) prints as an empty name,
// the format's own terminating zero.
void name_at(EeCtx* c, u32 self, s32 x, float y, u32 format, u32 name) {
    move_focus(c, self, x, y);
    if (!name) name = format + call<u32>(c, self, libc::strlen, format);
    vcall(c, self, addr_of::FSF_Print, format, name);
}
void help_lines(EeCtx* c, const StestLayout& L, u32 self, const Off* lines, u32 n, s32 first_y) {
    for (u32 i = 0; i < n; i++) text_at(c, self, 32, at_y(first_y, (s32)i), L.at(c, lines[i]));
}

u32 item_name(u32 n) { return n == NONE ? 0 : glb_record_at<GlbItemRec>(n, "test mode item"); }
u32 enemy_name(EeCtx* c, u32 e) {
    if (!glb_record_ok<GlbEnemyKindRec>(e, "test mode enemy")) return 0;
    return glb_record_at<GlbEnemyVrekRec>(GlbEnemyKindRec::vrekNo.get(c, GlbEnemyKindRec::at(e)), "test mode enemy unit");
}
// Entry n of a name table of `count` text addresses, 0 past it.
u32 table_name(EeCtx* c, u32 table, s32 n, s32 count) { return n >= 0 && n < count ? ld<u32>(c, table + 4u * (u32)n) : 0; }

// The window of the stage and enemy lists, from their top word and row
// half-word: kept in range, then moved by Up and Down; and its store.
Window table_window(EeCtx* c, u32 top_at, u32 row_at, Pad p, s32 rows, s32 largest) {
    Window w{ld<s32>(c, top_at), ld<s16>(c, row_at)};
    clamp_window(w, rows, largest);
    move_cursor(w, p, rows, largest);
    return w;
}
void store_table_window(EeCtx* c, u32 top_at, u32 row_at, Window w) {
    st<s32>(c, top_at, w.top);
    st<s16>(c, row_at, (s16)w.row);
}
// The heading of the stage and option lists: the title in the large font,
// then in the small one the current value's name and the fixed line below.
void table_heading(EeCtx* c, const StestLayout& L, u32 self, const Off& title, const Off& current_format,
                   u32 current_name, const Off& fixed) {
    stest_call(c, self, L, L.STST_PrintInit, 0u);
    text_at(c, self, 16, 32.0f, L.at(c, title));
    stest_call(c, self, L, L.STST_PrintInit, 1u);
    name_at(c, self, 32, 92.0f, L.at(c, current_format), current_name);
    text_at(c, self, 32, 108.0f, L.at(c, fixed));
}

// The parts and piece lists' common state and frame.
struct ItemList {
    const Off &entries, &count, &top, &row, &cursor, &format;
    const Off* help;
};

struct ItemWindow {
    u32 entries, top_at, row_at;
    s32 count, largest;
    Window w;
};
ItemWindow item_window(EeCtx* c, const StestLayout& L, const ItemList& s) {
    ItemWindow v{L.at(c, s.entries), L.at(c, s.top), L.at(c, s.row), ld<s8>(c, L.at(c, s.count)), 0, {}};
    if (v.count < 0) v.count = 0;
    if (v.count > (s32)ENTRIES) v.count = ENTRIES;
    v.largest = v.count - ITEM_ROWS;
    v.w = {ld<s16>(c, v.top_at), ld<s16>(c, v.row_at)};
    clamp_window(v.w, ITEM_ROWS, v.largest);
    return v;
}
void item_moves(EeCtx* c, ItemWindow& v, Pad p) {
    move_cursor(v.w, p, ITEM_ROWS, v.largest);
    page_keys(v.w, p, ITEM_ROWS, v.largest, ITEM_ROWS, false);
    clamp_window(v.w, ITEM_ROWS, v.largest);
    st<s16>(c, v.top_at, (s16)v.w.top);
    st<s16>(c, v.row_at, (s16)v.w.row);
}
u16 entry(EeCtx* c, const ItemWindow& v, s32 i) { return ld<u16>(c, v.entries + 2u * (u32)i); }
// The cursor mark and the 15 visible entries, the slot's current item in
// cyan, then white.
void item_rows(EeCtx* c, const StestLayout& L, u32 self, const ItemList& s, const ItemWindow& v, u32 current,
               bool mark_first) {
    if (mark_first) text_at(c, self, 314, at_y(92, v.w.row), L.at(c, s.cursor));
    u32 format = L.at(c, s.format);
    for (s32 i = 0; i < ITEM_ROWS; i++) {
        u16 n = entry(c, v, v.w.top + i);
        colour(c, self, n != NONE && n == current);
        name_at(c, self, 330, at_y(92, i), format, item_name(n));
    }
    white(c, self);
}
u32 item_choice(EeCtx* c, const ItemWindow& v) { return (u32)(s32)(s16)entry(c, v, v.w.top + v.w.row); }

}  // namespace

// (result, current item): the parts list that STST_MakePartsList filled.
void STST_SelectParts_body(EeCtx* c, const StestLayout& L) {
    u32 self = L.at(c, L.STST_SelectParts);
    u32 result = arg(c, 0), current = arg(c, 1);
    const ItemList s{L.StstPartsListEntries, L.StstPartsListCount, L.StstPartsListTop, L.StstPartsListRow,
                     L.StstPartsListCursor, L.StstPartsListFormat, L.StstPartsListHelp};
    Pad p = read_pad(c);
    ItemWindow v = item_window(c, L, s);
    item_moves(c, v, p);
    stest_call(c, self, L, L.STST_DrawPartsTitle);
    stest_call(c, self, L, L.STST_PrintInit, 1u);
    stest_call(c, self, L, L.STST_DrawPartsRows);
    item_rows(c, L, self, s, v, current, true);
    help_lines(c, L, self, s.help, 4, 352);
    ret(c, closed(c, p, result, NONE, item_choice(c, v)) ? 1 : 0);
}

// (result, current item): the piece list that STST_MakeSobiList filled.
void STST_SelectSobi_body(EeCtx* c, const StestLayout& L) {
    u32 self = L.at(c, L.STST_SelectSobi);
    u32 result = arg(c, 0), current = arg(c, 1);
    const ItemList s{L.StstSobiListEntries, L.StstSobiListCount, L.StstSobiListTop, L.StstSobiListRow,
                     L.StstSobiListCursor, L.StstSobiListFormat, L.StstSobiListHelp};
    Pad p = read_pad(c);
    ItemWindow v = item_window(c, L, s);
    item_moves(c, v, p);
    stest_call(c, self, L, L.STST_DrawSobiTitle);
    stest_call(c, self, L, L.STST_PrintInit, 1u);
    text_at(c, self, 314, at_y(92, v.w.row), L.at(c, s.cursor));
    stest_call(c, self, L, L.STST_DrawSobiRows);
    item_rows(c, L, self, s, v, current, false);
    if (closed(c, p, result, NONE, item_choice(c, v))) return ret(c, 1);
    white(c, self);
    help_lines(c, L, self, s.help, 4, 352);
    ret(c, 0);
}

// (result, current stage): stages 0-54, twelve rows from y 76.
void STST_SelectStage_body(EeCtx* c, const StestLayout& L) {
    u32 self = L.at(c, L.STST_SelectStage);
    u32 result = arg(c, 0);
    s32 current = arg<s32>(c, 1);
    u32 top_at = L.at(c, L.StstStageListTop), row_at = L.at(c, L.StstStageListRow);
    constexpr s32 LARGEST = STAGES - STAGE_ROWS;
    Pad p = read_pad(c);
    Window w = table_window(c, top_at, row_at, p, STAGE_ROWS, LARGEST);
    store_table_window(c, top_at, row_at, w);

    u32 names = L.at(c, L.StstStageNames);
    table_heading(c, L, self, L.StstStageListTitle, L.StstStageListCurrent, table_name(c, names, current, STAGES),
                  L.StstStageListFixed);
    text_at(c, self, 250, at_y(76, w.row), L.at(c, L.StstStageListCursor));
    u32 format = L.at(c, L.StstStageListFormat);
    for (s32 i = 0; i < STAGE_ROWS; i++) {
        colour(c, self, w.top + i == current);
        name_at(c, self, 266, at_y(76, i), format, table_name(c, names, w.top + i, STAGES));
    }
    white(c, self);
    help_lines(c, L, self, L.StstStageListHelp, 3, 368);
    ret(c, closed(c, p, result, (u32)-1, (u32)(w.top + w.row)) ? 1 : 0);
}

// (result, current enemy): enemies 0-269, twelve rows, pages of twelve.
// The calling page draws the title and the enemy rows; the list draws
// nothing in the frame it closes.
void STST_SelectTeki_body(EeCtx* c, const StestLayout& L) {
    u32 self = L.at(c, L.STST_SelectTeki);
    u32 result = arg(c, 0);
    s32 current = arg<s32>(c, 1);
    u32 top_at = L.at(c, L.StstTekiListTop), row_at = L.at(c, L.StstTekiListRow);
    constexpr s32 LARGEST = ENEMIES - TEKI_ROWS;
    Pad p = read_pad(c);
    Window w = table_window(c, top_at, row_at, p, TEKI_ROWS, LARGEST);
    page_keys(w, p, TEKI_ROWS, LARGEST, TEKI_ROWS, true);
    store_table_window(c, top_at, row_at, w);
    if (closed(c, p, result, NONE, (u32)(w.top + w.row))) return ret(c, 1);

    stest_call(c, self, L, L.STST_PrintInit, 1u);
    text_at(c, self, 314, at_y(92, w.row), L.at(c, L.StstTekiListCursor));
    u32 format = L.at(c, L.StstTekiListFormat);
    for (s32 i = 0; i < TEKI_ROWS; i++) {
        colour(c, self, w.top + i == current);
        name_at(c, self, 330, at_y(92, i), format, enemy_name(c, (u32)(w.top + i)));
    }
    white(c, self);
    help_lines(c, L, self, L.StstTekiListHelp, 4, 352);
    ret(c, 0);
}

// (result, current option): the eight options, all visible.
void STST_SelectOption_body(EeCtx* c, const StestLayout& L) {
    u32 self = L.at(c, L.STST_SelectOption);
    u32 result = arg(c, 0);
    s32 current = arg<s32>(c, 1);
    u32 row_at = L.at(c, L.StstOptionListRow);
    Pad p = read_pad(c);
    s32 row = ld<s16>(c, row_at);
    row = row < 0 ? 0 : row > OPTIONS - 1 ? OPTIONS - 1 : row;
    if (p.rep & PAD_UP) {
        if (--row < 0) row = (p.trg & PAD_UP) ? OPTIONS - 1 : 0;
    } else if (p.rep & PAD_DOWN) {
        if (++row >= OPTIONS) row = (p.trg & PAD_DOWN) ? 0 : OPTIONS - 1;
    }
    st<s16>(c, row_at, (s16)row);

    u32 names = L.at(c, L.StstOptionNames);
    table_heading(c, L, self, L.StstOptionListTitle, L.StstOptionListCurrent, table_name(c, names, current, OPTIONS),
                  L.StstOptionListFixed);
    text_at(c, self, 298, at_y(92, row), L.at(c, L.StstOptionListCursor));
    u32 format = L.at(c, L.StstOptionListFormat);
    for (s32 i = 0; i < OPTIONS; i++) {
        colour(c, self, i == current);
        name_at(c, self, 314, at_y(92, i), format, table_name(c, names, i, OPTIONS));
    }
    white(c, self);
    help_lines(c, L, self, L.StstOptionListHelp, 3, 368);
    ret(c, closed(c, p, result, (u32)-1, (u32)row) ? 1 : 0);
}

STEST_REGISTER(select_lists, "the selection lists", select_lists_funcs);

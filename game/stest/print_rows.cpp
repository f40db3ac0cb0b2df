// The text set-up, titles and row drawers of the battle test mode: the
// text state every page and list starts from (the whole screen, priority 1,
// white), the two title lines of the unit pages, and the rows that show
// what the unit being edited or the enemy group holds. None of them reads
// the pad or changes game data. An item, unit or enemy number that names
// no record of the global tables shows as none: the row's empty text where
// it has one, else its format with an empty name.
#include "game/common/window_kit/win_common.h"
#include "game/main/core/glb_data.h"
#include "game/stest/stest_funcs.h"

namespace {

constexpr u32 NONE = 0xFFFF;
constexpr float ROW_X = 32.0f;
constexpr u32 PAGES = 4;

// The y of row r: 92, then 16 pixels a row.
float row_y(u32 r) { return fpu_cvt_s(92 + 16 * (s32)r); }

void move_focus(EeCtx* c, u32 self, float x, float y) { call(c, self, addr_of::FSF_MoveFocus, 1u, x, y); }

// The terminating zero of a text: an empty name for a format that wants one.
u32 empty_name(EeCtx* c, u32 self, u32 text) { return text + call<u32>(c, self, libc::strlen, text); }

// The name text of item n, 0 when n names no item.
u32 item_name(u32 n) { return n == NONE ? 0 : glb_record_at<GlbItemRec>(n, "test mode item"); }

// The unit name of enemy e, 0 when e or its unit record names none.
u32 enemy_name(EeCtx* c, u32 e) {
    if (e == NONE || !glb_record_ok<GlbEnemyKindRec>(e, "test mode enemy")) return 0;
    return glb_record_at<GlbEnemyVrekRec>(GlbEnemyKindRec::vrekNo.get(c, GlbEnemyKindRec::at(e)), "test mode enemy unit");
}

// One row: its format with the name, or the empty text (0 where the row has
// none) when the value names nothing.
void name_row(EeCtx* c, u32 self, float y, u32 format, u32 empty, u32 name) {
    move_focus(c, self, ROW_X, y);
    if (name) vcall(c, self, addr_of::FSF_Print, format, name);
    else if (empty) vcall(c, self, addr_of::FSF_Print, empty);
    else vcall(c, self, addr_of::FSF_Print, format, empty_name(c, self, format));
}

void last_row(EeCtx* c, u32 self, float y, u32 text) {
    move_focus(c, self, ROW_X, y);
    vcall(c, self, addr_of::FSF_Print, text);
}

// The two title lines: the page's name and the selected slot's unit name,
// then the fixed line.
void draw_title(EeCtx* c, const StestLayout& L, u32 self, const Off& format, const Off& line) {
    stest_call(c, self, L, L.STST_PrintInit, 0u);
    s32 page = ld<s8>(c, L.at(c, L.StstPageByte));
    s32 slot = ld<s8>(c, L.at(c, L.StstSlotSel));
    u32 fmt = L.at(c, format);
    // A page byte outside the four pages, or a slot naming no unit, shows an
    // empty name.
    u32 page_name = page >= 0 && (u32)page < PAGES ? ld<u32>(c, L.at(c, L.StstPageNames) + 4u * (u32)page)
                                                    : empty_name(c, self, fmt);
    u32 unit = slot < 0 ? 0 : glb_record_at<GlbVrekRec>((u32)slot, "test mode unit");
    move_focus(c, self, 16.0f, 32.0f);
    vcall(c, self, addr_of::FSF_Print, fmt, page_name, unit ? unit : empty_name(c, self, fmt));
    move_focus(c, self, 16.0f, 54.0f);
    vcall(c, self, addr_of::FSF_Print, L.at(c, line));
}

}  // namespace

// (font): the text state of a test page: the font, the whole screen as the
// display area, priority 1, white.
void STST_PrintInit_body(EeCtx* c, const StestLayout& L) {
    u32 self = L.at(c, L.STST_PrintInit);
    u8 font = arg<u8>(c, 0);
    call(c, self, addr_of::FSF_SetFont, (u32)font);
    call(c, self, addr_of::FSF_SetDispArea, 0u, 0u, 512u, 448u, 0u);
    call(c, self, addr_of::FSF_SetPriority, 1u);
    call(c, self, addr_of::FSF_SetFontColor, 255u, 255u, 255u, 255u);
}

void STST_DrawPartsTitle_body(EeCtx* c, const StestLayout& L) {
    draw_title(c, L, L.at(c, L.STST_DrawPartsTitle), L.StstPartsTitle, L.StstPartsTitleLine);
}

void STST_DrawSobiTitle_body(EeCtx* c, const StestLayout& L) {
    draw_title(c, L, L.at(c, L.STST_DrawSobiTitle), L.StstSobiTitle, L.StstSobiTitleLine);
}

// The parts editor's ten rows (part slots 0-5, option slots 0-3) and its
// last row. Part slots 0, 3, 4 and 5 are never empty on the page and have no
// empty text.
void STST_DrawPartsRows_body(EeCtx* c, const StestLayout& L) {
    u32 self = L.at(c, L.STST_DrawPartsRows);
    // The empty text of each row, -1 where the row has none.
    constexpr s32 EMPTY_OF[10] = {-1, 0, 1, -1, -1, -1, 2, 3, 4, 5};
    u32 options = L.at(c, L.StstPartsOptions);
    for (u32 r = 0; r < 10; r++) {
        u32 v = r < 6 ? ld<u32>(c, L.at(c, L.StstPartsValue[r])) : ld<u32>(c, options + 4 * (r - 6));
        u32 empty = EMPTY_OF[r] < 0 ? 0 : L.at(c, L.StstPartsRowEmpty[EMPTY_OF[r]]);
        name_row(c, self, row_y(r), L.at(c, L.StstPartsRowFormat[r]), empty, item_name(v));
    }
    last_row(c, self, row_y(10), L.at(c, L.StstPartsRowLast));
}

// The piece editor's six rows and its last row.
void STST_DrawSobiRows_body(EeCtx* c, const StestLayout& L) {
    u32 self = L.at(c, L.STST_DrawSobiRows);
    for (u32 r = 0; r < 6; r++)
        name_row(c, self, row_y(r), L.at(c, L.StstSobiRowFormat[r]), L.at(c, L.StstSobiRowEmpty[r]),
                 item_name(ld<u32>(c, L.at(c, L.StstSobiValue[r]))));
    last_row(c, self, row_y(6), L.at(c, L.StstSobiRowLast));
}

// (flag): the five enemy rows, and the last row when flag is 1.
void STST_DrawTekiRows_body(EeCtx* c, const StestLayout& L) {
    u32 self = L.at(c, L.STST_DrawTekiRows);
    s32 flag = arg<s32>(c, 0);
    u32 enemies = L.at(c, L.StstEnemyArray);
    for (u32 r = 0; r < 5; r++)
        name_row(c, self, row_y(r), L.at(c, L.StstTekiRowFormat[r]), L.at(c, L.StstTekiRowEmpty[r]),
                 enemy_name(c, ld<u32>(c, enemies + 4 * r)));
    if (flag == 1) last_row(c, self, row_y(5), L.at(c, L.StstTekiRowLast));
}

STEST_REGISTER(print_rows, "the text set-up, titles and row drawers", print_rows_funcs);

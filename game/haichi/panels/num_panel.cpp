// The number entry panel: a title bar and below it a value row, a plain
// field followed by eight digit cells over which the number is printed,
// the cell of the selected digit in yellow. Row 0 of the row table holds
// the title and the mode: -1 the value counts tenths, 0 a whole number.
#include <algorithm>
#include <bit>
#include <string>

#include "game/haichi/panels/bodies_funcs.h"

namespace {
using namespace panel_body;

constexpr s16 MODE_TENTHS = -1, MODE_WHOLE = 0;
constexpr s32 ROW = 23, CELL = 9, DIGITS = 8;
constexpr u32 VALUE_TEXT = 32;  // bytes of the value text, its NUL included

// Formats one value (its 8-byte argument slot) with the image's format
// into the value text, cut to the buffer: at most 31 characters and the NUL.
void format_value(EeCtx* c, u32 buf, u32 fmt, u64 slot) {
    std::string s;
    {
        GuestFrame a(c, 8);
        st<u64>(c, a.addr(0), slot);
        s = libc_format(c, fmt, a.addr(0));
    }
    size_t n = std::min<size_t>(s.size(), VALUE_TEXT - 1);
    for (size_t i = 0; i < n; i++) st<u8>(c, buf + (u32)i, (u8)s[i]);
    st<u8>(c, buf + (u32)n, 0);
}
}  // namespace

void dispnumpanel_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.dispnumpanel), p = arg(c, 0);
    GuestFrame f(c, TEXT_STATE + 4 + VALUE_TEXT);
    u32 saved = f.addr(0), text = f.addr(TEXT_STATE + 4);
    begin_text(c, self, saved, 0);
    s32 w = EditPanel::width.get(c, p);
    s16 first = EditPanel::primfirst.get(c, p), cursor = EditPanel::cursor.get(c, p);
    u32 rows = EditPanel::rowtable.get(c, p);

    // The title bar.
    s32 left = EditPanel::posx.get(c, p), top = EditPanel::posy.get(c, p);
    s32 right = left + 18 * w + 2, bottom = top + ROW;
    u32 prim = get_prim(c, self, first);
    quad_place(c, prim, left, top, right, bottom);
    quad_colours(c, prim, TITLE, false);
    quad_finish(c, prim);
    text_focus(c, self, left, top);
    text_colour(c, self, false);
    vcall(c, self, addr_of::FSF_Print, row_text(c, rows, 0));

    // The plain field of the value row.
    top += ROW;
    bottom += ROW;
    right = left + CELL * w;
    prim = get_prim(c, self, first + 1);
    quad_place(c, prim, left, top, right, bottom);
    quad_colours(c, prim, PLAIN, false);
    quad_finish(c, prim);

    // The value over the digit cells. A mode other than tenths or a whole
    // number has no format: its value row shows no text.
    left = right;
    s32 value = EditPanel::value.get(c, p);
    s16 mode = row_number(c, rows, 0);
    if (mode == MODE_TENTHS)
        format_value(c, text, L.at(c, L.numtenthsformat), std::bit_cast<u64>(tenths(value)));
    else if (mode == MODE_WHOLE)
        format_value(c, text, L.at(c, L.numwholeformat), sext32((u32)value));
    else
        st<u8>(c, text, 0);
    text_focus(c, self, left, top);
    text_colour(c, self, false);
    vcall(c, self, addr_of::FSF_Print, text);

    // The digit cells: cell i shows digit position 7 - i.
    right = left + CELL;
    for (s32 i = 0; i < DIGITS; i++) {
        prim = get_prim(c, self, first + 2 + i);
        quad_place(c, prim, left, top, right, bottom);
        quad_colours(c, prim, cursor == DIGITS - 1 - i ? CURSOR : PLAIN, false);
        quad_finish(c, prim);
        left += CELL;
        right += CELL;
    }
    end_text(c, self, saved);
}

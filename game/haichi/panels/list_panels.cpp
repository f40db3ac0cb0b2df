// The titled list panels: a title row and a window of item rows, one
// shaded quad and one printed line each, the item under the cursor
// highlighted and a panel without the input dimmed. The title prints the
// edited map's number, each item its row's number. The two kinds differ in
// font and row height; the short-row kind's eighth item row also prints
// the area value of the loaded map.
#include "game/haichi/panels/bodies_funcs.h"

namespace {
using namespace panel_body;

struct ListKind {
    u32 font;
    s32 height;      // pixels per row
    bool area_row;   // the eighth item row prints the area value too
};
constexpr ListKind SHORT_ROWS{1, 17, true}, TALL_ROWS{0, 23, false};
constexpr s32 AREA_ROW = 8;

// The f32 at +40 of the loaded map's area record, truncated to an int and
// passed as its low 16 bits; 0 when there is no field task or no area.
s32 area_value(EeCtx* c, const HaichiLayout& L, u32 self) {
    u32 area = haichi_area(c, L, self);
    if (!area) return 0;
    return (s16)fpu_cvt_w(ld<float>(c, area + 40));
}

void draw_list(EeCtx* c, const HaichiLayout& L, u32 self, const ListKind& kind) {
    u32 p = arg(c, 0);
    GuestFrame f(c, TEXT_STATE);
    u32 saved = f.addr(0);
    begin_text(c, self, saved, kind.font);
    s32 left = EditPanel::posx.get(c, p), top = EditPanel::posy.get(c, p);
    s32 right = left + EditPanel::width.get(c, p) * 18 + 2, bottom = top + kind.height;
    bool dimmed = EditPanel::inactive.get(c, p) != 0;
    s16 rows = EditPanel::primcount.get(c, p), first = EditPanel::primfirst.get(c, p);
    s16 cursor = EditPanel::cursor.get(c, p), shown = EditPanel::top.get(c, p);
    u32 table = EditPanel::rowtable.get(c, p);
    s16 mapno = HaichiWork::curmapno.get(c, ld<u32>(c, L.at(c, L.haichiwork)));
    for (s16 r = 0; r < rows; r++) {
        text_focus(c, self, left, top);
        u32 prim = get_prim(c, self, first + r);
        quad_place(c, prim, left, top, right, bottom);
        quad_colours(c, prim, r == 0 ? TITLE : cursor == shown + r - 1 ? CURSOR : PLAIN, dimmed);
        text_colour(c, self, dimmed);
        if (r == 0) {
            vcall(c, self, addr_of::FSF_Print, row_text(c, table, 0), (s32)mapno);
        } else {
            s32 n = shown + r;
            u32 text = row_text(c, table, n);
            s32 number = row_number(c, table, n);
            if (kind.area_row && r == AREA_ROW)
                vcall(c, self, addr_of::FSF_Print, text, number, area_value(c, L, self));
            else vcall(c, self, addr_of::FSF_Print, text, number);
        }
        quad_finish(c, prim);
        top += kind.height;
        bottom += kind.height;
        preempt(c);
    }
    end_text(c, self, saved);
}
}  // namespace

void displistpanelarea_body(EeCtx* c, const HaichiLayout& L) {
    draw_list(c, L, L.at(c, L.displistpanelarea), SHORT_ROWS);
}
void displistpanel_body(EeCtx* c, const HaichiLayout& L) { draw_list(c, L, L.at(c, L.displistpanel), TALL_ROWS); }

// The bodies of all four panel kinds and the placement list.
HAICHI_REGISTER(panel_bodies, "the panel bodies", bodies_funcs);

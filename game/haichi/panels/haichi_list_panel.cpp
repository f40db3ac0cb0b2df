// The placement list panel: a title line and one line per entry of the
// placement table from `top` on, each line a shaded quad with its text.
// A line shows the entry's index and, for an entry in use, its label and
// its position x, y, z with one decimal (cut toward zero) and the label of
// the range its facing angle lies in. A line past the table's last entry
// prints nothing.
#include "game/haichi/panels/bodies_funcs.h"

namespace {
using namespace panel_body;
constexpr s32 ROW = 17;

// v cut to one decimal toward zero, in single precision, widened.
double one_decimal(float v) { return dp_widen(fpu_div(fpu_cvt_s(fpu_cvt_w(fpu_mul(v, 10.0f))), 10.0f)); }

void print_entry(EeCtx* c, const HaichiLayout& L, u32 self, s16 j) {
    vcall(c, self, addr_of::FSF_Print, L.at(c, L.hlistindexformat), (s32)j);
    u32 e = HaichiTable::entry(L.at(c, L.haichitbl), (u32)j);
    if (HaichiEntry::status.get(c, e) & HaichiEntry::EMPTY) return;
    u32 label = haichi_call<u32>(c, self, L, L.getnum2label, (s32)HaichiEntry::labelno.get(c, e));
    vcall(c, self, addr_of::FSF_Print, L.at(c, L.hlistlabelformat), label);
    double x = one_decimal(HaichiEntry::pos.get(c, e, 0)), y = one_decimal(HaichiEntry::pos.get(c, e, 1)),
           z = one_decimal(HaichiEntry::pos.get(c, e, 2));
    u32 facing = haichi_call<u32>(c, self, L, L.getflt2label, HaichiEntry::rot.get(c, e, 1));
    vcall(c, self, addr_of::FSF_Print, L.at(c, L.hlistvaluesformat), x, y, z, facing);
}
}  // namespace

void disphaichilist_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.disphaichilist), p = arg(c, 0);
    GuestFrame f(c, TEXT_STATE);
    u32 saved = f.addr(0);
    begin_text(c, self, saved, 1);
    s32 left = EditPanel::posx.get(c, p), top = EditPanel::posy.get(c, p);
    s32 right = left + 8 * EditPanel::width.get(c, p) + 1, bottom = top + ROW;
    bool dimmed = EditPanel::inactive.get(c, p) != 0;
    s16 lines = EditPanel::primcount.get(c, p), first = EditPanel::primfirst.get(c, p);
    s16 cursor = EditPanel::cursor.get(c, p), shown = EditPanel::top.get(c, p);
    for (s16 i = 0; i < lines; i++) {
        text_focus(c, self, left, top);
        u32 prim = get_prim(c, self, first + i);
        quad_place(c, prim, left, top, right, bottom);
        if (i == 0) {
            quad_colours(c, prim, TITLE, dimmed);
            text_colour(c, self, dimmed);
            u32 titles = ld<u32>(c, L.at(c, L.listtitlerows));
            s32 pick = ld<s16>(c, L.at(c, L.listtitleidx)) + 1;
            vcall(c, self, addr_of::FSF_Print, row_text(c, EditPanel::rowtable.get(c, p), 0),
                  row_text(c, titles, pick));
        } else {
            s16 j = (s16)(shown + i - 1);
            quad_colours(c, prim, cursor == j ? CURSOR : PLAIN, dimmed);
            text_colour(c, self, dimmed);
            // Only indexes of the table's entries are read and printed.
            if (j >= 0 && (u32)j < HaichiTable::ENTRIES) print_entry(c, L, self, j);
        }
        quad_finish(c, prim);
        top += ROW;
        bottom += ROW;
        preempt(c);
    }
    end_text(c, self, saved);
}

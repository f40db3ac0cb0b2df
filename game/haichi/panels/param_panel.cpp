// The parameter list panel: a title row and one row per parameter, each
// printing its parameter's current value straight from the value of that
// parameter's own panel (parampanels), so a changed value shows in the
// next frame. A parameter's display format comes from the image's
// 12-entry table, a jump to one of four format steps inside the body: its
// label text, a whole number, the text of a choice, or tenths. Parameters
// outside 1-12 show tenths.
//
// The format steps are entries of their own, reached by the table's jump,
// so the body keeps what lives across it in a frame it opens by hand: the
// caller's text state, the row rectangle and counter, the panel, the row's
// prim, text and parameter number. A step continues the drawing from
// there to the end, as the jump does.
#include "game/haichi/panels/bodies_funcs.h"

namespace {
using namespace panel_body;

using F = ParamFrame;
constexpr s32 ROW = 17;
constexpr u32 FORMATS = 12;
constexpr int FROM_ROW = -1;  // the loop's own entry, not a format step

u32 stack(EeCtx* c) { return c->r[R_SP].w[0]; }

// Parameter n's value: its panel's value. A number outside 1-12, or one
// without a panel, has none to show and shows 0.
s32 param_value(EeCtx* c, const HaichiLayout& L, s16 n) {
    if (n < 1 || n > (s16)FORMATS) return 0;
    u32 panel = ld<u32>(c, L.at(c, L.parampanels) + 4 * (u32)n);
    return panel ? EditPanel::value.get(c, panel) : 0;
}

// A format step: the row's text printed with the argument of its format.
void print_item(EeCtx* c, const HaichiLayout& L, u32 self, int step, u32 text, s16 n) {
    s32 v = param_value(c, L, n);
    switch (step) {
    case PARAM_LABEL:
        vcall(c, self, addr_of::FSF_Print, text, haichi_call<u32>(c, self, L, L.getnum2label, (s32)(s16)v));
        break;
    case PARAM_WHOLE:
        vcall(c, self, addr_of::FSF_Print, text, v);
        break;
    case PARAM_CHOICE: {
        // Choice v is row v + 1 of the choice table.
        u32 choices = ld<u32>(c, L.at(c, L.choicerows));
        vcall(c, self, addr_of::FSF_Print, text, row_text(c, choices, (s32)((u32)v + 1)));
        break;
    }
    default:
        vcall(c, self, addr_of::FSF_Print, text, tenths(v));
        break;
    }
}

void run(EeCtx* c, const HaichiLayout& L, int entry) {
    u32 self = L.at(c, L.dispparampanel);
    if (entry == FROM_ROW) {
        u32 p = arg(c, 0);
        sp_lower(c, F::SIZE);
        u32 fr = stack(c);
        F::panel.set(c, fr, p);
        begin_text(c, self, fr, 1);
        s32 left = EditPanel::posx.get(c, p), top = EditPanel::posy.get(c, p);
        F::left.set(c, fr, left);
        F::top.set(c, fr, top);
        F::right.set(c, fr, left + 8 * EditPanel::width.get(c, p) + 1);
        F::bottom.set(c, fr, top + ROW);
        F::row.set(c, fr, 0);
    }
    u32 fr = stack(c), p = F::panel.get(c, fr);
    const Off* steps[4] = {&L.param_label_step, &L.param_whole_step, &L.param_choice_step, &L.param_tenths_step};
    for (;;) {
        int step = entry;
        entry = FROM_ROW;
        bool item = step != FROM_ROW;
        if (step == FROM_ROW) {
            s16 i = F::row.get(c, fr);
            if (i >= EditPanel::primcount.get(c, p)) break;
            bool dimmed = EditPanel::inactive.get(c, p) != 0;
            s32 top = F::top.get(c, fr);
            text_focus(c, self, F::left.get(c, fr), top);
            u32 prim = get_prim(c, self, EditPanel::primfirst.get(c, p) + i);
            F::prim.set(c, fr, prim);
            quad_place(c, prim, F::left.get(c, fr), top, F::right.get(c, fr), F::bottom.get(c, fr));
            u32 rows = EditPanel::rowtable.get(c, p);
            if (i == 0) {
                quad_colours(c, prim, TITLE, dimmed);
                text_colour(c, self, dimmed);
                u32 titles = ld<u32>(c, L.at(c, L.titlerows));
                s32 pick = ld<s16>(c, L.at(c, L.titlecursor)) + 1;
                vcall(c, self, addr_of::FSF_Print, row_text(c, rows, 0), row_text(c, titles, pick),
                      ld<s32>(c, L.at(c, L.titlenumber)));
            } else {
                s32 shown = EditPanel::top.get(c, p);
                quad_colours(c, prim, EditPanel::cursor.get(c, p) == shown + i - 1 ? CURSOR : PLAIN, dimmed);
                text_colour(c, self, dimmed);
                s16 n = row_number(c, rows, shown + i);
                F::text.set(c, fr, row_text(c, rows, shown + i));
                F::number.set(c, fr, n);
                item = true;
                step = PARAM_TENTHS;
                if ((u16)(n - 1) < FORMATS) {
                    u32 to = jump_word(c, L.at(c, L.paramformats), (u16)(n - 1));
                    step = FROM_ROW;
                    for (int k = 0; k < 4; k++)
                        if (to == L.label(c, *steps[k])) step = k;
                    if (step == FROM_ROW) return jump(c, to);
                }
            }
        }
        if (item) print_item(c, L, self, step, F::text.get(c, fr), F::number.get(c, fr));
        quad_finish(c, F::prim.get(c, fr));
        F::top.set(c, fr, F::top.get(c, fr) + ROW);
        F::bottom.set(c, fr, F::bottom.get(c, fr) + ROW);
        F::row.set(c, fr, (s16)(F::row.get(c, fr) + 1));
        preempt(c);
    }
    end_text(c, self, fr);
    c->r[R_SP].d[0] = sext32(stack(c) + F::SIZE);
}
}  // namespace

void dispparampanel_body(EeCtx* c, const HaichiLayout& L) { run(c, L, FROM_ROW); }

template <int Step>
void dispparampanel_step_body(EeCtx* c, const HaichiLayout& L) {
    run(c, L, Step);
}
template void dispparampanel_step_body<PARAM_LABEL>(EeCtx*, const HaichiLayout&);
template void dispparampanel_step_body<PARAM_WHOLE>(EeCtx*, const HaichiLayout&);
template void dispparampanel_step_body<PARAM_CHOICE>(EeCtx*, const HaichiLayout&);
template void dispparampanel_step_body<PARAM_TENTHS>(EeCtx*, const HaichiLayout&);

// The technique and charge-attack lists: what a battle unit has learned,
// techniques two to a row with their TP cost, charge attacks one to a row
// with their charge cost, text only.
#include "game/sento/windows/list_frame.h"
#include "game/sento/windows/window_funcs.h"

using namespace sellist;

namespace {
// The slot counts size the clearing loop in collect, and the row counts go to set_rows. At two to
// a row, 28 techniques need 14 rows against 8, and 14 charge attacks need 14 rows against 9, so a
// full list is drawn in part, starting from Work::top.
constexpr u32 TECH_SLOTS = 28, CHARGE_SLOTS = 14;
constexpr s32 TECH_ROWS = 8, CHARGE_ROWS = 9;
// Indexed by entry & 1: even entries print at the left pair (31 and 206), odd ones at the right
// pair (271 and 446).
constexpr s32 TECH_NAME_X[2] = {31, 271}, TECH_COST_X[2] = {206, 446};
constexpr s32 CHARGE_NAME_X = 21, CHARGE_COST_X = 206, COST_W = 32;

// The kind's first `slots` entries emptied, the learned ones collected by
// `learned`, sorted by `sort` and judged by `usable_chk`; the entry count.
s32 collect(EeCtx* c, u32 self, const BattleWinLayout& L, u32 w, u8 kind, u8 unit, u32 slots, const Off& learned,
            const Off& sort, const Off& usable_chk) {
    u32 id_tbl = ids(c, L, kind), use_tbl = uses(c, L, kind);
    // Clearing comes first so that ids from an earlier opening do not linger past the new count.
    // The draw bodies recognise an unused slot by its EMPTY_ID alone and do not consult the count.
    for (u32 i = 0; i < slots; i++) {
        st<u16>(c, id_tbl + 2 * i, EMPTY_ID);
        st<u32>(c, use_tbl + 4 * i, 0);
    }
    // The call is given id_tbl to fill, and its result is taken as the number of ids; that number
    // bounds both the sort and the flag loop.
    s32 count = bwin_callw(c, self, L, learned, (u32)unit, id_tbl);
    Work::entries.set(c, w, count);
    // Sorting has to come before the usable checks: flags are stored by position and the sort is
    // handed the id table only, so flags written earlier would end up beside the wrong ids.
    bwin_call(c, self, L, sort, id_tbl, count);
    for (s32 i = 0; i < count; i++) {
        u16 id = ld<u16>(c, id_tbl + 2 * (u32)i);
        // The check answers 0 when the entry may be used and the flag is stored the other way
        // round: a result of 0 becomes 1, a result of 3 becomes 0.
        bool usable = bwin_callw(c, self, L, usable_chk, (u32)unit, (u32)id) == 0;
        st<u32>(c, use_tbl + 4 * (u32)i, usable ? 1u : 0u);
    }
    return count;
}
}  // namespace

// Opens the technique window for the unit in argument 0. The order matters: open_begin supplies
// the window record, collect fills the tables and the entry count, set_rows turns that count into
// rows, and open_end finishes the opening.
void SELLIST_TechnicOpen_body(EeCtx* c, const BattleWinLayout& L) {
    u8 unit = arg<u8>(c, 0);
    u32 self = L.at(c, L.SELLIST_TechnicOpen);
    u32 w = open_begin(c, self, L, KIND_TECHNIC, unit, L.SELLIST_TechnicTask);
    // Zero means there is no window record, so nothing more is collected or written here.
    if (!w) return;
    s32 count = collect(c, self, L, w, KIND_TECHNIC, unit, TECH_SLOTS, L.shutoku_tech_jal, L.technic_sort,
                        L.tech_shiyo_jal);
    // Rounded up so that an odd last technique still gets a row: 5 entries give (5 + 1) / 2 = 3
    // rows, 4 give 2, and 0 give 0.
    set_rows(c, w, add32(count, 1) / 2, TECH_ROWS);
    open_end(c, self, L, w, KIND_TECHNIC, unit);
}

// Supplies run_task with what is particular to this list: ListInput1 for the pad and the technique
// draw function. The charge list passes ListInput2 instead.
void SELLIST_TechnicTask_body(EeCtx* c, const BattleWinLayout& L) {
    u32 task = arg(c, 0);
    run_task(c, L.at(c, L.SELLIST_TechnicTask), L, task, L.SELLIST_ListInput1, L.SELLIST_TechnicDraw);
}

// Draws the cells from Work::top onwards, using the ids and flags that collect left in the
// technique tables.
void SELLIST_TechnicDraw_body(EeCtx* c, const BattleWinLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.SELLIST_TechnicDraw);
    bwin_call(c, self, L, L.SELLIST_DrawWindow, w);
    // The frame is drawn before this test, the text after it. Leaving here, ahead of begin_text,
    // means no text block is left without its end_text.
    if (Work::shown.get(c, w) == 0) return;
    TextFrame t = begin_text(c, self, L, w, {{31, &L.SELLIST_TechnicHead}});
    u32 id_tbl = ids(c, L, KIND_TECHNIC), use_tbl = uses(c, L, KIND_TECHNIC);
    // Work::top counts entries, not rows, and r is the screen row. It moves on after an odd entry:
    // with top 6, entries 6 and 7 are drawn on row 0, 8 and 9 on row 1.
    s32 first = Work::top.get(c, w), cells = 2 * Work::visRows.get(c, w), r = 0;
    for (s32 s = 0; s < cells; r += (first + s) & 1, s++) {
        u32 e = (u32)(first + s);
        u16 id = ld<u16>(c, id_tbl + 2 * e);
        // The skip still runs the loop's own step, so r stays right. It also keeps EMPTY_ID from
        // being used as an index into the technique records.
        if (id == EMPTY_ID) continue;
        bool usable = ld<u32>(c, use_tbl + 4 * e) == 1;
        u32 tech = GlbTechRec::at(id), col = e & 1;
        s32 y = row_y(r);
        entry_colour(c, self, t, usable);
        focus(c, self, TECH_NAME_X[col], y);
        print_name(c, self, L, tech);
        print_num(c, self, TECH_COST_X[col], COST_W, y, GlbTechRec::tpCost.get(c, tech));
    }
    // Empty cells continue rather than return, so each pass that began the text block reaches this
    // line.
    end_text(c, self, t);
}

// Same sequence as the technique list, but the count goes to set_rows unhalved because each charge
// attack has a row to itself.
void SELLIST_ChargeOpen_body(EeCtx* c, const BattleWinLayout& L) {
    u8 unit = arg<u8>(c, 0);
    u32 self = L.at(c, L.SELLIST_ChargeOpen);
    u32 w = open_begin(c, self, L, KIND_CHARGE, unit, L.SELLIST_ChargeTask);
    if (!w) return;
    s32 count = collect(c, self, L, w, KIND_CHARGE, unit, CHARGE_SLOTS, L.shutoku_charge_jal, L.bst_sort,
                        L.charge_shiyo_jal);
    set_rows(c, w, count, CHARGE_ROWS);
    open_end(c, self, L, w, KIND_CHARGE, unit);
}

// Pairs the charge draw function with ListInput2, the input that the weapon list, also one entry
// to a row, uses.
void SELLIST_ChargeTask_body(EeCtx* c, const BattleWinLayout& L) {
    u32 task = arg(c, 0);
    run_task(c, L.at(c, L.SELLIST_ChargeTask), L, task, L.SELLIST_ListInput2, L.SELLIST_ChargeDraw);
}

// Like the technique draw, but with a heading over each column and one entry per row, so the row r
// is simply the distance from Work::top.
void SELLIST_ChargeDraw_body(EeCtx* c, const BattleWinLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.SELLIST_ChargeDraw);
    bwin_call(c, self, L, L.SELLIST_DrawWindow, w);
    if (Work::shown.get(c, w) == 0) return;
    TextFrame t = begin_text(c, self, L, w, {{31, &L.SELLIST_ChargeHeadName}, {221, &L.SELLIST_ChargeHeadCost}});
    u32 id_tbl = ids(c, L, KIND_CHARGE), use_tbl = uses(c, L, KIND_CHARGE);
    s32 first = Work::top.get(c, w), rows = Work::visRows.get(c, w);
    for (s32 r = 0; r < rows; r++) {
        u32 e = (u32)(first + r);
        u16 id = ld<u16>(c, id_tbl + 2 * e);
        // Rows beyond the learned charge attacks hold the EMPTY_ID written by collect and stay
        // blank.
        if (id == EMPTY_ID) continue;
        bool usable = ld<u32>(c, use_tbl + 4 * e) == 1;
        u32 charge = GlbChargeRec::at(id);
        s32 y = row_y(r);
        entry_colour(c, self, t, usable);
        focus(c, self, CHARGE_NAME_X, y);
        print_name(c, self, L, charge);
        print_num(c, self, CHARGE_COST_X, COST_W, y, GlbChargeRec::cost.get(c, charge));
    }
    end_text(c, self, t);
}

// The last argument names the table template in window_funcs.h that lists this file's six bodies;
// a new body needs a line there as well.
BWIN_REGISTER(tech_lists, "the technique and charge-attack lists", tech_lists_funcs);

// The panels' pad input, run once a frame for the panel that takes the
// input: the cursor of a list moves with Up and Down (and by pages with
// Left and Right in the paged list), the visible rows follow it, and Circle
// stores the chosen row's number or index; a number entry panel picks its
// digit with Left and Right and changes its value with Up and Down.
#include "game/haichi/editor/haichi_records.h"
#include "game/haichi/panels/toolkit_funcs.h"
#include "game/main/core/game_pad.h"

namespace {

using P = EditPanel;
constexpr u32 UP = 0x1000, RIGHT = 0x2000, DOWN = 0x4000, LEFT = 0x8000, CIRCLE = 0x0020;
constexpr u16 PAGE_STEP = 0x0004;  // L1 held: the paged list steps five pages
constexpr s16 TENTHS = -1, WHOLE = 0;

// Whether `bit` acts and its opposite does not.
bool only(u32 rep, u32 bit, u32 opposite) { return (rep & bit) && !(rep & opposite); }

// The list routines' shared steps. Repeat pulses stop the cursor at either
// end; a fresh press there wraps it to the other end.
void list_input(EeCtx* c, const HaichiLayout&, bool paged, bool by_number) {
    u32 p = arg(c, 0);
    u32 rep = P::padrep.get(c, p), trg = P::padtrg.get(c, p);
    s32 cursor = P::cursor.get(c, p), top = P::top.get(c, p);
    s32 count = P::count.get(c, p), rows = P::rows.get(c, p);
    s32 last = count - 1;
    if (only(rep, UP, DOWN)) {
        if (cursor > 0) cursor--;
        else if (trg & UP) cursor = last;
    }
    if (only(rep, DOWN, UP)) {
        if (cursor < last) cursor++;
        else if (trg & DOWN) cursor = 0;
    }
    if (paged) {
        s32 page = (SYS_PadHold.get(c, 0) & PAGE_STEP) ? 5 * rows : rows;
        if (only(rep, LEFT, RIGHT)) {
            if (cursor >= page) cursor -= page;
            else {
                cursor = 0;
                if (trg & UP) cursor = last;
            }
        }
        if (only(rep, RIGHT, LEFT)) {
            if (cursor + page < last) cursor += page;
            else {
                cursor = last;
                if (trg & DOWN) cursor = 0;
            }
        }
    }
    // The visible rows follow the cursor with a row of margin at each edge.
    if (cursor <= top) {
        top = cursor - 1;
        if (top < 0) top = 0;
    } else if (cursor >= top + rows - 1) {
        top = cursor + 2 - rows;
        if (top < 0) top = 0;
        if (top >= count - rows) top = count - rows;
    }
    P::cursor.set(c, p, (s16)cursor);
    P::top.set(c, p, (s16)top);
    if (rep & CIRCLE) {
        s32 v = (s16)cursor;
        if (by_number) v = PanelRow::number.get(c, P::rowtable.get(c, p) + PanelRow::SIZE * (u32)((s16)cursor + 1));
        P::value.set(c, p, v);
    }
}

s16 num_mode(EeCtx* c, u32 p) { return PanelRow::number.get(c, P::rowtable.get(c, p)); }

}  // namespace

// (panel): the paged list of labelled items; Circle stores the item's row number.
void padlistlabelpg_body(EeCtx* c, const HaichiLayout& L) { list_input(c, L, true, true); }

// (panel): the list of labelled items; Circle stores the item's row number.
void padlistlabel_body(EeCtx* c, const HaichiLayout& L) { list_input(c, L, false, true); }

// (panel): the plain list; Circle stores the item's index.
void padlistindex_body(EeCtx* c, const HaichiLayout& L) { list_input(c, L, false, false); }

// (panel): digit-by-digit number entry in the mode of row 0's number: -1
// counts tenths (position 1 is the decimal point, which the digit moves
// skip), 0 a whole number that Down keeps from going below 0; another mode
// changes nothing.
void padnumdigit_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.padnumdigit);
    u32 p = arg(c, 0);
    u32 rep = P::padrep.get(c, p);
    s16 mode = num_mode(c, p);
    if (mode == TENTHS || mode == WHOLE) {
        s32 cursor = P::cursor.get(c, p);
        if (only(rep, RIGHT, LEFT)) {
            if (cursor <= 0) cursor = 7;
            else if (--cursor == 1 && mode == TENTHS) cursor = 0;
        }
        if (only(rep, LEFT, RIGHT)) {
            if (cursor <= 6) {
                if (++cursor == 1 && mode == TENTHS) cursor = 2;
            } else {
                cursor = 0;
            }
        }
        P::cursor.set(c, p, (s16)cursor);
    }
    mode = num_mode(c, p);
    s32 cursor = P::cursor.get(c, p);
    if (mode == TENTHS) {
        s32 step = call<s32>(c, self, L.at(c, L.ipow), 10, cursor <= 1 ? cursor : cursor - 1);
        if (rep & UP) P::value.set(c, p, add32(P::value.get(c, p), step));
        if (rep & DOWN) P::value.set(c, p, sub32(P::value.get(c, p), step));
    } else if (mode == WHOLE) {
        s32 step = call<s32>(c, self, L.at(c, L.ipow), 10, cursor);
        if (rep & UP) P::value.set(c, p, add32(P::value.get(c, p), step));
        if ((rep & DOWN) && step <= P::value.get(c, p)) P::value.set(c, p, sub32(P::value.get(c, p), step));
    }
}

HAICHI_REGISTER(panel_input, "the panels' pad input", panel_input_funcs);

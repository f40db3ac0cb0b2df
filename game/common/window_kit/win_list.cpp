// The list windows' cursor: pad input over one- and two-column scrolling
// lists, the corrections after a list changed size, placing the cursor quad
// on its row or cell, and its colour pulse.
#include "game/common/window_kit/win_common.h"

#include <algorithm>

#include "game/main/core/game_pad.h"

using PR = ::B3D2DPrim;
using WL = WINList;
using CR = WINCursorReq;

namespace {

constexpr u16 UP = 0x1000, RIGHT = 0x2000, DOWN = 0x4000, LEFT = 0x8000;
constexpr u16 L2 = 0x0001, R2 = 0x0002, L1 = 0x0004, R1 = 0x0008, TRIANGLE = 0x0010, CIRCLE = 0x0020,
              CROSS = 0x0040;
constexpr u32 SOUND_CURSOR = 252;

// Turns newly pressed buttons into the caller's result code. The order of the tests is the
// priority, so CIRCLE wins over CROSS when both are pressed, and -1 means none. With pages false,
// R2 and L2 give no code.
s32 result_code(u16 press, bool pages) {
    if (press & CIRCLE) return 2;
    if (press & CROSS) return 1;
    if (press & TRIANGLE) return 3;
    if (press & R1) return 6;
    if (press & L1) return 5;
    if (pages && (press & R2)) return 8;
    if (pages && (press & L2)) return 7;
    return -1;
}
// The value is cut to 16 bits before its sign is tested, so 40000 becomes -25536 and then 0.
s16 floor0(s32 v) { return (s16)v < 0 ? (s16)0 : (s16)v; }

// A working copy of the list's fields. top is the first item shown and cur the cursor's place
// within the window, so the selected item is top + cur. In the two-column list top and cur count
// cells, while rows and count still count lines.
struct ListState {
    s16 rows, count, top, cur;
};
ListState load(EeCtx* c, u32 l) { return {WL::rows.get(c, l), WL::count.get(c, l), WL::top.get(c, l), WL::cursor.get(c, l)}; }
// The cursor sound when the list moved since the last call, then the
// bookkeeping of both routines.
void finish(EeCtx* c, const WinLayout& L, u32 self, u32 l, const ListState& s) {
    WL::top.set(c, l, s.top);
    WL::cursor.set(c, l, s.cur);
    // The comparison is with the values stored by the previous call, so a cursor or top changed
    // elsewhere between two calls also makes the sound.
    if (s.cur != WL::prevCursor.get(c, l) || s.top != WL::prevTop.get(c, l))
        call(c, self, L.call_target(c, L.start_sound_jal), SOUND_CURSOR);
    WL::prevCursor.set(c, l, s.cur);
    WL::prevTop.set(c, l, s.top);
}

// t x c / 32 x brightness / 255 on each R, G, B of the part's corner colours.
void pulse(EeCtx* c, u32 prim, u32 part, s32 phase, s32 bright) {
    // A triangle wave that rises from 0 to 32 and falls back, so phases 16 and 48 look alike. The
    // formula needs phase within 0 to 64, as t is negative beyond that. Colour 200 at phase 16
    // gives 100, and brightness 128 brings it to 50. The alpha byte is left as it is.
    s32 t = phase < 32 ? phase : 64 - phase;
    for (u32 k = 0; k < 4; k++)
        for (u32 i = 0; i < 3; i++) {
            // WIN_CORNER maps the prim's corner order to the order of the part's colours.
            s32 col = ld<u8>(c, part + 4 * WIN_CORNER[k] + i);
            s32 v = div_q(c, mul32(div_q(c, mul32(t, col), 32), bright), 255);
            st<u8>(c, prim + PR::rgba + 4 * k + i, (u8)v);
        }
}

// Corners go left top, right top, right bottom, left bottom. With xs false, l and r are ignored
// and the prim keeps its x values.
void place(EeCtx* c, u32 prim, float l, float r, float t, float b, bool xs) {
    const float x[4] = {l, r, r, l}, y[4] = {t, t, b, b};
    for (u32 k = 0; k < 4; k++) {
        if (xs) B3D2DQuad::px.set(c, prim, k, x[k]);
        B3D2DQuad::py.set(c, prim, k, y[k]);
    }
}

}  // namespace

// Moves a one-column list by one step or page and returns a button code. The window scrolls while
// the cursor is one row from its edge, so a neighbouring row stays in sight: with 5 rows of 12,
// top 3 and cursor 1, UP gives top 2 and leaves the cursor alone.
void WIN_PadNyuryoku1_body(EeCtx* c, const WinLayout& L) {
    u32 l = arg(c, 0), self = L.at(c, L.pad1);
    ListState s = load(c, l);
    u16 mv = SYS_PadRep.get(c, 0), pr = SYS_PadTrg.get(c, 0);
    s16 max_top = floor0(s.count - s.rows);
    if (mv & UP) {
        if (s.cur == 1) {
            if (s.top == 0) s.cur = 0;
            else s.top--;
        } else if (s.cur == 0) {
            // Wrapping to the other end also needs the direction in SYS_PadTrg, so repeat input
            // alone stops at the end of the list. With 5 rows of 12 the wrap lands on top 7,
            // cursor 4.
            if (s.top > 0) s.top--;
            else if (s.top == 0 && (pr & UP)) {
                s.cur = (s16)(s.rows - 1);
                s.top = floor0(s.count - s.rows);
            }
        } else {
            s.cur--;
        }
    } else if (mv & DOWN) {
        if (s.cur == (s16)(s.rows - 2)) {
            if (s.top == max_top) s.cur++;
            else s.top++;
        } else if (s.cur == (s16)(s.rows - 1)) {
            if (s.top != max_top) s.top++;
            else if (pr & DOWN) s.cur = 0, s.top = 0;
        } else {
            s.cur++;
        }
    } else if (s.count >= s.rows) {
        if (pr & L2) {
            if (s.top == 0) s.cur = 0;
            else s.top = floor0(s.top - s.rows);
        } else if (pr & R2) {
            if (s.top == (s16)(s.count - s.rows)) s.cur = (s16)(s.rows - 1);
            else s.top = (s16)std::min<s32>(s.top + s.rows, s.count - s.rows);
        }
    }
    // The code depends on the new presses alone, so a button is reported even in a call that also
    // moved or paged the list.
    s32 code = result_code(pr, true);
    finish(c, L, self, l, s);
    ret(c, code);
}

// The two-column version. Even cells are on the left and odd ones on the right, so vertical moves
// and scrolling go by 2 to keep the column. With 4 rows and 10 lines there are 8 cells in view and
// the highest top is 12.
void WIN_PadNyuryoku2_body(EeCtx* c, const WinLayout& L) {
    u32 l = arg(c, 0), self = L.at(c, L.pad2);
    ListState s = load(c, l);
    u16 mv = SYS_PadRep.get(c, 0), pr = SYS_PadTrg.get(c, 0);
    const s32 cells = 2 * s.rows;
    const s16 max_top = s.count - s.rows < 0 ? (s16)0 : (s16)(2 * (s.count - s.rows));
    const s16 last_top = floor0(2 * (s.count - s.rows));
    s32 code = -1;
    if (mv & UP) {
        if (s.cur == 2 || s.cur == 3) {
            if (s.top == 0) s.cur = (s16)(s.cur - 2);
            else s.top = (s16)(s.top - 2);
        } else if (s.cur == 0 || s.cur == 1) {
            if (s.top > 0) s.top = (s16)(s.top - 2);
            else if (s.top == 0 && (pr & UP)) {
                s.top = last_top;
                // Goes to the last line in the same column: with 8 cells, cursor 0 becomes 6 and
                // cursor 1 becomes 7.
                s.cur = (s16)rem_trap(c, self, s.cur + cells - 2, cells);
            }
        } else {
            s.cur = (s16)(s.cur - 2);
        }
    } else if (mv & DOWN) {
        if (s.cur == (s16)(cells - 4) || s.cur == (s16)(cells - 3)) {
            if (s.top == max_top) s.cur = (s16)(s.cur + 2);
            else s.top = (s16)(s.top + 2);
        } else if (s.cur == (s16)(cells - 2) || s.cur == (s16)(cells - 1)) {
            // Wrapping to the first line keeps the column through the low bit, so cursor 7 becomes
            // 1.
            if (s.top != max_top) s.top = (s16)(s.top + 2);
            else if (pr & DOWN) s.top = 0, s.cur = (s16)(s.cur & 1);
        } else {
            s.cur = (s16)(s.cur + 2);
        }
    } else if (mv & LEFT) {
        if (s.cur == 0) {
            // Scrolling back a line moves every item down by 2 cells, so cursor 1 is the cell just
            // before the old one: top 4, cursor 0 is item 4, and top 2, cursor 1 is item 3.
            if (s.top > 0) s.top = (s16)(s.top - 2), s.cur = 1;
            else if (s.top == 0 && (pr & LEFT)) s.top = last_top, s.cur = (s16)(cells - 1);
        } else if (s.cur == 2 && s.top > 0) {
            // Selects the same item as a plain step to cell 1 would, but scrolls so that the
            // cursor stays on the second line.
            s.top = (s16)(s.top - 2), s.cur = 3;
        } else {
            s.cur--;
        }
    } else if (mv & RIGHT) {
        if (s.cur == (s16)(cells - 1)) {
            // The mirror of LEFT: top + 2 with the cursor one lower advances the selection by
            // exactly one item. The case for cells - 3 below does the same one line earlier, to
            // keep a line in sight beneath the cursor.
            if (s.top != max_top) s.top = (s16)(s.top + 2), s.cur--;
            else if (pr & RIGHT) s.top = 0, s.cur = 0;
        } else if (s.cur == (s16)(cells - 3)) {
            if (s.top != max_top) s.top = (s16)(s.top + 2), s.cur--;
            else s.cur++;
        } else {
            s.cur++;
        }
    } else if ((pr & L2) && s.count >= s.rows) {
        if (s.top == 0) s.cur = 0;
        else s.top = floor0(s.top - cells);
    } else if ((pr & R2) && s.count >= s.rows) {
        s32 end = 2 * (s.count - s.rows);
        if (s.top == (s16)end) s.cur = (s16)(cells - 1);
        else s.top = (s16)std::min<s32>(s.top + cells, end);
    } else {
        // Unlike the one-column routine, buttons are looked at only when no direction or page move
        // was handled; in those cases the result stays -1.
        code = result_code(pr, false);
    }
    finish(c, L, self, l, s);
    ret(c, code);
}

// (top, cursor, rows, count): s32 variables of the caller.
void WINCMN_CursorPosShusei1_body(EeCtx* c, const WinLayout&) {
    u32 pt = arg(c, 0), pc = arg(c, 1);
    s32 rows = arg<s32>(c, 2), count = arg<s32>(c, 3);
    s32 top = ld<s32>(c, pt), cur = ld<s32>(c, pc), item = add32(top, cur);
    if (rows == count) {
        // The list exactly fills the window, so it cannot be scrolled, and an item past the end
        // puts the cursor on the last row.
        st<s32>(c, pt, 0);
        if (item > rows - 1) st<s32>(c, pc, rows - 1);
    } else if (add32(top, rows) > count) {
        top = sub32(count, rows);
        st<s32>(c, pt, top);
        s32 k = sub32(item, top);
        st<s32>(c, pc, k < rows ? k : rows - 1);
    }
}

// The same correction in cells, with rows and count doubled first: 4 rows of 10 lines turn top 14,
// cursor 3 into top 12, cursor 5, still item 17.
void WINCMN_CursorPosShusei2_body(EeCtx* c, const WinLayout&) {
    u32 pt = arg(c, 0), pc = arg(c, 1);
    s32 rows = arg<s32>(c, 2), count = arg<s32>(c, 3);
    s32 top = ld<s32>(c, pt), cur = ld<s32>(c, pc), item = add32(top, cur), cells = mul32(2, rows);
    if (rows == count) {
        st<s32>(c, pt, 0);
        if (item > cells - 1) st<s32>(c, pc, cells - 1);
    } else if (add32(top, cells) > mul32(2, count)) {
        top = mul32(2, sub32(count, rows));
        st<s32>(c, pt, top);
        s32 k = sub32(item, top);
        st<s32>(c, pc, k < cells ? k : cells - 1);
    }
}

void WIN_DrawCursor1_body(EeCtx* c, const WinLayout& L) {
    u32 r = arg(c, 0);
    u32 part = CR::part.get(c, r);
    u32 prim = call<u32>(c, L.at(c, L.draw_cursor1), addr_of::B3D_Get2DDrawPrim, CR::prim.get(c, r));
    // The cursor counts rows of the window, not items of the list: y 40, part y 10, cursor 2 and
    // pitch 20 give a top of 90.
    s32 top = add32(add32(CR::y.get(c, r), WING4Part::y.get(c, part)), mul32(CR::cursor.get(c, r), CR::pitch.get(c, r)));
    s32 bottom = add32(top, WING4Part::h.get(c, part));
    place(c, prim, 0, 0, fpu_cvt_s(top), fpu_cvt_s(bottom), false);
    pulse(c, prim, part, CR::phase.get(c, r), CR::bright.get(c, r) & 0xFF);
}

void WIN_DrawCursor2_body(EeCtx* c, const WinLayout& L) {
    u32 r = arg(c, 0);
    u32 part = CR::part.get(c, r);
    u32 prim = call<u32>(c, L.at(c, L.draw_cursor2), addr_of::B3D_Get2DDrawPrim, CR::prim.get(c, r));
    s32 cur = CR::cursor.get(c, r), w = WING4Part::w.get(c, part);
    s32 left = add32(add32(CR::x.get(c, r), WING4Part::x.get(c, part)), (cur & 1) ? add32(w, 8) : 0);
    s32 top = add32(add32(CR::y.get(c, r), WING4Part::y.get(c, part)), mul32(div_q(c, cur, 2), CR::pitch.get(c, r)));
    place(c, prim, fpu_cvt_s(left), fpu_cvt_s(add32(left, w)), fpu_cvt_s(top),
          fpu_cvt_s(add32(top, WING4Part::h.get(c, part))), true);
    pulse(c, prim, part, CR::phase.get(c, r), CR::bright.get(c, r) & 0xFF);
}

// Runs only the colour pulse, for a quad whose position is not to change. The brightness is used
// as passed, without the cut to 8 bits that the two draw routines make.
void WIN_CursorAnim_body(EeCtx* c, const WinLayout& L) {
    s32 n = arg<s32>(c, 0), phase = arg<s32>(c, 2), bright = arg<s32>(c, 3);
    u32 part = arg(c, 1);
    u32 prim = call<u32>(c, L.at(c, L.cursor_anim), addr_of::B3D_Get2DDrawPrim, n);
    pulse(c, prim, part, phase, bright);
}

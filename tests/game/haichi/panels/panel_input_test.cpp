// The panels' pad input over the editor image's fixture: the list cursor on
// repeat pulses and fresh presses, the paged list, the visible rows that
// follow the cursor, Circle's result, and the number entry's digit moves
// and steps in tenths and whole numbers.
#include "support/game/haichi/haichi_fixture.h"

#include "game/haichi/panels/toolkit_funcs.h"
#include "game/main/core/game_pad.h"

namespace {

using P = EditPanel;
constexpr u32 PANEL = 0x1B01000, ROWS = 0x1B02000;
constexpr u32 UP = 0x1000, RIGHT = 0x2000, DOWN = 0x4000, LEFT = 0x8000, CIRCLE = 0x0020;

// Calls the pad routines on a panel record in guest memory. The record keeps its state between
// runs within a test, so a second run starts from the cursor the first one left.
class PanelInput : public HaichiFixture {
protected:
    void SetUp() override {
        HaichiFixture::SetUp();
        P::rowtable.set(c, PANEL, ROWS);
        // Each row's number is 1000 plus its index, so a stored value shows which row was read.
        // Row 0 is the title and item i sits in row i + 1, hence 101 rows for a list of 100 items.
        for (u32 i = 0; i <= 100; i++) PanelRow::number.set(c, ROWS + 8 * i, (s16)(1000 + i));
    }
    void list(s16 count, s16 rows, s16 cursor, s16 top) {
        P::count.set(c, PANEL, count);
        P::rows.set(c, PANEL, rows);
        P::cursor.set(c, PANEL, cursor);
        P::top.set(c, PANEL, top);
    }
    // Fresh presses and repeat pulses go into the panel record, but the held buttons are a global.
    // It is rewritten on each run, so a hold from an earlier case can't leak into the next.
    void run(const Off& routine, u32 trg, u32 rep, u16 hold = 0) {
        P::padtrg.set(c, PANEL, trg);
        P::padrep.set(c, PANEL, rep);
        SYS_PadHold.set(c, 0, hold);
        call(c, 0, at(routine), PANEL);
    }
    s16 cursor() { return P::cursor.get(c, PANEL); }
    s16 top() { return P::top.get(c, PANEL); }
    s32 value() { return P::value.get(c, PANEL); }
};

// Moves come from the repeat pulses; the fresh press only decides whether passing an end wraps or
// stops. The window then keeps a row visible beyond the cursor where the list has one: with 5
// rows, five pages right takes cursor 2 to 2 + 25 = 27 and top to 24, showing items 24 to 28.
TEST_F(PanelInput, TheListCursorStopsOnRepeatAndWrapsOnAFreshPress) {
    struct Case {
        const char* what;
        bool paged;
        s16 count, rows, cursor, top;
        u32 trg, rep;
        u16 hold;
        s16 want_cursor, want_top;
    } cases[] = {
        {"down held at the end", false, 10, 4, 9, 6, 0, DOWN, 0, 9, 6},
        {"down pressed at the end", false, 10, 4, 9, 6, DOWN, DOWN, 0, 0, 0},
        {"up pressed at the start", false, 10, 4, 0, 0, UP, UP, 0, 9, 6},
        {"up held at the start", false, 10, 4, 0, 0, 0, UP, 0, 0, 0},
        {"up and down cancel", false, 10, 4, 5, 3, 0, UP | DOWN, 0, 5, 3},
        {"cursor on the top row", false, 10, 4, 3, 3, 0, 0, 0, 3, 2},
        {"cursor on the last row", false, 10, 4, 5, 2, 0, 0, 0, 5, 3},
        {"down inside the window", false, 10, 4, 3, 2, 0, DOWN, 0, 4, 2},
        {"page left short of a page", true, 30, 5, 3, 0, 0, LEFT, 0, 0, 0},
        {"page left with up pressed", true, 30, 5, 3, 0, UP, LEFT, 0, 29, 25},
        {"page left", true, 30, 5, 12, 10, 0, LEFT, 0, 7, 6},
        {"five pages right", true, 100, 5, 2, 0, 0, RIGHT, 0x0004, 27, 24},
        {"five pages right to the end", true, 100, 5, 80, 77, 0, RIGHT, 0x0004, 99, 95},
        {"past the end with down pressed", true, 100, 5, 80, 77, DOWN, RIGHT, 0x0004, 0, 0},
        {"the plain list has no pages", false, 100, 5, 2, 0, 0, RIGHT, 0x0004, 2, 0},
    };
    for (const Case& k : cases) {
        list(k.count, k.rows, k.cursor, k.top);
        // A seed that no row number or index here equals, so a stray store would show.
        P::value.set(c, PANEL, 77);
        run(k.paged ? L.padlistlabelpg : L.padlistlabel, k.trg, k.rep, k.hold);
        EXPECT_EQ(cursor(), k.want_cursor) << k.what;
        EXPECT_EQ(top(), k.want_top) << k.what;
        EXPECT_EQ(value(), 77) << k.what;  // no Circle: kept
    }
}

TEST_F(PanelInput, CircleStoresTheItemsRowNumberOrItsIndex) {
    list(10, 4, 0, 0);
    run(L.padlistlabel, CIRCLE, CIRCLE);
    EXPECT_EQ(value(), 1001);  // row 1, not the title's
    list(10, 4, 6, 4);
    run(L.padlistlabelpg, CIRCLE, CIRCLE | DOWN);
    EXPECT_EQ(value(), 1008);  // after the move to 7
    // The cursor is still 7 from the run above, so the next call reads row 8. The negative number
    // checks that the 16-bit field is sign-extended into the 32-bit value.
    PanelRow::number.set(c, ROWS + 8 * 8, (s16)-5);
    run(L.padlistlabel, CIRCLE, CIRCLE);
    EXPECT_EQ(value(), -5);
    list(10, 4, 6, 4);
    // The index routine also moves first, 6 to 5, but stores the cursor itself without the title's
    // offset.
    run(L.padlistindex, CIRCLE, CIRCLE | UP);
    EXPECT_EQ(value(), 5);
    EXPECT_EQ(cursor(), 5);
}

// In tenths mode (-1) position 1 holds the point, so moves go between 0 and 2. Left raises the
// position, and both ends wrap between 7 and 0. Mode 3 doesn't move at all.
TEST_F(PanelInput, TheDigitMovesSkipTheTenthsPoint) {
    struct Case {
        s16 mode, cursor;
        u32 rep;
        s16 want;
    } cases[] = {
        {-1, 0, LEFT, 2}, {-1, 2, RIGHT, 0}, {-1, 7, LEFT, 0}, {-1, 0, RIGHT, 7}, {-1, 3, RIGHT, 2},
        {-1, 5, LEFT | RIGHT, 5}, {0, 0, LEFT, 1}, {0, 1, RIGHT, 0}, {0, 7, LEFT, 0}, {0, 0, RIGHT, 7},
        {3, 0, LEFT, 0},
    };
    for (const Case& k : cases) {
        // The entry mode is the number of the title row, so this replaces the 1000 from SetUp.
        PanelRow::number.set(c, ROWS, k.mode);
        P::cursor.set(c, PANEL, k.cursor);
        run(L.padnumdigit, 0, k.rep);
        EXPECT_EQ(cursor(), k.want) << k.mode << " " << k.cursor << " " << k.rep;
    }
}

// The step is 10^cursor for whole numbers. In tenths, positions past the point lose one power:
// cursor 7 adds 10^6. A whole-number step that would go below 0 is dropped, not clamped: 5 - 10
// leaves 5. So for up and down together at 0, only up first gives 0 + 1 - 1 = 0.
TEST_F(PanelInput, UpAndDownStepTheDigitsValue) {
    struct Case {
        s16 mode, cursor;
        s32 value;
        u32 rep;
        s32 want;
    } cases[] = {
        {-1, 2, 0, UP, 10},          // one unit of the shown number
        {-1, 0, 0, UP, 1},           // one tenth
        {-1, 7, 3, UP, 1000003},
        {-1, 0, 0, DOWN, -1},        // tenths go below 0
        {-1, 3, 5, UP | DOWN, 5},
        {0, 1, 5, DOWN, 5},          // a whole number stays at or above 0
        {0, 0, 5, DOWN, 4},
        {0, 1, 10, DOWN, 0},
        {0, 7, 0, UP, 10000000},
        {0, 0, 0, UP | DOWN, 0},     // up first, then down
        {5, 0, 5, UP, 5},
        {0, 0, 0x7FFFFFFF, UP, (s32)0x80000000},  // no upper limit: wraps
    };
    for (const Case& k : cases) {
        PanelRow::number.set(c, ROWS, k.mode);
        P::cursor.set(c, PANEL, k.cursor);
        P::value.set(c, PANEL, k.value);
        run(L.padnumdigit, k.rep, k.rep);
        EXPECT_EQ(value(), k.want) << k.mode << " " << k.cursor << " " << k.value << " " << k.rep;
        EXPECT_EQ(cursor(), k.cursor);
    }
}

}  // namespace

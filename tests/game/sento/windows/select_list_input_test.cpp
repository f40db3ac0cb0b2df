// The selection lists' pad input: the one-column step (weapon, charge
// attack) and the two-column step (items, techniques), each as a table of
// position, pad words and usability against the new position, state,
// result and sounds.
#include <gtest/gtest.h>

#include "select_list_fixture.h"

namespace {
constexpr u16 UP = bwin::PAD_UP, DOWN = bwin::PAD_DOWN, LEFT = bwin::PAD_LEFT, RIGHT = bwin::PAD_RIGHT,
              L2 = bwin::PAD_L2, R2 = bwin::PAD_R2, O = bwin::PAD_CIRCLE, X = bwin::PAD_CROSS;

// One row of a step table, read left to right as position and pads before, then position, state,
// result and sounds after. Top and cursor both count entries, so the entry under the cursor is top
// + cursor. With two columns top moves by 2 for each row scrolled: 12 rows with 8 visible give a
// last top of 2 * (12 - 8) = 8.
struct Case {
    const char* what;
    s32 vis, rows, top, cursor;
    // The two pad words play different parts. A direction in rep alone moves but stops at either
    // end, while the same bit in trg as well marks a fresh press and lets the cursor wrap. L2, R2,
    // circle and cross appear in trg only.
    u16 rep, trg;
    u32 use;  // usability of the entry under the new position (every other entry 0)
    s32 top2, cursor2;
    // 1 while still choosing, 2 once decided or cancelled. The result tells those two apart: 1 for
    // a decision, 2 for a cancel, and -1 as long as neither has happened.
    u8 state;
    s32 result;
    // Compared in order. A move and a decision in one step give 253 before 252, although the
    // decision applies to the position after the move.
    std::vector<u32> sounds;
};

class SelectListInputTest : public SelectListFixture {
protected:
    // Opens a fresh list, forces the position before the step, then calls the input step once
    // directly, so neither the animation nor the per-frame task takes part.
    void run(u8 kind, const Case& k) {
        SCOPED_TRACE(k.what);
        std::vector<u16> ids(131, 1);
        // The zeros must be spelled out, because open_list gives an entry without a use value a 1.
        // All 131 entries are filled whatever k.rows says, so a wrap that lands on entry 9 of a
        // 10-row list follows the row count and not the entry count.
        u32 wk = open_list(kind, 0, k.vis, k.rows, ids, std::vector<u32>(131, 0));
        // Must come after open_list, which rewrites the kind's use table. Only the entry at the
        // new position gets the value: for a move from cursor 2 to 3 with cross, a step that
        // checked entry 2 would find 0 and refuse.
        wr32(c, use_at(kind, (u32)(k.top2 + k.cursor2)), k.use);
        // open_list leaves the state at 0, and the fake task that would raise it to 1 on its first
        // frame does not run here.
        SW::state.set(c, wk, 1);
        place(wk, k.top, k.cursor);
        // Both words are written for every case, zeros included, so no press carries over from the
        // case before.
        SYS_PadRep.set(c, k.rep);
        SYS_PadTrg.set(c, k.trg);
        sounds.clear();
        // The numbering runs against the column count: ListInput2 is the one-column step and
        // ListInput1 the two-column one.
        call(c, 0, w(sellist::one_column(kind) ? W.SELLIST_ListInput2 : W.SELLIST_ListInput1), wk);
        EXPECT_EQ(SW::top.get(c, wk), k.top2);
        EXPECT_EQ(SW::cursor.get(c, wk), k.cursor2);
        // place() set the previous position to the old one, so these two hold only if the step
        // itself brings it up to the new position.
        EXPECT_EQ(SW::prevTop.get(c, wk), k.top2);
        EXPECT_EQ(SW::prevCursor.get(c, wk), k.cursor2);
        EXPECT_EQ(SW::state.get(c, wk), k.state);
        EXPECT_EQ(SW::result.get(c, wk), k.result);
        EXPECT_EQ(sounds, k.sounds);
        // The next open_list overwrites the kind's task slot, so without the release this list's
        // task would stay registered with its handle lost.
        call(c, 0, w(W.SELLIST_Release), (u32)kind);
    }
};

// The move sound, 252, goes with a changed position; a step that leaves the cursor where it was
// expects silence.
const std::vector<u32> NONE{}, MOVED{252};

TEST_F(SelectListInputTest, OneColumnStep) {
    // With 10 rows and 7 visible the last top is 3. A page adds or takes 7 and is then held to
    // 0..3: R2 from top 1 would reach 8 and stops at 3, while the cursor keeps its row. Only when
    // the top is already at that end does the page key move the cursor to the last or first row.
    const Case cases[] = {
        // Ten rows, seven visible: one row of margin at either edge.
        {"down scrolls from the second-to-last row", 7, 10, 0, 5, DOWN, 0, 0, 1, 5, 1, -1, MOVED},
        {"down on the last page reaches the last row", 7, 10, 3, 5, DOWN, 0, 0, 3, 6, 1, -1, MOVED},
        {"down mid-list", 7, 10, 0, 2, DOWN, 0, 0, 0, 3, 1, -1, MOVED},
        {"down on the last row scrolls", 7, 10, 1, 6, DOWN, 0, 0, 2, 6, 1, -1, MOVED},
        {"held down stops at the end", 7, 10, 3, 6, DOWN, 0, 0, 3, 6, 1, -1, NONE},
        {"fresh down wraps to the first entry", 7, 10, 3, 6, DOWN, DOWN, 0, 0, 0, 1, -1, MOVED},
        {"fresh up wraps to the last entry", 7, 10, 0, 0, UP, UP, 0, 3, 6, 1, -1, MOVED},
        {"held up stops at the start", 7, 10, 0, 0, UP, 0, 0, 0, 0, 1, -1, NONE},
        {"up from the second row scrolls", 7, 10, 2, 1, UP, 0, 0, 1, 1, 1, -1, MOVED},
        {"up from the second row at the top", 7, 10, 0, 1, UP, 0, 0, 0, 0, 1, -1, MOVED},
        {"up from the first row scrolls", 7, 10, 2, 0, UP, 0, 0, 1, 0, 1, -1, MOVED},
        {"up mid-list", 7, 10, 1, 4, UP, 0, 0, 1, 3, 1, -1, MOVED},
        {"up wins over down", 7, 10, 1, 4, UP | DOWN, 0, 0, 1, 3, 1, -1, MOVED},
        {"one entry: fresh up stays", 1, 1, 0, 0, UP, UP, 0, 0, 0, 1, -1, NONE},
        {"one entry: fresh down stays", 1, 1, 0, 0, DOWN, DOWN, 0, 0, 0, 1, -1, NONE},
        // Pages.
        {"R2 on the last page goes to the last row", 7, 10, 3, 2, 0, R2, 0, 3, 6, 1, -1, MOVED},
        {"R2 pages, not past the last page", 7, 10, 1, 2, 0, R2, 0, 3, 2, 1, -1, MOVED},
        {"R2 pages a whole page", 7, 20, 2, 2, 0, R2, 0, 9, 2, 1, -1, MOVED},
        {"R2 on the last row of the last page", 7, 10, 3, 6, 0, R2, 0, 3, 6, 1, -1, NONE},
        {"L2 on the first page goes to the first row", 7, 10, 0, 4, 0, L2, 0, 0, 0, 1, -1, MOVED},
        {"L2 pages, not before the first", 7, 10, 3, 2, 0, L2, 0, 0, 2, 1, -1, MOVED},
        {"L2 pages a whole page", 7, 20, 10, 2, 0, L2, 0, 3, 2, 1, -1, MOVED},
        {"L2 on the first row of the first page", 7, 10, 0, 0, 0, L2, 0, 0, 0, 1, -1, NONE},
        // Decide and cancel.
        {"cross decides a usable entry", 7, 10, 1, 2, 0, X, 1, 1, 2, 2, 1, {253}},
        {"cross is refused on an unusable entry", 7, 10, 1, 2, 0, X, 0, 1, 2, 1, -1, {255}},
        {"only a use value of exactly 1 is usable", 7, 10, 1, 2, 0, X, 2, 1, 2, 1, -1, {255}},
        {"circle cancels on an unusable entry", 7, 10, 1, 2, 0, O, 0, 1, 2, 2, 2, {254}},
        {"circle wins over cross", 7, 10, 1, 2, 0, O | X, 1, 1, 2, 2, 2, {254}},
        {"down and cross decide the new entry", 7, 10, 0, 2, DOWN, DOWN | X, 1, 0, 3, 2, 1, {253, 252}},
        {"a page and cross decide the new entry", 7, 10, 0, 2, 0, R2 | X, 1, 3, 2, 2, 1, {253, 252}},
    };
    // Weapon and charge attack share the one-column step, so both must give the same outcome for
    // each row.
    for (const Case& k : cases) {
        run(0, k);
        run(3, k);
    }
}

// Left and right walk the entries in reading order across row ends. Right from top 0, cell 15 goes
// to top 2, cell 14, which is entry 15 to entry 16. Up and down move by 2 and keep the column,
// also when they wrap: up from cell 1 lands on cell 15, not 14.
TEST_F(SelectListInputTest, TwoColumnStep) {
    // Twelve rows, eight visible: cells 0-15, last top 8.
    const Case cases[] = {
        {"right on the last cell scrolls", 8, 12, 0, 15, RIGHT, 0, 0, 2, 14, 1, -1, MOVED},
        {"fresh right on the last cell wraps", 8, 12, 8, 15, RIGHT, RIGHT, 0, 0, 0, 1, -1, MOVED},
        {"held right stops on the last cell", 8, 12, 8, 15, RIGHT, 0, 0, 8, 15, 1, -1, NONE},
        {"right from the second-to-last row's right cell scrolls", 8, 12, 0, 13, RIGHT, 0, 0, 2, 12, 1, -1, MOVED},
        {"... on the last page moves down", 8, 12, 8, 13, RIGHT, 0, 0, 8, 14, 1, -1, MOVED},
        {"right mid-row", 8, 12, 0, 4, RIGHT, 0, 0, 0, 5, 1, -1, MOVED},
        {"left on cell 2 scrolls to the row above's right cell", 8, 12, 4, 2, LEFT, 0, 0, 2, 3, 1, -1, MOVED},
        {"left on cell 2 at the top", 8, 12, 0, 2, LEFT, 0, 0, 0, 1, 1, -1, MOVED},
        {"left on cell 0 scrolls", 8, 12, 4, 0, LEFT, 0, 0, 2, 1, 1, -1, MOVED},
        {"fresh left on the first cell wraps", 8, 12, 0, 0, LEFT, LEFT, 0, 8, 15, 1, -1, MOVED},
        {"held left stops on the first cell", 8, 12, 0, 0, LEFT, 0, 0, 0, 0, 1, -1, NONE},
        {"left mid-row", 8, 12, 0, 5, LEFT, 0, 0, 0, 4, 1, -1, MOVED},
        {"fresh up on the first row wraps in its column", 8, 12, 0, 1, UP, UP, 0, 8, 15, 1, -1, MOVED},
        {"fresh up on cell 0 wraps", 8, 12, 0, 0, UP, UP, 0, 8, 14, 1, -1, MOVED},
        {"held up stops on the first row", 8, 12, 0, 1, UP, 0, 0, 0, 1, 1, -1, NONE},
        {"up on the first row scrolls", 8, 12, 4, 0, UP, 0, 0, 2, 0, 1, -1, MOVED},
        {"up on the second row scrolls", 8, 12, 4, 3, UP, 0, 0, 2, 3, 1, -1, MOVED},
        {"up on the second row at the top", 8, 12, 0, 3, UP, 0, 0, 0, 1, 1, -1, MOVED},
        {"up lower down", 8, 12, 0, 6, UP, 0, 0, 0, 4, 1, -1, MOVED},
        {"down on the second-to-last row scrolls", 8, 12, 0, 12, DOWN, 0, 0, 2, 12, 1, -1, MOVED},
        {"... on the last page moves down", 8, 12, 8, 13, DOWN, 0, 0, 8, 15, 1, -1, MOVED},
        {"down on the last row scrolls", 8, 12, 4, 14, DOWN, 0, 0, 6, 14, 1, -1, MOVED},
        {"fresh down on the last row wraps in its column", 8, 12, 8, 15, DOWN, DOWN, 0, 0, 1, 1, -1, MOVED},
        {"held down stops on the last row", 8, 12, 8, 15, DOWN, 0, 0, 8, 15, 1, -1, NONE},
        {"down higher up", 8, 12, 0, 3, DOWN, 0, 0, 0, 5, 1, -1, MOVED},
        {"two visible rows: the first row is the second-to-last", 2, 6, 0, 1, DOWN, 0, 0, 2, 1, 1, -1, MOVED},
        // Pages.
        {"L2 on the first page goes to the first cell", 8, 12, 0, 9, 0, L2, 0, 0, 0, 1, -1, MOVED},
        {"L2 pages, not before the first", 8, 12, 6, 9, 0, L2, 0, 0, 9, 1, -1, MOVED},
        {"R2 on the last page goes to the last cell", 8, 12, 8, 3, 0, R2, 0, 8, 15, 1, -1, MOVED},
        {"R2 pages, not past the last page", 8, 12, 0, 3, 0, R2, 0, 8, 3, 1, -1, MOVED},
        {"R2 on the last cell of the last page", 8, 12, 8, 15, 0, R2, 0, 8, 15, 1, -1, NONE},
        // Decide and cancel only without a direction held or a page pressed.
        {"cross decides a usable entry", 8, 12, 2, 5, 0, X, 1, 2, 5, 2, 1, {253}},
        {"cross is refused on an unusable entry", 8, 12, 2, 5, 0, X, 0, 2, 5, 1, -1, {255}},
        {"circle cancels on an unusable entry", 8, 12, 2, 5, 0, O, 0, 2, 5, 2, 2, {254}},
        {"cross with a held direction is not read", 8, 12, 8, 15, RIGHT, X, 1, 8, 15, 1, -1, NONE},
        {"cross with a move is not read", 8, 12, 0, 4, RIGHT, X, 1, 0, 5, 1, -1, MOVED},
        {"cross with a page key is not read", 8, 12, 0, 3, 0, R2 | X, 1, 8, 3, 1, -1, MOVED},
    };
    for (const Case& k : cases) {
        run(1, k);
        run(2, k);
    }
}

// The empty cell after the 131st item is the technique kind's first entry:
// ✕ there is refused, whatever that entry's usability.
TEST_F(SelectListInputTest, CrossOnTheCellAfterAFullItemListIsRefused) {
    // 131 entries in two columns take 66 rows, or 132 cells, which leaves the last right cell
    // without an entry.
    u32 wk = open_list(1, 0, 8, 66, std::vector<u16>(131, 500));
    // Makes the neighbouring entry usable, so a step that went by the use value alone would decide
    // here instead of refusing.
    wr32(c, use_at(2, 0), 1);
    SW::state.set(c, wk, 1);
    // The last top is 2 * 58 = 116, and 116 + 15 = 131, one past the last entry, 130.
    place(wk, 2 * (66 - 8), 15);
    SYS_PadTrg.set(c, bwin::PAD_CROSS);
    sounds.clear();
    call(c, 0, w(W.SELLIST_ListInput1), wk);
    EXPECT_EQ(SW::state.get(c, wk), 1);
    EXPECT_EQ(SW::result.get(c, wk), -1);
    EXPECT_EQ(sounds, (std::vector<u32>{255}));
}
}  // namespace

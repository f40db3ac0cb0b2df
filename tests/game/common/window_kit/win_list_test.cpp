// The list cursor: one- and two-column pad input as tables of cases, the
// corrections after a size change, cursor placement and the colour pulse.
#include "support/game/common/window_kit/win_fixture.h"

#include "game/main/core/game_pad.h"

namespace {

using WL = WINList;

// Checks the list cursor code by placing a list record or plain words in guest memory, calling one
// function and comparing what it leaves. For pad input, `check` loads the held and the freshly
// pressed buttons and compares the returned code, the scroll position, the cursor and the sound.
// The cursor counts from the first shown entry, so the chosen entry is top plus cursor. The
// remaining tests pass their own words to the corrections, the cursor drawing and the pulse.
constexpr u16 UP = 0x1000, RIGHT = 0x2000, DOWN = 0x4000, LEFT = 0x8000, L2 = 1, R2 = 2, CROSS = 0x40;

class WinListTest : public WinFixture {
protected:
    u32 list = PARTS;
    // `top` and `cur` are the state before the call, `top2` and `cur2` the state after it. `move`
    // goes to the repeating pad word and `press` to the fresh one. A code of -1 means that no
    // button is reported, and `sound` tells whether sound 252 is expected exactly once.
    struct Case {
        const char* what;
        s16 rows, count, top, cur;
        u16 move, press;
        s16 top2, cur2;
        s32 code;
        bool sound;
    };
    void check(const Off& row, const Case& k) {
        put_words(list, {0, 0, 0});
        WL::rows.set(c, list, k.rows);
        WL::count.set(c, list, k.count);
        WL::top.set(c, list, k.top);
        WL::prevTop.set(c, list, k.top);
        WL::cursor.set(c, list, k.cur);
        WL::prevCursor.set(c, list, k.cur);
        SYS_PadRep.set(c, 0, k.move);
        SYS_PadTrg.set(c, 0, k.press);
        sounds.clear();
        EXPECT_EQ(call<s32>(c, 0, fn(row), list), k.code) << k.what;
        EXPECT_EQ(WL::top.get(c, list), k.top2) << k.what;
        EXPECT_EQ(WL::cursor.get(c, list), k.cur2) << k.what;
        EXPECT_EQ(sounds, k.sound ? std::vector<u32>{252} : std::vector<u32>{}) << k.what;
        // The previous position must equal the new one even after a move, so the call itself has
        // to bring it up to date.
        EXPECT_EQ(WL::prevTop.get(c, list), k.top2);
        EXPECT_EQ(WL::prevCursor.get(c, list), k.cur2);
    }
};

TEST_F(WinListTest, OneColumn) {
    // With 5 rows of 12 the last top is 12 - 5 = 7. Moving down from row 3 scrolls and leaves the
    // cursor there while entries remain below. A wrap needs the button in the fresh word too, so
    // holding it stops at the end. A page that would pass the end is cut short: from top 3 of 10
    // entries, 3 + 5 becomes 5, and a further page moves the cursor to the last row.
    const Case cases[] = {
        {"down moves", 5, 12, 0, 1, DOWN, 0, 0, 2, -1, true},
        {"down on the second-last row scrolls", 5, 12, 0, 3, DOWN, 0, 1, 3, -1, true},
        {"up on row 1 scrolls", 5, 12, 2, 1, UP, 0, 1, 1, -1, true},
        {"up on row 1 at the top moves", 5, 12, 0, 1, UP, 0, 0, 0, -1, true},
        {"held down at the end", 5, 12, 7, 4, DOWN, 0, 7, 4, -1, false},
        {"fresh down at the end wraps", 5, 12, 7, 4, DOWN, DOWN, 0, 0, -1, true},
        {"fresh up at the start wraps", 5, 12, 0, 0, UP, UP, 7, 4, -1, true},
        {"one row, fresh up", 1, 1, 0, 0, UP, UP, 0, 0, -1, false},
        {"one row, fresh down", 1, 1, 0, 0, DOWN, DOWN, 0, 0, -1, false},
        {"page down", 5, 10, 3, 0, 0, R2, 5, 0, 8, true},
        {"page down at the end", 5, 10, 5, 0, 0, R2, 5, 4, 8, true},
        {"page up", 5, 10, 3, 2, 0, L2, 0, 2, 7, true},
        {"page up at the top", 5, 10, 0, 2, 0, L2, 0, 0, 7, true},
        {"up and cross", 5, 12, 0, 2, UP, CROSS, 0, 1, 1, true},
        {"circle before cross", 5, 12, 0, 2, 0, CROSS | 0x20, 0, 2, 2, false},
    };
    for (auto& k : cases) check(L().pad1, k);
}

TEST_F(WinListTest, TwoColumns) {
    // Here `top` and the cursor count cells, two to a row, while `rows` and `count` count rows.
    // With 4 rows of 6 the last top is (6 - 4) * 2 = 4 and the last cursor cell is 7. Going right
    // from cell 7 at top 0 leads to entry 8, shown as top 2 and cursor 6. Unlike the one-column
    // code, paging returns -1, and so does a move made together with cross.
    const Case cases[] = {
        {"fresh up wraps in its column", 4, 6, 0, 1, UP, UP, 4, 7, -1, true},
        {"left from cell 2 scrolls", 4, 6, 2, 2, LEFT, 0, 0, 3, -1, true},
        {"left from cell 2 at the top moves", 4, 6, 0, 2, LEFT, 0, 0, 1, -1, true},
        {"fresh left at the first cell wraps", 4, 6, 0, 0, LEFT, LEFT, 4, 7, -1, true},
        {"right from the last cell scrolls", 4, 6, 0, 7, RIGHT, 0, 2, 6, -1, true},
        {"fresh right at the end wraps", 4, 6, 4, 7, RIGHT, RIGHT, 0, 0, -1, true},
        {"right on the second-last row's right cell", 4, 6, 4, 5, RIGHT, 0, 4, 6, -1, true},
        {"down on the second-last row scrolls", 4, 6, 0, 4, DOWN, 0, 2, 4, -1, true},
        {"fresh down at the end wraps", 4, 6, 4, 7, DOWN, DOWN, 0, 1, -1, true},
        {"up and cross give no code", 4, 6, 0, 2, UP, CROSS, 0, 0, -1, true},
        {"page down", 4, 6, 0, 1, 0, R2, 4, 1, -1, true},
        {"page down at the end", 4, 6, 4, 1, 0, R2, 4, 7, -1, true},
        {"cross", 4, 6, 0, 1, 0, CROSS, 0, 1, 1, false},
        {"R2 is no code here", 2, 1, 0, 1, 0, R2, 0, 1, -1, false},
    };
    for (auto& k : cases) check(L().pad2, k);
}

TEST_F(WinListTest, Corrections) {
    // When everything fits, top becomes 0 and the cursor number stays. Otherwise a top beyond the
    // last one is pulled back and the cursor grows by the same amount, which keeps the entry: 4 +
    // 3 becomes 3 + 4, and in two columns 6 + 5 becomes 4 + 7.
    struct Row {
        const Off WinLayout::*fn;
        s32 top, cur, rows, count, top2, cur2;
    } rows[] = {
        {&WinLayout::pos_fix1, 1, 4, 5, 5, 0, 4},
        {&WinLayout::pos_fix1, 1, 2, 5, 5, 0, 2},
        {&WinLayout::pos_fix1, 4, 3, 5, 8, 3, 4},
        {&WinLayout::pos_fix1, 0, 3, 5, 8, 0, 3},
        {&WinLayout::pos_fix2, 2, 7, 4, 4, 0, 7},
        {&WinLayout::pos_fix2, 6, 5, 4, 6, 4, 7},
        {&WinLayout::pos_fix2, 4, 3, 4, 6, 4, 3},
    };
    u32 pt = PARTS + 0x100, pc = PARTS + 0x104;
    for (auto& r : rows) {
        put_words(pt, {(u32)r.top, (u32)r.cur});
        call(c, 0, fn(L().*r.fn), pt, pc, r.rows, r.count);
        EXPECT_EQ(ld<s32>(c, pt), r.top2) << r.top << " " << r.cur;
        EXPECT_EQ(ld<s32>(c, pc), r.cur2) << r.top << " " << r.cur;
    }
}

TEST_F(WinListTest, CursorPlacementAndPulse) {
    u32 part = PARTS + 0x200, req = PARTS + 0x300;
    // The second byte, 100 to 103, tells the four corner colours apart, and the alpha of 77 would
    // show up in the prim if it were copied.
    for (u32 k = 0; k < 4; k++) put(part + 4 * k, {200, (u8)(100 + k), 50, 77});
    wr16(c, part + 16, 4), wr16(c, part + 18, 2), wr16(c, part + 20, 60), wr16(c, part + 22, 14);
    for (u32 k = 0; k < 4; k++) st<float>(c, prim(50) + 104 + 4 * k, -1.0f);
    put_words(req, {100, 40, 0, 0, 0x1FF, 3, 20, 50, 32, part});
    call(c, 0, fn(L().draw_cursor1), req);
    EXPECT_EQ(py(50, 0), 40.0f + 2 + 60);
    EXPECT_EQ(py(50, 2), 40.0f + 2 + 60 + 14);
    EXPECT_EQ(px(50, 0), -1.0f) << "x stays";
    EXPECT_EQ(rgba(50, 0, 0), 200) << "brightness from the low byte";
    EXPECT_EQ(rgba(50, 1, 1), 103) << "top-right takes the part's fourth colour";
    EXPECT_EQ(rgba(50, 0, 3), 0) << "alpha untouched";
    // Two columns: cell 3 is row 1, right column 8 pixels on.
    call(c, 0, fn(L().draw_cursor2), req);
    EXPECT_EQ(px(50, 0), 100.0f + 4 + 68);
    EXPECT_EQ(px(50, 1), 100.0f + 4 + 68 + 60);
    EXPECT_EQ(py(50, 3), 40.0f + 2 + 20 + 14);
    // The pulse of a byte 200.
    struct Row {
        // The pulse rises over 32 phases and falls over the next 32, rounding down: phase 63 gives
        // 200 * 1 / 32 = 6. Brightness scales the result, so 128 at the peak gives 200 * 128 / 255
        // = 100.
        s32 phase, bright;
        u8 v;
    } rows[] = {{0, 255, 0}, {16, 255, 100}, {32, 255, 200}, {48, 255, 100}, {63, 255, 6}, {32, 128, 100}};
    for (auto& r : rows) {
        call(c, 0, fn(L().cursor_anim), 51, part, r.phase, r.bright);
        EXPECT_EQ(rgba(51, 2, 0), r.v) << r.phase << " " << r.bright;
    }
}

}  // namespace

/*
 * Checks the cursor and scroll bar arithmetic that the list windows share, by calling it directly
 * with plain values and with no window or task set up. A position is a top entry plus a row on the
 * screen, and their sum is the entry under the cursor. The move functions change a position in
 * place for a list's shape and report back whether a key was read and whether the move sound is
 * due. The walk test calls the single steps beneath those functions, feeding each result into the
 * next. The thumb test runs in two stages, since the bar's position is worked out from the step
 * and length found first.
 */
#include "game/tmap/lists/scroll_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {
using scroll_list::Pos;
using scroll_list::Shape;
namespace W = town_window;

// Each family's list as its window builds it: count, visible rows, and
// whether a wrap with one visible row is silent.
constexpr Shape UNIT5{5, 5}, UNIT10{10, 6}, UNIT1{1, 1}, MEMBER11{11, 6}, PARTS20{20, 14}, PARTS1{1, 1},
    COLOUR38{38, 12, false}, KYOKA3{3, 3, false}, PILOT6{6, 6, false}, PILOT1{1, 1, false},
    PILOT1_BROWSE{1, 1, true}, EMPTY{0, 0}, EMPTY_LOUD{0, 0, false};

// These are bit masks, so a case can join several with | to hold more than one key down in the
// same call.
constexpr u16 R2 = W::PAD_R2, L2 = W::PAD_L2, UP = W::PAD_UP, DN = W::PAD_DOWN, L1 = W::PAD_L1, R1 = W::PAD_R1;

// One call and its expected outcome. The trigger mask holds fresh presses and the repeat mask held
// keys; they are kept apart because wraps and pages answer to the trigger mask alone.
struct MoveCase {
    const char* what;
    // The count and visible rows bound the position: the greatest top is count less rows, so 10
    // entries in 6 rows stop at top 4.
    Shape shape;
    Pos from;
    u16 trigger, repeat;
    Pos to;
    // Not the same as having moved: a single pilot's wrap lands where it began and still sounds.
    bool sound;
};

// One key on a list in the full mode's order: the position it leaves and
// whether the move sound is due.
const MoveCase MOVES[] = {
    // Wraps on a fresh press only; a held key stops at the ends.
    {"unit 5: up on the first entry wraps to the fifth", UNIT5, {0, 0}, UP, 0, {0, 4}, true},
    {"unit 5: down on the fifth wraps to the first", UNIT5, {0, 4}, DN, 0, {0, 0}, true},
    {"unit 5: held down on the fifth holds", UNIT5, {0, 4}, 0, DN, {0, 4}, false},
    {"unit 5: held up on the first holds", UNIT5, {0, 0}, 0, UP, {0, 0}, false},
    {"unit 10: down scrolls from the fifth row", UNIT10, {0, 4}, 0, DN, {1, 4}, true},
    {"unit 10: the last entry comes into the sixth row", UNIT10, {4, 4}, 0, DN, {4, 5}, true},
    {"unit 10: held down on the last entry holds", UNIT10, {4, 5}, 0, DN, {4, 5}, false},
    {"unit 10: a fresh press there wraps", UNIT10, {4, 5}, DN, 0, {0, 0}, true},
    {"unit 10: up on the first entry shows the last page", UNIT10, {0, 0}, UP, 0, {4, 5}, true},
    {"unit 10: up keeps the second row while it can scroll", UNIT10, {3, 1}, 0, UP, {2, 1}, true},
    {"unit 10: up on the second row of the first page", UNIT10, {0, 1}, 0, UP, {0, 0}, true},
    {"member 11: up on entry 0 goes to the last", MEMBER11, {0, 0}, UP, 0, {5, 5}, true},
    {"parts 20: up on entry 0 shows entries 6 to 19", PARTS20, {0, 0}, UP, 0, {6, 13}, true},
    {"colour 38: up on entry 0 shows 26 to 37", COLOUR38, {0, 0}, UP, 0, {26, 11}, true},
    {"colour 38: down on entry 37 wraps to 0", COLOUR38, {26, 11}, DN, 0, {0, 0}, true},
    {"enhancement: up on row 0 goes to row 2", KYOKA3, {0, 0}, UP, 0, {0, 2}, true},
    {"enhancement: down on row 2 goes to row 0", KYOKA3, {0, 2}, DN, 0, {0, 0}, true},
    {"enhancement: held up on row 0 holds", KYOKA3, {0, 0}, 0, UP, {0, 0}, false},
    // Pages.
    {"unit 10: R2 from the top pages by 4", UNIT10, {0, 0}, R2, 0, {4, 0}, true},
    {"unit 10: R2 on the last page goes to the last row", UNIT10, {4, 0}, R2, 0, {4, 5}, true},
    {"unit 10: R2 on the last row of the last page", UNIT10, {4, 5}, R2, 0, {4, 5}, false},
    {"unit 10: L2 pages back to the top", UNIT10, {4, 5}, L2, 0, {0, 5}, true},
    {"unit 10: L2 on the first page goes to row 0", UNIT10, {0, 5}, L2, 0, {0, 0}, true},
    {"unit 5: R2 goes to the last row", UNIT5, {0, 1}, R2, 0, {0, 4}, true},
    {"member 11: R2 from the top pages by 5", MEMBER11, {0, 0}, R2, 0, {5, 0}, true},
    {"member 11: then R2 goes to row 5", MEMBER11, {5, 0}, R2, 0, {5, 5}, true},
    {"member 11: L2 pages back to the top", MEMBER11, {5, 5}, L2, 0, {0, 5}, true},
    {"member 11: then L2 goes to row 0", MEMBER11, {0, 5}, L2, 0, {0, 0}, true},
    {"parts 20: R2 from the top pages by 6", PARTS20, {0, 0}, R2, 0, {6, 0}, true},
    {"parts 20: then R2 goes to row 13", PARTS20, {6, 0}, R2, 0, {6, 13}, true},
    {"parts 20: a third R2 does nothing", PARTS20, {6, 13}, R2, 0, {6, 13}, false},
    {"colour 38: R2 from top 0", COLOUR38, {0, 3}, R2, 0, {12, 3}, true},
    {"colour 38: R2 from top 12", COLOUR38, {12, 3}, R2, 0, {24, 3}, true},
    {"colour 38: R2 from top 24 to the last page", COLOUR38, {24, 3}, R2, 0, {26, 3}, true},
    {"colour 38: R2 on the last page", COLOUR38, {26, 3}, R2, 0, {26, 11}, true},
    {"colour 38: L2 from top 26", COLOUR38, {26, 11}, L2, 0, {14, 11}, true},
    {"colour 38: L2 from top 14", COLOUR38, {14, 11}, L2, 0, {2, 11}, true},
    {"colour 38: L2 from top 2", COLOUR38, {2, 11}, L2, 0, {0, 11}, true},
    {"colour 38: L2 on the first page", COLOUR38, {0, 11}, L2, 0, {0, 0}, true},
    {"enhancement: R2 on row 2 is silent", KYOKA3, {0, 2}, R2, 0, {0, 2}, false},
    {"enhancement: L2 on row 0 is silent", KYOKA3, {0, 0}, L2, 0, {0, 0}, false},
    {"enhancement: R2 goes to row 2", KYOKA3, {0, 0}, R2, 0, {0, 2}, true},
    // A single entry: the wrap lands on it, silent where the family says so.
    {"unit 1: up wraps silently", UNIT1, {0, 0}, UP, 0, {0, 0}, false},
    {"unit 1: down wraps silently", UNIT1, {0, 0}, DN, 0, {0, 0}, false},
    {"unit 1: R2 is silent", UNIT1, {0, 0}, R2, 0, {0, 0}, false},
    {"unit 1: L2 is silent", UNIT1, {0, 0}, L2, 0, {0, 0}, false},
    {"parts 1: up wraps silently", PARTS1, {0, 0}, UP, 0, {0, 0}, false},
    {"pilot 1: down wraps with the sound", PILOT1, {0, 0}, DN, 0, {0, 0}, true},
    {"pilot 1: up wraps with the sound", PILOT1, {0, 0}, UP, 0, {0, 0}, true},
    {"pilot 6: R2 goes to the last row", PILOT6, {0, 2}, R2, 0, {0, 5}, true},
    {"pilot 6: L2 goes to the first row", PILOT6, {0, 2}, L2, 0, {0, 0}, true},
    // No entries: nothing moves (never to -1) and nothing sounds.
    {"empty: fresh up", EMPTY, {0, 0}, UP, 0, {0, 0}, false},
    {"empty: fresh down", EMPTY, {0, 0}, DN, 0, {0, 0}, false},
    {"empty: held up and down", EMPTY, {0, 0}, 0, UP | DN, {0, 0}, false},
    {"empty: R2", EMPTY, {0, 0}, R2, 0, {0, 0}, false},
    {"empty: L2", EMPTY, {0, 0}, L2, 0, {0, 0}, false},
    {"empty, a family that sounds its wraps: up", EMPTY_LOUD, {0, 0}, UP, 0, {0, 0}, false},
    // The first key down wins.
    {"R2 before L2 and up", UNIT10, {0, 0}, R2 | L2 | UP, 0, {4, 0}, true},
    {"L2 before up", UNIT10, {4, 2}, L2 | UP, 0, {0, 2}, true},
    {"a fresh up before a held one", UNIT10, {0, 0}, UP, UP, {4, 5}, true},
    {"held up before a fresh down", UNIT10, {0, 3}, DN, UP, {0, 2}, true},
    {"a fresh down before a held one", UNIT10, {4, 5}, DN, DN, {0, 0}, true},
};

// Pages move the top by a screen of rows and keep the row, cut short at either end. With 38
// entries in 12 rows, R2 from top 24 would reach 36 but stops at 26, which is 38 less 12, and L2
// from top 2 stops at 0. Only when the top is already at its end does the key send the row to the
// last or first one.
TEST(ScrollListTest, MoveTable) {
    for (const MoveCase& m : MOVES) {
        SCOPED_TRACE(m.what);
        // The call writes the new position through its argument, so it works on a copy and the
        // table stays constant.
        Pos p = m.from;
        scroll_list::Moved r = scroll_list::navigate(p, m.shape, m.trigger, m.repeat);
        // True in the silent and empty cases too: it says that a move key was read, not that the
        // cursor moved.
        EXPECT_TRUE(r.key);
        // Top and row are compared apart because their sum alone would hide a wrong scroll: entry
        // 5 is both 0 plus 5 and 1 plus 4.
        EXPECT_EQ(p.top, m.to.top);
        EXPECT_EQ(p.row, m.to.row);
        EXPECT_EQ(r.sound, m.sound);
    }
}

// Keys the moves do not read leave the position and let the list test on
// (decide and cancel are the list's own).
TEST(ScrollListTest, OtherKeysAreNotMoves) {
    // One position serves all the calls below, so a change left behind by any of them shows in the
    // comparison at the end.
    Pos p{2, 3};
    for (u16 k : {W::PAD_CROSS, W::PAD_CIRCLE, W::PAD_TRIANGLE, W::PAD_LEFT, W::PAD_RIGHT, L1, R1}) {
        // The key goes in as both fresh and held, which rules out a move by either path.
        scroll_list::Moved r = scroll_list::navigate(p, UNIT10, k, k);
        EXPECT_FALSE(r.key) << k;
        EXPECT_FALSE(r.sound) << k;
    }
    // Held R2 and L2 are not pages.
    EXPECT_FALSE(scroll_list::navigate(p, UNIT10, 0, R2 | L2).key);
    EXPECT_EQ(p, (Pos{2, 3}));
}

// The browse mode steps with L1 (first) and R1, wrapping either way; with
// one pilot the wrap is silent.
TEST(ScrollListTest, BrowseStepsAndWraps) {
    // There is no repeat mask here, since this mode takes fresh presses only. The single pilot's
    // shape has its silent flag set, unlike the one in the move table, so the same wrap makes no
    // sound.
    struct Case {
        const char* what;
        Shape shape;
        Pos from;
        u16 trigger;
        Pos to;
        bool sound;
    } cases[] = {
        {"L1 on the first entry wraps", UNIT10, {0, 0}, L1, {4, 5}, true},
        {"R1 on the last entry wraps", UNIT10, {4, 5}, R1, {0, 0}, true},
        {"L1 steps up", UNIT10, {2, 3}, L1, {2, 2}, true},
        {"R1 scrolls keeping the margin", UNIT10, {0, 4}, R1, {1, 4}, true},
        {"L1 wins over R1", UNIT10, {2, 3}, L1 | R1, {2, 2}, true},
        {"one pilot: R1 wraps silently", PILOT1_BROWSE, {0, 0}, R1, {0, 0}, false},
        {"one pilot: L1 wraps silently", PILOT1_BROWSE, {0, 0}, L1, {0, 0}, false},
        {"member 11: R1 on the last entry", MEMBER11, {5, 5}, R1, {0, 0}, true},
        {"empty: R1 moves nothing", EMPTY, {0, 0}, R1, {0, 0}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Pos p = k.from;
        scroll_list::Moved r = scroll_list::browse(p, k.shape, k.trigger);
        EXPECT_TRUE(r.key);
        EXPECT_EQ(p, k.to);
        EXPECT_EQ(r.sound, k.sound);
    }
    Pos p{1, 1};
    // Up, down and the page keys belong to the full mode; even pressed together they must not
    // count as read here.
    EXPECT_FALSE(scroll_list::browse(p, UNIT10, UP | DN | R2 | L2 | W::PAD_CROSS).key);
    EXPECT_EQ(p, (Pos{1, 1}));
}

// Holding down from the top walks every entry once, one row of margin kept
// while the list scrolls, and stops on the last; holding up walks back.
TEST(ScrollListTest, HeldKeysWalkTheWholeList) {
    // Each shape has at least as many entries as rows. The end position expected below needs that,
    // as count less rows would otherwise be negative.
    for (Shape s : {UNIT10, MEMBER11, PARTS20, COLOUR38, KYOKA3, UNIT5}) {
        SCOPED_TRACE(std::to_string(s.count) + " entries in " + std::to_string(s.rows) + " rows");
        Pos p{};
        for (s32 e = 1; e < s.count; e++) {
            // The false argument stands for a held key, which may not wrap. A failed step ends the
            // test at once, because the later entries depend on this one.
            ASSERT_TRUE(scroll_list::down(p, s, false));
            EXPECT_EQ(p.top + p.row, e);
            // The last entry is exempt, having nothing below it to show. With 10 entries in 6 rows
            // the cursor waits in row 4 while the top goes from 0 to 4, and only entry 9 takes row
            // 5.
            if (e < s.count - 1) {
                EXPECT_LE(p.row, s.rows - 2);
            }
        }
        EXPECT_EQ(p, (Pos{s.count - s.rows, s.rows - 1}));
        EXPECT_FALSE(scroll_list::down(p, s, false));
        // The way back starts from the position the way down ended in, so the first step up lands
        // on the entry before the last.
        for (s32 e = s.count - 2; e >= 0; e--) {
            ASSERT_TRUE(scroll_list::up(p, s, false));
            EXPECT_EQ(p.top + p.row, e);
            // Likewise row 0 is left for entry 0 alone; the 10-entry list scrolls back with the
            // cursor in row 1.
            if (e > 0) {
                EXPECT_GE(p.row, 1);
            }
        }
        EXPECT_EQ(p, (Pos{}));
    }
}

// The scroll bar of each family: the thumb is a screen's worth of the track
// less 8, at least 2, and never runs past 8 short of the track's end.
TEST(ScrollListTest, ThumbTable) {
    // For 8 entries in 6 rows on a track of 140, a step is 17.5, the length 6 times that less 8,
    // or 97, and top 2 puts the thumb at 35. With 200 entries the length would fall below zero, so
    // it becomes 2, and the position of 135.8 is held at 130.
    struct Case {
        const char* what;
        s32 track, count, rows, top;
        float len, pos;
    } cases[] = {
        {"unit list, 8 entries, the last top", 140, 8, 6, 2, 97.0f, 35.0f},
        {"unit list, 9 entries, the last top", 140, 9, 6, 3, 85.3333f, 46.6667f},
        {"unit list, 12 entries at top 4", 140, 12, 6, 4, 62.0f, 46.6667f},
        {"unit list, 200 entries: the shortest thumb, held at the end", 140, 200, 6, 194, 2.0f, 130.0f},
        {"parts list, 15 entries at top 1", 334, 15, 14, 1, 303.7333f, 22.2667f},
        {"parts list, 500 entries at top 486", 334, 500, 14, 486, 2.0f, 324.0f},
        {"colour list at top 26", 284, 38, 12, 26, 81.6842f, 194.3158f},
        {"member list at Open, 11 entries at top 5", 176, 11, 6, 5, 88.0f, 80.0f},
        {"member list after Refresh, 11 entries at top 5", 180, 11, 6, 5, 90.1818f, 81.8182f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        scroll_list::Thumb t = scroll_list::thumb(k.track, k.count, k.rows);
        // Both sides are cast before dividing, as whole numbers would drop the fraction: 140 over
        // 9 is about 15.556, not 15.
        EXPECT_NEAR(t.step, (float)k.track / (float)k.count, 1e-5f);
        // The table's lengths and positions are rounded to four decimals, hence the wider
        // tolerance than for the step.
        EXPECT_NEAR(t.len, k.len, 1e-3f);
        float pos = scroll_list::thumb_pos(t.step, k.top, t.len, k.track);
        EXPECT_NEAR(pos, k.pos, 1e-3f);
        // The small allowance is for float rounding, since at the last top the thumb ends exactly
        // on the limit: 35 plus 97 is 132, which is 140 less 8.
        EXPECT_LE(pos + t.len, (float)(k.track - 8) + 1e-4f);
    }
}

}  // namespace

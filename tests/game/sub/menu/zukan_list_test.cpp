// The encyclopedia's list window as built: where it opens on an entry, the
// seen marks it takes at Open (enemies from 256 in the second event array),
// its 26 lines, decide, refuse and cancel, the re-open and the release.
#include <algorithm>
#include <array>

#include "zukan_fixture.h"

namespace {
// Pad bits handed to press(): in this window CROSS decides on an entry and CIRCLE leaves.
constexpr u16 CIRCLE = 0x0020, CROSS = 0x0040;
}

// The tests run the window's own routines and read back its work record through list_work(), so
// open() has to come before placement().
class ZukanListTest : public ZukanFixture {
protected:
    void open(s32 e) { run(S.ZUKAN_ListWinOpen, (u32)e); }
    std::pair<s16, s16> placement() {
        return {ZukanListWork::top.get(c, list_work()), ZukanListWork::cursor.get(c, list_work())};
    }
    // A list that still exists keeps its old place when it is opened again, so the next case would
    // measure the earlier one. The check on the task handle makes sure the list is really gone.
    void reset() {
        run(S.ZUKAN_ListWinReset);
        EXPECT_EQ(ld<u32>(c, s(S.zukan_list_task)), 0u);
    }
};

TEST_F(ZukanListTest, OpensWithTheEntryOnItsRowOrOnTheLastPage) {
    // Two entries share a row, so the top is the entry's number rounded down to even, but never
    // above 244, which is 270 entries less the 26 lines shown. The cursor is the rest: 131 gives
    // 130 and 1, 269 gives 244 and 25.
    const std::pair<s32, std::pair<s16, s16>> cases[] = {
        {0, {0, 0}}, {131, {130, 1}}, {244, {244, 0}}, {245, {244, 1}}, {246, {244, 2}}, {269, {244, 25}},
    };
    for (auto [e, want] : cases) {
        open(e);
        EXPECT_EQ(placement(), want) << e;
        u32 w = list_work();
        EXPECT_EQ(ZukanListWork::prevTop.get(c, w), want.first);
        EXPECT_EQ(ZukanListWork::prevCursor.get(c, w), want.second);
        EXPECT_EQ(ZukanListWork::rows.get(c, w), 13);
        // Counted in rows of two: 135 rows hold the 270 entries, and the 13 visible rows hold 26.
        EXPECT_EQ(ZukanListWork::total.get(c, w), 135);
        EXPECT_EQ(ZukanListWork::decision.get(c, w), -1);
        EXPECT_EQ(ZukanListWork::state.get(c, w), ZL_BUILD);
        reset();
    }
}

TEST_F(ZukanListTest, SeenMarksOfEnemiesFrom256AreInTheSecondArray) {
    // The enemy number picks the array, not the entry: entry 10 takes the last mark of array 103,
    // entry 11 the first of array 104.
    ZukanEntry::enemy.set(c, entry_rec(10), 255);
    ZukanEntry::enemy.set(c, entry_rec(11), 256);
    ZukanEntry::enemy.set(c, entry_rec(12), 300);
    // Entries 255 and 256 hold enemies 400 and 401. A lookup by entry number would hit the marks
    // at 103/255 and 104/0 and wrongly show both as seen.
    ZukanEntry::enemy.set(c, entry_rec(255), 400);
    ZukanEntry::enemy.set(c, entry_rec(256), 401);
    seen_marks = {{103, 255}, {104, 0}, {103, 0}};
    open(0);
    u32 seen = s(S.zukan_seen);
    for (u32 i = 0; i < ZUKAN_ENTRIES; i++)
        EXPECT_EQ(rd8(c, seen + i), (i == 0 || i == 10 || i == 11) ? 1 : 0) << i;
    EXPECT_EQ(mark_reads[10], std::make_pair(103u, 255u));
    EXPECT_EQ(mark_reads[11], std::make_pair(104u, 0u));
    // Enemy 300 is read at 300 - 256 = 44 in the second array.
    EXPECT_EQ(mark_reads[12], std::make_pair(104u, 44u));

    // A list opened again while it exists keeps its marks and its place.
    frame();
    // With the marks gone, a second fill at the re-open would wipe entry 10, and its reads would
    // be recorded.
    seen_marks.clear();
    mark_reads.clear();
    // A finished state and a decision are put in by hand so that the re-open has something to take
    // back. It returns to input with -1 and ignores entry 200.
    ZukanListWork::decision.set(c, list_work(), 2);
    ZukanListWork::state.set(c, list_work(), ZL_DONE);
    open(200);
    EXPECT_TRUE(mark_reads.empty());
    EXPECT_EQ(rd8(c, seen + 10), 1);
    EXPECT_EQ(placement(), (std::pair<s16, s16>{0, 0}));
    EXPECT_EQ(ZukanListWork::state.get(c, list_work()), ZL_INPUT);
    EXPECT_EQ(ZukanListWork::decision.get(c, list_work()), -1);
}

TEST_F(ZukanListTest, TheLastPageShowsNamesAndPlaceholdersInOneGrey) {
    see_entries({244, 269});
    open(269);
    fsf.clear();
    frame();
    EXPECT_EQ(ZukanListWork::state.get(c, list_work()), ZL_INPUT);
    std::vector<std::string> want;
    for (u32 i = 244; i < 270; i++) want.push_back(i == 244 || i == 269 ? "N" + std::to_string(i) : "?");
    EXPECT_EQ(printed(), want);
    for (const FsfCall& k : fsf_calls("FSF_SetFontColor")) EXPECT_EQ(k.a, (std::vector<s32>{127, 127, 127, 255}));
    std::vector<FsfCall> focus = fsf_calls("FSF_MoveFocus");
    ASSERT_EQ(focus.size(), 26u);
    EXPECT_EQ(focus[0].f, (std::vector<float>{9.0f, 42.0f}));
    EXPECT_EQ(focus[25].f, (std::vector<float>{249.0f, 330.0f}));  // entry 269: right column, row 12
    // The frames are built in the first run: prims 1051-1061 and 1062-1088.
    std::vector<s32> prims = linked_prims();
    for (s32 n = 1051; n <= 1088; n++) EXPECT_NE(std::find(prims.begin(), prims.end(), n), prims.end()) << n;
}

TEST_F(ZukanListTest, DecideRefusesAnUnseenEntryAndCancelLeaves) {
    see_entries({133});
    open(131);
    frame();
    u32 w = list_work();
    // Top 130, cursor 3: entry 133 in the right column.
    ZukanListWork::cursor.set(c, w, 3);
    ZukanListWork::prevCursor.set(c, w, 3);
    GuestFrame f(c, ZukanListInfo::SIZE);
    run(S.ZUKAN_ListWinGetInfo, f.addr());
    EXPECT_EQ(ZukanListInfo::decision.get(c, f.addr()), -1);
    // The entry is top plus cursor, 130 + 3, and the odd cursor gives column 1.
    EXPECT_EQ(ZukanListInfo::entry.get(c, f.addr()), 133);
    EXPECT_EQ(ZukanListInfo::column.get(c, f.addr()), 1);

    ZukanListWork::cursor.set(c, w, 2);  // 132, not seen
    ZukanListWork::prevCursor.set(c, w, 2);
    sounds.clear();
    press(CROSS);
    frame();
    EXPECT_EQ(sounds, std::vector<u32>{255});
    EXPECT_EQ(ZukanListWork::state.get(c, w), ZL_INPUT);
    EXPECT_EQ(ZukanListWork::decision.get(c, w), -1);

    ZukanListWork::cursor.set(c, w, 3);
    ZukanListWork::prevCursor.set(c, w, 3);
    sounds.clear();
    // CROSS is still set from the refused try, so this frame decides without another press.
    frame();
    EXPECT_EQ(sounds, std::vector<u32>{253});
    EXPECT_EQ(ZukanListWork::state.get(c, w), ZL_DONE);
    EXPECT_EQ(ZukanListWork::decision.get(c, w), 1);

    // The list still exists, so opening it again puts it back to input and w stays the right
    // record for the cancel.
    open(0);
    sounds.clear();
    press(CIRCLE);
    frame();
    EXPECT_EQ(sounds, std::vector<u32>{254});
    EXPECT_EQ(ZukanListWork::decision.get(c, w), 2);

    // Close: the next run releases the prims and the task.
    press(0);
    run(S.ZUKAN_ListWinClose);
    unlinked.clear();
    frame();
    EXPECT_EQ(ld<u32>(c, s(S.zukan_list_task)), 0u);
    std::vector<s32> want;
    // The vector comparison also fixes the order: the prims must be unlinked from 1051 upwards.
    for (s32 n = 1051; n <= 1088; n++) want.push_back(n);
    EXPECT_EQ(unlinked, want);
}

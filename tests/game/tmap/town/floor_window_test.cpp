/*
 * Drives a floor-choice list through its open, per-frame task, query and close functions, with the
 * system, sound and font calls faked and its records placed at fixed addresses. A test writes the
 * list's tables, opens it, then runs frames with chosen pad words and reads back the globals, the
 * records and the recorded calls. The tables must be written before the open, which copies the
 * entries into the work. The first frame after an open only starts the input, so keys count from
 * the second frame on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/dll_main_calls.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/tmap/town/town_records.h"
#include "support/game/tmap/town/town_fixture.h"

namespace {
using W = EvList_Work;
using Win = EvList_WinRec;

class FloorWindowTest : public TownFixture {
protected:
    static constexpr u32 REC = 0x1EC9000, WORK = 0x1EC9100, WIN_REC = 0x1EC9200, WIN = 0x1EC9300;
    static constexpr u32 CURRENT_ENTRY = 2;
    u32 frame_ = 0;

    void SetUp() override {
        TownFixture::SetUp();
        // The second word of a task record points to its work, which is how the code under test
        // gets from REC to WORK and from WIN_REC to WIN.
        put_words(REC, {0, WORK});
        put_words(WIN_REC, {0, WIN});
        // Registration hands back the prepared record each time, so a list opened again reuses the
        // same work memory with whatever the last run left in it.
        fake(addr_of::SYS_RgstTask, [](EeCtx* c) { ret(c, REC); });
        fake(addr_of::SYS_DelTask);
        fake(addr_of::SNDDRV_StartSound);
        frame_ = hook(T, T.EvList_Open_WinFrame_jal, [](EeCtx* c) { ret(c, WIN_REC); });
        // One blank per frame is the default; the blink test puts a larger interval in its place.
        fake(dll_main_calls.B3D_GetVSyncInterval.addr, [](EeCtx* c) { ret(c, 1); });
        for (u32 f : {addr_of::FSF_SetDispArea, addr_of::FSF_SetCanning, addr_of::FSF_ChangeCamera,
                      addr_of::FSF_SetFont, addr_of::FSF_FlagOn, addr_of::FSF_SetPriority, addr_of::FSF_SetColor,
                      addr_of::FSF_SetFontColor, addr_of::FSF_MoveFocus, addr_of::FSF_Print})
            fake(f);
        wr32(c, global(T, T.EvList_WinKind_EvList_Open_lo), 5);
    }
    u32 g(const Off& row) { return global(T, row); }
    s32 word(const Off& lo) { return ld<s32>(c, g(lo)); }
    // List 3401 as row 1 of the entry table: entries 0..n-1 (as many as
    // given, then -1), entry CURRENT_ENTRY the floor the player is on;
    // entry e shows floor floors[e].
    void list(std::vector<s8> entries, std::vector<s16> floors) {
        wr8(c, g(T.EvList_ListTable_EvList_Open_lo) + 1, 1);
        // Row 1 starts 9 bytes into the table. Entries are single bytes closed by -1, so {0, 1, 2}
        // is stored as 0, 1, 2, 0xFF.
        u32 row = g(T.EvList_EntryTable_EvList_Open_lo) + 9;
        for (size_t i = 0; i < entries.size(); i++) wr8(c, row + (u32)i, (u8)entries[i]);
        wr8(c, row + (u32)entries.size(), 0xFF);
        wr8(c, g(T.EvList_CurrentTable_EvList_Open_lo) + 1, CURRENT_ENTRY);
        for (size_t i = 0; i < floors.size(); i++) {
            // Floors are indexed by entry number, not by row in the list. The task and
            // EvList_GetFloorNo each have their own layout row for the table, so both places are
            // written; an empty vector leaves them as they were.
            st<s16>(c, g(T.EvList_FloorTable_EvList_Task_lo) + 2 * (u32)i, floors[i]);
            st<s16>(c, g(T.EvList_FloorTable_EvList_GetFloorNo_lo) + 2 * (u32)i, floors[i]);
        }
    }
    void open(u32 camera = 3) { EXPECT_EQ(run_in(T, T.EvList_Open, {3401, camera}), 0); }
    // Both pad words are written on every call, so a key counts as released unless it is passed
    // again.
    void frame(u16 trigger = 0, u16 repeat = 0) {
        st<u16>(c, g(T.PadTrigger_EvList_Task_lo), trigger);
        st<u16>(c, g(T.PadRepeat_EvList_Task_lo), repeat);
        run_in(T, T.EvList_Task, {REC});
    }
    std::vector<u64> sounds() {
        std::vector<u64> s;
        for (const FakeCall& k : calls_to(addr_of::SNDDRV_StartSound)) s.push_back(k.a[0]);
        return s;
    }
    // The cursor is a row on the screen, not an entry: the entry under it is top plus cursor, so
    // top 1 with cursor 8 is the tenth.
    std::pair<s32, s32> top_cursor() {
        return {word(T.EvList_Top_EvList_Open_lo), word(T.EvList_Cursor_EvList_Open_lo)};
    }
};

TEST_F(FloorWindowTest, OpeningBuildsTheListAndItsWindow) {
    list({0, 1, 2}, {1, 2, 3});
    // Filled with a value other than 0 and 1, so that a mark the open does not write can be told
    // apart.
    put(WORK + W::mark.off, {9, 9, 9, 9});
    // A camera other than the default 3 shows that the argument itself reaches the window.
    open(7);
    EXPECT_EQ(rd32(c, g(T.EvList_ListTask_EvList_Open_lo)), REC);
    EXPECT_EQ(rd32(c, g(T.EvList_WinTask_EvList_Open_lo)), WIN_REC);
    EXPECT_EQ(word(T.EvList_State_EvList_Open_lo), 3);
    EXPECT_EQ(word(T.EvList_Count_EvList_Open_lo), 3);
    EXPECT_EQ(word(T.EvList_Rows_EvList_Open_lo), 3);
    EXPECT_EQ(calls_to(addr_of::SYS_RgstTask)[0].a[1], W::SIZE);
    EXPECT_EQ(calls_to(frame_)[0].a[0], 4u);  // the module's value less one
    // The floor the player is on cannot be chosen; the fourth mark is untouched.
    EXPECT_EQ(std::vector<u8>({W::mark.get(c, WORK, 0), W::mark.get(c, WORK, 1), W::mark.get(c, WORK, 2),
                               W::mark.get(c, WORK, 3)}),
              (std::vector<u8>{1, 1, 0, 9}));
    EXPECT_EQ(Win::height.get(c, WIN), 3 * 28 + 12);
    EXPECT_EQ(Win::cursorOn.get(c, WIN), 1);
    EXPECT_EQ(Win::cursorY.get(c, WIN), 8);
    EXPECT_EQ(Win::cursorBright.get(c, WIN), 100);
    EXPECT_EQ(Win::scrollOn.get(c, WIN), 0);
    EXPECT_EQ(Win::camera.get(c, WIN), 7u);
    EXPECT_EQ(Win::textOn.get(c, WIN), 1);
}

// A row longer than the work's ten entries is cut there, and the list of
// ten scrolls: the ratio is the track over the count.
TEST_F(FloorWindowTest, ARowOfTwelveEntriesIsCutAtTen) {
    list({0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {});
    // Guard bytes directly after the work, which would change if the surplus entries ran past its
    // end.
    put(WORK + W::SIZE, {0xAB, 0xAB});
    open();
    EXPECT_EQ(word(T.EvList_Count_EvList_Open_lo), 10);
    EXPECT_EQ(W::entry.get(c, WORK, 9), 10);
    EXPECT_EQ(rd8(c, WORK + W::SIZE), 0xAB);
    EXPECT_EQ(rd8(c, WORK + W::SIZE + 1), 0xAB);
    EXPECT_EQ(word(T.EvList_Rows_EvList_Open_lo), 9);
    EXPECT_EQ(Win::scrollOn.get(c, WIN), 1);
    // Nine rows give a track of 248, so ten entries give a ratio of 248 / 10 = 24.8 and a thumb of
    // 24.8 * 9 - 8 = 215.2.
    EXPECT_EQ(Win::trackLen.get(c, WIN), 8 * 28 + 24);
    float ratio = ld<float>(c, g(T.EvList_Ratio_EvList_Open_lo));
    EXPECT_FLOAT_EQ(ratio, 24.8f);
    EXPECT_FLOAT_EQ(Win::thumbLen.get(c, WIN), ratio * 9 - 8);
    // The thumb follows the top, and stops where it would run past the track.
    frame();
    st<s32>(c, g(T.EvList_Top_EvList_Open_lo), 1);
    // At its real length of 215.2 the thumb's limit is 248 - 8 - 215.2 = 24.8, the very place top
    // 1 asks for, so following and stopping would look alike. A length of 100 moves the limit to
    // 140, and the thumb sits at 24.8 by the top alone.
    Win::thumbLen.set(c, WIN, 100.0f);
    frame();
    EXPECT_FLOAT_EQ(Win::thumbPos.get(c, WIN), 24.8f);
    // With 230 the limit drops to 10, below the 24.8 that top 1 asks for, so the limit wins.
    Win::thumbLen.set(c, WIN, 230.0f);
    frame();
    EXPECT_FLOAT_EQ(Win::thumbPos.get(c, WIN), 248 - 8 - 230.0f);
}

// The cursor and the scroll top after each key, and the sounds.
TEST_F(FloorWindowTest, KeysMoveTheCursorAndScrollTheList) {
    // One key press with the top and cursor expected after it, and whether it makes a sound.
    struct Step {
        u16 trigger, repeat;
        s32 top, cursor;
        bool sound;
    };
    constexpr u16 UP = 0x1000, DOWN = 0x4000, R2 = 0x0002, L2 = 0x0001;
    struct Case {
        const char* what;
        std::vector<s8> entries;
        std::vector<Step> steps;
    };
    // Nine of ten entries fit, so the top is 0 or 1. Held down at row 7 scrolls first, (0, 7) to
    // (1, 7), then moves to (1, 8) and stops silently; a fresh press there wraps to (0, 0). R2
    // moves the top by the one entry left and keeps the row, and only a second R2 takes the cursor
    // to row 8. L2 mirrors this.
    const Case cases[] = {
        {"three floors wrap on a fresh press",
         {0, 1, 2},
         {{UP, UP, 0, 2, true}, {0, DOWN, 0, 2, false}, {DOWN, DOWN, 0, 0, true}, {0, UP, 0, 0, false},
          {R2, 0, 0, 2, true}, {R2, 0, 0, 2, false}, {L2, 0, 0, 0, true}}},
        {"ten floors scroll from row 7 and page by what is left",
         {0, 1, 3, 4, 5, 6, 7, 8, 9, 10},
         {{0, DOWN, 0, 1, true}, {0, DOWN, 0, 2, true}, {0, DOWN, 0, 3, true}, {0, DOWN, 0, 4, true},
          {0, DOWN, 0, 5, true}, {0, DOWN, 0, 6, true}, {0, DOWN, 0, 7, true}, {0, DOWN, 1, 7, true},
          {0, DOWN, 1, 8, true}, {0, DOWN, 1, 8, false}, {DOWN, DOWN, 0, 0, true}, {R2, 0, 1, 0, true},
          {R2, 0, 1, 8, true}, {L2, 0, 0, 8, true}, {L2, 0, 0, 0, true}, {UP, UP, 1, 8, true},
          {0, UP, 1, 7, true}, {0, UP, 1, 2, true}, {0, UP, 1, 1, true}, {0, UP, 0, 1, true}, {0, UP, 0, 0, true}}},
    };
    for (const Case& k : cases) {
        list(k.entries, {});
        open();
        frame();  // the first frame starts the input
        calls.clear();
        size_t n = 0;
        for (const Step& s : k.steps) {
            // Repeated up from row 7 runs up to row 2 before the list scrolls.
            if (s.repeat == UP && s.cursor == 2 && s.top == 1) {
                // Five frames take the cursor from row 7 to row 2 and count as one step, so the
                // sound checks below see the calls of all five.
                for (s32 r = 6; r >= 2; r--) frame(0, UP);
            } else {
                frame(s.trigger, s.repeat);
            }
            EXPECT_EQ(top_cursor(), std::make_pair(s.top, s.cursor)) << k.what << ", step " << n;
            EXPECT_EQ(!calls_to(addr_of::SNDDRV_StartSound).empty(), s.sound) << k.what << ", step " << n;
            if (s.sound) {
                EXPECT_EQ(calls_to(addr_of::SNDDRV_StartSound).back().a[0], 252u) << k.what << ", step " << n;
            }
            // Dropped after each step, so that a silent step is not judged by an earlier step's
            // sound.
            calls.clear();
            n++;
        }
        EXPECT_EQ(Win::cursorY.get(c, WIN), 28 * top_cursor().second + 8) << k.what;
    }
}

TEST_F(FloorWindowTest, ChoosingCancellingAndClosing) {
    // With no list open the floor number is 0, closing gives -1 and no task is deleted.
    EXPECT_EQ(run_in(T, T.EvList_GetFloorNo), 0);
    EXPECT_EQ(run_in(T, T.EvList_Close), -1);
    EXPECT_TRUE(calls_to(addr_of::SYS_DelTask).empty());

    list({0, 1, 2}, {-3, 7, 8});
    open();
    frame();
    frame(0x1000, 0);  // up wraps to the current floor
    frame(0x0040);
    // The current floor is refused with sound 255, and the state stays 1, so the list goes on
    // taking keys.
    EXPECT_EQ(sounds().back(), 255u);
    EXPECT_EQ(run_in(T, T.EvList_GetStat), 1);
    frame(0, 0x1000);
    frame(0, 0x1000);  // floor -3
    frame(0x0040);
    EXPECT_EQ(sounds().back(), 253u);
    EXPECT_EQ(run_in(T, T.EvList_GetStat), 2);
    EXPECT_EQ(run_in(T, T.EvList_GetPressButton), 1);
    EXPECT_EQ(run_in(T, T.EvList_GetFloorNo), -3);
    frame(0x0040);  // finished: no more input, the cursor rests at half brightness
    // The calls have not been cleared since the open: one move up, the refusal, two more moves and
    // the decision make five, so the last frame added none.
    EXPECT_EQ(sounds().size(), 5u);
    EXPECT_EQ(Win::cursorBright.get(c, WIN), 50);

    EXPECT_EQ(run_in(T, T.EvList_Close), 0);
    EXPECT_EQ(calls_to(addr_of::SYS_DelTask)[0].a[0], REC);
    // The list's own task is deleted at once, while the window is only asked to close through its
    // flag.
    EXPECT_EQ(Win::close.get(c, WIN), 1);
    EXPECT_EQ(rd32(c, g(T.EvList_ListTask_EvList_Close_lo)), 0u);
    EXPECT_EQ(rd32(c, g(T.EvList_WinTask_EvList_Close_lo)), 0u);
    EXPECT_EQ(run_in(T, T.EvList_GetFloorNo), 0);

    open();
    frame();
    frame(0x0020);
    EXPECT_EQ(sounds().back(), 254u);
    // Cancelling ends in the same state 2 as choosing; only the pressed button, 0 here and 1
    // there, tells them apart.
    EXPECT_EQ(run_in(T, T.EvList_GetStat), 2);
    EXPECT_EQ(run_in(T, T.EvList_GetPressButton), 0);
}

TEST_F(FloorWindowTest, TheCursorBlinksByTheFrameInterval) {
    list({0, 1, 2}, {});
    open();
    // Replaces the interval of 1 from SetUp, so the brightness moves by 30 a frame and six frames
    // are enough to reach the turn.
    fake(dll_main_calls.B3D_GetVSyncInterval.addr, [](EeCtx* c) { ret(c, 30); });
    std::vector<int> seen;
    for (int i = 0; i < 6; i++) frame(), seen.push_back(Win::cursorBright.get(c, WIN));
    // Dimming first: 100 - 30 ... stops at 0 and turns; then up to 100.
    EXPECT_EQ(seen, (std::vector<int>{70, 40, 10, 0, 30, 60}));
}

TEST_F(FloorWindowTest, FloorsArePrintedAtTheirPlaceAndColour) {
    // Entries: -1, -12, -123, the special floor, entry 17's floor, floor 5.
    std::vector<s16> floors(18, 0);
    // Floor 40 belongs to both entry 4 and entry 17. Entry 17 is not in the list, so its text on
    // row 4 shows that the choice goes by the floor's value and not by the entry number.
    floors[0] = -1, floors[1] = -12, floors[2] = -123, floors[3] = 30, floors[4] = 40, floors[5] = 5, floors[17] = 40;
    list({0, 1, 2, 3, 4, 5}, floors);
    st<s16>(c, g(T.EvList_SpecialFloor_EvList_Task_lo), 30);
    st<u16>(c, g(T.EvList_TextPrio_EvList_Task_lo), 100);
    open();
    calls.clear();
    // One frame is enough here, because the first pass already draws the rows although it takes no
    // keys.
    frame();
    std::vector<float> xs;
    for (const FakeCall& k : calls_to(addr_of::FSF_MoveFocus)) xs.push_back(k.f[0]);
    // Basement numbers start further left with each digit: 34, 25 and 17 for one, two and three
    // digits.
    EXPECT_EQ(xs, (std::vector<float>{34.0f, 25.0f, 17.0f, 12.0f, 54.0f, 44.0f}));
    EXPECT_FLOAT_EQ(calls_to(addr_of::FSF_MoveFocus)[5].f[1], 9.0f + 28 * 5);
    auto prints = calls_to(addr_of::FSF_Print);
    ASSERT_EQ(prints.size(), 6u);
    const u32 basement = g(T.EvList_BasementText_EvList_Task_lo), floor = g(T.EvList_FloorText_EvList_Task_lo);
    EXPECT_EQ(prints[1].a[0], basement);
    // The minus sign is dropped: floor -12 is printed as 12 with the basement text.
    EXPECT_EQ((s32)prints[1].a[1], 12);
    EXPECT_EQ(prints[3].a[0], g(T.EvList_SpecialText_EvList_Task_lo));
    EXPECT_EQ(prints[4].a[0], g(T.EvList_Entry17Text_EvList_Task_lo));
    EXPECT_EQ(prints[5].a[0], floor);
    EXPECT_EQ((s32)prints[5].a[1], 5);
    // The current floor (entry 2) in the second colour.
    auto colours = calls_to(addr_of::FSF_SetFontColor);
    EXPECT_EQ(colours[1].a[0], 255u);
    EXPECT_EQ(colours[2].a[0], 220u);
    EXPECT_EQ(colours[2].a[1], 214u);
    EXPECT_EQ(colours[2].a[2], 133u);
    // The text priority of 100 set above is passed on with 4 added.
    EXPECT_EQ(calls_to(addr_of::FSF_SetPriority)[0].a[0], 104u);
    EXPECT_EQ(calls_to(addr_of::FSF_SetColor)[0].a[0], 255u);

    // Clearing the window's text flag must stop the rows from being printed while the task still
    // runs.
    Win::textOn.set(c, WIN, 0);
    calls.clear();
    frame();
    EXPECT_TRUE(calls_to(addr_of::FSF_Print).empty());
}

}  // namespace

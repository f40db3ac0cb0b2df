// The choice window: its build in Open, the cursor's moves and wraps, the
// decision buttons, the tag expansion into names (and its limits), closing,
// resetting and a second Open.
#include "game/common/choice_window/choice_window_fixture.h"

namespace {
std::vector<s32> range(s32 first, s32 last) {
    std::vector<s32> v;
    for (s32 n = first; n <= last; n++) v.push_back(n);
    return v;
}
}  // namespace

class ChoiceWindowTest : public ChoiceWinFixture {};

TEST_F(ChoiceWindowTest, OpenBuildsThePrimsAndTheFirstFrameTakesNoInput) {
    op(K.SUBGAMEN_KakuninWinInit);
    EXPECT_EQ(op(K.SUBGAMEN_KakuninWinIsEnd), 1);
    open({.message = "Which?", .choices = {"one", "two"}, .cursor = 1});
    EXPECT_EQ(linked_prims(), range(615, 620));
    EXPECT_EQ(op(K.SUBGAMEN_KakuninWinIsEnd), 0);
    EXPECT_EQ(Wk::state.get(c, work()), 0);
    EXPECT_EQ(Wk::first_line.get(c, work()), 70);
    EXPECT_EQ(Wk::camera.get(c, work()), 3);
    EXPECT_EQ(WING4Part::y.get(c, s(K.kakunin_cursor_g4)), 70);
    EXPECT_EQ(info(K.SUBGAMEN_KakuninWinGetInfo), std::make_pair(-1, 1));

    // The first frame only starts input, whatever is pressed.
    SYS_PadRep.set(c, PAD_UP);
    SYS_PadTrg.set(c, CROSS | PAD_UP);
    EXPECT_EQ(frame_texts(), (std::vector<std::string>{"Which?", "one", "two"}));
    EXPECT_EQ(Wk::state.get(c, work()), 1);
    EXPECT_EQ(Wk::cursor.get(c, work()), 1);
    EXPECT_TRUE(sounds.empty());

    // Message at (15, 19), the lines at first line + 2 + 24 i, camera
    // restored after each block of texts.
    std::vector<FsfCall> focus = fsf_calls("FSF_MoveFocus");
    ASSERT_EQ(focus.size(), 3u);
    EXPECT_EQ(focus[0].f, (std::vector<float>{15.0f, 19.0f}));
    EXPECT_EQ(focus[1].f, (std::vector<float>{15.0f, 72.0f}));
    EXPECT_EQ(focus[2].f, (std::vector<float>{15.0f, 96.0f}));
    std::vector<FsfCall> cams = fsf_calls("FSF_ChangeCamera");
    ASSERT_EQ(cams.size(), 4u);
    EXPECT_EQ(cams[0].a[0], 3);
    EXPECT_EQ(cams[1].a[0], 0);
    EXPECT_EQ(fsf_calls("FSF_SetDispArea")[0].a, (std::vector<s32>{112, 89, 288, 195, 0}));
    EXPECT_EQ(fsf_priority, 180);
    EXPECT_EQ(fsf_font, 1);
}

// (start, repeat word, fresh presses) -> cursor, sound.
TEST_F(ChoiceWindowTest, TheCursorWrapsOnlyOnAFreshPress) {
    struct Case {
        u8 start;
        u16 rep, trg;
        u8 to;
        bool sound;
    };
    const Case cases[] = {
        {0, PAD_UP, 0, 0, false},          {0, PAD_UP, PAD_UP, 2, true},       {2, PAD_DOWN, 0, 2, false},
        {2, PAD_DOWN, PAD_DOWN, 0, true},  {1, PAD_UP, 0, 0, true},            {1, PAD_DOWN, 0, 2, true},
        {0, PAD_DOWN, 0, 1, true},         {0, 0, PAD_UP, 0, false},           {2, PAD_UP | PAD_DOWN, 0, 1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "start " << (int)k.start << " rep " << k.rep << " trg " << k.trg);
        open({.message = "m", .choices = {"a", "b", "c"}, .cursor = k.start});
        frame();
        sounds.clear();
        press(k.rep, k.trg);
        EXPECT_EQ(Wk::cursor.get(c, work()), k.to);
        EXPECT_EQ(sounds, k.sound ? std::vector<u32>{252} : std::vector<u32>{});
        EXPECT_EQ(Wk::state.get(c, work()), 1);
        // The cursor row sits on its choice line.
        EXPECT_EQ(py(620, 0), (float)(89 + 60 + 24 * k.to));
    }
}

// (count, cursor, fresh presses) -> decision, selection, sound.
TEST_F(ChoiceWindowTest, DecideAndCancelEndInputAndCancelWinsOverDecide) {
    struct Case {
        s32 count;
        u8 cursor;
        u16 trg;
        s32 decision;
        u32 sound;
    };
    const Case cases[] = {
        {3, 1, CROSS, 1, 253}, {3, 1, CIRCLE, 2, 254}, {3, 2, CROSS | CIRCLE, 2, 254},
        {1, 0, CROSS, 1, 253}, {0, 0, CROSS, 1, 253},   {0, 0, CIRCLE, 2, 254},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "count " << k.count << " trg " << k.trg);
        open({.message = "m", .choices = {"a", "b", "c"}, .count = k.count, .cursor = k.cursor});
        frame();
        sounds.clear();
        press(0, k.trg);
        EXPECT_EQ(info(K.SUBGAMEN_KakuninWinGetInfo), std::make_pair(k.decision, (s32)k.cursor));
        EXPECT_EQ(sounds, std::vector<u32>{k.sound});
        EXPECT_EQ(Wk::state.get(c, work()), 2);
        // Decided: no more input.
        press(PAD_DOWN, CROSS | PAD_DOWN);
        EXPECT_EQ(sounds.size(), 1u);
        EXPECT_EQ(Wk::cursor.get(c, work()), k.cursor);
    }
}

TEST_F(ChoiceWindowTest, OneLineHasNoCursorAndIgnoresUpAndDown) {
    open({.message = "Only", .choices = {"OK"}});
    frame();
    float y = py(620, 0);
    press(PAD_DOWN, PAD_DOWN);
    press(PAD_UP, PAD_UP);
    EXPECT_EQ(Wk::cursor.get(c, work()), 0);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(py(620, 0), y);
    EXPECT_EQ(frame_texts(), (std::vector<std::string>{"Only", "OK"}));
    open({.message = "", .choices = {}});
    EXPECT_EQ(Wk::first_line.get(c, work()), 100);
    EXPECT_EQ(frame_texts(), std::vector<std::string>{""});
}

TEST_F(ChoiceWindowTest, TagsBecomeTheNamesTheirValuesName) {
    put_text(GlbStockVrekRec::at(0), "Stock0");
    put_text(GlbVrekRec::at(0), "Vrek0");
    put_text(GlbVrekRec::at(1), "Vrek1");
    put_text(GlbPilotRec::at(2), "Pilot2");
    put_text(GlbItemRec::at(5), "Item5");
    put_text(GlbItemRec::at(7), "Item7");
    open({.message = "A$UB$UC$PD$3E", .tags32 = {0xFFFFFFFFu, 0, 2, 5}});
    EXPECT_EQ(frame_texts(), std::vector<std::string>{"AStock0BVrek0CPilot2DItem5E"});
    // A u16 list is zero-extended; a u32 list given too takes its place.
    open({.message = "$U", .tags16 = {1}});
    EXPECT_EQ(frame_texts(), std::vector<std::string>{"Vrek1"});
    open({.message = "$0-$5", .tags16 = {1, 1}, .tags32 = {7, 5}});
    EXPECT_EQ(frame_texts(), std::vector<std::string>{"Item7-Item5"});
    // No tag: the text as it is; a lone '$' is no tag.
    open({.message = "10$ each"});
    EXPECT_EQ(frame_texts(), std::vector<std::string>{"10$ each"});
}

// Eight values at most, the end mark after them.
TEST_F(ChoiceWindowTest, OpenKeepsEightValuesAndTheEndMark) {
    open({.message = "m", .tags16 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}});
    for (u32 i = 0; i < 8; i++) EXPECT_EQ(Wk::value.get(c, work(), i), (s32)i + 1);
    EXPECT_EQ(Wk::value.get(c, work(), 8), 0xFFFF);
    open({.message = "m", .tags32 = {0xFFFFFFFEu}});
    EXPECT_EQ(Wk::value.get(c, work(), 0), -2);
    EXPECT_EQ(Wk::value.get(c, work(), 1), 0xFFFF);
}

// The words after the end mark (here the values of the window opened
// before, in the same work) are never taken for values.
TEST_F(ChoiceWindowTest, ATagAfterTheLastValueStandsForNothing) {
    for (u32 i = 1; i <= 5; i++) put_text(GlbItemRec::at(i), "Item" + std::to_string(i));
    put_text(GlbVrekRec::at(3), "Vrek3");
    put_text(GlbPilotRec::at(4), "Pilot4");
    open({.message = "m", .tags16 = {1, 2, 3, 4}});
    u32 first = work();
    open({.message = "<$0|$1|$2>", .tags16 = {5}});
    ASSERT_EQ(work(), first);
    EXPECT_EQ(frame_texts(), std::vector<std::string>{"<Item5||>"});
    // Without any list every tag stands for nothing.
    open({.message = "[$0$U$P]"});
    ASSERT_EQ(work(), first);
    EXPECT_EQ(frame_texts(), std::vector<std::string>{"[]"});
}

TEST_F(ChoiceWindowTest, ALongExpansionStopsAt511Characters) {
    const std::string name(29, 'n');
    put_text(GlbItemRec::at(3), name);
    std::string message, full;
    for (int i = 0; i < 8; i++) message += "x$0", full += "x" + name;
    message += std::string(360, 'y');
    full += std::string(360, 'y');
    ASSERT_EQ(full.size(), 600u);
    open({.message = message, .tags16 = {3, 3, 3, 3, 3, 3, 3, 3}});
    std::vector<std::string> t = frame_texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0], full.substr(0, 511));
    // A name cut at the limit.
    std::string lead(500, 'a');
    open({.message = lead + "$0", .tags16 = {3}});
    t = frame_texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0], lead + name.substr(0, 11));
}

// Values from the game data that name no record print nothing; the last
// record of each table still prints.
TEST_F(ChoiceWindowTest, ARecordNumberPastItsTablePrintsNoName) {
    put_text(GlbItemRec::at(982), "LastItem");
    put_text(GlbVrekRec::at(10), "LastVrek");
    put_text(GlbStockVrekRec::at(44), "LastStock");
    put_text(GlbPilotRec::at(10), "LastPilot");
    open({.message = "$0,$U,$U,$P", .tags32 = {982, 10, (u32)-45, 10}});
    EXPECT_EQ(frame_texts(), std::vector<std::string>{"LastItem,LastVrek,LastStock,LastPilot"});
    // What lies just past each table is not taken for a record.
    put_text(GlbItemRec::at(983), "PastItem");
    put_text(GlbVrekRec::at(11), "PastVrek");
    put_text(GlbStockVrekRec::at(45), "PastStock");
    put_text(GlbPilotRec::at(11), "PastPilot");
    open({.message = "$0,$U,$U,$P,$1", .tags32 = {983, 11, (u32)-46, 11, (u32)-1}});
    EXPECT_EQ(frame_texts(), std::vector<std::string>{",,,,"});
    EXPECT_EQ(frame_texts(), std::vector<std::string>{",,,,"});
}

TEST_F(ChoiceWindowTest, CloseEndsTheWindowInItsNextRun) {
    open({.message = "m", .choices = {"a", "b"}});
    frame();
    op(K.SUBGAMEN_KakuninWinClose);
    EXPECT_EQ(Wk::state.get(c, work()), 4);
    EXPECT_EQ(op(K.SUBGAMEN_KakuninWinIsEnd), 0);
    unlinked.clear();
    EXPECT_TRUE(frame_texts().empty());
    EXPECT_EQ(op(K.SUBGAMEN_KakuninWinIsEnd), 1);
    EXPECT_EQ(task(), 0u);
    EXPECT_EQ(unlinked, range(615, 620));
    EXPECT_TRUE(linked_prims().empty());
    frame();
    EXPECT_TRUE(printed().empty());
}

TEST_F(ChoiceWindowTest, ResetRemovesTheWindowInAnyStateAndNothingWithoutOne) {
    op(K.SUBGAMEN_KakuninWinInit);
    op(K.SUBGAMEN_KakuninWinReset);
    EXPECT_TRUE(unlinked.empty());
    // Still in state 0: the prims were built in Open and go too.
    open({.message = "m"});
    op(K.SUBGAMEN_KakuninWinReset);
    EXPECT_EQ(unlinked, range(615, 620));
    EXPECT_EQ(task(), 0u);
    EXPECT_TRUE(frame_texts().empty());
}

TEST_F(ChoiceWindowTest, ASecondOpenReplacesTheFirstAtOnce) {
    open({.message = "first", .choices = {"a", "b"}});
    frame();
    press(PAD_DOWN, 0);
    unlinked.clear();
    open({.message = "second", .choices = {"x", "y", "z"}, .cursor = 2});
    // The old prims went before the new ones were built.
    EXPECT_EQ(unlinked, range(615, 620));
    EXPECT_EQ(linked_prims(), range(615, 620));
    EXPECT_EQ(Wk::state.get(c, work()), 0);
    EXPECT_EQ(Wk::cursor.get(c, work()), 2);
    EXPECT_EQ(info(K.SUBGAMEN_KakuninWinGetInfo), std::make_pair(-1, 2));
    EXPECT_EQ(op(K.SUBGAMEN_KakuninWinGetInfo, INFO), 2);
    // One window runs: its texts once.
    EXPECT_EQ(frame_texts(), (std::vector<std::string>{"second", "x", "y", "z"}));
}

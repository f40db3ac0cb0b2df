// The options window: its open, its fades, the input table, the shortcut
// buttons kept one to a command, the defaults, and the settings written back
// once it has faded out.
#include <gtest/gtest.h>

#include "tests/game/sub/menu/sub_window_fixture.h"

using Wk = ConfigWindowWork;

class ConfigWindowTest : public SubWindowFixture {
protected:
    void seed(u8 speed, std::array<u8, 3> keys, u8 memory, u8 small_map, u8 sound) {
        GlbMsgSpeed.set(c, speed);
        for (u32 b = 0; b < 3; b++) GlbShortcutKey.set(c, b, keys[b]);
        GlbCursorMemory.set(c, memory);
        GlbSmallMapOn.set(c, small_map);
        GlbSoundMode.set(c, sound);
    }
    u32 task() { return ld<u32>(c, s(S.Config_task)); }
    u32 work() { return SYS_TaskRec::work.get(c, task()); }
    s32 stat() { return call<s32>(c, 0, s(S.ConfigWindowGetStat)); }
    s32 cursor() { return call<s32>(c, 0, s(S.ConfigWindowGetCursorPos)); }
    u8 confirmed(u32 r) { return Wk::confirmed.get(c, work(), r); }
    s8 selection(u32 r) { return Wk::selection.get(c, work(), r); }
    // Opens the window and runs its fade-in.
    void open_window() {
        ASSERT_EQ(call<s32>(c, 0, s(S.ConfigWindowOpen), 3u), 1);
        frame(5);
        ASSERT_EQ(Wk::input.get(c, work()), 1);
        sounds.clear();
    }
    // One frame with a newly pressed (and auto-repeated) word.
    void press(u16 trg, u16 rep = 0) {
        SYS_PadTrg.set(c, trg);
        SYS_PadRep.set(c, rep ? rep : trg);
        frame();
        SYS_PadTrg.set(c, 0);
        SYS_PadRep.set(c, 0);
    }
    void hold(u16 rep) { press(0, rep); }
    std::vector<FakeCall> channel_calls() { return calls_to(dll_main_calls.DISC_SetChannel.addr); }
};

TEST_F(ConfigWindowTest, OpensOnceAndFadesInBeforeInput) {
    seed(2, {0, 0, 3}, 1, 1, 0);
    EXPECT_EQ(call<s32>(c, 0, s(S.ConfigWindowOpen), 3u), 1);
    EXPECT_EQ(stat(), 1);
    EXPECT_EQ(call<s32>(c, 0, s(S.ConfigWindowOpen), 3u), 0);  // already open
    u32 first = task();
    SYS_PadTrg.set(c, PAD_DOWN);  // ignored while fading in
    std::vector<s32> fades;
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(Wk::input.get(c, work()), 0);
        frame();
        fades.push_back(Wk::fade.get(c, work()));
        if (i < 4) {
            EXPECT_FALSE(shown(1506));
            EXPECT_FALSE(shown(1507));
        }
    }
    SYS_PadTrg.set(c, 0);
    EXPECT_EQ(task(), first);
    EXPECT_EQ(fades, (std::vector<s32>{20, 40, 60, 80, 100}));
    EXPECT_EQ(Wk::input.get(c, work()), 1);
    EXPECT_EQ(cursor(), 0);
    EXPECT_TRUE(sounds.empty());
    // The frame: a base window of twelve parts at 1449 fading with the text.
    u32 bw = SYS_TaskRec::work.get(c, Wk::base_task.get(c, work()));
    EXPECT_EQ(BaseWindowWork::alpha.get(c, bw), 100);
    for (s32 n = 1449; n <= 1507; n++) EXPECT_TRUE(is_linked(n)) << n;
    // Rows 0-6's parts follow the fade; row 8's keep their table alpha.
    EXPECT_EQ(rgba(1461 + 5 * 6 + 2, 0, 3), 102);
    EXPECT_EQ(rgba(1461 + 5 * 8 + 2, 0, 3), 102);
    frame();
    EXPECT_TRUE(shown(1506));
    EXPECT_TRUE(shown(1507));
    // The settings loaded: the shortcut of command 3 is on R1.
    EXPECT_EQ(confirmed(0), 2);
    EXPECT_EQ(confirmed(3), 3);
    EXPECT_EQ(confirmed(1), 0);
    EXPECT_EQ(selection(0), 2);
}

TEST_F(ConfigWindowTest, FadeInScalesOnlyTheValueRows) {
    seed(1, {0, 0, 0}, 0, 0, 0);
    ASSERT_EQ(call<s32>(c, 0, s(S.ConfigWindowOpen), 3u), 1);
    frame(2);  // fade 40
    EXPECT_EQ(rgba(1461 + 5 * 0 + 1, 2, 3), 101 * 40 / 100);
    EXPECT_EQ(rgba(1461 + 5 * 6 + 4, 2, 3), 104 * 40 / 100);
    EXPECT_EQ(rgba(1461 + 5 * 7 + 1, 2, 3), 101);  // row 7 only in the fade-out
    EXPECT_EQ(rgba(1461 + 5 * 8 + 1, 2, 3), 101);
}

TEST_F(ConfigWindowTest, InputCases) {
    struct Case {
        const char* what;
        s32 from_row;
        u16 trg, rep;
        s32 to_row;
        std::vector<u32> sounds;
    };
    const Case cases[] = {
        {"fresh down on the last row wraps", 8, PAD_DOWN, PAD_DOWN, 0, {252}},
        {"held down stops on the last row", 8, 0, PAD_DOWN, 8, {}},
        {"held down moves", 3, 0, PAD_DOWN, 4, {252}},
        {"fresh up on the first row wraps", 0, PAD_UP, PAD_UP, 8, {252}},
        {"held up stops on the first row", 0, 0, PAD_UP, 0, {}},
        {"left on the defaults row does nothing", 7, PAD_LEFT, PAD_LEFT, 7, {}},
        {"right on the leave row does nothing", 8, PAD_RIGHT, PAD_RIGHT, 8, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        seed(1, {0, 0, 3}, 1, 1, 0);
        open_window();
        Wk::cursor.set(c, work(), (s8)k.from_row);
        press(k.trg, k.rep);
        EXPECT_EQ(cursor(), k.to_row);
        EXPECT_EQ(sounds, k.sounds);
        press(0x0020);  // leave
        frame(5);
        ASSERT_EQ(stat(), 0);
    }
}

TEST_F(ConfigWindowTest, ValuesWrapOnlyOnAFreshPressAndConfirmPlaysBySameOrChanged) {
    seed(0, {0, 0, 0}, 1, 1, 0);
    open_window();
    hold(PAD_LEFT);  // held at 0: stays
    EXPECT_EQ(selection(0), 0);
    EXPECT_TRUE(sounds.empty());
    press(PAD_LEFT);  // fresh: wraps to the last of three
    EXPECT_EQ(selection(0), 2);
    hold(PAD_RIGHT);
    EXPECT_EQ(selection(0), 2);
    press(PAD_RIGHT);
    EXPECT_EQ(selection(0), 0);
    press(0x0040);  // unchanged
    EXPECT_EQ(sounds, (std::vector<u32>{252, 252, 255}));
    press(PAD_RIGHT);
    press(0x0040);
    EXPECT_EQ(confirmed(0), 1);
    EXPECT_EQ(sounds.back(), 253u);
    // A selection left unconfirmed shows the confirmed value on return.
    press(PAD_RIGHT);
    EXPECT_EQ(selection(0), 2);
    press(PAD_DOWN);
    press(PAD_UP);
    EXPECT_EQ(selection(0), 1);
}

TEST_F(ConfigWindowTest, ShortcutSwapAndWriteBack) {
    // SQUARE serves command 3, R1 command 1.
    seed(1, {3, 0, 1}, 1, 0, 0);
    open_window();
    EXPECT_EQ(confirmed(1), 3);  // R1
    EXPECT_EQ(confirmed(2), 0);
    EXPECT_EQ(confirmed(3), 1);  // SQUARE
    // Command 1 takes SQUARE: command 3 takes command 1's R1.
    press(PAD_DOWN);
    press(PAD_LEFT);
    press(PAD_LEFT);
    ASSERT_EQ(selection(1), 1);
    press(0x0040);
    EXPECT_EQ(confirmed(1), 1);
    EXPECT_EQ(confirmed(3), 3);
    // No button for command 2 moves nothing.
    press(PAD_DOWN);
    press(0x0040);
    EXPECT_EQ(confirmed(1), 1);
    EXPECT_EQ(confirmed(3), 3);
    // An unconfirmed change is dropped; the rest is written back at the end.
    press(PAD_DOWN);
    press(PAD_DOWN);  // cursor memory
    press(PAD_RIGHT);
    press(0x0020);
    EXPECT_EQ(sounds.back(), 254u);
    EXPECT_EQ(GlbShortcutKey.get(c, 0), 3);  // not yet
    frame(3);  // the fade-out's fifth frame ends it
    EXPECT_EQ(stat(), 1);
    u32 base = Wk::base_task.get(c, work());
    frame();
    EXPECT_EQ(stat(), 0);
    EXPECT_EQ(GlbShortcutKey.get(c, 0), 1);  // SQUARE: command 1
    EXPECT_EQ(GlbShortcutKey.get(c, 1), 0);
    EXPECT_EQ(GlbShortcutKey.get(c, 2), 3);  // R1: command 3
    EXPECT_EQ(GlbCursorMemory.get(c), 1);
    EXPECT_EQ(GlbMsgSpeed.get(c), 1);
    // The base window closed itself in the same frame; every prim is unlinked.
    EXPECT_FALSE(task_alive(base));
    for (s32 n = 1449; n <= 1507; n++) EXPECT_FALSE(is_linked(n)) << n;
    EXPECT_EQ(call<s32>(c, 0, s(S.ConfigWindowOpen), 3u), 1);  // opens again
}

TEST_F(ConfigWindowTest, SoundOutputAndDefaultsTakeEffectAtOnce) {
    seed(2, {0, 0, 0}, 0, 0, 0);
    open_window();
    Wk::cursor.set(c, work(), 6);
    Wk::selection.set(c, work(), 6, 0);
    press(PAD_RIGHT);
    press(0x0040);
    ASSERT_EQ(channel_calls().size(), 1u);
    EXPECT_EQ(channel_calls()[0].a[0], 1u);
    EXPECT_EQ(GlbSoundMode.get(c), 0);  // written at the end only
    press(PAD_DOWN);  // the defaults row
    press(0x0040);
    EXPECT_EQ(sounds.back(), 253u);
    ASSERT_EQ(channel_calls().size(), 2u);
    EXPECT_EQ(channel_calls()[1].a[0], 1u);
    const u8 defaults[] = {1, 0, 0, 3, 1, 1, 1};
    for (u32 r = 0; r < 7; r++) EXPECT_EQ(confirmed(r), defaults[r]) << r;
    // Leaving by the last row.
    press(PAD_DOWN);
    press(0x0040);
    EXPECT_EQ(Wk::phase.get(c, work()), 2);
    EXPECT_FALSE(shown(1506));
    frame(5);
    EXPECT_EQ(GlbMsgSpeed.get(c), 1);
    EXPECT_EQ(GlbShortcutKey.get(c, 2), 3);
    EXPECT_EQ(GlbSmallMapOn.get(c), 1);
    EXPECT_EQ(GlbSoundMode.get(c), 1);
}

// A saved byte past its row's values shows no value box and is not
// rewritten: the window writes back what it loaded unless a row is
// confirmed anew.
TEST_F(ConfigWindowTest, ASavedByteBeyondItsRowsValuesIsKeptAsItIs) {
    seed(9, {0, 0, 0}, 5, 1, 0);
    open_window();
    EXPECT_EQ(confirmed(0), 9);
    EXPECT_EQ(confirmed(4), 5);
    frame();
    EXPECT_TRUE(shown(1506));
    EXPECT_FALSE(shown(1507));
    press(PAD_DOWN);  // row 1, whose value is in range
    EXPECT_TRUE(shown(1507));
    press(0x0020);
    frame(5);
    ASSERT_EQ(stat(), 0);
    EXPECT_EQ(GlbMsgSpeed.get(c), 9);
    EXPECT_EQ(GlbCursorMemory.get(c), 5);
}

// The battle command menu: its input, the drum turn, the remembered
// cursor, the fixed-step animation, the closing and reopening, and what it
// draws.
#include <gtest/gtest.h>

#include "command_menu_fixture.h"

namespace {
// Runs the battle command menu frame by frame and checks its state, sounds, primitives and text
// calls against worked numbers. Most tests begin with ready(), which opens slot 0 with the
// remembered cursor off, runs one frame and then puts the cursor on a row. They go on with pad(),
// frame() and the fixture's field readers. Answers to the command checks have to be set before the
// menu is opened, because opening is when the menu asks for them. Two tests call a single routine
// on a bare work area, without opening a menu.
class CommandMenuTest : public CmdMenuFixture {
protected:
    // A menu for slot 0 after its first frame, on page 0 row `r`.
    void ready(u8 r = 0) {
        // SetUp leaves the remembered cursor on; with it off the menu opens on page 0, row 0,
        // whatever the cursor bytes hold.
        GlbCursorMemory.set(c, 0);
        open(0);
        frame();
        // Writing the row directly keeps key handling out of the preparation; the help index has
        // to be written with it, or GetInfo could report the old row's.
        wr8(c, work(0) + 3, r);
        wr8(c, work(0) + 4, (u8)(10 + r));  // its help index
        sounds.clear();
    }
    // Ends slot 0's menu at once, for the next case.
    void drop() {
        // The task goes without its closing steps, so Init has to follow for the next open() to
        // start a new menu instead of reopening this one.
        call(c, 0, addr_of::SYS_DelTask, handle(0));
        call(c, 0, at(W.SNTCMD_Init));
    }
};

TEST_F(CommandMenuTest, OneFrameOfInput) {
    struct Case {
        const char* what;
        u8 row;
        // Settings for square, L1 and R1. Entries 1-3 give a command wherever the cursor is: L1 at
        // setting 1 gives command 4 although page 0 is showing. Settings 0 and 7 give none.
        u8 shortcut[3];
        bool blocked;  // the command the case would choose is unusable
        // A held key is set in rep alone and a fresh press of Up or Down in both. This decides
        // whether the cursor wraps at the end rows or stays.
        u16 rep, trg;
        u8 want_row, want_page;
        s32 want_state;
        u32 want_value;  // when the state is not -1
        std::vector<u32> want_sounds;
    } cases[] = {
        {"held Up on row 0 stays", 0, {0, 0, 3}, false, bwin::PAD_UP, 0, 0, 0, -1, 0, {}},
        {"fresh Up on row 0 wraps", 0, {0, 0, 3}, false, bwin::PAD_UP, bwin::PAD_UP, 3, 0, -1, 0, {bwin::SND_CURSOR}},
        {"held Up on row 2 moves", 2, {0, 0, 3}, false, bwin::PAD_UP, 0, 1, 0, -1, 0, {bwin::SND_CURSOR}},
        {"held Down on row 3 stays", 3, {0, 0, 3}, false, bwin::PAD_DOWN, 0, 3, 0, -1, 0, {}},
        {"fresh Down on row 3 wraps", 3, {0, 0, 3}, false, bwin::PAD_DOWN, bwin::PAD_DOWN, 0, 0, -1, 0, {bwin::SND_CURSOR}},
        {"Up wins over a fresh cross", 1, {0, 0, 3}, false, bwin::PAD_UP, bwin::PAD_CROSS, 0, 0, -1, 0, {bwin::SND_CURSOR}},
        {"Left turns to page 1", 1, {0, 0, 3}, false, 0, bwin::PAD_LEFT, 1, 1, -1, 0, {bwin::SND_CURSOR}},
        {"square at setting 0 is silent", 1, {0, 0, 3}, false, 0, bwin::PAD_SQUARE, 1, 0, -1, 0, {}},
        {"square at setting 0 takes the frame", 1, {0, 0, 3}, false, 0, bwin::PAD_SQUARE | bwin::PAD_CROSS, 1, 0, -1, 0, {}},
        {"L1 at setting 1", 1, {0, 1, 3}, false, 0, bwin::PAD_L1, 1, 0, 1, 4, {bwin::SND_DECIDE}},
        {"R1 at setting 3 usable", 1, {0, 0, 3}, false, 0, bwin::PAD_R1, 1, 0, 1, 1, {bwin::SND_DECIDE}},
        {"R1 at setting 3 refused", 1, {0, 0, 3}, true, 0, bwin::PAD_R1, 1, 0, -1, 0, {bwin::SND_REFUSED}},
        {"R1 at setting 7 counts as none", 1, {0, 0, 7}, false, 0, bwin::PAD_R1, 1, 0, -1, 0, {}},
        {"triangle asks for the overview", 2, {0, 0, 3}, false, 0, bwin::PAD_TRIANGLE, 2, 0, 3, 12, {bwin::SND_DECIDE}},
        {"circle goes back", 2, {0, 0, 3}, false, 0, bwin::PAD_CIRCLE | bwin::PAD_CROSS, 2, 0, 2, 12, {bwin::SND_CANCEL}},
        {"cross chooses the row", 2, {0, 0, 3}, false, 0, bwin::PAD_CROSS, 2, 0, 1, 2, {bwin::SND_DECIDE}},
        {"cross on an unusable row is refused", 1, {0, 0, 3}, true, 0, bwin::PAD_CROSS, 1, 0, -1, 0, {bwin::SND_REFUSED}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // This has to come before ready(), since the menu keeps the answer it gets on opening.
        answer_value(W.charge_chk_jal, k.blocked ? 1 : 0);  // command 1: R1's and row 1's
        for (u32 i = 0; i < 3; i++) GlbShortcutKey.set(c, i, k.shortcut[i]);
        ready(k.row);
        pad(k.rep, k.trg);
        frame();
        pad(0, 0);
        EXPECT_EQ(row(0), k.want_row);
        EXPECT_EQ(page(0), k.want_page);
        EXPECT_EQ(sounds, k.want_sounds);
        auto [st, value] = info(0);
        EXPECT_EQ(st, k.want_state);
        if (k.want_state == -1) {
            EXPECT_EQ(phase(0), 1);
            // A command's number is 4 x page + row, so page 1, row 1 is command 5 with help index
            // 15.
            EXPECT_EQ(value, 10u + 4u * k.want_page + k.want_row);  // the help index
        } else {
            // Phase 2 follows every answer, going back included. The value is the command for
            // state 1, but the help index for states 2 and 3, hence 12 on row 2.
            EXPECT_EQ(phase(0), 2);
            EXPECT_EQ(value, k.want_value);
        }
        drop();
    }
}

TEST_F(CommandMenuTest, LeftThenRightMidTurnTurnsBack) {
    ready();
    pad(0, bwin::PAD_LEFT);
    frame();
    EXPECT_EQ(page(0), 1);
    EXPECT_EQ(rot_dir(0), -1);
    // The turn begins in the frame of the press: step 0 less 1 wraps to 13, and page 1 comes to
    // rest at step 7.
    EXPECT_EQ(rot_step(0), 13);
    pad(0, 0);
    frame(2);
    EXPECT_EQ(rot_step(0), 11);
    pad(0, bwin::PAD_LEFT);  // the same way again: nothing
    frame();
    EXPECT_EQ(page(0), 1);
    EXPECT_EQ(rot_step(0), 10);
    EXPECT_EQ(sounds.size(), 1u);
    // Left wins but is the way the drum already turns, so it does nothing, and Right is not looked
    // at in this frame.
    pad(0, bwin::PAD_RIGHT | bwin::PAD_LEFT);  // Left is tested first
    frame();
    EXPECT_EQ(sounds.size(), 1u);
    EXPECT_EQ(rot_step(0), 9);
    pad(0, bwin::PAD_RIGHT);
    frame();
    EXPECT_EQ(page(0), 0);
    EXPECT_EQ(rot_dir(0), 1);
    // The step was 9 and the reversed direction adds 1 in the same frame. Three more frames give
    // 13, and the next wraps 14 to 0 and ends the turn.
    EXPECT_EQ(rot_step(0), 10);  // turning back at once
    EXPECT_EQ(sounds.size(), 2u);
    pad(0, 0);
    frame(3);
    EXPECT_EQ(rot_step(0), 13);
    frame();
    EXPECT_EQ(rot_step(0), 0);
    EXPECT_EQ(rot_dir(0), 0);
    frame();
    EXPECT_EQ(rot_step(0), 0);
}

TEST_F(CommandMenuTest, SlideForEachOpenLevel) {
    // The steps shrink as the window comes in: 23, 19, 16, 13, 10, 7, 4, 2. At level 0 the 87 wide
    // page ends exactly at x 0; at level 8 it rests at x 7, while y stays 178.
    const s32 want[9] = {-87, -64, -45, -29, -16, -6, 1, 5, 7};
    u32 wk = PARTS, out = PARTS + 0x100;
    for (s32 level = 0; level <= 8; level++) {
        // Only the open level at +6 is filled in, so the position depends on nothing else in the
        // work.
        wr8(c, wk + 6, (u8)level);
        call(c, 0, at(W.SNTCMD_GetSlidePos), wk, out, out + 4);
        EXPECT_EQ(ld<s32>(c, out), want[level]) << "level " << level;
        EXPECT_EQ(ld<s32>(c, out + 4), 178);
    }
}

TEST_F(CommandMenuTest, RememberedCursorOnAndOff) {
    // Slot 1 holds member 3: its bytes at +6, +7.
    GlbBattleCmdCursor.set(c, 6, 1);
    GlbBattleCmdCursor.set(c, 7, 2);
    open(1);
    EXPECT_EQ(page(1), 1);
    EXPECT_EQ(row(1), 2);
    // Page 1 opens already in front, at step 7, without a turn. Page 1, row 2 is command 6, hence
    // the help index 16 below.
    EXPECT_EQ(rot_step(1), 7);
    EXPECT_EQ(info(1), (std::pair<s32, u32>{-1, 16}));  // the help index before the first frame
    frame(3);
    wr8(c, work(1) + 3, 1);
    close(1);
    // Close stores the cursor at once, before any closing frame runs, and takes the row as it
    // stands then: 1, not the 2 it opened with.
    EXPECT_EQ(GlbBattleCmdCursor.get(c, 6), 1);
    EXPECT_EQ(GlbBattleCmdCursor.get(c, 7), 1);
    frame(2);
    EXPECT_EQ(is_end(1), 1);

    GlbCursorMemory.set(c, 0);
    open(1);
    // The stored bytes still say page 1, row 1; with the setting off they are not read.
    EXPECT_EQ(page(1), 0);
    EXPECT_EQ(row(1), 0);
    EXPECT_EQ(rot_step(1), 0);
    frame();
    wr8(c, work(1) + 3, 3);
    close(1);
    EXPECT_EQ(GlbBattleCmdCursor.get(c, 7), 1);  // not stored
}

TEST_F(CommandMenuTest, ARememberedCursorOutsideTheMenuOpensAtTheTop) {
    struct Case {
        // Each case has at least one byte out of range: pages are 0-1 and rows 0-3. Both then fall
        // back to 0, so {5, 1} does not keep its valid row 1.
        u8 page, row;
    } cases[] = {{5, 1}, {1, 4}, {2, 0xFF}};
    for (const Case& k : cases) {
        GlbBattleCmdCursor.set(c, 0, k.page);
        GlbBattleCmdCursor.set(c, 1, k.row);
        open(0);
        EXPECT_EQ(page(0), 0) << (int)k.page;
        EXPECT_EQ(row(0), 0) << (int)k.row;
        EXPECT_EQ(rot_step(0), 0);
        frame();
        EXPECT_EQ(info(0).second, 10u);
        drop();
    }
}

TEST_F(CommandMenuTest, OpenWhileClosingKeepsTheChecksAndOpensAgain) {
    // Command 2 is made unusable before the menu opens, so its stored check can be recognised
    // after the reopening.
    answer_value(W.tech_chk_jal, 1);
    ready();
    frame(9);
    EXPECT_EQ(open_level(0), 8);
    pad(0, bwin::PAD_CROSS);
    frame();
    pad(0, 0);
    EXPECT_EQ(state(0), 1);
    close(0);
    frame(3);
    EXPECT_EQ(open_level(0), 5);
    EXPECT_EQ(phase(0), 3);
    size_t checks = calls_of(W.kogeki_chk_jal).size();
    // Both answers are turned round after the first opening. If reopening asked again, commands 0
    // and 2 would swap between usable and unusable.
    answer_value(W.kogeki_chk_jal, 1);
    answer_value(W.tech_chk_jal, 0);
    u32 task = handle(0);
    open(0);
    // Opening during the closing takes up the same task: the choice is cleared to -1 and input is
    // accepted again.
    EXPECT_EQ(handle(0), task);
    EXPECT_EQ(calls_of(W.kogeki_chk_jal).size(), checks);
    EXPECT_EQ(state(0), -1);
    EXPECT_EQ(phase(0), 1);
    EXPECT_EQ(chk(0, 0), 0);
    EXPECT_EQ(chk(0, 2), 1);
    frame(2);
    // The level climbs from the 5 it had fallen to, not from 0.
    EXPECT_EQ(open_level(0), 7);
    pad(0, bwin::PAD_CROSS);  // row 0 still usable
    frame();
    EXPECT_EQ(info(0), (std::pair<s32, u32>{1, 0}));
}

TEST_F(CommandMenuTest, ClosingTakesAsManyStepsAsTheOpenLevel) {
    ready();
    frame(3);
    EXPECT_EQ(open_level(0), 3);
    close(0);
    frame(2);
    EXPECT_EQ(is_end(0), 0);
    // Each closing frame takes one level off, so level 3 needs three frames, and the task and its
    // primitives go in the frame that reaches 0.
    EXPECT_EQ(open_level(0), 1);
    frame();
    EXPECT_EQ(is_end(0), 1);
    EXPECT_EQ(handle(0), 0u);
    EXPECT_TRUE(linked_prims().empty());
    // All 25 primitives of the slot are unlinked in rising order, 866 to 890.
    ASSERT_EQ(unlinked.size(), 25u);
    EXPECT_EQ(unlinked.front(), FIRST);
    EXPECT_EQ(unlinked.back(), FIRST + 24);
}

TEST_F(CommandMenuTest, StepsFollowTheVsyncCount) {
    ready();
    EXPECT_EQ(open_level(0), 0);
    // Stamp above the count: no step, and the stamp comes back to the count.
    st<u32>(c, work(0) + 64, SYS_VsyncCnt.get(c) + 5);
    frame();
    EXPECT_EQ(open_level(0), 0);
    EXPECT_EQ(ld<u32>(c, work(0) + 64), (u32)SYS_VsyncCnt.get(c));
    // Three vsyncs a frame interval of two: one step, the odd one carried.
    SYS_VsyncVal.set(c, 2);
    // The frame adds its own interval of 2 to this extra vsync: 3 / 2 = 1 step, and the stamp
    // stays one vsync behind the count.
    SYS_VsyncCnt.set(c, SYS_VsyncCnt.get(c) + 1);
    frame();
    EXPECT_EQ(open_level(0), 1);
    EXPECT_EQ(ld<u32>(c, work(0) + 64), (u32)SYS_VsyncCnt.get(c) - 1);
    frame();
    // Two more vsyncs and the one carried make 3 again, so this frame also gives one step.
    EXPECT_EQ(open_level(0), 2);

    // The difference is taken in 32 bits and divided with truncation toward zero: -10 / 4 gives
    // -2. A count that has wrapped still works: 5 - 0xFFFFFFF0 is 21.
    struct Case {
        u32 now, stamp, val;
        s32 steps;
    } cases[] = {{1010, 1000, 1, 10}, {1010, 1000, 3, 3}, {1000, 1010, 1, -10}, {1000, 1010, 4, -2},
                 {5, 0xFFFFFFF0u, 1, 21}};
    u32 wk = PARTS;
    for (const Case& k : cases) {
        SYS_VsyncCnt.set(c, k.now);
        SYS_VsyncVal.set(c, k.val);
        st<u32>(c, wk + 64, k.stamp);
        EXPECT_EQ(call<s32>(c, 0, at(W.SNTCMD_GetStepNum), wk), k.steps) << k.now << " " << k.stamp;
    }
}

TEST_F(CommandMenuTest, SuspendDimsAndFreezesTheBar) {
    ready(1);
    frame(9);
    u32 bar = prim(FIRST + 24);
    call(c, 0, at(W.SNTCMD_SuspendON), 0u);
    frame(3);
    // The light level falls from 4 by one a frame and stops at 0, which the fourth of these five
    // frames reaches.
    EXPECT_EQ(light(0), 1);
    frame(2);
    EXPECT_EQ(light(0), 0);
    // Brightness 128 on the flat parts; the bar at full pulse: colour x 32 / 32
    // x alpha 255 / 255.
    EXPECT_EQ(rgba(FIRST + 2, 0, 0), 200 * 128 / 255);
    EXPECT_EQ(rgba(FIRST + 24, 0, 0), BAR_RGBA[0]);
    EXPECT_EQ(rgba(FIRST + 24, 0, 2), BAR_RGBA[2]);
    EXPECT_EQ(rgba(FIRST + 24, 0, 3), 255);
    // Rows are 23 apart: on row 1 this is 60 - 23 - 5 = 32.
    EXPECT_EQ(ld<s16>(c, bar + 52), 60 - 23 * 1 - BAR_Y);
    call(c, 0, at(W.SNTCMD_SuspendOFF), 0u);
    EXPECT_EQ(state(0), -1);
    frame(4);
    EXPECT_EQ(light(0), 4);
    EXPECT_EQ(rgba(FIRST + 2, 0, 0), 200);
}

TEST_F(CommandMenuTest, DrawsThePagesTheBarAndTheNames) {
    answer_value(W.item_chk_jal, 1);
    ready(2);
    frame(8);  // open level 8, pulse 8, lit
    // Clearing here leaves the text calls of a single frame, so they can be counted and indexed
    // below.
    fsf.clear();
    frame();
    // Page 0 at rest: drum row 0 (x 0, y 0, priority 168, alpha 255); page
    // 1 at row 7 (x trunc(1.75 x 30) = 52, y 14, priority 161, alpha 129).
    const s32 sx = 7, sy = 178;
    // The centre of the 87 x 121 page lies at 43, 60 in whole numbers, so page 0 turns about 7 +
    // 43 = 50.
    EXPECT_EQ(ld<float>(c, prim(FIRST + 2) + 64), (float)(sx + 43));
    EXPECT_EQ(ld<float>(c, prim(FIRST + 2) + 68), (float)(sy + 60));
    EXPECT_EQ(rd8(c, prim(FIRST + 2) + 14), 168 - 0);  // less the offset of flat record 0
    EXPECT_EQ(ld<float>(c, prim(FIRST + 14) + 64), (float)(sx + 52 + 43));
    EXPECT_EQ(ld<float>(c, prim(FIRST + 14) + 68), (float)(sy + 14 + 60));
    EXPECT_EQ(rgba(FIRST + 14, 0, 3), 255 * 129 / 255);
    EXPECT_EQ(rd8(c, prim(FIRST + 14) + 14), 161 - 10);  // flat record 10
    // The gouraud part of page 1 (prim 12) gets the centre offset.
    EXPECT_EQ(px(FIRST + 12, 0), (float)(sx + 52 + 43 - 43));
    EXPECT_EQ(py(FIRST + 12, 0), (float)(sy + 14 + 60 - 60));
    // The bar, pulse 9: colour x 9 / 32.
    EXPECT_EQ(rgba(FIRST + 24, 0, 1), BAR_RGBA[1] * 9 / 32);
    EXPECT_EQ(ld<s16>(c, prim(FIRST + 24) + 52), 60 - 23 * 2 - BAR_Y);
    EXPECT_EQ(ld<float>(c, prim(FIRST + 24) + 64), (float)(sx + 43));

    EXPECT_EQ(printed(), (std::vector<std::string>{"Attack", "Charge", "Tech", "Item", "Defend", "Gather", "Swap",
                                                   "Flee"}));
    auto colours = fsf_calls("FSF_SetFontColor");
    ASSERT_EQ(colours.size(), 8u);
    EXPECT_EQ(colours[0].a, (std::vector<s32>{255, 255, 255, 255}));
    // An unusable command is written at half brightness with its alpha unchanged; the page's
    // position on the drum sets the alpha, so page 1 has 129.
    EXPECT_EQ(colours[3].a, (std::vector<s32>{127, 127, 127, 255}));  // item: unusable
    EXPECT_EQ(colours[4].a, (std::vector<s32>{255, 255, 255, 129}));
    auto focus = fsf_calls("FSF_MoveFocus");
    // Entry 5 is command 5, whose text x is 10 + 5.
    EXPECT_EQ(focus[5].f, (std::vector<float>{15.0f, 53.0f}));
    auto areas = fsf_calls("FSF_SetDispArea");
    ASSERT_EQ(areas.size(), 2u);
    // Each page clips its text to its own rectangle; page 1's starts at 7 + 52 = 59 and 178 + 14 =
    // 192.
    EXPECT_EQ(areas[1].a, (std::vector<s32>{sx + 52, sy + 14, 87, 121, 0}));
    auto pri = fsf_calls("FSF_SetPriority");
    // The text goes 4 above its page's 168; while closing it has 168 - 16 = 152.
    EXPECT_EQ(pri[0].a[0], 172);
    EXPECT_EQ(fsf_camera, 0);  // given back
    EXPECT_EQ(fsf_calls("FSF_ChangeCamera")[0].a[0], 3);

    // Closing lowers the pages by 20 and their text to - 16.
    close(0);
    fsf.clear();
    frame();
    // This and the bar's priority below are both 148 for different reasons: the page is lowered by
    // 20 and flat record 0 has offset 0, while the bar is not lowered but has offset 20.
    EXPECT_EQ(rd8(c, prim(FIRST + 2) + 14), 168 - 20);
    EXPECT_EQ(rd8(c, prim(FIRST + 24) + 14), 168 - BAR_F4);  // the bar keeps its priority, less its offset
    EXPECT_EQ(fsf_calls("FSF_SetPriority")[0].a[0], 152);
}

TEST_F(CommandMenuTest, HiddenMenuNeitherDrawsNorReadsThePad) {
    ready();
    frame(2);
    call(c, 0, at(W.SNTCMD_DispOFF), 0u);
    fsf.clear();
    // These keys stay set through the hidden frame and the shown one after it, so the second half
    // sees the same input.
    pad(bwin::PAD_DOWN, bwin::PAD_DOWN | bwin::PAD_CROSS);
    frame();
    EXPECT_EQ(row(0), 0);
    EXPECT_EQ(state(0), -1);
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(fsf.empty());
    // Bit 0 of the halfword at +8 is set while the primitive is shown; hiding clears it on all 25.
    for (s32 i = 0; i < 25; i++) EXPECT_EQ(ld<u16>(c, prim(FIRST + i) + 8) & 1, 0) << i;
    EXPECT_EQ(open_level(0), 3);  // the animation goes on
    call(c, 0, at(W.SNTCMD_DispON), 0u);
    frame();
    // Down is taken before cross, so the cursor moves and nothing is chosen.
    EXPECT_EQ(row(0), 1);
    EXPECT_EQ(ld<u16>(c, prim(FIRST + 3) + 8) & 1, 1);
}

TEST_F(CommandMenuTest, ThreeSlotsKeepTheirOwnPrimsAndHandles) {
    for (u32 s = 0; s < 3; s++) open(s);
    frame(2);
    // Each slot has 25 primitives in a row: slot 0 from 866, slot 1 from 891 and slot 2 from 916,
    // ending at 940.
    EXPECT_EQ(linked_prims().size(), 75u);
    EXPECT_EQ(linked_prims().front(), 866);
    EXPECT_EQ(linked_prims().back(), 940);
    EXPECT_EQ(ld<s16>(c, work(2) + 52), 916);
    for (u32 s = 0; s < 3; s++) close(s);
    frame(2);
    for (u32 s = 0; s < 3; s++) EXPECT_EQ(is_end(s), 1);
    EXPECT_TRUE(linked_prims().empty());
}

TEST_F(CommandMenuTest, EachCommandTakesItsOwnCheckOfTheSlot) {
    // The list is in command order, so index i is both the command and its place among the stored
    // checks.
    const Off* checks[8] = {&W.kogeki_chk_jal, &W.charge_chk_jal, &W.tech_chk_jal,   &W.item_chk_jal,
                            &W.bogyo_chk_jal,  &W.tameru_chk_jal, &W.kotai_chk_jal, &W.nigeru_chk_jal};
    // A different answer for each check shows any mix-up, and shows that the raw value is kept,
    // not reduced to 0 or 1.
    for (u32 i = 0; i < 8; i++) answer_value(*checks[i], 100 + i);
    open(2);
    for (u32 i = 0; i < 8; i++) {
        EXPECT_EQ(chk(2, i), (s32)(100 + i)) << i;
        auto asked = calls_of(*checks[i]);
        ASSERT_EQ(asked.size(), 1u) << i;
        // The check is asked about slot 2 itself, not about member 4, who stands in it.
        EXPECT_EQ(asked[0].a[0], 2u) << i;
    }
}

TEST_F(CommandMenuTest, OperationsWithoutAMenuWriteNothing) {
    // Guest word 4 (a zero handle's work pointer) names a scratch area.
    wr32(c, 4, PARTS + 0x800);
    u32 rec = PARTS + 0x900;
    // Marker values show that GetInfo leaves the caller's record untouched when the slot has no
    // menu.
    put_words(rec, {0xAAAAAAAA, 0xBBBBBBBB});
    call(c, 0, at(W.SNTCMD_GetInfo), 0u, rec);
    EXPECT_EQ(ld<u32>(c, rec), 0xAAAAAAAAu);
    EXPECT_EQ(ld<u32>(c, rec + 4), 0xBBBBBBBBu);
    for (const Off* op : {&W.SNTCMD_SuspendON, &W.SNTCMD_SuspendOFF, &W.SNTCMD_DispON, &W.SNTCMD_DispOFF,
                          &W.SNTCMD_Close})
        call(c, 0, at(*op), 0u);
    // The 68 bytes reach through the vsync stamp at +64, the last work field these tests read.
    for (u32 i = 0; i < 68; i++) EXPECT_EQ(rd8(c, PARTS + 0x800 + i), 0) << i;
    EXPECT_EQ(GlbBattleCmdCursor.get(c, 0), 0);
    // A slot that has no menu counts as ended, so waiting for the end does not hang.
    EXPECT_EQ(is_end(0), 1);
}
}  // namespace

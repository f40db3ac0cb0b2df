/*
 * Drives the unit naming task one step at a time, with the keyboard, the fades and the task
 * registry replaced by fakes. A test starts the task for a unit, runs one frame to open the
 * keyboard, then changes the fixture's answers, which the fakes read when they are called. The
 * task's state word goes from 0 to 1 when the keyboard opens, to 2 when the fade-out starts and to
 * 3 when the keyboard is told to close. The tests check that word, the names in the records and
 * the logged calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/fmap/screen_effects/seff.h"
#include "game/main/core/glb_data.h"
#include "game/tmap/town/town_records.h"
#include "support/game/tmap/town/town_fixture.h"

namespace {
using W = INPUTVREKNAME_Work;

class UnitNameTest : public TownFixture {
protected:
    static constexpr u32 REC = 0x1EC9000, WORK = 0x1EC9100;
    // -1 stands for no answer yet; in these tests 10 stores the typed name and 2 cancels.
    s32 result = -1;
    std::string typed;
    u32 fadeout_ = 0, fadeout2_ = 0, opened_ = 0, fade_reset_ = 0;
    s32 fade_done = 0, keyboard_gone = 0;

    void SetUp() override {
        TownFixture::SetUp();
        // The second word of the record points to WORK, where the tests read the unit and state
        // the task wrote.
        put_words(REC, {0, WORK});
        fake(addr_of::SYS_RgstTask, [](EeCtx* c) { ret(c, REC); });
        fake(addr_of::SYS_DelTask);
        // The keyboard's functions.
        fake(at_in(T, T.INPUTNAME_Init));
        fake(at_in(T, T.INPUTNAME_Open));
        fake(at_in(T, T.INPUTNAME_Close));
        fake(at_in(T, T.INPUTNAME_GetInfo), [this](EeCtx* c) { st<s32>(c, arg(c, 0), result), ret(c, result); });
        fake(at_in(T, T.INPUTNAME_GetName), [this](EeCtx* c) { put_text(arg(c, 0), typed); });
        fake(at_in(T, T.INPUTNAME_IsEnd), [this](EeCtx* c) { ret(c, keyboard_gone); });
        opened_ = hook(T, T.INPUTVREKNAME_Task_KeyboardOpened_jal);
        // The two fade-out starts are hooked at separate call sites, so a test can tell a decided
        // name (the first) from a cancel (the second).
        fadeout_ = hook(T, T.INPUTVREKNAME_Task_FADEOUT_Start_jal);
        fadeout2_ = hook(T, T.INPUTVREKNAME_Task_FADEOUT_Start_2_jal);
        hook(T, T.INPUTVREKNAME_Task_FADEOUT_IsEnd_jal, [this](EeCtx* c) { ret(c, fade_done); });
        fade_reset_ = hook(T, T.INPUTVREKNAME_Task_FADE_Reset_jal);
        put_text(global(T, T.INPUTVREKNAME_PairBlank_INPUTVREKNAME_Task_lo), "  ");
    }
    // The unit goes in as its low 16 bits, so -1 is passed as 0xFFFF and must read back from the
    // work as -1.
    void start(s16 unit) { run_in(T, T.INPUTVREKNAME_Start, {(u32)(u16)unit}); }
    void frame() { run_in(T, T.INPUTVREKNAME_Task, {REC}); }
    // Started for `unit`, the keyboard opened and answering `answer`.
    void decide(s16 unit, s32 answer, const std::string& name) {
        start(unit);
        frame();
        // The answer is set only after the frame that opens the keyboard; the next frame, in state
        // 1, picks it up.
        result = answer, typed = name;
        frame();
    }
};

TEST_F(UnitNameTest, StartingRegistersTheTaskForTheUnit) {
    start(-1);
    EXPECT_EQ(calls_to(addr_of::SYS_RgstTask)[0].a[1], W::SIZE);
    EXPECT_EQ(calls_to(addr_of::SYS_RgstTask)[0].a[2], 110u);
    EXPECT_EQ(W::unit.get(c, WORK), -1);
    EXPECT_EQ(W::state.get(c, WORK), 0);
    EXPECT_EQ(run_in(T, T.INPUTVREKNAME_IsEnd), 0);
    frame();
    EXPECT_EQ(calls_to(at_in(T, T.INPUTNAME_Init)).size(), 1u);
    ASSERT_EQ(calls_to(at_in(T, T.INPUTNAME_Open)).size(), 1u);
    EXPECT_EQ(calls_to(at_in(T, T.INPUTNAME_Open))[0].a[0], 1u);
    EXPECT_EQ((s32)calls_to(at_in(T, T.INPUTNAME_Open))[0].a[1], -1);
    EXPECT_EQ(calls_to(opened_)[0].a[0], 79u);
    EXPECT_EQ(W::state.get(c, WORK), 1);

    // With no record from the registry, starting must stop the game.
    fake(addr_of::SYS_RgstTask, [](EeCtx* c) { ret(c, 0u); });
    put_text(global(T, T.INPUTVREKNAME_ErrorMsg_INPUTVREKNAME_Start_lo), "no task");
    EXPECT_THROW(start(0), GameStop);
}

// The name is cut after the last pair of positions that is not two blanks.
TEST_F(UnitNameTest, DecidingStoresTheTrimmedName) {
    const std::string blanks(16, ' ');
    struct Case {
        std::string typed, stored;
    };
    // Pairs count from position 0: ABC and 13 blanks split into AB, "C " and blank pairs, so "ABC
    // " keeps one blank. Leading blank pairs stay.
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
        {"ABCDEFGHIJKLMN X", "ABCDEFGHIJKLMN X"},
        {"ABC" + blanks.substr(3), "ABC "},
        {"ABCD" + blanks.substr(4), "ABCD"},
        {"  C" + blanks.substr(3), "  C "},
        {blanks, ""},
    };
    for (const Case& k : cases) {
        // The old name shows that the all-blank case really stores an empty name.
        put_text(GlbVrekRec::at(3), "Old");
        decide(3, 10, k.typed);
        EXPECT_EQ(text(GlbVrekRec::at(3)), k.stored) << k.typed;
        EXPECT_EQ(calls_to(fadeout_).back().a[0], 6u);
        EXPECT_EQ(W::state.get(c, WORK), 2);
    }
    // A stock unit: -1 is stock record 0.
    decide(-1, 10, "Stock" + blanks.substr(5));
    EXPECT_EQ(text(GlbStockVrekRec::at(0)), "Stock ");
    // The literal address checks where stock record 0 lies without relying on the record helper.
    EXPECT_EQ(text(0x1FDDBD8), "Stock ");
}

TEST_F(UnitNameTest, CancellingKeepsTheNameAndBothPathsCloseInOrder) {
    put_text(GlbVrekRec::at(0), "Keep");
    decide(0, -1, "New");  // no answer yet
    EXPECT_EQ(W::state.get(c, WORK), 1);
    result = 2;
    frame();
    EXPECT_EQ(text(GlbVrekRec::at(0)), "Keep");
    EXPECT_TRUE(calls_to(fadeout_).empty());
    EXPECT_EQ(calls_to(fadeout2_)[0].a[0], 6u);
    EXPECT_EQ(W::state.get(c, WORK), 2);

    frame();  // the fade-out runs: the keyboard stays
    EXPECT_TRUE(calls_to(at_in(T, T.INPUTNAME_Close)).empty());
    fade_done = 1;
    frame();
    EXPECT_EQ(calls_to(at_in(T, T.INPUTNAME_Close)).size(), 1u);
    EXPECT_EQ(W::state.get(c, WORK), 3);
    frame();  // the keyboard is not gone yet
    EXPECT_TRUE(calls_to(fade_reset_).empty());
    // Only once the keyboard reports its end does state 3 reset the fade and delete the task.
    keyboard_gone = 1;
    frame();
    EXPECT_EQ(calls_to(fade_reset_).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::SYS_DelTask)[0].a[0], REC);
    EXPECT_EQ(run_in(T, T.INPUTVREKNAME_IsEnd), 1);
}

}  // namespace

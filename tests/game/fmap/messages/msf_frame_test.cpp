// The message windows' frame step, the built-in frame animation, the
// fade-out starter and the input step.
#include "support/game/fmap/messages/msf_fixture.h"

using W = MSF_MsgWnd;

// Drives three routines of one message window: the frame step, which opens and closes the frame,
// the fade-out starter and the input step. SetUp takes window 0 without frame or cursor and fakes
// the routines they call, so a test sets fields, runs a pass and reads the window or the call log.
// Requests travel through the window's state bits: the input step sets 0x200 to ask for a close,
// and the frame step carries it out. Tests that need a frame call give_frame before stepping.
class MsfFrameTest : public MsfFixture {
protected:
    static constexpr u32 ITEMS = 0x1C40000, ELEM = 0x1C40100, COLORS = 0x1C40200, SOUND = 0x150000,
                         CB = 0x1C48000, SELECT_CB = 0x1C48100;
    void SetUp() override {
        MsfFixture::SetUp();
        w = wnd(0);
        for (u32 off : {OFFS.msg_off.off, OFFS.update_form.off, OFFS.update_2d.off}) fake(BASE + off);
        fake(BASE + OFFS.attr_form.off, [](EeCtx* c) { ret(c, 0); });  // forms shown
        fake(BASE + OFFS.get_size_max.off, [](EeCtx* c) {
            wr16(c, arg(c, 2), 100);
            wr16(c, arg(c, 3), 40);
            ret(c, 1);
        });
        fake(BASE + OFFS.layout.off, [this](EeCtx* c) { ret(c, rest_width); });
        fake(SOUND);
        wr32(c, BASE + OFFS.sound_var.off, SOUND);
        st<s8>(c, w + 520, -1);
        st<s8>(c, w + 648, -1);
        W::option.set(c, w, 0x20000000u);
        W::status.set(c, w, 1);
        W::state.set(c, w, 0x40000000u);
        W::speed.set(c, w, 2.0f);
        // Slot i answers to bit i, so input masks read directly: 1 turns the page, 2 closes, 4
        // skips, 0x10 to 0x80 move a choice and 0x100 confirms.
        for (u32 i = 0; i < 9; i++) W::trig.set(c, w, i, 1u << i);
    }
    // The form record is embedded at +532, so +544 is its x. The full frame is the area plus the
    // offset on both sides: 288 + 2 x 8 = 304 by 80 + 2 x 8 = 96. The item's fourth colour byte,
    // 200, is the alpha the open frame reaches.
    void give_frame() {
        st<s8>(c, w + 520, 1);
        wr32(c, w + 528, w + 532);
        wr32(c, w + 532, ITEMS);
        wr32(c, w + 536, ELEM);
        wr8(c, ITEMS + 21, 200);
        wr32(c, ELEM + 44, COLORS);
        W::offsetX.set(c, w, 8);
        W::offsetY.set(c, w, 8);
        W::areaW.set(c, w, 288);
        W::areaH.set(c, w, 80);
    }
    s32 step() { return call<s32>(c, 0, BASE + OFFS.wnd_step.off, w); }
    s32 anim() { return call<s32>(c, 0, BASE + OFFS.anim_default_wnd.off, w); }
    // Both key words are written on each call, so a key from an earlier pass does not stay down.
    void input(u16 a = 0, u16 b = 0) {
        wr16(c, BASE + OFFS.key_a.off, a);
        wr16(c, BASE + OFFS.key_b.off, b);
        call(c, 0, BASE + OFFS.input.off, w);
    }
    std::vector<u32> sounds() const {
        std::vector<u32> v;
        for (const auto& k : calls_to(SOUND)) v.push_back((u32)k.a[0]);
        return v;
    }
    u32 w = 0;
    // Width the layout fake reports; 0 tells the input step that no text follows a choice.
    s32 rest_width = 100;
};

TEST_F(MsfFrameTest, StepWithoutFrameAndWithCallback) {
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(ld<s8>(c, w + 522), 1);
    // A callback's answer replaces the built-in one; it sees the phase.
    fake(CB, [](EeCtx* c) { ret(c, arg<s32>(c, 1) == 2 ? 1 : 0); });
    wr32(c, w + 524, CB);
    EXPECT_EQ(step(), 0);
    // Bit 0x200 asks for the close: the step moves to phase 2, where the callback answers 1.
    W::state.set(c, w, W::state.get(c, w) | 0x200);
    EXPECT_EQ(step(), 0);  // ready, so the window goes off
    EXPECT_EQ(ld<s8>(c, w + 522), 2);
    ASSERT_EQ(calls_to(BASE + OFFS.msg_off.off).size(), 1u);
    EXPECT_TRUE(calls_to(BASE + OFFS.update_2d.off).empty());
}

TEST_F(MsfFrameTest, TheFrameGrowsAndIsReadyAtTheEighthStep) {
    give_frame();
    st<s8>(c, w + 522, 0);
    std::vector<s32> results;
    // Ready is reported at step 8, before the growth ends; ten updates for eleven steps show that
    // a full-size frame is no longer rewritten.
    for (int i = 0; i < 11; i++) results.push_back(step());
    EXPECT_EQ(results, (std::vector<s32>{0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(rd16(c, w + 548), 304u);
    EXPECT_EQ(rd16(c, w + 550), 96u);
    EXPECT_EQ(ld<float>(c, ELEM + 12), 304.0f);
    EXPECT_EQ(ld<float>(c, ELEM + 16), 96.0f);
    EXPECT_TRUE(W::state.get(c, w) & 0x2000000u);
    EXPECT_EQ(rd8(c, COLORS + 3), 200u);
    EXPECT_EQ(rd8(c, COLORS + 15), 200u);
    EXPECT_EQ(calls_to(BASE + OFFS.update_2d.off).size(), 10u);
}

TEST_F(MsfFrameTest, FirstStepSizes) {
    give_frame();
    st<s8>(c, w + 522, 0);
    step();
    // A tenth of the full 304 x 96.
    EXPECT_FLOAT_EQ(ld<float>(c, ELEM + 12), 30.4f);
    EXPECT_FLOAT_EQ(ld<float>(c, ELEM + 16), 9.6f);
    // An open frame from the previous message is ready at once.
    W::state.set(c, w, W::state.get(c, w) | 0x2000000u);
    st<s8>(c, w + 522, 0);
    EXPECT_EQ(anim(), 1);
    EXPECT_EQ(ld<float>(c, w + 552), 0.0f);
}

TEST_F(MsfFrameTest, ClosingFadesTheFrameThenSwitchesOff) {
    give_frame();
    for (u32 k = 0; k < 4; k++) wr8(c, COLORS + 4 * k + 3, 100);
    st<s8>(c, w + 522, 1);
    // An open frame (0x2000000) with a close request (0x200). Alpha falls by 48 a step, 100, 52,
    // 4, and stops at 0 instead of wrapping; the window goes off with that last step.
    W::state.set(c, w, 0x42000200u);
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(rd8(c, COLORS + 7), 52u);
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(rd8(c, COLORS + 7), 4u);
    EXPECT_TRUE(calls_to(BASE + OFFS.msg_off.off).empty());
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(rd8(c, COLORS + 15), 0u);
    EXPECT_EQ(calls_to(BASE + OFFS.msg_off.off).size(), 1u);
}

TEST_F(MsfFrameTest, AFittedFrameMovesByTheFreeWidth) {
    give_frame();
    W::option.set(c, w, 0x20800000u);
    W::regionW.set(c, w, 400);
    W::regionH.set(c, w, 200);
    W::regionFlag.set(c, w, 0x4000);
    W::areaX.set(c, w, 50);
    wr16(c, w + 544, 42);
    st<s8>(c, w + 522, 0);
    step();
    EXPECT_EQ(rd16(c, w + 548), 116u);  // measured 100 + 2 x 8
    EXPECT_EQ(rd16(c, w + 550), 56u);
    // The shift of 188 keeps the right edge in place: 42 + 304 = 230 + 116. The text area moves by
    // the same amount and so stays inside the frame.
    EXPECT_EQ(ld<s16>(c, w + 544), 42 + (304 - 116));
    EXPECT_EQ(W::areaX.get(c, w), 50 + (304 - 116));
    EXPECT_EQ(calls_to(BASE + OFFS.update_form.off).size(), 1u);
}

TEST_F(MsfFrameTest, FadeOutStarter) {
    auto start = [&](u32 bits) { return call<s32>(c, 0, BASE + OFFS.fade_out_start.off, w, bits); };
    // The bits say what waits for the fade, 0x400 for a page and 0x800 for a close. A result of 0
    // means that no fade was started.
    EXPECT_EQ(start(0x400), 0);
    W::fadeOut.set(c, w, 0.25f);
    W::option.set(c, w, W::option.get(c, w) | 0x4000);
    W::state.set(c, w, 0x40004000u);  // letters still fading in
    EXPECT_EQ(start(0x400), 0);
    W::state.set(c, w, 0x40000000u);
    W::waitNum.set(c, w, 3);
    W::fadeSteps.set(c, w, 1, 9);
    EXPECT_EQ(start(0x400), 1);
    EXPECT_EQ(W::state.get(c, w), 0x40002400u);
    EXPECT_EQ(W::letterFade.get(c, w), 0.25f);
    EXPECT_EQ(W::waitNum.get(c, w), 0);
    EXPECT_EQ(W::fadeSteps.get(c, w, 1), 0);
    EXPECT_EQ(W::lastFull.get(c, w), -1);
    // The message's own fade-out goes first, even without the option.
    W::option.set(c, w, 0x20000000u);
    W::msgFadeOut.set(c, w, 0.5f);
    W::state.set(c, w, 0x40000000u);
    EXPECT_EQ(start(0x800), 1);
    EXPECT_EQ(W::letterFade.get(c, w), 0.5f);
}

TEST_F(MsfFrameTest, SpeedZeroPageWaitOnlyHolds) {
    W::speed.set(c, w, 0.0f);
    // 0x10000000 is the wait at a page's end. With speed 0 the first key adds 0x1000000 and the
    // page stays; the second takes it.
    W::state.set(c, w, 0x50000000u);
    W::nextText.set(c, w, 0x1234);
    input(1);
    EXPECT_EQ(W::state.get(c, w), 0x51000000u);
    EXPECT_EQ(W::nextText.get(c, w), 0x1234u);
    input(1);
    EXPECT_EQ(W::nextText.get(c, w), 0u);  // the next pass takes the page
}

TEST_F(MsfFrameTest, SkipNeedsMoreLettersThanOneFramePrints) {
    W::speed.set(c, w, 2.5f);
    // The name's letters do not count: 4 - 2 = 2 is below the speed of 2.5, while 5 - 2 = 3 is
    // above it and starts the skip.
    W::letterNum.set(c, w, 4);
    W::nameLetters.set(c, w, 2);
    input(4);
    EXPECT_FALSE(W::state.get(c, w) & 0x800000u);
    W::letterNum.set(c, w, 5);
    W::fadeSteps.set(c, w, 0, 7);
    input(4);
    EXPECT_TRUE(W::state.get(c, w) & 0x800000u);
    EXPECT_EQ(W::skipLetters.get(c, w), 5);
    EXPECT_EQ(W::fadeSteps.get(c, w, 2), 7);
}

TEST_F(MsfFrameTest, PadKeysNeedTheOptionTriggersDoNot) {
    // Without option 0x20000000 the pad is ignored: the first press changes nothing and, as the
    // single logged sound shows, is silent.
    W::option.set(c, w, 0x00800000u);
    W::nextText.set(c, w, 0x1C50000);
    W::pageText.set(c, w, 0x1C4F000);
    input(1);
    EXPECT_EQ(W::nextText.get(c, w), 0x1C50000u);
    W::trigger.set(c, w, 1);
    input();
    EXPECT_EQ(W::pageText.get(c, w), 0x1C50000u);
    EXPECT_EQ(W::prevText.get(c, w), 0x1C4F000u);
    EXPECT_EQ(W::pageNo.get(c, w), 1);
    EXPECT_TRUE(W::state.get(c, w) & 0x4000000u);
    EXPECT_EQ(sounds(), (std::vector<u32>{316}));
    // Option 0x400 silences the keys.
    W::option.set(c, w, 0x400u);
    W::nextText.set(c, w, 0x1C51000);
    input();
    EXPECT_EQ(sounds().size(), 1u);
}

TEST_F(MsfFrameTest, PageKeyScrollsWhileLinesRemain) {
    W::nextText.set(c, w, 0x1C50000);
    W::scrollLines.set(c, w, 2);
    W::line2Text.set(c, w, 0x1C4F020);
    W::letterNum.set(c, w, 30);
    W::line1Letters.set(c, w, 12);
    W::letterAcc.set(c, w, 30.0f);
    W::line1Acc.set(c, w, 12.5f);
    // The first line's share is taken off: 30 - 12 = 18 letters and 30 - 12.5 = 17.5 in the
    // accumulator. The page then starts at the old second line, and bit 0x8000000 is set in place
    // of the page turn's 0x4000000.
    W::state.set(c, w, 0x51000000u);
    input(1);
    EXPECT_EQ(W::state.get(c, w), 0x48000000u);
    EXPECT_EQ(W::pageText.get(c, w), 0x1C4F020u);
    EXPECT_EQ(W::letterNum.get(c, w), 18);
    EXPECT_EQ(W::letterAcc.get(c, w), 17.5f);
    EXPECT_EQ(W::scrollLines.get(c, w), 1);
    EXPECT_EQ(W::nextText.get(c, w), 0u);
}

TEST_F(MsfFrameTest, PageWithFadeOutWaitsForTheFade) {
    W::fadeOut.set(c, w, 0.25f);
    W::option.set(c, w, W::option.get(c, w) | 0x4000);
    W::nextText.set(c, w, 0x1C50000);
    W::choiceNum.set(c, w, 2);
    // Page, confirm and a choice key in one pass: starting the fade ends the pass, so the page
    // stays pending.
    input(1 | 0x100, 0x80);
    EXPECT_EQ(W::state.get(c, w) & 0x2400u, 0x2400u);
    EXPECT_EQ(W::nextText.get(c, w), 0x1C50000u);
    EXPECT_EQ(W::choiceSel.get(c, w), 0);  // the step ended before the choice
    // The drawing ends the fade; the next pass takes the page.
    W::state.set(c, w, (W::state.get(c, w) & ~0x2000u) | 0x1000u);
    // No key is down: the pending 0x400 with the finished mark 0x1000 is enough to turn the page.
    input();
    EXPECT_EQ(W::pageText.get(c, w), 0x1C50000u);
    EXPECT_FALSE(W::state.get(c, w) & 0x400u);
}

TEST_F(MsfFrameTest, AutomaticCloseEveryThirtyFrames) {
    W::status.set(c, w, 2);
    W::option.set(c, w, W::option.get(c, w) | 0x400000u);  // kept open: only status and phase change
    W::autoTrig1Period.set(c, w, 30);
    W::autoTrig1Count.set(c, w, 30);
    // The counter falls by one a pass, so 29 passes leave the window alone; the 30th closes it and
    // reloads 30.
    for (int i = 0; i < 29; i++) input();
    EXPECT_EQ(W::status.get(c, w), 2);
    input();
    EXPECT_EQ(W::status.get(c, w), 0);
    EXPECT_EQ(W::phase.get(c, w), 3);
    EXPECT_EQ(W::autoTrig1Count.get(c, w), 30);
    EXPECT_EQ(sounds(), (std::vector<u32>{316}));
}

TEST_F(MsfFrameTest, CloseKeyDuringFadeInClosesWithoutFadeOut) {
    W::status.set(c, w, 2);
    W::fadeOut.set(c, w, 0.25f);
    W::option.set(c, w, W::option.get(c, w) | 0x4000);
    // The fade-in bit 0x4000 makes the fade-out starter refuse, so the close does not wait for a
    // fade.
    W::state.set(c, w, 0x40004000u);
    input(2);
    EXPECT_EQ(calls_to(BASE + OFFS.msg_off.off).size(), 1u);  // no frame: off at once
    EXPECT_FALSE(W::state.get(c, w) & 0x2000u);
    // With a frame the close is asked of the frame step.
    give_frame();
    W::state.set(c, w, 0x40004000u);
    input(2);
    EXPECT_TRUE(W::state.get(c, w) & 0x200u);
}

TEST_F(MsfFrameTest, CloseFadeFinishes) {
    give_frame();
    // 0x800 without 0x2000 is a close whose fade has ended; it turns into the request 0x200 for
    // the frame step.
    W::state.set(c, w, 0x40000800u);
    input();
    EXPECT_EQ(W::state.get(c, w), 0x40000200u);
}

// Bit 7 of num picks the key pair 0x10 and 0x20 instead of 0x40 and 0x80; the low bits are the
// count, so 0x83 is three choices.
struct ChoiceCase {
    u8 num, sel;
    u16 b;
    u8 want;
};

TEST_F(MsfFrameTest, ChoicesWrapBothWays) {
    const ChoiceCase cases[] = {
        {3, 0, 0x40, 2}, {3, 2, 0x80, 0}, {3, 1, 0x80, 2},
        {0x83, 0, 0x10, 2}, {0x83, 2, 0x20, 0},
        {0x83, 0, 0x40, 0},  // the other pair's keys do not move it
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << (int)k.num << " " << (int)k.sel << " " << k.b);
        W::choiceNum.set(c, w, k.num);
        W::choiceSel.set(c, w, k.sel);
        input(0, k.b);
        EXPECT_EQ(W::choiceSel.get(c, w), k.want);
    }
    // A count of 0 with bit 7 set is no choice: nothing moves, nothing traps.
    W::choiceNum.set(c, w, 0x80);
    W::choiceSel.set(c, w, 0);
    input(0x100, 0x30);
    EXPECT_EQ(W::choiceSel.get(c, w), 0);
    EXPECT_EQ(W::choiceNum.get(c, w), 0x80);
}

TEST_F(MsfFrameTest, ConfirmingAChoice) {
    fake(SELECT_CB);
    W::cbSelect.set(c, w, SELECT_CB);
    W::msgNo.set(c, w, 12);
    // Three lines but two choices, with a rest width of 100: text remains after the choice, so the
    // advance bit 0x100000 stays clear.
    W::lines.set(c, w, 3);
    W::choiceNum.set(c, w, 2);
    W::choiceSel.set(c, w, 1);
    W::choiceText.set(c, w, 0x1C50000);
    st<s8>(c, w + 648, 1);
    wr32(c, w + 660, w + 664);
    wr8(c, w + 650, 4);
    input(0x100);
    auto sel = calls_to(SELECT_CB);
    ASSERT_EQ(sel.size(), 1u);
    EXPECT_EQ(sel[0].a[0], 0u);
    EXPECT_EQ(sel[0].a[1], 12u);
    EXPECT_EQ(sel[0].a[2], 1u);
    EXPECT_EQ(W::state.get(c, w), 0x60000040u);  // text follows: no automatic advance
    EXPECT_EQ(W::choiceNum.get(c, w), 0);
    EXPECT_EQ(rd8(c, w + 650), 0u);
    EXPECT_EQ(sounds(), (std::vector<u32>{253}));
    EXPECT_EQ(calls_to(BASE + OFFS.update_form.off).size(), 1u);  // the shown cursor hidden
    // Nothing after the choice, or as many choices as lines: advance.
    rest_width = 0;
    W::choiceNum.set(c, w, 2);
    input(0x100);
    EXPECT_TRUE(W::state.get(c, w) & 0x100000u);
    rest_width = 100;
    // Drops the advance bit of the case before, which would otherwise satisfy the last check.
    // Three choices on three lines then advance in spite of the width of 100.
    W::state.set(c, w, 0x40000000u);
    W::choiceNum.set(c, w, 3);
    input(0x100);
    EXPECT_TRUE(W::state.get(c, w) & 0x100000u);
}

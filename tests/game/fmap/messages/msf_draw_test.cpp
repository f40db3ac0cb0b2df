// The message windows' drawing: the letters' fade by age, the fade-out
// hand-over, the cursors and their built-in animations.
#include "support/game/fmap/messages/msf_fixture.h"

using W = MSF_MsgWnd;

// Sets up a window whose text calls are faked down to a prim count, so a draw's result can be read
// from the prims' alpha bytes. By default a letter gains a quarter of full alpha per frame of age,
// and two letters share a step.
class MsfDrawTest : public MsfFixture {
protected:
    static constexpr u32 PRIMS = 0x1C60000, PRIM_SIZE = 0x50;
    // Five prims are in use before a draw, so letter n lies in prim 100 + 5 + n, and a cursor
    // printed after the page takes the prim behind the last letter.
    static constexpr s32 FIRST = 100, USED = 5;
    void SetUp() override {
        MsfFixture::SetUp();
        w = wnd(0);
        fake(addr_of::B3D_Get2DDrawPrim, [](EeCtx* c) { ret(c, PRIMS + (arg<u32>(c, 0) & 0xFFF) * PRIM_SIZE); });
        fake(addr_of::FSF_Get2DPrimNum, [this](EeCtx* c) {
            if (arg(c, 0)) wr32(c, arg(c, 0), (u32)FIRST);
            ret(c, in_use);
        });
        // Printing the page raises the count by its visible letters, other text by one, since a
        // cursor is a single glyph.
        fake(addr_of::FSF_PrintPos, [this](EeCtx* c) {
            if (arg(c, 2) == BASE + OFFS.page_buffer.off) in_use += printed;
            else in_use += 1;
            ret(c, 0.0f);
        });
        fake(addr_of::FSF_ChangeCamera, [](EeCtx* c) { ret(c, 7); });
        for (u32 a : {addr_of::FSF_LoadCurrent, addr_of::FSF_FlagOn, addr_of::FSF_FlagOff, addr_of::FSF_SetColor,
                      addr_of::FSF_SetFontColor, addr_of::FSF_SetPriority})
            fake(a);
        for (u32 off : {OFFS.update_form.off, OFFS.update_2d.off}) fake(BASE + off);
        fake(BASE + OFFS.attr_form.off, [](EeCtx* c) { ret(c, 0); });
        // Answers with the code of letter x, bit 31 of the index masked off. Past the end of
        // codes, or with codes empty, the letter is 0x41.
        fake(BASE + OFFS.layout.off, [this](EeCtx* c) {
            u32 x = arg(c, 2) & 0x7FFFFFFF;
            ret(c, x < codes.size() ? codes[x] : 0x41u);
        });
        // -1 switches these parts off; tests that want the frame or the selection bar put 1 at 520
        // or 648.
        st<s8>(c, w + 520, -1);
        st<s8>(c, w + 560, -1);
        st<s8>(c, w + 648, -1);
        W::state.set(c, w, 0x40000000u);
        W::speed.set(c, w, 2.0f);
        W::letterFade.set(c, w, 0.25f);
        W::lastFull.set(c, w, -1);
    }
    // codes has to be filled before this call: the two space codes are taken off printed because a
    // space makes no prim.
    void page(s32 letters) {
        W::letterNum.set(c, w, (s16)letters);
        printed = letters;
        for (s32 s : codes)
            if (s == 0x20 || s == 0x8140) printed--;
    }
    // in_use goes back to 5 each time, so repeated draws meet the same prims, with the alphas that
    // the last draw left in them.
    void draw() {
        in_use = USED;
        call(c, 0, BASE + OFFS.msg_draw.off, w);
    }
    u8 alpha(s32 letter) const { return rd8(c, PRIMS + (u32)(FIRST + USED + letter) * PRIM_SIZE + 27); }
    std::vector<u32> alphas(s32 n) const {
        std::vector<u32> v;
        for (s32 i = 0; i < n; i++) v.push_back(alpha(i));
        return v;
    }
    u32 w = 0;
    s32 in_use = USED, printed = 0;
    std::vector<u32> codes;
};

TEST_F(MsfDrawTest, LettersFadeInByTheirStep) {
    page(8);
    W::fadeSteps.set(c, w, 0, 1);
    draw();
    // Two letters a step; F 0.25: step reached -> 0, a frame later 63.
    EXPECT_EQ(alphas(8), (std::vector<u32>{63, 63, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(W::fadeSteps.get(c, w, 0), 2);
    EXPECT_TRUE(W::state.get(c, w) & 0x4000u);
    // At count 4 the pairs are 4, 3, 2 and 1 frames old: 1.0, 0.75, 0.5 and 0.25 of 255, cut to
    // 255, 191, 127 and 63.
    W::fadeSteps.set(c, w, 0, 4);
    draw();
    EXPECT_EQ(alphas(8), (std::vector<u32>{255, 255, 191, 191, 127, 127, 63, 63}));
    // The last prim at full alpha is letter 1's, 100 + 5 + 1 = 106. The next draw passes over the
    // prims up to it, which is why the 9 written below survives.
    EXPECT_EQ(W::lastFull.get(c, w), FIRST + USED + 1);
    // Letters at their final alpha are left alone.
    wr8(c, PRIMS + (FIRST + USED) * PRIM_SIZE + 27, 9);
    W::fadeSteps.set(c, w, 0, 7);
    draw();
    EXPECT_EQ(alpha(0), 9u);
    EXPECT_EQ(alpha(7), 255u);
    // The page complete: the fade bits go, the counter stops.
    EXPECT_EQ(W::state.get(c, w) & 0xC000u, 0u);
    EXPECT_EQ(W::fadeSteps.get(c, w, 0), 7);
}

TEST_F(MsfDrawTest, SlowSpeedStepsAndWaitRecords) {
    W::speed.set(c, w, 0.5f);
    W::letterFade.set(c, w, 1.0f);
    page(4);
    // At count 3 letter 2 only reaches its step and stays at 0; at count 4 it is one frame old,
    // and a fade of 1.0 makes it full at once.
    W::fadeSteps.set(c, w, 0, 3);
    draw();
    EXPECT_EQ(alphas(4), (std::vector<u32>{255, 255, 0, 0}));  // steps 0, 1, 3, 5
    // Without this reset the letters already full would be skipped instead of being worked out
    // again.
    W::lastFull.set(c, w, -1);
    W::fadeSteps.set(c, w, 0, 4);
    draw();
    EXPECT_EQ(alphas(4), (std::vector<u32>{255, 255, 255, 0}));
    // A wait record ages the letters before its count.
    W::speed.set(c, w, 2.0f);
    W::letterFade.set(c, w, 0.25f);
    W::lastFull.set(c, w, -1);
    page(12);
    W::fadeSteps.set(c, w, 0, 0);
    W::waitNum.set(c, w, 1);
    // The wait record is a letter count of 10 at 174 and 2 frames at 176. Letter 9 has step 4, so
    // even with the 2 frames its age is negative, and its alpha is held at 0.
    wr16(c, w + 174, 10);
    wr16(c, w + 176, 2);
    draw();
    EXPECT_EQ(alpha(0), 127u);  // 0 + 2 frames
    EXPECT_EQ(alpha(9), 0u);    // step 4, T 2
    EXPECT_EQ(alpha(10), 0u);
}

TEST_F(MsfDrawTest, FadeOutShowsAllAtOnceThenHandsOver) {
    page(6);
    W::state.set(c, w, 0x40002000u);
    W::letterFade.set(c, w, 0.5f);
    draw();
    EXPECT_EQ(alphas(6), (std::vector<u32>{255, 255, 255, 255, 255, 255}));
    // The letters fade together, whatever their step: at count 1 half of 255 is left, cut to 127,
    // and at count 2 nothing, where bit 0x2000 gives way to 0x1000.
    W::fadeSteps.set(c, w, 0, 1);
    draw();
    EXPECT_EQ(alpha(5), 127u);
    W::fadeSteps.set(c, w, 0, 2);
    draw();
    EXPECT_EQ(alpha(5), 0u);
    EXPECT_EQ(W::state.get(c, w), 0x40001000u);
    // The next frame draws nothing and clears the hand-over bit.
    calls.clear();
    draw();
    EXPECT_TRUE(calls_to(addr_of::FSF_PrintPos).empty());
    EXPECT_EQ(W::state.get(c, w), 0x40000000u);
}

TEST_F(MsfDrawTest, SpacesHaveNoPrimAndATrailingSpaceKeepsCounting) {
    codes = {0x41, 0x20, 0x41, 0x8140};
    page(4);
    W::letterFade.set(c, w, 1.0f);
    W::fadeSteps.set(c, w, 0, 5);
    draw();
    EXPECT_EQ(alphas(2), (std::vector<u32>{255, 255}));
    EXPECT_EQ(W::fadeSteps.get(c, w, 0), 6);  // ends in a space
    // With bit 0x10000000 added the counter stands still at 6.
    W::state.set(c, w, 0x50000000u);
    draw();
    EXPECT_EQ(W::fadeSteps.get(c, w, 0), 6);
    // During a wait the other counter runs.
    W::state.set(c, w, 0x40000000u);
    W::waitCount.set(c, w, 3);
    draw();
    EXPECT_EQ(W::fadeSteps.get(c, w, 3), 1);
}

TEST_F(MsfDrawTest, NothingPrintedOnlySwitchesTheCameraBack) {
    page(0);
    draw();
    auto cam = calls_to(addr_of::FSF_ChangeCamera);
    ASSERT_EQ(cam.size(), 2u);
    EXPECT_EQ(cam[0].a[0], 0u);  // the window's camera
    // 7 is what the first camera change returned, so the camera in use before is put back.
    EXPECT_EQ(cam[1].a[0], 7u);
    EXPECT_TRUE(calls_to(addr_of::FSF_FlagOn).empty());
}

TEST_F(MsfDrawTest, PageCursorInAFrame) {
    page(3);
    W::nextText.set(c, w, 0x1234);
    st<s8>(c, w + 520, 1);
    // The frame pointer leads to a record inside the window itself, at 532; the four halfwords set
    // next are its x, y, width and height.
    wr32(c, w + 528, w + 532);
    wr16(c, w + 544, 20);
    wr16(c, w + 546, 30);
    wr16(c, w + 548, 304);
    wr16(c, w + 550, 96);
    W::offsetX.set(c, w, 8);
    W::offsetY.set(c, w, 8);
    W::areaX.set(c, w, 28);
    W::areaY.set(c, w, 38);
    W::glyphW.set(c, w, 24);
    W::glyphWAS.set(c, w, 12);
    W::glyphH.set(c, w, 24);
    put(w + 556, {'>', 0, 0, 0, 0, 0, 0, 0, 9, 8, 7, 6});
    draw();
    auto pr = calls_to(addr_of::FSF_PrintPos);
    ASSERT_EQ(pr.size(), 2u);
    // 304 - 12 - 8 + 20 - 28 = 276 across and, below, 96 - 24 - 8 + 30 - 38 = 56 down: one glyph
    // and the offset in from the frame's far corner, then made relative to the text area.
    EXPECT_EQ((s32)pr[1].a[0], 304 - 12 - 8 + 20 - 28);  // a single-byte cursor
    EXPECT_EQ((s32)pr[1].a[1], 96 - 24 - 8 + 30 - 38);
    EXPECT_EQ(pr[1].a[2], w + 556);
    EXPECT_EQ(ld<s8>(c, w + 562), 1);
    // Its built-in animation starts: step pi/16, amplitude 2, one frame counted.
    EXPECT_EQ(rd32(c, w + 592), 0x3E490FD8u);
    EXPECT_EQ(ld<s16>(c, w + 596), 2);
    EXPECT_EQ(rd16(c, w + 598), 1u);
    // A double-byte cursor stands a full glyph in.
    put(w + 556, {0x81, 0x9F});
    draw();
    // The lead byte 0x81 makes the glyph width 24 instead of 12, which moves x from 276 to 264.
    // back() is needed because the first draw's calls are still in the log.
    EXPECT_EQ((s32)calls_to(addr_of::FSF_PrintPos).back().a[0], 304 - 24 - 8 + 20 - 28);
    // The option hides it; the end cursor is not shown before the end.
    W::option.set(c, w, 0x40000000u);
    calls.clear();
    draw();
    EXPECT_EQ(calls_to(addr_of::FSF_PrintPos).size(), 1u);
}

TEST_F(MsfDrawTest, EndCursorPulses) {
    page(2);
    W::status.set(c, w, 2);
    put(w + 600, {'*', 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255});
    std::vector<u32> seen;
    // The first draw shows the starting alpha, and the 16 after it advance the pulse by half a
    // turn, from 63 up to 255.
    for (int i = 0; i < 17; i++) {
        draw();
        seen.push_back(rd8(c, PRIMS + (FIRST + USED + 2) * PRIM_SIZE + 27));
    }
    EXPECT_EQ(seen[0], 63u);
    EXPECT_EQ(seen[16], 255u);  // half a period
    // Options 0x800 and 0x200000 keep it away.
    for (u32 o : {0x800u, 0x200000u}) {
        W::option.set(c, w, o);
        calls.clear();
        draw();
        EXPECT_EQ(calls_to(addr_of::FSF_PrintPos).size(), 1u);
    }
}

TEST_F(MsfDrawTest, FormSelectCursorWithoutFrameKeepsItsBar) {
    page(6);
    W::choiceNum.set(c, w, 2);
    W::choiceSel.set(c, w, 1);
    wr8(c, w + 142, 4);
    // The byte at 142 makes letter 4 the start of the selected choice, so the bar takes its place
    // from that letter's prim: its 70 and 50 end up at 676 and 678.
    u32 p = PRIMS + (FIRST + USED + 4) * PRIM_SIZE;
    st<float>(c, p + 64, 70.0f);
    st<float>(c, p + 68, 50.0f);
    const u32 ELEM = 0x1C70000, COLORS = 0x1C70100;
    st<s8>(c, w + 648, 1);
    // 660 points to the record at 664, the word at 668 to the element, and the element's word at
    // 44 to its colours; the draw has to follow this chain to size the bar and set its alpha.
    wr32(c, w + 660, w + 664);
    wr32(c, w + 668, ELEM);
    wr32(c, ELEM + 44, COLORS);
    st<float>(c, ELEM + 12, 123.0f);
    W::glyphH.set(c, w, 24);
    draw();
    EXPECT_EQ(ld<s16>(c, w + 676), 70);
    EXPECT_EQ(ld<s16>(c, w + 678), 50);
    EXPECT_EQ(ld<float>(c, ELEM + 12), 123.0f);
    EXPECT_EQ(ld<float>(c, ELEM + 16), 24.0f);
    EXPECT_EQ(rd8(c, COLORS + 15), 63u);  // the pulse's first frame
    // With a frame the bar runs to the frame's inner edge.
    const u32 FRAME_ELEM = 0x1C71000;
    st<s8>(c, w + 520, 1);
    wr32(c, w + 528, w + 532);
    wr32(c, w + 536, FRAME_ELEM);
    st<float>(c, FRAME_ELEM + 12, 304.0f);
    W::offsetX.set(c, w, 8);
    W::areaX.set(c, w, 20);
    draw();
    // 16 is offsetX 8 on both sides and 50 is the letter's 70 less areaX 20, so the bar becomes
    // 240 wide.
    EXPECT_EQ(ld<float>(c, ELEM + 12), 304.0f - 16.0f - 50.0f + 2.0f);
}

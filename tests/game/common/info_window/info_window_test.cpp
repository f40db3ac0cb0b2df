// The information window on the fixture's two images: opening and closing,
// static and ticker texts, template expansion, damage totals, the text's
// buffers, and the operations that find no window.
#include <gtest/gtest.h>

#include "info_window_fixture.h"

namespace {
using W = infow::Work;
using PR = ::B3D2DPrim;

// Adds two readers to the fixture. A typical test opens a window, clears the fsf log, runs a frame
// and checks what that frame logged. The alias InfoWindowDeathTest below reuses this class under a
// suite name that GoogleTest runs first.
class InfoWindowTest : public InfoWindowFixture {
protected:
    // The x of each FSF_MoveFocus since fsf was last cleared, in call order. A ticker frame gives
    // one x per printed copy, so a skipped copy shows as a shorter list; without a clear, the
    // frames would run together.
    std::vector<float> focus_x() {
        std::vector<float> out;
        for (const FsfCall& k : fsf_calls("FSF_MoveFocus")) out.push_back(k.f[0]);
        return out;
    }
    // Spells the text as hex so a mismatch in double-byte characters can be read. The loop
    // variable must be unsigned: a negative char would widen to FFFFFF82 and not fit b, which
    // holds two digits, a space and the terminator.
    std::string bytes(const std::string& s) {
        std::string out;
        char b[4];
        for (unsigned char ch : s) std::snprintf(b, sizeof b, "%02X ", ch), out += b;
        return out;
    }
};

TEST_F(InfoWindowTest, OpenShowsAtOnceAndCloseEndsAtTheNextTaskRun) {
    // The work, the five prims and the message copy are all there before the first frame. That
    // frame then takes state from 0 to 1 and openLevel straight to 8.
    open(27);
    u32 task = rd32(c, row(I(0).INFOW_TaskHandle));
    ASSERT_NE(task, 0u);
    u32 wk = work();
    EXPECT_EQ(W::state.get(c, wk), 0);
    EXPECT_EQ(W::camera.get(c, wk), 3);
    EXPECT_EQ(linked_prims(), (std::vector<s32>{610, 611, 612, 613, 614}));
    EXPECT_EQ(copy(0), "msg 27");
    frame();
    EXPECT_EQ(W::state.get(c, wk), 1);
    EXPECT_EQ(W::openLevel.get(c, wk), 8);
    EXPECT_EQ(printed(), std::vector<std::string>{"msg 27"});
    EXPECT_EQ(rgba(610, 0, 3), 200);  // the part's alpha at open level 8
    EXPECT_EQ(is_end(), 0);
    // close only asks for the end. is_end stays 0 and the handle stays set until the task runs
    // once more, which unlinks the prims and clears the handle.
    close();
    EXPECT_EQ(is_end(), 0);
    frame();
    EXPECT_EQ(is_end(), 1);
    EXPECT_TRUE(linked_prims().empty());
    EXPECT_EQ(rd32(c, row(I(0).INFOW_TaskHandle)), 0u);
    fsf.clear();
    frame();
    EXPECT_TRUE(fsf.empty());  // the task is gone
}

TEST_F(InfoWindowTest, CloseThenOpenInOneFrameKeepsTheWindow) {
    open(27);
    frame();
    u32 task = rd32(c, row(I(0).INFOW_TaskHandle));
    // The second open comes before the task has acted on the close, so it takes the close back:
    // same task handle, same five prims, only the text is new.
    close();
    open(28);
    // Cleared after the second open, so linked holds only what the next frame links.
    linked.clear();
    fsf.clear();
    frame();
    EXPECT_EQ(rd32(c, row(I(0).INFOW_TaskHandle)), task);
    EXPECT_EQ(is_end(), 0);
    EXPECT_TRUE(linked.empty());  // no second set-up
    EXPECT_EQ(linked_prims().size(), 5u);
    EXPECT_EQ(printed(), std::vector<std::string>{"msg 28"});
}

TEST_F(InfoWindowTest, OpenWithoutTextDrawsTheFrameOnly) {
    open(-1);
    frame();
    EXPECT_EQ(W::hasText.get(c, work()), 0);
    EXPECT_EQ(W::msgNo.get(c, work()), -1);
    EXPECT_TRUE(printed().empty());
    EXPECT_EQ(PR::flags.get(c, prim(612)) & 1, 1);
    // An invalid number clears the text and leaves the buffer as it was.
    change(40);
    // The first number past the table, whose 853 entries run from 0 to 852.
    change(853);
    frame();
    EXPECT_EQ(W::hasText.get(c, work()), 0);
    EXPECT_EQ(copy(0), "msg 40");
    EXPECT_TRUE(printed().empty());
}

// A text 480 pixels wide fits (480 + 16 = 496); 481 becomes a ticker of two
// copies, each with 12 spaces after it.
TEST_F(InfoWindowTest, StaticAndTickerByWidth) {
    struct Case {
        u32 len;
        // A delay of -1 goes with a single copy that never scrolls. For 481, 12 spaces make the
        // width 493, and copy 1 starts at 16 + 493 = 509.
        s16 copies, delay;
        s32 width, x1;
    } cases[] = {{480, 1, -1, 0, 0}, {481, 2, 60, 493, 509}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.len);
        message(50, std::string(k.len, 'a'));
        open(50);
        u32 wk = work();
        EXPECT_EQ(W::copyCount.get(c, wk), k.copies);
        EXPECT_EQ(W::scrollDelay.get(c, wk), k.delay);
        EXPECT_EQ(W::copyX.get(c, wk), 16);
        if (k.copies == 2) {
            EXPECT_EQ(W::tickerWidth.get(c, wk), k.width);
            EXPECT_EQ(W::copyX.get(c, wk + 4), k.x1);
            EXPECT_EQ(copy(0), std::string(k.len, 'a') + std::string(12, ' '));
            EXPECT_EQ(copy(1), copy(0));
        }
        // The window has to end here. An open on a window still running would keep its task and
        // work, and the second case would not start from a fresh one.
        close();
        frame();
    }
}

TEST_F(InfoWindowTest, TickerPositions) {
    message(101, std::string(481, 'b'));  // line text, width 493 padded
    open(101);
    // Frames 1-59 wait; frame 60 moves both copies by 2 and then a frame.
    std::vector<std::vector<float>> seen;
    // Frame f lands in seen[f - 1]. From frame 60 on, copy 0 is at 16 - 2 * (f - 59), so frame 313
    // gives 16 - 508 = -492.
    for (int f = 1; f <= 315; f++) {
        fsf.clear();
        frame();
        seen.push_back(focus_x());
    }
    EXPECT_EQ(seen[0], (std::vector<float>{16, 509}));
    EXPECT_EQ(seen[58], (std::vector<float>{16, 509}));
    EXPECT_EQ(seen[59], (std::vector<float>{14, 507}));
    // At -492 a copy 493 wide still has one pixel inside the area. The next step would put it at
    // -494, wholly outside, so it moves to copy 1's x plus the width: -1 + 493 = 492.
    EXPECT_EQ(seen[312], (std::vector<float>{-492, 1}));
    // Copy 0 has left the area: it goes right behind copy 1.
    EXPECT_EQ(seen[313], (std::vector<float>{492, -1}));
    EXPECT_EQ(seen[314], (std::vector<float>{490, -3}));
    EXPECT_EQ(printed().size(), 2u);
}

TEST_F(InfoWindowTest, ACopyBeyondTheAreaIsNotPrinted) {
    message(101, std::string(500, 'c'));  // padded to 511: copy 1 at 527
    open(101);
    // Only 11 of the 12 spaces fit under the limit of 511 characters, hence 16 + 511 = 527.
    EXPECT_EQ(W::copyX.get(c, work() + 4), 527);
    frame();
    EXPECT_EQ(focus_x(), std::vector<float>{16});
    // Frames 60 to 66 make seven steps, 14 pixels: copy 0 reaches 2 and copy 1 reaches 513, still
    // right of the 512-wide area. One more step brings copy 1 to 511, and it is printed.
    for (int f = 2; f <= 65; f++) frame();
    fsf.clear();
    frame();  // frame 66: copy 1 at 513
    EXPECT_EQ(focus_x(), std::vector<float>{2});
    fsf.clear();
    frame();
    EXPECT_EQ(focus_x(), (std::vector<float>{0, 511}));
}

// A text of 511 characters gets no padding (12 spaces would run into
// copy 1), and both copies stay within their 512 bytes.
TEST_F(InfoWindowTest, A511CharacterTextStaysInItsBuffer) {
    std::string t(511, 'd');
    message(60, t);
    u32 buf = row(I(0).INFOW_MsgBuff);
    // A guard word right behind the two 512-byte copies. 511 characters and the terminator fill a
    // copy exactly, so one byte more from copy 1 would change it.
    wr32(c, buf + 1024, 0xA5A5A5A5);
    open(60);
    EXPECT_EQ(W::copyCount.get(c, work()), 2);
    EXPECT_EQ(copy(0), t);
    EXPECT_EQ(copy(1), t);
    EXPECT_EQ(rd32(c, buf + 1024), 0xA5A5A5A5u);
    EXPECT_EQ(W::tickerWidth.get(c, work()), 511);
    // 505 characters take 6 spaces.
    message(61, std::string(505, 'e'));
    // 505 + 12 would be 517, so the padding is cut to the 6 spaces that still reach 511.
    change(61);
    EXPECT_EQ(copy(0), std::string(505, 'e') + std::string(6, ' '));
}

TEST_F(InfoWindowTest, RegionAndLineTexts) {
    struct Case {
        s32 n;
        // The numbers sit on both sides of each switch: 89 and 112 are printed as regions, 88 and
        // 113 are not, and 101 is a line text between two region numbers.
        u8 region;
    } cases[] = {{88, 0}, {89, 1}, {100, 1}, {101, 0}, {102, 1}, {112, 1}, {113, 0}};
    open(-1);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.n);
        change(k.n);
        EXPECT_EQ(W::regionPrint.get(c, work()), k.region);
    }
    change(101);
    fsf.clear();
    frame();
    ASSERT_EQ(fsf_calls("FSF_Print").size(), 1u);
    EXPECT_TRUE(fsf_calls("FSF_SetRegion").empty());
    EXPECT_EQ(fsf_calls("FSF_MoveFocus")[0].a[0], 1);
    EXPECT_EQ(fsf_calls("FSF_MoveFocus")[0].f, (std::vector<float>{16, 6}));
    change(100);
    // Measuring a text is logged in fsf too, so the log is cleared after the change; the order
    // below is then the frame's alone.
    fsf.clear();
    frame();
    std::vector<std::string> order;
    for (const FsfCall& k : fsf) order.push_back(k.fn);
    EXPECT_EQ(order, (std::vector<std::string>{"FSF_SetDispArea", "FSF_SetFont", "FSF_SetPriority", "FSF_SetFontColor",
                                               "FSF_ChangeCamera", "FSF_SetRegion", "FSF_MoveFocus", "FSF_PrintRegion",
                                               "FSF_SetRegion", "FSF_ChangeCamera"}));
    EXPECT_EQ(fsf[0].a, (std::vector<s32>{0, 11, 512, 34, 0}));
    EXPECT_EQ(fsf[2].a[0], 140);
    EXPECT_EQ(fsf[5].a, (std::vector<s32>{0, 512, 2}));
    // A region text starts at x 0, not 16, because its region spans the full 512 pixels.
    EXPECT_EQ(fsf[6].f, (std::vector<float>{0, 6}));
    EXPECT_EQ(fsf[7].text, "msg 100");
    // The region is set back to zeros after the print, so it does not carry over to texts printed
    // later.
    EXPECT_EQ(fsf[8].a, (std::vector<s32>{0, 0, 0}));
    EXPECT_EQ(fsf[4].a[0], 3);
    EXPECT_EQ(fsf[9].a[0], 0);  // the previous camera back
}

TEST_F(InfoWindowTest, TheSameNumberTwiceRebuildsNothing) {
    open(27);
    // Building a text measures it, so the size of measured tells whether a change rebuilt
    // anything.
    size_t once = measured.size();
    change(27);
    EXPECT_EQ(measured.size(), once);
    // Also after a damage message left msgNo at 27.
    damage(0, -5);
    size_t after = measured.size();
    change(27);
    EXPECT_EQ(measured.size(), after);
    // The damage text is still in the buffer: the number matched msgNo, so the change was skipped
    // although another text was showing.
    EXPECT_NE(copy(0), "msg 27");
    // With a parameter list the text is always rebuilt.
    u32 list = PARTS;
    wr32(c, list, 1);
    change(27, list);
    EXPECT_EQ(measured.size(), after + 1);
    EXPECT_EQ(copy(0), "msg 27");
}

// The text is measured as plain text, not as a format.
TEST_F(InfoWindowTest, TheTextIsMeasuredAsPlainText) {
    // As a format, this text would make the measure fetch arguments nobody passed. It has to
    // arrive as the argument of "%s", here and in the print.
    message(70, "100%d%s");
    open(70);
    ASSERT_EQ(measured.size(), 1u);
    EXPECT_EQ(measured[0].format, "%s");
    EXPECT_EQ(measured[0].arg, row(I(0).INFOW_MsgBuff));
    EXPECT_EQ(measured[0].text, "100%d%s");
    frame();
    EXPECT_EQ(printed(), std::vector<std::string>{"100%d%s"});
}

TEST_F(InfoWindowTest, TemplatesInsertNames) {
    put_text(GlbItemRec::at(2), "Sword");
    put_text(GlbChargeRec::at(3), "Blast");
    put_text(GlbTechRec::at(4), "Heal");
    put_text(GlbItemRec::at(5), "Potion");
    message(107, "A@@@@TAG:NAME@@B@@@@TAG:ITEM@@C@@@@TAG:XXXX@@D@@@@TAG:CHRG@@E@@@@TAG:TECH@@F@@@@TAG:ITM2@@G");
    u32 list = PARTS;
    // One word for each keyword, in the order NAME, ITEM, CHRG, TECH, ITM2. The unknown XXXX
    // inserts nothing and uses up no word: CHRG after it still reads 3 and gives Blast.
    put_words(list, {1, 2, 3, 4, 5});
    open(107, list);
    EXPECT_EQ(copy(0), "Aname1BSwordCDBlastEHealFPotionG");
    // Without a list the template shows as written.
    message(108, "x@@@@TAG:NAME@@y");
    change(108);
    EXPECT_EQ(copy(0), "x@@@@TAG:NAME@@y");
    // An empty template, and a tag the template's end closes.
    message(109, "");
    change(109, list);
    EXPECT_EQ(copy(0), "");
    message(110, "abc@@@@TAG:NAME");
    change(110, list);
    EXPECT_EQ(copy(0), "abcname1");
}

// A keyword keeps 127 characters and the message 511, so neither
// buffer overruns (the keyword's would reach the caller's stack).
TEST_F(InfoWindowTest, ExpansionStopsAtTheBuffers) {
    u32 list = PARTS;
    put_words(list, {0, 0, 0});
    open(-1);
    u32 sp = c->r[R_SP].w[0];
    // The guest stack grows down, so a callee's local buffer lies below this address and an
    // overrun would climb into these marked bytes.
    for (u32 i = 0; i < 512; i++) wr8(c, sp + i, 0x5A);
    message(111, "k@@@@TAG:" + std::string(400, 'Z') + "@@end");
    change(111, list);
    // The keyword is cut, matches nothing and inserts nothing, yet reading resumes after its "@@",
    // so "end" is kept.
    EXPECT_EQ(copy(0), "kend");
    for (u32 i = 0; i < 512; i++) ASSERT_EQ(rd8(c, sp + i), 0x5A) << i;
    put_text(GlbItemRec::at(0), std::string(30, 'N'));
    std::string t = std::string(490, 'm') + "@@@@TAG:ITEM@@tail";
    message(112, t);
    change(112, list);
    // 490 characters leave room for 21 of the name's 30; the rest of the name and the tail are
    // dropped.
    EXPECT_EQ(copy(0), std::string(490, 'm') + std::string(21, 'N'));
    message(113, std::string(600, 'q'));
    change(113);
    EXPECT_EQ(copy(0), std::string(511, 'q'));
    for (u32 i = 0; i < 512; i++) ASSERT_EQ(rd8(c, sp + i), 0x5A) << i;
}

// The digits are the magnitude's: a gain and INT_MIN show full-width digits
// too.
TEST_F(InfoWindowTest, DamageMessages) {
    // At most the last four digits are kept, without leading zeros: 12345 shows 2345, and
    // INT32_MIN, whose magnitude is 2147483648, shows 3648. Each digit is two bytes in Shift-JIS,
    // from 82 4F for 0 to 82 58 for 9.
    struct Case {
        u32 kind;
        s32 amount;
        const char* digits;
    } cases[] = {
        {0, -1234, "\x82\x50\x82\x51\x82\x52\x82\x53"},
        {0, -12345, "\x82\x51\x82\x52\x82\x53\x82\x54"},
        {0, 0, "\x82\x4F"},
        {1, 25, "\x82\x51\x82\x54"},
        {1, INT32_MIN, "\x82\x52\x82\x55\x82\x53\x82\x57"},
    };
    open(-1);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.amount);
        damage(k.kind, k.amount);
        std::string want = std::string(k.kind ? "AVG1" : "DMG0") + k.digits + "!END";
        EXPECT_EQ(bytes(copy(0)), bytes(want));
        EXPECT_EQ(W::hasText.get(c, work()), 1);
        EXPECT_EQ(W::regionPrint.get(c, work()), 1);
        // Still the -1 from open: a damage message does not set msgNo.
        EXPECT_EQ(W::msgNo.get(c, work()), -1);
    }
}

TEST_F(InfoWindowTest, SuspendDimsOverFourFrames) {
    open(27);
    call(c, 0, iw(I(0).INFOW_SuspendON));
    std::vector<s32> seen;
    for (int f = 0; f < 10; f++) {
        // Called before the sixth frame, which already shows 159. Both ways take four frames
        // between 255 and 128, and the frame after that holds the end value.
        if (f == 5) call(c, 0, iw(I(0).INFOW_SuspendOFF));
        fsf.clear();
        frame();
        seen.push_back(fsf_calls("FSF_SetFontColor")[0].a[0]);
    }
    EXPECT_EQ(seen, (std::vector<s32>{223, 191, 159, 128, 128, 159, 191, 223, 255, 255}));
    // Only the colour is dimmed; the font's alpha stays at 255.
    EXPECT_EQ(fsf_calls("FSF_SetFontColor")[0].a[3], 255);
}

// With no window (handle 0) the operations write nothing: the work
// is not read through guest address 4.
TEST_F(InfoWindowTest, NoWindowCallsWriteNothing) {
    u32 stray = 0x1A00000;
    // The work pointer is read at handle + 4, so a missed check for handle 0 would take stray as
    // the work and disturb its 0x77 bytes.
    wr32(c, 4, stray);
    for (u32 i = 0; i < 32; i++) wr8(c, stray + i, 0x77);
    EXPECT_EQ(is_end(), 1);
    close();
    change(27);
    damage(0, -10);
    call(c, 0, iw(I(0).INFOW_SuspendON));
    call(c, 0, iw(I(0).INFOW_SuspendOFF));
    call(c, 0, iw(I(0).INFOW_Reset));
    call(c, 0, iw(I(0).INFOW_Task), 0u);
    call(c, 0, iw(I(0).INFOW_DrawInit));
    for (u32 i = 0; i < 32; i++) EXPECT_EQ(rd8(c, stray + i), 0x77) << i;
    EXPECT_TRUE(fsf.empty());
    EXPECT_TRUE(linked.empty());
    EXPECT_EQ(copy(0), "");
    EXPECT_EQ(is_end(), 1);
}

TEST_F(InfoWindowTest, TwoImagesAtTwoBasesKeepSeparateWindows) {
    open(27, 0, 0);
    open(28, 0, 1);
    u32 h0 = rd32(c, row(I(0).INFOW_TaskHandle, 0)), h1 = rd32(c, row(I(1).INFOW_TaskHandle, 1));
    EXPECT_NE(h0, 0u);
    EXPECT_NE(h1, 0u);
    EXPECT_NE(h0, h1);
    EXPECT_EQ(copy(0, 0), "msg 27");
    EXPECT_EQ(copy(0, 1), "sub 28");
    close(0);
    // One frame runs the tasks of both images, so it ends window 0 and still prints window 1.
    frame();
    EXPECT_EQ(is_end(0), 1);
    EXPECT_EQ(is_end(1), 0);
    EXPECT_EQ(printed(), (std::vector<std::string>{"sub 28"}));
    change(29, 0, 1);
    EXPECT_EQ(copy(0, 1), "sub 29");
    EXPECT_EQ(copy(0, 0), "msg 27");
}

using InfoWindowDeathTest = InfoWindowTest;
TEST_F(InfoWindowDeathTest, AnUnknownRowNamesItsLayout) {
    EXPECT_DEATH(INFOW_Open_body(c, sub_infow), "the sub layout lacks the offset of INFOW_Open");
    // The message names the row that was looked up, not the function called: INFOW_IsEnd needs the
    // task handle's offset and stops there.
    EXPECT_DEATH(INFOW_IsEnd_body(c, title_infow), "the title layout lacks the offset of INFOW_TaskHandle");
}

}  // namespace

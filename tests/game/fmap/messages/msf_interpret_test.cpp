// The message interpreter: letters per frame, the control codes' effects
// and the page buffer it leaves for the drawing.
#include "support/game/fmap/messages/msf_fixture.h"

using W = MSF_MsgWnd;
using namespace msf_code;

class MsfInterpretTest : public MsfFixture {
protected:
    static constexpr u32 CB_INSERT = 0x250000, CB_SOUND = 0x251000, CB_PAK = 0x252000;
    void SetUp() override {
        MsfFixture::SetUp();
        // The page reset of a new page: logged only.
        fake(fn(OFFS.reset_text));
        fresh();
    }
    // Window 0 as a message start leaves it, the calls log emptied.
    void fresh() {
        for (u32 i = 0; i < W::SIZE; i += 4) wr32(c, wnd() + i, 0);
        put_window(wnd());
        calls.clear();
        W::speed.set(c, wnd(), 0.0f);
        W::letterAcc.set(c, wnd(), 1.0f);
        W::pageText.set(c, wnd(), TEXT);
    }
    void start(std::initializer_list<u8> t) { put_bytes(t); }
    void start(const std::string& t) { put_str(t); }
    // One pass; the page buffer it leaves.
    std::string pass() {
        call(c, 0, fn(OFFS.interpret.off), wnd());
        return text(BASE + OFFS.page_buffer.off);
    }
    void speed(float s) { W::speed.set(c, wnd(), s); }
    u32 state() { return W::state.get(c, wnd()); }
    std::string close() { return CLOSE_SEQ; }
};

TEST_F(MsfInterpretTest, SpeedsGiveLettersPerFrame) {
    start("abcdef\xFF");
    EXPECT_EQ(pass(), "abcdef");  // speed 0: the whole page at once
    EXPECT_EQ(W::status.get(c, wnd()), 2);
    EXPECT_EQ(W::phase.get(c, wnd()), 3);
    EXPECT_TRUE(state() & 0x10000000);
    // Speed 0.5 from an accumulator of 1.0: the first letter at once, then one every two frames.
    W::state.set(c, wnd(), 0);
    W::letterNum.set(c, wnd(), 0);
    speed(0.5f);
    std::vector<std::string> frames;
    for (int i = 0; i < 5; i++) frames.push_back(pass());
    EXPECT_EQ(frames, (std::vector<std::string>{"a", "ab", "ab", "abc", "abc"}));
    EXPECT_EQ(W::letterNum.get(c, wnd()), 3);
    // The fast keys multiply the speed by 8 while held.
    W::option.set(c, wnd(), 0x02000000);
    W::trig.set(c, wnd() + 12, 0x40);
    wr16(c, BASE + OFFS.key_word.off, 0x40);
    EXPECT_EQ(pass(), "abcdef");  // 3.5 + 4.0
    EXPECT_TRUE(state() & 0x00400000);
}

TEST_F(MsfInterpretTest, WaitsHoldTheOutput) {
    struct Case {
        u8 n;
        std::vector<std::string> frames;
    };
    const Case cases[] = {
        {1, {"abcd", "abcd"}},
        {2, {"ab", "abcd", "abcd"}},
        {0, {"ab", "ab", "ab"}},  // the counter wraps: 65535 frames
    };
    for (const Case& k : cases) {
        fresh();
        start({'a', 'b', WAIT, k.n, 0, 'c', 'd', 0xFF});
        std::vector<std::string> got;
        for (size_t i = 0; i < k.frames.size(); i++) got.push_back(pass());
        EXPECT_EQ(got, k.frames) << (int)k.n;
        if (k.n != 0) {
            EXPECT_EQ(W::waitNum.get(c, wnd()), 1);
            EXPECT_EQ(W::waitRec.get(c, wnd()), 2);  // letters laid out at the wait's end
        } else {
            EXPECT_EQ(W::waitCount.get(c, wnd()), 65533);
        }
    }
    // With the letter fade bit and speed 0 the wait holds without counting.
    fresh();
    W::state.set(c, wnd(), 0x8000);
    start({'a', 'b', WAIT, 1, 0, 'c', 'd', 0xFF});
    EXPECT_EQ(pass(), "ab");
    EXPECT_EQ(pass(), "ab");
    EXPECT_EQ(W::waitCount.get(c, wnd()), 1);
}

TEST_F(MsfInterpretTest, InsertionOfANumberAsTheBudgetAllows) {
    W::cbInsert.set(c, wnd(), CB_INSERT);
    fake(CB_INSERT, [](EeCtx* c) {
        wr32(c, 0x1C20200, (u32)-5);
        wr32(c, arg(c, 4), 0x1C20200);
        ret(c, 1);
    });
    start({'a', INSERT, 3, 0, 'b', 0xFF});
    EXPECT_EQ(pass(), "a-5b");
    EXPECT_EQ(W::letterNum.get(c, wnd()), 4);
    fresh();
    start({'a', INSERT, 3, 0, 'b', 0xFF});
    W::cbInsert.set(c, wnd(), CB_INSERT);
    speed(1.0f);  // budget 2
    EXPECT_EQ(pass(), "a-");
    EXPECT_EQ(pass(), "a-5");
    auto cb = calls_to(CB_INSERT);
    ASSERT_FALSE(cb.empty());
    EXPECT_EQ(cb[0].a[0], 0u);   // window number
    EXPECT_EQ(cb[0].a[2], 3u);   // the parameter
}

TEST_F(MsfInterpretTest, ASpeakersNameIsShownAtOnceAndRepeatedOnLaterPages) {
    W::option.set(c, wnd(), MSF_OPT_NAME_EVERY_PAGE);
    speed(1.0f);
    W::letterAcc.set(c, wnd(), 0.0f);
    start({NAME, 'N', 'm', NAME_END, 'h', 'i', 0xFF});
    std::string name = std::string(SPK_COLOR) + "Nm" + close();
    EXPECT_EQ(pass(), name + "h");
    EXPECT_EQ(text(wnd() + W::nameSave), name);
    EXPECT_TRUE(state() & 0x80);
    EXPECT_EQ(W::nameLetters.get(c, wnd()), 2);
    EXPECT_EQ(W::indent.get(c, wnd()), 10);
    // The next page starts with the saved name and a line feed, counted and shown at once.
    put_str("xyz\xFF", TEXT + 0x100);
    W::pageText.set(c, wnd(), TEXT + 0x100);
    W::pageNo.set(c, wnd(), 1);
    W::letterNum.set(c, wnd(), 0);
    W::letterAcc.set(c, wnd(), 0.0f);
    EXPECT_EQ(pass(), name + "\nx");
    EXPECT_EQ(W::letterNum.get(c, wnd()), 3);
    // A name inside an open sequence gets no colour of its own.
    fresh();
    start({OPEN, '{', 'c', 'o', ':', '1', '1', '2', '2', '3', '3', 'F', '}', NAME, 'N', NAME_END, 'h', 0xFF});
    EXPECT_EQ(pass(), "{co:112233F}Nh" + close());
}

TEST_F(MsfInterpretTest, ACutPassClosesEveryOpenSequence) {
    speed(1.0f);
    W::letterAcc.set(c, wnd(), 1.0f);
    start({OPEN, '{', 'c', 'o', ':', '1', '1', '2', '2', '3', '3', 'F', '}', 'a', 'b', 'c', CLOSE, '{', '/', 'c',
           'o', '}', 'd', 0xFF});
    EXPECT_EQ(pass(), "{co:112233F}ab" + close());  // budget 2
    EXPECT_EQ(pass(), "{co:112233F}abc" + close());
    EXPECT_EQ(pass(), "{co:112233F}abc" + close() + "d");  // closed by the text itself
}

TEST_F(MsfInterpretTest, PagesAndLineBreaks) {
    start({'a', 'b', PAGE, 'c', 'd', 0xFF});
    EXPECT_EQ(pass(), "ab");
    EXPECT_EQ(W::nextText.get(c, wnd()), TEXT + 3);
    EXPECT_EQ(W::phase.get(c, wnd()), 1);
    EXPECT_TRUE(state() & 0x10000000);
    // A page code just before the end makes no empty page: the pass runs on.
    fresh();
    start({'a', 'b', PAGE, 0xFF});
    EXPECT_EQ(pass(), "ab");
    EXPECT_EQ(W::status.get(c, wnd()), 2);
    EXPECT_EQ(W::nextText.get(c, wnd()), 0u);
    // The third line break fills a page of three lines: a page at the next line's start.
    fresh();
    start({'a', NEWLINE, 'b', NEWLINE, 'c', NEWLINE, 'd', 0xFF});
    EXPECT_EQ(pass(), "a\nb\nc\n");
    EXPECT_EQ(W::nextText.get(c, wnd()), TEXT + 6);
    EXPECT_EQ(W::line2Text.get(c, wnd()), TEXT + 2);
}

TEST_F(MsfInterpretTest, AWideLetterMovesToTheNextLineCountedOnce) {
    W::option.set(c, wnd(), MSF_OPT_WRAP);
    start(std::string(26, 'a') + "\xFF");
    std::string got = pass();
    EXPECT_EQ(got, std::string(26, 'a'));  // no line feed: the line is taken silently
    EXPECT_EQ(W::letterNum.get(c, wnd()), 26);
    EXPECT_EQ(W::line2Text.get(c, wnd()), TEXT + 25);
}

TEST_F(MsfInterpretTest, ChoiceItemsAndTheChoice) {
    MSF_MsgCursorSlot::kind.set(c, wnd() + W::edCur, -1);
    start({'Q', ITEM, 0, 'y', 'e', 's', CHOICE, 0, ITEM, 1, 'n', ' ', 'o', CHOICE, 2, 'z', 0xFF});
    std::string item = CHOICE_COLOR;
    EXPECT_EQ(pass(), "Q" + item + "yes" + close() + item + "n o" + close());
    EXPECT_EQ(W::choiceNum.get(c, wnd()), 2);
    EXPECT_EQ(W::choicePos.get(c, wnd()), 1);
    EXPECT_EQ(W::choicePos.get(c, wnd() + 1), 4);
    EXPECT_EQ(W::choiceText.get(c, wnd()), TEXT + 15);
    EXPECT_EQ(W::phase.get(c, wnd()), 2);
    EXPECT_TRUE(state() & 0x10000000);
    // Counts above 8 become 8 with the key bit kept; 0x80 is no choice.
    struct Case {
        u8 p, num;
    };
    for (const Case& k : {Case{9, 8}, Case{0x8A, 0x88}, Case{0x80, 0}, Case{0, 0}}) {
        fresh();
        start({ITEM, 0, 'y', CHOICE, k.p, 'z', 0xFF});
        pass();
        EXPECT_EQ(W::choiceNum.get(c, wnd()), k.num) << (int)k.p;
        EXPECT_EQ(W::status.get(c, wnd()), k.num == 0 ? 2 : 0) << (int)k.p;
    }
    // An item index of 8 or more records no position.
    fresh();
    wr8(c, wnd() + 149, 0x77);
    start({ITEM, 8, 'y', CHOICE, 1, 0xFF});
    pass();
    EXPECT_EQ(rd8(c, wnd() + 149), 0x77);
}

TEST_F(MsfInterpretTest, SpeedCodesKeepAStackOfFour) {
    speed(2.0f);
    auto f32 = [](float v) {
        u32 b;
        std::memcpy(&b, &v, 4);
        return b;
    };
    u32 half = f32(0.5f), three = f32(3.0f);
    start({SPEED, (u8)half, (u8)(half >> 8), (u8)(half >> 16), (u8)(half >> 24), 'a', SPEED, (u8)three,
           (u8)(three >> 8), (u8)(three >> 16), (u8)(three >> 24), 'b', SPEED_BACK, 'c', SPEED_BACK, SPEED_BACK,
           'd', 0xFF});
    W::letterAcc.set(c, wnd(), 20.0f);
    pass();
    EXPECT_EQ(W::speed.get(c, wnd()), 2.0f);
    EXPECT_EQ(W::speedStack.get(c, wnd()), 2.0f);
    EXPECT_EQ(W::speedStack.get(c, wnd() + 4), 0.5f);
}

TEST_F(MsfInterpretTest, SoundAndLipSyncCallbacks) {
    W::cbSound.set(c, wnd(), CB_SOUND);
    W::cbPak.set(c, wnd(), CB_PAK);
    speed(1.0f);
    W::letterAcc.set(c, wnd(), 10.0f);
    // The sound callback slows the text: the pass stops at the code.
    fake(CB_SOUND, [](EeCtx* c) { W::speed.set(c, arg(c, 0) == 0 ? 0x600000u + MsfFixture::OFFS.windows.off : 0u, 0.25f); });
    fake(CB_PAK);
    start({'a', SOUND, 0x34, 0x12, 'b', LIP, 9, 'c', 0xFF});
    EXPECT_EQ(pass(), "a");
    auto s = calls_to(CB_SOUND);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].a[2], 0x1234u);
    EXPECT_EQ(s[0].a[3], 1u);
    EXPECT_EQ(W::soundParam.get(c, wnd()), 0x1234);
    EXPECT_EQ(W::letterAcc.get(c, wnd()), 10.0f);  // 10 + 1 - 1
    // The next pass reaches it anew and asks no second time.
    EXPECT_EQ(pass(), "abc");
    EXPECT_EQ(calls_to(CB_SOUND).size(), 1u);
    auto l = calls_to(CB_PAK);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].a[2], 9u);
}

TEST_F(MsfInterpretTest, ThePageBufferKeepsRoomForItsClosingSequences) {
    // A page longer than the buffer inside a colour: as its own text, as an
    // inserted text, and as an inserted text in a speaker's name (whose own
    // colour is closed after it).
    const std::string open = "\xFC{co:112233F}", many(1500, 'a');
    put_str(many, 0x1C20400);
    fake(CB_INSERT, [](EeCtx* c) {
        wr32(c, arg(c, 4), 0x1C20400);
        ret(c, 0);
    });
    const std::string insert{(char)INSERT, 3, 0};
    for (const std::string& t : {open + many, open + insert, (char)NAME + insert + (char)NAME_END}) {
        fresh();
        W::cbInsert.set(c, wnd(), CB_INSERT);
        for (u32 i = 0; i < 16; i++) wr8(c, BASE + OFFS.page_buffer_end.off + i, 0);
        start(t + "\xFF");
        std::string got = pass();
        u32 size = OFFS.page_buffer_end.off - OFFS.page_buffer.off;
        EXPECT_LE(got.size() + 1, size) << t.size();
        EXPECT_EQ(got.substr(got.size() - 5), close()) << t.size();
        for (u32 i = 0; i < 16; i++) EXPECT_EQ(rd8(c, BASE + OFFS.page_buffer_end.off + i), 0) << t.size();  // nothing past the end
    }
}

TEST_F(MsfInterpretTest, ASavedNameKeepsAtMost58Bytes) {
    W::option.set(c, wnd(), MSF_OPT_NAME_EVERY_PAGE);
    std::string t = "\xF2" + std::string(60, 'n') + "\xF1" "a\xFF";
    wr8(c, wnd() + W::nameSave + 58, 0x77);
    wr8(c, wnd() + W::choiceColor, 'X');
    start(t);
    pass();
    EXPECT_EQ(text(wnd() + W::nameSave).size(), 58u);
    EXPECT_EQ(rd8(c, wnd() + W::choiceColor), 'X');  // the next field is untouched
}

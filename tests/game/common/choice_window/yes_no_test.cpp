// The yes-no box over the choice window as built: the answer pair and the
// first cursor each question opens with, the answers it reports, its name
// list, and the forwarding entry points.
#include "game/common/choice_window/choice_window_fixture.h"

class YesNoTest : public ChoiceWinFixture {
protected:
    void SetUp() override {
        ChoiceWinFixture::SetUp();
        if (HasFatalFailure()) return;
        for (u32 n = 0; n < 48; n++) st<u32>(c, s(K.yesno_messages) + 4 * n, text_at("Q" + std::to_string(n)));
        const char* answers[6] = {"yes35", "no35", "yes36", "no36", "yes", "no"};
        for (u32 i = 0; i < 6; i++) st<u32>(c, s(K.yesno_choices) + 4 * i, text_at(answers[i]));
    }
    s32 answer_now() {
        wr32(c, INFO, 0x55555555u);
        s32 r = op(K.YESNOMESW_GetInfo, INFO);
        EXPECT_EQ(ld<s32>(c, INFO), r);
        return r;
    }
};

// (question) -> its texts and the answer the cursor starts on.
TEST_F(YesNoTest, EachQuestionOpensWithItsPairAndFirstCursor) {
    struct Case {
        s32 message;
        std::vector<std::string> texts;
        u8 cursor;
    };
    const Case cases[] = {
        {35, {"Q35", "yes35", "no35"}, 0},
        {36, {"Q36", "yes36", "no36"}, 0},
        {40, {"Q40", "yes", "no"}, 1},
        {0, {"Q0", "yes", "no"}, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        op(K.YESNOMESW_Open, k.message, 0u);
        EXPECT_EQ(Wk::count.get(c, work()), 2);
        EXPECT_EQ(Wk::cursor.get(c, work()), k.cursor);
        EXPECT_EQ(Wk::value.get(c, work(), 0), Wk::VALUE_END);
        EXPECT_EQ(frame_texts(), k.texts);
        EXPECT_EQ(answer_now(), -1);
    }
}

// (question, presses) -> the answer: the second answer reads as a cancel.
TEST_F(YesNoTest, TheSecondAnswerAndACancelBothReportTwo) {
    struct Case {
        s32 message;
        u16 rep, trg;
        s32 answer;
    };
    const Case cases[] = {
        {35, 0, CROSS, 1},           {35, PAD_DOWN, CROSS, 2}, {40, 0, CROSS, 2},
        {40, PAD_UP, CROSS, 1},      {35, 0, CIRCLE, 2},       {40, PAD_UP, CIRCLE, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.message << " " << k.rep << " " << k.trg);
        op(K.YESNOMESW_Open, k.message, 0u);
        frame();
        press(k.rep, k.trg);
        EXPECT_EQ(answer_now(), k.answer);
        frame();
        EXPECT_EQ(answer_now(), k.answer);  // reading it does not clear it
    }
}

TEST_F(YesNoTest, TheNameListIsTheWindowsWordList) {
    put_words(LISTS, {3, 0x0000FFFF});
    op(K.YESNOMESW_Open, 40, LISTS);
    EXPECT_EQ(Wk::value.get(c, work(), 0), 3);
    EXPECT_EQ(Wk::value.get(c, work(), 1), Wk::VALUE_END);
}

TEST_F(YesNoTest, CloseEndsOnTheNextFrameAndResetAtOnce) {
    op(K.YESNOMESW_Init);
    EXPECT_EQ(op(K.YESNOMESW_IsEnd), 1);
    op(K.YESNOMESW_Open, 35, 0u);
    EXPECT_EQ(op(K.YESNOMESW_IsEnd), 0);
    op(K.YESNOMESW_Close);
    EXPECT_EQ(op(K.YESNOMESW_IsEnd), 0);
    frame();
    EXPECT_EQ(op(K.YESNOMESW_IsEnd), 1);
    EXPECT_TRUE(linked_prims().empty());
    op(K.YESNOMESW_Open, 36, 0u);
    op(K.YESNOMESW_Reset);
    EXPECT_EQ(op(K.YESNOMESW_IsEnd), 1);
    EXPECT_TRUE(linked_prims().empty());
}

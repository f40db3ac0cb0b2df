// The arm choice on the choice window: its question and three lines, and
// its result, in which a decision on the third line is a cancel.
#include "game/common/choice_window/choice_window_fixture.h"

// Drives the arm choice through its own entry points on the shared choice window fixture. Set-up
// writes the question and three entry strings into guest memory, then each test opens the window
// itself and reads back its work record, texts or result.
class ArmWindowTest : public ChoiceWinFixture {
protected:
    void SetUp() override {
        ChoiceWinFixture::SetUp();
        // A fatal failure in the base set-up returns only from that function, so without this
        // check the writes below would still run.
        if (HasFatalFailure()) return;
        put_text(s(S.arm_question), "Which arm?");
        const char* entries[3] = {"Left", "Right", "Back"};
        for (u32 i = 0; i < 3; i++) wr32(c, s(S.arm_entries) + 4 * i, text_at(entries[i]));
    }
};

TEST_F(ArmWindowTest, OpenAsksOnTheChoiceWindowWithThreeLines) {
    op(S.SUBGAMEN_SelectArmWinInit);
    EXPECT_EQ(task(), 0u);
    EXPECT_EQ(op(S.SUBGAMEN_SelectArmWinIsEnd), 1);
    op(S.SUBGAMEN_SelectArmWinOpen);
    EXPECT_EQ(op(S.SUBGAMEN_SelectArmWinIsEnd), 0);
    EXPECT_EQ(Wk::count.get(c, work()), 3);
    EXPECT_EQ(Wk::cursor.get(c, work()), 0);
    EXPECT_EQ(Wk::value.get(c, work(), 0), 0xFFFF);
    EXPECT_EQ(frame_texts(), (std::vector<std::string>{"Which arm?", "Left", "Right", "Back"}));
    EXPECT_EQ(info(S.SUBGAMEN_SelectArmWinGetInfo), std::make_pair(-1, 0));
}

// (downs, button) -> the arm window's result.
TEST_F(ArmWindowTest, TheThirdLineBacksOut) {
    struct Case {
        int downs;
        u16 button;
        s32 decision, selection;
    };
    // Two downs and CROSS give decision 2 here, while the choice window itself reports 1; CIRCLE
    // gives 2 on either line tried.
    const Case cases[] = {{0, CROSS, 1, 0}, {1, CROSS, 1, 1}, {2, CROSS, 2, 2}, {1, CIRCLE, 2, 1}, {2, CIRCLE, 2, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.downs << " down, button " << k.button);
        op(S.SUBGAMEN_SelectArmWinOpen);
        frame();
        for (int i = 0; i < k.downs; i++) press(PAD_DOWN, 0);
        press(0, k.button);
        EXPECT_EQ(info(S.SUBGAMEN_SelectArmWinGetInfo), std::make_pair(k.decision, k.selection));
        // The choice window itself reports the line decided on.
        EXPECT_EQ(info(K.SUBGAMEN_KakuninWinGetInfo).first, k.button == CROSS ? 1 : 2);
    }
}

TEST_F(ArmWindowTest, CloseAndResetAreTheChoiceWindows) {
    op(S.SUBGAMEN_SelectArmWinOpen);
    frame();
    op(S.SUBGAMEN_SelectArmWinClose);
    // Close only sets state 4; IsEnd stays 0 until the next frame runs.
    EXPECT_EQ(Wk::state.get(c, work()), 4);
    EXPECT_EQ(op(S.SUBGAMEN_SelectArmWinIsEnd), 0);
    frame();
    EXPECT_EQ(op(S.SUBGAMEN_SelectArmWinIsEnd), 1);
    op(S.SUBGAMEN_SelectArmWinOpen);
    // Cleared so the count below covers Reset alone, which drops the task without a frame.
    unlinked.clear();
    op(S.SUBGAMEN_SelectArmWinReset);
    EXPECT_EQ(task(), 0u);
    EXPECT_EQ(unlinked.size(), 6u);
}

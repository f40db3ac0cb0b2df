// The placement file save choice: the choices with and without a map
// change, Cross alone and with Circle, the write and a write that failed,
// and the steps no step enters.
#include "editor_page_fixture.h"

namespace {
class SaveChoice : public EditorPageFixture {};

TEST_F(SaveChoice, AskingOpensTheChoice) {
    set_mode(36);
    run(haichi_mode_36);
    EXPECT_EQ(called(), (std::vector<std::string>{"openpanel"}));
    EXPECT_EQ((u32)row_calls(L.openpanel)[0].a[0], panel(L.savepanel));
    EXPECT_EQ(mode(), 39);
}

TEST_F(SaveChoice, TheChoiceAndTheMapChangeFlagChooseWhatFollows) {
    struct Case {
        u8 mapchange;
        s32 choice;
        u32 buttons;
        u8 next;
    };
    const Case cases[] = {
        {0, 1, PAD_CIRCLE, 40}, {1, 1, PAD_CIRCLE, 40},  // write first
        {0, 2, PAD_CIRCLE, 19}, {1, 2, PAD_CIRCLE, 42},  // no write
        {1, 0, PAD_CIRCLE, 19}, {1, 3, PAD_CIRCLE, 19},  // no choice
        {0, 1, PAD_CROSS, 19},  {1, 2, PAD_CROSS, 19},   // Cross whatever the flag
        {1, 1, PAD_CIRCLE | PAD_CROSS, 19},               // Cross's mode stays
        {1, 1, 0, 39},
    };
    for (const Case& k : cases) {
        HaichiWork::mapchange.set(c, WORK, k.mapchange);
        set_value(L.savepanel, k.choice);
        press(L.savepanel, k.buttons);
        set_mode(39);
        size_t from = calls.size();
        run(haichi_mode_39);
        EXPECT_EQ(mode(), k.next) << (int)k.mapchange << " " << k.choice << " " << k.buttons;
        size_t closes = (k.buttons & PAD_CIRCLE ? 1 : 0) + (k.buttons & PAD_CROSS ? 1 : 0);
        EXPECT_EQ(called(from), std::vector<std::string>(closes, "closepanel"));
        if (k.buttons & PAD_CROSS) EXPECT_EQ(value(L.savepanel), 1);
    }
    EXPECT_EQ(count(L.writehaichitxt), 0u);
}

// A file not written keeps the editor on its map, so that the map change
// does not fill the table anew from the old file.
TEST_F(SaveChoice, TheWriteGoesOnToTheMapChoiceOnlyForAMapChangeWritten) {
    struct Case {
        u8 flag;
        s32 written;
        u8 next;
    };
    for (Case k : {Case{0, 1, 19}, Case{1, 1, 42}, Case{0, 0, 19}, Case{1, 0, 19}}) {
        answer_value(L.writehaichitxt, k.written);
        HaichiWork::mapchange.set(c, WORK, k.flag);
        set_mode(40);
        run(haichi_mode_40);
        EXPECT_EQ(mode(), k.next) << (int)k.flag << " " << k.written;
    }
    EXPECT_EQ(count(L.writehaichitxt), 4u);
}

TEST_F(SaveChoice, TheUnenteredSteps) {
    // The second choice closes on Circle or Cross.
    set_mode(37);
    run(haichi_mode_37);
    EXPECT_EQ(mode(), 37);
    press(L.savepanel2, PAD_CROSS);
    run(haichi_mode_37);
    EXPECT_EQ(mode(), 19);
    // The empty command's 0 leads to the write.
    set_mode(38);
    run(haichi_mode_38);
    EXPECT_EQ(mode(), 40);
    // The card access: the frame ends at once while it runs; a success
    // closes the choice, a failure goes on without.
    s32 end = 0;
    answer(L.mcaccessendchk, [&end](EeCtx* c) { ret(c, end); });
    HaichiWork::mapchange.set(c, WORK, 1);
    set_mode(41);
    EXPECT_EQ(run(haichi_mode_41), HaichiStep::return_now);
    EXPECT_EQ(mode(), 41);
    for (s32 e : {1, 2}) {
        end = e;
        set_mode(41);
        size_t from = calls.size();
        EXPECT_EQ(run(haichi_mode_41), HaichiStep::finish);
        EXPECT_EQ(mode(), 42);
        // mcaccessendchk has a body in the image: its fake is called first
        // but is no faked row that called() names.
        ASSERT_LT(from, calls.size());
        EXPECT_EQ(calls[from].addr, at(L.mcaccessendchk));
        std::vector<std::string> want;
        if (e == 1) want.push_back("closepanel");
        EXPECT_EQ(called(from), want);
    }
}
}  // namespace

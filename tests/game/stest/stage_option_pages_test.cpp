// The stage and option pages: the list window each opens, the accept and
// the Cross that writes nothing, the option kept between visits, and a
// stage byte past the list.
#include "page_fixture.h"

namespace {
using B = GlbBattleSetup;

class StageOptionPages : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        if (HasFatalFailure()) return;
        text_at(L.StagePageTitle, "STAGE"), text_at(L.StagePageCursor, ">"), text_at(L.StagePageFormat, "S:%s");
        text_at(L.StagePageAccept, "OK");
        text_at(L.OptionPageTitle, "OPTION"), text_at(L.OptionPageCursor, ">"), text_at(L.OptionPageFormat, "O:%s");
        text_at(L.OptionPageAccept, "OK");
        for (u32 k = 0; k < 3; k++) text_at(L.StagePageHelp[k], "SH" + std::to_string(k));
        for (u32 k = 0; k < 3; k++) text_at(L.OptionPageHelp[k], "OH" + std::to_string(k));
        // Name tables: stage n's name at NAMES + 16 n, option n's after them.
        for (u32 n = 0; n < 55; n++) {
            put_text(NAMES + 16 * n, "st" + std::to_string(n));
            st<u32>(c, at(L.StstStageNames) + 4 * n, NAMES + 16 * n);
        }
        for (u32 n = 0; n < 8; n++) {
            put_text(NAMES + 0x1000 + 16 * n, "op" + std::to_string(n));
            st<u32>(c, at(L.StstOptionNames) + 4 * n, NAMES + 0x1000 + 16 * n);
        }
    }
    static constexpr u32 NAMES = 0x00A00000;
    void stage(u8 s) { B::stage.set(c, B::ADDR, s); }
    u8 stage() { return B::stage.get(c, B::ADDR); }
    s32 list_top() { return ld<s32>(c, at(L.StstStageListTop)); }
    s16 list_row() { return ld<s16>(c, at(L.StstStageListRow)); }
};

// Circle on row 0 opens the stage list with the stage on its second row
// where the window allows.
TEST_F(StageOptionPages, StageListWindowOpensOnTheStage) {
    struct Case {
        u8 stage;
        s32 top;
        s16 row;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {30, 29, 1}, {43, 42, 1}, {44, 43, 1}, {54, 43, 11}};
    for (const Case& k : cases) {
        stage(k.stage);
        st<s8>(c, at(L.StagePageState), 0);
        EXPECT_EQ(frame(L.STST_StagePage, CIRCLE), 0);
        EXPECT_EQ(ld<s8>(c, at(L.StagePageState)), 2) << (int)k.stage;
        EXPECT_EQ(list_top(), k.top) << (int)k.stage;
        EXPECT_EQ(list_row(), k.row) << (int)k.stage;
    }
}

// A stage byte past the list (the list has 55) opens the window at its
// end with the cursor on its last row, and its value line is left out.
TEST_F(StageOptionPages, StageBytePastTheListOpensAtTheEnd) {
    stage(200);
    size_t from = calls.size();
    EXPECT_EQ(frame(L.STST_StagePage, CIRCLE), 0);
    EXPECT_EQ(list_top(), 43);
    EXPECT_EQ(list_row(), 11);
    EXPECT_EQ(texts(from), (std::vector<std::string>{"STAGE", ">", "OK", "SH0", "SH1", "SH2"}));
}

TEST_F(StageOptionPages, StageChosenIsWrittenOnlyOnAccept) {
    stage(7);
    EXPECT_EQ(frame(L.STST_StagePage, CIRCLE), 0);  // opens the list
    list_closes(L.STST_SelectStage, 12);
    EXPECT_EQ(frame(L.STST_StagePage, 0), 0);
    EXPECT_EQ(first_args(L.STST_SelectStage).size(), 1u);
    EXPECT_EQ((u32)row_calls(L.STST_SelectStage)[0].a[1], 7u);
    EXPECT_EQ(ld<s32>(c, at(L.StagePageValue)), 12);
    // The value line shows the chosen stage before it is written.
    size_t from = calls.size();
    EXPECT_EQ(frame(L.STST_StagePage, 0), 0);
    auto ls = lines(from);
    ASSERT_GE(ls.size(), 3u);
    EXPECT_EQ(ls[2].text, "S:%s");
    EXPECT_EQ(text(ls[2].arg1), "st12");
    EXPECT_EQ(ls[2].x, 32.0f);
    EXPECT_EQ(ls[2].y, 92.0f);
    // Cross leaves without writing; the next visit reloads the stored stage.
    EXPECT_EQ(frame(L.STST_StagePage, CROSS), 1);
    EXPECT_EQ(stage(), 7);
    EXPECT_EQ(frame(L.STST_StagePage, 0), 0);
    EXPECT_EQ(ld<s32>(c, at(L.StagePageValue)), 7);
    // Accept from row 1 writes the value and leaves in the next call.
    st<s32>(c, at(L.StagePageValue), 12);
    EXPECT_EQ(frame(L.STST_StagePage, DOWN | CIRCLE), 0);
    EXPECT_EQ(stage(), 7);
    EXPECT_EQ(frame(L.STST_StagePage, 0), 1);
    EXPECT_EQ(stage(), 12);
    EXPECT_EQ(ld<s8>(c, at(L.StagePageState)), 0);
}

// A list closed with Cross (-1) keeps the value.
TEST_F(StageOptionPages, ListCrossKeepsTheValue) {
    stage(9);
    frame(L.STST_StagePage, CIRCLE);
    answer(L.STST_SelectStage, [](EeCtx* c) {
        st<s32>(c, arg(c, 0), -1);
        ret(c, 1);
    });
    EXPECT_EQ(frame(L.STST_StagePage, 0), 0);
    EXPECT_EQ(ld<s32>(c, at(L.StagePageValue)), 9);
    EXPECT_EQ(ld<s8>(c, at(L.StagePageState)), 1);
}

// The menu's two rows wrap both ways; the cursor mark follows.
TEST_F(StageOptionPages, MenuRowsWrap) {
    frame(L.STST_StagePage, 0);
    size_t from = calls.size();
    frame(L.STST_StagePage, UP);
    EXPECT_EQ(ld<s8>(c, at(L.StagePageRow)), 1);
    EXPECT_EQ(lines(from)[1].y, 108.0f);
    frame(L.STST_StagePage, DOWN);
    EXPECT_EQ(ld<s8>(c, at(L.StagePageRow)), 0);
    frame(L.STST_StagePage, DOWN);
    frame(L.STST_StagePage, DOWN);
    EXPECT_EQ(ld<s8>(c, at(L.StagePageRow)), 0);
}

// The option chosen stays in the option setting: a later visit shows it,
// while the list always opens on option 0 and the game data is untouched.
TEST_F(StageOptionPages, OptionKeptBetweenVisits) {
    stage(3);
    st<s32>(c, at(L.StstOptionSetting), 2);
    st<s16>(c, at(L.StstOptionListRow), 6);
    EXPECT_EQ(frame(L.STST_OptionPage, CIRCLE), 0);
    EXPECT_EQ(ld<s16>(c, at(L.StstOptionListRow)), 0);
    list_closes(L.STST_SelectOption, 5);
    EXPECT_EQ(frame(L.STST_OptionPage, 0), 0);
    EXPECT_EQ((u32)row_calls(L.STST_SelectOption)[0].a[1], 2u);
    EXPECT_EQ(frame(L.STST_OptionPage, DOWN | CIRCLE), 0);
    EXPECT_EQ(frame(L.STST_OptionPage, 0), 1);
    EXPECT_EQ(ld<s32>(c, at(L.StstOptionSetting)), 5);
    EXPECT_EQ(stage(), 3);
    size_t from = calls.size();
    st<s16>(c, at(L.StstOptionListRow), 4);
    EXPECT_EQ(frame(L.STST_OptionPage, 0), 0);
    auto ls = lines(from);
    ASSERT_GE(ls.size(), 3u);
    EXPECT_EQ(text(ls[2].arg1), "op5");
    // Circle on the accept row also puts the list's row back to 0.
    EXPECT_EQ(frame(L.STST_OptionPage, DOWN | CIRCLE), 0);
    EXPECT_EQ(ld<s16>(c, at(L.StstOptionListRow)), 0);
    EXPECT_EQ(frame(L.STST_OptionPage, 0), 1);
}

TEST_F(StageOptionPages, StateOutsideTheTableDoesNothing) {
    st<s8>(c, at(L.StagePageState), 4);
    size_t from = calls.size();
    EXPECT_EQ(frame(L.STST_StagePage, CIRCLE | CROSS), 0);
    EXPECT_EQ(calls.size(), from);
    EXPECT_EQ(ld<s8>(c, at(L.StagePageState)), 4);
}

}  // namespace

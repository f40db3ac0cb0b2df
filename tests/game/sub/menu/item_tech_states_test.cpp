// The item and technique states on scripted windows: each step's calls and
// next step by the window's answer, the help lines, the use modes, the
// remembered user and switching the technique's user.
#include "game/sub/menu/sub_state_fixture.h"

namespace {

// Drives the item and technique state functions one call at a time against windows with scripted
// answers, then checks which functions were called, in what order, and where step and state ended
// up. An answer is a short list of words: the decision, the entry under the cursor and, for the
// two lists, a byte for the use mode. The deciding and using functions are logging fakes, so a
// case sees the hand-over to them but not their effects. Everything happens in the one work record
// at WORK, which carries over from case to case.
class ItemTechStatesTest : public SubStateFixture {
protected:
    void SetUp() override {
        SubStateFixture::SetUp();
        if (HasFatalFailure()) return;
        // Faking these is why the "item chosen" row stays at step 0: moving on to a target step is
        // the work of SBMF_ItemDecide, which is logged here but not run.
        for (const Off* r : {&S.SBMF_OpenTopPanels, &S.SBMF_CloseTopPanels, &S.SBMF_SuspendTopPanels,
                             &S.SBMF_ItemDecide, &S.SBMF_ItemUseOnChara, &S.SBMF_ItemUseOnTown, &S.SBMF_TechDecide,
                             &S.SBMF_TechUseOnChara, &S.SBMF_TechUseOnTown, &S.SBMF_GetItemHelpMsg})
            log_fake(*r);
        W::member.set(c, WORK, 1);
    }
};

// One row sets up a single call of a state function and what must hold after it. Rows run in order
// on the same work record, and state and step are the two fields put back for each.
struct StepCase {
    const char* what;
    bool tech;
    s16 step;
    std::vector<const Off SubMenuLayout::*> windows;  // the GetInfo the step polls (each answers `answer`)
    std::vector<s32> answer;
    std::vector<std::string> calls;
    s16 next, state;
    s32 result;
};

TEST_F(ItemTechStatesTest, EachStepsAnswerGivesItsCallsAndNextStep) {
    using L = SubMenuLayout;
    // Decision 1 takes the entry, 2 leaves, 3 asks for sorting, 6 moves to the next user and -1
    // means nothing was decided. In the item's member step both windows give the same answer, yet
    // the list's decision is not acted on: {1, 2} leads to SBMF_ItemUseOnChara and not to
    // SBMF_ItemDecide. Leaving the item list is the one row that returns 0; cancelling the user
    // choice also goes to state 2 but returns 1.
    const StepCase cases[] = {
        {"item chosen", false, 0, {&L::SUBGAMEN_SelectItemWinGetInfo}, {1, 12},
         {"SUBGAMEN_SelectItemWinGetInfo", "SBMF_GetItemHelpMsg", "SBMF_ItemDecide"}, 0, 3, 1},
        {"item list left", false, 0, {&L::SUBGAMEN_SelectItemWinGetInfo}, {2, 12},
         {"SUBGAMEN_SelectItemWinGetInfo", "SBMF_GetItemHelpMsg", "SUBGAMEN_SelectItemWinClose"}, 0, 2, 0},
        {"sort asked", false, 0, {&L::SUBGAMEN_SelectItemWinGetInfo}, {3, 12},
         {"SUBGAMEN_SelectItemWinGetInfo", "SBMF_GetItemHelpMsg", "SUBGAMEN_SelectItemWinSuspendON",
          "SUBGAMEN_SelectItemWinSuspendOFF", "SUBGAMEN_SelectItemWinDispOff", "SUBGAMEN_ItemSortWinOpen"}, 3, 3, 1},
        {"item list waits", false, 0, {&L::SUBGAMEN_SelectItemWinGetInfo}, {-1, 12},
         {"SUBGAMEN_SelectItemWinGetInfo", "SBMF_GetItemHelpMsg"}, 0, 3, 1},
        {"item used on a member", false, 1, {&L::SUBGAMEN_SelectItemWinGetInfo, &L::SUBGAMEN_SelectCharaWinGetInfo},
         {1, 2},
         {"SUBGAMEN_SelectItemWinGetInfo", "SBMF_GetItemHelpMsg", "SUBGAMEN_SelectCharaWinGetInfo",
          "SBMF_ItemUseOnChara", "SUBGAMEN_SelectCharaWinSuspendOFF"}, 1, 3, 1},
        {"member target cancelled", false, 1, {&L::SUBGAMEN_SelectItemWinGetInfo, &L::SUBGAMEN_SelectCharaWinGetInfo},
         {2, 2},
         {"SUBGAMEN_SelectItemWinGetInfo", "SBMF_GetItemHelpMsg", "SUBGAMEN_SelectCharaWinGetInfo",
          "SUBGAMEN_SelectCharaWinClose", "SUBGAMEN_SelectItemWinSuspendOFF", "SUBGAMEN_SelectItemWinDispOn"}, 0, 3, 1},
        {"item used with a town", false, 2, {&L::SUBGAMEN_SelectTownWinGetInfo}, {1, 4},
         {"SUBGAMEN_SelectTownWinGetInfo", "SBMF_ItemUseOnTown"}, 2, 3, 1},
        {"town target cancelled", false, 2, {&L::SUBGAMEN_SelectTownWinGetInfo}, {2, 4},
         {"SUBGAMEN_SelectTownWinGetInfo", "SUBGAMEN_SelectTownWinClose", "SUBGAMEN_SelectItemWinSuspendOFF"}, 0, 3, 1},
        {"order chosen", false, 3, {&L::SUBGAMEN_ItemSortWinGetInfo}, {1, 4},
         {"SUBGAMEN_ItemSortWinGetInfo", "SUBGAMEN_SelectItemWinRefreshForSort", "SUBGAMEN_ItemSortWinSuspendOFF"}, 3,
         3, 1},
        {"sort cancelled", false, 3, {&L::SUBGAMEN_ItemSortWinGetInfo}, {2, 4},
         {"SUBGAMEN_ItemSortWinGetInfo", "SUBGAMEN_ItemSortWinClose", "SUBGAMEN_SelectItemWinSuspendOFF",
          "SUBGAMEN_SelectItemWinDispOn"}, 0, 3, 1},
        {"item step past the last", false, 4, {&L::SUBGAMEN_ItemSortWinGetInfo}, {2}, {}, 4, 3, 1},
        {"user chosen", true, 0, {&L::SUBGAMEN_CharaPanelGetInfo}, {1, 2},
         {"SUBGAMEN_CharaPanelGetInfo", "SBMF_CloseTopPanels", "SUBGAMEN_SelectTechWinOpen"}, 1, 4, 1},
        {"user choice cancelled", true, 0, {&L::SUBGAMEN_CharaPanelGetInfo}, {2, 2},
         {"SUBGAMEN_CharaPanelGetInfo", "SUBGAMEN_CharaPanelSuspendOFF", "SUBGAMEN_CharaPanelSelectChara"}, 0, 2, 1},
        {"technique chosen", true, 1, {&L::SUBGAMEN_SelectTechWinGetInfo}, {1, 7},
         {"SUBGAMEN_SelectTechWinGetInfo", "SBMF_TechDecide"}, 1, 4, 1},
        {"technique list left", true, 1, {&L::SUBGAMEN_SelectTechWinGetInfo}, {2, 7},
         {"SUBGAMEN_SelectTechWinGetInfo", "SUBGAMEN_SelectTechWinClose", "SBMF_OpenTopPanels",
          "SBMF_SuspendTopPanels"}, 0, 4, 1},
        {"next user", true, 1, {&L::SUBGAMEN_SelectTechWinGetInfo}, {6, 7},
         {"SUBGAMEN_SelectTechWinGetInfo", "SUBGAMEN_SelectTechWinChangeChara", "SUBGAMEN_SelectTechWinSuspendOFF"}, 1,
         4, 1},
        {"technique used on a member", true, 2, {&L::SUBGAMEN_SelectCharaWinGetInfo}, {1, 0},
         {"SUBGAMEN_SelectCharaWinGetInfo", "SBMF_TechUseOnChara", "SUBGAMEN_SelectCharaWinSuspendOFF"}, 2, 4, 1},
        {"technique member cancelled", true, 2, {&L::SUBGAMEN_SelectCharaWinGetInfo}, {2, 0},
         {"SUBGAMEN_SelectCharaWinGetInfo", "SUBGAMEN_SelectCharaWinClose", "SUBGAMEN_SelectTechWinSuspendOFF"}, 1, 4,
         1},
        {"technique with a town", true, 3, {&L::SUBGAMEN_SelectTownWinGetInfo}, {1, 3},
         {"SUBGAMEN_SelectTownWinGetInfo", "SBMF_TechUseOnTown"}, 3, 4, 1},
        {"technique town cancelled", true, 3, {&L::SUBGAMEN_SelectTownWinGetInfo}, {2, 3},
         {"SUBGAMEN_SelectTownWinGetInfo", "SUBGAMEN_SelectTownWinClose", "SUBGAMEN_SelectTechWinSuspendOFF"}, 1, 4, 1},
    };
    for (const StepCase& k : cases) {
        SCOPED_TRACE(k.what);
        W::state.set(c, WORK, k.tech ? SBMF_ST_TECH : SBMF_ST_ITEM);
        set_step(k.step);
        for (auto win : k.windows) script(S.*win, k.answer);
        // Marks the log's length, because calls is not emptied between rows and the trace must
        // begin at this one.
        size_t from = calls.size();
        EXPECT_EQ(run(k.tech ? S.SBMF_TechState : S.SBMF_ItemState), k.result);
        EXPECT_EQ(trace(from), k.calls);
        EXPECT_EQ(step(), k.next);
        EXPECT_EQ(W::state.get(c, WORK), k.state);
        // Puts the windows back to undecided, so that an old decision can't leak into a later row
        // that polls them.
        for (auto win : k.windows) script(S.*win, {-1});
    }
}

TEST_F(ItemTechStatesTest, HelpLinesFollowTheCursor) {
    answers["SBMF_GetItemHelpMsg"] = 130;
    W::command.set(c, WORK, SBMF_CMD_TECH);
    const struct {
        bool tech;
        s16 step;
        const Off SubMenuLayout::*window;
        s32 under;
        s32 help;
    } cases[] = {
        {false, 0, &SubMenuLayout::SUBGAMEN_SelectItemWinGetInfo, 17, 130},
        {true, 0, &SubMenuLayout::SUBGAMEN_CharaPanelGetInfo, 0, 601},
        {true, 1, &SubMenuLayout::SUBGAMEN_SelectTechWinGetInfo, 12, 753},
        {true, 1, &SubMenuLayout::SUBGAMEN_SelectTechWinGetInfo, 0xFFFF, -1},
        {false, 3, &SubMenuLayout::SUBGAMEN_ItemSortWinGetInfo, 5, 88},
    };
    for (auto k : cases) {
        SCOPED_TRACE(k.help);
        // The whole vector is compared below, so each run must set exactly one help line.
        helps.clear();
        set_step(k.step);
        // The decision is -1, so the step takes no branch and just refreshes its help line.
        script(S.*k.window, {-1, k.under});
        run(k.tech ? S.SBMF_TechState : S.SBMF_ItemState);
        EXPECT_EQ(helps, std::vector<s32>{k.help});
    }
    // The item's help number is asked for the item under the cursor; the
    // sort order's line takes the cursor as its value list.
    EXPECT_EQ(calls_of(S.SBMF_GetItemHelpMsg).back().a[0], 17u);
    // What is handed over is the address of a field inside the work record, not the cursor's
    // value. The sort row has to stay last in the table for back() to find its call.
    EXPECT_EQ(calls_of(S.INFOW_ChangeMessage).back().a[1], WORK + 44);
}

TEST_F(ItemTechStatesTest, TheUseModeComesFromTheListsByte) {
    // Item: the byte XOR 1; technique: the byte plus 2, XOR 1.
    const struct {
        bool tech;
        // Technique byte 0 becomes 0 + 2 = 2 and then 2 XOR 1 = 3, while byte 1 becomes 3 and then
        // 2. Items end in 0 or 1 and techniques in 2 or 3, so one field tells all four apart.
        u8 byte, mode;
    } cases[] = {{false, 0, 1}, {false, 1, 0}, {true, 0, 3}, {true, 1, 2}};
    for (auto k : cases) {
        set_step(k.tech ? 1 : 0);
        script(k.tech ? S.SUBGAMEN_SelectTechWinGetInfo : S.SUBGAMEN_SelectItemWinGetInfo, {1, 9, k.byte});
        run(k.tech ? S.SBMF_TechState : S.SBMF_ItemState);
        EXPECT_EQ(W::use_value.get(c, WORK), k.mode);
    }
    FakeCall d = calls_of(S.SBMF_TechDecide).back();
    EXPECT_EQ((std::vector<u64>{d.a[0], d.a[1]}), (std::vector<u64>{WORK, 9}));
}

TEST_F(ItemTechStatesTest, TheUserSwitchWrapsOverThreeSlots) {
    const struct {
        s16 from;
        // Decision 5 steps back and 6 steps forward. From slot 0 a step back gives 2, and from
        // slot 2 a step forward gives 0; slot 1 reaches both neighbours without wrapping.
        s32 decision;
        s16 to;
    } cases[] = {{0, 5, 2}, {2, 6, 0}, {1, 6, 2}, {1, 5, 0}};
    for (auto k : cases) {
        W::member.set(c, WORK, k.from);
        set_step(1);
        script(S.SUBGAMEN_SelectTechWinGetInfo, {k.decision, 7});
        run(S.SBMF_TechState);
        EXPECT_EQ(W::member.get(c, WORK), k.to);
        EXPECT_EQ(calls_of(S.SUBGAMEN_SelectTechWinChangeChara).back().a[0], (u64)k.to);
    }
}

TEST_F(ItemTechStatesTest, TheUserIsRememberedEvenWhenTheChoiceIsCancelled) {
    // With cursor memory on, the slot under the cursor, 2, is stored although the decision, also
    // 2, is a cancel.
    W::cursor_mem.set(c, WORK, 1);
    script(S.SUBGAMEN_CharaPanelGetInfo, {2, 2});
    run(S.SBMF_TechState);
    EXPECT_EQ(W::cursor.get(c, WORK, SBMF_CUR_TECH), 2);
    // With memory off the chosen slot 0 still becomes the member and opens the list, but the
    // remembered cursor keeps its earlier 2.
    W::cursor_mem.set(c, WORK, 0);
    set_step(0);
    script(S.SUBGAMEN_CharaPanelGetInfo, {1, 0});
    run(S.SBMF_TechState);
    EXPECT_EQ(W::cursor.get(c, WORK, SBMF_CUR_TECH), 2);
    EXPECT_EQ(W::member.get(c, WORK), 0);
    EXPECT_EQ(calls_of(S.SUBGAMEN_SelectTechWinOpen).back().a[0], 0u);
}

}  // namespace

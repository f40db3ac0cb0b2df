// The sub-menu boot and state flow: the boot and the map's query, the
// field-use hand-over through one byte of the global game data, the main
// task's state table, the top menu and the states it enters, the exit that
// waits for every window, and a sub-menu from boot through the options to
// its end over the real command panel.
#include "sub_menu_fixture.h"

namespace {
// Pad bits for the newly pressed word: cross decides on the command panel, circle cancels.
constexpr u16 CROSS = 0x0040, CIRCLE = 0x0020;
}

// Two ways of driving the flow share this class. Most tests call one handler directly on the fixed
// area at WORK, after putting state and sub-state where they need them. The boot tests instead run
// the registered task frame by frame, and its work area is the one main_work() returns, not WORK.
class SubMainTest : public SubMenuFixture {
protected:
    void SetUp() override {
        SubMenuFixture::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be checked
        // here before memory is written.
        if (HasFatalFailure()) return;
        for (u32 i = 0; i < W::SIZE; i += 4) wr32(c, WORK + i, 0);
    }
    // The command panel as a logging fake, for the flow on its own.
    void stub_panel() {
        // CmdPanelInit and CmdPanelIsEnd are left real. The faked GetInfo returns 0 and writes no
        // answer until a test installs one through answers().
        for (const Off* r : {&S.SUBGAMEN_CmdPanelOpen, &S.SUBGAMEN_CmdPanelSuspendON, &S.SUBGAMEN_CmdPanelSuspendOFF,
                             &S.SUBGAMEN_CmdPanelClose, &S.SUBGAMEN_CmdPanelGetInfo})
            stub(*r);
    }
    // A window's GetInfo writing these answer words.
    void answers(const Off& get_info, std::vector<s32> words) {
        // The words are captured by value because the fake runs long after the caller's list is
        // gone. They go to consecutive 32-bit slots from the address in the handler's first
        // argument.
        stub(get_info, [words](EeCtx* c) {
            for (size_t i = 0; i < words.size(); i++) wr32(c, arg(c, 0) + 4 * (u32)i, (u32)words[i]);
        });
    }
    // The sub-state defaults to 0, the value a state has when it has just been entered.
    void at_state(s16 state, s16 sub = 0) {
        W::state.set(c, WORK, state);
        W::sub_state.set(c, WORK, sub);
    }
    // The result tells whether the frame is over: 1 ends it, 0 lets the newly set state run in the
    // same frame.
    s32 run(const Off& handler) { return call<s32>(c, 0, s(handler), WORK); }
    std::pair<s16, s16> state() { return {W::state.get(c, WORK), W::sub_state.get(c, WORK)}; }
    s32 query() { return call<s32>(c, 0, s(S.SBMF_SubMainQuery)); }
};

TEST_F(SubMainTest, BootRegistersOneTaskOnAClearedWorkArea) {
    // A freed work area full of old bytes, for the boot's task to take.
    u32 old = call<u32>(c, 0, SYS_RgstTask, 0x10u, W::SIZE, 1u);
    // The filler is nonzero, so a byte that the boot failed to clear would show up in the loop
    // over the new work area.
    for (u32 i = 0; i < W::SIZE; i++) wr8(c, SYS_TaskRec::work.get(c, old) + i, 0xA5);
    call(c, 0, SYS_DelTask, old);
    // Both globals start nonzero so that their reset by the boot can be seen. A value left from an
    // earlier visit would otherwise reach the map.
    wr16(c, s(S.field_use), 2);
    wr8(c, s(S.model_result), 1);
    EXPECT_EQ(query(), 0);

    call(c, 0, s(S.SBMF_SubMainBoot));
    u32 task = main_task();
    ASSERT_NE(task, 0u);
    EXPECT_EQ(SYS_TaskRec::func.get(c, task), s(S.SBMF_SubMainTask));
    EXPECT_EQ(SYS_TaskRec::prio.get(c, task), 100);
    for (u32 i = 0; i < W::SIZE; i++) EXPECT_EQ(rd8(c, main_work() + i), 0) << "work +" << i;
    EXPECT_EQ(rd16(c, s(S.field_use)), 0);
    EXPECT_EQ(rd8(c, s(S.model_result)), 0);
    EXPECT_EQ(query(), 1);

    // A second boot while it runs does nothing.
    W::state.set(c, main_work(), SBMF_ST_CONFIG);
    call(c, 0, s(S.SBMF_SubMainBoot));
    EXPECT_EQ(main_task(), task);
    EXPECT_EQ(W::state.get(c, main_work()), SBMF_ST_CONFIG);
}

TEST_F(SubMainTest, AFieldUseCrossesToTheMapInOneByte) {
    // Items: effects 4, 5, 4; techniques: 4, 5, 3, 3.
    const u16 rows[7][3] = {{1, 852, 4}, {1, 853, 5}, {1, 854, 4}, {2, 10, 4}, {2, 11, 5}, {2, 12, 3}, {2, 13, 3}};
    // A row takes 6 bytes, so row 2's effect lies at offset 6 * 2 + 2 * 2 = 16.
    for (u32 i = 0; i < 7; i++)
        for (u32 k = 0; k < 3; k++) wr16(c, s(S.SBMF_FieldUseTbl) + 6 * i + 2 * k, rows[i][k]);
    // The answer word is zeroed before every load, so an id from the previous call cannot be
    // mistaken for a new one. The lambda pairs the return value with that word.
    auto load = [&] {
        wr32(c, INFO, 0);
        s32 r = call<s32>(c, 0, s(S.SBMF_GlbLoadMapItem), INFO);
        return std::make_pair(r, rd32(c, INFO));
    };

    // A technique used with request kind 3: 0x32, read back from the
    // technique rows with effect 3.
    wr16(c, s(S.field_use), 2);
    wr8(c, s(S.SBMF_FieldUseReq) + 6, 3);
    call(c, 0, s(S.SBMF_GlbSaveMapItem));
    // The request kind 3 goes to the high nibble and the field use 2 to the low one. On loading,
    // the low nibble is returned and picks the technique rows, and effect 3 finds id 12 before id
    // 13.
    EXPECT_EQ(GlbFieldUse.get(c), 0x32);
    EXPECT_EQ(load(), std::make_pair(2, 12u));
    // No request: the byte keeps what it held.
    wr16(c, s(S.field_use), 0);
    call(c, 0, s(S.SBMF_GlbSaveMapItem));
    EXPECT_EQ(GlbFieldUse.get(c), 0x32);

    // The high nibble is not itself the effect: 1 and 5 both search for effect 4, while 3 searches
    // for 3. A failed search gives result 0 and answer 0xFFFF, the same as no request. In 0x39 the
    // low nibble 9 becomes 9 - 16 = -7, and since it is not 1 the technique rows are searched.
    struct Case {
        u8 byte;
        s32 result;
        u32 answer;
    } cases[] = {
        {0x30, 0, 0xFFFF},  // no request
        {0x11, 1, 852},     // items, key 4: the first such row
        {0x31, 0, 0xFFFF},  // items, key 3: no row has it
        {0x52, 2, 10},      // techniques, key 4
        {0x39, -7, 12},     // the flag as a signed nibble
    };
    for (const Case& k : cases) {
        GlbFieldUse.set(c, k.byte);
        EXPECT_EQ(load(), std::make_pair(k.result, k.answer)) << "byte " << (int)k.byte;
    }
}

TEST_F(SubMainTest, CountsTheOccupiedPartySlots) {
    // Only 0xFF marks an empty slot; a slot holding 0 is occupied. The gaps at indexes 1 and 4
    // leave four members, so counting must not stop at the first empty slot.
    const u8 slots[6] = {0, 0xFF, 2, 3, 0xFF, 5};
    for (u32 i = 0; i < 6; i++) GlbBattleSlot.set(c, i, slots[i]);
    EXPECT_EQ(call<s32>(c, 0, s(S.SBMF_GetPartyMemberNum)), 4);
    for (u32 i = 0; i < 6; i++) GlbBattleSlot.set(c, i, 0xFF);
    EXPECT_EQ(call<s32>(c, 0, s(S.SBMF_GetPartyMemberNum)), 0);
}

TEST_F(SubMainTest, TheTopMenuOpensOrResumesThePanels) {
    stub_panel();
    // The panels value decides how the menu comes up: 0 opens all three panels, 2 resumes
    // suspended ones, and 1 finds them open and calls nothing. On resuming, the party panel gets
    // 255 where a choice of member would pass a slot number.
    struct Case {
        s16 panels;
        std::vector<std::string> calls;
        std::vector<s32> select;
    } cases[] = {
        {0, {"SUBGAMEN_CmdPanelOpen", "SUBGAMEN_CharaPanelOpen", "SUBGAMEN_TimePanelOpen"}, {}},
        {2, {"SUBGAMEN_CharaPanelSelectChara", "SUBGAMEN_CmdPanelSuspendOFF"}, {255}},
        {1, {}, {}},
    };
    W::command.set(c, WORK, 4);
    for (const Case& k : cases) {
        at_state(SBMF_ST_TOP);
        W::panels.set(c, WORK, k.panels);
        size_t from = calls.size();
        EXPECT_EQ(run(S.SBMF_TopMenuState), 1);
        EXPECT_EQ(trail(from), k.calls) << "panels " << k.panels;
        EXPECT_EQ(args_of(S.SUBGAMEN_CharaPanelSelectChara, from), k.select);
        if (k.panels == 0) {
            // The command panel opens on the command held in the work area, here the 4 set before
            // the loop.
            EXPECT_EQ(args_of(S.SUBGAMEN_CmdPanelOpen, from), std::vector<s32>{4});
        }
        EXPECT_EQ(W::panels.get(c, WORK), SBMF_PANELS_OPEN);
        // Sub-state 1 is the step that reads the panel's answer, so opening happens once per entry
        // to the state.
        EXPECT_EQ(state(), std::make_pair(SBMF_ST_TOP, (s16)1));
    }
}

TEST_F(SubMainTest, TheTopMenuShowsHelpRemembersTheCursorAndFollowsTheAnswer) {
    stub_panel();
    W::panels.set(c, WORK, SBMF_PANELS_OPEN);
    W::cursor.set(c, WORK, 0, 1);
    // Cursor memory off: nothing remembered.
    at_state(SBMF_ST_TOP, 1);
    // The first answer word is -1 while nothing is decided, 1 for a decision and 2 for a cancel.
    // The second is the panel's cursor.
    answers(S.SUBGAMEN_CmdPanelGetInfo, {-1, 3});
    size_t from = calls.size();
    EXPECT_EQ(run(S.SBMF_TopMenuState), 1);
    // The help number comes from the seeded table, which holds 100 + index: cursor 3 gives 103.
    EXPECT_EQ(args_of(S.INFOW_ChangeMessage, from), std::vector<s32>{103});
    EXPECT_EQ(args_of(S.INFOW_ChangeMessage, from, 1), std::vector<s32>{0});
    EXPECT_EQ(W::cursor.get(c, WORK, 0), 1);
    EXPECT_EQ(state(), std::make_pair(SBMF_ST_TOP, (s16)1));
    // On: every frame.
    W::cursor_mem.set(c, WORK, 1);
    // The cursor is copied while the answer is still -1, so remembering it does not depend on a
    // decision.
    run(S.SBMF_TopMenuState);
    EXPECT_EQ(W::cursor.get(c, WORK, 0), 3);

    // Decided: the command's state.
    answers(S.SUBGAMEN_CmdPanelGetInfo, {1, 5});
    from = calls.size();
    run(S.SBMF_TopMenuState);
    EXPECT_EQ(args_of(S.ConfigWindowOpen, from), std::vector<s32>{3});
    EXPECT_EQ(state(), std::make_pair(SBMF_ST_CONFIG, (s16)0));
    EXPECT_EQ(W::command.get(c, WORK), 5);

    // Cancelled: the exit, with nothing left open by a field use.
    at_state(SBMF_ST_TOP, 1);
    // A leftover exit code of 3 would make the exit state close the technique window. Cancelling
    // from the top menu must therefore reset it to 0.
    W::exit_code.set(c, WORK, 3);
    answers(S.SUBGAMEN_CmdPanelGetInfo, {2, 0});
    run(S.SBMF_TopMenuState);
    EXPECT_EQ(state(), std::make_pair(SBMF_ST_EXIT, (s16)0));
    EXPECT_EQ(W::exit_code.get(c, WORK), 0);
}

TEST_F(SubMainTest, EachCommandEntersItsState) {
    stub_panel();
    // Commands 0 to 6 lead to states 3 to 9. Commands 1 to 4 need a member first, so they keep the
    // panels up but suspended; 0, 5 and 6 open their own screen and close all three panels.
    struct Case {
        s32 command;
        s16 state, member;
        std::vector<std::string> calls;
    } cases[] = {
        {0, 3, 9, {"SUBGAMEN_SelectItemWinOpen", "SUBGAMEN_CmdPanelClose", "SUBGAMEN_CharaPanelClose", "SUBGAMEN_TimePanelClose"}},
        {1, 4, 11, {"SUBGAMEN_CharaPanelSelectChara", "SUBGAMEN_CmdPanelSuspendON"}},
        {2, 5, 12, {"SUBGAMEN_CharaPanelSelectChara", "SUBGAMEN_CmdPanelSuspendON"}},
        {3, 6, 13, {"SUBGAMEN_CharaPanelSelectChara", "SUBGAMEN_CmdPanelSuspendON"}},
        {4, 7, 14, {"SUBGAMEN_CharaPanelSetChangeMode", "SUBGAMEN_CharaPanelSelectChara", "SUBGAMEN_CmdPanelSuspendON"}},
        {5, 8, 9, {"ConfigWindowOpen", "SUBGAMEN_CmdPanelClose", "SUBGAMEN_CharaPanelClose", "SUBGAMEN_TimePanelClose"}},
        {6, 9, 9, {"ZUKAN_Init", "ZUKAN_Main", "SUBGAMEN_CmdPanelClose", "SUBGAMEN_CharaPanelClose", "SUBGAMEN_TimePanelClose"}},
        {9, 2, 9, {}},  // no such command: the top menu stays
    };
    // The remembered member cursors become 11 to 14, so each expected member value shows which
    // cursor entry was read.
    for (u32 k = 1; k <= 4; k++) W::cursor.set(c, WORK, k, (s16)(10 + k));
    for (const Case& k : cases) {
        at_state(SBMF_ST_TOP, 1);
        W::panels.set(c, WORK, SBMF_PANELS_OPEN);
        // Member 9 matches none of the seeded cursors, so finding it afterwards proves that the
        // command left the field alone.
        W::member.set(c, WORK, 9);
        W::command.set(c, WORK, 2);
        size_t from = calls.size();
        call(c, 0, s(S.SBMF_StartCommand), WORK, k.command);
        EXPECT_EQ(trail(from), k.calls) << "command " << k.command;
        // Entering a state starts it at sub-state 0. The unknown command 9 keeps both the top menu
        // and its sub-state 1, so the menu goes on polling without reopening anything.
        EXPECT_EQ(state(), std::make_pair(k.state, (s16)(k.state == SBMF_ST_TOP ? 1 : 0))) << "command " << k.command;
        EXPECT_EQ(W::member.get(c, WORK), k.member) << "command " << k.command;
        EXPECT_EQ(W::command.get(c, WORK), k.state == SBMF_ST_TOP ? 2 : k.command);
        bool suspends = k.command >= 1 && k.command <= 4;
        // The three outcomes are suspended for a member choice, still open for the unknown
        // command, and closed for the rest.
        EXPECT_EQ(W::panels.get(c, WORK), suspends ? SBMF_PANELS_SUSPENDED : k.state == SBMF_ST_TOP ? SBMF_PANELS_OPEN : SBMF_PANELS_CLOSED);
        if (suspends) {
            EXPECT_EQ(args_of(S.SUBGAMEN_CharaPanelSelectChara, from), std::vector<s32>{k.member});
        }
    }
}

TEST_F(SubMainTest, StatusChoosesAMemberShowsItAndComesBackToTheChoice) {
    stub_panel();
    at_state(SBMF_ST_STATUS);
    W::command.set(c, WORK, SBMF_CMD_STATUS);
    W::panels.set(c, WORK, SBMF_PANELS_SUSPENDED);
    W::cursor_mem.set(c, WORK, 1);
    answers(S.SUBGAMEN_CharaPanelGetInfo, {-1, 4, 0});
    size_t from = calls.size();
    EXPECT_EQ(run(S.SBMF_StatusState), 1);
    // The seeded member help is 200 + command, so 203 belongs to the status command.
    EXPECT_EQ(args_of(S.INFOW_ChangeMessage, from), std::vector<s32>{203});
    EXPECT_EQ(W::cursor.get(c, WORK, SBMF_CUR_STATUS), 4);
    EXPECT_EQ(state(), std::make_pair(SBMF_ST_STATUS, (s16)0));

    answers(S.SUBGAMEN_CharaPanelGetInfo, {1, 4, 0});
    from = calls.size();
    run(S.SBMF_StatusState);
    // The order matters here: the help is set and all three panels are closed before the status
    // window opens for the chosen member.
    EXPECT_EQ(trail(from), (std::vector<std::string>{"SUBGAMEN_CharaPanelGetInfo", "INFOW_ChangeMessage", "SUBGAMEN_CmdPanelClose",
                                                     "SUBGAMEN_CharaPanelClose", "SUBGAMEN_TimePanelClose", "SUBGAMEN_StatusWinOpen"}));
    EXPECT_EQ(args_of(S.SUBGAMEN_StatusWinOpen, from), std::vector<s32>{4});
    EXPECT_EQ(W::member.get(c, WORK), 4);
    EXPECT_EQ(W::status_page.get(c, WORK), 4);
    EXPECT_EQ(W::status_value.get(c, WORK), 0);
    EXPECT_EQ(W::panels.get(c, WORK), SBMF_PANELS_CLOSED);
    EXPECT_EQ(state(), std::make_pair(SBMF_ST_STATUS, (s16)1));

    // Page 1 of member 5 sets the model flag.
    answers(S.SUBGAMEN_StatusWinGetInfo, {-1, 1, 5});
    from = calls.size();
    run(S.SBMF_StatusState);
    EXPECT_EQ(args_of(S.INFOW_ChangeMessage, from), std::vector<s32>{9});
    EXPECT_EQ(W::member.get(c, WORK), 5);
    EXPECT_EQ(W::model.get(c, WORK), 1);

    // Closed: the panels again, the member choice on member 5.
    answers(S.SUBGAMEN_StatusWinGetInfo, {2, 0, 5});
    from = calls.size();
    run(S.SBMF_StatusState);
    // The panels are opened anew because the decision closed them. The selection and the
    // suspension follow, as they act on panels that must already be there.
    EXPECT_EQ(trail(from), (std::vector<std::string>{"SUBGAMEN_StatusWinGetInfo", "INFOW_ChangeMessage", "SUBGAMEN_StatusWinClose",
                                                     "SUBGAMEN_CmdPanelOpen", "SUBGAMEN_CharaPanelOpen", "SUBGAMEN_TimePanelOpen",
                                                     "SUBGAMEN_CharaPanelSelectChara", "SUBGAMEN_CmdPanelSuspendON"}));
    // The choice resumes on member 5, the one last shown in the window, and not on member 4, which
    // was chosen at first.
    EXPECT_EQ(args_of(S.SUBGAMEN_CharaPanelSelectChara, from), std::vector<s32>{5});
    EXPECT_EQ(W::panels.get(c, WORK), SBMF_PANELS_SUSPENDED);
    EXPECT_EQ(state(), std::make_pair(SBMF_ST_STATUS, (s16)0));

    // Cancelled on the party panel: back to the top menu.
    answers(S.SUBGAMEN_CharaPanelGetInfo, {2, 5, 0});
    from = calls.size();
    run(S.SBMF_StatusState);
    // The prefix keeps only the party panel's suspend and select calls and drops its GetInfo from
    // the list.
    EXPECT_EQ(trail(from, "SUBGAMEN_CharaPanelS"), (std::vector<std::string>{"SUBGAMEN_CharaPanelSuspendOFF", "SUBGAMEN_CharaPanelSelectChara"}));
    EXPECT_EQ(args_of(S.SUBGAMEN_CharaPanelSelectChara, from), std::vector<s32>{255});
    EXPECT_EQ(state(), std::make_pair(SBMF_ST_TOP, (s16)0));

    // The exit hands the model flag to the map.
    at_state(SBMF_ST_EXIT);
    run(S.SBMF_ExitState);
    // The flag was raised on page 1, and the window later closed while answering page 0. It still
    // arrives as 1, so it stays set for the visit once it has been raised.
    EXPECT_EQ(rd8(c, s(S.model_result)), 1);
}

TEST_F(SubMainTest, MemberChangeShowsItsPickAndEndsOnCancel) {
    stub_panel();
    at_state(SBMF_ST_CHANGE);
    W::cursor.set(c, WORK, SBMF_CUR_CHANGE, 1);
    size_t from = calls.size();
    answers(S.SUBGAMEN_CharaPanelGetInfo, {-1, 2, 0});
    run(S.SBMF_ChangeMemberState);
    EXPECT_EQ(W::cursor.get(c, WORK, SBMF_CUR_CHANGE), 1);  // cursor memory off
    W::cursor_mem.set(c, WORK, 1);
    answers(S.SUBGAMEN_CharaPanelGetInfo, {-1, 3, 1});
    EXPECT_EQ(run(S.SBMF_ChangeMemberState), 1);
    // The list covers both runs since the mark. The third answer word picks the message: 0 gives
    // 13, and 1, with a first pick made, gives 14.
    EXPECT_EQ(args_of(S.INFOW_ChangeMessage, from), (std::vector<s32>{13, 14}));
    EXPECT_EQ(W::cursor.get(c, WORK, SBMF_CUR_CHANGE), 3);
    EXPECT_EQ(state(), std::make_pair(SBMF_ST_CHANGE, (s16)0));

    answers(S.SUBGAMEN_CharaPanelGetInfo, {2, 3, 0});
    from = calls.size();
    run(S.SBMF_ChangeMemberState);
    // A cancel has to undo the change mode that entering the command switched on. That happens
    // before the party panel is resumed and its selection set to 255.
    EXPECT_EQ(trail(from, "SUBGAMEN_CharaPanel"),
              (std::vector<std::string>{"SUBGAMEN_CharaPanelGetInfo", "SUBGAMEN_CharaPanelResetChangeMode",
                                        "SUBGAMEN_CharaPanelSuspendOFF", "SUBGAMEN_CharaPanelSelectChara"}));
    EXPECT_EQ(args_of(S.SUBGAMEN_CharaPanelSelectChara, from), std::vector<s32>{255});
    EXPECT_EQ(state(), std::make_pair(SBMF_ST_TOP, (s16)0));
}

TEST_F(SubMainTest, OptionsAndTheEncyclopediaReturnToTheTopMenu) {
    at_state(SBMF_ST_CONFIG);
    // A status of 1 means the options window is still up, so the state stays and only refreshes
    // the help. A status of 0 means it has closed.
    stub_value(S.ConfigWindowGetStat, 1);
    stub_value(S.ConfigWindowGetCursorPos, 2);
    size_t from = calls.size();
    EXPECT_EQ(run(S.SBMF_ConfigState), 1);
    EXPECT_EQ(args_of(S.INFOW_ChangeMessage, from), std::vector<s32>{18});
    stub_value(S.ConfigWindowGetStat, 0);
    from = calls.size();
    EXPECT_EQ(run(S.SBMF_ConfigState), 0);  // the top menu runs in the same frame
    // The cursor memory is saved on leaving the options as well as on the exit. No panel call
    // appears, because opening the panels is left to the top menu's own handler.
    EXPECT_EQ(trail(from), (std::vector<std::string>{"ConfigWindowGetStat", "SBMF_CursorMemorySave"}));
    EXPECT_EQ(args_of(S.SBMF_CursorMemorySave, from), std::vector<s32>{(s32)WORK});
    EXPECT_EQ(state(), std::make_pair(SBMF_ST_TOP, (s16)0));

    at_state(SBMF_ST_ZUKAN);
    EXPECT_EQ(run(S.SBMF_ZukanState), 1);
    EXPECT_EQ(state(), std::make_pair(SBMF_ST_ZUKAN, (s16)0));
    EXPECT_EQ(W::model.get(c, WORK), 0);
    answer_value(S.ZUKAN_Main, 1, 1);
    // Unlike the options, this state returns 1 even when it leaves, so the top menu starts only in
    // the next frame.
    EXPECT_EQ(run(S.SBMF_ZukanState), 1);
    EXPECT_EQ(state(), std::make_pair(SBMF_ST_TOP, (s16)0));
    // The model flag is raised on leaving and not while the encyclopedia runs; the exit state
    // later passes it to the map.
    EXPECT_EQ(W::model.get(c, WORK), 1);
}

TEST_F(SubMainTest, TheExitClosesWhatAFieldUseLeftOpen) {
    stub_panel();
    // The exit code names the window that was left open: 1 and 2 the item window, 3 and 4 the
    // technique window. The even codes also have the town window open, and it is closed first.
    // Code 0 closes the three panels, which are open in that case.
    struct Case {
        s16 code, panels;
        std::vector<std::string> calls;
    } cases[] = {
        {0, 1, {"SUBGAMEN_CmdPanelClose", "SUBGAMEN_CharaPanelClose", "SUBGAMEN_TimePanelClose"}},
        {1, 0, {"SUBGAMEN_SelectItemWinClose"}},
        {2, 0, {"SUBGAMEN_SelectTownWinClose", "SUBGAMEN_SelectItemWinClose"}},
        {3, 0, {"SUBGAMEN_SelectTechWinClose"}},
        {4, 0, {"SUBGAMEN_SelectTownWinClose", "SUBGAMEN_SelectTechWinClose"}},
    };
    for (const Case& k : cases) {
        at_state(SBMF_ST_EXIT);
        W::exit_code.set(c, WORK, k.code);
        W::panels.set(c, WORK, k.panels);
        size_t from = calls.size();
        EXPECT_EQ(run(S.SBMF_ExitState), 1);
        std::vector<std::string> want = k.calls;
        // The background, the information window and the cursor save follow for every exit code,
        // after the windows particular to it.
        for (const char* n : {"SUBGAMEN_BGClose", "INFOW_Close", "SBMF_CursorMemorySave"}) want.push_back(n);
        EXPECT_EQ(trail(from), want) << "exit code " << k.code;
        // Sub-state 1 is the waiting step, so the closing calls are made once and not in each
        // frame of the wait.
        EXPECT_EQ(state(), std::make_pair(SBMF_ST_EXIT, (s16)1));
        EXPECT_EQ(W::panels.get(c, WORK), SBMF_PANELS_CLOSED);
    }
}

TEST_F(SubMainTest, TheExitWaitsUntilEveryWindowHasEnded) {
    call(c, 0, s(S.SUBGAMEN_CmdPanelInit));
    // The fake counts down before it answers, so the calls see 2, 1 and 0 and only the third one
    // reports the end.
    int waiting = 3;
    stub(S.SUBGAMEN_CharaPanelIsEnd, [&](EeCtx* c) { ret(c, --waiting <= 0 ? 1 : 0); });
    // The slow window comes first in the table on purpose: the later entries must still be polled
    // after it has answered 0.
    isend_table({&S.SUBGAMEN_CharaPanelIsEnd, &S.SUBGAMEN_CmdPanelIsEnd, &S.INFOW_IsEnd});
    call(c, 0, s(S.SBMF_SubMainBoot));
    u32 task = main_task();
    W::state.set(c, main_work(), SBMF_ST_EXIT);
    frame();  // closes
    // The count is untouched, so the frame that closes the windows does not poll them yet.
    EXPECT_EQ(waiting, 3);
    for (int i = 1; i <= 2; i++) {
        size_t from = calls.size();
        frame();
        // The command panel's IsEnd is the real function and is not logged, which is why only two
        // of the three table entries appear.
        EXPECT_EQ(trail(from), (std::vector<std::string>{"SUBGAMEN_CharaPanelIsEnd", "INFOW_IsEnd"})) << "frame " << i;
        EXPECT_EQ(query(), 1);
    }
    frame();
    EXPECT_EQ(query(), 0);
    EXPECT_EQ(SYS_TaskRec::func.get(c, task), 0u);  // deleted
    // Once the task is deleted, a further frame must not poll the windows again.
    size_t from = calls.size();
    frame();
    EXPECT_TRUE(trail(from).empty());
}

// From the boot over the real command panel: the options decided, left
// again (the top menu reopens the panels in the same frame, the cursor on
// the options), then a cancel that ends the sub-menu.
TEST_F(SubMainTest, ASubMenuFromBootThroughTheOptionsToItsEnd) {
    call(c, 0, s(S.SUBGAMEN_CmdPanelInit));
    stub_value(S.ConfigWindowGetStat, 1);
    call(c, 0, s(S.SBMF_SubMainBoot));
    // The fixture's start-up fake copies this cursor into the command, so the panel opens directly
    // on the options and no pad movement is needed.
    W::cursor.set(c, main_work(), 0, SBMF_CMD_CONFIG);
    pads(0, CROSS);
    // Cross stays set through the loop, so it is taken in whichever frame the panel starts to
    // accept input. The limit of 8 frames keeps a stuck flow from hanging the test.
    for (int i = 0; i < 8 && W::state.get(c, main_work()) != SBMF_ST_CONFIG; i++) frame();
    ASSERT_EQ(W::state.get(c, main_work()), SBMF_ST_CONFIG);
    // The press is withdrawn so that the panel reopened later does not decide the options again.
    pads(0, 0);
    frame();
    EXPECT_EQ(panel_task(), 0u);  // closed for the options window

    stub_value(S.ConfigWindowGetStat, 0);
    size_t from = calls.size();
    frame();
    // The flow's calls, without the new panel's drawing should its task run
    // in this pass too.
    std::vector<std::string> flow;
    for (const std::string& n : trail(from))
        if (n.rfind("B3D_", 0) != 0 && n.rfind("FSF_", 0) != 0) flow.push_back(n);
    // The item count and the four command checks come from the real command panel as it opens,
    // which is not logged itself. They stand between the save on leaving the options and the
    // opening of the other two panels.
    EXPECT_EQ(flow, (std::vector<std::string>{"ConfigWindowGetStat", "SBMF_CursorMemorySave", "Naibu_GetItemKosu",
                                                     "SubWinNaibu_ItemCmdChk", "SubWinNaibu_TechCmdChk", "SubWinNaibu_SobiCmdChk",
                                                     "SubWinNaibu_ChangeCmdChk", "SUBGAMEN_CharaPanelOpen", "SUBGAMEN_TimePanelOpen"}));
    u32 w = main_work();
    EXPECT_EQ(W::state.get(c, w), SBMF_ST_TOP);
    EXPECT_EQ(W::sub_state.get(c, w), 1);
    EXPECT_EQ(W::panels.get(c, w), SBMF_PANELS_OPEN);
    ASSERT_NE(panel_task(), 0u);
    EXPECT_EQ(K::cursor.get(c, panel()), SBMF_CMD_CONFIG);
    // Each row holds slide index 7, the last entry of the seeded table, where the offset is 0: the
    // rows stand at their final place at once.
    EXPECT_EQ(slides(), (std::vector<s16>(7, 7)));  // shown before: no slide-in

    frame(2);
    pads(0, CIRCLE);
    // Circle has to pass through several frames: the cancel, the closing, and then the wait until
    // each window in the table reports its end.
    for (int i = 0; i < 8 && query() != 0; i++) frame();
    EXPECT_EQ(query(), 0);
    EXPECT_EQ(panel_task(), 0u);
    // Neither the status page nor the encyclopedia was visited, so no model flag reaches the map.
    EXPECT_EQ(rd8(c, s(S.model_result)), 0);
}

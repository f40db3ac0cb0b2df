// The command input: the input preparation of a turn and the sub-states of
// state 5, over faked battle windows.
#include "main_flow_fixture.h"

namespace {

// Puts the task's work into the input state and calls the state's function directly, one call per
// frame, so a test can start at any sub-state and look at the work, the command records and the
// recorded window calls after each step. Answers given to the fakes stay in force until they are
// replaced, and several tests rely on that.
class CommandInputTest : public MainFlowFixture {
protected:
    void SetUp() override {
        MainFlowFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this check
        // the work would be written on a fixture that is not ready.
        if (HasFatalFailure()) return;
        use_work();
        W::state.set(c, WORK, SFLOW_INPUT);
    }
    // Input of the units in `order` from `index`, at sub-state `step`.
    void input(std::vector<u8> order, s8 index = 0, u8 step = 0) {
        // All four slots are written, with 0xFF after the given units, so nothing of an earlier
        // order is left behind the end mark when a test calls this again.
        for (u32 i = 0; i < 4; i++) W::input_order.set(c, WORK, i, i < order.size() ? order[i] : 0xFF);
        W::input_index.set(c, WORK, index);
        W::input_step.set(c, WORK, step);
    }
    // The result is true on the step that ends input. The tests then find the task in state 12,
    // while false means the state wants another frame.
    bool step() { return sflow_input_state(c, F, f(F.Sento_MainTask), WORK); }
    u8 sub() { return W::input_step.get(c, WORK); }
    s8 index() { return W::input_index.get(c, WORK); }
    void item_index(u32 item, u16 index) { GlbItemRec::index.set(c, GlbItemRec::at(item), index); }
};

// Runs the preparation from state 8 (normal turn) and state 6 (first strike). Each front-line unit
// is either listed for input or given a finished "no action" record, and the next state depends on
// whether the list came out empty.
TEST_F(CommandInputTest, PreparationListsTheUnitsThatCanAct) {
    struct Case {
        u8 state;
        // In can_act a value of 0 or more lists the unit and -1 leaves it out. A nonzero down
        // marks a unit that is down, which changes only how its "no action" record is filled.
        std::vector<s32> can_act, down;  // per front-line slot
        std::vector<u8> order;
        u8 next_state, after_event;
    };
    // The first case leaves out slot 0 (cannot act) and slot 1 (down), so the order is 2, 0xFF.
    // From state 8 the task stays in 8 and after_event holds where to go next: 5 for input, or 12
    // when nobody acts. From state 6 it moves at once, to 9 or 12, and after_event keeps its 0.
    const Case cases[] = {
        {8, {-1, -1, 0}, {0, 1, 0}, {2, 0xFF}, 8, 5},
        {8, {0, 0, 0}, {0, 0, 0}, {0, 1, 2, 0xFF}, 8, 5},
        {8, {-1, -1, -1}, {1, 0, 1}, {0xFF}, 8, 12},
        {6, {0, -1, 0}, {0, 0, 0}, {0, 2, 0xFF}, 9, 0},
        {6, {-1, -1, -1}, {0, 0, 0}, {0xFF}, 12, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "state " << (int)k.state << " order size " << k.order.size());
        // Both answers index three-entry vectors by the unit asked for, so the preparation may ask
        // only about slots 0 to 2.
        answer(F.SentoNaibu_KodoKanoChk, 0, [&](EeCtx* c) { ret(c, k.can_act[arg(c, 0)]); });
        answer(F.Naibu_VrekJyotaiChk, 0, [&](EeCtx* c) { ret(c, k.down[arg(c, 0)]); });
        // Records from the previous case would otherwise pass for results of this one, above all
        // the 0xFF kind expected of units that can act.
        for (u32 u = 0; u < 6; u++) sento_clear_command(c, rec(u));
        W::state.set(c, WORK, k.state);
        W::after_event.set(c, WORK, 0);
        // Index 3 and sub-state 17 are leftovers the preparation has to replace with 0 when
        // somebody acts. Starting from 0 would hide a missing reset.
        W::input_index.set(c, WORK, 3);
        W::input_step.set(c, WORK, 17);
        // The inventory holds 9 of item 40 while unit 2's own table says 0. The table reads 9
        // afterwards only if the preparation refilled it, which it does just when somebody acts.
        GlbInventoryNum.set(c, 40, 9);
        st<u8>(c, items(2) + 40, 0);
        size_t from = calls.size();

        bool acts = sflow_input_prepare(c, F, f(F.Sento_MainTask), k.state);
        // The end mark counts as an entry, so an order of size 1 is an empty list and the
        // preparation returns false.
        EXPECT_EQ(acts, k.order.size() > 1);
        for (u32 i = 0; i < k.order.size(); i++) EXPECT_EQ(W::input_order.get(c, WORK, i), k.order[i]) << i;
        EXPECT_EQ(W::state.get(c, WORK), k.next_state);
        EXPECT_EQ(W::after_event.get(c, WORK), k.after_event);
        for (u32 u = 0; u < 3; u++) {
            // A unit that takes input keeps its cleared record, since its command is still to be
            // chosen.
            if (k.can_act[u] >= 0) {
                EXPECT_EQ(R::kind.get(c, rec(u)), 0xFF) << u;
                continue;
            }
            // No action; a unit that is down names no actor.
            EXPECT_EQ(R::unit.get(c, rec(u)), k.down[u] ? 0xFF : u) << u;
            EXPECT_EQ(R::targets.get(c, rec(u)), 0xFF);
            // Kind 0 is a finished command that does nothing, unlike 0xFF, which marks a record
            // nobody has filled. In the first case slot 0 gets unit 0 with kind 0, while slot 1,
            // being down, gets unit 0xFF with kind 0.
            EXPECT_EQ(R::kind.get(c, rec(u)), 0);
            EXPECT_EQ(R::id.get(c, rec(u)), 0xFFFF);
        }
        std::vector<std::string> expect{"SEM_PlaySentoEnshutsu"};
        if (acts) {
            EXPECT_EQ(index(), 0);
            EXPECT_EQ(sub(), 0);
            EXPECT_EQ(ld<u8>(c, items(2) + 40), 9);
            // The first-strike turn opens the help line here, the normal turn the SNTSTW window.
            // The filter below names both, so opening the wrong one or both fails.
            expect.push_back(k.state == 6 ? "INFOW_Open" : "SNTSTW_Open");
        } else {
            EXPECT_EQ(ld<u8>(c, items(2) + 40), 0);
        }
        EXPECT_EQ(seq(from, {"SEM_PlaySentoEnshutsu", "INFOW_Open", "SNTSTW_Open"}), expect);
        EXPECT_EQ(args_of(F.SEM_PlaySentoEnshutsu, from, 1), (std::vector<std::vector<s32>>{{2}}));
    }
}

// The hidden flag holds back only the window. The preparation still reports units that can act and
// still moves from state 6 to 9.
TEST_F(CommandInputTest, TheFirstStrikeTurnKeepsAHiddenHelpLineHidden) {
    W::help_hidden.set(c, WORK, 1);
    size_t from = calls.size();
    EXPECT_TRUE(sflow_input_prepare(c, F, f(F.Sento_MainTask), 6));
    EXPECT_TRUE(args_of(F.INFOW_Open, from).empty());
    EXPECT_EQ(W::state.get(c, WORK), 9);
}

TEST_F(CommandInputTest, AutomaticUnitsTakeTheirCommandWithoutAMenu) {
    // A unit counts as automatic when this check answers 1 for condition 3. Its command then comes
    // from SentoNaibu_SetCommand and the menu is skipped.
    answer(F.Naibu_CharJyotaiChk, 0, [](EeCtx* c) { ret(c, arg(c, 1) == 3 ? 1 : 0); });
    answer(F.SentoNaibu_SetCommand, 0, [](EeCtx* c) {
        // Layout of the block to fill: kind at byte 0, the two ids at 2 and 4, twelve target bytes
        // from 6. The id carries the unit number, so unit 1 gives 0x121 and a command stored in
        // the wrong record shows up.
        u32 in = arg(c, 1);
        st<u8>(c, in, 1);
        st<u16>(c, in + 2, (u16)(0x120 + arg(c, 0)));
        st<u16>(c, in + 4, 0xFFFF);
        for (u32 i = 0; i < 12; i++) st<u8>(c, in + 6 + i, i == 0 ? 7 : 0xFF);
    });
    // Alone at the head of the list: input ends at once, with no help line
    // to close.
    input({1, 0xFF});
    size_t from = calls.size();
    EXPECT_TRUE(step());
    EXPECT_EQ(W::state.get(c, WORK), 12);
    // Sub-state 17 has no handler in the input state, so finished input rests there.
    EXPECT_EQ(sub(), 17);
    EXPECT_EQ(seq(from, {"SNTTEKIW_Close", "INFOW_Close", "SNTCMD_Open"}), std::vector<std::string>{"SNTTEKIW_Close"});
    EXPECT_EQ(R::unit.get(c, rec(1)), 1);
    EXPECT_EQ(R::kind.get(c, rec(1)), 1);
    EXPECT_EQ(R::id.get(c, rec(1)), 0x121);
    EXPECT_EQ(R::id2.get(c, rec(1)), 0xFFFF);
    EXPECT_EQ(R::targets.get(c, rec(1), 0), 7);
    EXPECT_EQ(R::targets.get(c, rec(1), 11), 0xFF);

    // The event before a unit's input holds it until it has ended.
    input({0, 2, 0xFF});
    // The first half left the task in state 12, so the second starts again from input.
    W::state.set(c, WORK, 5);
    answer_value(F.Sento_EventExec, 0, 1);
    from = calls.size();
    EXPECT_FALSE(step());
    // The count covers the whole test. The one call is unit 1's from the first half, so unit 0 has
    // been given no command while its event runs.
    EXPECT_TRUE(row_calls(F.SentoNaibu_SetCommand).size() == 1);
    EXPECT_EQ(args_of(F.Sento_EventExec, from), (std::vector<std::vector<s32>>{{(s32)WORK, 3}}));
    // An answer of 1 kept the unit waiting and 4 lets it go on. The same step then takes the
    // command and moves to index 1, sub-state 0, where unit 2 starts.
    answer_value(F.Sento_EventExec, 0, 4);
    EXPECT_FALSE(step());
    EXPECT_EQ(index(), 1);
    EXPECT_EQ(sub(), 0);
    EXPECT_TRUE(step());
    EXPECT_EQ(R::id.get(c, rec(2)), 0x122);
    // The end is now reached at index 1, so the help line is closed as well. The lone unit at
    // index 0 closed only the SNTTEKIW window.
    EXPECT_EQ(seq(from, {"SNTTEKIW_Close", "INFOW_Close", "SNTCMD_Open"}),
              (std::vector<std::string>{"SNTTEKIW_Close", "INFOW_Close"}));
}

// With the landed information window: closing a help line that was never
// opened touches nothing.
class CommandInputRealHelpTest : public CommandInputTest {
    // Leaves the real window code in place of the fakes, so its handling of an unset task handle
    // is really run.
    bool fake_help_line() const override { return false; }
};

// Two automatic units reach the closing of the help line although no menu ever opened it, so the
// close runs with a task handle of 0.
TEST_F(CommandInputRealHelpTest, TwoAutomaticUnitsEndInputWritingNothingThroughAZeroHandle) {
    call(c, 0, f(F.INFOW_Init));
    answer_value(F.Naibu_CharJyotaiChk, 0, 1);
    input({0, 1, 0xFF});
    EXPECT_FALSE(step());
    EXPECT_TRUE(step());
    EXPECT_EQ(W::state.get(c, WORK), 12);
    EXPECT_EQ(ld<u32>(c, f(F.INFOW_TaskHandle)), 0u);
    // A write through a zero handle would land at a small offset from address 0. The first 0x100
    // bytes must therefore still read as zero.
    for (u32 a = 0; a < 0x100; a += 4) EXPECT_EQ(ld<u32>(c, a), 0u) << a;
    EXPECT_EQ(R::unit.get(c, rec(0)), 0);
    EXPECT_EQ(R::unit.get(c, rec(1)), 1);
}

// Input stands at index 1 of the order 0, 2, so the menu must open for unit 2. An index passed in
// place of the unit would show up as 1.
TEST_F(CommandInputTest, TheMenuOpensForAUnitThatTakesInput) {
    input({0, 2, 0xFF}, 1);
    size_t from = calls.size();
    EXPECT_FALSE(step());
    EXPECT_EQ(sub(), 1);
    EXPECT_EQ(seq(from, {"INFOW_Open", "SNTCMD_Open", "SNTZENEIW_SetActive"}),
              (std::vector<std::string>{"INFOW_Open", "SNTCMD_Open", "SNTZENEIW_SetActive"}));
    EXPECT_EQ(args_of(F.INFOW_Open, from), (std::vector<std::vector<s32>>{{-1, 0}}));
    EXPECT_EQ(args_of(F.SNTCMD_Open, from, 1), (std::vector<std::vector<s32>>{{2}}));
    // Nothing decided: the help line follows the cursor.
    reply(F.SNTCMD_GetInfo, 1, -1, 5);
    from = calls.size();
    EXPECT_FALSE(step());
    EXPECT_EQ(sub(), 1);
    // Cursor 5 is undecided (-1), so the sub-state stays at 1 and only the message changes.
    EXPECT_EQ(args_of(F.INFOW_ChangeMessage, from), (std::vector<std::vector<s32>>{{32, 0}}));
}

// One decision per round at sub-state 1, always for unit 1 at index 1: what is remembered as the
// menu command, what goes into the record, which sub-state follows and which windows react, in
// that order.
TEST_F(CommandInputTest, MenuCommands) {
    struct Case {
        s32 state;
        u32 value;
        // Three numbers that do not run in step: cursor 1 stores kind 3 and cursor 2 stores kind
        // 2. A kind of 0xFF means the record has to stay cleared, as for the swap, the overview
        // and an unknown cursor.
        u8 cmd, kind, next;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {1, 0, 0, 1, 2, {"SELLIST_BukiOpen", "SNTCMD_SuspendON"}},
        {1, 1, 1, 3, 3, {"SELLIST_ChargeOpen", "SNTCMD_SuspendON"}},
        {1, 2, 2, 2, 4, {"SELLIST_TechnicOpen", "SNTCMD_SuspendON"}},
        {1, 3, 3, 4, 5, {"Sento_SetItemNokoriKosu", "SELLIST_ItemOpen", "SNTCMD_SuspendON"}},
        {1, 6, 6, 0xFF, 8, {"SNTKOEISELW_Open", "SNTCMD_DispOFF"}},
        {3, 0, 9, 0xFF, 10, {"SNTALLW_Open", "SNTCMD_DispOFF", "SNTTEKIW_Close"}},
        {1, 0x10A, 10, 0xFF, 1, {}},  // the cursor's low byte: no such command
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "command " << (int)k.cmd);
        sento_clear_command(c, rec(1));
        input({0, 1, 0xFF}, 1, 1);
        // The 1 is the argument that receives the answer: SNTCMD_GetInfo takes its info block
        // second, the list windows take theirs first. Next come the answer's state (1 decided, 2
        // cancelled, -1 still moving, 3 the overview) and its value.
        reply(F.SNTCMD_GetInfo, 1, k.state, k.value);
        size_t from = calls.size();
        EXPECT_FALSE(step());
        EXPECT_EQ(W::menu_cmd.get(c, WORK), k.cmd);
        EXPECT_EQ(R::kind.get(c, rec(1)), k.kind);
        // The unit is written together with the kind, so a choice that stores no kind leaves 0xFF
        // in both.
        EXPECT_EQ(R::unit.get(c, rec(1)), k.kind == 0xFF ? 0xFF : 1);
        EXPECT_EQ(sub(), k.next);
        std::vector<std::string> got = seq(from);
        got.erase(got.begin());  // the menu's answer
        EXPECT_EQ(got, k.calls);
    }
    // The lists open for the unit; the item list over its own counts, after
    // they have been brought in step (work and unit only).
    EXPECT_EQ(args_of(F.SELLIST_BukiOpen, 0, 3), (std::vector<std::vector<s32>>{{1, 0, 0xFFFF}}));
    EXPECT_EQ(args_of(F.SELLIST_ItemOpen), (std::vector<std::vector<s32>>{{1, (s32)items(1)}}));
    EXPECT_EQ(args_of(F.Sento_SetItemNokoriKosu), (std::vector<std::vector<s32>>{{(s32)WORK, 1}}));
}

// Cursors 4, 5 and 7 need no list and no target selection: the unit becomes its own single target
// and the record is complete in one step. Kind 8 moves on to the next unit like the others and
// does not cut input short.
TEST_F(CommandInputTest, SelfTargetedCommandsCompleteTheUnit) {
    struct Case {
        u32 cursor;
        u8 kind;
        std::vector<u8> order;
        bool ends;
    };
    const Case cases[] = {{4, 5, {0, 1, 0xFF}, false}, {5, 6, {0, 1, 0xFF}, false}, {7, 8, {0, 1, 0xFF}, false},
                          {4, 5, {0, 0xFF}, true}, {7, 8, {2, 0xFF}, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "cursor " << k.cursor << " ends " << k.ends);
        u8 unit = k.order[0];
        input(k.order, 0, 1);
        W::state.set(c, WORK, 5);
        // Leftover ids from an earlier choice. These commands have none, so both must be reset to
        // 0xFFFF.
        R::id.set(c, rec(unit), 0x55);
        R::id2.set(c, rec(unit), 0x55);
        reply(F.SNTCMD_GetInfo, 1, 1, k.cursor);
        size_t from = calls.size();
        EXPECT_EQ(step(), k.ends);
        EXPECT_EQ(R::unit.get(c, rec(unit)), unit);
        EXPECT_EQ(R::targets.get(c, rec(unit), 0), unit);
        EXPECT_EQ(R::targets.get(c, rec(unit), 1), 0xFF);
        EXPECT_EQ(R::kind.get(c, rec(unit)), k.kind);
        EXPECT_EQ(R::id.get(c, rec(unit)), 0xFFFF);
        EXPECT_EQ(R::id2.get(c, rec(unit)), 0xFFFF);
        std::vector<std::string> expect{"SNTCMD_Close"};
        if (k.ends) {
            expect.insert(expect.end(), {"SNTTEKIW_Close", "INFOW_Close"});
            EXPECT_EQ(W::state.get(c, WORK), 12);
            EXPECT_EQ(index(), 0);  // left on the last unit for the menu close wait
        } else {
            EXPECT_EQ(W::state.get(c, WORK), 5);
            EXPECT_EQ(index(), 1);
            EXPECT_EQ(sub(), 0);
        }
        EXPECT_EQ(seq(from, {"SNTCMD_Close", "SNTTEKIW_Close", "INFOW_Close"}), expect);
    }
}

// A cancel (2) in the menu returns to the unit before. If that unit had chosen an item (kind 4),
// the use already taken off the current unit's count is given back: 2 becomes 3 again for item 50.
TEST_F(CommandInputTest, SteppingBackRestoresTheItemCount) {
    // Unit 0 chose item 50; unit 1's table counted it.
    R::kind.set(c, rec(0), 4);
    R::id.set(c, rec(0), 50);
    st<u8>(c, items(0) + 50, 3);
    st<u8>(c, items(1) + 50, 2);
    input({0, 1, 0xFF}, 1, 1);
    reply(F.SNTCMD_GetInfo, 1, 2, 0);
    size_t from = calls.size();
    EXPECT_FALSE(step());
    EXPECT_EQ(index(), 0);
    EXPECT_EQ(sub(), 0);
    EXPECT_EQ(ld<u8>(c, items(1) + 50), 3);
    EXPECT_EQ(args_of(F.SNTCMD_Close, from, 1), (std::vector<std::vector<s32>>{{1}}));

    // A previous command of another kind leaves the counts alone.
    R::kind.set(c, rec(0), 1);
    st<u8>(c, items(1) + 50, 2);
    input({0, 1, 0xFF}, 1, 1);
    // The cancel answer from the first part still stands, so this step goes back as well, with
    // only the previous record's kind changed.
    EXPECT_FALSE(step());
    EXPECT_EQ(ld<u8>(c, items(1) + 50), 2);

    // The first unit has nobody to go back to: its menu resumes.
    input({0, 1, 0xFF}, 0, 1);
    from = calls.size();
    EXPECT_FALSE(step());
    EXPECT_EQ(index(), 0);
    EXPECT_EQ(sub(), 1);
    EXPECT_EQ(seq(from, {"SNTCMD_SuspendOFF", "SNTCMD_Close"}), std::vector<std::string>{"SNTCMD_SuspendOFF"});
}

// Follows a weapon from the list to its targets. The list gives 0x8000 | 120, stored whole as
// 0x8078, while the target selection must get the plain 120 and the help line the message for that
// item.
TEST_F(CommandInputTest, AWeaponKeepsItsMarkerBitButTargetsAndHelpDoNot) {
    item_index(120, 7);
    input({0, 0xFF}, 0, 2);
    reply(F.SELLIST_BukiGetInfo, 0, 1, 0x8000 | 120);
    size_t from = calls.size();
    EXPECT_FALSE(step());
    EXPECT_EQ(R::id.get(c, rec(0)), 0x8078);
    // The second id reads 0x00FF here, not the 0xFFFF that the self-targeted commands and plain
    // charge attacks leave in it.
    EXPECT_EQ(R::id2.get(c, rec(0)), 0x00FF);
    EXPECT_EQ(sub(), 11);
    EXPECT_EQ(args_of(F.INFOW_ChangeMessage, from), (std::vector<std::vector<s32>>{{212, 0}}));
    // The arguments are unit, kind of choice and id. The kinds in these tests are 0 for a weapon,
    // 1 an item, 2 a technique and 3 a charge attack, and they differ from the kinds in the
    // command record.
    EXPECT_EQ(args_of(F.SNTTGTSEL_Start, from, 3), (std::vector<std::vector<s32>>{{0, 0, 120}}));
    EXPECT_EQ(seq(from, {"SELLIST_BukiDispOFF", "SNTTGTSEL_Start", "SNTTEKIW_Close", "SNTCMD_DispOFF"}),
              (std::vector<std::string>{"SELLIST_BukiDispOFF", "SNTTGTSEL_Start", "SNTTEKIW_Close", "SNTCMD_DispOFF"}));

    // Cancelling the targets shows the list again.
    reply_targets(2);
    from = calls.size();
    EXPECT_FALSE(step());
    EXPECT_EQ(sub(), 2);
    EXPECT_EQ(seq(from, {"SNTTGTSEL_End", "SNTTEKIW_Open", "SNTCMD_DispON", "SELLIST_BukiDispON"}),
              (std::vector<std::string>{"SNTTGTSEL_End", "SNTTEKIW_Open", "SNTCMD_DispON", "SELLIST_BukiDispON"}));

    // Decided targets go straight into the record; the last unit ends input.
    W::input_step.set(c, WORK, 11);
    reply_targets(1, {8, 9, 0xFF});
    from = calls.size();
    EXPECT_TRUE(step());
    EXPECT_EQ(R::targets.get(c, rec(0), 0), 8);
    EXPECT_EQ(R::targets.get(c, rec(0), 1), 9);
    EXPECT_EQ(W::state.get(c, WORK), 12);
    EXPECT_EQ(seq(from, {"SNTTEKIW_Open", "SNTTGTSEL_End", "SELLIST_BukiClose", "SNTCMD_DispON", "SNTCMD_Close",
                         "SNTTEKIW_Close", "INFOW_Close"}),
              (std::vector<std::string>{"SNTTEKIW_Open", "SNTTGTSEL_End", "SELLIST_BukiClose", "SNTCMD_DispON",
                                        "SNTCMD_Close", "SNTTEKIW_Close", "INFOW_Close"}));

    // A number past the item table has no help line of its own.
    input({0, 0xFF}, 0, 2);
    reply(F.SELLIST_BukiGetInfo, 0, -1, 0x8000 | 2000);
    from = calls.size();
    EXPECT_FALSE(step());
    // 2000 with the marker bit is still taken as a plain number first. It has no item record to
    // take a message from, so the line is blanked with -1.
    EXPECT_EQ(args_of(F.INFOW_ChangeMessage, from), (std::vector<std::vector<s32>>{{-1, 0}}));

    // A cancelled weapon list goes back to the menu.
    input({0, 0xFF}, 0, 2);
    reply(F.SELLIST_BukiGetInfo, 0, 2, 0xFFFF);
    from = calls.size();
    EXPECT_FALSE(step());
    EXPECT_EQ(sub(), 1);
    EXPECT_TRUE(args_of(F.INFOW_ChangeMessage, from).empty());
    EXPECT_EQ(seq(from, {"SELLIST_BukiClose", "SNTCMD_SuspendOFF"}),
              (std::vector<std::string>{"SELLIST_BukiClose", "SNTCMD_SuspendOFF"}));
}

// A shooting charge attack takes two lists: sub-state 3 picks the attack, 12 its weapon, 13 the
// targets. Each cancel goes back exactly one of these, and a plain charge attack skips 12 both
// ways.
TEST_F(CommandInputTest, AShootingChargeAsksForItsWeaponAndCancelsBackOneStep) {
    shooting = true;
    input({1, 0xFF}, 0, 3);
    reply(F.SELLIST_ChargeGetInfo, 0, 1, 5);
    size_t from = calls.size();
    EXPECT_FALSE(step());
    EXPECT_EQ(sub(), 12);
    EXPECT_EQ(R::id.get(c, rec(1)), 5);
    EXPECT_EQ(args_of(F.INFOW_ChangeMessage, from), (std::vector<std::vector<s32>>{{809, 0}}));
    EXPECT_EQ(args_of(F.Sento_GetShagekiChk, from, 1), (std::vector<std::vector<s32>>{{5}}));
    // The weapon list opens with 1 and the attack's id 5, where the plain weapon command opens it
    // with 0 and 0xFFFF.
    EXPECT_EQ(args_of(F.SELLIST_BukiOpen, from, 3), (std::vector<std::vector<s32>>{{1, 1, 5}}));
    EXPECT_TRUE(row_calls(F.SNTTGTSEL_Start).empty());

    // The firing weapon is the second id; the targets are the attack's.
    reply(F.SELLIST_BukiGetInfo, 0, 1, 33);
    from = calls.size();
    EXPECT_FALSE(step());
    EXPECT_EQ(sub(), 13);
    EXPECT_EQ(R::id2.get(c, rec(1)), 33);
    EXPECT_EQ(args_of(F.SNTTGTSEL_Start, from, 3), (std::vector<std::vector<s32>>{{1, 3, 5}}));

    // Cancelled targets: back to the weapon; a cancelled weapon: back to the
    // charge list.
    reply_targets(2);
    from = calls.size();
    EXPECT_FALSE(step());
    EXPECT_EQ(sub(), 12);
    // The filter also asks for SELLIST_ChargeDispON, which is missing from the expected calls:
    // back at the weapon choice, the charge list has to stay hidden.
    EXPECT_EQ(seq(from, {"SNTTEKIW_Open", "SNTTGTSEL_End", "SELLIST_BukiDispON", "SNTCMD_DispON", "SELLIST_ChargeDispON"}),
              (std::vector<std::string>{"SNTTEKIW_Open", "SNTTGTSEL_End", "SELLIST_BukiDispON", "SNTCMD_DispON"}));
    reply(F.SELLIST_BukiGetInfo, 0, 2, 33);
    from = calls.size();
    EXPECT_FALSE(step());
    EXPECT_EQ(sub(), 3);
    EXPECT_EQ(seq(from, {"SELLIST_BukiClose", "SNTCMD_DispON", "SELLIST_ChargeDispON"}),
              (std::vector<std::string>{"SELLIST_BukiClose", "SNTCMD_DispON", "SELLIST_ChargeDispON"}));

    // Decided, both lists close.
    W::input_step.set(c, WORK, 13);
    reply_targets(1, {6, 0xFF});
    from = calls.size();
    EXPECT_TRUE(step());
    EXPECT_EQ(seq(from, {"SELLIST_BukiClose", "SELLIST_ChargeClose"}),
              (std::vector<std::string>{"SELLIST_BukiClose", "SELLIST_ChargeClose"}));

    // A plain charge attack goes straight to its targets, and back to the list.
    shooting = false;
    input({1, 0xFF}, 0, 3);
    // A weapon id left from the shooting attack. A plain charge attack has none, so the field must
    // go back to 0xFFFF. The charge list's answer of attack 5 is still in force.
    R::id2.set(c, rec(1), 33);
    from = calls.size();
    EXPECT_FALSE(step());
    EXPECT_EQ(sub(), 13);
    EXPECT_EQ(R::id2.get(c, rec(1)), 0xFFFF);
    EXPECT_EQ(args_of(F.SNTTGTSEL_Start, from, 3), (std::vector<std::vector<s32>>{{1, 3, 5}}));
    reply_targets(2);
    from = calls.size();
    EXPECT_FALSE(step());
    EXPECT_EQ(sub(), 3);
    EXPECT_EQ(seq(from, {"SNTCMD_DispON", "SELLIST_ChargeDispON", "SELLIST_BukiDispON"}),
              (std::vector<std::string>{"SNTCMD_DispON", "SELLIST_ChargeDispON"}));
    W::input_step.set(c, WORK, 13);
    reply_targets(1, {6, 0xFF});
    from = calls.size();
    EXPECT_TRUE(step());
    // The weapon list was not opened this time, so only the charge list may be closed.
    EXPECT_EQ(seq(from, {"SELLIST_BukiClose", "SELLIST_ChargeClose"}), std::vector<std::string>{"SELLIST_ChargeClose"});
}

// The two lists share one path: blank help, choice, targets, back to the list, back to the menu,
// and then the decided targets.
TEST_F(CommandInputTest, TechniqueAndItemChoices) {
    item_index(900, 12);
    struct Case {
        u8 list_step;
        const Off* list;
        u32 value;
        // This kind is the one handed to the target selection. An item is 1 there although its
        // command record holds 4.
        s32 help, kind;
        u8 target_step;
        const Off* dispoff;
    };
    const Case cases[] = {{4, &F.SELLIST_TechnicGetInfo, 11, 752, 2, 14, &F.SELLIST_TechnicDispOFF},
                          {5, &F.SELLIST_ItemGetInfo, 900, 125, 1, 15, &F.SELLIST_ItemDispOFF}};
    for (const Case& k : cases) {
        SCOPED_TRACE((int)k.list_step);
        // The cursor on no entry blanks the help line.
        input({2, 0xFF}, 0, k.list_step);
        reply(*k.list, 0, -1, 0xFFFF);
        size_t from = calls.size();
        EXPECT_FALSE(step());
        EXPECT_EQ(args_of(F.INFOW_ChangeMessage, from), (std::vector<std::vector<s32>>{{-1, 0}}));
        reply(*k.list, 0, 1, k.value);
        from = calls.size();
        EXPECT_FALSE(step());
        EXPECT_EQ(args_of(F.INFOW_ChangeMessage, from), (std::vector<std::vector<s32>>{{k.help, 0}}));
        EXPECT_EQ(R::id.get(c, rec(2)), k.value);
        EXPECT_EQ(R::id2.get(c, rec(2)), 0x00FF);
        EXPECT_EQ(sub(), k.target_step);
        EXPECT_EQ(args_of(F.SNTTGTSEL_Start, from, 3), (std::vector<std::vector<s32>>{{2, k.kind, (s32)k.value}}));
        EXPECT_EQ(row_calls(*k.dispoff).size(), 1u);
        // Cancelled targets show the list again; cancelled, the list closes.
        reply_targets(2);
        EXPECT_FALSE(step());
        EXPECT_EQ(sub(), k.list_step);
        reply(*k.list, 0, 2, k.value);
        EXPECT_FALSE(step());
        EXPECT_EQ(sub(), 1);
        // Jumps straight to the target selection; the choice made above is still in the record.
        W::input_step.set(c, WORK, k.target_step);
        reply_targets(1, {3, 0xFF});
        EXPECT_TRUE(step());
    }
    EXPECT_EQ(row_calls(F.SELLIST_TechnicDispON).size(), 1u);
    EXPECT_EQ(row_calls(F.SELLIST_ItemDispON).size(), 1u);
    // Each list closes twice: once when it is cancelled itself and once when the targets are
    // decided. Cancelled targets only show it again, hence the single DispON above.
    EXPECT_EQ(row_calls(F.SELLIST_TechnicClose).size(), 2u);
    EXPECT_EQ(row_calls(F.SELLIST_ItemClose).size(), 2u);
}

// Answer 9 switches the help line off and on without leaving the sub-state. It stays in force for
// both steps of a case, so the first closes the line and the second reopens it.
TEST_F(CommandInputTest, HelpToggles) {
    item_index(120, 7);
    item_index(900, 12);
    struct Case {
        u8 step;
        const Off* window;
        int info_arg;  // -1 the target selection
        u16 id;
        // The message the line reopens with. Lists whose cursor is on no entry (0xFFFF) give -1,
        // while the target sub-states rebuild it from the id in the record, so 0x8000 | 120 gives
        // 212 again.
        s32 reopened;
    };
    const Case cases[] = {
        {1, &F.SNTCMD_GetInfo, 1, 0, -1},          {2, &F.SELLIST_BukiGetInfo, 0, 0, -1},
        {3, &F.SELLIST_ChargeGetInfo, 0, 0, -1},   {4, &F.SELLIST_TechnicGetInfo, 0, 0, -1},
        {5, &F.SELLIST_ItemGetInfo, 0, 0, -1},     {8, &F.SNTKOEISELW_GetInfo, 0, 0, -1},
        {12, &F.SELLIST_BukiGetInfo, 0, 0, -1},    {11, nullptr, -1, 0x8000 | 120, 212},
        {13, nullptr, -1, 5, 809},                 {14, nullptr, -1, 11, 752},
        {15, nullptr, -1, 900, 125},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE((int)k.step);
        R::id.set(c, rec(0), k.id);
        W::help_hidden.set(c, WORK, 0);
        if (k.window) reply(*k.window, k.info_arg, 9, 0xFFFF);
        else reply_targets(9);
        input({0, 0xFF}, 0, k.step);
        size_t from = calls.size();
        EXPECT_FALSE(step());
        EXPECT_EQ(W::help_hidden.get(c, WORK), 1);
        EXPECT_EQ(seq(from, {"INFOW_Close", "INFOW_Open"}), std::vector<std::string>{"INFOW_Close"});
        from = calls.size();
        EXPECT_FALSE(step());
        EXPECT_EQ(W::help_hidden.get(c, WORK), 0);
        EXPECT_EQ(args_of(F.INFOW_Open, from), (std::vector<std::vector<s32>>{{k.reopened, 0}}));
        EXPECT_EQ(sub(), k.step);
    }
}

TEST_F(CommandInputTest, AHiddenHelpLineStaysHidden) {
    W::help_hidden.set(c, WORK, 1);
    item_index(120, 7);
    input({0, 1, 0xFF});
    size_t from = calls.size();
    EXPECT_FALSE(step());  // the next unit's menu opens without the help line
    EXPECT_TRUE(args_of(F.INFOW_Open, from).empty());
    input({0, 1, 0xFF}, 0, 2);
    reply(F.SELLIST_BukiGetInfo, 0, -1, 120);
    EXPECT_FALSE(step());
    // The recording starts before the first step, so neither the opening menu nor the weapon
    // cursor may have changed the message.
    EXPECT_TRUE(args_of(F.INFOW_ChangeMessage, from).empty());
}

// Unit 1 is swapped for member 4. Sub-state 8 carries out the choice, 16 waits for the scene, and
// 0 starts input over for the same place in the order.
TEST_F(CommandInputTest, ASwapCostsOneChargeAndTheNewMemberEntersACommand) {
    party({0, 1, 2, 3, 4, 5});
    for (s8 charge : {3, 0}) {
        SCOPED_TRACE((int)charge);
        GlbPartyMemberRec::charge.set(c, GlbPartyMemberRec::at(1), charge);
        input({0, 1, 0xFF}, 1, 8);
        reply(F.SNTKOEISELW_GetInfo, 0, 1, 4);
        size_t from = calls.size();
        EXPECT_FALSE(step());
        // The leaving member pays one charge: 3 becomes 2, but 0 stays 0 and does not turn
        // negative. The swap goes through either way.
        EXPECT_EQ(GlbPartyMemberRec::charge.get(c, GlbPartyMemberRec::at(1)), charge ? charge - 1 : 0);
        EXPECT_EQ(sub(), 16);
        // The whole sequence is compared, unfiltered. The windows close and the swap scene starts
        // before SentoNaibu_KotaiJikko exchanges the members, and the status window is updated
        // only after that.
        EXPECT_EQ(seq(from), (std::vector<std::string>{"SNTKOEISELW_GetInfo", "INFOW_ChangeMessage", "SNTKOEISELW_Close",
                                                       "SNTTEKIW_Close", "SNTCMD_Close", "SNTZENEIW_SetActive",
                                                       "SNTZENEIW_Kotai", "SEM_StartCharaChange",
                                                       "SentoNaibu_KotaiJikko", "INFOW_ChangeMessage",
                                                       "SNTSTW_UpdateStatus"}));
        EXPECT_EQ(args_of(F.INFOW_ChangeMessage, from), (std::vector<std::vector<s32>>{{35, 0}, {95, 0}}));
        EXPECT_EQ(args_of(F.SNTZENEIW_SetActive, from, 1), (std::vector<std::vector<s32>>{{-1}}));
        EXPECT_EQ(args_of(F.SentoNaibu_KotaiJikko, from), (std::vector<std::vector<s32>>{{1, 4}}));
    }
    // The swap scene: the window's swap first, then the presentation's.
    answer_value(F.SNTZENEIW_IsEndKotai, 0, 0);
    // The presentation would already say it is done, yet it must not be asked while the window's
    // own swap is still running.
    answer_value(F.SEM_CheckEndCharaChange, 0, 1);
    size_t from = calls.size();
    EXPECT_FALSE(step());
    EXPECT_EQ(sub(), 16);
    EXPECT_TRUE(row_calls(F.SEM_CheckEndCharaChange).empty());
    answer_value(F.SNTZENEIW_IsEndKotai, 0, 1);
    answer_value(F.SEM_CheckEndCharaChange, 0, 0);
    EXPECT_FALSE(step());
    EXPECT_EQ(sub(), 16);
    answer_value(F.SEM_CheckEndCharaChange, 0, 1);
    EXPECT_FALSE(step());
    EXPECT_EQ(sub(), 0);
    // The index does not move, so the member who came in gets a full input of its own, beginning
    // with sub-state 0.
    EXPECT_EQ(index(), 1);
    EXPECT_EQ(seq(from, {"SNTTEKIW_Open"}).size(), 1u);

    // Cancelled: the menu shows again.
    input({0, 1, 0xFF}, 1, 8);
    reply(F.SNTKOEISELW_GetInfo, 0, 2, 0);
    from = calls.size();
    EXPECT_FALSE(step());
    EXPECT_EQ(sub(), 1);
    EXPECT_EQ(seq(from, {"SNTKOEISELW_Close", "SNTCMD_DispON", "SNTCMD_SuspendOFF"}),
              (std::vector<std::string>{"SNTKOEISELW_Close", "SNTCMD_DispON", "SNTCMD_SuspendOFF"}));
}

TEST_F(CommandInputTest, TheOverviewReturnsToTheMenuOnceClosed) {
    input({0, 0xFF}, 0, 10);
    answer_value(F.SNTALLW_IsEnd, 0, 0);
    EXPECT_FALSE(step());
    EXPECT_EQ(sub(), 10);
    answer_value(F.SNTALLW_IsEnd, 0, 1);
    size_t from = calls.size();
    EXPECT_FALSE(step());
    EXPECT_EQ(sub(), 1);
    // Undoes what opening the overview did: the menu is shown and active again and the SNTTEKIW
    // window, closed at that time, is reopened.
    EXPECT_EQ(seq(from, {"SNTCMD_DispON", "SNTCMD_SuspendOFF", "SNTTEKIW_Open"}),
              (std::vector<std::string>{"SNTCMD_DispON", "SNTCMD_SuspendOFF", "SNTTEKIW_Open"}));
}

TEST_F(CommandInputTest, SubStatesWithoutAHandlerAndOtherAnswersChangeNothing) {
    // None of these numbers may change the sub-state or make a single recorded call, including 17,
    // where finished input rests.
    for (u8 s : {6, 7, 9, 17, 30}) {
        input({0, 0xFF}, 0, s);
        size_t from = calls.size();
        EXPECT_FALSE(step());
        EXPECT_EQ(sub(), s);
        EXPECT_EQ(calls.size(), from) << (int)s;
    }
    // A list answering a state it does not give polls again next frame.
    input({0, 0xFF}, 0, 4);
    reply(F.SELLIST_TechnicGetInfo, 0, 5, 11);
    EXPECT_FALSE(step());
    EXPECT_EQ(sub(), 4);
    EXPECT_TRUE(row_calls(F.SNTTGTSEL_Start).empty());
    // An input index off the order list enters no unit.
    input({0, 0xFF}, 4, 1);
    // The order has slots 0 to 3, so index 4 is the first one past it. The step must stop before
    // even the menu is polled.
    size_t from = calls.size();
    EXPECT_FALSE(step());
    EXPECT_EQ(calls.size(), from);
}

}  // namespace

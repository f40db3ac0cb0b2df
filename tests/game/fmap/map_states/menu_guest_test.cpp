/*
 * Runs the guest joining, leaving and entry states of the inn and guest hall menus frame by frame,
 * and checks the list poll and party helpers under them. A test sets the fixture's switches, gets
 * a work area from work(state, step), runs a state function once per frame and then reads the work
 * fields and the recorded calls. MenuGuestTest replaces the list and question polls with fakes
 * steered by list_kind, list_mark and yes_no, while GuestHelpersTest runs the real ones. Clearing
 * the call log leaves the fakes installed, so one test can go through several phases.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/main/core/glb_data.h"
#include "menu_facility_fixture.h"

namespace {

// Starts each test with characters 0, 1 and 2 in the party and with both polls undecided. A state
// under test therefore waits in its current step until the test sets a switch.
class MenuGuestTest : public MenuFacilityFixture {
protected:
    void SetUp() override {
        MenuFacilityFixture::SetUp();
        // A fatal assertion in the base SetUp ends only that function, so without this check the
        // lines below would go on with a fixture that is not ready.
        if (HasFatalFailure()) return;
        // The position in the list is the step number: step 0 runs the first entry and step 4 the
        // fifth. The order must therefore not change.
        table_of(M.MNMF_InnGuestJoinTable, {&M.MNMF_InnGuestJoinState_3c, &M.MNMF_InnGuestJoinState_1a0,
                                         &M.MNMF_InnGuestJoinState_1f8, &M.MNMF_InnGuestJoinState_274,
                                         &M.MNMF_InnGuestJoinState_29c});
        table_of(M.MNMF_GuestHallJoinTable, {&M.MNMF_GuestHallJoinState_3c, &M.MNMF_GuestHallJoinState_1a0,
                                          &M.MNMF_GuestHallJoinState_1ec, &M.MNMF_GuestHallJoinState_268,
                                          &M.MNMF_GuestHallJoinState_290});
        table_of(M.MNMF_GuestHallLeaveTable, {&M.MNMF_GuestHallLeaveState_3c, &M.MNMF_GuestHallLeaveState_14c,
                                           &M.MNMF_GuestHallLeaveState_198, &M.MNMF_GuestHallLeaveState_208,
                                           &M.MNMF_GuestHallLeaveState_230});
        // Stands in for the list's decision. With list_kind 0 it returns 0 and leaves the work
        // untouched; otherwise it writes the kind, character 7 and the mark, and returns 1. For
        // example, kind 1 with mark -1 is character 7 chosen but refused.
        fake(at(M.MNMF_MemberListPoll), [this](EeCtx* c) {
            u32 w = arg(c, 0);
            if (list_kind) {
                W::resultKind.set(c, w, list_kind);
                W::resultValue.set(c, w, 7);
                W::choosable.set(c, w, list_mark);
            }
            ret(c, list_kind ? 1 : 0);
        });
        // Works like the list poll: 0 means no answer yet, and a nonzero yes_no is stored as the
        // result kind. The tests here use 1 for yes.
        fake(at(M.MNMF_KakuninPoll), [this](EeCtx* c) {
            if (yes_no) W::resultKind.set(c, arg(c, 0), yes_no);
            ret(c, yes_no ? 1 : 0);
        });
        for (const Off* r : {&M.MNMF_MemberListOn, &M.MNMF_MemberListOff, &M.CHARFACE_LoadStart,
                             &M.CHARFACE_DelTexture, &M.FMAP_VrekReload})
            fake(at(*r));
        // Both load checks read their member when they are called, so a test can finish a load
        // between two frames by changing the member.
        fake(at(M.CHARFACE_IsEndLoad), [this](EeCtx* c) { ret(c, faces_loaded); });
        fake(at(M.FMAP_chkVrekReloadIsEnd), [this](EeCtx* c) { ret(c, models_loaded); });
        // The returned addresses are kept for calls_to and firsts. Routines whose address is
        // dropped here are still replaced, so the states can call them.
        close = callee("MemberList_Close");
        refresh = callee("MemberList_Refresh");
        kakunin = callee("Kakunin2_Open");
        disp = callee("ShopMenu_Disp");
        describe = callee("description routine");
        callee("Kakunin2_Close");
        callee("ShopMenu_Refresh");
        party({0, 1, 2});
    }
    void party(std::initializer_list<u8> members) {
        // 0xFF marks an empty slot. Six slots are emptied first, so a shorter party leaves nobody
        // behind from an earlier one.
        for (u32 i = 0; i < 6; i++) GlbBattleSlot.set(c, i, 0xFF);
        u32 i = 0;
        for (u8 m : members) GlbBattleSlot.set(c, i++, m);
    }
    // The word from which a message takes the character it names. A test can fill it beforehand to
    // see whether a state wrote to it.
    u32 chara_word() { return rd32(c, global(M, M.MNMF_MsgInsertPilot_InnGuestJoinState_hi)); }

    u32 close = 0, refresh = 0, kakunin = 0, disp = 0, describe = 0;
    // A load flag of 0 means still loading. list_mark goes into the choosable field, where 0
    // allows the character and -1 refuses it.
    s32 list_kind = 0, list_mark = 0, yes_no = 0, faces_loaded = 0, models_loaded = 0;
};

// The list poll: the status button is taken before the list's decision;
// run from all three images through their own call words.
// The list helpers and party changes, none of them faked.
class GuestHelpersTest : public MenuFacilityFixture {};
// The real poll is run here, with only the list routines and the sound call below it replaced.
TEST_F(GuestHelpersTest, TheMemberListPollTakesTheStatusButtonFirst) {
    struct Case {
        u16 pad;
        s32 stat, button, select;
        s32 result, kind, value, mark;
    };
    // The poll looks at the button once stat is 2. Row three: button 1 with select 1 gives kind 1,
    // value 9 and mark 0. With select 0 the mark becomes -1, and in the rows where nothing is
    // chosen from the list the old 5 stays.
    const Case cases[] = {
        {0x10, 0, 0, 0, 1, 3, 9, 5},  // status, though the list decided nothing
        {0, 1, 1, 1, 0, 0, 0, 5},     // nothing decided
        {0, 2, 1, 1, 1, 1, 9, 0},     // chosen, may be taken
        {0, 2, 1, 0, 1, 1, 9, -1},    // chosen, marked
        {0, 2, 0, 1, 1, 2, 0, 5},     // cancelled
        {0, 2, 6, 1, 1, -1, 0, 5},    // another button
    };
    for (const MapStateLayout* L : {&M, &TM, &BM}) {
        for (const Case& k : cases) {
            calls.clear();
            fake(addr_of::SNDDRV_StartSound);
            // The fakes hold references to the current case, so they are installed again for each
            // case and each image.
            callee(*L, "MemberList_GetStat", [&](EeCtx* c) { ret(c, k.stat); });
            callee(*L, "MemberList_GetPressButton", [&](EeCtx* c) { ret(c, k.button); });
            callee(*L, "MemberList_GetCharaNo", [](EeCtx* c) { ret(c, 9); });
            callee(*L, "MemberList_IsSelect", [&](EeCtx* c) { ret(c, k.select); });
            u32 suspend = callee(*L, "MemberList_Suspend");
            wr16(c, global(*L, L->SYS_PadTrg_MemberListPoll_hi), k.pad);
            u32 w = work();
            // 5 is neither of the marks the poll writes, so finding it afterwards proves the field
            // was left alone.
            W::choosable.set(c, w, 5);
            EXPECT_EQ(run_in(*L, L->MNMF_MemberListPoll, {w}), k.result) << L->module << " " << k.stat << k.button;
            EXPECT_EQ(W::resultKind.get(c, w), k.kind) << L->module << " " << k.button;
            EXPECT_EQ(W::resultValue.get(c, w), k.value);
            EXPECT_EQ(W::choosable.get(c, w), k.mark);
            // Only the status button suspends the list here and plays sound 253; the decisions
            // made through the list do neither.
            EXPECT_EQ(calls_to(suspend).size(), k.pad ? 1u : 0u);
            EXPECT_EQ(firsts(addr_of::SNDDRV_StartSound), k.pad ? std::vector<s64>{253} : std::vector<s64>{});
        }
    }
}

// With six members the join refuses everyone, even a character the list
// allows; the refusal does not name the character.
TEST_F(MenuGuestTest, APartyOfSixRefusesEveryJoin) {
    party({0, 1, 2, 3, 4, 5});
    // The mark allows character 7, so the full party is the one reason left to refuse.
    list_kind = 1, list_mark = 0;
    // A filler value: if it is still 0xAA after the refusal, the state did not write a character
    // for the message.
    wr32(c, global(M, M.MNMF_MsgInsertPilot_InnGuestJoinState_hi), 0xAA);
    u32 w = work(15, 0);
    EXPECT_EQ(run(M.MNMF_InnGuestJoinState, {w}), 1);
    EXPECT_EQ(W::chara.get(c, w), 7);
    EXPECT_EQ(shown(), (std::vector<s32>{5}));
    EXPECT_EQ(msg_flags(), (std::vector<s64>{0x20600000}));
    EXPECT_TRUE(calls_to(kakunin).empty());
    EXPECT_EQ(chara_word(), 0xAAu);
    EXPECT_EQ(W::step.get(c, w), 4);
    // Step 4 holds while the message is up. Once the status is 0, the message flags are taken back
    // with the negated value, the list is switched on again, message 3 returns and the step goes
    // to 0.
    msg_status = 1;
    run(M.MNMF_InnGuestJoinState, {w});
    EXPECT_EQ(W::step.get(c, w), 4);
    msg_status = 0;
    run(M.MNMF_InnGuestJoinState, {w});
    EXPECT_EQ(msg_flags(), (std::vector<s64>{0x20600000, -0x20600000}));
    EXPECT_EQ(calls_to(at(M.MNMF_MemberListOn)).size(), 1u);
    EXPECT_EQ(shown(), (std::vector<s32>{5, 3}));
    EXPECT_EQ(firsts(describe), (std::vector<s64>{52}));  // the inn's description line
    EXPECT_EQ(W::step.get(c, w), 0);

    // Slot 0 empty counts as no party at all: the question is asked.
    calls.clear();
    party({});
    // Character 4 sits in slot 1 while slot 0 holds 0xFF. A count that skipped gaps would give one
    // member; the state must simply find room and go on to the question in step 2.
    GlbBattleSlot.set(c, 1, 4);
    u32 w2 = work(15, 0);
    run(M.MNMF_InnGuestJoinState, {w2});
    EXPECT_EQ(shown(), (std::vector<s32>{4}));
    ASSERT_EQ(calls_to(kakunin).size(), 1u);
    EXPECT_EQ(calls_to(kakunin)[0].a[1], 390u);
    EXPECT_EQ(calls_to(kakunin)[0].a[2], 272u);
    EXPECT_EQ(chara_word(), 7u);
    EXPECT_EQ(W::step.get(c, w2), 2);
}

// The last candidate joining closes the list; once the faces are loaded
// the flow hands over to the top state in the same frame.
TEST_F(MenuGuestTest, TheLastCandidateClosesTheListAndReturnsToTheTopOnceTheFacesAreLoaded) {
    // SetUp drops this address, so the routine is registered again here to count its calls.
    u32 refresh_shop = callee("ShopMenu_Refresh");
    struct Case {
        const Off* state;
        s16 top;
        size_t closes;  // the guest hall closes the closed list again
    };
    for (Case k : {Case{&M.MNMF_InnGuestJoinState, 11, 1}, Case{&M.MNMF_GuestHallJoinState, 17, 2}}) {
        calls.clear();
        // The number of candidates remaining after the join, as returned by the faked
        // MNMF_GuestJoin. It is captured by reference, so raising it to 2 further down needs no
        // new fake.
        s32 left = 0;
        fake(at(M.MNMF_GuestJoin), [&](EeCtx* c) { ret(c, left); });
        yes_no = 1;
        u32 w = work(15, 2);
        W::chara.set(c, w, 7);
        run(*k.state, {w});
        EXPECT_EQ(calls_to(at(M.MNMF_GuestJoin))[0].a[0], 7u);
        // Flag 0x200 records that the list was closed for good. It survives the wait in step 3 and
        // is cleared on the way back to the top state.
        EXPECT_EQ(W::flags.get(c, w), 0x200);
        EXPECT_EQ(calls_to(close).size(), 1u);
        EXPECT_TRUE(calls_to(refresh).empty());
        EXPECT_EQ(calls_to(at(M.CHARFACE_LoadStart)).size(), 1u);
        EXPECT_EQ(W::step.get(c, w), 3);
        // The wait returns 1, which keeps the menu in this state. The frame that finds the faces
        // loaded returns 0 after setting the top state and step 0.
        faces_loaded = 0;
        EXPECT_EQ(run(*k.state, {w}), 1);
        faces_loaded = 1;
        EXPECT_EQ(run(*k.state, {w}), 0);
        EXPECT_EQ(W::flags.get(c, w), 0);
        // The log has not been cleared since the answer, so this is the total: 1 at the inn and 2
        // at the guest hall.
        EXPECT_EQ(calls_to(close).size(), k.closes);
        EXPECT_EQ(firsts(disp), (std::vector<s64>{1}));
        EXPECT_EQ(calls_to(refresh_shop).size(), 1u);
        EXPECT_EQ(W::state.get(c, w), k.top);
        EXPECT_EQ(W::step.get(c, w), 0);

        // With candidates left the list is rebuilt and comes back.
        calls.clear();
        left = 2;
        u32 w2 = work(15, 2);
        run(*k.state, {w2});
        EXPECT_EQ(calls_to(refresh).size(), 1u);
        // faces_loaded is still 1 from above, so step 3 ends in its first frame and the choice
        // starts again at step 0.
        run(*k.state, {w2});
        EXPECT_EQ(W::step.get(c, w2), 0);
        EXPECT_EQ(shown(), (std::vector<s32>{3}));
        EXPECT_EQ(firsts(describe).size(), k.top == 11 ? 1u : 0u);
    }
}

// A leave from the party's first slot at the guest hall waits for the
// unit models; at the inn no reload is made.
TEST_F(MenuGuestTest, AFirstSlotLeaveAtTheGuestHallWaitsForTheModelReload) {
    fake(at(M.MNMF_GuestLeave));
    // The slot the leaving character held. Slot 0 at the guest hall is the combination that starts
    // a model reload.
    s32 slot = 0;
    fake(at(M.MNMF_GetCharaSlot), [&](EeCtx* c) { ret(c, slot); });
    yes_no = 1;
    u32 w = work(20, 2);
    W::chara.set(c, w, 7);
    run(M.MNMF_GuestHallLeaveState, {w});
    EXPECT_EQ(calls_to(at(M.MNMF_GuestLeave))[0].a[0], 7u);
    EXPECT_EQ(W::modelReload.get(c, w), 1);
    EXPECT_EQ(calls_to(at(M.FMAP_VrekReload)).size(), 1u);
    // The list must not be rebuilt yet: refresh, texture removal and message 6 all come after the
    // reload has ended.
    EXPECT_TRUE(calls_to(refresh).empty());
    EXPECT_EQ(W::step.get(c, w), 4);
    run(M.MNMF_GuestHallLeaveState, {w});
    EXPECT_EQ(W::step.get(c, w), 4);
    EXPECT_TRUE(calls_to(at(M.MNMF_MemberListOn)).empty());
    models_loaded = 1;
    run(M.MNMF_GuestHallLeaveState, {w});
    EXPECT_EQ(W::modelReload.get(c, w), 0);
    EXPECT_EQ(calls_to(refresh).size(), 1u);
    EXPECT_EQ(calls_to(at(M.CHARFACE_DelTexture)).size(), 1u);
    EXPECT_EQ(shown(), (std::vector<s32>{6}));
    EXPECT_TRUE(calls_to(describe).empty());  // no description line at the hall
    EXPECT_EQ(W::step.get(c, w), 0);

    // Two ways to skip the reload: the hall with slot 2, and the inn even with slot 0. Both are
    // back at step 0 within the one frame.
    for (auto [state, s, first] : {std::tuple{&M.MNMF_GuestHallLeaveState, 20, 2}, std::tuple{&M.MNMF_InnGuestLeaveState, 16, 0}}) {
        calls.clear();
        slot = first;
        u32 w2 = work((s16)s, 2);
        run(*state, {w2});
        EXPECT_TRUE(calls_to(at(M.FMAP_VrekReload)).empty()) << s;
        EXPECT_EQ(calls_to(at(M.MNMF_GuestLeave)).size(), 1u);
        EXPECT_EQ(W::step.get(c, w2), 0);
        EXPECT_EQ(firsts(describe), s == 16 ? std::vector<s64>{53} : std::vector<s64>{});
    }
}

// A refused leave names the character; a cancel goes back to the top.
TEST_F(MenuGuestTest, ARefusedLeaveNamesTheCharacterAndACancelReturnsToTheTop) {
    // Mark -1 refuses character 7. Unlike the refusal for a full party, message 8 needs the name,
    // so the character word must hold 7.
    list_kind = 1, list_mark = -1;
    u32 w = work(16, 0);
    run(M.MNMF_InnGuestLeaveState, {w});
    EXPECT_EQ(shown(), (std::vector<s32>{8}));
    EXPECT_EQ(msg_flags(), (std::vector<s64>{0x20600000}));
    EXPECT_EQ(rd32(c, global(M, M.MNMF_MsgInsertPilot_InnGuestLeaveState_hi)), 7u);
    EXPECT_EQ(W::step.get(c, w), 3);

    // Kind 2 from the poll is the cancel. The inn's states 15 and 16 return to 11, the hall's 19
    // and 20 to 17, each with result 0 in the same frame.
    for (auto [state, s, top] : {std::tuple{&M.MNMF_InnGuestLeaveState, 16, 11}, std::tuple{&M.MNMF_GuestHallLeaveState, 20, 17},
                                 std::tuple{&M.MNMF_InnGuestJoinState, 15, 11}, std::tuple{&M.MNMF_GuestHallJoinState, 19, 17}}) {
        calls.clear();
        list_kind = 2;
        u32 w2 = work((s16)s, 0);
        EXPECT_EQ(run(*state, {w2}), 0) << s;
        EXPECT_EQ(calls_to(close).size(), 1u) << s;
        EXPECT_EQ(firsts(disp), (std::vector<s64>{1}));
        EXPECT_EQ(W::state.get(c, w2), top);
    }
    // The inn's leave knows steps 0-3 only.
    calls.clear();
    // The work is the refused one from the start of the test. Step 4 exists for the hall's leave,
    // where it waits for the models, but here it must return 1 and call nothing.
    W::step.set(c, w, 4);
    EXPECT_EQ(run(M.MNMF_InnGuestLeaveState, {w}), 1);
    EXPECT_TRUE(calls.empty());
}

// The status button shows the character's status window in the list's
// place until the player closes it.
TEST_F(MenuGuestTest, TheStatusViewHidesTheListUntilItsWindowCloses) {
    u32 open = callee("TMENU_StatusWinOpen"), shut = callee("TMENU_StatusWinClose");
    s32 closed = 0;
    // The frame routine returns 1 whether the window is open or closing, so the state has to go by
    // the result kind: 2 means the player closed it.
    fake(at(M.MNMF_StatusWinFrame), [&](EeCtx* c) {
        if (closed) W::resultKind.set(c, arg(c, 0), 2);
        ret(c, 1);
    });
    list_kind = 3;
    u32 w = work(19, 0);
    run(M.MNMF_GuestHallJoinState, {w});
    ASSERT_EQ(calls_to(open).size(), 1u);
    EXPECT_EQ(calls_to(open)[0].a[0], 7u);
    EXPECT_EQ(calls_to(at(M.MNMF_MemberListOff))[0].a[1], 1u);
    EXPECT_EQ(W::flags.get(c, w), 0x100);
    EXPECT_EQ(calls_to(at(M.msg_off)).size(), 1u);
    EXPECT_EQ(W::step.get(c, w), 1);
    // Sets a kind other than 2 by hand, so the next frame must leave the window open.
    W::resultKind.set(c, w, 3);
    run(M.MNMF_GuestHallJoinState, {w});
    EXPECT_TRUE(calls_to(shut).empty());
    closed = 1;
    run(M.MNMF_GuestHallJoinState, {w});
    EXPECT_EQ(calls_to(shut).size(), 1u);
    EXPECT_EQ(W::flags.get(c, w), 0);
    EXPECT_EQ(shown(), (std::vector<s32>{3}));
    EXPECT_EQ(W::step.get(c, w), 0);
}

// Entry 1 is the one that opens nothing: state 17 stays and no entry is marked as used.
TEST_F(MenuGuestTest, TheGuestHallsEntriesOpenSavingJoiningAndLeaving) {
    u32 members = callee("MemberList_Open");
    struct Case {
        u32 entry;
        std::vector<s32> msgs;
        s16 state;
        s64 list;  // the member list's mode, -1 none
    };
    const Case cases[] = {{2, {}, 18, -1}, {3, {3}, 19, 0}, {4, {6}, 20, 1}, {1, {}, 17, -1}};
    for (const Case& k : cases) {
        calls.clear();
        u32 w = work(17, 4);
        run(M.MNMF_GuestHallEntryOpen, {w, k.entry});
        EXPECT_EQ(shown(), k.msgs) << k.entry;
        EXPECT_EQ(W::state.get(c, w), k.state);
        // The used entries are a bit mask: entry 3 gives 1 << 3 = 8 and entry 4 gives 16.
        EXPECT_EQ(W::usedEntries.get(c, w), k.state == 17 ? 0 : 1 << k.entry);
        EXPECT_EQ(firsts(members), k.list < 0 ? std::vector<s64>{} : std::vector<s64>{k.list});
        EXPECT_EQ(firsts(addr_of::SWEF_FadeOut), k.entry == 2 ? std::vector<s64>{48} : std::vector<s64>{});
    }
}

// The log is not cleared between the calls, so later expectations include the earlier ones: button
// modes 2, 1 are PilotListOff followed by PilotListOn.
TEST_F(GuestHelpersTest, TheListHelpersAndThePartyChanges) {
    u32 mdisp = callee("MemberList_Disp"), msus = callee("MemberList_Suspend"), mmode = callee("MemberList_ButtonMode");
    u32 psus = callee("PilotList_Suspend"), pmode = callee("PilotList_ButtonMode");
    callee("PilotList_Disp");
    run(M.MNMF_MemberListOff, {0u, 0u});
    EXPECT_EQ(firsts(mdisp), (std::vector<s64>{0}));
    // The second argument asks for the suspend. It is 0 here, while the status view passes 1.
    EXPECT_TRUE(calls_to(msus).empty());
    EXPECT_EQ(firsts(mmode), (std::vector<s64>{2}));
    run(M.MNMF_PilotListOff, {0u, 0u});
    EXPECT_EQ(firsts(psus), (std::vector<s64>{0}));  // always resumed
    run(M.MNMF_PilotListOn, {0u});
    EXPECT_EQ(firsts(pmode), (std::vector<s64>{2, 1}));

    u32 join = callee("party-join service"), leave = callee("party-leave service");
    // Returns 4 only when the two pointers it receives lie 16 bytes apart, so a wrong buffer shows
    // up as -9. The join must pass the 4 on as its own result.
    fake(at(M.TownNaibu_MakeGuestAddList), [](EeCtx* c) { ret(c, arg(c, 1) - arg(c, 0) == 16 ? 4 : -9); });
    // The upper half of the argument must be dropped: 0xFFFF0007 reaches the service as character
    // 7, and 0xFFFF0009 below as 9.
    EXPECT_EQ(run(M.MNMF_GuestJoin, {0xFFFF0007u}), 4);
    ASSERT_EQ(calls_to(join).size(), 1u);
    EXPECT_EQ(calls_to(join)[0].a[0], 7u);
    EXPECT_EQ(calls_to(join)[0].a[1], 1u);
    run(M.MNMF_GuestLeave, {0xFFFF0009u});
    ASSERT_EQ(calls_to(leave).size(), 1u);
    EXPECT_EQ(calls_to(leave)[0].a[0], 9u);
    EXPECT_EQ(calls_to(leave)[0].a[1], 1u);
    // The sign has to survive: 0xFFFFFFF2 comes back as -14, not as a large positive number.
    EXPECT_EQ(run(M.MNMF_StatusCharNo, {0xFFFFFFF2u}), -14);
}

}  // namespace

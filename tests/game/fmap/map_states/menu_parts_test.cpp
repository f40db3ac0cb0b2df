/*
 * Drives the parts change state and the unit list poll it starts from, over the hangar fakes. The
 * poll turns pad and list answers into a kind and value in the work record, and the state's steps
 * go on from there: unit, slot, part, check, change, and the way back with its message and model
 * reload. Tests enter the state at a chosen step and compare the step it leaves with, along with
 * the calls made and the fields written. The work record is shared within a test, so fields are
 * reset where a leftover would count.
 */
#include <gtest/gtest.h>

#include "hangar_fixture.h"

namespace {
using W = MNMF_MapMenuWork;

class PartsTest : public HangarFixture {
protected:
    u32 w = 0;
    // A fatal assertion in the base SetUp leaves just that function, so it has to be checked here
    // before the work record is touched. Message base 300 makes the list's messages 304 and 305.
    void SetUp() override {
        HangarFixture::SetUp();
        if (HasFatalFailure()) return;
        w = menu_work();
        W::msgBase.set(c, w, 300);
    }
    void table(const MapStateLayout& L) {
        // Thirteen entries, for steps 0 to 12.
        state_table(L, L.MNMF_PartsChangeState_table,
                    {&L.MNMF_PartsChangeState_40, &L.MNMF_PartsChangeState_14c, &L.MNMF_PartsChangeState_1b4,
                     &L.MNMF_PartsChangeState_268, &L.MNMF_PartsChangeState_284, &L.MNMF_PartsChangeState_3c0,
                     &L.MNMF_PartsChangeState_50c, &L.MNMF_PartsChangeState_59c, &L.MNMF_PartsChangeState_5d0,
                     &L.MNMF_PartsChangeState_608, &L.MNMF_PartsChangeState_694, &L.MNMF_PartsChangeState_6b4,
                     &L.MNMF_PartsChangeState_118});
    }
    // Sets the step before running, so a test can enter anywhere and need not play the steps
    // before it.
    s16 step(const MapStateLayout& L, u16 from) {
        W::step.set(c, w, (s16)from);
        run_in(L, L.MNMF_PartsChangeState, {w});
        return W::step.get(c, w);
    }
    // A poll of the work record that answers kind and value.
    void poll(const MapStateLayout& L, const Off& row, s32 kind, s32 value) {
        on(L, row, [=](EeCtx* c) {
            W::resultKind.set(c, arg(c, 0), kind), W::resultValue.set(c, arg(c, 0), value), ret(c, 1);
        });
    }
};

TEST_F(PartsTest, TheUnitListPollReportsTheStatusButtonFirstThenTheListsEnd) {
    // The pad is looked at first: 0x10 gives kind 3 although the list is still running. Otherwise
    // a sata of 2 ends the list and button 1 means chosen, 0 cancelled, another one kind -1.
    // `choosable` starts as 7 so that a write can be seen: it becomes 0 or -1 for a chosen unit
    // and stays 7 in the other rows.
    struct Case {
        u16 pad;
        s32 sata, button, select;
        s32 result, kind, value, choosable;
    } cases[] = {
        {0x10, 0, 0, 0, 1, 3, ~2, 7},  // the status button, whatever the list does
        {0, 1, 1, 1, 0, 0, 0, 7},      // the list runs on
        {0, 2, 1, 1, 1, 1, ~2, 0},
        {0, 2, 1, 0, 1, 1, ~2, -1},
        {0, 2, 0, 1, 1, 2, 0, 7},
        {0, 2, 4, 1, 1, -1, 0, 7},
    };
    quiet(M);
    // Menu kind 1's description row; entry 2 of its numbers is 77.
    u32 rows = global(M, M.MNMF_TopMenuHelpRow_VrekListPoll_hi), numbers = rows + 0x100;
    // Rows are 8 bytes and numbers 2 bytes, so menu kind 1 reads its pointer at offset 8 and entry
    // 2 its number at offset 4.
    wr32(c, rows + 8, numbers);
    wr16(c, numbers + 4, 77);
    u32 help = hook(M, M.MNMF_VrekListPoll_Description_jal);
    for (const Case& k : cases) {
        wr16(c, global(M, M.MNMF_PadButtons_VrekListPoll_hi), k.pad);
        answer(M, M.hangar_VREKList_GetSata_jal, k.sata);
        answer(M, M.hangar_VREKList_GetPressButton_jal, k.button);
        answer(M, M.hangar_VREKList_IsSelect_jal, k.select);
        answer(M, M.hangar_VREKList_GetVREKNo_jal, ~2);
        // Hides the fixture's `w` on purpose of the row: the poll is run and checked on this
        // record.
        u32 w = menu_work();
        W::menuKind.set(c, w, 1), W::entry.set(c, w, 2), W::choosable.set(c, w, 7);
        calls.clear();
        EXPECT_EQ(run_in(M, M.MNMF_VrekListPoll, {w}), k.result) << k.pad << k.sata << k.button;
        EXPECT_EQ(W::resultKind.get(c, w), k.kind) << k.pad << k.sata << k.button;
        EXPECT_EQ(W::resultValue.get(c, w), k.value) << k.pad << k.sata << k.button;
        EXPECT_EQ(W::choosable.get(c, w), k.choosable) << k.select;
        // The description is shown once per poll in every row, also when the status button cuts in
        // or the list has ended.
        ASSERT_EQ(calls_to(help).size(), 1u);
        EXPECT_EQ(calls_to(help)[0].a[0], 77u);
        EXPECT_EQ(calls_to(addr_of::SNDDRV_StartSound).size(), k.pad ? 1u : 0u);
    }
}

// A part the check lets through but the change refuses: 31 (pieces to
// take off) is carried out forced once its window closes; 32 and 33 would
// leave pieces on a part that is gone and are only shown, so the parts
// list comes back without a change. The check's own refusals never reach
// the change.
TEST_F(PartsTest, OnlyARefusalThatTakesPiecesOffIsForcedAfterItsWindow) {
    // -1 means no objection, both from the check and from the change; another number is the
    // message to show.
    struct Case {
        s32 check, change;
        bool forced;
    } cases[] = {{-1, 31, true}, {-1, 32, false}, {-1, 33, false}, {25, -1, false}, {30, -1, false}};
    for (const Case& k : cases) {
        quiet(TM);
        table(TM);
        W::unit.set(c, w, 3), W::slot.set(c, w, 5);
        poll(TM, TM.MNMF_PartsListPoll, 1, 210);
        answer(TM, TM.MNMF_PartsHenkoChk, k.check);
        // Collects the seventh argument of each change, the force flag. The first call answers
        // with the row's refusal and a later one with -1, so a forced change succeeds.
        std::vector<u32> forces;
        on(TM, TM.MNMF_PartsHenko, [&](EeCtx* c) {
            forces.push_back((u32)arg(c, 6));
            ret(c, forces.size() == 1 ? k.change : -1);
        });
        u32 open = hook(TM, TM.MNMF_PartsChangeState_MsgListOpen_2_jal);
        EXPECT_EQ(step(TM, 5), 6) << k.check << " " << k.change;
        EXPECT_EQ(W::partItem.get(c, w), 210);
        // The message comes from whichever of the two refused: {-1, 31} shows 31, {25, -1} shows
        // 25 and does not get as far as the change.
        s32 shown_msg = k.check == -1 ? k.change : k.check;
        EXPECT_EQ(W::checkMsg.get(c, w), shown_msg);
        ASSERT_EQ(calls_to(open).size(), 1u);
        EXPECT_EQ((s32)calls_to(open)[0].a[0], shown_msg);
        window_state(TM, TM.MNMF_PartsChangeState_MsgListStat_2_jal, 2);
        // Closing the window leads to the slots (4) after a forced change and back to the parts
        // list (5) otherwise.
        EXPECT_EQ(step(TM, 6), k.forced ? 4 : 5) << k.change;
        // The expected flags are {0, 1} for 31, {0} for 32 and 33, and an empty list where the
        // check refused.
        std::vector<u32> want;
        if (k.check == -1) want.push_back(0);
        if (k.forced) want.push_back(1);
        EXPECT_EQ(forces, want)
            << k.change;
        EXPECT_EQ(got(TM, TM.hangar_VREKDispWindow_Refresh_jal).size(), k.forced ? 1u : 0u);
        // Bit 2 is set as soon as the change has been tried, so 32 and 33 mark the visit too
        // although no part changed.
        EXPECT_EQ((W::usedEntries.get(c, w) & 2) != 0, k.check == -1);
        // Cleared by hand, as the next row uses the same work record.
        W::usedEntries.set(c, w, 0);
        calls.clear();
    }
}

// An accepted part goes from step 5 straight to 4 with one change, a refresh of the unit and the
// list closed. The loop then tries the two ways out without a part: a choice with item -1 and a
// cancel. Both close the list before the check is asked.
TEST_F(PartsTest, AnInstalledPartRefreshesTheUnitAndANegativeItemClosesTheList) {
    quiet(M);
    table(M);
    poll(M, M.MNMF_PartsListPoll, 1, 210);
    answer(M, M.MNMF_PartsHenkoChk, -1);
    answer(M, M.MNMF_PartsHenko, -1);
    EXPECT_EQ(step(M, 5), 4);
    EXPECT_EQ(got(M, M.MNMF_PartsHenko).size(), 1u);
    EXPECT_EQ(got(M, M.hangar_VREKDispWindow_Refresh_jal).size(), 1u);
    EXPECT_EQ(got(M, M.hangar_PartsList_Close_jal).size(), 1u);
    for (s32 value : {-1, 0}) {
        calls.clear();
        poll(M, M.MNMF_PartsListPoll, value < 0 ? 1 : 2, value);
        EXPECT_EQ(step(M, 5), 4);
        EXPECT_TRUE(got(M, M.MNMF_PartsHenkoChk).empty());
        EXPECT_EQ(got(M, M.hangar_PartsList_Close_jal).size(), 1u);
    }
}

TEST_F(PartsTest, TheSlotHelpIsSixtyForTheInternalSlotsAndCountsOnFromThere) {
    quiet(BM);
    table(BM);
    // Slots 0 to 3 share text 60; from slot 4 on it is 60 + slot - 3, so slot 8 gives 65.
    const s32 want[9] = {60, 60, 60, 60, 61, 62, 63, 64, 65};
    for (s32 slot = 0; slot < 9; slot++) {
        u32 help = hook(BM, BM.MNMF_PartsChangeState_Description_2_jal);
        // The poll hands the slot back in the second word of the record it is given.
        hook(BM, BM.MNMF_PartsChangeState_InfoWinPoll_jal, [slot](EeCtx* c) { wr32(c, arg(c, 0) + 4, (u32)slot); });
        EXPECT_EQ(step(BM, 4), 4);
        EXPECT_EQ(calls_to(help)[0].a[0], (u32)want[slot]) << slot;
    }
}

// Leaving the parts screen: on a map that shows the units' models they
// were freed on the way in and the list waits for their reload; elsewhere
// nothing is freed or reloaded.
TEST_F(PartsTest, TheModelsAreFreedAndReloadedOnlyOnAMapThatShowsThem) {
    // Mode 2 is the map that shows the models. Both modes go through the same steps, which differ
    // in whether models are freed and reloaded and whether step 9 waits.
    for (u16 mode : {2, 1}) {
        quiet(M);
        table(M);
        W::mode.set(c, w, mode);
        W::usedEntries.set(c, w, 2);  // a part was changed this visit
        shown.clear();
        EXPECT_EQ(step(M, 2), 3);
        EXPECT_EQ(got(M, M.FMAP_VrekFree).size(), mode == 2 ? 1u : 0u);
        EXPECT_EQ(step(M, 7), 8);
        EXPECT_EQ(step(M, 8), 9);
        EXPECT_EQ(got(M, M.FMAP_VrekReload).size(), mode == 2 ? 1u : 0u);
        // In mode 2 step 9 repeats until the reload check answers 1; in mode 1 it goes on at once,
        // although that check has not been answered yet.
        EXPECT_EQ(step(M, 9), mode == 2 ? 9 : 10) << mode;
        answer(M, M.FMAP_chkVrekReloadIsEnd, 1);
        EXPECT_EQ(step(M, 9), 10);
        EXPECT_EQ(W::modelReload.get(c, w), 0);
        // 300 + 5, because bit 2 of usedEntries says a part was changed. Without that bit the list
        // comes back with 304, as in the status test.
        EXPECT_EQ(shown.back(), 305u);
        calls.clear();
    }
}

TEST_F(PartsTest, TheStatusButtonOpensTheUnitsStatusAndClosingItReturnsToTheList) {
    quiet(M);
    table(M);
    // Kind 3 is the status button. The encoded unit number ~1 is passed on to the status window
    // unchanged.
    poll(M, M.MNMF_VrekListPoll, 3, ~1);
    EXPECT_EQ(step(M, 0), 1);
    EXPECT_EQ((s32)got(M, M.hangar_TMENU_StatusWinOpen_jal)[0].a[0], ~1);
    EXPECT_EQ(got(M, M.MNMF_VrekListOff).size(), 1u);
    poll(M, M.MNMF_StatusWinFrame, 2, 0);
    EXPECT_EQ(step(M, 1), 0);
    EXPECT_EQ(got(M, M.hangar_TMENU_StatusWinClose_jal).size(), 1u);
    EXPECT_EQ(shown.back(), 304u);
}

TEST_F(PartsTest, TheSetUpRunsOnlyOnAYesAndEitherAnswerReturnsToTheSlots) {
    for (s32 answer_kind : {1, 2}) {
        // A new work record per answer, or the sound left by the yes would still be there for the
        // no.
        w = menu_work();
        quiet(M);
        table(M);
        on(M, M.MNMF_AutoSetParts);
        window_state(M, M.MNMF_PartsChangeState_AutoAskStat_jal, answer_kind);
        EXPECT_EQ(step(M, 11), 4);
        EXPECT_EQ(got(M, M.MNMF_AutoSetParts).size(), answer_kind == 1 ? 1u : 0u);
        // A yes leaves sound 256 in the work record with a delay of 6 rather than having it
        // checked as an immediate call; a no leaves both at 0.
        EXPECT_EQ(W::soundDelay.get(c, w), answer_kind == 1 ? 6 : 0);
        EXPECT_EQ(W::sound.get(c, w), answer_kind == 1 ? 256 : 0);
        calls.clear();
    }
    // One past the last of the thirteen entries: the answer is 1 and nothing is called.
    W::step.set(c, w, 13);
    calls.clear();
    EXPECT_EQ(run_in(M, M.MNMF_PartsChangeState, {w}), 1);
    EXPECT_TRUE(calls.empty());
}

}  // namespace

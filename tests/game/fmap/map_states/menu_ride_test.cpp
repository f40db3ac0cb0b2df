/*
 * Exercises the change of a pilot's unit: the checks for base parts and counted pieces, the
 * exchange itself, and the state that leads from pilot list to unit list, question, change and
 * closing message. A fixture call sets up the pilot, the chosen unit and the battle slots of both;
 * the state is then entered at a given step and judged by the step it leaves, the messages shown
 * and the exchanges logged. Unit numbers below zero are complements of stock indexes throughout.
 */
#include <gtest/gtest.h>

#include "hangar_fixture.h"

namespace {
using W = MNMF_MapMenuWork;

class RideTest : public HangarFixture {
protected:
    u32 w = 0;
    void SetUp() override {
        HangarFixture::SetUp();
        if (HasFatalFailure()) return;
        w = menu_work();
        W::msgBase.set(c, w, 100);
    }
    // Has to run before a test adds its own units and pieces, which refer to the items defined
    // here. The table has eight entries, for steps 0 to 7.
    void flow(const MapStateLayout& L) {
        quiet(L);
        parts_list_fake(L);
        state_table(L, L.MNMF_RideChangeState_table,
                    {&L.MNMF_RideChangeState_3c, &L.MNMF_RideChangeState_180, &L.MNMF_RideChangeState_20c,
                     &L.MNMF_RideChangeState_450, &L.MNMF_RideChangeState_4ac, &L.MNMF_RideChangeState_4f8,
                     &L.MNMF_RideChangeState_144, &L.MNMF_RideChangeState_414});
        // Base parts: items 201-203 are kinds 1-3; 400 a counted piece.
        part(201, 1, 1, 10), part(202, 2, 2, 10), part(203, 3, 3, 10);
        equipment(400, 1, 0, 1);
    }
    s16 step(const MapStateLayout& L, u16 from) {
        W::step.set(c, w, (s16)from);
        run_in(L, L.MNMF_RideChangeState, {w});
        return W::step.get(c, w);
    }
    void poll(const MapStateLayout& L, const Off& row, s32 kind, s32 value) {
        on(L, row, [=](EeCtx* c) {
            W::resultKind.set(c, arg(c, 0), kind), W::resultValue.set(c, arg(c, 0), value), ret(c, 1);
        });
    }
    // Pilot `p` (battle slot `p_slot`) chooses unit `u` (its character in `u_slot`).
    void choose(const MapStateLayout& L, s16 p, s32 p_slot, s16 u, s32 u_slot) {
        W::chara.set(c, w, p);
        // Answers the battle slot for the pilot and for the chosen unit's character. A negative
        // number is a stocked unit without a character, so it gets -1 before the comparison with
        // `u`, and so does anyone else.
        on(L, L.MNMF_GetCharaSlot, [=](EeCtx* c) {
            s32 ch = (s32)arg(c, 0);
            ret(c, ch < 0 ? -1 : ch == p ? p_slot : ch == u ? u_slot : -1);
        });
        poll(L, L.MNMF_VrekListPoll, 1, u);
    }
    std::vector<FakeCall> changes(const MapStateLayout& L) { return got(L, L.TownNaibu_VrekNorikae); }
};

TEST_F(RideTest, TheUnitChecksAndTheExchangesArguments) {
    flow(M);
    // All three base kinds have to be there, in whatever order and place after the first word: the
    // second row has them reversed in words 6 to 8 and passes. The first word does not count, so
    // {203, 201, 202} fails although 203 is in it.
    struct Base {
        std::initializer_list<u16> words;
        s32 want;
    } bases[] = {{{100, 201, 202, 203}, -1}, {{100, NONE, NONE, NONE, NONE, NONE, 203, 202, 201}, -1},
                 {{100, 201, 202}, 0}, {{203, 201, 202}, 0}};
    for (const Base& b : bases) {
        unit(~2, b.words);
        EXPECT_EQ(run_in(M, M.MNMF_HasBaseParts, {(u32)~2}), b.want);
    }
    // Items 612 and 401 are on the unit and still do not count; the answer turns to 1 when 400
    // joins them.
    equipment(401, 2, 5, 1);
    piece(4, 0, 1, 612), piece(4, 3, 1, 401);
    EXPECT_EQ(run_in(M, M.MNMF_HasSobiPiece, {4}), 0);
    piece(4, 5, 1, 400);
    EXPECT_EQ(run_in(M, M.MNMF_HasSobiPiece, {4}), 1);

    // The number is split into a flag and an index: 5 becomes (0, 5) and ~7 becomes (1, 7). The
    // return value is that same flag.
    EXPECT_EQ(run_in(M, M.MNMF_DoRideChange, {2, 5}), 0);
    EXPECT_EQ(run_in(M, M.MNMF_DoRideChange, {2, (u32)~7}), 1);
    auto x = changes(M);
    ASSERT_EQ(x.size(), 2u);
    EXPECT_EQ((std::vector<u64>{x[0].a[0], x[0].a[1], x[0].a[2]}), (std::vector<u64>{2, 0, 5}));
    EXPECT_EQ((std::vector<u64>{x[1].a[0], x[1].a[1], x[1].a[2]}), (std::vector<u64>{2, 1, 7}));
}

// A stocked unit asks first only when the pilot's unit carries a counted
// piece; another character's unit never asks.
TEST_F(RideTest, OnlyAStockedUnitForAPilotWithPiecesAsksFirst) {
    // The third row has pieces but an ordinary unit, which shows that both conditions are needed
    // for the question.
    struct Case {
        s16 unit;
        bool pieces, asks;
    } cases[] = {{~3, false, false}, {~3, true, true}, {5, true, false}};
    for (const Case& k : cases) {
        w = menu_work();
        W::msgBase.set(c, w, 100);
        flow(M);
        unit(k.unit, {100, 201, 202, 203});
        piece(2, 0, 1, k.pieces ? 400 : NONE);
        choose(M, 2, 1, k.unit, 2);
        u32 ask = hook(M, M.MNMF_RideChangeState_AskOpen_jal);
        // Step 4 is the question, step 3 the closing message after a change made at once.
        EXPECT_EQ(step(M, 2), k.asks ? 4 : 3) << k.unit << k.pieces;
        EXPECT_EQ(calls_to(ask).size(), k.asks ? 1u : 0u);
        EXPECT_EQ(changes(M).size(), k.asks ? 0u : 1u);
        if (!k.asks) {
            EXPECT_EQ(shown.back(), 113u);
            answer(M, M.get_status, 0);
            EXPECT_EQ(step(M, 3), 0);
            EXPECT_EQ(shown.back(), 111u);  // the pilot list after a change
        }
        calls.clear();
        shown.clear();
    }
}

TEST_F(RideTest, AnsweringNoToTheQuestionChangesNothingAndYesChanges) {
    flow(M);
    unit(~3, {100, 201, 202, 203});
    piece(2, 0, 1, 400);
    choose(M, 2, 1, ~3, -1);
    // The question gets a pointer to its words: the encoded unit number first, then 0xFFFF.
    std::vector<s32> words;
    hook(M, M.MNMF_RideChangeState_AskOpen_jal, [&](EeCtx* c) {
        words = {(s32)rd32(c, arg(c, 1)), (s32)rd32(c, arg(c, 1) + 4)};
    });
    EXPECT_EQ(step(M, 2), 4);
    EXPECT_EQ(words, (std::vector<s32>{~3, 0xFFFF}));
    // Window state 2 is a no and returns to the unit list, 1 is a yes. Step 4 can be entered twice
    // because `step` sets it each time.
    window_state(M, M.MNMF_RideChangeState_AskStat_jal, 2);
    EXPECT_EQ(step(M, 4), 2);
    EXPECT_TRUE(changes(M).empty());
    window_state(M, M.MNMF_RideChangeState_AskStat_jal, 1);
    EXPECT_EQ(step(M, 4), 3);
    EXPECT_EQ(changes(M).size(), 1u);
}

TEST_F(RideTest, AUnitWithoutItsBasePartsIsRefusedAndTheUnitListComesBack) {
    flow(M);
    // Kind 2 is missing, as item 202 is not fitted. The refusal shows 100 + 14 and, unlike a
    // change, leads back to the unit list (step 2) and not to the pilots.
    unit(6, {100, 201, 203});
    choose(M, 2, 1, 6, 3);
    EXPECT_EQ(step(M, 2), 3);
    EXPECT_EQ(shown.back(), 114u);
    EXPECT_TRUE(changes(M).empty());
    answer(M, M.get_status, 1);
    EXPECT_EQ(step(M, 3), 3);  // the message is still up
    answer(M, M.get_status, 0);
    EXPECT_EQ(step(M, 3), 2);
    EXPECT_EQ(shown.back(), 112u);
}

// The leading character's unit changing on a map that shows the models:
// the closing message waits for the reload, and the lists are refreshed
// then; the module variables hold the pilot and the message offset.
TEST_F(RideTest, AChangeInvolvingTheLeaderWaitsForTheModelReloadInModeTwo) {
    // Battle slot 0 makes pilot 4 the leader. In mode 0 nothing is reloaded and the pilot list is
    // refreshed at once; in mode 2 the refresh is still outstanding after step 2. Step 5 waits for
    // the reload check in both.
    for (u16 mode : {2, 0}) {
        w = menu_work();
        W::msgBase.set(c, w, 100);
        W::mode.set(c, w, mode);
        flow(M);
        unit(~1, {100, 201, 202, 203});
        choose(M, 4, 0, ~1, -1);
        EXPECT_EQ(step(M, 2), 5);
        EXPECT_EQ(W::modelReload.get(c, w), 1);
        EXPECT_EQ(got(M, M.FMAP_VrekReload).size(), mode == 2 ? 1u : 0u);
        EXPECT_EQ(got(M, M.hangar_PilotList_Refresh_jal).size(), mode == 2 ? 0u : 1u);
        u32 pilot = global(M, M.MNMF_RidePilot_hi);
        EXPECT_EQ(rd32(c, pilot), 4u);
        EXPECT_EQ(rd32(c, pilot + 4), 4u);
        // Just the offset 13 is kept while waiting; the message base is added when it is shown,
        // giving 113.
        EXPECT_EQ(rd32(c, global(M, M.MNMF_RideEndMsg_hi)), 13u);
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(step(M, 5), 5);
        answer(M, M.FMAP_chkVrekReloadIsEnd, 1);
        EXPECT_EQ(step(M, 5), 3);
        EXPECT_EQ(shown.back(), 113u);
        EXPECT_EQ(W::modelReload.get(c, w), 0);
        calls.clear();
        shown.clear();
    }
}

TEST_F(RideTest, TheStatusWindowReturnsToTheListItWasOpenedFrom) {
    flow(M);
    poll(M, M.MNMF_VrekListPoll, 3, 5);
    poll(M, M.MNMF_StatusWinFrame, 2, 0);
    EXPECT_EQ(step(M, 2), 1);
    // Bit 0x800 remembers that the status window was opened from the unit list. Closing it goes
    // back to step 2 and clears the bit; opened from the pilot list, it goes back to step 0.
    EXPECT_EQ(W::flags.get(c, w) & 0x800, 0x800);
    EXPECT_EQ(step(M, 1), 2);
    EXPECT_EQ(shown.back(), 112u);
    EXPECT_EQ(W::flags.get(c, w), 0);

    poll(M, M.MNMF_PilotListPoll, 3, 4);
    // The pilot's number 4 is translated first, and the window is opened with the translated 9.
    answer(M, M.MNMF_StatusCharNo, 9);
    EXPECT_EQ(step(M, 0), 1);
    EXPECT_EQ(got(M, M.hangar_TMENU_StatusWinOpen_jal).back().a[0], 9u);
    EXPECT_EQ(step(M, 1), 0);
    EXPECT_EQ(shown.back(), 110u);
    // Past the eight entries: the answer is 1 with no call made.
    W::step.set(c, w, 8);
    calls.clear();
    EXPECT_EQ(run_in(M, M.MNMF_RideChangeState, {w}), 1);
    EXPECT_TRUE(calls.empty());
}

}  // namespace

/*
 * Walks the unit renaming state through its five steps over the hangar fakes. One path fades out,
 * runs the name entry and comes back to the list; the other shows a message when the unit's name
 * may not change. The step stays in the work record between calls, so each call goes on where the
 * last one ended.
 */
#include <gtest/gtest.h>

#include "hangar_fixture.h"

namespace {
using W = MNMF_MapMenuWork;

class NameTest : public HangarFixture {
protected:
    u32 w = 0;
    void flow(const MapStateLayout& L) {
        quiet(L);
        state_table(L, L.MNMF_UnitNameState_table,
                    {&L.MNMF_UnitNameState_40, &L.MNMF_UnitNameState_15c, &L.MNMF_UnitNameState_1c0,
                     &L.MNMF_UnitNameState_20c, &L.MNMF_UnitNameState_120});
        w = menu_work();
        W::msgBase.set(c, w, 700);
    }
    // Does not set a step first: the calls of a test form one sequence and their order matters.
    s16 step(const MapStateLayout& L) {
        run_in(L, L.MNMF_UnitNameState, {w});
        return W::step.get(c, w);
    }
    // `choosable` is 0 for a unit that may be renamed and -1 for one that may not.
    void poll(const MapStateLayout& L, s32 kind, s32 value, s32 choosable) {
        on(L, L.MNMF_VrekListPoll, [=](EeCtx* c) {
            u32 w = arg(c, 0);
            W::resultKind.set(c, w, kind), W::resultValue.set(c, w, value), W::choosable.set(c, w, choosable);
            ret(c, 1);
        });
    }
    // The fade calls in the order they came.
    std::vector<u32> fade_calls() {
        // Filtered from the common log, so the order across the three routines is kept, which
        // separate lookups would lose.
        std::vector<u32> v;
        for (const FakeCall& k : calls)
            if (k.addr == addr_of::SWEF_FadeCancel || k.addr == addr_of::SWEF_FadeOut || k.addr == addr_of::SWEF_FadeIn)
                v.push_back(k.addr);
        return v;
    }
};

// The fade is cancelled before it starts and again once it has finished;
// the field stays hidden until the entry ends, which counts as a name
// entry made whether the name changed or not.
TEST_F(NameTest, TheEntryRunsBetweenTwoFadeCancelsAndAlwaysCountsAsMade) {
    flow(M);
    poll(M, 1, ~4, 0);
    EXPECT_EQ(step(M), 2);
    EXPECT_EQ(fade_calls(), (std::vector<u32>{addr_of::SWEF_FadeCancel, addr_of::SWEF_FadeOut}));
    fade_busy = true;
    EXPECT_EQ(step(M), 2);
    EXPECT_TRUE(got(M, M.INPUTVREKNAME_Start).empty());
    fade_busy = false;
    calls.clear();
    EXPECT_EQ(step(M), 3);
    EXPECT_EQ(fade_calls(), (std::vector<u32>{addr_of::SWEF_FadeCancel}));
    ASSERT_EQ(got(M, M.INPUTVREKNAME_Start).size(), 1u);
    // Stocked unit 4 reaches the name entry still as its complement.
    EXPECT_EQ((s32)got(M, M.INPUTVREKNAME_Start)[0].a[0], ~4);
    EXPECT_EQ(got(M, M.FMAP_TaskDispOff).size(), 1u);
    EXPECT_EQ(step(M), 3);
    EXPECT_TRUE(got(M, M.FMAP_TaskDispOn).empty());
    answer(M, M.INPUTVREKNAME_IsEnd, 1);
    EXPECT_EQ(step(M), 0);
    EXPECT_EQ(got(M, M.FMAP_TaskDispOn).size(), 1u);
    EXPECT_EQ(W::usedEntries.get(c, w) & 8, 8);
    // Message base 700 plus 9.
    EXPECT_EQ(shown.back(), 709u);
}

// A choosable of -1 leads to step 4 with message 39 instead of the fade; once that window is done
// the list is back at step 0.
TEST_F(NameTest, AUnitWhoseNameMayNotChangeIsNamedAndNothingFades) {
    flow(TM);
    poll(TM, 1, 3, -1);
    u32 open = hook(TM, TM.MNMF_UnitNameState_MsgListOpen_jal);
    EXPECT_EQ(step(TM), 4);
    EXPECT_EQ(calls_to(open)[0].a[0], 39u);
    EXPECT_TRUE(fade_calls().empty());
    window_state(TM, TM.MNMF_UnitNameState_MsgListStat_jal, 1);
    EXPECT_EQ(step(TM), 0);
    // The table ends at step 4, so 5 answers 1 without a call.
    W::step.set(c, w, 5);
    calls.clear();
    EXPECT_EQ(run_in(TM, TM.MNMF_UnitNameState, {w}), 1);
    EXPECT_TRUE(calls.empty());
}

}  // namespace

/*
 * Checks the top menus of the hangar (state 2), the inn (state 11) and the guest hall (state 17),
 * together with the openers behind the hangar's and the inn's entries. Each menu walks through its
 * steps in a work record: open or reopen, wait out a countdown, wake, poll, then either open an
 * entry or say goodbye and go to state 1. The tests call these functions directly, one call
 * standing for one frame, and read the recorded calls, messages and record fields afterwards.
 * Recorded calls add up within a test unless `calls` is cleared.
 */
#include <gtest/gtest.h>

#include <vector>

#include "menu_facility_fixture.h"

namespace {

class MenuTopTest : public MenuFacilityFixture {
protected:
    void SetUp() override {
        MenuFacilityFixture::SetUp();
        // A fatal assertion only returns from the function it is in, so a failure in the base
        // SetUp has to be tested for here before the tables are written.
        if (HasFatalFailure()) return;
        jump_table(M, M.MNMF_HangarTopTable_hi,
                   {&M.MNMF_HangarTop_44, &M.MNMF_HangarTop_6c, &M.MNMF_HangarTop_fc, &M.MNMF_HangarTop_110,
                    &M.MNMF_HangarTop_1b8});
        jump_table(M, M.MNMF_HangarEntryTable_hi,
                   {&M.MNMF_HangarEntryOpen_44, &M.MNMF_HangarEntryOpen_50, &M.MNMF_HangarEntryOpen_5c,
                    &M.MNMF_HangarEntryOpen_68, &M.MNMF_HangarEntryOpen_94});
        jump_table(M, M.MNMF_InnTopTable_hi,
                   {&M.MNMF_InnTop_44, &M.MNMF_InnTop_6c, &M.MNMF_InnTop_140, &M.MNMF_InnTop_154, &M.MNMF_InnTop_200});
        jump_table(M, M.MNMF_InnEntryTable_hi,
                   {&M.MNMF_InnEntryOpen_44, &M.MNMF_InnEntryOpen_64, &M.MNMF_InnEntryOpen_9c,
                    &M.MNMF_InnEntryOpen_bc, &M.MNMF_InnEntryOpen_c8});
        // The guest hall's menu opens at step 2 and not 0, after the party pass and the hall
        // countdown, so its table has two targets more than the other top menus.
        jump_table(M, M.MNMF_GuestHallTopTable_hi,
                   {&M.MNMF_GuestHallTop_54, &M.MNMF_GuestHallTop_7c, &M.MNMF_GuestHallTop_fc,
                    &M.MNMF_GuestHallTop_124, &M.MNMF_GuestHallTop_19c, &M.MNMF_GuestHallTop_1b0,
                    &M.MNMF_GuestHallTop_258});
        open = callee("ShopMenu_Open");
        suspend = callee("ShopMenu_Suspend");
        bright = callee("ShopMenu_Bright");
        // A `poll_kind` of 0 means no answer yet: the result fields stay untouched and the poll
        // returns 0. The members are read at each call, so a test can change the answer between
        // two runs.
        fake(at(M.MNMF_TopMenuPoll), [this](EeCtx* c) {
            u32 w = arg(c, 0);
            if (poll_kind != 0) W::resultKind.set(c, w, poll_kind), W::resultValue.set(c, w, poll_entry);
            ret(c, poll_kind != 0 ? 1 : 0);
        });
    }
    u32 open = 0, suspend = 0, bright = 0;
    s32 poll_kind = 0, poll_entry = 0;
};

// A first hangar visit: the menu opens suspended, the description line
// runs for the countdown, then the menu wakes and is polled in the same
// frame; the farewell waits until it is read.
TEST_F(MenuTopTest, TheHangarOpensSuspendedWakesAfterTheCountdownAndSaysGoodbyeOnceRead) {
    u32 w = work(2, 0);
    W::facility.set(c, w, 4);
    W::countdown.set(c, w, 3);
    W::modelReload.set(c, w, 1);
    EXPECT_EQ(run(M.MNMF_HangarTop, {w}), 1);
    ASSERT_EQ(calls_to(open).size(), 1u);
    EXPECT_EQ(calls_to(open)[0].a[0], 3u);
    EXPECT_EQ(calls_to(open)[0].a[1], 4u);
    EXPECT_EQ(firsts(suspend), (std::vector<s64>{1}));
    EXPECT_EQ(shown(), (std::vector<s32>{0}));
    EXPECT_EQ(W::step.get(c, w), -1);
    EXPECT_EQ(W::menuOpened.get(c, w), 1);
    EXPECT_EQ(W::modelReload.get(c, w), 0);
    ASSERT_EQ(calls_to(at(M.MNMF_CreditWindowSwitch)).size(), 1u);
    EXPECT_EQ(calls_to(at(M.MNMF_CreditWindowSwitch))[0].a[1], 1u);

    // The countdown of 3 uses up three runs, each with a description call, and the third already
    // sets step 1. The menu is still suspended then, so no poll may have happened.
    for (int f = 0; f < 3; f++) run(M.MNMF_HangarTop, {w});
    EXPECT_EQ(calls_to(at(M.MNMF_TopMenuHelp)).size(), 3u);
    EXPECT_EQ(W::step.get(c, w), 1);
    EXPECT_TRUE(calls_to(at(M.MNMF_TopMenuPoll)).empty());

    run(M.MNMF_HangarTop, {w});  // wakes and polls at once
    EXPECT_EQ(firsts(suspend), (std::vector<s64>{1, 0}));
    EXPECT_EQ(calls_to(at(M.MNMF_TopMenuPoll)).size(), 1u);
    EXPECT_EQ(W::step.get(c, w), 2);

    // One used entry is enough for a farewell; without any, the menu would leave at once and step
    // 3 would not be reached.
    W::usedEntries.set(c, w, 1 << 2);
    poll_kind = 2;
    run(M.MNMF_HangarTop, {w});
    EXPECT_EQ(calls_to(at(M.MNMF_TopMenuClose)).size(), 1u);
    EXPECT_EQ(shown().back(), 15);
    EXPECT_EQ(msg_flags(), (std::vector<s64>{0x20000000}));
    EXPECT_EQ(W::step.get(c, w), 3);
    msg_status = 1;
    run(M.MNMF_HangarTop, {w});
    EXPECT_EQ(W::state.get(c, w), 2);
    msg_status = 0;
    run(M.MNMF_HangarTop, {w});
    // A negative value in this list is the flag being cleared, so the flag raised with the
    // farewell is taken back once the message has been read.
    EXPECT_EQ(msg_flags(), (std::vector<s64>{0x20000000, -0x20000000}));
    EXPECT_EQ(W::state.get(c, w), 1);
    EXPECT_EQ(W::step.get(c, w), 0);

    // A step outside the table does nothing.
    W::step.set(c, w, 4);
    size_t before = calls.size();
    EXPECT_EQ(run(M.MNMF_HangarTop, {w}), 1);
    EXPECT_EQ(calls.size(), before);
}

TEST_F(MenuTopTest, LeavingWithoutAnyEntryUsedEndsWithoutAFarewell) {
    u32 w = work(11, 2);
    // The inn's entries are 0 to 4, so 5 is the exit. Choosing it closes the menu like a cancel,
    // and as no entry was used the message window is turned off and state 1 follows directly.
    poll_kind = 1, poll_entry = 5;  // the exit entry
    run(M.MNMF_InnTop, {w});
    EXPECT_EQ(calls_to(at(M.MNMF_TopMenuClose)).size(), 1u);
    EXPECT_EQ(calls_to(at(M.msg_off)).size(), 1u);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(W::state.get(c, w), 1);
}

// The hangar's messages after only entry 2 was used: the repeated wording
// for entry 2, the first for entry 0, the welcome back.
TEST_F(MenuTopTest, HangarEntriesOpenTheirListsWithTheirMessagesAndStates) {
    u32 vlist = callee("VREKList_Open"), plist = callee("PilotList_Open");
    struct Case {
        u32 entry;
        s32 msg;
        s16 state;
    };
    // The messages follow 2 + 2 * entry, plus 1 for an entry already used: entry 2 gives 2 + 4 + 1
    // = 7 and entry 3 gives 8. The state is the entry plus 3, so entry 2 leads to state 5.
    for (Case k : {Case{2, 7, 5}, Case{0, 2, 3}, Case{1, 4, 4}, Case{3, 8, 6}, Case{4, 10, 7}}) {
        calls.clear();
        u32 w = work(2, 2);
        W::usedEntries.set(c, w, 1 << 2);
        run(M.MNMF_HangarEntryOpen, {w, k.entry});
        EXPECT_EQ(shown(), (std::vector<s32>{k.msg})) << k.entry;
        EXPECT_EQ(W::state.get(c, w), k.state);
        EXPECT_EQ(W::step.get(c, w), 0);
        EXPECT_EQ(W::entry.get(c, w), k.entry);
        EXPECT_EQ(calls_to(at(M.MNMF_CreditWindowSwitch))[0].a[1], 0u);
        // Entries 0 to 3 share one unit list and pass their own number to it; entry 4 opens the
        // pilot list instead.
        if (k.entry < 4) {
            ASSERT_EQ(calls_to(vlist).size(), 1u);
            EXPECT_EQ(calls_to(vlist)[0].a[0], k.entry);
            EXPECT_EQ((s32)calls_to(vlist)[0].a[1], -1);
        } else {
            ASSERT_EQ(calls_to(plist).size(), 1u);
            EXPECT_EQ(calls_to(plist)[0].a[0], 0u);
        }
    }
    // Back from a flow: woken and brightened at once, the welcome back.
    calls.clear();
    u32 w = work(2, 0);
    // `menuOpened` is what tells a return from a first visit: the menu is neither opened again nor
    // held through a countdown, and the credit window is not switched again.
    W::menuOpened.set(c, w, 1);
    W::usedEntries.set(c, w, 1 << 2);
    W::flags.set(c, w, 0x4000);
    run(M.MNMF_HangarTop, {w});
    EXPECT_TRUE(calls_to(open).empty());
    EXPECT_EQ(firsts(suspend), (std::vector<s64>{0}));
    EXPECT_EQ(firsts(bright), (std::vector<s64>{100}));
    EXPECT_TRUE(calls_to(at(M.MNMF_CreditWindowSwitch)).empty());
    EXPECT_EQ(shown(), (std::vector<s32>{1}));
    EXPECT_EQ(W::step.get(c, w), 1);
}

TEST_F(MenuTopTest, AChosenEntryRunsItsOpenerAndDimsTheMenu) {
    // The faked opener leaves the state as it is, so only the choice of entry and the dimming to
    // 50 are tested here.
    fake(at(M.MNMF_InnEntryOpen));
    u32 w = work(11, 2);
    poll_kind = 1, poll_entry = 3;
    run(M.MNMF_InnTop, {w});
    ASSERT_EQ(calls_to(at(M.MNMF_InnEntryOpen)).size(), 1u);
    EXPECT_EQ(calls_to(at(M.MNMF_InnEntryOpen))[0].a[1], 3u);
    EXPECT_EQ(firsts(bright), (std::vector<s64>{50}));
}

// The inn's prices decide whether it shows a credit window.
TEST_F(MenuTopTest, AnInnWhosePricesAreBothZeroOrBelowSetsTheNoCreditFlag) {
    struct Case {
        s32 stay, rest;
        bool free;
    };
    // One price above zero is enough to clear the flag: 0 and 5 give a paying inn, while -3 and 0
    // give a free one.
    for (Case k : {Case{0, -1, true}, Case{0, 5, false}, Case{-3, 0, true}, Case{5, 0, false}}) {
        u32 yado = callee("TownNaibu_GetYadoyaCredit", [k](EeCtx* c) {
            // Both prices come back through one pointer, the stay first and the rest 4 bytes after
            // it.
            wr32(c, arg(c, 1), (u32)k.stay);
            wr32(c, arg(c, 1) + 4, (u32)k.rest);
        });
        u32 w = work(11, 0);
        W::facility.set(c, w, 0x107);
        // The flag starts as the opposite of the expected result, so the test fails if the state
        // merely leaves it alone.
        W::flags.set(c, w, k.free ? 0 : 0x10);  // cleared when it does not hold
        run(M.MNMF_InnTop, {w});
        EXPECT_EQ((W::flags.get(c, w) & 0x10) != 0, k.free) << k.stay << " " << k.rest;
        ASSERT_EQ(calls_to(yado).size(), 1u);
        EXPECT_EQ(calls_to(yado)[0].a[0], 7u);  // the inn number's low byte
        EXPECT_EQ(W::step.get(c, w), 1);        // no countdown: no wait
    }
}

// A stay or rest that ended the visit: the inn closes at once with its
// farewell and ends once it is read.
TEST_F(MenuTopTest, AVisitAStayEndedClosesTheInnAtOnce) {
    u32 close = callee("ShopMenu_Close");
    u32 w = work(11, 0);
    W::menuOpened.set(c, w, 1);
    // Flag 0x08 marks the ended visit. With it set, step 0 closes the menu and jumps to step 3,
    // without reopening or polling.
    W::flags.set(c, w, 0x08);
    run(M.MNMF_InnTop, {w});
    EXPECT_EQ(calls_to(close).size(), 1u);
    EXPECT_TRUE(calls_to(open).empty());
    EXPECT_TRUE(calls_to(at(M.MNMF_TopMenuPoll)).empty());
    EXPECT_EQ(shown(), (std::vector<s32>{9}));
    EXPECT_EQ(msg_flags(), (std::vector<s64>{0x20000000}));
    EXPECT_EQ(W::step.get(c, w), 3);
    // The message status is not raised in this test, so the farewell counts as read on the very
    // next run.
    run(M.MNMF_InnTop, {w});
    EXPECT_EQ(W::state.get(c, w), 1);
}

TEST_F(MenuTopTest, InnEntriesOpenTheirWindowsAndStates) {
    u32 kakunin = callee("Kakunin2_Open"), members = callee("MemberList_Open"), disp = callee("ShopMenu_Disp");
    s32 covered = 1;
    // `covered` is captured by reference, so setting it to 0 further down changes both price
    // checks without installing them again.
    fake(at(M.MNMF_InnStayPriceChk), [&](EeCtx* c) { ret(c, covered); });
    fake(at(M.MNMF_InnRestPriceChk), [&](EeCtx* c) { ret(c, covered); });
    struct Case {
        u32 entry;
        std::vector<s32> msgs;
        s16 state;
        size_t kakunin, members;
    };
    // The state is 12 plus the entry. The stay and the rest, 0 and 1, ask for confirmation, entry
    // 2 only fades the screen, and entries 3 and 4 hide the menu behind a member list numbered
    // entry - 3, so 0 and 1.
    const Case cases[] = {
        {0, {1}, 12, 1, 0}, {1, {2}, 13, 1, 0}, {2, {}, 14, 0, 0}, {3, {3}, 15, 0, 1}, {4, {6}, 16, 0, 1},
    };
    for (const Case& k : cases) {
        calls.clear();
        u32 w = work(11, 2);
        W::facility.set(c, w, 2);
        W::usedEntries.set(c, w, 0x1F);  // no repeated wording at the inn
        run(M.MNMF_InnEntryOpen, {w, k.entry});
        EXPECT_EQ(shown(), k.msgs) << k.entry;
        EXPECT_EQ(W::state.get(c, w), k.state);
        EXPECT_EQ(W::entry.get(c, w), k.entry);
        EXPECT_EQ(calls_to(kakunin).size(), k.kakunin);
        EXPECT_EQ(calls_to(members).size(), k.members);
        if (k.members) {
            EXPECT_EQ(calls_to(members)[0].a[0], k.entry - 3);
            EXPECT_EQ(firsts(disp), (std::vector<s64>{0}));
        }
        if (k.entry == 2) {
            EXPECT_EQ(firsts(addr_of::SWEF_FadeOut), (std::vector<s64>{48}));
        }
    }
    // A price the money does not cover leaves the top state as it is.
    calls.clear();
    covered = 0;
    u32 w = work(11, 2);
    run(M.MNMF_InnEntryOpen, {w, 0u});
    EXPECT_EQ(W::state.get(c, w), 11);
    EXPECT_TRUE(calls_to(kakunin).empty());
    EXPECT_TRUE(shown().empty());
}

// The guest hall's party pass asks slot after slot until the first routine
// answers something other than 1; a second entry makes no pass.
TEST_F(MenuTopTest, TheGuestHallPassStopsAtTheFirstSlotThatIsNotOne) {
    // Slots 0 to 2 answer 1 and slot 3 answers 0, so routine 1 is asked four times and routine 4
    // runs for three slots only.
    u32 u1 = callee("unit routine 1", [](EeCtx* c) { ret(c, arg(c, 0) < 3 ? 1 : 0); });
    callee("unit routine 2", [](EeCtx* c) { ret(c, 10 * arg(c, 0)); });
    callee("unit routine 3", [](EeCtx* c) { ret(c, 3); });
    u32 u4 = callee("unit routine 4");
    u32 w = work(17, 0);
    run(M.MNMF_GuestHallTop, {w});
    EXPECT_EQ(firsts(u1), (std::vector<s64>{0, 1, 2, 3}));
    ASSERT_EQ(calls_to(u4).size(), 3u);
    for (u32 i = 0; i < 3; i++) {
        EXPECT_EQ(calls_to(u4)[i].a[0], i);
        // Routine 4 receives the difference of the second and third routines' answers: for slot 2
        // that is 20 - 3 = 17, and for slot 0 it is -3, hence the signed comparison.
        EXPECT_EQ((s32)calls_to(u4)[i].a[1], (s32)(10 * i) - 3);
    }
    EXPECT_EQ(firsts(addr_of::SWEF_BlurStart), (std::vector<s64>{16}));
    EXPECT_EQ(firsts(addr_of::SNDDRV_StartSound), (std::vector<s64>{297}));
    EXPECT_EQ(W::hallCountdown.get(c, w), 40);
    EXPECT_EQ(W::step.get(c, w), 1);

    // A hall countdown of 1 needs two runs to leave step 1, unlike the menu countdown of 1 further
    // down, which ends within a single run.
    W::hallCountdown.set(c, w, 1);
    run(M.MNMF_GuestHallTop, {w});
    EXPECT_EQ(W::step.get(c, w), 1);
    run(M.MNMF_GuestHallTop, {w});
    EXPECT_EQ(W::step.get(c, w), 2);

    // The fresh menu: suspended with a blank description and its sound,
    // no credit window.
    u32 describe = callee("description routine");
    W::countdown.set(c, w, 8);
    run(M.MNMF_GuestHallTop, {w});
    EXPECT_EQ(calls_to(open)[0].a[0], 5u);
    EXPECT_EQ(firsts(suspend), (std::vector<s64>{1}));
    EXPECT_EQ(firsts(describe), (std::vector<s64>{-1}));
    // The 297 is left over from the party pass, as `calls` has not been cleared; opening the menu
    // adds the 306.
    EXPECT_EQ(firsts(addr_of::SNDDRV_StartSound), (std::vector<s64>{297, 306}));
    EXPECT_TRUE(calls_to(at(M.MNMF_CreditWindowSwitch)).empty());
    EXPECT_EQ(W::step.get(c, w), -1);
    W::countdown.set(c, w, 1);
    run(M.MNMF_GuestHallTop, {w});
    EXPECT_EQ(W::step.get(c, w), 3);

    calls.clear();
    u32 again = work(17, 0);
    // With `menuOpened` set, step 0 skips both the pass and the hall countdown and goes straight
    // to step 2, where the menu is brought back.
    W::menuOpened.set(c, again, 1);
    run(M.MNMF_GuestHallTop, {again});
    EXPECT_TRUE(calls_to(u1).empty());
    EXPECT_EQ(W::step.get(c, again), 2);
}

}  // namespace

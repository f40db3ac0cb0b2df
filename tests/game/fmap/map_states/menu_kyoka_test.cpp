/*
 * Runs the unit enhancement code of the game image over logging fakes: the purchase, the cost
 * lookup, the menu poll in three images, and the nine-step state that joins list, menu and
 * confirmation. A test sets what the fakes answer, runs a routine, then reads back the records,
 * the money, the work record and the logged calls. hook_calls has to fill `words` before `to` can
 * look a callee up by name. In the state tests the work record lives through the whole test, so
 * what one step stores is still there for a later one.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "support/game/tmap/town/town_fixture.h"

namespace {
using W = MNMF_MapMenuWork;

// Lets a test ask for the calls to a callee by its name, whichever image's call word was hooked.
// Derived fixtures fill `words` in SetUp; the poll test fills it again for each image.
class MenuKyokaTest : public TownFixture {
protected:
    // Every call word a routine of the image makes ("... call word in
    // <func>") at a logging fake, by callee.
    std::map<std::string, u32> hook_calls(const MapStateLayout& L, const std::string& func) {
        std::map<std::string, u32> by_callee;
        // A row is matched by the end of its name and the rest becomes the key: "KyokaMenu_Open
        // call word in MNMF_KyokaState" is stored under "KyokaMenu_Open". The strict size
        // comparison below keeps a row that is nothing but the suffix from making an empty key.
        const std::string tail = " call word in " + func;
        for (const Off& row : dll_layout_rows(L)) {
            std::string n = row.name;
            if (n.size() > tail.size() && n.compare(n.size() - tail.size(), tail.size(), tail) == 0)
                by_callee[n.substr(0, n.size() - tail.size())] = hook(L, row);
        }
        // A callee with several matching rows keeps the address hooked last, since the assignment
        // overwrites the key.
        return by_callee;
    }
    // `at` throws for a name that was not hooked, so a misspelled callee fails the test instead of
    // reading as a callee that got no calls.
    std::vector<FakeCall> to(const std::string& callee) { return calls_to(words.at(callee)); }
    std::map<std::string, u32> words;
};

// The purchase: the cost rules give the prices and the cap, the level
// rules raise the level.
class KyokaJikkoTest : public MenuKyokaTest {
protected:
    // The general hooks go in first and the ones with behaviour replace them; the other way round
    // the plain fakes would take the call words back. Each replacement's address is stored in
    // `words` again so that `to` reads the right log.
    void SetUp() override {
        MenuKyokaTest::SetUp();
        words = hook_calls(M, "MNMF_KyokaJikko");
        // Stands in for the cost rules: three price words go out through the third argument and
        // the cap is the return value. It captures `this`, so a test can change `price` and `cap`
        // after SetUp and the next call sees it.
        words["TownNaibu_VrekKyokaCostLevel"] = hook(M, M.MNMF_KyokaJikko_CostLevel_jal, [this](EeCtx* c) {
            for (u32 k = 0; k < 3; k++) wr32(c, arg(c, 2) + 4 * k, (u32)price[k]);
            ret(c, cap);
        });
        // The kinds 0 to 2 number the three raise routines, and the same number indexes `price`
        // and the levels of a record.
        for (auto [callee, kind] : {std::pair{"TownNaibu_HpKaizo", 0u}, {"TownNaibu_KogekiKaizo", 1u},
                                    {"TownNaibu_UndoKaizo", 2u}}) {
            words[callee] = hook(M, kind == 0   ? M.MNMF_KyokaJikko_HpKaizo_jal
                                    : kind == 1 ? M.MNMF_KyokaJikko_KogekiKaizo_jal
                                                : M.MNMF_KyokaJikko_UndoKaizo_jal,
                                 [kind](EeCtx* c) {
                                     // A nonzero second argument selects the stock records, zero
                                     // the ordinary units; the first argument is the index in that
                                     // table. The level is then raised through GlbVrekRec's field
                                     // in both cases, which needs the levels to sit at the same
                                     // place in a stock record.
                                     u32 rec = arg(c, 1) ? GlbStockVrekRec::at(arg(c, 0)) : GlbVrekRec::at(arg(c, 0));
                                     GlbVrekRec::levels.set(c, rec, kind, (u8)(GlbVrekRec::levels.get(c, rec, kind) + 1));
                                 });
        }
    }
    // Indexed by kind. The three prices differ, so charging for the wrong kind shows up in the
    // money left.
    s32 price[3] = {300, 400, 500};
    // 24 is three kinds at level 8, so with this value the sum cannot refuse a purchase before the
    // single levels do.
    s32 cap = 24;
};

// The answer and the purchase are separate results: 1 means the kind could take yet another level,
// not that something was bought. Going from 7 to 8 buys and answers 0. With cap 10, levels 4+5+0
// buy the tenth level and answer 0, while 4+4+0 reach 9 and answer 1. Money left does not count
// for the answer: paying exactly 500 leaves nothing and still gives 1.
TEST_F(KyokaJikkoTest, BuysALevelWhenTheUnitMayTakeItAndTheMoneyCoversIt) {
    struct Case {
        const char* what;
        std::array<u8, 3> levels;
        s32 kind, money;
        s32 want;  // the answer
        bool bought;
        s32 cap = 24;  // the sum of levels the rules allow
    } const cases[] = {
        {"first level", {0, 0, 0}, 0, 1000, 1, true},
        {"level 7 to 8: no further level", {7, 0, 0}, 0, 1000, 0, true},
        {"at level 8", {8, 0, 0}, 0, 1000, 0, false},
        {"the others at 8, speed 6 to 7", {8, 8, 6}, 2, 1000, 1, true},
        {"the others at 8, speed 7 to 8", {8, 8, 7}, 2, 1000, 0, true},
        {"all at 8", {8, 8, 8}, 2, 1000, 0, false},
        {"at the cap", {5, 5, 0}, 2, 1000, 0, false, 10},
        {"one below the cap", {4, 5, 0}, 2, 1000, 0, true, 10},
        {"two below the cap", {4, 4, 0}, 2, 1000, 1, true, 10},
        {"exactly the price", {0, 3, 0}, 2, 500, 1, true},
        {"short of money", {0, 3, 0}, 2, 499, 0, false},
    };
    // The rows share unit 3's record and one money word, so each row writes all three levels and
    // the money again before it runs.
    for (const Case& k : cases) {
        cap = k.cap;
        u32 rec = GlbVrekRec::at(3);
        for (u32 i = 0; i < 3; i++) GlbVrekRec::levels.set(c, rec, i, k.levels[i]);
        GlbMoney.set(c, k.money);
        calls.clear();
        EXPECT_EQ(run(M.MNMF_KyokaJikko, {7, 3, (u32)k.kind}), k.want) << k.what;
        // A refusal must leave the money as it was; a purchase takes the price of the kind, for
        // example 1000 - 300 = 700 for kind 0.
        EXPECT_EQ(GlbMoney.get(c), k.bought ? k.money - price[k.kind] : k.money) << k.what;
        EXPECT_EQ(GlbVrekRec::levels.get(c, rec, (u32)k.kind), k.levels[k.kind] + (k.bought ? 1 : 0)) << k.what;
        // The rules are asked once in each row, also where the purchase is refused. The ASSERT
        // guards the index in the next line.
        ASSERT_EQ(to("TownNaibu_VrekKyokaCostLevel").size(), 1u);
        // The facility is the routine's first argument but the second one of the rules.
        EXPECT_EQ(to("TownNaibu_VrekKyokaCostLevel")[0].a[1], 7u) << k.what;
    }
}

// A negative unit number is the complement of a stock index: -2 is ~1, stock record 1. The test
// has exactly the price of kind 1, so 400 goes down to 0 while the level goes from 2 to 3.
TEST_F(KyokaJikkoTest, AStockedUnitIsRaisedInItsStockRecord) {
    u32 rec = GlbStockVrekRec::at(1);
    GlbStockVrekRec::levels.set(c, rec, 1, 2);
    GlbMoney.set(c, 400);
    EXPECT_EQ(run(M.MNMF_KyokaJikko, {7, (u32)-2, 1}), 1);
    ASSERT_EQ(to("TownNaibu_KogekiKaizo").size(), 1u);
    EXPECT_EQ(to("TownNaibu_KogekiKaizo")[0].a[0], 1u);
    // The raise routine gets the decoded index 1 together with a 1 that marks it as a stock index.
    EXPECT_EQ(to("TownNaibu_KogekiKaizo")[0].a[1], 1u);
    EXPECT_EQ(GlbStockVrekRec::levels.get(c, rec, 1), 3);
    EXPECT_EQ(GlbMoney.get(c), 0);
    // The rules get the number still encoded, unlike the raise routine.
    EXPECT_EQ((s32)to("TownNaibu_VrekKyokaCostLevel")[0].a[0], -2);
}

// The cost lookup calls the rules through a call word of its own, so the hook made in SetUp for
// the purchase does not reach it and a second one is needed.
TEST_F(KyokaJikkoTest, TheCostIsTheKindsWordOfTheRules) {
    hook(M, M.MNMF_GetKyokaCost_CostLevel_jal, [this](EeCtx* c) {
        for (u32 k = 0; k < 3; k++) wr32(c, arg(c, 2) + 4 * k, (u32)price[k]);
        ret(c, 24);
    });
    // Changed after the hook is in place, which works because the fake reads `price` when it is
    // called. A price of -1 comes back as it is, neither clamped nor replaced.
    price[1] = -1;
    EXPECT_EQ(run(M.MNMF_GetKyokaCost, {7, 3, 2}), 500);
    EXPECT_EQ(run(M.MNMF_GetKyokaCost, {7, 3, 1}), -1);
}

// The poll runs in every image through its own call words and pad pair.
TEST_F(MenuKyokaTest, TheMenuPollFromEveryImage) {
    // Pad bits are looked at before the menu: 0x1C contains 0x10 and gives kind 3, 0x0C has lost
    // that bit and gives 5 for 0x04, 0x08 alone gives 6. Without them a stat of 2 ends the menu
    // and the button decides: 1 takes the cursor row as value, 0 cancels with kind 2, and another
    // one such as 9 still answers 1 but with kind -1. The 0x40 of the last row has no effect.
    struct Case {
        u16 pad;
        s32 stat, button;
        s32 want, kind, value;
        bool resumed;
    } const cases[] = {
        {0x1C, 2, 1, 1, 3, 0, true},  // the shortcut wins
        {0x0C, 2, 1, 1, 5, 0, true},  // L1 wins over R1
        {0x08, 2, 1, 1, 6, 0, true},
        {0x00, 1, 1, 0, 0, 0, false},  // still choosing
        {0x00, 2, 1, 1, 1, 2, false},  // row 2 chosen
        {0x00, 2, 0, 1, 2, 0, false},  // cancelled
        {0x40, 2, 9, 1, -1, 0, false},
    };
    for (const MapStateLayout* L : {&M, &TM, &BM}) {
        for (const Case& k : cases) {
            calls.clear();
            // Hooked again for every row because the fakes below hold `k` by reference and would
            // outlive it otherwise. The general hooks come first here too, so that the three
            // answers replace them.
            words = hook_calls(*L, "MNMF_KyokaMenuPoll");
            hook(*L, L->MNMF_KyokaMenuPoll_KyokaMenu_GetStat_jal, [&](EeCtx* c) { ret(c, k.stat); });
            hook(*L, L->MNMF_KyokaMenuPoll_KyokaMenu_GetPressButton_jal, [&](EeCtx* c) { ret(c, k.button); });
            hook(*L, L->MNMF_KyokaMenuPoll_KyokaMenu_GetCursorPos_jal, [](EeCtx* c) { ret(c, 2); });
            wr16(c, global(*L, L->MNMF_PadTrigger_KyokaMenuPoll_hi), k.pad);
            // Asked for anew in each row: "still choosing" expects kind and value 0, while rows
            // before it have written other numbers.
            u32 w = menu_work();
            EXPECT_EQ(run_in(*L, L->MNMF_KyokaMenuPoll, {w}), k.want) << L->module << " " << k.pad;
            EXPECT_EQ(W::resultKind.get(c, w), k.kind) << L->module << " " << k.pad;
            EXPECT_EQ(W::resultValue.get(c, w), k.value);
            // Resuming is a call of KyokaMenu_Suspend with 0. The three pad rows make it; a menu
            // that ends by itself, or is still running, does not.
            auto resumed = to("KyokaMenu_Suspend");
            EXPECT_EQ(resumed.size(), k.resumed ? 1u : 0u);
            if (k.resumed) EXPECT_EQ(resumed[0].a[0], 0u);
        }
    }
}

// The state over fakes of every window, rule and helper it calls.
class KyokaStateTest : public MenuKyokaTest {
protected:
    // Call words inside the state are hooked, and the image's own routines are replaced at their
    // addresses. The second group is therefore looked up with at_row and the first with `to`.
    void SetUp() override {
        MenuKyokaTest::SetUp();
        fake_screen_calls();
        words = hook_calls(M, "MNMF_KyokaState");
        hook(M, M.MNMF_KyokaState_VREKDispWindow_GetStat_jal, [this](EeCtx* c) { ret(c, disp_stat); });
        hook(M, M.MNMF_KyokaState_KyokaMenu_GetCursorPos_jal, [](EeCtx* c) { ret(c, 1); });
        // MNMF_KyokaJikko is among the replaced routines, so no purchase rule runs in these tests;
        // they check when it is called and with what.
        for (const Off* row : {&M.FMAP_TaskDispOff, &M.FMAP_TaskDispOn, &M.lf_set_disp_chunk, &M.msg_on, &M.msg_off,
                               &M.MNMF_StatusWinFrame, &M.MNMF_VrekListOn, &M.MNMF_VrekListOff, &M.MNMF_VrekParamDisp,
                               &M.MNMF_VrekDispOpen, &M.MNMF_VrekDispClose, &M.MNMF_VrekDispSetUnit,
                               &M.MNMF_SosaGuideSwitch, &M.MNMF_CreditWindowSwitch, &M.MNMF_KyokaJikko})
            fake(at(*row), {}, row->name);
        // The money and the cost differ so that the two credit updates can be told apart.
        fake(at(M.MNMF_GetMoney), [](EeCtx* c) { ret(c, 1234); });
        fake(at(M.MNMF_GetKyokaCost), [](EeCtx* c) { ret(c, 300); });
        // One fake serves the list, menu and confirmation polls, so poll_kind steers whichever of
        // them the step calls. Kind 0 means still running: it answers 0 and leaves the work record
        // alone. Other kinds are stored with poll_value and answered with 1.
        for (const Off* poll : {&M.MNMF_VrekListPoll, &M.MNMF_KyokaMenuPoll, &M.MNMF_KakuninPoll})
            fake(at(*poll), [this](EeCtx* c) {
                if (poll_kind == 0) return ret(c, 0);
                W::resultKind.set(c, arg(c, 0), poll_kind);
                W::resultValue.set(c, arg(c, 0), poll_value);
                ret(c, 1);
            });
        // Nine entries, for steps 0 to 8.
        jump_table(M, M.MNMF_KyokaStepTable_hi,
                   {&M.MNMF_KyokaState_40, &M.MNMF_KyokaState_e0, &M.MNMF_KyokaState_148, &M.MNMF_KyokaState_204,
                    &M.MNMF_KyokaState_224, &M.MNMF_KyokaState_378, &M.MNMF_KyokaState_47c, &M.MNMF_KyokaState_4d0,
                    &M.MNMF_KyokaState_54c});
        // The facility, window and message base are all different, so an argument taken from the
        // wrong field is noticed. Base 40 makes the list's messages 42 and 43.
        w = menu_work();
        W::state.set(c, w, 3);
        W::facility.set(c, w, 7);
        W::msgWindow.set(c, w, 2);
        W::msgBase.set(c, w, 40);
    }
    // Enters the state at a given step with an empty log, so the checks that follow see the calls
    // of this one step. The state is expected to answer 1 each time.
    void step(s16 s) {
        W::step.set(c, w, s);
        calls.clear();
        EXPECT_EQ(run(M.MNMF_KyokaState, {w}), 1);
    }
    std::vector<FakeCall> at_row(const Off& row) { return calls_to(at(row)); }
    u32 w = 0;
    s32 poll_kind = 0, poll_value = 0, disp_stat = 0;
};

// A visit from the unit list to the enhancement screen and back.
TEST_F(KyokaStateTest, AVisitThroughTheEnhancementScreen) {
    // While the list poll answers 0 the state stays at step 0.
    poll_kind = 0;
    step(0);
    EXPECT_EQ(W::step.get(c, w), 0);
    poll_kind = 1, poll_value = -3;  // stocked unit 2
    step(0);
    EXPECT_EQ(W::unit.get(c, w), -3);
    EXPECT_EQ(W::step.get(c, w), 2);
    // Choosing a unit starts the fade; the menu itself has to wait for step 2.
    ASSERT_EQ(calls_to(addr_of::SWEF_FadeOut).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::SWEF_FadeOut)[0].a[0], 48u);

    // A fade in progress holds step 2, and nothing may be opened before it is over.
    fade_busy = true;
    step(2);
    EXPECT_TRUE(to("KyokaMenu_Open").empty());
    fade_busy = false;
    step(2);
    ASSERT_EQ(to("KyokaMenu_Open").size(), 1u);
    EXPECT_EQ((s32)to("KyokaMenu_Open")[0].a[0], -3);
    EXPECT_EQ(to("KyokaMenu_Open")[0].a[1], 7u);
    // The screen opens with the text of row 0; in step 4 the cursor fake answers row 1 and the
    // text becomes 83.
    EXPECT_EQ(to("description routine")[0].a[0], 82u);
    EXPECT_EQ(at_row(M.MNMF_CreditWindowSwitch).size(), 1u);  // shown for the screen
    EXPECT_EQ(at_row(M.msg_off)[0].a[0], 2u);
    EXPECT_EQ(W::step.get(c, w), 3);
    step(3);
    EXPECT_EQ(W::step.get(c, w), 4);

    // The menu: the highlighted row's description and preview every frame.
    poll_kind = 0;
    step(4);
    EXPECT_EQ(to("description routine")[0].a[0], 83u);
    EXPECT_EQ(at_row(M.MNMF_VrekParamDisp)[0].a[1], 1u);
    // Kind 2 cancels the menu. Closing is spread over steps: 6 closes it, 7 waits for the display
    // window, 8 leads back to the list.
    poll_kind = 2;
    step(4);
    EXPECT_EQ(W::step.get(c, w), 6);
    step(6);
    EXPECT_EQ(to("KyokaMenu_Close").size(), 1u);
    EXPECT_EQ(W::step.get(c, w), 7);

    // Back to the list once the display window has gone, with the chosen
    // hangar entry's description and message base + 2.
    u32 texts = 0x1ECB000;
    // A help row is 8 bytes and its first word points at halfword text numbers. Menu kind 3
    // therefore reads the pointer at offset 24, and entry 1 the halfword at offset 2, which is 91.
    put_words(global(M, M.MNMF_TopMenuHelpRow_KyokaState_hi) + 8 * 3, {texts, 0});
    wr16(c, texts + 2 * 1, 91);
    W::menuKind.set(c, w, 3);
    W::entry.set(c, w, 1);
    // A nonzero status means the display window is still there, so step 7 repeats until it is 0.
    disp_stat = 1;
    step(7);
    EXPECT_EQ(W::step.get(c, w), 7);
    disp_stat = 0;
    step(7);
    EXPECT_EQ(to("description routine")[0].a[0], 91u);
    ASSERT_EQ(at_row(M.msg_on).size(), 1u);
    // Base 40 plus 2, the message of a visit without a purchase, as usedEntries has not been
    // marked.
    EXPECT_EQ(at_row(M.msg_on)[0].a[1], 42u);
    EXPECT_EQ(W::step.get(c, w), 8);
    // The return goes to the list's step inside the same state; state changes from 3 to 2 once the
    // list itself is left.
    step(8);
    EXPECT_EQ(W::step.get(c, w), 0);
    EXPECT_EQ(W::state.get(c, w), 3);

    poll_kind = 2;  // leaving the list
    step(0);
    EXPECT_EQ(W::state.get(c, w), 2);
    EXPECT_EQ(to("VREKList_Close").size(), 1u);
}

// The answer to the confirmation: a yes buys (even what the rules then
// refuse) and marks the visit, then both answers restore the guide or
// hide the credit window again.
TEST_F(KyokaStateTest, TheConfirmation) {
    // Bit 0x2000 reopens the guide and is looked at first: 0x6000 opens the guide and does not
    // touch the credit window. Bit 0x4000 alone hides the credit window. Answer 0 is a question
    // still open, so even with both bits set nothing happens and the step stays 5.
    struct Case {
        s32 answer;
        u16 flags;
        bool bought, guide, credit_hidden;
        s16 next;
    } const cases[] = {
        {1, 0x2000, true, true, false, 4},  {1, 0x4000, true, false, true, 4}, {1, 0x6000, true, true, false, 4},
        {2, 0x0000, false, false, false, 4}, {2, 0x4000, false, false, true, 4}, {0, 0x6000, false, false, false, 5},
    };
    for (const Case& k : cases) {
        // The work record is shared by the rows, so the mark of a purchase has to be cleared or
        // the next row would find it set.
        W::flags.set(c, w, k.flags);
        W::usedEntries.set(c, w, 0);
        W::unit.set(c, w, 4);
        W::kyokaKind.set(c, w, 2);
        poll_kind = k.answer;
        step(5);
        EXPECT_EQ(W::step.get(c, w), k.next) << k.answer << " " << k.flags;
        EXPECT_EQ(W::usedEntries.get(c, w), k.bought ? 1 : 0);
        auto bought = at_row(M.MNMF_KyokaJikko);
        ASSERT_EQ(bought.size(), k.bought ? 1u : 0u);
        if (k.bought) {
            EXPECT_EQ(bought[0].a[0], 7u);
            EXPECT_EQ(bought[0].a[1], 4u);
            EXPECT_EQ(bought[0].a[2], 2u);
            // Two updates after a yes: the money first, then the cost of the next level, told
            // apart by the fakes' 1234 and 300.
            auto credit = to("CreditWindow_SetCredit");
            ASSERT_EQ(credit.size(), 2u);
            EXPECT_EQ(credit[0].a[1], 1234u);
            EXPECT_EQ(credit[1].a[1], 300u);
        }
        EXPECT_EQ(to("SosaGuide_Open").size(), k.guide ? 1u : 0u);
        auto sw = at_row(M.MNMF_CreditWindowSwitch);
        EXPECT_EQ(sw.size(), k.credit_hidden ? 1u : 0u);
        // A second argument of 0 switches the window off.
        if (k.credit_hidden) EXPECT_EQ(sw[0].a[1], 0u);
        EXPECT_EQ(to("sub-menu module routine").size(), k.next == 4 ? 1u : 0u);
    }
}

// Bit 1 of usedEntries, set by a yes in the confirmation, selects the other message on the way
// back: 40 + 3 = 43 instead of 42.
TEST_F(KyokaStateTest, AfterAPurchaseTheListShowsBasePlusThree) {
    put_words(global(M, M.MNMF_TopMenuHelpRow_KyokaState_hi), {0x1ECB000, 0});
    W::usedEntries.set(c, w, 1);
    step(7);
    EXPECT_EQ(at_row(M.msg_on)[0].a[1], 43u);
}

// The shortcut turns the credit window (on when it was hidden) and the
// button guide together.
TEST_F(KyokaStateTest, TheShortcutTogglesCreditWindowAndGuide) {
    // The flag is set by hand because the switch is a fake here. With 0x4000 clear the window is
    // asked to go on (1), with it set to go off (0); the menu stays at step 4 in both cases.
    for (u16 flags : {0x0000, 0x4000}) {
        W::flags.set(c, w, flags);
        poll_kind = 3;
        step(4);
        ASSERT_EQ(at_row(M.MNMF_CreditWindowSwitch).size(), 1u);
        EXPECT_EQ(at_row(M.MNMF_CreditWindowSwitch)[0].a[1], flags ? 0u : 1u);
        EXPECT_EQ(at_row(M.MNMF_SosaGuideSwitch).size(), 1u);
        EXPECT_EQ(W::step.get(c, w), 4);
    }
}

// 9 is the first number past the nine entries. The state still answers 1, but makes no call and
// leaves the step as it is.
TEST_F(KyokaStateTest, AStepOutsideTheTableDoesNothing) {
    step(9);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(W::step.get(c, w), 9);
}
}  // namespace

/*
 * Drives the shop's three menu states, 8 for the top menu, 9 for buying and 10 for selling, and
 * checks the calls, messages and next state that come out. The states share one work record:
 * `state` and `step` hold the place in the menu, a poll leaves its answer in the result fields,
 * and `usedEntries` remembers which entries have made a deal. A test first fills the record and
 * the canned answers, then runs a state directly, or runs the map-menu task through frame() when
 * an effect crosses states or frames. The log grows from run to run, so cases that compare whole
 * call lists clear it first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_records.h"
#include "menu_call_log.h"

namespace {
using W = MNMF_MapMenuWork;

constexpr s32 BASE_MSG = 700, WINDOW = 1, SHOP = 4;

class MenuShopTest : public MenuCallFixture {
protected:
    static constexpr u32 TASK_REC = 0x1EC9000;
    u32 w = 0;

    void SetUp() override {
        MenuCallFixture::SetUp();
        hook_calls(M, static_cast<const MenuShopRows&>(M));
        log_messages(M);
        for (const Off* r : {&M.MNMF_ItemListPoll, &M.MNMF_ItemNumPoll, &M.MNMF_KakuninPoll, &M.MNMF_TopMenuPoll,
                             &M.MNMF_TopMenuHelp, &M.MNMF_TopMenuClose, &M.MNMF_CreditWindowSwitch,
                             &M.MNMF_GetMoney})
            log_row(M, *r);
        // The detail window's switch keeps its flag as the real one does.
        log_row(M, M.MNMF_ItemDetailSwitch);
        // An argument of 1 sets 0x1000 and any other value clears it, so code that reads the flags
        // after the switch sees its result within the same run.
        effect["MNMF_ItemDetailSwitch"] = [](EeCtx* c) {
            u32 w = arg(c, 0);
            W::flags.set(c, w, arg(c, 1) == 1 ? W::flags.get(c, w) | 0x1000 : W::flags.get(c, w) & ~0x1000);
        };
        fake(addr_of::SNDDRV_StartSound);
        // The table is entered at step + 1: its five targets serve steps -1 to 3, where -1 is the
        // wait for the countdown and 0 opens the menu.
        jump_table(M, M.MNMF_ShopTopSteps_hi,
                   {&M.MNMF_ShopTop_44, &M.MNMF_ShopTop_6c, &M.MNMF_ShopTop_108, &M.MNMF_ShopTop_11c,
                    &M.MNMF_ShopTop_1c4});
        w = menu_work();
        W::msgWindow.set(c, w, WINDOW);
        W::msgBase.set(c, w, BASE_MSG);
        W::facility.set(c, w, SHOP);
        W::mode.set(c, w, 1);
    }
    void at_step(s16 state, s16 step) { W::state.set(c, w, state), W::step.set(c, w, step); }
    // A poll that has its answer: `kind` (and `value`) in the work, 1.
    void poll(const char* wrapper, s32 kind, s32 value = 0) {
        // Both settings stay in place until replaced or erased, so repeated runs get the same
        // answer. The effect fills the result fields before the caller reads them, as an answer of
        // 1 announces that they are valid.
        answer[wrapper] = 1;
        effect[wrapper] = [kind, value](EeCtx* c) {
            W::resultKind.set(c, arg(c, 0), kind);
            W::resultValue.set(c, arg(c, 0), value);
        };
    }
    // Buying and selling keep the agreed price in the same global, so this also reads the price of
    // a sale although the address is taken from the buying code.
    u32 price() { return rd32(c, global(M, M.MNMF_ShopPrice_ShopBuy_hi)); }
    // One frame of the map-menu task over the real states 8 to 10.
    void frame() {
        for (u32 n = 8; n <= 10; n++) {
            const Off* s[] = {&M.MNMF_ShopTop, &M.MNMF_ShopBuy, &M.MNMF_ShopSell};
            // The table is indexed by state number with 4-byte entries, so state 9 lies 36 bytes
            // in. Writing the real addresses lets one task run pass from one of these states to
            // another.
            wr32(c, global(M, M.MNMF_StateTable_hi) + 4 * n, at(*s[n - 8]));
        }
        // The second word of the task record leads to the work, and MAP_MENU_CELL leads to the
        // record; both must be set before the task runs.
        put_words(TASK_REC, {0, w});
        wr32(c, MAP_MENU_CELL, TASK_REC);
        run(M.MNMF_MapMenuTask, {TASK_REC});
    }
};

TEST_F(MenuShopTest, APurchaseChargesPriceTimesQuantityAndItsSoundStartsAFrameLater) {
    at_step(9, 1);
    W::item.set(c, w, 77);
    // The quantity of 3 arrives as the poll's value. Step 1 multiplies it by the unit price, 150 *
    // 3 = 450, opens the confirmation and moves on to step 2.
    poll("MNMF_ItemNumPoll", 1, 3);
    answer["TownNaibu_GetBuyPrice"] = 150;
    answer["MNMF_GetMoney"] = 1234;
    EXPECT_EQ(run(M.MNMF_ShopBuy, {w}), 1);
    EXPECT_EQ(calls_of("TownNaibu_GetBuyPrice"), (std::vector<Args>{{77, SHOP, 0, 0}}));
    EXPECT_EQ(calls_of("Kakunin2_Open"), (std::vector<Args>{{0, 390, 272, 3}}));
    EXPECT_EQ(price(), 450u);
    EXPECT_EQ(W::step.get(c, w), 2);

    poll("MNMF_KakuninPoll", 1);
    frame();  // the answer yes: the purchase, the sound set for the next frame
    EXPECT_EQ(calls_of("TownNaibu_BuyItem"), (std::vector<Args>{{77, 3, 450, 0}}));
    // The credit window is given what MNMF_GetMoney answers. That answer is fixed at 1234 here, so
    // the 450 just paid does not show in it.
    EXPECT_EQ(calls_of("CreditWindow_SetCredit"), (std::vector<Args>{{0, 1234, 0, 0}}));
    EXPECT_EQ(calls_of("MSF_MsgSetFlag"), (std::vector<Args>{{WINDOW, 0x20600000, 1, 0}}));
    // Buying marks bit 0 of `usedEntries` and selling bit 1, which gives 1 here and 2 after a
    // sale. The bits later choose the repeated wording and the goodbye.
    EXPECT_EQ(W::usedEntries.get(c, w), 1);
    EXPECT_TRUE(calls_to(addr_of::SNDDRV_StartSound).empty());

    // The sound does not wait for the message: it starts on this frame while the message status
    // holds the state at step 3.
    answer["MSF_MsgGetStatus"] = 1;  // the deal's message is still being read
    frame();
    ASSERT_EQ(calls_to(addr_of::SNDDRV_StartSound).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::SNDDRV_StartSound)[0].a[0], 258u);
    EXPECT_EQ(W::step.get(c, w), 3);

    answer["MSF_MsgGetStatus"] = 0;
    frame();  // back to the list with the repeated wording
    // The log was not cleared, so this covers the whole purchase: 8 with the confirmation, 10 with
    // the deal and 3, the repeated list wording, because bit 0 is now set.
    EXPECT_EQ(messages(BASE_MSG), (std::vector<s32>{8, 10, 3}));
    EXPECT_EQ(calls_of("ItemList_Refresh").size(), 1u);
    EXPECT_EQ(W::step.get(c, w), 0);
}

TEST_F(MenuShopTest, AStockedUnitSellsWholeAndAnItemRowByTheQuantity) {
    struct Case {
        s32 unit, quantity;
        u32 price;
        const char* sale;
        Args sold;
    };
    // A unit index of -1 means an ordinary item row, priced as quantity times unit price, 2 * 90 =
    // 180. Any other index here sells the unit whole for 5000 and the quantity of 2 is ignored.
    // Index 0x103 is cut to its low byte, so unit 3 is sold.
    const Case cases[] = {
        {3, 2, 5000, "TownNaibu_SellStokcUnit", {3, 0, 0, 0}},
        {0x103, 2, 5000, "TownNaibu_SellStokcUnit", {3, 0, 0, 0}},  // the unit's low byte
        {-1, 2, 2 * 90, "TownNaibu_SellItem", {77, 2, 180, 0}},
    };
    for (const Case& k : cases) {
        log.clear();
        at_step(10, 1);
        W::item.set(c, w, 77);
        poll("MNMF_ItemNumPoll", 1, k.quantity);
        answer["ItemList_GetStockUnitIdx"] = k.unit;
        answer["TownNaibu_GetStockUnitSellPrice"] = 5000;
        answer["TownNaibu_GetSellPrice"] = 90;
        run(M.MNMF_ShopSell, {w});
        EXPECT_EQ(price(), k.price) << k.unit;
        EXPECT_EQ(messages(BASE_MSG), (std::vector<s32>{9}));
        poll("MNMF_KakuninPoll", 1);
        run(M.MNMF_ShopSell, {w});
        EXPECT_EQ(calls_of(k.sale), (std::vector<Args>{k.sold})) << k.unit;
        // The two sale routines exclude each other; a sale that went through both would still pass
        // the check above.
        EXPECT_EQ(calls_of("TownNaibu_SellItem").size() + calls_of("TownNaibu_SellStokcUnit").size(), 1u);
        EXPECT_EQ(W::usedEntries.get(c, w), 2);
        // The state is run directly and not through frame(), so the sound request can still be
        // read from the work.
        EXPECT_EQ(W::soundDelay.get(c, w), 2);
        EXPECT_EQ(W::sound.get(c, w), 258);
    }
}

// After a sale the town rules say whether anything is left to sell; when
// nothing is, the list closes and the top menu, reopened in the same frame,
// welcomes the player back.
TEST_F(MenuShopTest, TheLastSaleReturnsToTheTopMenuInTheSameFrame) {
    for (u8 enabled : {0x01, 0x03}) {
        log.clear();
        at_step(10, 3);
        W::menuOpened.set(c, w, 1);
        W::usedEntries.set(c, w, 2);
        W::flags.set(c, w, 0x4000);
        W::menuKind.set(c, w, 2);
        // The rules report the usable top menu entries as a byte of bits, written through the
        // fourth argument. Bit 0x02 stands for selling: 0x03 keeps the player in the list, while
        // 0x01 sends the menu back to state 8.
        effect["TownNaibu_TopMenuSelectChk"] = [enabled](EeCtx* c) { wr8(c, arg(c, 3), enabled); };
        frame();
        EXPECT_EQ(calls_of("TownNaibu_TopMenuSelectChk")[0][0], 1);
        EXPECT_EQ(calls_of("TownNaibu_TopMenuSelectChk")[0][1], SHOP);
        if (enabled & 0x02) {
            EXPECT_EQ(W::state.get(c, w), 10);
            EXPECT_EQ(messages(BASE_MSG), (std::vector<s32>{5}));
            EXPECT_EQ(calls_of("ItemList_Refresh").size(), 1u);
            continue;
        }
        EXPECT_EQ(W::state.get(c, w), 8);
        // Since `menuOpened` was set, the top menu is shown again at full brightness instead of
        // being opened anew. It has done its opening step only, so step 1, the waking, is left for
        // the next frame.
        EXPECT_EQ(W::step.get(c, w), 1);
        EXPECT_EQ(calls_of("ItemList_Close").size(), 1u);
        EXPECT_EQ(calls_of("ShopMenu_Disp"), (std::vector<Args>{{1, 0, 0, 0}}));
        EXPECT_EQ(calls_of("ShopMenu_Bright"), (std::vector<Args>{{100, 0, 0, 0}}));
        EXPECT_EQ(messages(BASE_MSG), (std::vector<s32>{1}));
    }
}

TEST_F(MenuShopTest, TheBuyingListsButtons) {
    struct Case {
        s32 result;
        u16 flags;
        std::vector<std::string> calls;  // after the poll
        s16 state, step;
        s32 v0;
    };
    // Kind 1 picks a row, 2 cancels, 3 toggles the detail window and 1002 goes to its key routine;
    // 1003 and -1 cause no further call. The return value is 0 just in the two cancelling rows,
    // which leave for state 8.
    const std::vector<Case> cases = {
        {1, 0, {"MSF_MsgOn", "MNMF_ItemDetailSwitch"}, 9, 1, 1},
        // Cancelled with the detail window shown: it closes, the list wakes and closes.
        {2, 0x1000,
         {"MNMF_ItemDetailSwitch", "ItemList_SuspendOff", "ItemList_Close", "ShopMenu_Disp", "ShopMenu_Refresh"}, 8, 0, 0},
        {2, 0, {"MNMF_ItemDetailSwitch", "ItemList_Close", "ShopMenu_Disp", "ShopMenu_Refresh"}, 8, 0, 0},
        {3, 0, {"MNMF_ItemDetailSwitch"}, 9, 0, 1},
        {1002, 0x1000, {"item detail key routine"}, 9, 0, 1},
        {1003, 0, {}, 9, 0, 1},
        {-1, 0x1000, {}, 9, 0, 1},
    };
    for (const Case& k : cases) {
        at_step(9, 0);
        W::flags.set(c, w, k.flags);
        answer["ItemList_GetItemNo"] = 0x15;
        poll("MNMF_ItemListPoll", k.result, 77);
        log.clear();
        EXPECT_EQ(run(M.MNMF_ShopBuy, {w}), k.v0) << k.result;
        // Only the calls after the poll are compared, so whatever the step does before polling
        // does not affect the expected lists.
        std::vector<std::string> got = callees();
        auto p = std::find(got.begin(), got.end(), "MNMF_ItemListPoll");
        ASSERT_NE(p, got.end());
        EXPECT_EQ(std::vector<std::string>(p + 1, got.end()), k.calls) << k.result << " " << k.flags;
        EXPECT_EQ(W::state.get(c, w), k.state) << k.result;
        EXPECT_EQ(W::step.get(c, w), k.step) << k.result;
    }
    // The toggle opens the window for the row under the cursor; the key
    // routine gets the same row.
    at_step(9, 0);
    W::flags.set(c, w, 0);
    // The poll's value is 0 this time, so the 0x15 passed to the switch has to come from
    // ItemList_GetItemNo, whose answer is still set from the loop.
    poll("MNMF_ItemListPoll", 3);
    log.clear();
    run(M.MNMF_ShopBuy, {w});
    EXPECT_EQ(calls_of("MNMF_ItemDetailSwitch"), (std::vector<Args>{{(s32)w, 1, 0x15, 0}}));
    EXPECT_EQ(calls_to(addr_of::SNDDRV_StartSound).back().a[0], 253u);
    EXPECT_EQ(calls_of("description routine"), (std::vector<Args>{{113, 0, 0, 0}}));
}

TEST_F(MenuShopTest, TheConfirmationsNoAndTheQuantitysCancel) {
    struct Case {
        s16 state, step;
        const char* wrapper;
        u16 used;
        s16 to_step;
        s32 msg;
    };
    // A no at the confirmation returns to the quantity, step 1, and a cancelled quantity returns
    // to the list, step 0. The list wording depends on the entry's own bit: selling with
    // `usedEntries` 2 says 5, but with 1, a purchase only, it still says the first wording, 4.
    const Case cases[] = {
        {9, 2, "MNMF_KakuninPoll", 0, 1, 6},  {10, 2, "MNMF_KakuninPoll", 0, 1, 7},
        {9, 1, "MNMF_ItemNumPoll", 0, 0, 2},  {9, 1, "MNMF_ItemNumPoll", 1, 0, 3},
        {10, 1, "MNMF_ItemNumPoll", 2, 0, 5}, {10, 1, "MNMF_ItemNumPoll", 1, 0, 4},
    };
    for (const Case& k : cases) {
        log.clear();
        at_step(k.state, k.step);
        W::usedEntries.set(c, w, k.used);
        // poll() sets only the wrapper it is given, so answers left by an earlier case are removed
        // first.
        answer.erase("MNMF_KakuninPoll"), answer.erase("MNMF_ItemNumPoll");
        poll(k.wrapper, 2);
        run_in(M, k.state == 9 ? M.MNMF_ShopBuy : M.MNMF_ShopSell, {w});
        EXPECT_EQ(W::step.get(c, w), k.to_step) << k.state << k.wrapper;
        EXPECT_EQ(messages(BASE_MSG), (std::vector<s32>{k.msg})) << k.state << k.wrapper << k.used;
        EXPECT_EQ(calls_of("ItemList_SuspendOff"), (std::vector<Args>{{0, 0, 0, 0}}));
        EXPECT_TRUE(calls_of("TownNaibu_BuyItem").empty() && calls_of("TownNaibu_SellItem").empty());
    }
}

TEST_F(MenuShopTest, TheEntryOpenerOpensTheListForBuyingOrSelling) {
    struct Case {
        u32 entry;
        s16 kind;
        u16 used;
        Args open;
        s32 msg;
        s16 state;
    };
    // The first argument of ItemList_Open tells buying (0) from selling (1). In these rows the
    // second is 0 for menu kind 2 and 1 for kinds 0 and 1.
    const Case cases[] = {
        {0, 0, 0, {0, 1, SHOP, 3}, 2, 9},
        {0, 2, 1, {0, 0, SHOP, 3}, 3, 9},
        {1, 1, 1, {1, 1, SHOP, 3}, 4, 10},
        {1, 1, 2, {1, 1, SHOP, 3}, 5, 10},
    };
    for (const Case& k : cases) {
        log.clear();
        at_step(8, 2);
        W::menuKind.set(c, w, k.kind);
        W::usedEntries.set(c, w, k.used);
        run(M.MNMF_ShopEntryOpen, {w, k.entry});
        EXPECT_EQ(calls_of("ItemList_Open"), (std::vector<Args>{k.open}));
        EXPECT_EQ(calls_of("ShopMenu_Disp"), (std::vector<Args>{{0, 0, 0, 0}}));
        EXPECT_EQ(messages(BASE_MSG), (std::vector<s32>{k.msg}));
        EXPECT_EQ(W::state.get(c, w), k.state);
        EXPECT_EQ(W::step.get(c, w), 0);
        EXPECT_EQ(W::entry.get(c, w), k.entry);
    }
    // Entry 2 is the exit, which has no list: the opener makes no logged call and leaves the state
    // alone, as leaving is handled by the top menu's poll step.
    log.clear();
    at_step(8, 2);
    run(M.MNMF_ShopEntryOpen, {w, 2u});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(W::state.get(c, w), 8);
}

// The top menu: a fresh menu waits out the countdown suspended, wakes, and
// is left with the closing message only after a deal.
TEST_F(MenuShopTest, TheTopMenuOpensWakesAndLeaves) {
    W::countdown.set(c, w, 2);
    at_step(8, 0);
    W::menuKind.set(c, w, 2);
    EXPECT_EQ(run(M.MNMF_ShopTop, {w}), 1);
    EXPECT_EQ(calls_of("ShopMenu_Open"), (std::vector<Args>{{1, SHOP, 3, 0}}));
    EXPECT_EQ(calls_of("ShopMenu_Suspend"), (std::vector<Args>{{1, 0, 0, 0}}));
    EXPECT_EQ(calls_of("MNMF_CreditWindowSwitch"), (std::vector<Args>{{(s32)w, 1, 0, 0}}));
    EXPECT_EQ(messages(BASE_MSG), (std::vector<s32>{0}));
    EXPECT_EQ(W::step.get(c, w), -1);
    EXPECT_EQ(W::menuOpened.get(c, w), 1);
    // A countdown of 2 takes two runs, each calling MNMF_TopMenuHelp: the first stays at step -1
    // and the second goes to step 1.
    run(M.MNMF_ShopTop, {w});
    EXPECT_EQ(W::step.get(c, w), -1);
    run(M.MNMF_ShopTop, {w});
    EXPECT_EQ(W::step.get(c, w), 1);
    EXPECT_EQ(calls_of("MNMF_TopMenuHelp").size(), 2u);

    // Waking goes straight on to the poll; the buy entry opens the list.
    log.clear();
    poll("MNMF_TopMenuPoll", 1, 0);
    // With the opener faked, the top menu's own calls can be seen alone, and its dimming to 50 is
    // shown to follow the opener.
    fake(at(M.MNMF_ShopEntryOpen), logger("MNMF_ShopEntryOpen"));
    run(M.MNMF_ShopTop, {w});
    EXPECT_EQ(callees(), (std::vector<std::string>{"ShopMenu_Suspend", "MNMF_TopMenuPoll", "MNMF_ShopEntryOpen",
                                                   "ShopMenu_Bright"}));
    EXPECT_EQ(calls_of("ShopMenu_Bright"), (std::vector<Args>{{50, 0, 0, 0}}));

    struct Leave {
        s32 kind, entry;
        u16 used;
        s16 state, step;
        std::vector<std::string> calls;
    };
    // Cancelling and choosing the exit entry, 2, both leave. Without a deal the state goes
    // straight to 1; with one it stays at 8 and moves to step 3 for the goodbye. Kind -1 closes
    // nothing.
    const std::vector<Leave> leaves = {
        {2, 0, 0, 1, 0, {"MNMF_TopMenuClose", "MSF_MsgOff"}},
        {1, 2, 0, 1, 0, {"MNMF_TopMenuClose", "MSF_MsgOff"}},
        {1, 2, 1, 8, 3, {"MNMF_TopMenuClose", "MSF_MsgOn", "MSF_MsgSetFlag"}},
        {-1, 2, 1, 8, 2, {}},
    };
    for (const Leave& k : leaves) {
        at_step(8, 2);
        W::usedEntries.set(c, w, k.used);
        poll("MNMF_TopMenuPoll", k.kind, k.entry);
        log.clear();
        run(M.MNMF_ShopTop, {w});
        std::vector<std::string> got = callees();
        got.erase(got.begin());  // the poll
        EXPECT_EQ(got, k.calls) << k.kind << k.entry << k.used;
        EXPECT_EQ(W::state.get(c, w), k.state);
        EXPECT_EQ(W::step.get(c, w), k.step);
    }
    // The last row logged no message after its clear, so the goodbye is run once more alone to
    // read its number.
    EXPECT_EQ(messages(BASE_MSG), std::vector<s32>{});
    at_step(8, 2);
    W::usedEntries.set(c, w, 1);
    poll("MNMF_TopMenuPoll", 2);
    log.clear();
    run(M.MNMF_ShopTop, {w});
    EXPECT_EQ(messages(BASE_MSG), (std::vector<s32>{11}));

    // The goodbye waits for the message to be read.
    answer["MSF_MsgGetStatus"] = 1;
    run(M.MNMF_ShopTop, {w});
    EXPECT_EQ(W::state.get(c, w), 8);
    answer["MSF_MsgGetStatus"] = 0;
    run(M.MNMF_ShopTop, {w});
    EXPECT_EQ(W::state.get(c, w), 1);
    EXPECT_EQ(calls_of("MSF_MsgSetFlag").back(), (Args{WINDOW, 0x20000000, 0, 0}));
}

TEST_F(MenuShopTest, AStepOutsideTheTopMenusTableDoesNothing) {
    // -2 and 4 lie just outside the steps -1 to 3, and 0x7FFF is the largest step the field can
    // hold.
    for (s16 step : {-2, 4, 0x7FFF}) {
        log.clear();
        at_step(8, step);
        EXPECT_EQ(run(M.MNMF_ShopTop, {w}), 1);
        EXPECT_TRUE(log.empty()) << step;
        EXPECT_EQ(W::step.get(c, w), step);
    }
}

}  // namespace

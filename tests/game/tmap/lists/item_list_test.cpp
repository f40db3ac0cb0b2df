#include <gtest/gtest.h>

#include "game/tmap/lists/item_list_fixture.h"

namespace {
namespace W = town_window;
using W::SND_CANCEL, W::SND_DECIDE, W::SND_MOVE, W::SND_REFUSE;
using item_list::ST_ANSWERED, item_list::ST_CHOOSING, item_list::ST_CLOSED, item_list::ST_COUNTING,
    item_list::ST_OPENED;

class ItemListTest : public ItemListFixture {};

// The shop's stock row in its order: a repeated item twice, empty slots
// leaving no gap; a row is refused when the money is below its price or 99
// pieces are owned, so with no money only a free row not yet full is open.
TEST_F(ItemListTest, BuyRowsFollowTheShopsStockRow) {
    item(10, 0, 0, 50), item(11, 1, 3, 300), item(12, 0, 0, 0), item(13, 0, 0, 20);
    own(13, 99);
    wr16(c, global(T, T.ShopRateTable_hi) + 8 * 2 + 2, 150);
    shop(2, {10, 0xFFFF, 11, 10, 0xFFFF, 12, 13});
    struct Case {
        s32 money;
        std::vector<Row> want;
    };
    const Case cases[] = {
        {100, {{10, -1, 75, 0}, {11, -1, 450, 1}, {10, -1, 75, 0}, {12, -1, 0, 0}, {13, -1, 30, 1}}},
        {0, {{10, -1, 75, 1}, {11, -1, 450, 1}, {10, -1, 75, 1}, {12, -1, 0, 0}, {13, -1, 30, 1}}},
    };
    for (const Case& k : cases) {
        GlbMoney.set(c, k.money);
        ASSERT_EQ(open(0, 1, 2), 0);
        EXPECT_EQ(list(), k.want) << "money " << k.money;
        EXPECT_EQ(var(T.ItemList_RowsShown), 5);
        run_in(T, T.ItemList_Close);
    }
    // A price-0 row is refused once 99 pieces are owned.
    own(12, 99);
    open(0, 1, 2);
    EXPECT_EQ(row_refused(3), 1);
}

// Stocked units first, in record order, a unit with one of the two kept
// bodies listed but refused; then the items with spare pieces, in item
// order, one whose price is -1 refused. At the money's cap every item row is
// refused and priceless, the units keep their prices.
TEST_F(ItemListTest, SellRowsListStockedUnitsThenSpareItems) {
    item(4, 0, 0, 100), item(17, 0, 0, 100), item(30, 0, 0, 400);  // the bodies' prices, by their part numbers
    item(9, 0, 0, 80);
    item(700, 2, 4, 0), item(701, 2, 17, 0), item(702, 2, 30, 0);  // the part items of the bodies
    stock(0, 4), stock(2, 30), stock(3, 17);
    item(40, 0, 0, 60), item(41, 1, 5, 100), item(42, 0, 0, -1), item(43, 1, 6, 90);
    own(40, 3), own(41, 2), own(42, 1), own(43, 1);
    member(0, 2);
    fit(2, 0, 41), fit(2, 1, 43);  // 41 has one spare piece, 43 none
    struct Case {
        s32 money;
        std::vector<Row> want;
    };
    const s32 unit = 3 * (400 + 400 / 40 * 3) / 4;
    const Case cases[] = {
        {1000,
         {{700, 0, -1, 1}, {702, 2, unit, 0}, {701, 3, -1, 1}, {40, -1, 30, 0}, {41, -1, 50, 0}, {42, -1, -1, 1}}},
        {999999,
         {{700, 0, -1, 1}, {702, 2, unit, 0}, {701, 3, -1, 1}, {40, -1, -1, 1}, {41, -1, -1, 1}, {42, -1, -1, 1}}},
    };
    for (const Case& k : cases) {
        GlbMoney.set(c, k.money);
        ASSERT_EQ(open(1), 0);
        EXPECT_EQ(list(), k.want) << "money " << k.money;
        run_in(T, T.ItemList_Close);
    }
}

// The accessors read the row under the cursor; without a list they answer
// -1, and the two calls of the answered state refuse every other state.
TEST_F(ItemListTest, AccessorsReadTheRowUnderTheCursor) {
    item(30, 0, 0, 400), item(702, 2, 30, 0), item(40, 0, 0, 60);
    stock(5, 30), own(40, 4);
    GlbMoney.set(c, 500);
    EXPECT_EQ(run_in(T, T.ItemList_GetItemNo), -1);
    EXPECT_EQ(run_in(T, T.ItemList_GetStockUnitIdx), -1);
    open(1);
    EXPECT_EQ(run_in(T, T.ItemList_GetItemNo), 702);
    EXPECT_EQ(run_in(T, T.ItemList_GetStockUnitIdx), 5);
    EXPECT_EQ(var(T.ItemList_Owned), 1);  // a unit counts as one
    set_var(T.ItemList_CursorLine, 1);
    EXPECT_EQ(run_in(T, T.ItemList_GetItemNo), 40);
    EXPECT_EQ(run_in(T, T.ItemList_GetStockUnitIdx), -1);
    for (s32 st : {ST_OPENED, ST_CHOOSING, ST_COUNTING}) {
        set_var(T.ItemList_State, st);
        set_var(T.ItemList_Owned, 4);
        EXPECT_EQ(run_in(T, T.ItemList_SuspendOff, {1}), -1);
        EXPECT_EQ(run_in(T, T.ItemList_Jiko), -1);
        EXPECT_EQ(var(T.ItemList_State), st);
        EXPECT_EQ(var(T.ItemList_Owned), 4);
    }
    struct Case {
        u32 arg;
        s32 state;
    };
    for (Case k : {Case{1, ST_COUNTING}, Case{0, ST_CHOOSING}, Case{2, ST_CHOOSING}}) {
        set_var(T.ItemList_State, ST_ANSWERED);
        EXPECT_EQ(run_in(T, T.ItemList_SuspendOff, {k.arg}), 0);
        EXPECT_EQ(var(T.ItemList_State), k.state) << k.arg;
    }
}

// Open takes the list frame and three panels (two without the comparison),
// each one below the list's priority, links its twelve prims and starts in
// state 4; Close deletes the task at once, asks every frame to close and
// unlinks the prims. A list frame that cannot be had leaves no task behind.
TEST_F(ItemListTest, OpenAndCloseTakeAndGiveBackTasksFramesAndPrims) {
    item(40, 0, 0, 60), own(40, 1);
    ASSERT_EQ(open(1, 1), 0);
    u32 rec = (u32)var(T.ItemList_TaskRec);
    EXPECT_TRUE(task_live(rec));
    ASSERT_EQ(frame_recs.size(), 4u);
    for (u32 f : frame_recs) EXPECT_EQ(SYS_TaskRec::prio.get(c, f), 119);
    EXPECT_EQ(SYS_TaskRec::prio.get(c, rec), 120);
    EXPECT_EQ(var(T.ItemList_State), ST_OPENED);
    EXPECT_EQ(linked.size(), 12u);
    EXPECT_EQ(*linked.begin(), FIRST_PRIM);
    EXPECT_EQ(run_in(T, T.ItemList_Close), 0);
    EXPECT_FALSE(task_live(rec));
    for (size_t n = 0; n < 4; n++) EXPECT_EQ(BaseWindowWork::closeReq.get(c, frame_work(n)), 1);
    EXPECT_TRUE(linked.empty());
    EXPECT_EQ(var(T.ItemList_State), ST_CLOSED);
    EXPECT_EQ(var(T.ItemList_TaskRec), 0);
    EXPECT_EQ(var(T.ItemList_CompareFrameRec), 0);
    pass();
    for (u32 f : frame_recs) EXPECT_FALSE(task_live(f));

    frame_recs.clear();
    ASSERT_EQ(open(1, 0), 0);
    EXPECT_EQ(frame_recs.size(), 3u);
    run_in(T, T.ItemList_Close);

    hook(T, T.ItemList_Open_BaseWindowOpen_jal, [](EeCtx* c) { ret(c, 0); });
    EXPECT_EQ(open(1), -1);
    EXPECT_FALSE(task_live((u32)var(T.ItemList_TaskRec)));
    EXPECT_EQ(var(T.ItemList_TaskRec), 0);
    EXPECT_EQ(run_in(T, T.ItemList_GetItemNo), -1);
}

// With no list, Close and Refresh touch nothing: no task is deleted and no
// global or frame is written.
TEST_F(ItemListTest, CloseAndRefreshWithoutAListWriteNothing) {
    item(40, 0, 0, 60), own(40, 1);
    open(1);
    run_in(T, T.ItemList_Close);
    pass();
    set_var(T.ItemList_State, 7);
    set_var(T.ItemList_RowCount, 5);
    set_var(T.ItemList_ListFrameRec, (s32)frame_recs[0]);  // a stale frame word
    forget();
    EXPECT_EQ(run_in(T, T.ItemList_Close), -1);
    EXPECT_EQ(run_in(T, T.ItemList_Refresh), -1);
    EXPECT_EQ(var(T.ItemList_State), 7);
    EXPECT_EQ(var(T.ItemList_RowCount), 5);
    EXPECT_EQ(row_stock(0), -1);
    EXPECT_TRUE(calls_to(addr_of::B3D_UnLink2DDrawPrim).empty());
}

// A list left without rows: the cursor goes to the emptied entry 0, which
// the accessors read; no key moves the cursor or the top or plays a sound,
// decide plays 255 and answers nothing, cancel answers 0.
TEST_F(ItemListTest, AnEmptyListMovesNothingAndRefusesDecide) {
    item(40, 0, 0, 60), own(40, 1), item(41, 0, 0, 60), own(41, 1);
    open(1);
    pass();
    press(W::PAD_DOWN);
    own(40, 0), own(41, 0);
    GlbMoney.set(c, 100);
    EXPECT_EQ(run_in(T, T.ItemList_Refresh), 0);
    EXPECT_EQ(var(T.ItemList_CursorLine), 0);
    EXPECT_EQ(run_in(T, T.ItemList_GetItemNo), 0xFFFF);
    EXPECT_EQ(run_in(T, T.ItemList_GetStockUnitIdx), -1);
    EXPECT_EQ(BaseWindowWork::barOn.get(c, list_frame()), 0);
    for (u16 key : {W::PAD_UP, W::PAD_DOWN, W::PAD_L2, W::PAD_R2}) {
        for (bool held : {false, true}) {
            EXPECT_EQ(held ? press(0, key) : press(key), std::vector<u32>{}) << std::hex << key;
            EXPECT_EQ(var(T.ItemList_CursorLine), 0);
            EXPECT_EQ(var(T.ItemList_TopRow), 0);
        }
    }
    EXPECT_EQ(press(W::PAD_CROSS), std::vector<u32>{SND_REFUSE});
    EXPECT_EQ(var(T.ItemList_State), ST_CHOOSING);
    EXPECT_EQ(press(W::PAD_CIRCLE), std::vector<u32>{SND_CANCEL});
    EXPECT_EQ(var(T.ItemList_State), ST_ANSWERED);
    EXPECT_EQ(var(T.ItemList_PressButton), 0);
}

// After the sale of the last piece under the cursor the row goes; the
// cursor stays on a line that exists and the top comes back when the list
// got shorter than the page; the frame shrinks and loses its scroll bar.
TEST_F(ItemListTest, RefreshRefitsTheListToItsNewRows) {
    for (u32 i = 0; i < 10; i++) item(100 + i, 0, 0, 10), own(100 + i, 1);
    GlbMoney.set(c, 100);
    open(1);
    u32 f = list_frame();
    EXPECT_EQ(BaseWindowWork::scrollOn.get(c, f), 1);
    set_var(T.ItemList_TopRow, 2);
    set_var(T.ItemList_CursorLine, 7);
    own(109, 0);
    EXPECT_EQ(run_in(T, T.ItemList_Refresh), 9);
    EXPECT_EQ(var(T.ItemList_TopRow), 1);
    EXPECT_EQ(var(T.ItemList_CursorLine), 7);
    EXPECT_EQ(var(T.ItemList_Owned), 1);
    own(108, 0), own(107, 0), own(100, 0);
    EXPECT_EQ(run_in(T, T.ItemList_Refresh), 6);
    EXPECT_EQ(var(T.ItemList_TopRow), 0);
    EXPECT_EQ(var(T.ItemList_CursorLine), 5);
    EXPECT_EQ(run_in(T, T.ItemList_GetItemNo), 106);
    EXPECT_EQ(BaseWindowWork::h.get(c, f), 6 * 24 + 64);
    EXPECT_EQ(BaseWindowWork::scrollOn.get(c, f), 0);
    EXPECT_EQ(var(T.ItemList_State), ST_OPENED);
}

// The shop flows' roads: a purchase of two and a sale of one, carried out
// by the town's rules, with the owned panel showing the count the deal
// leaves and the list rebuilt from the new money and inventory.
TEST_F(ItemListTest, APurchaseAndASaleEndToEnd) {
    auto counting = [this](EeCtx* c) {
        u32 i = arg(c, 0);
        GlbInventoryNum.set(c, i, (u8)(GlbInventoryNum.get(c, i) + (s8)arg(c, 1)));
    };
    hook(T, T.TownNaibu_BuyItem_InventoryCount_jal, counting);
    hook(T, T.TownNaibu_SellItem_InventoryCount_jal, counting);
    item(20, 0, 0, 30), item(21, 0, 0, 500);
    own(20, 1);
    shop(0, {21, 20});
    GlbMoney.set(c, 100);
    open(0, 1, 0);
    pass();
    press(W::PAD_DOWN);
    EXPECT_EQ(press(W::PAD_CROSS), std::vector<u32>{SND_DECIDE});
    EXPECT_EQ(var(T.ItemList_State), ST_COUNTING);
    EXPECT_EQ(var(T.ItemList_CountLimit), 3);
    press(W::PAD_UP);
    press(W::PAD_CROSS);
    ASSERT_EQ(var(T.ItemList_State), ST_ANSWERED);
    EXPECT_EQ(run_in(T, T.ItemList_GetPressButton), 1);
    s32 item_no = run_in(T, T.ItemList_GetItemNo), n = run_in(T, T.ItemList_GetItemNum);
    EXPECT_EQ(var(T.ItemList_Total), 60);
    s32 total = run_in(T, T.TownNaibu_GetBuyPrice, {(u32)item_no, 0}) * n;
    run_in(T, T.TownNaibu_BuyItem, {(u32)item_no, (u32)n, (u32)total});
    EXPECT_EQ(run_in(T, T.ItemList_Jiko), 0);
    EXPECT_EQ(var(T.ItemList_Owned), 3);
    EXPECT_EQ(var(T.ItemList_Total), 0);
    EXPECT_EQ(run_in(T, T.ItemList_Refresh), 2);
    run_in(T, T.ItemList_SuspendOff, {0});
    EXPECT_EQ(GlbMoney.get(c), 40);
    EXPECT_EQ(GlbInventoryNum.get(c, 20), 3);
    EXPECT_EQ(list(), (std::vector<Row>{{21, -1, 500, 1}, {20, -1, 30, 0}}));
    EXPECT_EQ(press(W::PAD_CROSS), std::vector<u32>{SND_DECIDE});
    EXPECT_EQ(var(T.ItemList_CountLimit), 1);  // what the money left pays for
    EXPECT_EQ(press(W::PAD_CIRCLE), std::vector<u32>{SND_CANCEL});
    EXPECT_EQ(var(T.ItemList_State), ST_CHOOSING);
    run_in(T, T.ItemList_Close);

    open(1, 1, 0);
    pass();
    EXPECT_EQ(list(), (std::vector<Row>{{20, -1, 15, 0}}));
    press(W::PAD_CROSS);
    EXPECT_EQ(var(T.ItemList_CountLimit), 3);
    press(W::PAD_CROSS);
    ASSERT_EQ(var(T.ItemList_State), ST_ANSWERED);
    ASSERT_LT(run_in(T, T.ItemList_GetStockUnitIdx), 0);
    n = run_in(T, T.ItemList_GetItemNum);
    total = run_in(T, T.TownNaibu_GetSellPrice, {20}) * n;
    run_in(T, T.TownNaibu_SellItem, {20, (u32)n, (u32)total});
    run_in(T, T.ItemList_Jiko);
    EXPECT_EQ(var(T.ItemList_Owned), 2);
    EXPECT_EQ(run_in(T, T.ItemList_Refresh), 1);
    EXPECT_EQ(GlbMoney.get(c), 55);
    EXPECT_EQ(GlbInventoryNum.get(c, 20), 2);
    run_in(T, T.ItemList_Close);
}
}  // namespace

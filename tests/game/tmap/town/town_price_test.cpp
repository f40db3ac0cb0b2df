/*
 * Checks the town's price arithmetic, its buying and selling, and whether a piece fits a unit's
 * grid. Each test writes the price, level, money or shape records that a routine reads, runs the
 * routine through run_in, and compares its result or the records left behind. Inventory changes
 * are checked through hooks on the call sites, which record the arguments passed. All of this
 * works on the fixture's context c, so records must be set before the run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/main/core/glb_data.h"
#include "game/tmap/town/town_records.h"
#include "support/game/tmap/town/town_fixture.h"

namespace {
using S = GlbStockVrekRec;

class TownPriceTest : public TownFixture {
protected:
    // Body numbers are item numbers too, so this also sets the price a stocked unit is valued
    // from.
    void price(u32 item, s32 p) { GlbItemRec::price.set(c, GlbItemRec::at(item), p); }
    // A stocked unit whose body is `body`, at these modification levels.
    u32 stock(u32 i, u16 body, std::vector<u8> levels) {
        u32 rec = S::at(i);
        S::parts.set(c, rec, body);
        // The caller must pass at least three levels, as the vector is indexed unchecked.
        for (u32 k = 0; k < 3; k++) S::levels.set(c, rec, k, levels[k]);
        return rec;
    }
};

TEST_F(TownPriceTest, SellPricesAreHalfThePriceAndMinusOneForWhatCannotBeSold) {
    // 7 gives 3 because the half is truncated, and a price of 0 still sells, for 0 and not -1.
    const s32 cases[][2] = {{-5, -1}, {-1, -1}, {0, 0}, {7, 3}, {1000, 500}};
    for (auto [p, want] : cases) {
        price(40, p);
        EXPECT_EQ(run_in(T, T.TownNaibu_GetSellPrice, {40, 3}), want) << p;
    }
}

TEST_F(TownPriceTest, AStockedUnitSellsForThreeQuartersOfItsPriceRaisedByItsLevels) {
    struct Case {
        u16 body;
        s32 p;
        std::vector<u8> levels;
        s32 want;
    };
    // Three quarters of 5875 is 4406.25, cut to 4406. Levels add nothing to a price of 0, and
    // bodies 4 and 17 give -1 despite a price of 1000.
    const Case cases[] = {
        {10, 1000, {0, 1, 2}, 900},   // 1000 + 25 + 50 + 125 = 1200
        {10, 1000, {8, 8, 8}, 4406},  // 1000 + 3 x 1625 = 5875
        {10, 0, {3, 3, 3}, 0},
        {10, -1, {0, 0, 0}, -1},
        {4, 1000, {0, 0, 0}, -1},
        {17, 1000, {5, 5, 5}, -1},
    };
    for (const Case& k : cases) {
        price(k.body, k.p);
        stock(7, k.body, k.levels);
        EXPECT_EQ(run_in(T, T.TownNaibu_GetStockUnitSellPrice, {7}), k.want) << k.body << " " << k.p;
    }
}

TEST_F(TownPriceTest, BuyPricesTakeTheShopsRateTruncatingTowardZero) {
    // The rate is a percentage: 333 at 150 is 499.5, cut to 499. The negative twin must give -499,
    // where rounding down would give -500.
    const s32 cases[][3] = {{333, 150, 499}, {-333, 150, -499}, {1000, 80, 800}, {-100, 150, -150}, {999, 0, 0}};
    u32 rates = global(T, T.ShopRateTable_hi);
    for (auto [p, rate, want] : cases) {
        price(55, p);
        // Row 2 matches the second argument of the call below.
        ShopRateRow::rate.set(c, rates + 2 * ShopRateRow::SIZE, (s16)rate);
        EXPECT_EQ(run_in(T, T.TownNaibu_GetBuyPrice, {55, 2}), want) << p << " at " << rate;
    }
}

TEST_F(TownPriceTest, PurchasesAndSalesMoveTheInventoryAndClampTheMoney) {
    struct Case {
        bool buy;
        s32 money, amount, count;
        s32 want;
    };
    // The amount is the total and not a price per piece: 100 less 25 leaves 75 although three are
    // bought. Money stops at 0 and at 999999.
    const Case cases[] = {
        {true, 10, 25, 1, 0},       {true, 100, 25, 3, 75},       {true, 25, 25, 1, 0},
        {false, 999990, 20, 2, 999999}, {false, 999978, 20, 2, 999998}, {false, 0, 450, 1, 450},
    };
    for (const Case& k : cases) {
        const Off& jal = k.buy ? T.TownNaibu_BuyItem_InventoryCount_jal : T.TownNaibu_SellItem_InventoryCount_jal;
        u32 count = hook(T, jal);
        GlbMoney.set(c, k.money);
        run_in(T, k.buy ? T.TownNaibu_BuyItem : T.TownNaibu_SellItem, {612, (u32)k.count, (u32)k.amount});
        EXPECT_EQ(GlbMoney.get(c), k.want) << k.money << (k.buy ? " - " : " + ") << k.amount;
        ASSERT_EQ(calls_to(count).size(), 1u);
        EXPECT_EQ(calls_to(count)[0].a[0], 612u);
        EXPECT_EQ((s32)calls_to(count)[0].a[1], k.buy ? k.count : -k.count);
    }
}

TEST_F(TownPriceTest, ASoldStockUnitPaysTakesItsBodyOffAndEmptiesItsRecordButBytes58To63) {
    u32 count = hook(T, T.TownNaibu_SellStokcUnit_InventoryCount_jal);
    price(10, 1000);
    // The pattern is neither 0 nor 0xFF in the bytes expected to survive, so a kept byte can't
    // pass for a cleared one. It must come before stock(), which writes the body and levels over
    // it.
    for (u32 b = 0; b < S::SIZE; b++) wr8(c, S::at(3) + b, 0x40 + b);
    u32 rec = stock(3, 10, {0, 1, 2});
    GlbMoney.set(c, 999000);
    run_in(T, T.TownNaibu_SellStokcUnit, {3});
    EXPECT_EQ(GlbMoney.get(c), 999900);
    ASSERT_EQ(calls_to(count).size(), 1u);
    EXPECT_EQ(calls_to(count)[0].a[0], 10u);
    EXPECT_EQ((s32)calls_to(count)[0].a[1], -1);
    for (u32 b = 0; b < S::SIZE; b++) {
        u32 want = 0;
        // These 20 bytes are the ten part slots of two bytes, where 0xFFFF means no part.
        if (b >= 32 && b < 52) want = 0xFF;
        else if (b >= 58 && b < 64) want = 0x40 + b;
        else if (b >= 1 && b < 18) want = 0x40 + b;  // the name past its first character
        EXPECT_EQ(rd8(c, rec + b), want) << "byte " << b;
    }
}

TEST_F(TownPriceTest, APieceFitsWhenTheGridIsAsWideAsItsLongestRunAndAsHighAsItsRowsToTheFirstEmpty) {
    struct Case {
        std::vector<u8> rows;
        u8 w, h;
        s32 want;
    };
    // Width is judged row by row: 0xF0, 0x3C and 0x18 together span six columns, yet fit a grid
    // four wide because no single run is longer than 4.
    const Case cases[] = {
        {{0x03, 0x01}, 2, 2, 1},
        {{0x03, 0x01}, 1, 2, 0},
        {{0x03, 0x01}, 2, 1, 0},
        {{0x05}, 1, 1, 1},              // two runs of one
        {{0x01, 0x00, 0xFF}, 1, 1, 1},  // the scan stops at the empty row
        {{0xF0, 0x3C, 0x18}, 4, 3, 1},
        {{0xF0, 0x3C, 0x18}, 3, 3, 0},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 8, 8, 1},
    };
    u32 shapes = global(T, T.EquipShapeTable_hi);
    GlbItemRec::index.set(c, GlbItemRec::at(400), 21);
    GlbEquipRec::shape.set(c, GlbEquipRec::at(21), 5);
    for (const Case& k : cases) {
        // Padding with zero rows ends the scan and wipes the previous case; otherwise 0x05 would
        // keep the 0x01 row below it and be two rows high.
        for (u32 r = 0; r < 8; r++) wr8(c, shapes + 8 * 5 + r, r < k.rows.size() ? k.rows[r] : 0);
        GlbVrekRec::gridW.set(c, GlbVrekRec::at(4), k.w);
        GlbVrekRec::gridH.set(c, GlbVrekRec::at(4), k.h);
        EXPECT_EQ(run_in(T, T.TownNaibu_KonyujiSobiChk, {4, 400}), k.want)
            << (u32)k.rows[0] << " in " << (u32)k.w << "x" << (u32)k.h;
    }
}

}  // namespace

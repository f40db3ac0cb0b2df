#include <gtest/gtest.h>

#include "game/tmap/lists/item_list_fixture.h"

namespace {
namespace W = town_window;
using W::SND_CANCEL, W::SND_DECIDE, W::SND_MOVE, W::SND_REFUSE;
using item_list::ST_ANSWERED, item_list::ST_CHOOSING, item_list::ST_COUNTING;
using Sounds = std::vector<u32>;

class ItemListTaskTest : public ItemListFixture {
protected:
    // A sell list of n plain items priced 10, one piece each, past its
    // opening frame.
    void sell_list(u32 n) {
        for (u32 i = 0; i < n; i++) item(100 + i, 0, 0, 20), own(100 + i, 1);
        GlbMoney.set(c, 1000);
        open(1);
        pass();
    }
    void at_row(s32 top, s32 line) {
        set_var(T.ItemList_TopRow, top);
        set_var(T.ItemList_CursorLine, line);
    }
    std::pair<s32, s32> place() const { return {var(T.ItemList_TopRow), var(T.ItemList_CursorLine)}; }
    // The list in count entry at this count and limit.
    void counting(s32 count, s32 limit) {
        set_var(T.ItemList_State, ST_COUNTING);
        set_var(T.ItemList_ItemNum, count);
        set_var(T.ItemList_CountLimit, limit);
        set_var(T.ItemList_UnitPrice, 10);
    }
    bool lit(u32 k) const { return (B3D2DPrim::flags.get(c, prim(FIRST_PRIM + (s32)k)) & 1) != 0; }
};

// The most pieces a decide allows, {mode, owned, in use, money, price}: room
// to 99 and what the money pays for; the spare pieces and what the money
// takes before its cap. A limit of 0 refuses the row.
TEST_F(ItemListTaskTest, TheCountLimitFollowsRoomMoneyAndSparePieces) {
    struct Case {
        s32 mode, owned, in_use, money, price;
        s32 limit;
    };
    const Case cases[] = {
        {0, 97, 0, 60, 25, 2},  {0, 0, 0, 999999, 1000, 99}, {0, 98, 0, 10, 0, 1}, {0, 0, 0, 0, 0, 0},
        {0, 10, 0, 20, 25, 0},  {1, 5, 2, 100, 10, 3},       {1, 9, 0, 999990, 100, 1},
        {1, 9, 0, 999998, 100, 1}, {1, 9, 0, 999989, 10, 1}, {1, 9, 0, 999988, 10, 2},
        {1, 9, 0, 999999, 100, 0}, {1, 9, 0, 999990, 0, 9},
    };
    s32 in_use = 0;
    fake(at(T.sobiChuItemCnt), [&in_use](EeCtx* c) { ret(c, in_use); });
    for (const Case& k : cases) {
        in_use = k.in_use;
        item(60, 0, 0, k.mode == 0 ? k.price : 2 * k.price);
        own(60, (u8)k.owned);
        shop(1, {60});
        GlbMoney.set(c, k.mode == 0 ? 999999 : 0);  // a row open to decide
        open(k.mode, 0, 1);
        pass();
        GlbMoney.set(c, k.money);
        Sounds s = press(W::PAD_CROSS);
        EXPECT_EQ(var(T.ItemList_CountLimit), k.limit)
            << k.mode << ": " << k.owned << " owned, " << k.in_use << " in use, " << k.money << " at " << k.price;
        EXPECT_EQ(s, Sounds{k.limit > 0 ? SND_DECIDE : SND_REFUSE});
        EXPECT_EQ(var(T.ItemList_State), k.limit > 0 ? ST_COUNTING : ST_CHOOSING);
        run_in(T, T.ItemList_Close);
    }
    // A stocked unit is one piece, whatever the money leaves.
    item(30, 0, 0, 400), item(702, 2, 30, 0);
    stock(0, 30);
    GlbMoney.set(c, 100);
    open(1);
    pass();
    press(W::PAD_CROSS);
    EXPECT_EQ(var(T.ItemList_CountLimit), 1);
}

// Count keys {count, limit, trigger, repeat} -> {count, sound, the lit
// arrow}: a held key stops at the edges, a new press wraps up and down and
// jumps to the edge right and left.
TEST_F(ItemListTaskTest, CountKeysStepWrapAndJump) {
    constexpr s32 NONE = -1, UP = 10, DOWN = 11;
    struct Case {
        s32 count, limit;
        u16 trg, rep;
        s32 want;
        bool sound;
        s32 arrow;
    };
    const Case cases[] = {
        {1, 2, W::PAD_UP, 0, 2, true, UP},        {2, 2, W::PAD_UP, 0, 1, true, UP},
        {2, 2, 0, W::PAD_UP, 2, false, NONE},     {2, 2, W::PAD_DOWN, 0, 1, true, DOWN},
        {1, 2, W::PAD_DOWN, 0, 2, true, DOWN},    {1, 2, 0, W::PAD_DOWN, 1, false, NONE},
        {30, 35, W::PAD_RIGHT, 0, 35, true, UP},  {30, 35, 0, W::PAD_RIGHT, 30, false, NONE},
        {20, 35, 0, W::PAD_RIGHT, 30, true, UP},  {5, 35, W::PAD_LEFT, 0, 1, true, DOWN},
        {5, 35, 0, W::PAD_LEFT, 5, false, NONE},  {25, 35, 0, W::PAD_LEFT, 15, true, DOWN},
    };
    sell_list(1);
    for (const Case& k : cases) {
        counting(k.count, k.limit);
        Sounds s = press(k.trg, k.rep);
        EXPECT_EQ(var(T.ItemList_ItemNum), k.want) << k.count << " of " << k.limit << " " << std::hex << (k.trg | k.rep);
        EXPECT_EQ(s, k.sound ? Sounds{SND_MOVE} : Sounds{});
        EXPECT_EQ(lit(UP), k.arrow == UP);
        EXPECT_EQ(lit(DOWN), k.arrow == DOWN);
        EXPECT_EQ(var(T.ItemList_Total), k.want * 10);
    }
    // The lit arrow goes off on the next frame.
    pass();
    EXPECT_FALSE(lit(UP) || lit(DOWN));
}

// Cross in count entry answers 1 and keeps the count shown; circle goes back
// to item selection, where browsing shows a total of 0. A cross in the frame
// of opening is not acted on.
TEST_F(ItemListTaskTest, CountEntryDecidesOrGoesBack) {
    item(100, 0, 0, 20), own(100, 4);
    GlbMoney.set(c, 1000);
    open(1);
    EXPECT_EQ(press(W::PAD_CROSS), Sounds{});
    EXPECT_EQ(var(T.ItemList_State), ST_CHOOSING);
    press(W::PAD_CROSS);
    ASSERT_EQ(var(T.ItemList_State), ST_COUNTING);
    press(W::PAD_UP);
    EXPECT_EQ(var(T.ItemList_Total), 20);
    EXPECT_EQ(press(W::PAD_CIRCLE), Sounds{SND_CANCEL});
    EXPECT_EQ(var(T.ItemList_State), ST_CHOOSING);
    EXPECT_EQ(rd8(c, at(T.ItemList_CountOn)), 0);
    pass();
    EXPECT_EQ(var(T.ItemList_Total), 0);
    press(W::PAD_CROSS);
    EXPECT_EQ(var(T.ItemList_ItemNum), 1);  // a new count starts from 1
    EXPECT_EQ(press(W::PAD_CROSS), Sounds{SND_DECIDE});
    EXPECT_EQ(var(T.ItemList_State), ST_ANSWERED);
    EXPECT_EQ(var(T.ItemList_PressButton), 1);
    EXPECT_EQ(rd8(c, at(T.ItemList_CountOn)), 1);
    EXPECT_EQ(press(W::PAD_CIRCLE), Sounds{});  // no input once answered
    EXPECT_EQ(BaseWindowWork::barBright.get(c, list_frame()), 50);
}

// Cursor moves {rows, top, line, trigger, repeat} -> {top, line, sound}:
// the list scrolls keeping a row beyond the cursor, a held key stops at the
// ends, a new press wraps; R2 and L2 turn a page or go to the page's edge.
TEST_F(ItemListTaskTest, TheCursorScrollsWrapsAndPages) {
    struct Case {
        u32 rows;
        s32 top, line;
        u16 trg, rep;
        s32 want_top, want_line;
        bool sound;
    };
    const u16 D = W::PAD_DOWN, U = W::PAD_UP;
    const Case cases[] = {
        {10, 0, 5, 0, D, 0, 6, true},  {10, 0, 6, 0, D, 1, 6, true},   {10, 2, 6, 0, D, 2, 7, true},
        {10, 2, 7, 0, D, 2, 7, false}, {10, 2, 7, D, 0, 0, 0, true},   {10, 0, 0, 0, U, 0, 0, false},
        {10, 0, 0, U, 0, 2, 7, true},  {10, 2, 1, 0, U, 1, 1, true},   {10, 0, 1, 0, U, 0, 0, true},
        {5, 0, 4, D, 0, 0, 0, true},   {5, 0, 0, U, 0, 0, 4, true},    {1, 0, 0, D, 0, 0, 0, true},
        {20, 0, 3, W::PAD_R2, 0, 8, 3, true}, {20, 8, 3, W::PAD_R2, 0, 12, 3, true},
        {20, 12, 3, W::PAD_R2, 0, 12, 7, true}, {20, 12, 7, W::PAD_R2, 0, 12, 7, false},
        {20, 5, 3, W::PAD_L2, 0, 0, 3, true}, {20, 0, 3, W::PAD_L2, 0, 0, 0, true},
        {20, 0, 0, W::PAD_L2, 0, 0, 0, false},
    };
    for (const Case& k : cases) {
        sell_list(k.rows);
        at_row(k.top, k.line);
        Sounds s = press(k.trg, k.rep);
        EXPECT_EQ(place(), std::make_pair(k.want_top, k.want_line))
            << k.rows << " rows, " << k.top << "+" << k.line << " " << std::hex << (k.trg | k.rep);
        EXPECT_EQ(s, k.sound ? Sounds{SND_MOVE} : Sounds{});
        run_in(T, T.ItemList_Close);
        for (u32 i = 0; i < k.rows; i++) own(100 + i, 0);
    }
}

// The figures follow the row under the cursor: the owned count, and the
// comparison only for an equipment piece; the bar pulses at the frame
// interval and stays at half while counting.
TEST_F(ItemListTaskTest, TheRowFiguresAndTheBarFollowTheCursor) {
    item(100, 0, 0, 20), own(100, 4);
    item(101, 1, 7, 20), own(101, 6);
    GlbEquipRec::mountKind.set(c, GlbEquipRec::at(7), 3);  // the category byte, +14
    GlbMoney.set(c, 1000);
    open(1);
    pass();
    EXPECT_EQ(var(T.ItemList_Owned), 4);
    EXPECT_EQ((s8)rd8(c, at(T.ItemList_CompareKind)), -1);
    vsync = 2;
    u8 before = BaseWindowWork::barBright.get(c, list_frame());
    press(W::PAD_DOWN);
    EXPECT_EQ(var(T.ItemList_Owned), 6);
    EXPECT_EQ((s8)rd8(c, at(T.ItemList_CompareKind)), 3);
    EXPECT_EQ(BaseWindowWork::barBright.get(c, list_frame()), before - 2);
    EXPECT_EQ(BaseWindowWork::barY.get(c, list_frame()), 1 * 24 + 40);
    press(W::PAD_CROSS);
    EXPECT_EQ(BaseWindowWork::barBright.get(c, list_frame()), 50);
}
}  // namespace

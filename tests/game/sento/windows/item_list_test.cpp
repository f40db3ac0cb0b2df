// The item list: which held items it collects, with the caller's counts and
// the unit's usability, its 131-entry bound, and its two-column rows.
#include <gtest/gtest.h>

#include "battle_list_fixture.h"

namespace {
class ItemListTest : public BattleListFixture {
protected:
    static constexpr u32 COUNTS = PARTS;  // the caller's u8 count per item number

    void SetUp() override {
        BattleListFixture::SetUp();
        if (HasFatalFailure()) return;
        for (u32 i = 0; i < 983; i++) GlbInventoryItem.set(c, i, 0xFFFF);
    }
    // An item record: class, the effect kind of its use record, icon; the
    // caller's count for it; held in inventory slot `slot`.
    void item(u32 slot, u16 id, u8 count, u8 cls = 0, u8 effect = 0, u8 icon = 0) {
        u32 it = GlbItemRec::at(id);
        put_text(it, "I" + std::to_string(id));
        GlbItemRec::itemClass.set(c, it, cls);
        GlbItemRec::iconKind.set(c, it, icon);
        u16 use = (u16)(id % 131);
        GlbItemRec::index.set(c, it, use);
        GlbUseItemRec::useKind.set(c, GlbUseItemRec::at(use), effect);
        st<u8>(c, COUNTS + id, count);
        GlbInventoryItem.set(c, slot, id);
    }
    void open(u8 unit = 0) { call(c, 0, at(W.SELLIST_ItemOpen), (u32)unit, COUNTS); }
};

// Held items of class 0 whose effect kind is 0 or 2 and whose caller count is
// not 0, in inventory order, dimmed where the unit cannot use them; the rest
// of the kind's slots emptied.
TEST_F(ItemListTest, CollectsTheUsableKindsWithTheCallersCounts) {
    item(0, 5, 3);                      // listed
    item(1, 6, 2, 1);                   // an equipment piece
    item(3, 7, 2, 2);                   // a unit part
    item(4, 8, 2, 0, 1);                // effect kind 1
    item(5, 9, 2, 0, 3);                // effect kind 3
    item(6, 10, 0);                     // none left to this unit
    item(8, 11, 9, 0, 2);               // listed, effect kind 2
    item(9, 12, 4);                     // listed, refused by the unit data
    GlbInventoryNum.set(c, 5, 99);      // the inventory's count of item 5 is not shown
    answer(W.item_shiyo_jal, [](EeCtx* c) { ret(c, arg(c, 1) == 12 ? -1 : 0); });
    for (u32 e = 0; e < 131; e++) set_id(1, e, 1, 1);
    open();
    u32 wk = work_of(1);
    EXPECT_EQ(Work::entries.get(c, wk), 3);
    EXPECT_EQ(Work::rowCount.get(c, wk), 2);
    EXPECT_EQ(Work::visRows.get(c, wk), 2);
    const u16 ids[] = {5, 11, 12};
    const u32 uses[] = {1, 1, 0};
    const u8 counts[] = {3, 9, 4};
    for (u32 e = 0; e < 3; e++) {
        EXPECT_EQ(id_at(1, e), ids[e]);
        EXPECT_EQ(use_at(1, e), uses[e]);
        EXPECT_EQ(ld<u8>(c, w(W.SELLIST_ItemNumTbl) + e), counts[e]);
    }
    for (u32 e = 3; e < 131; e++) {
        EXPECT_EQ(id_at(1, e), 0xFFFF) << e;
        EXPECT_EQ(use_at(1, e), 0u) << e;
    }
    auto checks = calls_of(W.item_shiyo_jal);
    ASSERT_EQ(checks.size(), 3u);
    EXPECT_EQ(checks[2].a[1], 12u);
}

// 140 qualifying items: the list ends at its 131 entries and the technique
// list's ids and usability, which follow it, stay as they were.
TEST_F(ItemListTest, MoreThan131ItemsStopAtTheListsEnd) {
    for (u32 i = 0; i < 140; i++) item(i, (u16)(200 + i), 1);
    for (u32 e = 0; e < 131; e++) set_id(2, e, (u16)(1000 + e), 7);
    open();
    u32 wk = work_of(1);
    EXPECT_EQ(Work::entries.get(c, wk), 131);
    EXPECT_EQ(Work::rowCount.get(c, wk), 66);
    EXPECT_EQ(Work::visRows.get(c, wk), 8);
    EXPECT_EQ(id_at(1, 130), 330);
    EXPECT_EQ(calls_of(W.item_shiyo_jal).size(), 131u);
    for (u32 e = 0; e < 131; e++) {
        EXPECT_EQ(id_at(2, e), 1000 + e) << e;
        EXPECT_EQ(use_at(2, e), 7u) << e;
    }
}

// Two to a row: names at 31 and 271, counts in regions at 206 and 446, the
// icon slots in their cells; an odd count leaves the last right cell empty.
TEST_F(ItemListTest, TwoColumnRows) {
    item(0, 5, 3, 0, 0, 1);
    item(1, 6, 2, 0, 0, 2);
    item(2, 7, 8, 0, 0, 3);
    answer(W.item_shiyo_jal, [](EeCtx* c) { ret(c, arg(c, 1) == 6 ? -1 : 0); });
    open();
    for (s32 s = 0; s < 4; s++) st<u16>(c, icon_prim(1, s) + 8, 1);
    draw(W.SELLIST_ItemDraw, 1);
    EXPECT_EQ(printed(), (std::vector<std::string>{"ITEM", "I5", "3", "I6", "2", "I7", "8"}));
    using P = std::pair<float, float>;
    EXPECT_EQ(focuses(), (std::vector<P>{{31, 9}, {31, 42}, {206, 42}, {271, 42}, {446, 42}, {31, 66}, {206, 66}}));
    auto regions = fsf_calls("FSF_SetRegion");
    ASSERT_EQ(regions.size(), 6u);
    EXPECT_EQ(regions[0].a, (std::vector<s32>{206, 32, 1}));
    EXPECT_EQ(regions[2].a, (std::vector<s32>{446, 32, 1}));
    EXPECT_EQ(colours(), (std::vector<std::vector<s32>>{{255, 255, 255, 255}, {255, 255, 255, 255},
                                                        {127, 127, 127, 255}, {255, 255, 255, 255}}));
    for (s32 s = 0; s < 3; s++) {
        EXPECT_TRUE(prim_shown(1, s)) << s;
        EXPECT_EQ(prim_texture(1, s), TEX0 + 13 + s) << s;
    }
    EXPECT_EQ(rgba(FIRST_PRIM[1] + 15, 0, 0), 99);  // 200 x 127 / 255
    EXPECT_FALSE(prim_shown(1, 3));
}

// No item: one row of two empty cells, the heading alone; a hidden list
// hides its icon slots and prints nothing.
TEST_F(ItemListTest, EmptyAndHiddenLists) {
    open();
    u32 wk = work_of(1);
    EXPECT_EQ(Work::rowCount.get(c, wk), 1);
    EXPECT_EQ(Work::visRows.get(c, wk), 1);
    for (s32 s = 0; s < 3; s++) st<u16>(c, icon_prim(1, s) + 8, 1);
    draw(W.SELLIST_ItemDraw, 1);
    EXPECT_EQ(printed(), (std::vector<std::string>{"ITEM"}));
    EXPECT_FALSE(prim_shown(1, 0));
    EXPECT_FALSE(prim_shown(1, 1));
    EXPECT_TRUE(prim_shown(1, 2));

    Work::visRows.set(c, wk, 2);
    for (s32 s = 0; s < 5; s++) st<u16>(c, icon_prim(1, s) + 8, 1);
    Work::shown.set(c, wk, 0);
    draw(W.SELLIST_ItemDraw, 1);
    EXPECT_TRUE(fsf.empty());
    for (s32 s = 0; s < 4; s++) EXPECT_FALSE(prim_shown(1, s)) << s;
    EXPECT_TRUE(prim_shown(1, 4));
}

// A full list scrolled to its end: the right cell of the last row lies past
// the 131 entries, on the technique list's first id, and shows nothing.
TEST_F(ItemListTest, TheCellPastAFullListIsEmpty) {
    for (u32 i = 0; i < 131; i++) item(i, (u16)(200 + i), 1);
    set_id(2, 0, 5, 1);
    put_text(GlbItemRec::at(5), "TECHNIQUE ID");
    open();
    u32 wk = work_of(1);
    Work::top.set(c, wk, 130);
    Work::visRows.set(c, wk, 1);
    st<u16>(c, icon_prim(1, 1) + 8, 1);
    draw(W.SELLIST_ItemDraw, 1);
    EXPECT_EQ(printed(), (std::vector<std::string>{"ITEM", "I330", "1"}));
    EXPECT_FALSE(prim_shown(1, 1));
}
}  // namespace

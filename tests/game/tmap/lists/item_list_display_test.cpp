#include <gtest/gtest.h>

#include "game/tmap/lists/item_list_fixture.h"

namespace {
namespace W = town_window;
using item_list::ST_ANSWERED, item_list::ST_COUNTING;
using B = BaseWindowWork;

class ItemListDisplayTest : public ItemListFixture {
protected:
    static constexpr u16 PIECE = 300;
    // The piece under the cursor: an equipment piece of category 5 whose
    // two figures are these. The category is the record's byte +14; the
    // byte after it holds 0 on every piece, so that comparing by it would
    // lump all categories together.
    void piece(s16 first, s16 second) { equip(PIECE, 20, 5, first, second); }
    void equip(u16 item_no, u16 index, u8 category, s16 first, s16 second) {
        item(item_no, 1, index, 100);
        u32 e = GlbEquipRec::at(index);
        GlbEquipRec::mountKind.set(c, e, category);
        GlbEquipRec::category.set(c, e, 0);
        GlbEquipRec::power.set(c, e, first);
        GlbEquipRec::paramChange.set(c, e, 1, second);
    }
    s32 chara(u32 s) const { return (s32)rd32(c, at(T.ItemList_SlotChara) + 4 * s); }
    s16 value(u32 s) const { return (s16)rd16(c, at(T.ItemList_SlotValue) + 2 * s); }
    // The comparison panel's texts, in order.
    std::vector<std::string> panel_texts() {
        std::vector<std::string> v;
        for (const std::string& s : prints(true))
            if (s == "fits" || s == "misfits" || s == "cannot" || s == "higher" || s == "lower" || s == "equal")
                v.push_back(s);
        return v;
    }
};

// The party's units against the piece, by the first figure or, when the
// piece has 0 there, by the second: a unit that cannot fit it shows so
// whatever it carries, one without a piece of the category compares against
// 0; the list stops at the first empty battle slot.
TEST_F(ItemListDisplayTest, TheComparisonRatesEachPartyUnit) {
    struct Case {
        s16 first, second;
        std::vector<std::string> want;
        std::vector<s16> values;
    };
    const Case cases[] = {
        {40, 0, {"fits", "lower", "misfits", "cannot", "fits", "equal", "fits", "higher"}, {50, -1, 40, 0}},
        {0, 30, {"fits", "higher", "misfits", "cannot", "fits", "lower", "fits", "higher"}, {20, -1, 35, 0}},
    };
    // Character 1 carries two of the category and one of another; 2 cannot
    // fit it; 4 carries one of the category; 6 carries none.
    equip(310, 30, 5, 50, 20), equip(311, 31, 5, 10, 5), equip(312, 32, 6, 90, 90), equip(313, 33, 5, 40, 35);
    fit(1, 0, 310), fit(1, 2, 311), fit(1, 5, 312), fit(4, 3, 313);
    member(0, 1), member(1, 2), member(2, 4), member(3, 6), member(5, 8);  // slot 4 empty
    fake(at(T.TownNaibu_KonyujiSobiChk), [](EeCtx* c) { ret(c, arg(c, 0) == 2 ? 0 : 1); });
    for (const Case& k : cases) {
        piece(k.first, k.second);
        EXPECT_EQ(run_in(T, T.ItemList_MakeCompareData, {PIECE}), 0);
        EXPECT_EQ((s8)rd8(c, at(T.ItemList_CompareKind)), 5);
        EXPECT_EQ((s16)rd16(c, at(T.ItemList_PieceValue)), k.first ? k.first : k.second);
        for (u32 s = 0; s < 4; s++) EXPECT_EQ(value(s), k.values[s]) << "slot " << s;
        EXPECT_EQ(chara(4), -1);
        EXPECT_EQ(chara(5), 8);
        shop(0, {PIECE});
        GlbMoney.set(c, 1000);
        open(0, 1, 0);
        prints(true);
        pass();
        std::vector<std::string> texts = panel_texts();
        EXPECT_EQ(texts, k.want) << k.first << "/" << k.second;
        EXPECT_EQ(B::disp.get(c, work_of((u32)var(T.ItemList_CompareFrameRec))), 1);
        run_in(T, T.ItemList_Close);
    }
    // Anything but an equipment piece hides the panel; the slots stay.
    item(5, 0, 0, 10);
    EXPECT_EQ(run_in(T, T.ItemList_MakeCompareData, {5}), -1);
    EXPECT_EQ((s8)rd8(c, at(T.ItemList_CompareKind)), -1);
    EXPECT_EQ(chara(0), 1);
    shop(0, {5});
    open(0, 1, 0);
    EXPECT_EQ(B::disp.get(c, work_of((u32)var(T.ItemList_CompareFrameRec))), 0);
    prints(true);
    pass();
    EXPECT_EQ(panel_texts(), std::vector<std::string>{});
}

// The scroll bar: none up to 8 rows; from 9 a track of 190 and a thumb of
// the rows shown at track / rows each, at least 2 pixels; the task places
// the thumb by the top row and keeps it inside the track.
TEST_F(ItemListDisplayTest, TheScrollBarFitsTheRowCount) {
    struct Case {
        u32 rows;
        s32 top;
        bool on;
        float thumb, offset;
    };
    const Case cases[] = {
        {8, 0, false, 0, 0}, {9, 0, true, 190.0f / 9 * 8 - 8, 0}, {200, 0, true, 2.0f, 0},
        {12, 4, true, 190.0f / 12 * 8 - 8, 190.0f / 12 * 4}, {200, 192, true, 2.0f, 180.0f},
    };
    for (const Case& k : cases) {
        for (u32 i = 0; i < k.rows; i++) item(100 + i, 0, 0, 20), own(100 + i, 1);
        open(1);
        u32 f = list_frame();
        EXPECT_EQ(B::scrollOn.get(c, f), k.on ? 1 : 0) << k.rows;
        if (k.on) {
            EXPECT_EQ(B::trackLen.get(c, f), 190);
            EXPECT_EQ(B::scrollTop.get(c, f), 31);
            EXPECT_NEAR(B::thumbLen.get(c, f), k.thumb, 1e-3) << k.rows;
        }
        set_var(T.ItemList_TopRow, k.top);
        pass();
        // The heap moves the works after each task's run.
        if (k.on) {
            EXPECT_NEAR(B::thumbPos.get(c, list_frame()), k.offset, 1e-3) << k.rows << " at " << k.top;
        }
        run_in(T, T.ItemList_Close);
        for (u32 i = 0; i < k.rows; i++) own(100 + i, 0);
    }
}

// Row icons by the item's icon kind, none for kind 255 or below the last
// row; SetBright dims every frame, the texts and the icons.
TEST_F(ItemListDisplayTest, IconsAndBrightnessFollowTheRowsAndTheFrames) {
    item(100, 0, 0, 20), item(101, 0, 0, 20), own(100, 1), own(101, 1);
    GlbItemRec::iconKind.set(c, GlbItemRec::at(100), 3);
    open(1);
    pass();
    EXPECT_EQ(B3D2DPrim::flags.get(c, prim(FIRST_PRIM)) & 1, 1);
    EXPECT_EQ(B3D2DPrim::texture.get(c, prim(FIRST_PRIM)), 500 + 13);
    for (s32 i = 1; i < 8; i++) EXPECT_EQ(B3D2DPrim::flags.get(c, prim(FIRST_PRIM + i)) & 1, 0) << i;
    for (s32 k = 8; k < 12; k++) EXPECT_EQ(B3D2DPrim::texture.get(c, prim(FIRST_PRIM + k)), 507);
    EXPECT_EQ(run_in(T, T.ItemList_SetBright, {50}), 0);
    forget();
    pass();
    for (size_t n = 0; n < 4; n++) EXPECT_EQ(B::bright.get(c, frame_work(n)), 50);
    auto colours = calls_to(addr_of::FSF_SetColor);
    EXPECT_EQ(colours.size(), 3u);  // the comparison panel is hidden for a usable item
    for (const FakeCall& k : colours) EXPECT_EQ(k.a[0], 127u);
    EXPECT_EQ(rd8(c, prim(FIRST_PRIM) + B3D2DPrim::rgba), 127);
    EXPECT_EQ(rd8(c, prim(FIRST_PRIM) + B3D2DPrim::rgba + 3), 255);
}

// The list's texts: the mode's title, each row's name and price in its
// colour (a refused sell row says it is not sold), the count while counting
// or answered, the owned and total panels.
TEST_F(ItemListDisplayTest, TheListPrintsTitleRowsCountAndPanels) {
    item(100, 0, 0, 20), item(101, 0, 0, -1), own(100, 5), own(101, 1);
    open(1, 0);
    forget();
    pass();
    EXPECT_EQ(prints(), (std::vector<std::string>{"title %s", "name", "price", "name", "name", "label", "owned",
                                                  "pieces", "label", "total"}));
    auto p = calls_to(addr_of::FSF_Print);
    EXPECT_EQ(text((u32)p[0].a[1]), "Sell");
    EXPECT_EQ(p[1].a[1], 0xC0FFEEu);
    EXPECT_EQ(p[3].a[1], 0xBADBADu);
    EXPECT_EQ(text((u32)p[4].a[2]), "not sold");
    EXPECT_EQ((s32)p[6].a[1], 5);
    press(W::PAD_CROSS);
    ASSERT_EQ(var(T.ItemList_State), ST_COUNTING);
    forget();
    pass();
    EXPECT_EQ(prints()[5], "count");
    // The arrows sit above and below the count on the cursor's line.
    u32 fy = (u32)B::y.get(c, list_frame());
    EXPECT_EQ(B3D2DPrim::y.get(c, prim(FIRST_PRIM + 8)), (float)(fy + 31));
    EXPECT_EQ(B3D2DPrim::y.get(c, prim(FIRST_PRIM + 9)), (float)(fy + 31 + 6 + 31));
    EXPECT_EQ(B3D2DPrim::flags.get(c, prim(FIRST_PRIM + 8)) & 1, 1);
    press(W::PAD_CROSS);
    ASSERT_EQ(var(T.ItemList_State), ST_ANSWERED);
    forget();
    pass();
    EXPECT_EQ(prints()[5], "count");
    EXPECT_EQ(B3D2DPrim::flags.get(c, prim(FIRST_PRIM + 8)) & 1, 0);
}

// Prims the 3-D layer does not have are left out: nothing is written
// through a null prim.
TEST_F(ItemListDisplayTest, AMissingPrimIsSkipped) {
    wr32(c, at(T.ItemList_FirstPrim), PRIM_COUNT - 4);
    for (u32 a = 0; a < 0x100; a += 4) wr32(c, a, 0x5A5A5A5A);
    item(100, 0, 0, 20), own(100, 1);
    GlbItemRec::iconKind.set(c, GlbItemRec::at(100), 3);
    open(1);
    pass();
    press(W::PAD_CROSS);
    press(W::PAD_UP);
    run_in(T, T.ItemList_Close);
    for (u32 a = 0; a < 0x100; a += 4) EXPECT_EQ(rd32(c, a), 0x5A5A5A5Au) << a;
    EXPECT_EQ(linked.size(), 0u);
}
}  // namespace

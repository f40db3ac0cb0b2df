// The item selection list: the rows from the inventory with only the free
// copies of pieces and parts, the frame by list length, picks and their
// refusals, the recheck after a use, the rebuild after a sort while
// hidden, the cursor memory, the fade while suspended, and the close.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/game/sub/sub_win_fixture.h"

namespace {

using IW = SelectItemWinWork;
using PR = ::B3D2DPrim;
constexpr u16 PAD_DOWN = 0x4000, TRIANGLE = 0x0010, CIRCLE = 0x0020, CROSS = 0x0040;
constexpr u32 LIST_AREA = 0xFF0000;  // the item array (1966 bytes) outside the fixture's 0x400 data stretches

class ItemSelectListTest : public SubEquipFixture {
protected:
    std::set<u16> usable;           // what SubWinNaibu_ItemUseChk accepts
    std::map<u16, s32> fitted;      // what SUBGAMEN_SelectBusoGetBusoUseNum answers
    u32 saved_list_off = 0;
    u32 held = 0;                   // inventory entries filled

    void SetUp() override {
        SubEquipFixture::SetUp();
        if (HasFatalFailure()) return;
        SubMenuLayout& rows = const_cast<SubMenuLayout&>(S);
        saved_list_off = rows.SelectItemList.off;
        rows.SelectItemList.off = LIST_AREA - s(Off{"image base", 0});
        for (const Off& o : dll_layout_rows(S))
            if (o.known() && o.name != S.SelectItemList.name)
                ASSERT_FALSE(s(o) >= LIST_AREA && s(o) < LIST_AREA + 0x800) << o.name;
        answer(S.SubWinNaibu_ItemUseChk, 1, [this](EeCtx* c) { ret(c, usable.count(arg<u16>(c, 0)) ? 0 : -1); });
        answer(S.SUBGAMEN_SelectBusoGetBusoUseNum, 1, [this](EeCtx* c) {
            auto it = fitted.find(arg<u16>(c, 0));
            ret(c, it == fitted.end() ? 0 : it->second);
        });
        for (u32 k = 0; k < GLB_ITEMS; k++) GlbInventoryItem.set(c, k, 0xFFFF);
        for (u32 m = 0; m < 6; m++) member(m, 0xFF, 0, 0, 0);
        put_text(s(S.sitem_header1), "ITEM");
        put_text(s(S.sitem_header2), "H2");
        put_text(s(S.sitem_header3), "H3");
        put_text(s(S.sitem_name_fmt), "%s");
        put(s(S.sitem_kinds), {1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
        GlbCursorMemory.set(c, 0);
        SYS_PadTrg.set(c, 0);
        SYS_PadRep.set(c, 0);
        op(S.SUBGAMEN_SelectItemWinInit);
    }
    void TearDown() override {
        const_cast<SubMenuLayout&>(S).SelectItemList.off = saved_list_off;
        SubEquipFixture::TearDown();
    }
    template <class... A>
    s32 op(const Off& row, A... args) {
        return call<s32>(c, 0, s(row), args...);
    }
    // Item i of class cls held `count` times, appended to the inventory.
    void hold(u16 i, u8 cls, u8 count) {
        GlbItemRec::itemClass.set(c, GlbItemRec::at(i), cls);
        put_text(GlbItemRec::name.at(GlbItemRec::at(i)), "I" + std::to_string(i));
        GlbInventoryNum.set(c, i, count);
        GlbInventoryItem.set(c, held++, i);
    }
    // n usable items 100.. held once each.
    void usable_items(u16 n) {
        for (u16 k = 0; k < n; k++) {
            hold((u16)(100 + k), 0, 1);
            usable.insert((u16)(100 + k));
        }
    }
    u32 work() { return ld<u32>(c, ld<u32>(c, s(S.SelectItemWinHandle)) + 4); }
    u16 listed(u32 k) { return ld<u16>(c, s(S.SelectItemList) + 2 * k); }
    u8 count_of(u32 k) { return ld<u8>(c, s(S.SelectItemCount) + k); }
    s8 use_of(u32 k) { return ld<s8>(c, s(S.SelectItemUse) + k); }
    struct Info {
        s32 result, item, column;
        bool operator==(const Info&) const = default;
    };
    Info info() {
        GuestFrame f(c, 12);
        op(S.SUBGAMEN_SelectItemWinGetInfo, f.addr());
        return {ld<s32>(c, f.addr()), ld<s32>(c, f.addr() + 4), ld<s32>(c, f.addr() + 8)};
    }
    void press(u16 trg, u16 rep = 0) {
        SYS_PadTrg.set(c, trg);
        SYS_PadRep.set(c, rep ? rep : trg);
        frame();
        SYS_PadTrg.set(c, 0);
        SYS_PadRep.set(c, 0);
    }
    bool shown(s32 n) { return (PR::flags.get(c, prim(n)) & 1) != 0; }
    void open() {
        op(S.SUBGAMEN_SelectItemWinOpen);
        frame();
        sounds.clear();
    }
    void close() {
        op(S.SUBGAMEN_SelectItemWinClose);
        frame();
    }
};

TEST_F(ItemSelectListTest, EmptyInventoryGivesOneRowOfEmptyCells) {
    open();
    EXPECT_EQ(IW::entries.get(c, work()), 0);
    EXPECT_EQ(IW::total.get(c, work()), 1);
    EXPECT_EQ(IW::rows.get(c, work()), 1);
    EXPECT_EQ(WINFrame::h.get(c, s(S.sitem_frame)), 88);
    EXPECT_FALSE(shown(1063));
    EXPECT_FALSE(shown(1064));
    EXPECT_EQ(printed(), (std::vector<std::string>{"ITEM", "H2", "H3"}));
    EXPECT_EQ(listed(0), 0xFFFF);
    EXPECT_EQ(use_of(982), -1);
    EXPECT_EQ(info(), (Info{-1, 65535, 0}));
    press(CROSS);
    EXPECT_EQ(sounds, (std::vector<u32>{255}));
    EXPECT_EQ(info().result, -1);
    press(CIRCLE);
    EXPECT_EQ(info().result, 2);
    op(S.SUBGAMEN_SelectItemWinSuspendOFF);
    press(TRIANGLE);
    EXPECT_EQ(info().result, 3);
    EXPECT_EQ(IW::state.get(c, work()), 2);
    EXPECT_EQ(sounds, (std::vector<u32>{255, 254, 253}));
}

TEST_F(ItemSelectListTest, ListLengthSetsTheRowsAndTheScrollRow) {
    struct Case {
        u16 items;
        s16 total, rows;
        s32 height;
    };
    for (Case k : {Case{1, 1, 1, 88}, Case{2, 1, 1, 88}, Case{3, 2, 2, 112}, Case{26, 13, 13, 376},
                   Case{27, 14, 13, 376}}) {
        SCOPED_TRACE(k.items);
        held = 0;
        for (u32 i = 0; i < GLB_ITEMS; i++) GlbInventoryItem.set(c, i, 0xFFFF);
        usable_items(k.items);
        open();
        EXPECT_EQ(IW::entries.get(c, work()), k.items);
        EXPECT_EQ(IW::total.get(c, work()), k.total);
        EXPECT_EQ(IW::rows.get(c, work()), k.rows);
        EXPECT_EQ(WINFrame::h.get(c, s(S.sitem_frame)), k.height);
        op(S.SUBGAMEN_SelectItemWinReset);
    }
    // 27 entries: the frame's scroll row is the top / 2.
    GlbCursorMemory.set(c, 1);
    GlbItemListTop.set(c, 2);
    GlbItemListCursor.set(c, 3);
    open();
    EXPECT_EQ(IW::top.get(c, work()), 2);
    EXPECT_EQ(WINFrame::top.get(c, s(S.sitem_frame)), 1);
    EXPECT_EQ(info(), (Info{-1, 105, 1}));
}

// Pieces and parts show only the copies no unit carries; an item all of
// whose copies are carried gets no row; a usable item's count stays.
TEST_F(ItemSelectListTest, PiecesAndPartsShowTheirFreeCopies) {
    hold(300, 1, 3);  // a piece, one fitted
    hold(301, 1, 2);  // a piece, both fitted
    hold(400, 2, 4);  // a part, fitted on a member's unit and a stocked unit
    hold(401, 2, 1);  // a part fitted on a free stock record only
    hold(100, 0, 7);
    fitted[300] = 1;
    fitted[301] = 2;
    member(0, 3, 0, 0, 0);
    member(1, 0xFF, 0, 0, 0);
    GlbVrekRec::parts.set(c, GlbVrekRec::at(3), 4, 400);
    GlbVrekRec::parts.set(c, GlbVrekRec::at(5), 4, 400);  // no member's unit
    GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(0), 0, 77);
    GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(0), 9, 400);
    GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(1), 0, 0xFFFF);
    GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(1), 3, 401);
    for (u32 s = 2; s < 45; s++) GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(s), 0, 0xFFFF);
    EXPECT_EQ(op(S.SUBGAMEN_SelectItemGetPartsUseNum, 400u), 2);
    EXPECT_EQ(op(S.SUBGAMEN_SelectItemGetPartsUseNum, 401u), 0);
    open();
    EXPECT_EQ(IW::entries.get(c, work()), 4);
    EXPECT_EQ((std::vector<u16>{listed(0), listed(1), listed(2), listed(3), listed(4)}),
              (std::vector<u16>{300, 400, 401, 100, 0xFFFF}));
    EXPECT_EQ((std::vector<int>{count_of(0), count_of(1), count_of(2), count_of(3), count_of(4)}),
              (std::vector<int>{2, 2, 1, 7, 0}));
    std::vector<std::string> p = printed();
    EXPECT_EQ(std::vector<std::string>(p.begin() + 3, p.end()),
              (std::vector<std::string>{"I300", "2", "I400", "2", "I401", "1", "I100", "7"}));
}

// A cell that cannot be used is drawn at half the level and refuses a pick.
TEST_F(ItemSelectListTest, UnusableCellsAreDimAndRefused) {
    hold(300, 1, 1);
    usable_items(1);
    open();
    std::vector<FsfCall> colours = fsf_calls("FSF_SetFontColor");
    // Header 1, header 2, header 3, then one colour per cell.
    ASSERT_EQ(colours.size(), 5u);
    EXPECT_EQ(colours[3].a, (std::vector<s32>{127, 127, 127, 255}));
    EXPECT_EQ(colours[4].a, (std::vector<s32>{255, 255, 255, 255}));
    EXPECT_EQ(colours[1].a, (std::vector<s32>{94, 217, 146, 255}));
    EXPECT_EQ(info(), (Info{-1, 300, 0}));
    press(CROSS);
    EXPECT_EQ(sounds, (std::vector<u32>{255}));
    EXPECT_EQ(IW::state.get(c, work()), 1);
    press(0, 0x2000);  // right
    press(CROSS);
    EXPECT_EQ(info(), (Info{1, 100, 1}));
    EXPECT_EQ(sounds, (std::vector<u32>{255, 252, 253}));
}

// Used up by its last use: after the recheck the cell is empty in place,
// GetInfo gives 65535 and a pick is refused.
TEST_F(ItemSelectListTest, RecheckAfterAUseEmptiesTheCellInPlace) {
    usable_items(2);
    open();
    GlbInventoryNum.set(c, 100, 0);
    op(S.SUBGAMEN_SelectItemWinRefreshForUse);
    frame();
    EXPECT_EQ(IW::refresh.get(c, work()), 0u);
    EXPECT_EQ(listed(0), 100);
    EXPECT_EQ(count_of(0), 0);
    EXPECT_EQ(use_of(0), -1);
    EXPECT_EQ(listed(1), 101);
    EXPECT_EQ(use_of(1), 0);
    EXPECT_FALSE(shown(1063));
    EXPECT_TRUE(shown(1064));
    EXPECT_EQ(info(), (Info{-1, 65535, 0}));
    press(CROSS);
    EXPECT_EQ(sounds, (std::vector<u32>{255}));
    // The next rebuild drops it.
    op(S.SUBGAMEN_SelectItemWinRefreshForSort);
    frame();
    EXPECT_EQ(listed(0), 101);
    EXPECT_EQ(IW::entries.get(c, work()), 1);
}

// A sort applied while the list is hidden is rebuilt before it shows again.
TEST_F(ItemSelectListTest, RefreshWhileHiddenIsAppliedBeforeItShows) {
    usable_items(3);
    open();
    op(S.SUBGAMEN_SelectItemWinDispOff);
    EXPECT_EQ(IW::state.get(c, work()), 2);
    GlbInventoryItem.set(c, 0, 102);
    GlbInventoryItem.set(c, 2, 100);
    GlbInventoryItem.set(c, 3, 103);
    hold(103, 0, 1);  // a fourth item, the second row
    GlbInventoryItem.set(c, 4, 0xFFFF);
    op(S.SUBGAMEN_SelectItemWinRefreshForSort);
    size_t shown_from = fsf.size();
    frame();
    EXPECT_EQ(fsf.size(), shown_from);  // nothing printed while hidden
    for (s32 n = 1051; n <= 1088; n++) EXPECT_FALSE(shown(n)) << n;
    EXPECT_EQ((std::vector<u16>{listed(0), listed(1), listed(2), listed(3)}),
              (std::vector<u16>{102, 101, 100, 103}));
    EXPECT_EQ(IW::total.get(c, work()), 2);
    EXPECT_EQ(WINFrame::h.get(c, s(S.sitem_frame)), 112);
    press(CROSS);
    EXPECT_TRUE(sounds.empty());
    op(S.SUBGAMEN_SelectItemWinDispOn);
    op(S.SUBGAMEN_SelectItemWinSuspendOFF);
    frame();
    EXPECT_TRUE(shown(1063));
    EXPECT_EQ(info(), (Info{-1, 102, 0}));
}

TEST_F(ItemSelectListTest, CursorMemoryKeepsThePositionOnlyWhenOn) {
    usable_items(30);
    GlbCursorMemory.set(c, 1);
    open();
    for (int k = 0; k < 14; k++) press(PAD_DOWN);  // two scrolls to the bottom, the cursor on the last row
    s16 top = IW::top.get(c, work()), cursor = IW::cursor.get(c, work());
    EXPECT_EQ(top, 4);
    EXPECT_EQ(cursor, 24);
    s32 item = info().item;
    close();
    EXPECT_EQ(GlbItemListTop.get(c), top);
    EXPECT_EQ(GlbItemListCursor.get(c), cursor);
    open();
    EXPECT_EQ(info().item, item);
    EXPECT_EQ(IW::prevTop.get(c, work()), top);
    close();
    // A shorter list pulls the position back onto it.
    for (u32 k = 20; k < 30; k++) GlbInventoryNum.set(c, 100 + k, 0);
    open();
    EXPECT_EQ(IW::top.get(c, work()), 0);
    EXPECT_EQ(info().item, 100 + 19);
    EXPECT_EQ(GlbItemListTop.get(c), 0);
    close();
    GlbCursorMemory.set(c, 0);
    GlbItemListTop.set(c, 4);
    GlbItemListCursor.set(c, 5);
    open();
    EXPECT_EQ(info().item, 100);
    close();
    EXPECT_EQ(GlbItemListTop.get(c), 4);
}

// Suspended the list dims a level a frame to 128 with the cursor held;
// resumed it brightens back over four frames.
TEST_F(ItemSelectListTest, SuspendDimsAndResumeBrightens) {
    usable_items(1);
    open();
    op(S.SUBGAMEN_SelectItemWinSuspendON);
    std::vector<s32> levels;
    for (int k = 0; k < 5; k++) {
        frame();
        levels.push_back(WINFrame::bright.get(c, s(S.sitem_frame)));
        EXPECT_EQ(IW::anim.get(c, work()), 32);
    }
    EXPECT_EQ(levels, (std::vector<s32>{223, 191, 159, 128, 128}));
    op(S.SUBGAMEN_SelectItemWinSuspendOFF);
    levels.clear();
    for (int k = 0; k < 5; k++) {
        frame();
        levels.push_back(WINFrame::bright.get(c, s(S.sitem_frame)));
    }
    EXPECT_EQ(levels, (std::vector<s32>{159, 191, 223, 255, 255}));
    EXPECT_EQ(IW::anim.get(c, work()), 37);
}

// Close ends the task on the next frame with every prim unlinked; Open
// over an open list only runs it again.
TEST_F(ItemSelectListTest, ReopenRunsAgainAndCloseUnlinksEverything) {
    usable_items(2);
    open();
    press(CIRCLE);
    op(S.SUBGAMEN_SelectItemWinOpen);
    EXPECT_EQ(IW::state.get(c, work()), 1);
    EXPECT_EQ(info().result, -1);
    std::vector<s32> mine;
    for (s32 p : linked_prims())
        if (p >= 1051 && p <= 1088) mine.push_back(p);
    EXPECT_EQ(mine.size(), 38u);
    close();
    EXPECT_EQ(op(S.SUBGAMEN_SelectItemWinIsEnd), 1);
    for (s32 p : linked_prims()) EXPECT_FALSE(p >= 1051 && p <= 1088) << p;
}

}  // namespace

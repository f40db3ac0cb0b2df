#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "game/main/b3d/b3d.h"
#include "game/main/core/glb_data.h"
#include "game/tmap/lists/parts_list.h"
#include "support/game/tmap/lists/town_list_fixture.h"

namespace {
namespace tw = town_window;
namespace pl = parts_list;
using B = BaseWindowWork;
using P = B3D2DPrim;

class PartsListTest : public TownListFixture {
protected:
    // Slots 0 to 3 and their categories.
    static constexpr u32 SLOT_CAT1 = 0, SLOT_CAT3 = 1, SLOT_CAT6 = 2, SLOT_CAT4 = 3;
    static constexpr u32 FIRST_PRIM = 100;
    void SetUp() override {
        TownListFixture::SetUp();
        if (HasFatalFailure()) return;
        b3d_fakes();
        frames(T.PartsList_Open_BaseWindowOpen_jal);
        put(at_in(T, T.PartsList_SlotCategory), {1, 3, 6, 4});
        st<u16>(c, at_in(T, T.PartsList_WindowPriority), 0x200);
        wr32(c, at_in(T, T.PartsList_FramePriority), 0x40);
        st<u16>(c, at_in(T, T.PartsList_FirstPrim), FIRST_PRIM);
        st<u16>(c, at_in(T, T.PartsList_ScrollTop), 12);
        wr8(c, at_in(T, T.PartsList_IconPriority), 20);
        wr32(c, at_in(T, T.PartsList_WindowResource) + 332, 2);
        st<u16>(c, at_in(T, T.PartsList_TextureTable) + 8, 77);
        st<float>(c, at_in(T, T.PartsList_WindowLayout) + 24, 0.5f);
        for (u32 k = 0; k < 8; k++) {
            st<u16>(c, at_in(T, T.PartsList_IconTable) + 4 * k, (u16)(20 * k));
            st<u16>(c, at_in(T, T.PartsList_IconTable) + 4 * k + 2, (u16)(100 + k));
        }
        for (u32 r = 0; r < pl::VISIBLE_ROWS; r++) {
            st<u16>(c, at_in(T, T.PartsList_BarYTable) + 2 * r, (u16)(16 + 24 * r));
            st<s16>(c, at_in(T, T.PartsList_RowTextYTable) + 2 * r, (s16)(12 + 24 * r));
        }
        wr32(c, at_in(T, T.PartsList_Prefixes), 0xC0);
        wr32(c, at_in(T, T.PartsList_Prefixes) + 4, 0xC1);
        put_text(at_in(T, T.PartsList_NoneText), "none");
        put_text(at_in(T, T.PartsList_RemoveText), "remove");
        put_text(at_in(T, T.PartsList_RowFormat), "row");
        put_text(at_in(T, T.PartsList_CountFormat), "count");
        put_text(at_in(T, T.PartsList_NoCountFormat), "nocount");
        for (u32 i = 0; i < GLB_ITEMS; i++) GlbInventoryItem.set(c, i, 0xFFFF);
        for (u32 k = 0; k < 10; k++) {
            GlbVrekRec::parts.set(c, GlbVrekRec::at(0), k, 0xFFFF);
            GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(2), k, 0xFFFF);
        }
        fake(at_in(T, T.sobiChuItemCnt), [this](EeCtx* c) { ret(c, in_use[arg(c, 0)]); });
    }

    // The next inventory slot holds `owned` pieces of item `item`, a part
    // of the category and icon kind given, `used` of them fitted.
    std::map<u32, s32> in_use;
    u32 next_slot = 0;
    void own(u16 item, s8 owned, u8 category, s32 used = 0, u8 icon = 0, u8 cls = 2) {
        GlbInventoryItem.set(c, next_slot++, item);
        GlbInventoryNum.set(c, item, (u8)owned);
        GlbItemRec::itemClass.set(c, GlbItemRec::at(item), cls);
        u16 part = (u16)(item % 400 + 1);
        GlbItemRec::index.set(c, GlbItemRec::at(item), part);
        GlbPartsRec::kind.set(c, GlbPartsRec::at(part), category);
        GlbPartsRec::size.set(c, GlbPartsRec::at(part), icon);
        in_use[item] = used;
    }
    // Opens the list for a unit (a party character, or ~k for stock unit k)
    // and runs its first frame, which takes no input.
    void open(u32 slot, s32 unit = 0) {
        ASSERT_EQ(run_in(T, T.PartsList_Open, {slot, (u32)unit, 3}), 0);
        pass();
        forget();
    }
    s32 g(const Off& row) const { return (s32)rd32(c, at_in(T, row)); }
    void set(const Off& row, s32 v) { wr32(c, at_in(T, row), (u32)v); }
    s32 call0(const Off& row, std::initializer_list<u32> a = {}) { return run_in(T, row, a); }
    s32 selected() { return call0(T.PartsList_GetSelectItem); }
    // The entries and their counts, in row order.
    std::vector<std::pair<s32, s32>> listed() {
        std::vector<std::pair<s32, s32>> v;
        for (s32 n = 0; n < g(T.PartsList_Count); n++)
            v.push_back({ld<u16>(c, at_in(T, T.PartsList_Entries) + 2 * (u32)n),
                         rd8(c, at_in(T, T.PartsList_Counts) + (u32)n)});
        return v;
    }
    // A list of n entries: the head and n - 1 spare parts.
    void parts(u32 n) {
        for (u32 k = 1; k < n; k++) own((u16)(100 + k), 1, 3);
    }
};

// The head of the list: the remove entry where a fitted part may come
// off (a stock unit, or a slot outside categories 1-3), else the none
// entry. {slot, unit, fitted} -> what GetSelectItem answers on it.
TEST_F(PartsListTest, HeadEntryByUnitAndSlot) {
    struct Case {
        u32 slot;
        s32 unit;
        bool fitted;
        s32 head;
    } cases[] = {
        {SLOT_CAT3, 0, true, -2},      {SLOT_CAT3, ~2, true, 65535}, {SLOT_CAT4, 0, true, 65535},
        {SLOT_CAT3, 0, false, -2},     {SLOT_CAT3, ~2, false, -2},   {SLOT_CAT4, 0, false, -2},
        {SLOT_CAT1, ~2, true, 65535},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << k.slot << " unit " << k.unit << " fitted " << k.fitted);
        // Slot 1 is entry 7 of the unit's parts, slot 3 entry 9, slot 0 entry 6.
        u32 entry = k.slot + 6;
        u16 v = k.fitted ? 42 : 0xFFFF;
        if (k.unit < 0)
            GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(2), entry, v);
        else
            GlbVrekRec::parts.set(c, GlbVrekRec::at(0), entry, v);
        open(k.slot, k.unit);
        EXPECT_EQ(selected(), k.head);
        EXPECT_EQ(g(T.PartsList_Stock), k.unit < 0 ? 1 : 0);
        call0(T.PartsList_Close);
        pass();
    }
}

// Open lists the fitting parts with spares; a rebuild lists every fitting
// part, those all in use with count 0 (drawn without a count, refused on
// decide), and drops the none entry of a party unit's category-3 slot.
TEST_F(PartsListTest, OpenAgainstRefresh) {
    own(10, 3, 3, 3);     // every piece fitted
    own(11, 2, 3, 1);     // one spare
    own(12, 1, 4);        // another category
    own(13, 4, 3, 0, 0, 1);  // an equipment piece
    own(14, 0, 3);        // none owned
    own(15, 5, 3, 7);     // more in use than owned
    open(SLOT_CAT3);
    EXPECT_EQ(listed(), (std::vector<std::pair<s32, s32>>{{0xFFFE, 1}, {11, 1}}));
    EXPECT_EQ(call0(T.PartsList_Refresh), 0);
    EXPECT_EQ(listed(), (std::vector<std::pair<s32, s32>>{{10, 0}, {11, 1}, {15, 0}}));
    EXPECT_EQ(B::h.get(c, frame_work()), 3 * 24 + 30);

    forget();
    pass();
    EXPECT_EQ(prints(), (std::vector<std::string>{"row", "nocount", "row", "count", "row", "nocount"}));
    std::vector<FakeCall> p = calls_to(addr_of::FSF_Print);
    EXPECT_EQ(p[0].a[1], 0xC0u);
    EXPECT_EQ(p[0].a[2], GlbItemRec::at(10));
    EXPECT_EQ(p[2].a[1], 0xC1u);
    EXPECT_EQ(p[3].a[1], 1u);

    press(tw::PAD_CROSS);
    EXPECT_EQ(sounds(true), std::vector<u32>{tw::SND_REFUSE});
    EXPECT_EQ(call0(T.PartsList_GetStat), tw::STATE_ACTIVE);
    press(tw::PAD_DOWN);
    press(tw::PAD_CROSS);
    EXPECT_EQ(sounds(), (std::vector<u32>{tw::SND_MOVE, tw::SND_DECIDE}));
    EXPECT_EQ(call0(T.PartsList_GetStat), tw::STATE_DECIDED);
    EXPECT_EQ(call0(T.PartsList_GetPressButton), 1);
    EXPECT_EQ(selected(), 11);

    // A stock unit's list gets the remove entry, whatever is fitted.
    call0(T.PartsList_Close);
    pass();
    open(SLOT_CAT3, ~2);
    call0(T.PartsList_Refresh);
    EXPECT_EQ(listed(), (std::vector<std::pair<s32, s32>>{{0xFFFF, 1}, {10, 0}, {11, 1}, {15, 0}}));
}

// A list of category 6 takes every part of category 6 or more and shows
// their icons; other lists hide the icon prims.
TEST_F(PartsListTest, CategorySixShowsIcons) {
    own(20, 1, 6, 0, 3);
    own(21, 1, 7, 0, 0);
    own(22, 1, 5, 0, 2);
    open(SLOT_CAT6);
    EXPECT_EQ(listed(), (std::vector<std::pair<s32, s32>>{{0xFFFE, 1}, {20, 1}, {21, 1}}));
    EXPECT_EQ(linked.size(), pl::ICON_PRIMS);
    u32 p0 = prim(FIRST_PRIM), p1 = prim(FIRST_PRIM + 1), p2 = prim(FIRST_PRIM + 2);
    EXPECT_EQ(P::flags.get(c, p0) & 1, 0);
    EXPECT_EQ(P::flags.get(c, p1) & 1, 1);
    EXPECT_EQ(P::u.get(c, p1), 60);
    EXPECT_EQ(P::v.get(c, p1), 103);
    EXPECT_EQ(P::flags.get(c, p2) & 1, 0);
    // The icons as Open fills them, by the frame's corner.
    EXPECT_EQ(P::texture.get(c, p1), 77);
    EXPECT_EQ(P::priority.get(c, p1), 24);
    EXPECT_EQ(P::camera.get(c, p1), 3);
    EXPECT_FLOAT_EQ(P::x.get(c, p1), 263.0f);
    EXPECT_FLOAT_EQ(P::y.get(c, p1), 56.0f + 16 + 24);
    EXPECT_FLOAT_EQ(P::z.get(c, p1), 0.5f);
    EXPECT_EQ(P::w.get(c, p1), 20);

    B::disp.set(c, frame_work(), 0);
    pass();
    EXPECT_EQ(P::flags.get(c, p1) & 1, 0);
    EXPECT_TRUE(prints().empty());

    call0(T.PartsList_Close);
    pass();
    EXPECT_TRUE(linked.empty());
    own(23, 1, 3, 0, 4);
    open(SLOT_CAT3);
    P::flags.set(c, p1, 0x101);
    pass();
    EXPECT_EQ(P::flags.get(c, p1), 0x100);
}

// {count, top, row, trigger, repeat} -> {top, row, sound} over 14 rows.
struct Move {
    u32 count;
    s32 top, row;
    u16 trg, rep;
    s32 to_top, to_row;
    bool sound;
};
TEST_F(PartsListTest, MovesKeepAMarginWrapAndPage) {
    const Move moves[] = {
        {20, 0, 11, 0, tw::PAD_DOWN, 0, 12, true},
        {20, 0, 12, 0, tw::PAD_DOWN, 1, 12, true},
        {20, 6, 12, 0, tw::PAD_DOWN, 6, 13, true},
        {20, 6, 13, 0, tw::PAD_DOWN, 6, 13, false},
        {20, 6, 13, tw::PAD_DOWN, 0, 0, 0, true},
        {20, 0, 0, tw::PAD_UP, 0, 6, 13, true},
        {20, 0, 0, 0, tw::PAD_UP, 0, 0, false},
        {20, 4, 1, 0, tw::PAD_UP, 3, 1, true},
        {20, 0, 0, tw::PAD_R2, 0, 6, 0, true},
        {20, 6, 0, tw::PAD_R2, 0, 6, 13, true},
        {20, 6, 13, tw::PAD_R2, 0, 6, 13, false},
        {20, 6, 13, tw::PAD_L2, 0, 0, 13, true},
        {20, 0, 13, tw::PAD_L2, 0, 0, 0, true},
        {20, 0, 0, tw::PAD_L2, 0, 0, 0, false},
        {1, 0, 0, tw::PAD_UP, 0, 0, 0, false},
        {1, 0, 0, tw::PAD_DOWN, 0, 0, 0, false},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(testing::Message() << m.count << " entries at " << m.top << "/" << m.row << " keys " << m.trg
                                        << "/" << m.rep);
        for (u32 i = 0; i < GLB_ITEMS; i++) GlbInventoryItem.set(c, i, 0xFFFF);
        next_slot = 0;
        parts(m.count);
        open(SLOT_CAT3);
        ASSERT_EQ(g(T.PartsList_Count), (s32)m.count);
        set(T.PartsList_Top, m.top), set(T.PartsList_Cursor, m.row);
        press(m.trg, m.rep);
        EXPECT_EQ(g(T.PartsList_Top), m.to_top);
        EXPECT_EQ(g(T.PartsList_Cursor), m.to_row);
        EXPECT_EQ(sounds(), m.sound ? std::vector<u32>{tw::SND_MOVE} : std::vector<u32>{});
        call0(T.PartsList_Close);
        pass();
    }
}

// The scroll bar comes at 15 entries; the thumb never runs past the
// track's end.
TEST_F(PartsListTest, ScrollBarAndThumb) {
    parts(14);
    open(SLOT_CAT3);
    u32 f = frame_work(0);
    EXPECT_EQ(B::h.get(c, f), 366);
    EXPECT_EQ(B::scrollOn.get(c, f), 0);
    EXPECT_EQ(B::title.get(c, f), 1);
    EXPECT_EQ(B::firstPrim.get(c, f), FIRST_PRIM + 14);
    EXPECT_EQ(B::pri.get(c, f), 0x40u);
    EXPECT_EQ(SYS_TaskRec::prio.get(c, frame_recs[0]), 0x1FF);
    call0(T.PartsList_Close);
    pass();

    own(400, 1, 3);
    open(SLOT_CAT3);
    f = frame_work(1);
    EXPECT_EQ(B::h.get(c, f), 366);
    EXPECT_EQ(B::scrollOn.get(c, f), 1);
    EXPECT_EQ(B::scrollTop.get(c, f), 12);
    EXPECT_EQ(B::trackLen.get(c, f), 334);
    EXPECT_FLOAT_EQ(B::thumbLen.get(c, f), 334.0f / 15 * 14 - 8);
    call0(T.PartsList_Close);
    pass();

    for (u32 k = 0; k < 485; k++) own((u16)(401 + k), 1, 3);
    open(SLOT_CAT3);
    ASSERT_EQ(g(T.PartsList_Count), 500);
    f = frame_work(2);
    EXPECT_FLOAT_EQ(B::thumbLen.get(c, f), 2.0f);
    set(T.PartsList_Top, 486);
    pass();
    EXPECT_FLOAT_EQ(B::thumbPos.get(c, f), 324.0f);
    set(T.PartsList_Top, 100);
    pass();
    EXPECT_FLOAT_EQ(B::thumbPos.get(c, f), 334.0f / 500 * 100);
}

// A rebuild to fewer entries scrolls back so that the last is in the
// bottom row and keeps the cursor on an entry; emptied, the list holds
// still, refuses decide without an answer and still cancels.
TEST_F(PartsListTest, RefreshShrinksAndEmpties) {
    parts(20);
    open(SLOT_CAT3);
    set(T.PartsList_Top, 6), set(T.PartsList_Cursor, 13);
    for (u32 k = 0; k < 4; k++) in_use[101 + k] = 1;  // four of the spares go
    call0(T.PartsList_Refresh);
    EXPECT_EQ(g(T.PartsList_Count), 19);  // the head goes, the four stay with count 0
    EXPECT_EQ(g(T.PartsList_Top), 5);

    for (u32 i = 0; i < GLB_ITEMS; i++) GlbInventoryItem.set(c, i, 0xFFFF);
    parts(4);
    call0(T.PartsList_Refresh);
    EXPECT_EQ(g(T.PartsList_Top), 0);
    EXPECT_EQ(g(T.PartsList_Cursor), 2);
    EXPECT_EQ(B::scrollOn.get(c, frame_work()), 0);

    for (u32 i = 0; i < GLB_ITEMS; i++) GlbInventoryItem.set(c, i, 0xFFFF);
    call0(T.PartsList_Refresh);
    EXPECT_EQ(g(T.PartsList_Count), 0);
    EXPECT_EQ(g(T.PartsList_Cursor), 0);
    EXPECT_EQ(B::barOn.get(c, frame_work()), 0);
    EXPECT_EQ(B::h.get(c, frame_work()), 30);
    EXPECT_EQ(selected(), -2);
    forget();
    for (u16 k : {tw::PAD_DOWN, tw::PAD_UP, tw::PAD_R2, tw::PAD_L2}) press(k), press(0, k);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(g(T.PartsList_Top), 0);
    EXPECT_EQ(g(T.PartsList_Cursor), 0);
    set(T.PartsList_Result, 7);
    press(tw::PAD_CROSS);
    EXPECT_EQ(sounds(true), std::vector<u32>{tw::SND_REFUSE});
    EXPECT_EQ(call0(T.PartsList_GetStat), tw::STATE_ACTIVE);
    EXPECT_EQ(call0(T.PartsList_GetPressButton), 7);
    press(tw::PAD_CIRCLE);
    EXPECT_EQ(sounds(), std::vector<u32>{tw::SND_CANCEL});
    EXPECT_EQ(call0(T.PartsList_GetStat), tw::STATE_DECIDED);
    EXPECT_EQ(call0(T.PartsList_GetPressButton), 0);
}

// Close only asks: the state reads 4 until the task's next run takes the
// list down. A closed list stays at 0 on Close, and the calls through its
// handles answer -1 and write nothing.
TEST_F(PartsListTest, CloseRunsInTheTask) {
    parts(3);
    open(SLOT_CAT3);
    u32 rec = (u32)g(T.PartsList_TaskRec), frec = frame_recs[0];
    EXPECT_EQ(call0(T.PartsList_Close), 0);
    EXPECT_EQ(call0(T.PartsList_GetStat), 4);
    EXPECT_EQ(selected(), -2);
    EXPECT_TRUE(task_live(frec));
    // The list's task runs before its frame's, which sees the close request
    // in the same pass.
    pass();
    EXPECT_EQ(call0(T.PartsList_GetStat), 0);
    EXPECT_FALSE(task_live(rec));
    EXPECT_FALSE(task_live(frec));
    EXPECT_EQ(g(T.PartsList_TaskRec), 0);
    EXPECT_EQ(g(T.PartsList_FrameRec), 0);
    EXPECT_TRUE(linked.empty());

    EXPECT_EQ(call0(T.PartsList_Close), -1);
    EXPECT_EQ(call0(T.PartsList_GetStat), 0);
    set(T.PartsList_Count, 3);
    forget();
    EXPECT_EQ(selected(), -1);
    EXPECT_EQ(call0(T.PartsInfoPanel_Suspend, {1}), -1);
    EXPECT_EQ(call0(T.PartsList_SetBright, {50}), -1);
    EXPECT_EQ(call0(T.PartsList_Refresh), -1);
    EXPECT_EQ(g(T.PartsList_Count), 3);
    EXPECT_EQ(call0(T.PartsList_GetStat), 0);
    EXPECT_TRUE(calls_to(at_in(T, T.sobiChuItemCnt)).empty());
}

// Suspend holds the list at 2 and gives it back at 1 with its cursor;
// SetBright dims the frame and its texts.
TEST_F(PartsListTest, SuspendAndBright) {
    parts(5);
    open(SLOT_CAT3);
    press(tw::PAD_DOWN);
    EXPECT_EQ(call0(T.PartsInfoPanel_Suspend, {1}), 0);
    press(tw::PAD_DOWN);
    EXPECT_EQ(g(T.PartsList_Cursor), 1);
    EXPECT_EQ(B::barBright.get(c, frame_work()), 50);
    EXPECT_EQ(call0(T.PartsList_SetBright, {50}), 0);
    forget();
    pass();
    std::vector<FakeCall> col = calls_to(addr_of::FSF_SetColor);
    ASSERT_FALSE(col.empty());
    EXPECT_EQ(col[0].a[0], 127u);
    EXPECT_EQ(call0(T.PartsInfoPanel_Suspend, {0}), 0);
    press(tw::PAD_DOWN);
    EXPECT_EQ(g(T.PartsList_Cursor), 2);
}

// A prim number the 3-D layer does not have is skipped: nothing is
// written through its null record.
TEST_F(PartsListTest, MissingPrimsAreSkipped) {
    st<u16>(c, at_in(T, T.PartsList_FirstPrim), PRIM_COUNT - 4);
    for (u32 a = 0; a < 0x60; a += 4) wr32(c, a, 0x5A5A5A5A);
    own(20, 1, 6, 0, 3);
    open(SLOT_CAT6);
    pass();
    for (u32 a = 0; a < 0x60; a += 4) EXPECT_EQ(rd32(c, a), 0x5A5A5A5Au) << a;
    EXPECT_EQ(linked.size(), 4u);
}
}  // namespace

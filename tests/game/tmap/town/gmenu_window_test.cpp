/*
 * Runs the GMENU window's routines on game memory that each test fills in, and checks the records
 * they write and the calls they make. A test sets inventory or exchange data, opens the window,
 * then steps its task one frame at a time. Opening builds the parallel item, value and flag lists
 * and the work record; the task reads these to handle input and draw. Fakes and hooks stand in for
 * sound, pad and drawing and log their arguments. Opening must come before a frame, an update or a
 * look at the work record, since these start from the current task record.
 */
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "game/common/window_kit/win_common.h"
#include "game/dll_main_calls.h"
#include "game/main/core/glb_data.h"
#include "game/tmap/town/town_records.h"
#include "support/game/tmap/town/town_window_fixture.h"

namespace {
using W = GMENU_Work;

// Shared set-up and readers for the window tests. The readers look up the task and work records
// anew at each call, so they follow the window when a test opens it again.
class GmenuWindowTest : public TownWindowFixture {
protected:
    // Scratch addresses: prim n is placed at PRIMS + 0x100 * (n - 743), so prim 756 is at PRIMS +
    // 0xD00.
    static constexpr u32 PRIMS = 0x1ECA000, TEXTS = 0x1ECC000;
    // Numbers of two usable-item records; SetUp gives the first kind 7, which the material list
    // accepts, and the second kind 1, which it leaves out.
    static constexpr u8 MATERIAL_USE = 5, OTHER_USE = 6;

    void SetUp() override {
        TownWindowFixture::SetUp();
        // A fatal assertion in the base set-up only returns from that function, so without this
        // check the rest would run on a half-built fixture.
        if (HasFatalFailure()) return;
        host_event_vars();
        fake(addr_of::SNDDRV_StartSound);
        fake(addr_of::B3D_Get2DDrawPrim, [](EeCtx* c) { ret(c, PRIMS + 0x100 * (arg(c, 0) - 743)); });
        // These call sites do nothing but log. Tests that need to see an argument block hook the
        // site again with a reader of their own.
        for (const Off* o : {&T.GMENU_WinOpen_DrawInit_jal, &T.GMENU_WinTask_IconUpdate_jal,
                             &T.GMENU_WinTask_ScrollDraw_jal, &T.GMENU_WinTask_Draw_jal,
                             &T.GMENU_WinTask_DrawCursor1_jal, &T.GMENU_WinTask_ScrollOff_jal,
                             &T.GMENU_ScrollWinInit_ScrollDrawInit_jal})
            hook(T, *o);
        pad = hook(T, T.GMENU_WinTask_PadNyuryoku1_jal, [this](EeCtx* c) { ret(c, pad_code); });
        wr16(c, data(T.GMENU_WidthTable), 240);
        wr16(c, data(T.GMENU_WidthTable) + 2, 280);
        // Each grade's text pointer becomes TEXTS + g, so a printed address tells which grade was
        // chosen without any text being stored.
        for (u32 g = 0; g < 7; g++) wr32(c, data(T.GMENU_GradeTexts) + 4 * g, TEXTS + g);
        GlbUseItemRec::itemKind.set(c, GlbUseItemRec::at(MATERIAL_USE), 7);
        GlbUseItemRec::itemKind.set(c, GlbUseItemRec::at(OTHER_USE), 1);
        // 0xFFFF marks an empty slot; the inventory starts with nothing in it.
        for (u32 s = 0; s < GLB_ITEMS; s++) GlbInventoryItem.set(c, s, 0xFFFF);
    }
    u32 pad = 0;
    // What the hooked pad call answers: 1 decides, 2 cancels, and -1 stands for no button.
    s32 pad_code = -1;
    u32 data(const Off& row) const { return at_in(T, row); }
    u32 rec() const { return rd32(c, data(T.GMENU_TaskRec)); }
    u32 work() const { return work_of(c, rec()); }
    u16 item(u32 r) const { return rd16(c, data(T.GMENU_ListItem) + 2 * r); }
    u8 value(u32 r) const { return rd8(c, data(T.GMENU_ListValue) + r); }
    u8 flag(u32 r) const { return rd8(c, data(T.GMENU_ListFlag) + r); }

    // Inventory slot s holds item i with a count; `use` picks its usable
    // item record (MATERIAL_USE: a material), `klass` its class.
    void hold(u32 s, u16 i, u8 count, u8 use = MATERIAL_USE, u8 klass = 0) {
        GlbInventoryItem.set(c, s, i);
        GlbInventoryNum.set(c, i, count);
        GlbItemRec::itemClass.set(c, GlbItemRec::at(i), klass);
        GlbItemRec::index.set(c, GlbItemRec::at(i), use);
    }
    // Menu 2 uses exchange row 1: the given {item, cost} entries.
    void exchange_row(std::initializer_list<std::pair<u16, u16>> entries, const TownLayout& L = T) {
        wr8(c, at_in(L, L.GMENU_MenuRow) + 2, 1);
        // A row is seven entries of 4 bytes, item then cost, so row 1 starts at byte 28.
        u32 row = at_in(L, L.GMENU_ExchangeTable) + 28;
        // Entries not given must read as item 0xFFFF, or data from an earlier row would lengthen
        // the list.
        for (u32 e = 0; e < 7; e++) wr32(c, row + 4 * e, 0xFFFFFFFF);
        u32 e = 0;
        for (auto [i, cost] : entries) wr16(c, row + 4 * e, i), wr16(c, row + 4 * e + 2, cost), e++;
    }
    void frame() { run_in(T, T.GMENU_WinTask, {rec()}); }
    // The first argument of each print call, in drawing order.
    std::vector<u64> printed() const {
        std::vector<u64> out;
        for (const FakeCall& k : calls_to(addr_of::FSF_Print)) out.push_back(k.a[0]);
        return out;
    }
};

// The third map image carries the window as well, over its own data.
TEST_F(GmenuWindowTest, TheCostOfAnItemIsThatOfItsFirstEntryInTheMenusRow) {
    struct Case {
        u32 item, cost;
    };
    for (const TownLayout* L : {&T, &B}) {
        // Item 120 stands in the row twice: the search must stop at cost 30 and not reach 99. Item
        // 122 is missing and costs 0.
        exchange_row({{120, 30}, {121, 0x1F4}, {120, 99}}, *L);
        for (Case k : {Case{120, 30}, Case{121, 0x1F4}, Case{122, 0}})
            EXPECT_EQ(run_in(*L, L->GMENU_GetNeedECAP, {2, k.item}), (s32)k.cost) << L->module << " " << k.item;
    }
    // The routine sits 0x28E88 bytes nearer the start of its image in B than in T.
    EXPECT_EQ(at_in(B, B.GMENU_GetNeedECAP) - BMAP_BASE, at_in(T, T.GMENU_GetNeedECAP) - TMAP_BASE - 0x28E88);
}

// Checks the arguments and the first work values of an exchange window, then opens a material
// window over it to see the old one released.
TEST_F(GmenuWindowTest, OpeningSetsTheWindowUpForItsKind) {
    exchange_row({{120, 30}, {121, 40}});
    // The frame description on the stack, as the toolkit got it.
    std::vector<u32> desc;
    u32 init = hook(T, T.GMENU_WinOpen_DrawInit_jal, [&](EeCtx* c) {
        // The words are copied inside the call because the block is on the caller's stack. Only
        // the first opening is kept; the second one below would otherwise append to it.
        if (!desc.empty()) return;
        for (u32 k = 0; k < WINDrawInfo::SIZE; k += 4) desc.push_back(rd32(c, arg(c, 0) + k));
    });
    run_in(T, T.GMENU_WinOpen, {2});
    ASSERT_EQ(calls_to(init).size(), 1u);
    // Two items and the exit row make 3 rows, 5 short of the full 8, so the height is 246 - 5 * 24
    // = 126. The width 280 is the second value of the width table. The 9 parts from prim 754 end
    // at 762.
    EXPECT_EQ(desc, (std::vector<u32>{3, 754, 280, 246 - 5 * 24, 9, data(T.GMENU_PartKinds), data(T.GMENU_UVTable), 0,
                                      data(T.GMENU_GouraudParts) + 30, data(T.GMENU_TexturedParts), 0}));
    EXPECT_EQ(calls_to(addr_of::SYS_RgstTask)[0].a[0], at_in(T, T.GMENU_WinTask));
    EXPECT_EQ(calls_to(addr_of::SYS_RgstTask)[0].a[1], 28u);
    EXPECT_EQ(calls_to(addr_of::SYS_RgstTask)[0].a[2], 254u);
    u32 w = work();
    EXPECT_EQ(W::kind.get(c, w), 1);
    EXPECT_EQ(W::menuNo.get(c, w), 2);
    EXPECT_EQ(W::bright.get(c, w), 4);
    EXPECT_EQ(W::display.get(c, w), 1);
    EXPECT_EQ(W::result.get(c, w), -1);
    EXPECT_EQ(W::entries.get(c, w), 3);
    EXPECT_EQ(W::top.get(c, w), 0);
    EXPECT_EQ(W::changed.get(c, w), 1);
    u32 sc = data(T.GMENU_ScrollWin);
    EXPECT_EQ(ld<s32>(c, sc + 4), 743);
    EXPECT_EQ(ld<s32>(c, sc + 44), 3);
    EXPECT_EQ(ld<s32>(c, sc + 48), 3);

    // Opening again replaces the window: all twenty prims go first.
    u32 first = rec();
    calls.clear();
    // Menu -1 opens the material list, kind 0, where a menu number opened kind 1.
    run_in(T, T.GMENU_WinOpen, {(u32)-1});
    EXPECT_EQ(calls_to(addr_of::SYS_DelTask)[0].a[0], first);
    EXPECT_EQ(calls_to(addr_of::B3D_UnLink2DDrawPrim).size(), 20u);
    EXPECT_EQ(calls_to(addr_of::B3D_UnLink2DDrawPrim).front().a[0], 743u);
    EXPECT_EQ(calls_to(addr_of::B3D_UnLink2DDrawPrim).back().a[0], 762u);
    EXPECT_EQ(W::kind.get(c, work()), 0);
}

// A full row of 7 gives 8 entries with the exit row last; an item held 99
// times is dimmed; the number is the cost's low byte.
TEST_F(GmenuWindowTest, TheExchangeListHoldsTheRowsItemsAndTheExitRow) {
    exchange_row({{120, 30}, {121, 0x1F4}, {122, 5}, {123, 5}, {124, 5}, {125, 5}, {126, 5}});
    // 99 is the count at which an exchange item is refused; 98 next to it checks the edge. Item
    // 120 has no count and stays available.
    GlbInventoryNum.set(c, 121, 99);
    GlbInventoryNum.set(c, 122, 98);
    run_in(T, T.GMENU_WinOpen, {2});
    EXPECT_EQ(W::entries.get(c, work()), 8);
    EXPECT_EQ(W::rows.get(c, work()), 8);
    EXPECT_EQ(item(7), 0xFFFF);
    EXPECT_EQ(flag(7), 1);
    EXPECT_EQ(item(1), 121);
    // The list keeps one byte per number: 0x1F4 is 500, and 0xF4 is what remains.
    EXPECT_EQ(value(1), 0xF4);
    EXPECT_EQ((std::vector<u8>{flag(0), flag(1), flag(2)}), (std::vector<u8>{1, 0, 1}));
    // Row 8 lies past the eight entries. It has the exit row's item number, but its flag is 0
    // where the exit row's is 1.
    EXPECT_EQ(item(8), 0xFFFF);
    EXPECT_EQ(flag(8), 0);
}

// Of six filled slots only two pass the tests on item number, usable kind, count and class; the
// rest each fail exactly one of them.
TEST_F(GmenuWindowTest, TheMaterialListTakesHeldMaterialsInInventoryOrder) {
    hold(0, 300, 49);
    hold(1, 891, 80);                     // the points are never a material
    hold(2, 301, 60, OTHER_USE);          // another kind of usable item
    hold(3, 302, 0);                      // not held
    hold(5, 303, 50);                     // after an empty slot
    hold(6, 304, 70, MATERIAL_USE, 1);    // not a usable item
    run_in(T, T.GMENU_WinOpen, {(u32)-1});
    EXPECT_EQ(W::entries.get(c, work()), 3);
    EXPECT_EQ((std::vector<u16>{item(0), item(1), item(2)}), (std::vector<u16>{300, 303, 0xFFFF}));
    // A material is selectable from a count of 50: 49 is listed but dimmed, 50 is not. The exit
    // row is selectable too.
    EXPECT_EQ((std::vector<u8>{flag(0), flag(1), flag(2)}), (std::vector<u8>{0, 1, 1}));
    EXPECT_EQ(value(0), 49);

    // Nothing held: the empty-list row, dimmed, and the exit row.
    for (u32 s : {0u, 5u}) GlbInventoryItem.set(c, s, 0xFFFF);
    run_in(T, T.GMENU_WinUpdate);
    EXPECT_EQ(W::entries.get(c, work()), 2);
    EXPECT_EQ(item(0), 0xFFFE);
    EXPECT_EQ(flag(0), 0);
    EXPECT_EQ(item(1), 0xFFFF);
}

// The list has room for 39 materials and the exit row.
TEST_F(GmenuWindowTest, TheMaterialListStopsAtTheThirtyNinthMaterial) {
    for (u32 s = 0; s < 45; s++) hold(s, (u16)(400 + s), 60);
    run_in(T, T.GMENU_WinOpen, {(u32)-1});
    EXPECT_EQ(W::entries.get(c, work()), 40);
    EXPECT_EQ(W::rows.get(c, work()), 8);
    // Entry 38 is the thirty-ninth material, 400 + 38; the exit row takes the fortieth and last
    // place, and the six remaining slots are dropped.
    EXPECT_EQ(item(38), 438);
    EXPECT_EQ(item(39), 0xFFFF);
    EXPECT_EQ(rd16(c, data(T.GMENU_ListItem) + 80), 0u);  // nothing written past the list
}

// A list that became shorter pulls top and cursor back inside it.
TEST_F(GmenuWindowTest, AShorterListPullsTopAndCursorBack) {
    for (u32 s = 0; s < 12; s++) hold(s, (u16)(400 + s), 60);
    run_in(T, T.GMENU_WinOpen, {(u32)-1});
    u32 w = work();
    // Twelve materials and the exit make 13 entries in 8 rows, so 5 is the furthest top and 7 the
    // last row.
    W::top.set(c, w, 5), W::prevTop.set(c, w, 4), W::cursor.set(c, w, 7), W::prevCursor.set(c, w, 6);
    // Only the counts are cleared; the slots still name the items, and a count of 0 alone keeps
    // them off the list.
    for (u32 s = 2; s < 12; s++) GlbInventoryNum.set(c, 400 + s, 0);
    run_in(T, T.GMENU_WinUpdate);
    EXPECT_EQ(W::entries.get(c, w), 3);
    EXPECT_EQ(W::rows.get(c, w), 3);
    // Three entries fit on screen, so top can only be 0, and the cursor stops on the exit row at
    // 2. The previous positions are pulled back as well.
    EXPECT_EQ((std::vector<s16>{W::top.get(c, w), W::prevTop.get(c, w), W::cursor.get(c, w), W::prevCursor.get(c, w)}),
              (std::vector<s16>{0, 0, 2, 2}));
}

// Event variable 6 at 186..188 makes every row but item 910 and the exit
// row unavailable.
TEST_F(GmenuWindowTest, AvailabilityFollowsEventVariableSix) {
    hold(0, 300, 60);
    hold(1, 910, 60);
    run_in(T, T.GMENU_WinOpen, {(u32)-1});
    struct Case {
        s32 var;
        s16 cursor;
        u32 item;
        s32 avail;
    };
    // 185 and 189 lie just outside the range and leave item 300 available. At 187 the cases for
    // item 910 and the exit row show the two exceptions.
    const Case cases[] = {{187, 0, 300, -1}, {186, 0, 300, -1}, {188, 0, 300, -1}, {185, 0, 300, 0},
                          {189, 0, 300, 0},  {187, 1, 910, 0},  {187, 2, 0xFFFF, 0}};
    const u32 out = 0x1ECB000;
    for (const Case& k : cases) {
        vars[6] = k.var;
        W::cursor.set(c, work(), k.cursor);
        // A value other than the opening one shows that the first output word is the stored
        // result; the item follows at byte 4 and the availability at byte 8.
        W::result.set(c, work(), 2);
        run_in(T, T.GMENU_WinGetInfo, {out});
        EXPECT_EQ(ld<s32>(c, out), 2);
        EXPECT_EQ(rd32(c, out + 4), k.item);
        EXPECT_EQ(ld<s32>(c, out + 8), k.avail) << k.var << " " << k.item;
    }
}

// One pad answer per case on a fresh window. Cursor 0 is on a dimmed row, count 49, and cursor 1
// on a selectable one, count 50.
TEST_F(GmenuWindowTest, TheListInputDecidesRefusesOrCancels) {
    hold(0, 300, 49);
    hold(1, 301, 50);
    struct Case {
        s32 pad;
        s16 cursor;
        u8 state;
        s32 result;
        u32 sound;  // 0 none
    };
    const Case cases[] = {
        {1, 1, 2, 1, 253},   // decided
        {1, 0, 1, -1, 255},  // a dimmed row only buzzes
        {2, 0, 2, 2, 254},   // cancelled
        {3, 1, 1, -1, 0},    // another button
        {-1, 1, 1, -1, 0},
    };
    for (const Case& k : cases) {
        run_in(T, T.GMENU_WinOpen, {(u32)-1});
        // The pad still gives the previous case's answer here. After the cancel case that is 2,
        // and state 1 below shows the first frame did not act on it.
        frame();  // state 0 -> 1
        ASSERT_EQ(W::state.get(c, work()), 1);
        calls.clear();
        pad_code = k.pad;
        W::cursor.set(c, work(), k.cursor);
        frame();
        EXPECT_EQ(calls_to(pad)[0].a[0], work() + 8);
        // State 2 takes no more input; state 1 goes on. The result stays at -1 until the player
        // decides or cancels.
        EXPECT_EQ(W::state.get(c, work()), k.state) << k.pad << k.cursor;
        EXPECT_EQ(W::result.get(c, work()), k.result) << k.pad << k.cursor;
        auto s = calls_to(addr_of::SNDDRV_StartSound);
        ASSERT_EQ(s.size(), k.sound ? 1u : 0u) << k.pad << k.cursor;
        if (k.sound) {
            EXPECT_EQ(s[0].a[0], k.sound);
        }
    }
}

// Suspended, the text dims one step a frame (223, 191, 159, 128) and the
// cursor stops blinking; a suspend before the first frame keeps state 0
// until then, which goes to state 2.
TEST_F(GmenuWindowTest, SuspendingDimsTheListAndStopsItsInput) {
    hold(0, 300, 60);
    run_in(T, T.GMENU_WinOpen, {(u32)-1});
    run_in(T, T.GMENU_WinSuspendON);
    EXPECT_EQ(W::state.get(c, work()), 0);
    std::vector<u64> seen;
    for (int i = 0; i < 5; i++) {
        calls.clear();
        frame();
        // The first colour of a frame is the header's, which is not halved as a dimmed row's is,
        // so it shows the window's brightness alone.
        seen.push_back(calls_to(addr_of::FSF_SetFontColor)[0].a[0]);
        EXPECT_EQ(W::blink.get(c, work()), 32);
        EXPECT_EQ(W::state.get(c, work()), 2);
    }
    EXPECT_EQ(seen, (std::vector<u64>{223, 191, 159, 128, 128}));
    EXPECT_TRUE(calls_to(pad).empty());
    run_in(T, T.GMENU_WinSuspendOFF);
    EXPECT_EQ(W::state.get(c, work()), 1);
    calls.clear();
    frame();
    // Resuming climbs one step from the floor, 128 to 159, within the first frame, and blinking
    // and pad input start again in that same frame.
    EXPECT_EQ(calls_to(addr_of::FSF_SetFontColor)[0].a[0], 159u);
    EXPECT_EQ(W::blink.get(c, work()), 33);
    EXPECT_EQ(calls_to(pad).size(), 1u);
}

// Counts 50, 59, 60, 98 and 99 give the grades 1, 1, 2, 5 and 6; a dimmed
// row is drawn at half brightness.
TEST_F(GmenuWindowTest, EachMaterialRowShowsTheGradeOfItsCount) {
    const u8 counts[] = {50, 59, 60, 98, 99, 49};
    for (u32 s = 0; s < 6; s++) hold(s, (u16)(400 + s), counts[s]);
    run_in(T, T.GMENU_WinOpen, {(u32)-1});
    calls.clear();
    frame();
    std::vector<u64> grades;
    // Names, header and exit text go through the same print call; only addresses inside the grade
    // range are kept.
    for (u64 t : printed())
        if (t >= TEXTS && t < TEXTS + 7) grades.push_back(t - TEXTS);
    // The counts from 50 to 98 fit the tens digit less four: 59 gives 1, 60 gives 2 and 98 gives
    // 5. A count of 99 has grade 6 to itself, and 49 gives 0.
    EXPECT_EQ(grades, (std::vector<u64>{1, 1, 2, 5, 6, 0}));
    std::vector<u64> colours;
    for (const FakeCall& k : calls_to(addr_of::FSF_SetFontColor)) colours.push_back(k.a[0]);
    EXPECT_EQ(colours, (std::vector<u64>{255, 255, 255, 255, 255, 255, 127, 255}));  // header, rows, exit
    EXPECT_EQ(printed().back(), data(T.GMENU_ExitText));
}

// Each exchange row has its item's icon (the texture slot its icon row
// names), its name and its cost; the last visible row is the exit text.
TEST_F(GmenuWindowTest, TheExchangeRowsShowIconNameAndCost) {
    exchange_row({{120, 30}, {121, 45}});
    GlbInventoryNum.set(c, 121, 99);
    GlbItemRec::iconKind.set(c, GlbItemRec::at(121), 3);
    wr32(c, data(T.GMENU_IconIndex) + 4 * 15, 2);  // kind 3 -> icon row 2
    wr16(c, data(T.GMENU_IconRows) + 8, 0x44);
    wr16(c, data(T.GMENU_IconXTable) + 2, 100);
    run_in(T, T.GMENU_WinOpen, {2});
    std::vector<std::vector<u32>> requests;
    hook(T, T.GMENU_WinTask_IconUpdate_jal, [&](EeCtx* c) {
        std::vector<u32> r;
        for (u32 k = 0; k < 28; k += 4) r.push_back(rd32(c, arg(c, 0) + k));
        // The eighth word is a float, so it is recorded as 1 when its bits are those of 1.0f.
        r.push_back(std::bit_cast<u32>(1.0f) == rd32(c, arg(c, 0) + 28));
        requests.push_back(r);
    });
    calls.clear();
    frame();
    EXPECT_EQ(rd16(c, PRIMS + 0x100 * 13 + 40), 0x44);  // prim 756, the second row's icon
    ASSERT_EQ(requests.size(), 2u);
    // The second row uses the second icon record, 16 bytes on, and prim 756. Its brightness is 127
    // because item 121 is held 99 times.
    EXPECT_EQ(requests[1], (std::vector<u32>{data(T.GMENU_IconRecords) + 16, 756, 58, 179, 129, 127, 255, 1}));
    std::vector<u64> costs;
    for (const FakeCall& k : calls_to(addr_of::FSF_PrintNum)) costs.push_back(k.a[0]);
    EXPECT_EQ(costs, (std::vector<u64>{30, 45}));
    auto shown = printed();
    ASSERT_EQ(shown.size(), 5u);  // two headers, two names, the exit
    EXPECT_EQ(shown[3], data(T.GMENU_NameFormat));
    // The name is printed through a format, with the item's record as its argument.
    EXPECT_EQ(calls_to(addr_of::FSF_Print)[3].a[1], GlbItemRec::at(121));
    EXPECT_EQ(shown[4], data(T.GMENU_ExitText));
    // The exit text is row 2, two rows of 24 below the first at 39, which gives 87.
    EXPECT_EQ(calls_to(addr_of::FSF_MoveFocus).back().f[1], 39.0f + 48.0f);
}

// Hiding must still switch off the parts already linked for drawing, and closing only leaves a
// request that the next task run carries out.
TEST_F(GmenuWindowTest, AHiddenWindowDrawsNoTextAndAClosedOneIsDeletedInItsNextRun) {
    hold(0, 300, 60);
    run_in(T, T.GMENU_WinOpen, {(u32)-1});
    wr8(c, data(T.GMENU_PartKinds) + 0, 1);
    wr8(c, data(T.GMENU_PartKinds) + 3, 2);
    wr16(c, PRIMS + 0x100 * 11 + 8, 0x0003);  // prim 754
    wr16(c, PRIMS + 0x100 * 12 + 8, 0x0003);  // prim 755
    wr16(c, PRIMS + 0x100 * 14 + 8, 0x0003);  // prim 757
    run_in(T, T.GMENU_WinDispON_OFF, {0});
    calls.clear();
    frame();
    EXPECT_TRUE(printed().empty());
    // Part 0 and part 3 were given a kind and lose flag bit 0. Prim 755, part 1, was given none
    // and keeps its flags.
    EXPECT_EQ(rd16(c, PRIMS + 0x100 * 11 + 8), 0x0002);
    EXPECT_EQ(rd16(c, PRIMS + 0x100 * 12 + 8), 0x0003);
    EXPECT_EQ(rd16(c, PRIMS + 0x100 * 14 + 8), 0x0002);
    // The task puts the earlier camera back even when it prints nothing.
    EXPECT_EQ(calls_to(addr_of::FSF_ChangeCamera).back().a[0], CAMERA_BEFORE);

    EXPECT_EQ(run_in(T, T.GMENU_WinIsEnd), 0);
    run_in(T, T.GMENU_WinClose);
    EXPECT_EQ(run_in(T, T.GMENU_WinIsEnd), 0);
    // Kept for the check after the run, when the window no longer counts as open.
    u32 r = rec();
    calls.clear();
    run_in(T, T.GMENU_WinTask, {r});
    EXPECT_EQ(run_in(T, T.GMENU_WinIsEnd), 1);
    EXPECT_EQ(calls_to(addr_of::SYS_DelTask)[0].a[0], r);
    EXPECT_TRUE(calls_to(addr_of::FSF_SetDispArea).empty());
}

}  // namespace

// The weapon selection window: the list and its free counts, the frame by
// list length, the remembered position, the preview and the load wait, the
// switch key, hiding, re-opening, closing, and record numbers that name no
// record.
#include <gtest/gtest.h>

#include <string>

#include "support/game/sub/sub_win_fixture.h"

namespace {

using BW = SelectBusoWinWork;
using PR = ::B3D2DPrim;
constexpr u16 FIRST = 100;  // range 0's first weapon
constexpr u16 PAD_UP = 0x1000, PAD_DOWN = 0x4000, TRIANGLE = 0x0010, CIRCLE = 0x0020, CROSS = 0x0040;

class BusoWindowTest : public SubWinFixture {
protected:
    s32 loading = 0;  // what SUBGAMEN_SobiSetUpWinIsLoadPiece answers

    void SetUp() override {
        SubWinFixture::SetUp();
        if (HasFatalFailure()) return;
        // Ranges 1-8 empty (end below top) unless a test sets them.
        for (u32 r = 0; r < 9; r++) range(r, 1, 0);
        put_text(s(S.buso_title), "WEAPONS");
        put_text(s(S.buso_heading), "FREE");
        put_text(s(S.buso_name_fmt), "%s");
        GlbCursorMemory.set(c, 0);
        SYS_PadRep.set(c, 0);
        SYS_PadTrg.set(c, 0);
        answer(S.SUBGAMEN_SobiSetUpWinIsLoadPiece, 1, [this](EeCtx* c) { ret(c, loading); });
        op(S.SUBGAMEN_SelectBusoWinInit);
    }
    template <class... A>
    s32 op(const Off& row, A... args) {
        return call<s32>(c, 0, s(row), args...);
    }
    void range(u32 r, u16 top, u16 end) {
        wr16(c, s(S.buso_range_top) + 2 * r, top);
        wr16(c, s(S.buso_range_end) + 2 * r, end);
    }
    // Item i an equipment piece with a grid shape (piece i % 400), owned
    // `owned` times, named W<i>.
    void weapon(u16 i, u8 owned, u8 shape = 0) {
        u32 rec = GlbItemRec::at(i);
        GlbItemRec::itemClass.set(c, rec, 1);
        GlbItemRec::index.set(c, rec, (u16)(i % 400));
        GlbEquipRec::shape.set(c, GlbEquipRec::at(i % 400), shape);
        GlbInventoryNum.set(c, i, owned);
        put_text(GlbItemRec::name.at(rec), "W" + std::to_string(i));
    }
    // n weapons owned once from FIRST on, all in range 0.
    void weapons(u16 n) {
        range(0, FIRST, (u16)(FIRST + n - 1));
        for (u16 k = 0; k < n; k++) weapon((u16)(FIRST + k), 1);
    }
    // Character ch's unit carries `item` in entry k.
    void carries(u32 ch, u32 k, u16 item) { wr16(c, GlbVrekRec::at(ch) + 36 + 4 * k, item); }
    void no_equipment() {
        for (u32 ch = 0; ch < 11; ch++)
            for (u32 k = 0; k < 6; k++) carries(ch, k, 0xFFFF);
    }
    u32 work() { return ld<u32>(c, ld<u32>(c, s(S.buso_task)) + 4); }
    u16 listed(u32 k) { return ld<u16>(c, s(S.buso_items) + 2 * k); }
    u8 free_count(u32 k) { return ld<u8>(c, s(S.buso_free) + k); }
    std::pair<s32, s32> info() {
        GuestFrame f(c, 8);
        op(S.SUBGAMEN_SelectBusoWinGetInfo, f.addr());
        return {ld<s32>(c, f.addr()), ld<s32>(c, f.addr() + 4)};
    }
    void press(u16 trg, u16 rep = 0) {
        SYS_PadTrg.set(c, trg);
        SYS_PadRep.set(c, rep ? rep : trg);
        frame();
        SYS_PadTrg.set(c, 0);
        SYS_PadRep.set(c, 0);
    }
    bool shown(s32 n) { return (PR::flags.get(c, prim(n)) & 1) != 0; }
    bool linked_prim(s32 n) {
        for (s32 p : linked_prims())
            if (p == n) return true;
        return false;
    }
    // Opens the window and runs its set-up frame.
    void open() {
        op(S.SUBGAMEN_SelectBusoWinOpen);
        frame();
        sounds.clear();
    }
};

TEST_F(BusoWindowTest, ListLengthSetsRowsHeightAndScrollBar) {
    struct Case {
        u16 weapons;
        s16 rows, count;
        s32 height;
        bool scroll_bar;
    };
    for (Case k : {Case{0, 1, 1, 79, false}, Case{10, 10, 10, 295, false}, Case{11, 10, 11, 295, true}}) {
        SCOPED_TRACE(k.weapons);
        no_equipment();
        weapons(k.weapons);
        open();
        EXPECT_EQ(BW::rows.get(c, work()), k.rows);
        EXPECT_EQ(BW::count.get(c, work()), k.count);
        EXPECT_EQ(WINFrame::h.get(c, s(S.buso_frame)), k.height);
        EXPECT_EQ(linked_prim(1428), k.scroll_bar);
        EXPECT_EQ(linked_prim(1430), k.scroll_bar);
        EXPECT_TRUE(linked_prim(1427));
        EXPECT_TRUE(linked_prim(1443));
        EXPECT_EQ(info(), std::make_pair(-1, k.weapons == 0 ? 0xFFFF : (s32)FIRST));
        // Ten rows are always drawn: the rows past the list hide their icons.
        for (s32 j = 0; j < 10; j++) EXPECT_EQ(shown(1434 + j), j < k.weapons) << j;
        EXPECT_EQ(listed(k.weapons), 0xFFFF);
        // Closing unlinks every prim it linked.
        op(S.SUBGAMEN_SelectBusoWinClose);
        frame();
        EXPECT_EQ(op(S.SUBGAMEN_SelectBusoWinIsEnd), 1);
        for (s32 p : linked_prims()) EXPECT_FALSE(p >= 1423 && p <= 1443) << p;
        for (u16 i = FIRST; i < FIRST + 11; i++) GlbItemRec::itemClass.set(c, GlbItemRec::at(i), 0);
    }
}

TEST_F(BusoWindowTest, FreeCopiesCountOnlyBattleSlotUnits) {
    no_equipment();
    range(0, FIRST, FIRST + 4);
    range(1, 300, 299);  // empty
    range(2, 50, 50);    // a second range after the first
    weapon(FIRST, 2);      // owned twice, carried once: listed once
    weapon(FIRST + 1, 1);  // owned once, carried once: not listed
    weapon(FIRST + 2, 1);  // carried by a unit in no battle slot: listed
    weapon(FIRST + 3, 3, 255);  // no grid shape
    GlbInventoryNum.set(c, FIRST + 4, 1);  // a usable item
    range(2, FIRST - 50, FIRST - 50);
    weapon(FIRST - 50, 1);
    party({0, 1, 0xFF, 0xFF, 0xFF, 0xFF});
    member(0, 2, 0, 0, 10);
    member(1, 4, 0, 0, 10);
    member(2, 7, 0, 0, 10);  // a member in no battle slot
    carries(2, 5, FIRST);
    carries(4, 0, FIRST + 1);
    carries(7, 1, FIRST + 2);
    EXPECT_EQ(op(S.SUBGAMEN_SelectBusoGetBusoUseNum, (u32)FIRST), 1);
    EXPECT_EQ(op(S.SUBGAMEN_SelectBusoGetBusoUseNum, (u32)FIRST + 2), 0);
    EXPECT_EQ(op(S.SUBGAMEN_SelectBusoGetBusoUseNum, 0xFFFFu), 0);
    open();
    EXPECT_EQ(BW::count.get(c, work()), 3);
    EXPECT_EQ(listed(0), FIRST);
    EXPECT_EQ(listed(1), FIRST + 2);
    EXPECT_EQ(listed(2), FIRST - 50);
    EXPECT_EQ(listed(3), 0xFFFF);
    EXPECT_EQ(free_count(0), 1);
    EXPECT_EQ(free_count(1), 1);
    EXPECT_EQ(free_count(3), 0);
    // The rows: name and free copies.
    std::vector<std::string> p = printed();
    ASSERT_GE(p.size(), 8u);
    EXPECT_EQ(p[0], "WEAPONS");
    EXPECT_EQ(p[1], "FREE");
    EXPECT_EQ(p[2], "W100");
    EXPECT_EQ(p[3], "1");
    EXPECT_EQ(p[4], "W102");
}

// A row's icon texture: the icon index table's word at the item's icon
// byte + 12 picks the icon texture entry whose low half is the slot.
TEST_F(BusoWindowTest, RowIconTakesItsTextureThroughBothTables) {
    no_equipment();
    weapons(2);
    GlbItemRec::iconKind.set(c, GlbItemRec::at(FIRST), 3);
    GlbItemRec::iconKind.set(c, GlbItemRec::at(FIRST + 1), 0);
    wr32(c, s(S.buso_icon_index) + 4 * 15, 5);
    wr32(c, s(S.buso_icon_index) + 4 * 12, 2);
    wr32(c, s(S.buso_icon_tex) + 4 * 5, 0xABCD0077);
    wr32(c, s(S.buso_icon_tex) + 4 * 2, 0x12340042);
    open();
    EXPECT_EQ(PR::texture.get(c, prim(1434)), 0x77);
    EXPECT_EQ(PR::texture.get(c, prim(1435)), 0x42);
}

TEST_F(BusoWindowTest, RememberedPositionIsCorrectedAndSavedAgain) {
    no_equipment();
    weapons(12);
    GlbCursorMemory.set(c, 1);
    st<s16>(c, 0x1FFFD08, 8);  // top 8 of 12 with 10 rows: past the end
    st<s16>(c, 0x1FFFD0A, 5);
    open();
    EXPECT_EQ(BW::top.get(c, work()), 2);
    EXPECT_EQ(BW::cursor.get(c, work()), 9);
    EXPECT_EQ(BW::prev_top.get(c, work()), 2);
    EXPECT_EQ(BW::prev_cursor.get(c, work()), 9);
    EXPECT_EQ(ld<s16>(c, 0x1FFFD08), 2);
    EXPECT_EQ(ld<s16>(c, 0x1FFFD0A), 9);
    EXPECT_EQ(info().second, FIRST + 11);
    press(PAD_UP);
    op(S.SUBGAMEN_SelectBusoWinClose);
    EXPECT_EQ(ld<s16>(c, 0x1FFFD08), 2);
    EXPECT_EQ(ld<s16>(c, 0x1FFFD0A), 8);
    frame();
    // With the memory off the list opens at its top and Close keeps nothing.
    GlbCursorMemory.set(c, 0);
    open();
    EXPECT_EQ(BW::top.get(c, work()), 0);
    EXPECT_EQ(BW::cursor.get(c, work()), 0);
    press(PAD_DOWN);
    op(S.SUBGAMEN_SelectBusoWinClose);
    EXPECT_EQ(ld<s16>(c, 0x1FFFD0A), 8);
}

TEST_F(BusoWindowTest, PreviewFollowsTheCursorAndDecideWaitsForTheLoad) {
    no_equipment();
    weapons(3);
    op(S.SUBGAMEN_SelectBusoWinOpen);
    frame();
    std::vector<FakeCall> preview = row_calls(S.SUBGAMEN_SobiSetUpWinChangeSelectPiece, 1);
    ASSERT_EQ(preview.size(), 1u);
    EXPECT_EQ(preview[0].a[0] & 0xFFFF, FIRST);
    press(0, PAD_DOWN);
    preview = row_calls(S.SUBGAMEN_SobiSetUpWinChangeSelectPiece, 1);
    ASSERT_EQ(preview.size(), 2u);
    EXPECT_EQ(preview[1].a[0] & 0xFFFF, FIRST + 1u);
    // The special-ability window shows the entry under the cursor at the
    // frame's start.
    std::vector<FakeCall> ability = row_calls(S.SUBGAMEN_TokushuInfoWinChangeItem2, 1);
    ASSERT_EQ(ability.size(), 1u);
    EXPECT_EQ(ability[0].a[0] & 0xFFFF, FIRST);
    sounds.clear();

    loading = 1;
    press(CROSS);
    frame(2);  // retried without input
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(info().first, -1);
    EXPECT_EQ(BW::load_wait.get(c, work()), 1);
    EXPECT_TRUE(row_calls(S.SUBGAMEN_SobiSetUpWinSetCenterCursorXY, 1).empty());
    SYS_PadRep.set(c, PAD_DOWN);  // no input while waiting
    loading = 0;
    frame();
    SYS_PadRep.set(c, 0);
    EXPECT_EQ(sounds, std::vector<u32>{253});
    EXPECT_EQ(info(), std::make_pair(1, (s32)FIRST + 1));
    EXPECT_EQ(BW::state.get(c, work()), 2);
    EXPECT_EQ(BW::load_wait.get(c, work()), 0);
    EXPECT_EQ(row_calls(S.SUBGAMEN_SobiSetUpWinSetCenterCursorXY, 1).size(), 1u);

    // SuspendOFF takes input again; cancel drops the preview.
    op(S.SUBGAMEN_SelectBusoWinSuspendOFF);
    EXPECT_EQ(info().first, -1);
    sounds.clear();
    press(CIRCLE);
    EXPECT_EQ(info().first, 2);
    EXPECT_EQ(sounds, std::vector<u32>{254});
    preview = row_calls(S.SUBGAMEN_SobiSetUpWinChangeSelectPiece, 1);
    EXPECT_EQ(preview.back().a[0] & 0xFFFF, 0xFFFFu);
}

TEST_F(BusoWindowTest, EmptyListSwitchesSidesButDecidesNothing) {
    no_equipment();
    open();
    press(CROSS);
    EXPECT_EQ(info(), std::make_pair(-1, 0xFFFF));
    EXPECT_EQ(BW::load_wait.get(c, work()), 0);
    EXPECT_TRUE(sounds.empty());
    press(TRIANGLE);
    EXPECT_EQ(BW::x.get(c, work()), 8);
    EXPECT_EQ(WINFrame::x.get(c, s(S.buso_frame)), 8);
    press(TRIANGLE);
    EXPECT_EQ(BW::x.get(c, work()), 257);
    EXPECT_EQ(sounds, (std::vector<u32>{253, 253}));
    press(CIRCLE);
    EXPECT_EQ(info().first, 2);
}

TEST_F(BusoWindowTest, HiddenReopenedAndResetWindows) {
    no_equipment();
    weapons(4);
    // Reset in state 0 unlinks nothing.
    op(S.SUBGAMEN_SelectBusoWinOpen);
    size_t before = linked_prims().size();
    op(S.SUBGAMEN_SelectBusoWinReset);
    EXPECT_EQ(op(S.SUBGAMEN_SelectBusoWinIsEnd), 1);
    EXPECT_EQ(linked_prims().size(), before);
    op(S.SUBGAMEN_SelectBusoWinReset);  // no window: nothing

    open();
    u32 task = ld<u32>(c, s(S.buso_task));
    press(CROSS);
    ASSERT_EQ(info().first, 1);
    // Hidden: no prim of the window shows; SuspendOFF gives input back
    // while it stays hidden.
    op(S.SUBGAMEN_SelectBusoWinDispOFF);
    frame();
    for (s32 n = 1423; n <= 1443; n++) EXPECT_FALSE(shown(n)) << n;
    EXPECT_EQ(BW::state.get(c, work()), 2);
    op(S.SUBGAMEN_SelectBusoWinSuspendOFF);
    press(0, PAD_DOWN);
    EXPECT_EQ(BW::cursor.get(c, work()), 1);
    EXPECT_FALSE(shown(1431));
    op(S.SUBGAMEN_SelectBusoWinDispOn);
    frame();
    EXPECT_TRUE(shown(1431));
    EXPECT_TRUE(shown(1434));

    // Open again, even after a Close in the same frame: no rebuild, state
    // 1, the old list and position.
    weapon(FIRST + 3, 0);
    op(S.SUBGAMEN_SelectBusoWinClose);
    op(S.SUBGAMEN_SelectBusoWinOpen);
    EXPECT_EQ(ld<u32>(c, s(S.buso_task)), task);
    EXPECT_EQ(BW::state.get(c, work()), 1);
    EXPECT_EQ(info(), std::make_pair(-1, (s32)FIRST + 1));
    EXPECT_EQ(BW::count.get(c, work()), 4);
    frame();
    EXPECT_EQ(ld<u32>(c, s(S.buso_task)), task);
}

TEST_F(BusoWindowTest, SuspendDimsTheWindowAndHoldsTheCursor) {
    no_equipment();
    weapons(2);
    open();
    op(S.SUBGAMEN_SelectBusoWinSuspendON);
    frame(4);
    EXPECT_EQ(BW::fade.get(c, work()), 0);
    EXPECT_EQ(BW::anim.get(c, work()), 32);
    EXPECT_EQ(WINFrame::bright.get(c, s(S.buso_frame)), 128);
    EXPECT_EQ(BW::state.get(c, work()), 1);
    op(S.SUBGAMEN_SelectBusoWinSuspendOFF);
    frame();
    EXPECT_EQ(WINFrame::bright.get(c, s(S.buso_frame)), 159);
    EXPECT_EQ(BW::anim.get(c, work()), 33);
}

// Save data whose numbers name no record: a piece number past the piece
// records leaves the weapon out, a character past the unit records counts
// nothing, a range past the item records stops; each kind is logged once.
TEST_F(BusoWindowTest, NumbersNamingNoRecordAreLeftOut) {
    no_equipment();
    range(0, FIRST, FIRST + 2);
    weapon(FIRST, 1);
    weapon(FIRST + 1, 1);
    weapon(FIRST + 2, 1);
    GlbItemRec::index.set(c, GlbItemRec::at(FIRST + 1), 440);
    range(1, 980, 1200);
    for (u16 i = 980; i < 983; i++) {
        GlbItemRec::itemClass.set(c, GlbItemRec::at(i), 1);
        GlbItemRec::index.set(c, GlbItemRec::at(i), 5);
        GlbInventoryNum.set(c, i, 1);
    }
    party({0, 1, 0xFF, 0xFF, 0xFF, 9});
    member(0, 11, 0, 0, 10);  // no such character
    member(1, 3, 0, 0, 10);
    carries(3, 0, FIRST + 2);
    int old = rt_verbose;
    rt_verbose = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(op(S.SUBGAMEN_SelectBusoGetBusoUseNum, (u32)FIRST + 2), 1);
    EXPECT_EQ(op(S.SUBGAMEN_SelectBusoGetBusoUseNum, (u32)FIRST + 2), 1);
    open();
    frame(3);
    std::string log = testing::internal::GetCapturedStderr();
    rt_verbose = old;
    EXPECT_EQ(BW::count.get(c, work()), 4);
    EXPECT_EQ(listed(0), FIRST);
    EXPECT_EQ(listed(1), 980);
    EXPECT_EQ(listed(3), 982);
    EXPECT_EQ(listed(4), 0xFFFF);
    // A listed number past the item records (the list is module data) is
    // an empty row.
    wr16(c, s(S.buso_items) + 2, 1000);
    fsf.clear();
    frame();
    for (const std::string& p : printed()) EXPECT_NE(p, "W1000");
    EXPECT_FALSE(shown(1435));
    EXPECT_TRUE(shown(1434));
    // Logged once per kind over all the calls and frames.
    for (const char* what : {"the equipment piece of an item 440", "the character of a party member 11",
                             "the party member of a battle slot 9", "the weapon range item 983"}) {
        size_t first = log.find(what);
        ASSERT_NE(first, std::string::npos) << what << " in " << log;
        EXPECT_EQ(log.find(what, first + 1), std::string::npos) << what;
    }
}

}  // namespace

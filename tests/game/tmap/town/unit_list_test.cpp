#include "game/tmap/town/unit_list.h"

#include <gtest/gtest.h>

#include "game/main/core/glb_data.h"
#include "game/tmap/lists/scroll_list.h"
#include "support/game/tmap/lists/town_list_fixture.h"

namespace {
namespace W = town_window;
using B = BaseWindowWork;
using Work = VREKListWork;

// Pilot flags the town rules read: no parts, colour or name change; no
// change of ride.
constexpr u16 NO_CHANGE = 0x4, NO_RIDE = 0x8;

class UnitListTest : public TownListFixture {
protected:
    void SetUp() override {
        TownListFixture::SetUp();
        if (HasFatalFailure()) return;
        frames(T.VREKList_Open_BaseWindowOpen_jal);
        for (u32 s = 0; s < GLB_SLOTS; s++) GlbBattleSlot.set(c, s, 0xFF);
        stocks(0);
        wr16(c, at_in(T, T.VREKList_WindowPriority), 100);
        wr32(c, at_in(T, T.VREKList_FramePriority), 0x30);
        wr16(c, at_in(T, T.VREKList_FirstPrim), 700);
        wr16(c, at_in(T, T.VREKList_TextPriority), 60);
        wr16(c, at_in(T, T.VREKList_ScrollTop), 42);
        for (u32 r = 0; r < 6; r++) {
            wr16(c, at_in(T, T.VREKList_BarTable) + 4 * r, 10);
            wr16(c, at_in(T, T.VREKList_BarTable) + 4 * r + 2, (u16)(41 + 24 * r));
            wr16(c, at_in(T, T.VREKList_TextRowTable) + 2 * r, (u16)(43 + 24 * r));
        }
        put_text(at_in(T, T.VREKList_Title1), "Unit");
        put_text(at_in(T, T.VREKList_Title2), "Total");
        put_text(at_in(T, T.VREKList_LackMark), "!");
        put_text(at_in(T, T.VREKList_SlotMark), "%d");
        put_text(at_in(T, T.VREKList_NameFormat), "%s");
        put_text(at_in(T, T.VREKList_TotalFormat), "%3d");
    }
    // Battle slot s holds member record m, who is character chara riding
    // a unit of that name and levels.
    void member(u32 s, u8 m, u8 chara, const char* name, u8 l0 = 0, u8 l1 = 0, u8 l2 = 0, u16 flags = 0) {
        GlbBattleSlot.set(c, s, m);
        GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(m), chara);
        GlbPilotRec::flags.set(c, GlbPilotRec::at(chara), flags);
        put_text(GlbVrekRec::name.at(GlbVrekRec::at(chara)), name);
        for (u32 k = 0; k < 3; k++) GlbVrekRec::levels.set(c, GlbVrekRec::at(chara), k, (u8[]){l0, l1, l2}[k]);
    }
    // A stocked unit k with every part, or with part entry `missing` empty.
    void stock(u32 k, const char* name, s32 missing = -1, u8 level = 0) {
        u32 rec = GlbStockVrekRec::at(k);
        for (u32 p = 0; p < 10; p++) GlbStockVrekRec::parts.set(c, rec, p, (s32)p == missing ? 0xFFFF : 100 + p);
        put_text(GlbStockVrekRec::name.at(rec), name);
        for (u32 l = 0; l < 3; l++) GlbStockVrekRec::levels.set(c, rec, l, level);
    }
    // Stock records 0 .. n - 1 in use, the others free.
    void stocks(u32 n) {
        for (u32 k = 0; k < GlbStockVrekRec::COUNT; k++)
            GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(k), 0, 0xFFFF);
        for (u32 k = 0; k < n; k++) stock(k, "S");
    }
    void open(s32 mode = 1, s32 excluded = -1) {
        ASSERT_EQ(run_in(T, T.VREKList_Open, {(u32)mode, (u32)excluded, 3}), 0);
        pass();  // the first run takes no input
    }
    s32 get(const Off& f, std::initializer_list<u32> args = {}) { return run_in(T, f, args); }
    s32 word(const Off& row) { return (s32)rd32(c, at_in(T, row)); }
    u32 work() { return work_of((u32)word(T.VREKList_TaskRec)); }
    u32 frame() { return frame_work(0); }
    struct Entry {
        s32 unit;
        u8 source, selectable;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entries() {
        std::vector<Entry> v;
        for (s32 e = 0; e < word(T.VREKList_Count); e++)
            v.push_back(
                {Work::unit.get(c, work(), e), Work::source.get(c, work(), e), Work::selectable.get(c, work(), e)});
        return v;
    }
};

// The service modes: who is listed, marked and grey. The party stops at its
// first empty battle slot; stocked units follow in stock order, free
// records skipped.
TEST_F(UnitListTest, ListContentsByServiceMode) {
    member(0, 0, 2, "Ares", 1, 2, 3);
    member(1, 3, 5, "Bora", 0, 0, 0, NO_CHANGE);
    member(2, 1, 7, "Cyra", 0, 0, 0, NO_RIDE);
    member(4, 2, 9, "Past the gap");
    stock(1, "Spare", -1, 8);
    stock(3, "No legs", 4);
    stock(4, "No arm", 3);
    stock(6, "No head", 5);
    struct Case {
        const char* what;
        s32 mode, excluded;
        std::vector<Entry> want;
    } cases[] = {
        {"mode 1: the name change refused to Bora",
         1,
         -1,
         {{2, 1, 1}, {5, 2, 0}, {7, 3, 1}, {~1, 0, 1}, {~3, 0, 1}, {~4, 0, 1}, {~6, 0, 1}}},
        {"mode 3 as mode 1", 3, -1, {{2, 1, 1}, {5, 2, 0}, {7, 3, 1}, {~1, 0, 1}, {~3, 0, 1}, {~4, 0, 1}, {~6, 0, 1}}},
        {"mode 4: Cyra's own unit left out, lacking stock units marked",
         4,
         7,
         {{2, 1, 1}, {5, 2, 1}, {~1, 0, 1}, {~3, 0xFF, 1}, {~4, 0xFF, 1}, {~6, 0xFF, 1}}},
        {"mode 4 leaving out Ares: Cyra may not change her ride",
         4,
         2,
         {{5, 2, 1}, {7, 3, 0}, {~1, 0, 1}, {~3, 0xFF, 1}, {~4, 0xFF, 1}, {~6, 0xFF, 1}}},
        {"another mode: every unit may be used, none left out",
         5,
         7,
         {{2, 1, 1}, {5, 2, 1}, {7, 3, 1}, {~1, 0, 1}, {~3, 0, 1}, {~4, 0, 1}, {~6, 0, 1}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        open(k.mode, k.excluded);
        EXPECT_EQ(entries(), k.want);
        EXPECT_EQ(text(Work::name_at(work(), 0)), k.want[0].unit == 2 ? "Ares" : "Bora");
        get(T.VREKList_Close);
    }
    // Names through the format, totals summed; a stock unit's.
    open(1);
    EXPECT_EQ(Work::total.get(c, work(), 0), 6);
    EXPECT_EQ(text(Work::name_at(work(), 3)), "Spare");
    EXPECT_EQ(Work::total.get(c, work(), 3), 24);
}

// The rows printed: titles, the slot mark with its number or the lacking
// mark, the name and the total; a grey row in 128.
TEST_F(UnitListTest, RowsPrintMarksNamesAndTotals) {
    member(0, 0, 2, "Ares", 1, 2, 3);
    member(1, 1, 5, "Bora", 0, 0, 0, NO_RIDE);
    stock(0, "No legs", 4);
    open(4, -1);
    EXPECT_EQ(prints(), (std::vector<std::string>{"Unit", "Total", "%d", "%s", "%3d", "%d", "%s", "%3d", "!", "%s",
                                                  "%3d"}));
    std::vector<FakeCall> p = calls_to(addr_of::FSF_Print);
    EXPECT_EQ(p[2].a[1], 1u);  // the slot mark's number
    EXPECT_EQ(text((u32)p[6].a[1]), "Bora");
    EXPECT_EQ((s32)p[4].a[1], 6);
    std::vector<u32> colours;
    for (const FakeCall& k : calls_to(addr_of::FSF_SetFontColor)) colours.push_back((u32)k.a[0]);
    EXPECT_EQ(colours, (std::vector<u32>{255, 255, 128, 255}));
    // The set-up makes the text white before it sets the dimming colour.
    std::vector<u32> setup;
    for (const FakeCall& k : calls) {
        if (k.addr == addr_of::FSF_MoveFocus) break;
        if (k.addr == addr_of::FSF_SetPriority || k.addr == addr_of::FSF_SetFontColor ||
            k.addr == addr_of::FSF_SetColor)
            setup.push_back(k.addr);
    }
    EXPECT_EQ(setup, (std::vector<u32>{addr_of::FSF_SetPriority, addr_of::FSF_SetFontColor, addr_of::FSF_SetColor}));
    // Hidden, it prints nothing yet still answers.
    ASSERT_EQ(get(T.VREKList_Disp, {0}), 0);
    forget();
    press(W::PAD_CIRCLE);
    EXPECT_TRUE(prints().empty());
    EXPECT_EQ(get(T.VREKList_GetSata), 2);
    EXPECT_EQ(get(T.VREKList_GetPressButton), 0);
}

// The frame at the opening: its height from the rows, the bar from the
// table's row 0, the scroll bar from 7 entries on.
TEST_F(UnitListTest, FrameAtOpening) {
    stocks(3);
    open();
    EXPECT_EQ(B::h.get(c, frame()), 3 * 24 + 53);
    EXPECT_EQ(B::barOn.get(c, frame()), 1);
    EXPECT_EQ(B::barX.get(c, frame()), 10);
    EXPECT_EQ(B::barW.get(c, frame()), 267);
    EXPECT_EQ(B::scrollOn.get(c, frame()), 0);
    EXPECT_EQ(B::scrollPieces.get(c, frame()), 1);
    EXPECT_EQ(B::title.get(c, frame()), 0);
    EXPECT_EQ(B::camera.get(c, frame()), 3u);
    EXPECT_EQ(B::firstPrim.get(c, frame()), 700);
    EXPECT_EQ(calls_to(FRAME_OPEN)[0].a[0], 99u);
    get(T.VREKList_Close);
    stocks(10);
    open();
    u32 f = frame_work(1);
    EXPECT_EQ(B::h.get(c, f), 6 * 24 + 53);
    EXPECT_EQ(B::scrollOn.get(c, f), 1);
    EXPECT_EQ(B::scrollTop.get(c, f), 42);
    EXPECT_EQ(B::trackLen.get(c, f), 140);
    EXPECT_FLOAT_EQ(B::thumbLen.get(c, f), 76.0f);
    EXPECT_FLOAT_EQ(B::thumbPos.get(c, f), 0.0f);
}

// The thumb follows the first row, held short of the track's end.
TEST_F(UnitListTest, ThumbFollowsTheFirstRow) {
    struct Case {
        u32 count;
        s32 top;
        float pos;
    } cases[] = {{8, 2, 35.0f}, {9, 3, 46.6667f}, {12, 4, 46.6667f}, {45, 39, 121.3333f}, {12, 10, 70.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.count);
        stocks(k.count);
        open();
        wr32(c, at_in(T, T.VREKList_Top), (u32)k.top);
        pass();
        u32 f = frame_work(frame_recs.size() - 1);
        EXPECT_NEAR(B::thumbPos.get(c, f), k.pos, 1e-3f);
        get(T.VREKList_Close);
    }
}

// The moves through the task: the first run reads no pad; wraps sound with
// five entries and are silent with one; ten entries scroll with a row of
// margin and page.
TEST_F(UnitListTest, CursorMovesThroughTheTask) {
    stocks(5);
    ASSERT_EQ(run_in(T, T.VREKList_Open, {1, (u32)-1, 3}), 0);
    pad(W::PAD_UP);
    pass();
    EXPECT_EQ(word(T.VREKList_Row), 0);
    EXPECT_EQ(get(T.VREKList_GetSata), 1);
    press(W::PAD_UP);
    EXPECT_EQ(word(T.VREKList_Row), 4);
    EXPECT_EQ(get(T.VREKList_GetVREKNo), ~4);
    EXPECT_EQ(B::barY.get(c, frame()), 41 + 4 * 24);
    press(W::PAD_DOWN);
    EXPECT_EQ(word(T.VREKList_Row), 0);
    EXPECT_EQ(sounds(), (std::vector<u32>{252, 252}));
    get(T.VREKList_Close);

    stocks(1);
    open();
    sounds(true);
    for (u16 k : {W::PAD_UP, W::PAD_DOWN, W::PAD_R2, W::PAD_L2}) press(k);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(get(T.VREKList_GetVREKNo), ~0);
    get(T.VREKList_Close);

    stocks(10);
    open();
    for (int i = 0; i < 5; i++) press(0, W::PAD_DOWN);
    EXPECT_EQ(word(T.VREKList_Top), 1);
    EXPECT_EQ(word(T.VREKList_Row), 4);
    press(W::PAD_R2);
    EXPECT_EQ(word(T.VREKList_Top), 4);
    press(W::PAD_R2);
    EXPECT_EQ(word(T.VREKList_Row), 5);
    EXPECT_EQ(get(T.VREKList_GetVREKNo), ~9);
    press(0, W::PAD_DOWN);
    EXPECT_EQ(get(T.VREKList_GetVREKNo), ~9);
    press(W::PAD_DOWN);
    EXPECT_EQ(get(T.VREKList_GetVREKNo), ~0);
}

// Decide answers 1 even on a grey row (with the refusal sound); cancel 0;
// in button mode 0 both are ignored while the cursor moves; browse moves
// with L1 and R1 alone and keeps the state.
TEST_F(UnitListTest, DecideCancelAndButtonModes) {
    member(0, 0, 2, "Ares", 0, 0, 0, NO_CHANGE);
    stocks(2);
    open(2);
    press(W::PAD_CROSS);
    EXPECT_EQ(get(T.VREKList_GetSata), 2);
    EXPECT_EQ(get(T.VREKList_GetPressButton), 1);
    EXPECT_EQ(get(T.VREKList_IsSelect), 0);
    EXPECT_EQ(B::barBright.get(c, frame()), 50);
    press(W::PAD_DOWN);  // no input while decided
    EXPECT_EQ(word(T.VREKList_Row), 0);
    ASSERT_EQ(get(T.VREKList_Suspend, {0}), 0);
    press(W::PAD_DOWN);
    press(W::PAD_CROSS);
    EXPECT_EQ(get(T.VREKList_IsSelect), 1);
    get(T.VREKList_Suspend, {0});
    press(W::PAD_CIRCLE);
    EXPECT_EQ(get(T.VREKList_GetPressButton), 0);
    EXPECT_EQ(sounds(), (std::vector<u32>{255, 252, 253, 254}));

    get(T.VREKList_Suspend, {0});
    get(T.VREKList_ButtonMode, {0});
    sounds(true);
    press(W::PAD_CROSS | W::PAD_DOWN);
    press(W::PAD_CIRCLE);
    EXPECT_EQ(get(T.VREKList_GetSata), 1);
    EXPECT_EQ(word(T.VREKList_Row), 2);
    EXPECT_EQ(sounds(), (std::vector<u32>{252}));

    get(T.VREKList_ButtonMode, {2});
    press(W::PAD_R1);
    EXPECT_EQ(word(T.VREKList_Row), 0);  // wrapped
    press(W::PAD_L1);
    EXPECT_EQ(word(T.VREKList_Row), 2);
    press(W::PAD_CROSS | W::PAD_DOWN | W::PAD_CIRCLE);
    EXPECT_EQ(word(T.VREKList_Row), 2);
    EXPECT_EQ(get(T.VREKList_GetSata), 1);
    EXPECT_EQ(get(T.VREKList_GetPressButton), 2);
}

// Refresh after units went: the first row and the cursor come back onto
// listed entries, the frame shrinks, the scroll bar goes.
TEST_F(UnitListTest, RefreshPullsTheCursorBack) {
    stocks(10);
    open();
    wr32(c, at_in(T, T.VREKList_Top), 4), wr32(c, at_in(T, T.VREKList_Row), 5);
    GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(9), 0, 0xFFFF);
    ASSERT_EQ(get(T.VREKList_Refresh), 0);
    EXPECT_EQ(word(T.VREKList_Top), 3);
    EXPECT_EQ(get(T.VREKList_GetVREKNo), ~8);
    EXPECT_FLOAT_EQ(B::thumbLen.get(c, frame()), 140.0f / 9 * 6 - 8);
    for (u32 k = 4; k < 9; k++) GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(k), 0, 0xFFFF);
    get(T.VREKList_Refresh);
    EXPECT_EQ(word(T.VREKList_Top), 0);
    EXPECT_EQ(word(T.VREKList_Row), 3);
    EXPECT_EQ(B::h.get(c, frame()), 4 * 24 + 53);
    EXPECT_EQ(B::scrollOn.get(c, frame()), 0);
}

// An empty list: no key moves or sounds, decide only refuses, cancel
// answers; the accessors read entry 0, cleared at the opening and at a
// refresh that empties the list.
TEST_F(UnitListTest, EmptyList) {
    // A list closed with a stock unit (-1) in entry 0 leaves it in the task
    // heap, which gives the next list's work uncleared.
    stocks(1);
    open();
    get(T.VREKList_Close);
    stocks(0);
    open();
    EXPECT_EQ(B::barOn.get(c, frame_work(1)), 0);
    EXPECT_EQ(B::h.get(c, frame_work(1)), 53);
    for (u16 k : {W::PAD_UP, W::PAD_DOWN, W::PAD_R2, W::PAD_L2}) press(k);
    press(0, W::PAD_UP | W::PAD_DOWN);
    EXPECT_EQ(word(T.VREKList_Top), 0);
    EXPECT_EQ(word(T.VREKList_Row), 0);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(get(T.VREKList_GetVREKNo), 0);
    EXPECT_EQ(get(T.VREKList_IsSelect), 0);
    press(W::PAD_CROSS);
    EXPECT_EQ(get(T.VREKList_GetSata), 1);
    EXPECT_EQ(sounds(true), (std::vector<u32>{255}));
    press(W::PAD_CIRCLE);
    EXPECT_EQ(get(T.VREKList_GetSata), 2);
    EXPECT_EQ(get(T.VREKList_GetPressButton), 0);
    get(T.VREKList_Close);

    // Emptied by a refresh with the cursor on a later row.
    stocks(4);
    open();
    press(0, W::PAD_DOWN), press(0, W::PAD_DOWN);
    for (u32 k = 0; k < 4; k++) GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(k), 0, 0xFFFF);
    get(T.VREKList_Refresh);
    EXPECT_EQ(word(T.VREKList_Row), 0);
    EXPECT_EQ(B::barOn.get(c, frame_work(2)), 0);
    EXPECT_EQ(get(T.VREKList_GetVREKNo), 0);
    EXPECT_EQ(get(T.VREKList_IsSelect), 0);
    sounds(true);
    press(W::PAD_UP);
    EXPECT_EQ(word(T.VREKList_Row), 0);
    EXPECT_TRUE(sounds().empty());
}

// Without a list: the calls that need one write nothing and give the
// not-open values; Close and Suspend give -1 in state 0, Disp and Bright
// without a frame.
TEST_F(UnitListTest, CallsWithoutAList) {
    wr32(c, at_in(T, T.VREKList_Count), 77);
    wr32(c, at_in(T, T.VREKList_State), 0);
    EXPECT_EQ(get(T.VREKList_Refresh), -1);
    EXPECT_EQ(get(T.VREKList_GetVREKNo), -1);
    EXPECT_EQ(get(T.VREKList_IsSelect), 0);
    EXPECT_EQ(word(T.VREKList_Count), 77);
    EXPECT_EQ(get(T.VREKList_Close), -1);
    EXPECT_EQ(get(T.VREKList_Suspend, {1}), -1);
    EXPECT_EQ(get(T.VREKList_Disp, {0}), -1);
    EXPECT_EQ(get(T.VREKList_Bright, {50}), -1);
    EXPECT_EQ(get(T.VREKList_ButtonMode, {2}), 0);
    EXPECT_EQ(word(T.VREKList_ButtonModeWord), 2);
}

// Close ends the task at once and the frame on its next run; the state
// and both records go to 0. Bright dims the texts with the frame.
TEST_F(UnitListTest, BrightAndClose) {
    stocks(2);
    open();
    ASSERT_EQ(get(T.VREKList_Bright, {50}), 0);
    forget();
    pass();
    EXPECT_EQ(calls_to(addr_of::FSF_SetColor)[0].a[0], 127u);
    u32 task = (u32)word(T.VREKList_TaskRec), frame_rec = frame_recs[0];
    ASSERT_EQ(get(T.VREKList_Close), 0);
    EXPECT_FALSE(task_live(task));
    EXPECT_EQ(B::closeReq.get(c, frame()), 1);
    EXPECT_EQ(word(T.VREKList_State), 0);
    EXPECT_EQ(word(T.VREKList_TaskRec), 0);
    EXPECT_EQ(word(T.VREKList_FrameRec), 0);
    pass();
    EXPECT_FALSE(task_live(frame_rec));
    EXPECT_EQ(get(T.VREKList_Close), -1);
}

}  // namespace

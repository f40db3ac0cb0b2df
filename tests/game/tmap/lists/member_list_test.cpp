#include <gtest/gtest.h>

#include <vector>

#include "game/main/core/glb_data.h"
#include "game/tmap/lists/member_list.h"
#include "support/game/tmap/lists/town_list_fixture.h"

namespace {
namespace tw = town_window;
using B = BaseWindowWork;
using W = MemberListWork;

class MemberListTest : public TownListFixture {
protected:
    static constexpr u16 PRIORITY = 0x300;
    void SetUp() override {
        TownListFixture::SetUp();
        if (HasFatalFailure()) return;
        frames(T.MemberList_Open_BaseWindowOpen_jal);
        st<u16>(c, at_in(T, T.MemberList_WindowPriority), PRIORITY);
        wr32(c, at_in(T, T.MemberList_FramePriority), 0x1234);
        st<u16>(c, at_in(T, T.MemberList_FirstPrim), 700);
        st<s16>(c, at_in(T, T.MemberList_ScrollTop), 38);
        for (u32 i = 0; i < 6; i++) {
            st<s16>(c, at_in(T, T.MemberList_BarYTable) + 2 * i, (s16)(40 + 30 * i));
            st<s16>(c, at_in(T, T.MemberList_RowTextYTable) + 2 * i, (s16)(36 + 30 * i));
            st<s16>(c, at_in(T, T.MemberList_UnitTextYTable) + 2 * i, (s16)(38 + 30 * i));
        }
        u32 prefixes = at_in(T, T.MemberList_Prefixes);
        wr32(c, prefixes, prefixes + 0x100), put_text(prefixes + 0x100, "ok");
        wr32(c, prefixes + 4, prefixes + 0x200), put_text(prefixes + 0x200, "grey");
        put_text(at_in(T, T.MemberList_Heading1), "pilot");
        put_text(at_in(T, T.MemberList_Heading2), "unit");
        put_text(at_in(T, T.MemberList_LevelFormat), "%s%d");
        put_text(at_in(T, T.MemberList_PilotFormat), "%s%s");
        put_text(at_in(T, T.MemberList_UnitFormat), "%s%s ");
    }

    // The list builders answer `entries` (character, refusal flag) for
    // either kind.
    std::vector<std::pair<u8, u8>> entries;
    void fake_builders() {
        auto build = [this](EeCtx* c) {
            u32 list = arg(c, 0), marks = arg(c, 1);
            for (size_t i = 0; i < entries.size(); i++) wr8(c, list + i, entries[i].first), wr8(c, marks + i, entries[i].second);
            ret(c, (s32)entries.size());
        };
        fake(at_in(T, T.TownNaibu_MakeGuestAddList), build);
        fake(at_in(T, T.TownNaibu_MakeGuestSubList), build);
    }
    void list_of(u32 n) {
        entries.clear();
        for (u32 i = 0; i < n; i++) entries.push_back({(u8)i, 0});
    }
    // Opens the list and runs its first frame, which takes no input.
    void open(s32 kind = 1) {
        ASSERT_EQ(run_in(T, T.MemberList_Open, {(u32)kind, 3}), 0);
        pass();
        forget();
    }
    s32 g(const Off& row) const { return (s32)rd32(c, at_in(T, row)); }
    void set(const Off& row, s32 v) { wr32(c, at_in(T, row), (u32)v); }
    u32 frame() const { return frame_work(); }
    s32 call0(const Off& row, std::initializer_list<u32> a = {}) { return run_in(T, row, a); }
};

// Kind 0 lists the characters outside the party who may join; any other
// kind the party's members, those who must stay marked. Each row prints
// level, pilot and unit names with the prefix of its mark.
TEST_F(MemberListTest, KindsListJoinersOrMembers) {
    for (u32 m = 0; m < GlbPartyMemberRec::COUNT; m++) GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(m), 0xFF);
    for (u32 s = 0; s < GLB_SLOTS; s++) GlbBattleSlot.set(c, s, 0xFF);
    GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(0), 2);
    GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(1), 5);
    GlbBattleSlot.set(c, 0, 0), GlbBattleSlot.set(c, 1, 1);
    for (u32 ch : {2u, 3u, 7u}) GlbPilotRec::flags.set(c, GlbPilotRec::at(ch), 1);
    for (u32 ch : {3u, 7u, 2u, 5u}) GlbPilotRec::level.set(c, GlbPilotRec::at(ch), (u8)(10 + ch));

    open(0);
    EXPECT_EQ(g(T.MemberList_Count), 2);
    EXPECT_EQ(call0(T.MemberList_GetCharaNo), 3);
    EXPECT_EQ(call0(T.MemberList_IsSelect), 1);
    press(tw::PAD_DOWN);
    EXPECT_EQ(call0(T.MemberList_GetCharaNo), 7);
    EXPECT_EQ(call0(T.MemberList_Close), 0);

    open(1);
    EXPECT_EQ(g(T.MemberList_Count), 2);
    EXPECT_EQ(call0(T.MemberList_GetCharaNo), 2);
    EXPECT_EQ(call0(T.MemberList_IsSelect), 1);
    press(tw::PAD_DOWN);
    EXPECT_EQ(call0(T.MemberList_GetCharaNo), 5);
    EXPECT_EQ(call0(T.MemberList_IsSelect), 0);
    forget();
    pass();
    std::vector<std::string> printed = prints();
    EXPECT_EQ(printed, (std::vector<std::string>{"pilot", "unit", "%s%d", "%s%s", "%s%s ", "%s%d", "%s%s", "%s%s "}));
    std::vector<FakeCall> p = calls_to(addr_of::FSF_Print);
    ASSERT_EQ(p.size(), 8u);
    u32 ok = rd32(c, at_in(T, T.MemberList_Prefixes)), grey = rd32(c, at_in(T, T.MemberList_Prefixes) + 4);
    EXPECT_EQ(p[2].a[1], ok);
    EXPECT_EQ(p[2].a[2], 12u);
    EXPECT_EQ(p[3].a[2], GlbPilotRec::at(2));
    EXPECT_EQ(p[4].a[2], GlbVrekRec::at(2));
    EXPECT_EQ(p[5].a[1], grey);
    EXPECT_EQ(p[5].a[2], 15u);
    EXPECT_EQ(p[7].a[2], GlbVrekRec::at(5));
}

// The frame as Open fills it: its size from the rows shown, the title
// pieces, and a scroll bar only past six entries.
TEST_F(MemberListTest, OpenFillsTheFrame) {
    fake_builders();
    list_of(4);
    open();
    u32 f = frame();
    EXPECT_EQ(B::x.get(c, f), 8);
    EXPECT_EQ(B::y.get(c, f), 64);
    EXPECT_EQ(B::w.get(c, f), 496);
    EXPECT_EQ(B::h.get(c, f), 30 * 4 + 60);
    EXPECT_EQ(B::barOn.get(c, f), 1);
    EXPECT_EQ(B::barW.get(c, f), 484);
    EXPECT_EQ(B::barH.get(c, f), 26);
    EXPECT_EQ(B::title.get(c, f), 0);
    EXPECT_EQ(B::pri.get(c, f), 0x1234u);
    EXPECT_EQ(B::camera.get(c, f), 3u);
    EXPECT_EQ(B::firstPrim.get(c, f), 700);
    EXPECT_EQ(B::scrollOn.get(c, f), 0);
    EXPECT_EQ(B::scrollPieces.get(c, f), 1);
    EXPECT_EQ(SYS_TaskRec::prio.get(c, frame_recs[0]), PRIORITY - 1);
    EXPECT_EQ(call0(T.MemberList_Close), 0);

    // Eleven entries: six rows, a track of five rows and the bar, and a
    // thumb six entries long less 8.
    list_of(11);
    open();
    f = frame_work(1);
    EXPECT_EQ(B::h.get(c, f), 240);
    EXPECT_EQ(B::scrollOn.get(c, f), 1);
    EXPECT_EQ(B::scrollTop.get(c, f), 38);
    EXPECT_EQ(B::trackLen.get(c, f), 176);
    EXPECT_FLOAT_EQ(B::thumbLen.get(c, f), 176.0f / 11 * 6 - 8);
    set(T.MemberList_Top, 5);
    pass();
    EXPECT_FLOAT_EQ(B::thumbPos.get(c, f), 80.0f);
}

// {count, top, row, trigger, repeat} -> {top, row, sound}.
struct Move {
    s32 count, top, row;
    u16 trg, rep;
    s32 to_top, to_row;
    bool sound;
};
TEST_F(MemberListTest, MovesKeepAMarginWrapAndPage) {
    fake_builders();
    const Move moves[] = {
        {11, 0, 0, tw::PAD_DOWN, 0, 0, 1, true},
        {11, 0, 4, 0, tw::PAD_DOWN, 1, 4, true},   // scrolls, one row kept below
        {11, 5, 4, 0, tw::PAD_DOWN, 5, 5, true},   // the last entry comes into the bottom row
        {11, 5, 5, 0, tw::PAD_DOWN, 5, 5, false},  // held on the last entry
        {11, 5, 5, tw::PAD_DOWN, 0, 0, 0, true},   // a fresh press wraps
        {11, 0, 0, tw::PAD_UP, 0, 5, 5, true},
        {11, 0, 0, 0, tw::PAD_UP, 0, 0, false},
        {11, 3, 1, 0, tw::PAD_UP, 2, 1, true},
        {11, 0, 1, 0, tw::PAD_UP, 0, 0, true},
        {11, 0, 2, tw::PAD_R2, 0, 5, 2, true},
        {11, 5, 2, tw::PAD_R2, 0, 5, 5, true},
        {11, 5, 5, tw::PAD_R2, 0, 5, 5, false},
        {11, 5, 5, tw::PAD_L2, 0, 0, 5, true},
        {11, 0, 5, tw::PAD_L2, 0, 0, 0, true},
        {11, 0, 0, tw::PAD_L2, 0, 0, 0, false},
        {1, 0, 0, tw::PAD_UP, 0, 0, 0, false},  // a single entry wraps silently
        {1, 0, 0, tw::PAD_DOWN, 0, 0, 0, false},
        {4, 0, 3, tw::PAD_DOWN, 0, 0, 0, true},
        {0, 0, 0, tw::PAD_DOWN, 0, 0, 0, false},  // an empty list never moves
        {0, 0, 0, tw::PAD_UP, 0, 0, 0, false},
        {0, 0, 0, tw::PAD_R2, 0, 0, 0, false},
        {0, 0, 0, tw::PAD_L2, 0, 0, 0, false},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(testing::Message() << m.count << " entries at " << m.top << "/" << m.row << " keys " << m.trg
                                        << "/" << m.rep);
        list_of(m.count);
        open();
        set(T.MemberList_Top, m.top), set(T.MemberList_Cursor, m.row);
        press(m.trg, m.rep);
        EXPECT_EQ(g(T.MemberList_Top), m.to_top);
        EXPECT_EQ(g(T.MemberList_Cursor), m.to_row);
        EXPECT_EQ(sounds(), m.sound ? std::vector<u32>{tw::SND_MOVE} : std::vector<u32>{});
        EXPECT_EQ(call0(T.MemberList_Close), 0);
    }
}

// Holding down runs through a list of 11 as the margin wants; the bar
// follows the cursor row.
TEST_F(MemberListTest, HoldingDownRunsToTheEnd) {
    fake_builders();
    list_of(11);
    open();
    std::vector<std::pair<s32, s32>> seen;
    pad(0, tw::PAD_DOWN);
    for (int k = 0; k < 11; k++) pass(), seen.push_back({g(T.MemberList_Top), g(T.MemberList_Cursor)});
    EXPECT_EQ(seen, (std::vector<std::pair<s32, s32>>{
                        {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {5, 5}, {5, 5}}));
    EXPECT_EQ(sounds().size(), 10u);
    EXPECT_EQ(B::barY.get(c, frame()), 40 + 30 * 5);
}

// Decide answers 1 even on a refused row (the caller refuses it); decide
// and cancel are dead in mode 0; mode 2 steps with L1 and R1 alone and
// keeps the list active; the first frame takes no input.
TEST_F(MemberListTest, DecideCancelAndButtonModes) {
    fake_builders();
    entries = {{4, 0}, {6, 1}, {8, 0}};
    ASSERT_EQ(run_in(T, T.MemberList_Open, {1, 3}), 0);
    pad(tw::PAD_CROSS);
    pass();
    EXPECT_EQ(call0(T.MemberList_GetStat), tw::STATE_ACTIVE);
    EXPECT_TRUE(sounds().empty());

    press(tw::PAD_DOWN);
    sounds(true);
    press(tw::PAD_CROSS);
    EXPECT_EQ(sounds(true), std::vector<u32>{tw::SND_REFUSE});
    EXPECT_EQ(call0(T.MemberList_GetStat), tw::STATE_DECIDED);
    EXPECT_EQ(call0(T.MemberList_GetPressButton), 1);
    EXPECT_EQ(call0(T.MemberList_IsSelect), 0);
    EXPECT_EQ(B::barBright.get(c, frame()), 50);

    EXPECT_EQ(call0(T.MemberList_Suspend, {0}), 0);
    EXPECT_EQ(call0(T.MemberList_ButtonMode, {0}), 0);
    press(tw::PAD_CROSS), press(tw::PAD_CIRCLE);
    EXPECT_EQ(call0(T.MemberList_GetStat), tw::STATE_ACTIVE);
    EXPECT_TRUE(sounds(true).empty());
    press(tw::PAD_UP);
    EXPECT_EQ(call0(T.MemberList_GetCharaNo), 4);
    EXPECT_EQ(sounds(true), std::vector<u32>{tw::SND_MOVE});

    call0(T.MemberList_ButtonMode, {2});
    press(tw::PAD_DOWN | tw::PAD_CROSS);
    EXPECT_EQ(call0(T.MemberList_GetCharaNo), 4);
    press(tw::PAD_L1);
    EXPECT_EQ(call0(T.MemberList_GetCharaNo), 8);
    EXPECT_EQ(call0(T.MemberList_GetPressButton), 2);
    press(tw::PAD_R1);
    EXPECT_EQ(call0(T.MemberList_GetCharaNo), 4);
    press(tw::PAD_R1);
    EXPECT_EQ(call0(T.MemberList_GetCharaNo), 6);
    EXPECT_EQ(call0(T.MemberList_GetStat), tw::STATE_ACTIVE);
    EXPECT_EQ(sounds(true).size(), 3u);

    call0(T.MemberList_ButtonMode, {1});
    press(tw::PAD_CIRCLE);
    EXPECT_EQ(sounds(), std::vector<u32>{tw::SND_CANCEL});
    EXPECT_EQ(call0(T.MemberList_GetStat), tw::STATE_DECIDED);
    EXPECT_EQ(call0(T.MemberList_GetPressButton), 0);
}

// A rebuild keeps the last entry in the bottom row and the cursor on a
// row shown; its scroll bar starts at 42 over a track of 30 a row.
TEST_F(MemberListTest, RefreshFollowsTheNewCount) {
    fake_builders();
    list_of(11);
    open();
    set(T.MemberList_Top, 5), set(T.MemberList_Cursor, 5);
    u32 f = frame();

    list_of(9);
    EXPECT_EQ(call0(T.MemberList_Refresh), 0);
    EXPECT_EQ(g(T.MemberList_Top), 3);
    EXPECT_EQ(g(T.MemberList_Cursor), 5);
    EXPECT_EQ(B::h.get(c, f), 240);
    EXPECT_EQ(B::scrollTop.get(c, f), 42);
    EXPECT_EQ(B::trackLen.get(c, f), 180);
    EXPECT_FLOAT_EQ(B::thumbLen.get(c, f), 180.0f / 9 * 6 - 8);

    list_of(3);
    call0(T.MemberList_Refresh);
    EXPECT_EQ(g(T.MemberList_Top), 0);
    EXPECT_EQ(g(T.MemberList_Cursor), 2);
    EXPECT_EQ(B::h.get(c, f), 150);
    EXPECT_EQ(B::scrollOn.get(c, f), 0);
    EXPECT_EQ(B::barOn.get(c, f), 1);
}

// Emptied by a rebuild, the list shows no bar, no key moves it or
// sounds, decide is refused without an answer and cancel still works;
// the accessors read the cleared entry 0.
TEST_F(MemberListTest, EmptyListHoldsStill) {
    fake_builders();
    entries = {{3, 1}, {5, 1}, {9, 1}};
    open();
    set(T.MemberList_Cursor, 2);
    entries.clear();
    call0(T.MemberList_Refresh);
    EXPECT_EQ(B::barOn.get(c, frame()), 0);
    EXPECT_EQ(B::h.get(c, frame()), 60);
    EXPECT_EQ(call0(T.MemberList_GetCharaNo), 0);
    EXPECT_EQ(call0(T.MemberList_IsSelect), 1);
    for (u16 k : {tw::PAD_DOWN, tw::PAD_UP, tw::PAD_R2, tw::PAD_L2}) press(k), press(0, k);
    call0(T.MemberList_ButtonMode, {2});
    press(tw::PAD_L1), press(tw::PAD_R1);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(g(T.MemberList_Top), 0);
    EXPECT_EQ(g(T.MemberList_Cursor), 0);
    call0(T.MemberList_ButtonMode, {1});
    set(T.MemberList_Result, 7);
    press(tw::PAD_CROSS);
    EXPECT_EQ(sounds(true), std::vector<u32>{tw::SND_REFUSE});
    EXPECT_EQ(call0(T.MemberList_GetStat), tw::STATE_ACTIVE);
    EXPECT_EQ(call0(T.MemberList_GetPressButton), 7);
    press(tw::PAD_CIRCLE);
    EXPECT_EQ(call0(T.MemberList_GetStat), tw::STATE_DECIDED);
    EXPECT_EQ(call0(T.MemberList_GetPressButton), 0);
}

// Close asks the frame to end and deletes the list task at once, keeping
// state and answer; without a list the calls through its handles write
// nothing and answer -1, Suspend and Close too.
TEST_F(MemberListTest, CloseAndCallsWithoutAList) {
    fake_builders();
    list_of(3);
    open();
    press(tw::PAD_CIRCLE);
    u32 rec = (u32)g(T.MemberList_TaskRec), frec = frame_recs[0], f = frame();
    EXPECT_EQ(call0(T.MemberList_Close), 0);
    EXPECT_FALSE(task_live(rec));
    EXPECT_EQ(B::closeReq.get(c, f), 1);
    EXPECT_EQ(g(T.MemberList_TaskRec), 0);
    EXPECT_EQ(g(T.MemberList_FrameRec), 0);
    EXPECT_EQ(call0(T.MemberList_GetStat), tw::STATE_DECIDED);
    pass();
    EXPECT_FALSE(task_live(frec));

    forget();
    set(T.MemberList_Count, 3), set(T.MemberList_Cursor, 1);
    for (const Off* row : {&T.MemberList_GetCharaNo, &T.MemberList_IsSelect, &T.MemberList_Refresh,
                           &T.MemberList_Suspend, &T.MemberList_Close}) {
        SCOPED_TRACE(row->name);
        EXPECT_EQ(call0(*row, {1}), -1);
    }
    EXPECT_EQ(call0(T.MemberList_Disp, {0}), -1);
    EXPECT_EQ(g(T.MemberList_Count), 3);
    EXPECT_EQ(g(T.MemberList_Cursor), 1);
    EXPECT_EQ(call0(T.MemberList_GetStat), tw::STATE_DECIDED);
    EXPECT_TRUE(calls_to(at_in(T, T.TownNaibu_MakeGuestSubList)).empty());
    EXPECT_EQ(call0(T.MemberList_ButtonMode, {2}), 0);
    EXPECT_EQ(g(T.MemberList_Mode), 2);
}

// Disp hides frame and texts; the hidden list still takes its keys.
TEST_F(MemberListTest, HiddenListPrintsNothingButMoves) {
    fake_builders();
    list_of(3);
    open();
    EXPECT_EQ(call0(T.MemberList_Disp, {0}), 0);
    EXPECT_EQ(B::disp.get(c, frame()), 0);
    press(tw::PAD_DOWN);
    EXPECT_TRUE(prints().empty());
    EXPECT_EQ(g(T.MemberList_Cursor), 1);
}

// A frame that cannot be opened takes the list task with it: the handle
// is cleared, so that nothing later works on the freed record.
TEST_F(MemberListTest, OpenWithoutAFrameLeavesNoHandle) {
    fake_builders();
    list_of(2);
    hook(T, T.MemberList_Open_BaseWindowOpen_jal, [](EeCtx* c) { ret(c, 0); });
    EXPECT_EQ(run_in(T, T.MemberList_Open, {1, 3}), -1);
    EXPECT_EQ(g(T.MemberList_TaskRec), 0);
    EXPECT_EQ(call0(T.MemberList_GetCharaNo), -1);
    EXPECT_EQ(call0(T.MemberList_Close), -1);
}
}  // namespace

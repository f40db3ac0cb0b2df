// The modification-level window: its pips and total for a character's and
// a stocked unit, the change of unit, the fade while suspended, open
// again, closing and resetting, and a unit number that names no record.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/game/sub/sub_win_fixture.h"

// Opens the level window for a unit and checks what it shows by the flags of its pip prims and the
// logged font calls. SetUp supplies the texts and adds the font flag calls to the log. A test
// writes a unit's levels, opens the window and runs a frame, since the prims are built and the
// pips updated in the task's run and not in the calls themselves. Units from 0 up read one record
// table and negative units the stock table. Close waits for the next run, while reset takes effect
// at once.
class KaizoLvWinTest : public SubWinFixture {
protected:
    using KW = KaizoLvInfoWinWork;
    using PR = ::B3D2DPrim;

    void SetUp() override {
        SubWinFixture::SetUp();
        if (HasFatalFailure()) return;
        put_text(s(S.kaizo_title), "MOD");
        put_text(s(S.kaizo_label0), "L0");
        put_text(s(S.kaizo_label1), "L1");
        put_text(s(S.kaizo_label2), "L2");
        fake(
            addr_of::FSF_FlagOn,
            [this](EeCtx* c) {
                // Goes into the same log as the other font calls, so their order in a frame is
                // kept.
                fsf.push_back({"FSF_FlagOn", {arg<s32>(c, 0)}, {}, {}});
            },
            "FSF_FlagOn");
        fake(
            addr_of::FSF_FlagOff, [this](EeCtx* c) { fsf.push_back({"FSF_FlagOff", {arg<s32>(c, 0)}, {}, {}}); },
            "FSF_FlagOff");
    }
    template <class... A>
    s32 op(const Off& row, A... args) {
        return call<s32>(c, 0, s(row), args...);
    }
    u32 task() { return ld<u32>(c, s(S.kaizo_task)); }
    // Valid only while a window is open, because it reads through the task handle.
    u32 work() { return ld<u32>(c, task() + 4); }
    // Init comes first, then open. The tests of a second open call the open entry directly, so
    // that Init does not run on a live window.
    void open(s32 unit, s32 x = 257, s32 y = 349) {
        op(S.SUBGAMEN_KaizoLvInfoWinInit);
        op(S.SUBGAMEN_KaizoLvInfoWinOpen, unit, x, y);
    }
    // The third level is c3 because c is the fixture's context, which the body needs. Stock
    // records are also written through this GlbVrekRec field, so the helper relies on both record
    // kinds having their levels at the same offset.
    void levels(u32 rec, u8 a, u8 b, u8 c3) {
        GlbVrekRec::levels.set(c, rec, 0, a);
        GlbVrekRec::levels.set(c, rec, 1, b);
        GlbVrekRec::levels.set(c, rec, 2, c3);
    }
    // Bit 0 of a prim's flags is what shows it; a hidden pip stays linked.
    bool shown(s32 n) { return (PR::flags.get(c, prim(n)) & 1) != 0; }
    // The pips each row shows (prims 651-658, 659-666, 667-674), as a count
    // when they are the row's first ones, -1 when the shown ones have gaps.
    std::array<s32, 3> pips() {
        std::array<s32, 3> r{};
        for (s32 k = 0; k < 3; k++) {
            s32 n = 0;
            while (n < 8 && shown(651 + 8 * k + n)) n++;
            // Looks past the first hidden pip for one that is shown. With the first, second and
            // fourth pips on, n stops at 2 and the fourth turns it into -1, so a gap cannot pass
            // for a count.
            for (s32 m = n; m < 8; m++)
                if (shown(651 + 8 * k + m)) n = -1;
            r[(size_t)k] = n;
        }
        return r;
    }
    // The colour each printed text was printed in.
    std::vector<std::array<s32, 3>> print_colours() {
        std::vector<std::array<s32, 3>> out;
        // Holds the colour last set while the log is walked in order; a text printed before any
        // colour call would come out as 0, 0, 0.
        std::array<s32, 3> now{};
        for (const FsfCall& k : fsf) {
            if (k.fn == "FSF_SetFontColor") now = {k.a[0], k.a[1], k.a[2]};
            if (k.fn == "FSF_Print" || k.fn == "FSF_PrintNum") out.push_back(now);
        }
        return out;
    }
};

TEST_F(KaizoLvWinTest, PipsFollowTheFirstThreeLevelsAndTheTotalCountsThemInFull) {
    // A negative unit is stock index -1 - unit: -1 is record 0 and -45 is record 44. Levels 9, 1
    // and 12 show as 8, 1 and 8 pips, since a row has eight, but the total is still 9 + 1 + 12 =
    // 22.
    struct Case {
        s32 unit;
        u32 rec;
        u8 lv[3];
        std::array<s32, 3> pips;
        const char* total;
    } cases[] = {
        {2, GlbVrekRec::at(2), {3, 0, 8}, {3, 0, 8}, "11"},
        {0, GlbVrekRec::at(0), {9, 1, 12}, {8, 1, 8}, "22"},
        {-1, GlbStockVrekRec::at(0), {0, 5, 2}, {0, 5, 2}, "7"},
        {-45, GlbStockVrekRec::at(44), {1, 1, 1}, {1, 1, 1}, "3"},
    };
    for (const Case& k : cases) {
        levels(k.rec, k.lv[0], k.lv[1], k.lv[2]);
        GlbVrekRec::levels.set(c, k.rec, 3, 7);  // the fourth level is not shown
        open(k.unit);
        fsf.clear();
        frame();
        EXPECT_EQ(pips(), k.pips) << k.unit;
        EXPECT_EQ(printed(), (std::vector<std::string>{"MOD", "L0", "L1", "L2", k.total})) << k.unit;
        // Ends the window at once so the next case opens a new one; a second open on a live task
        // would keep the old unit.
        op(S.SUBGAMEN_KaizoLvInfoWinReset);
        levels(k.rec, 0, 0, 0);
    }
}

TEST_F(KaizoLvWinTest, TheFirstFrameBuildsTheWindowAndPlacesItsTexts) {
    open(1, 257, 349);
    EXPECT_EQ(KW::state.get(c, work()), 0);
    EXPECT_EQ(KW::fade.get(c, work()), 4);
    frame();
    EXPECT_EQ(KW::state.get(c, work()), 2);
    std::vector<s32> l = linked_prims();
    // 621 to 674 is 54 prims, of which the last 24 are the three rows of eight pips.
    ASSERT_EQ(l.size(), 54u);
    EXPECT_EQ(l.front(), 621);
    EXPECT_EQ(l.back(), 674);
    std::vector<FsfCall> area = fsf_calls("FSF_SetDispArea");
    ASSERT_EQ(area.size(), 1u);
    // The area starts at the x and y given to open, here 257 and 349.
    EXPECT_EQ(area[0].a, (std::vector<s32>{257, 349, 247, 74, 0}));
    EXPECT_EQ(fsf_calls("FSF_SetPriority")[0].a[0], 149);
    EXPECT_EQ(fsf_calls("FSF_ChangeCamera")[0].a[0], 3);
    std::vector<FsfCall> at = fsf_calls("FSF_MoveFocus");
    ASSERT_EQ(at.size(), 5u);
    // In print order: the title, the three labels 24 apart, then the total.
    const float want[5][2] = {{8, 12}, {74, 5}, {74, 29}, {74, 53}, {16, 42}};
    for (size_t i = 0; i < 5; i++) {
        EXPECT_EQ(at[i].a[0], 1);
        EXPECT_EQ(at[i].f, (std::vector<float>{want[i][0], want[i][1]})) << i;
    }
    EXPECT_EQ(fsf_calls("FSF_SetRegion")[0].a, (std::vector<s32>{16, 34, 2}));
    EXPECT_EQ(fsf_calls("FSF_PrintNum")[0].a[1], 0x4000);
    EXPECT_EQ(fsf_camera, 0);  // the camera is put back
}

TEST_F(KaizoLvWinTest, SuspendedItDimsOverFourFramesAndComesBack) {
    open(0);
    frame();
    op(S.SUBGAMEN_KaizoLvInfoWinSuspendON);
    // The fade drops by one a frame from 4, so three frames leave 1 and the fourth reaches the
    // darkest step.
    frame(3);
    EXPECT_EQ(KW::fade.get(c, work()), 1);
    fsf.clear();
    frame();
    EXPECT_EQ(ld<s32>(c, s(S.kaizo_frame) + WINFrame::bright.off), 128);
    // Each channel is scaled by 128 / 255 and rounded down: the title's 255, 96, 8 becomes 128,
    // 48, 4, and the labels' 255, 250, 128 becomes 128, 125, 64.
    EXPECT_EQ(print_colours(), (std::vector<std::array<s32, 3>>{
                                   {128, 48, 4}, {128, 125, 64}, {128, 125, 64}, {128, 125, 64}, {128, 128, 128}}));
    frame();
    EXPECT_EQ(KW::fade.get(c, work()), 0);
    op(S.SUBGAMEN_KaizoLvInfoWinSuspendOFF);
    fsf.clear();
    frame();
    // The first frame after suspend-off is already one step brighter: 128 + 127 / 4 gives 159.
    EXPECT_EQ(ld<s32>(c, s(S.kaizo_frame) + WINFrame::bright.off), 159);
    // Three more steps bring the fade back to 4; the frame after the clear is then printed at full
    // colour.
    frame(3);
    fsf.clear();
    frame();
    EXPECT_EQ(print_colours()[0], (std::array<s32, 3>{255, 96, 8}));
    EXPECT_EQ(print_colours()[1], (std::array<s32, 3>{255, 250, 128}));
}

TEST_F(KaizoLvWinTest, OpenAgainKeepsTheUnitAndPlaceAndAChangeShowsNextFrame) {
    levels(GlbVrekRec::at(1), 2, 2, 2);
    levels(GlbVrekRec::at(4), 5, 0, 1);
    open(1, 100, 200);
    frame();
    u32 t = task();
    op(S.SUBGAMEN_KaizoLvInfoWinClose);
    // Other values than the first open's, so that a unit or place taken over from this call would
    // show in the checks below.
    op(S.SUBGAMEN_KaizoLvInfoWinOpen, 4, 10, 20);
    EXPECT_EQ(task(), t);
    EXPECT_EQ(KW::state.get(c, work()), 2);
    EXPECT_EQ(KW::unit.get(c, work()), 1);
    EXPECT_EQ(KW::x.get(c, work()), 100);
    op(S.SUBGAMEN_KaizoLvInfoWinChangeChara, 4);
    // The change has only been noted so far; the pips still show unit 1 until the task runs.
    EXPECT_EQ(pips(), (std::array<s32, 3>{2, 2, 2}));
    fsf.clear();
    frame();
    EXPECT_EQ(pips(), (std::array<s32, 3>{5, 0, 1}));
    EXPECT_EQ(printed().back(), "6");
    // The drawing also stays at the first open's x, after the change of unit.
    EXPECT_EQ(fsf_calls("FSF_SetDispArea")[0].a[0], 100);
}

TEST_F(KaizoLvWinTest, CloseEndsInTheNextRunAndResetBeforeTheBuildUnlinksNothing) {
    open(0);
    frame();
    op(S.SUBGAMEN_KaizoLvInfoWinClose);
    EXPECT_EQ(op(S.SUBGAMEN_KaizoLvInfoWinIsEnd), 0);
    fsf.clear();
    frame();
    EXPECT_EQ(op(S.SUBGAMEN_KaizoLvInfoWinIsEnd), 1);
    EXPECT_TRUE(linked_prims().empty());
    EXPECT_TRUE(printed().empty());

    open(0);
    // Drops the prims unlinked by the close above, so the list covers the reset alone.
    unlinked.clear();
    op(S.SUBGAMEN_KaizoLvInfoWinReset);
    // This second window never had a frame, so it has no prims to take out.
    EXPECT_TRUE(unlinked.empty());
    EXPECT_EQ(op(S.SUBGAMEN_KaizoLvInfoWinIsEnd), 1);
    op(S.SUBGAMEN_KaizoLvInfoWinReset);  // no window: nothing
    EXPECT_EQ(ld<u32>(c, s(S.kaizo_task)), 0u);
}

// A unit number from the save data that names no record shows the empty
// panel: no pips, no texts; it is logged once, not every frame.
TEST_F(KaizoLvWinTest, AUnitNamingNoRecordShowsNoPipsAndNoTexts) {
    testing::internal::CaptureStderr();
    // Unit -46 is stock index 45, one past the record 44 that the pip test opens.
    for (s32 unit : {11, -46}) {
        open(unit);
        // With the frame below this makes three runs for each unit, enough for a message logged
        // every frame to be counted more than once.
        frame(2);
        fsf.clear();
        frame();
        EXPECT_EQ(pips(), (std::array<s32, 3>{0, 0, 0})) << unit;
        EXPECT_TRUE(printed().empty()) << unit;
        // The panel itself is still built in full; just its pips are hidden.
        EXPECT_EQ(linked_prims().size(), 54u);
        op(S.SUBGAMEN_KaizoLvInfoWinReset);
    }
    std::string log = testing::internal::GetCapturedStderr();
    for (const char* table : {"GlbVrekRec record", "GlbStockVrekRec record"}) {
        size_t n = 0;
        // Counts the matches by searching again from one past the last hit.
        for (size_t at = log.find(table); at != std::string::npos; at = log.find(table, at + 1)) n++;
        EXPECT_EQ(n, 1u) << table << ": " << log;
    }
}

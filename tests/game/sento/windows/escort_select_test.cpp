// The escort selection: its input, refusals, window heights and rows, the
// cursor bar, the fade in and out, the fixed-step timing, the light level
// and calls without a window.
#include "escort_fixture.h"

namespace {
using SW = SntKoeiSelWork;
using PR = ::B3D2DPrim;
using bwin::PAD_CIRCLE;
using bwin::PAD_CROSS;
using bwin::PAD_DOWN;
using bwin::PAD_UP;

class EscortSelectTest : public EscortFixture {
protected:
    template <class... A>
    s32 op(const Off& row, A... args) {
        return call<s32>(c, 0, at(row), (u32)args...);
    }
    u32 work() { return work_at(W.SNTKOEISELW_handle); }
    // The result record as GetInfo fills it.
    std::pair<s32, u32> info() {
        op(W.SNTKOEISELW_GetInfo, PARTS);
        return {ld<s32>(c, PARTS), ld<u32>(c, PARTS + 4)};
    }
    void escorts(s32 n) {
        if (n == 0) party({0, 1, 2});
        if (n == 1) party({0, 1, 2, 3});
        if (n == 2) party({0, 1, 2, 3, 4});
        if (n == 3) party({0, 1, 2, 3, 4, 5});
    }
    // Opens the window and runs its first frame (the stamp; input from the
    // next frame on).
    void open() {
        op(W.SNTKOEISELW_Open);
        frame();
    }
    // One frame with these keys.
    void press(u16 rep, u16 trg) {
        pad(rep, trg);
        frame();
        pad(0, 0);
    }
    std::vector<FakeCall> rows() { return calls_to(at(W.SNTALLW_DrawFontPlayerInfo)); }
};

TEST_F(EscortSelectTest, InputCases) {
    struct Case {
        const char* what;
        s32 escorts, cursor;
        u16 rep, trg;
        s32 downed;  // a unit reported down, or 0
        s32 cursor_after, state;
        std::vector<u32> sounds;
    } cases[] = {
        {"held Up on row 0 stays", 3, 0, PAD_UP, 0, 0, 0, -1, {}},
        {"fresh Up on row 0 wraps", 3, 0, PAD_UP, PAD_UP, 0, 2, -1, {252}},
        {"held Down on the last row stays", 3, 2, PAD_DOWN, 0, 0, 2, -1, {}},
        {"fresh Down on the last row wraps", 3, 2, PAD_DOWN, PAD_DOWN, 0, 0, -1, {252}},
        {"held Up mid-list moves", 3, 1, PAD_UP, 0, 0, 0, -1, {252}},
        {"Up before Down", 3, 1, PAD_UP | PAD_DOWN, 0, 0, 0, -1, {252}},
        {"one escort does not move", 1, 0, PAD_DOWN, PAD_DOWN, 0, 0, -1, {}},
        {"circle beats cross", 2, 0, 0, PAD_CIRCLE | PAD_CROSS, 0, 0, 2, {254}},
        {"Up and cross decide the row above", 3, 1, PAD_UP, PAD_UP | PAD_CROSS, 0, 0, 1, {252, 253}},
        {"cross on a downed escort is refused", 3, 1, 0, PAD_CROSS, 4, 1, -1, {255}},
        {"cross decides", 2, 1, 0, PAD_CROSS, 3, 1, 1, {253}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        if (u32 t = ld<u32>(c, w(W.SNTKOEISELW_handle))) call(c, 0, addr_of::SYS_DelTask, t);
        op(W.SNTKOEISELW_Init);
        escorts(k.escorts);
        downed.clear();
        if (k.downed) downed.insert((u32)k.downed);
        open();
        SW::cursor.set(c, work(), (s8)k.cursor);
        sounds.clear();
        press(k.rep, k.trg);
        EXPECT_EQ(sounds, k.sounds);
        EXPECT_EQ(info(), std::make_pair(k.state, (u32)(3 + k.cursor_after)));
        EXPECT_EQ(SW::phase.get(c, work()), k.state == -1 ? 1 : 2);
    }
}

// A refused escort leaves the player choosing; a decision ends the input.
TEST_F(EscortSelectTest, DownedEscortIsRefusedAndAnotherCanBeChosen) {
    downed.insert(4);
    open();
    press(PAD_DOWN, PAD_DOWN);
    press(0, PAD_CROSS);
    EXPECT_EQ(sounds, (std::vector<u32>{252, 255}));
    EXPECT_EQ(info(), std::make_pair(-1, 4u));
    press(PAD_DOWN, PAD_DOWN);
    press(0, PAD_CROSS);
    EXPECT_EQ(info(), std::make_pair(1, 5u));
    press(PAD_UP, PAD_UP | PAD_CIRCLE);  // decided: no more input
    EXPECT_EQ(info(), std::make_pair(1, 5u));
    EXPECT_EQ(sounds, (std::vector<u32>{252, 255, 252, 253}));
}

// 42 a row plus 18, from y 165; unused rows hidden; one player row per
// escort at x 2, y 16 + 42 r.
TEST_F(EscortSelectTest, HeightsRowsAndText) {
    for (s32 n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        op(W.SNTKOEISELW_Init);
        escorts(n);
        fsf.clear();
        size_t before = rows().size();
        open();
        s32 h = 42 * n + 18;
        EXPECT_EQ(PR::h.get(c, prim(721)), h);
        EXPECT_EQ(PR::h.get(c, prim(722)), h - 16);
        EXPECT_EQ(PR::h.get(c, prim(723)), h - 16);
        for (s32 r = 0; r < 3; r++) {
            u16 on = r < n ? 1 : 0;
            EXPECT_EQ(flags(725 + r) & 1, on) << r;
            for (s32 k = 0; k < 5; k++) EXPECT_EQ(flags(730 + 5 * r + k) & 1, on) << r << "," << k;
        }
        EXPECT_EQ(fsf_calls("FSF_SetDispArea").at(0).a, (std::vector<s32>{8, 165, 496, h, 0}));
        std::vector<FakeCall> got = rows();
        ASSERT_EQ(got.size() - before, (size_t)n);
        for (s32 r = 0; r < n; r++) {
            const FakeCall& k = got[before + (size_t)r];
            EXPECT_EQ(k.a[0], (u64)(3 + r));
            EXPECT_EQ(k.f[0], 2.0f);
            EXPECT_EQ(k.f[1], (float)(16 + 42 * r));
        }
        EXPECT_EQ(fsf_priority, 150);
        EXPECT_EQ(fsf_camera, 0);
        call(c, 0, addr_of::SYS_DelTask, ld<u32>(c, w(W.SNTKOEISELW_handle)));
    }
}

// Unit 3 empty and unit 4 used: one row, for unit 3; it prints nothing and
// ✕ on it is refused (the unit check reports an empty slot, -1). The row's
// character is not the one a window of before left in the same work
// (character 10, which unit 0 flies).
TEST_F(EscortSelectTest, EmptyUnitBeforeAUsedOneIsNeitherPrintedNorChosen) {
    party({0, 1, 2, 0, 4, 5});
    op(W.SNTKOEISELW_Open);
    u32 before = work();
    ASSERT_EQ(SW::chara.get(c, before, 0), CHARA0);
    call(c, 0, addr_of::SYS_DelTask, ld<u32>(c, w(W.SNTKOEISELW_handle)));
    op(W.SNTKOEISELW_Init);
    party({0, 1, 2, 0xFF, 4});
    open();
    ASSERT_EQ(work(), before);
    EXPECT_EQ(SW::slotCount.get(c, work()), 1);
    EXPECT_EQ(PR::h.get(c, prim(721)), 60);
    press(0, PAD_CROSS);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(sounds, (std::vector<u32>{255}));
    EXPECT_EQ(info(), std::make_pair(-1, 3u));
    ASSERT_FALSE(calls_to(VREK_CHK).empty());
    EXPECT_EQ(calls_to(VREK_CHK).back().a[0], 3u);
    EXPECT_EQ(calls_to(VREK_CHK).back().a[1], 6u);
}

// The bar pulses over 64 steps (full at 32) and sits on the cursor's row.
TEST_F(EscortSelectTest, CursorBarFollowsTheRowAndThePulse) {
    open();
    frame(8);  // 8 steps: open, pulse 8
    SW::cursor.set(c, work(), 1);
    frame();  // pulse 9
    const u8 v0[3] = {(9 * 64) >> 5, (9 * 128) >> 5, (9 * 255) >> 5};
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(rgba(745, 0, i), v0[i]) << i;
    EXPECT_EQ(rgba(745, 1, 2), (9 * 32) >> 5);  // vertex 1 from the part's colour 3
    EXPECT_EQ(rgba(745, 3, 2), 0);
    EXPECT_EQ(rgba(745, 3, 0), (9 * 32) >> 5);  // vertex 3 from colour 1
    EXPECT_EQ(rgba(745, 2, 1), (9 * 32) >> 5);  // vertex 2 from colour 2
    EXPECT_EQ(py(745, 0), 213.0f);
    EXPECT_EQ(py(745, 1), 213.0f);
    EXPECT_EQ(py(745, 2), 243.0f);
    EXPECT_EQ(py(745, 3), 243.0f);
    SW::pulse.set(c, work(), 39);
    frame();  // pulse 40: k 24
    EXPECT_EQ(rgba(745, 0, 0), (24 * 64) >> 5);
}

// Fades in over 8 steps, out after Close; an Open while closing opens again
// from where it stands, cursor kept; the end unlinks everything.
TEST_F(EscortSelectTest, FadeInCloseReopenAndEnd) {
    open();
    EXPECT_EQ(linked_prims().size(), 25u);
    frame(8);
    EXPECT_EQ(SW::openLevel.get(c, work()), 8);
    EXPECT_EQ(fsf_calls("FSF_SetFontColor").back().a[3], 255);
    SW::cursor.set(c, work(), 2);
    op(W.SNTKOEISELW_Close);
    frame(3);
    EXPECT_EQ(SW::openLevel.get(c, work()), 5);
    EXPECT_EQ(fsf_calls("FSF_SetFontColor").back().a[3], 5 * 255 >> 3);
    op(W.SNTKOEISELW_Open);
    EXPECT_EQ(info(), std::make_pair(-1, 5u));
    frame();
    EXPECT_EQ(SW::openLevel.get(c, work()), 6);
    op(W.SNTKOEISELW_Close);
    frame(5);
    EXPECT_EQ(op(W.SNTKOEISELW_IsEnd), 0);
    frame();
    EXPECT_EQ(op(W.SNTKOEISELW_IsEnd), 1);
    EXPECT_TRUE(linked_prims().empty());
}

TEST_F(EscortSelectTest, StepsCountWholeFrameIntervals) {
    open();
    struct Case {
        u32 count, stamp, interval;
        s32 steps;
    } cases[] = {{1010, 1000, 1, 10}, {1005, 1000, 2, 2}, {1000, 1000, 1, 0}, {1000, 1005, 2, -2}};
    for (const Case& k : cases) {
        SYS_VsyncCnt.set(c, k.count);
        SYS_VsyncVal.set(c, k.interval);
        SW::vsyncStamp.set(c, work(), k.stamp);
        EXPECT_EQ(op(W.SNTKOEISELW_GetStepNum, work()), k.steps) << k.count << " " << k.stamp;
    }
    // Five counts at interval 2: two steps, the odd count carried over.
    SYS_VsyncVal.set(c, 2);
    SW::vsyncStamp.set(c, work(), 1000);
    SYS_VsyncCnt.set(c, 1003);
    frame();  // count 1005
    EXPECT_EQ(SW::openLevel.get(c, work()), 2);
    EXPECT_EQ(SW::vsyncStamp.get(c, work()), 1004u);
    // A count behind the stamp runs no step.
    SW::vsyncStamp.set(c, work(), 2000);
    frame();
    EXPECT_EQ(SW::openLevel.get(c, work()), 2);
}

// A second Open before the first frame goes straight to input; the steps
// still count from the Open, so the window fades in as usual.
TEST_F(EscortSelectTest, OpenTwiceBeforeTheFirstFrameFadesInFromTheOpen) {
    SYS_VsyncCnt.set(c, 5000);
    op(W.SNTKOEISELW_Open);
    op(W.SNTKOEISELW_Open);
    frame();
    EXPECT_EQ(SW::openLevel.get(c, work()), 1);
    EXPECT_EQ(SW::phase.get(c, work()), 1);
}

// SuspendON dims in four steps and holds the bar at full colour;
// SuspendOFF lights it again and reports choosing without reopening input.
TEST_F(EscortSelectTest, SuspendDimsAndFreezesTheBar) {
    open();
    frame(8);
    press(0, PAD_CROSS);  // decided
    op(W.SNTKOEISELW_SuspendON);
    for (s32 b : {223, 191, 159, 128}) {
        fsf.clear();
        frame();
        EXPECT_EQ(fsf_calls("FSF_SetFontColor").at(0).a[0], b);
    }
    EXPECT_EQ(SW::pulse.get(c, work()), 32);
    EXPECT_EQ(rgba(745, 0, 0), 64 * 128 / 255);
    op(W.SNTKOEISELW_SuspendOFF);
    EXPECT_EQ(info(), std::make_pair(-1, 3u));
    sounds.clear();
    press(0, PAD_CROSS);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(info().first, -1);
    frame(3);
    EXPECT_EQ(SW::lightLevel.get(c, work()), 4);
}

// Without a window nothing is written: not the caller's record, not where
// a zero handle's work pointer would lead.
TEST_F(EscortSelectTest, NoWindowOperationsDoNothing) {
    plant_stray_work();
    op(W.SNTKOEISELW_Init);
    put_words(PARTS, {0x77777777, 0x77777777});
    op(W.SNTKOEISELW_GetInfo, PARTS);
    op(W.SNTKOEISELW_SuspendON);
    op(W.SNTKOEISELW_SuspendOFF);
    op(W.SNTKOEISELW_Close);
    EXPECT_EQ(op(W.SNTKOEISELW_IsEnd), 1);
    EXPECT_EQ(ld<u32>(c, PARTS), 0x77777777u);
    EXPECT_EQ(ld<u32>(c, PARTS + 4), 0x77777777u);
    EXPECT_TRUE(stray_untouched());
}
}  // namespace

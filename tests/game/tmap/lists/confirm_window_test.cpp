#include <gtest/gtest.h>

#include "game/tmap/lists/confirm_window.h"
#include "support/game/tmap/lists/town_list_fixture.h"

namespace {
namespace TW = town_window;
using W = Kakunin2Work;
using B = BaseWindowWork;

class ConfirmWindowTest : public TownListFixture {
protected:
    static constexpr u16 PRIORITY = 120, TEXT_PRIORITY = 60, FIRST_PRIM = 400;
    static constexpr u32 DRAW_PRIORITY = 0x1234;
    void SetUp() override {
        TownListFixture::SetUp();
        if (HasFatalFailure()) return;
        frames(T.Kakunin2_Open_BaseWindowOpen_jal);
        st<u16>(c, at_in(T, T.Kakunin2_WindowPriority), PRIORITY);
        st<u16>(c, at_in(T, T.Kakunin2_TextPriority), TEXT_PRIORITY);
        st<u16>(c, at_in(T, T.Kakunin2_FirstPrim), FIRST_PRIM);
        wr32(c, at_in(T, T.Kakunin2_FrameDrawPriority), DRAW_PRIORITY);
        // Two kinds that differ in every table.
        table(T.Kakunin2_FrameSizeTable, {{150, 70}, {170, 90}});
        table(T.Kakunin2_BarPlaceTable, {{6, 8, 36}, {7, 9, 40}});
        table(T.Kakunin2_BarSizeTable, {{138, 24}, {158, 26}});
        table(T.Kakunin2_TextPlaceTable, {{20, 4, 32}, {(u16)-3, 5, 37}});
        u32 texts = at_in(T, T.Kakunin2_TextTable), strings = texts + 0x100;
        const char* words[] = {"Yes", "No", "Pay", "Leave"};
        for (u32 k = 0; k < 4; k++) {
            put_text(strings + 16 * k, words[k]);
            wr32(c, texts + 4 * k, strings + 16 * k);
        }
    }
    void table(const Off& row, std::initializer_list<std::initializer_list<u16>> kinds) {
        u32 a = at_in(T, row);
        for (auto& k : kinds)
            for (u16 v : k) st<u16>(c, a, v), a += 2;
    }
    u32 open(s32 kind, s32 x = 390, s32 y = 272, u32 camera = 3) {
        EXPECT_EQ(run_in(T, T.Kakunin2_Open, {(u32)kind, (u32)x, (u32)y, camera}), 0);
        return rec();
    }
    u32 rec() { return rd32(c, at_in(T, T.Kakunin2_TaskRec)); }
    s32 get(const Off& row, std::initializer_list<u32> args = {}) { return run_in(T, row, args); }
};

// Open fills the work and the frame from the kind's rows, the place given
// (sign-extended from 16 bits) and the town's globals; the first run takes
// no input and the texts are printed on the frame's text area, white at
// full brightness, on the camera the text layer already has.
TEST_F(ConfirmWindowTest, OpenFillsTheFrameFromTheKindsRows) {
    u32 r = open(1, 0x1FFF8, 130, 5);
    u32 w = work_of(r);
    EXPECT_EQ(SYS_TaskRec::func.get(c, r), at_in(T, T.Kakunin2_Task));
    EXPECT_EQ(SYS_TaskRec::prio.get(c, r), PRIORITY);
    ASSERT_EQ(frame_recs.size(), 1u);
    EXPECT_EQ(SYS_TaskRec::prio.get(c, frame_recs[0]), PRIORITY - 1);
    EXPECT_EQ(W::frame.get(c, w), frame_recs[0]);
    EXPECT_EQ((std::vector<s32>{W::kind.get(c, w), W::cursor.get(c, w), W::state.get(c, w), W::rising.get(c, w)}),
              (std::vector<s32>{1, 0, 3, 0}));
    u32 f = frame_work();
    EXPECT_EQ((std::vector<s32>{B::closeReq.get(c, f), B::bright.get(c, f), B::alpha.get(c, f), B::disp.get(c, f),
                                B::x.get(c, f), B::y.get(c, f), B::w.get(c, f), B::h.get(c, f)}),
              (std::vector<s32>{0, 100, 100, 1, -8, 130, 170, 90}));
    EXPECT_EQ((std::vector<s32>{B::barOn.get(c, f), B::barX.get(c, f), B::barY.get(c, f), B::barW.get(c, f),
                                B::barH.get(c, f), B::barBright.get(c, f), B::scrollOn.get(c, f)}),
              (std::vector<s32>{1, 7, 9, 158, 26, 100, 0}));
    EXPECT_EQ(B::pri.get(c, f), DRAW_PRIORITY);
    EXPECT_EQ((std::vector<s32>{B::title.get(c, f), (s32)B::camera.get(c, f), B::firstPrim.get(c, f),
                                B::scrollPieces.get(c, f), B::barPiece.get(c, f)}),
              (std::vector<s32>{1, 5, FIRST_PRIM, 0, 1}));

    forget();
    press(TW::PAD_CROSS);  // pressed in the frame of opening: not seen
    EXPECT_EQ(W::state.get(c, w), TW::STATE_ACTIVE);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(prints(), (std::vector<std::string>{"Pay", "Leave"}));
    ASSERT_EQ(calls_to(addr_of::FSF_SetDispArea).size(), 1u);
    FakeCall area = calls_to(addr_of::FSF_SetDispArea)[0];
    EXPECT_EQ((std::vector<s32>{(s32)area.a[0], (s32)area.a[1], (s32)area.a[2], (s32)area.a[3], (s32)area.a[4]}),
              (std::vector<s32>{-8, 130, 170, 90, 0}));
    EXPECT_TRUE(calls_to(addr_of::FSF_ChangeCamera).empty());
    EXPECT_EQ(calls_to(addr_of::FSF_SetPriority)[0].a[0], TEXT_PRIORITY + 4u);
    EXPECT_EQ(calls_to(addr_of::FSF_SetColor)[0].a[0], 255u);
    auto focus = calls_to(addr_of::FSF_MoveFocus);
    ASSERT_EQ(focus.size(), 2u);
    EXPECT_EQ((std::vector<float>{focus[0].f[0], focus[0].f[1], focus[1].f[0], focus[1].f[1]}),
              (std::vector<float>{-3.0f, 5.0f, -3.0f, 37.0f}));
}

// The presses of the waiting state, one frame each: up and down both
// toggle, a move wins over a decide in the same frame, cross wins over
// circle; kind 1 marks its first choice with its own sound; cancel keeps
// the cursor; nothing is read once answered.
struct InputCase {
    const char* name;
    s32 kind;
    std::vector<u16> presses;
    std::vector<u32> sounds;
    s32 state, pressed, cursor;
};
void PrintTo(const InputCase& k, std::ostream* os) { *os << k.name; }

class ConfirmInputTest : public ConfirmWindowTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(ConfirmInputTest, PressesGiveTheAnswer) {
    const InputCase& k = GetParam();
    u32 w = work_of(open(k.kind));
    pass();
    W::pressed.set(c, w, 7);  // the work is not cleared: a stale word shows
    for (u16 p : k.presses) press(p);
    EXPECT_EQ(sounds(), k.sounds);
    EXPECT_EQ(get(T.Kakunin2_GetStat), k.state);
    EXPECT_EQ(get(T.Kakunin2_GetPressButton), k.pressed);
    EXPECT_EQ(get(T.Kakunin2_GetCursorPos), k.cursor);
    // The bar stands on the choice under the cursor.
    const s32 bar_y[2][2] = {{8, 36}, {9, 40}};
    EXPECT_EQ(B::barY.get(c, frame_work()), bar_y[k.kind][k.cursor]);
}

constexpr u16 UP = TW::PAD_UP, DOWN = TW::PAD_DOWN, CROSS = TW::PAD_CROSS, CIRCLE = TW::PAD_CIRCLE;
INSTANTIATE_TEST_SUITE_P(
    Presses, ConfirmInputTest,
    ::testing::Values(InputCase{"UpFromTheFirstChoiceTakesTheSecond", 0, {UP}, {252}, 1, 7, 1},
                      InputCase{"UpAndDownToggle", 0, {DOWN, UP, DOWN}, {252, 252, 252}, 1, 7, 1},
                      InputCase{"AMoveWinsOverADecide", 0, {UP | CROSS}, {252}, 1, 7, 1},
                      InputCase{"CrossWinsOverCircle", 0, {CROSS | CIRCLE}, {253}, 2, 1, 0},
                      InputCase{"KindZeroDecidesTheSecondWith253", 0, {DOWN, CROSS}, {252, 253}, 2, 1, 1},
                      InputCase{"KindOneDecidesTheFirstWith256", 1, {CROSS}, {256}, 2, 1, 0},
                      InputCase{"KindOneDecidesTheSecondWith253", 1, {UP, CROSS}, {252, 253}, 2, 1, 1},
                      InputCase{"CancelKeepsTheCursor", 1, {DOWN, CIRCLE}, {252, 254}, 2, 0, 1},
                      InputCase{"NothingIsReadOnceAnswered", 0, {CIRCLE, UP, CROSS}, {254}, 2, 0, 0}),
    [](const auto& i) { return std::string(i.param.name); });

// The cursor bar blinks by the frame interval and clamps exactly at both
// ends; answered, it holds half level.
TEST_F(ConfirmWindowTest, TheBarBlinksByTheFrameIntervalAndHoldsHalfOnceAnswered) {
    vsync = 3;
    open(0);
    u32 f = frame_work();
    std::vector<s32> seen;
    for (int k = 0; k < 36; k++) {
        pass();
        seen.push_back(B::barBright.get(c, f));
    }
    EXPECT_EQ(seen[32], 1);
    EXPECT_EQ(seen[33], 0);
    EXPECT_EQ(seen[34], 3);
    for (int k = 0; k < 31; k++) pass();
    EXPECT_EQ(B::barBright.get(c, f), 99);
    pass();
    EXPECT_EQ(B::barBright.get(c, f), 100);
    pass();
    EXPECT_EQ(B::barBright.get(c, f), 97);
    press(CIRCLE);
    EXPECT_EQ(B::barBright.get(c, f), 50);
    pass();
    EXPECT_EQ(B::barBright.get(c, f), 50);
}

// Without a task the getters give 0, -1, -1 and Suspend and Close -1;
// Close ends both halves and leaves the no-task values behind.
TEST_F(ConfirmWindowTest, CloseEndsBothHalvesAndLeavesTheNoTaskValues) {
    auto no_task = [&] {
        return std::vector<s32>{get(T.Kakunin2_GetStat), get(T.Kakunin2_GetPressButton), get(T.Kakunin2_GetCursorPos),
                                get(T.Kakunin2_Suspend, {1}), get(T.Kakunin2_Close)};
    };
    const std::vector<s32> none{0, -1, -1, -1, -1};
    EXPECT_EQ(no_task(), none);
    u32 r = open(0);
    pass();
    EXPECT_EQ(get(T.Kakunin2_Close), 0);
    EXPECT_EQ(rec(), 0u);
    EXPECT_FALSE(task_live(r));
    EXPECT_EQ(B::closeReq.get(c, frame_work()), 1);
    EXPECT_EQ(no_task(), none);
    forget();
    pass();  // the frame ends itself; no text is printed any more
    EXPECT_FALSE(task_live(frame_recs[0]));
    EXPECT_TRUE(prints().empty());
}

// Nobody suspends the window, but the call stops and resumes the input
// while the state is not 0.
TEST_F(ConfirmWindowTest, SuspendStopsAndResumesTheInput) {
    u32 w = work_of(open(0));
    EXPECT_EQ(get(T.Kakunin2_Suspend, {0}), 0);  // in the state of opening: active at once
    EXPECT_EQ(W::state.get(c, w), TW::STATE_ACTIVE);
    EXPECT_EQ(get(T.Kakunin2_Suspend, {1}), 0);
    press(UP);
    EXPECT_EQ(W::cursor.get(c, w), 0);
    EXPECT_EQ(B::barBright.get(c, frame_work()), 50);
    EXPECT_EQ(get(T.Kakunin2_Suspend, {0}), 0);
    press(UP);
    EXPECT_EQ(W::cursor.get(c, w), 1);
    W::state.set(c, w, TW::STATE_CLOSED);
    EXPECT_EQ(get(T.Kakunin2_Suspend, {0}), -1);
    EXPECT_EQ(W::state.get(c, w), TW::STATE_CLOSED);
}
}  // namespace

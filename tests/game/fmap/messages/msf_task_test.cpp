// The message task and the start of a message: the order of the steps,
// the start with and without a text, the placement in the region, the
// text engine's reset.
#include "support/game/fmap/messages/msf_fixture.h"

using W = MSF_MsgWnd;

// The task and the start run for real, while the functions they call are fakes that record order
// and arguments. The fakes read step_result and hidden at call time, so a test can change an
// answer after SetUp.
class MsfTaskTest : public MsfFixture {
protected:
    static constexpr u32 FORM_ELEMS = 0x1C40000, MSG = 0x1C50000;
    void SetUp() override {
        MsfFixture::SetUp();
        // msf_init fills this pointer in a normal start, and these tests don't run it.
        wr32(c, BASE + OFFS.table_var.off, wnd(0));
        put_window(wnd(1));
        // Window 1 counts as not created, so the task passes over it until a test fills it again.
        W::no.set(c, wnd(1), -1);
        for (u32 n = 0; n < 2; n++) {
            u32 w = wnd(n);
            st<s8>(c, w + 520, -1);
            wr32(c, w + 528, w + 532);
        }
        fake(BASE + OFFS.wnd_step.off, [this](EeCtx* c) { ret(c, step_result); });
        fake(BASE + OFFS.interpret.off);
        fake(BASE + OFFS.input.off);
        fake(BASE + OFFS.msg_draw.off);
        // Only message 7 has a text; another number gets 0, the answer for a missing one.
        fake(BASE + OFFS.find_text.off, [](EeCtx* c) { ret(c, W::msgNo.get(c, arg(c, 0)) == 7 ? MSG : 0u); });
        fake(BASE + OFFS.get_size_max.off, [](EeCtx* c) {
            wr16(c, arg(c, 2), 150);
            wr16(c, arg(c, 3), 40);
            ret(c, 1);
        });
        fake(BASE + OFFS.attr_form.off, [this](EeCtx* c) { ret(c, hidden); });
        fake(BASE + OFFS.update_form.off);
    }
    void task() { call(c, 0, BASE + OFFS.msg_task.off); }
    void start(u32 w) { call(c, 0, BASE + OFFS.msg_start.off, w); }
    void give_frame(u32 w) {
        st<s8>(c, w + 520, 1);
        wr32(c, w + 532, 0x1C44000);
    }
    s32 step_result = 1, hidden = 1;
};

TEST_F(MsfTaskTest, StepsRunInOrderWindowZeroFirst) {
    put_window(wnd(1));
    for (u32 n = 0; n < 2; n++) {
        W::state.set(c, wnd(n), 0x40000000u);
        W::trigger.set(c, wnd(n), 5);
    }
    task();
    std::vector<std::pair<u32, u32>> seen;
    // calls keeps one sequence over all the fakes, which calls_to would split by function, so the
    // order across steps and windows can be checked.
    for (const auto& k : calls) seen.push_back({k.addr, k.a[0]});
    std::vector<std::pair<u32, u32>> want;
    for (u32 n = 0; n < 2; n++)
        for (u32 off : {OFFS.wnd_step.off, OFFS.interpret.off, OFFS.input.off, OFFS.msg_draw.off}) want.push_back({BASE + off, wnd(n)});
    EXPECT_EQ(seen, want);
    EXPECT_EQ(W::trigger.get(c, wnd(0)), 0u);
    EXPECT_EQ(W::trigger.get(c, wnd(1)), 0u);
}

TEST_F(MsfTaskTest, AFrameNotReadyHoldsTheTextButClearsTheTrigger) {
    W::state.set(c, wnd(0), 0x40000000u);
    W::trigger.set(c, wnd(0), 1);
    // A step answer of 0 ends this window's pass early. The trigger is still cleared, so it isn't
    // kept until the frame is ready.
    step_result = 0;
    task();
    EXPECT_EQ(calls_to(BASE + OFFS.wnd_step.off).size(), 1u);
    EXPECT_TRUE(calls_to(BASE + OFFS.interpret.off).empty());
    EXPECT_TRUE(calls_to(BASE + OFFS.msg_draw.off).empty());
    EXPECT_EQ(W::trigger.get(c, wnd(0)), 0u);
}

TEST_F(MsfTaskTest, AStartRequestStartsTheMessage) {
    u32 w = wnd(0);
    W::msgNo.set(c, w, 7);
    // 0x80000000 is the start request, which the start turns into the running bit 0x40000000.
    W::state.set(c, w, 0x80000000u | 0x80u | 0x1u);
    W::status.set(c, w, 1);
    W::baseSpeed.set(c, w, 0.25f);
    W::fadeIn.set(c, w, 0.5f);
    W::nextText.set(c, w, 0x1234);
    W::pageNo.set(c, w, 3);
    W::waitNum.set(c, w, 4);
    W::speedStack.set(c, w, 2, 9.0f);
    // Each of these bytes lies two after a kind byte, of the frame and of the three cursors.
    for (u32 a : {522u, 562u, 606u, 650u}) wr8(c, w + a, 5);
    task();
    EXPECT_EQ(W::msgText.get(c, w), MSG);
    EXPECT_EQ(W::pageText.get(c, w), MSG);
    EXPECT_EQ(W::state.get(c, w), 0x40000000u);  // request, saved name and other bits gone
    EXPECT_EQ(W::speed.get(c, w), 0.25f);
    // A full start sets 1.0 here, while the page reset tested below leaves 0.0.
    EXPECT_EQ(W::letterAcc.get(c, w), 1.0f);
    EXPECT_EQ(W::letterFade.get(c, w), 0.5f);
    EXPECT_EQ(W::nextText.get(c, w), 0u);
    EXPECT_EQ(W::pageNo.get(c, w), 0);
    EXPECT_EQ(W::waitNum.get(c, w), 0);
    EXPECT_EQ(W::speedStack.get(c, w, 2), 0.0f);
    EXPECT_EQ(W::lastFull.get(c, w), -1);
    for (u32 a : {522u, 562u, 606u, 650u}) EXPECT_EQ(rd8(c, w + a), 0u);
    // The started window runs its steps in the same pass.
    EXPECT_EQ(calls_to(BASE + OFFS.msg_draw.off).size(), 1u);
}

TEST_F(MsfTaskTest, NoTextSendsTheWindowIdle) {
    u32 w = wnd(0);
    // The find_text fake has nothing for 8, so the start fails and the window's steps don't run
    // even in this pass.
    W::msgNo.set(c, w, 8);
    W::state.set(c, w, 0x80000000u);
    W::status.set(c, w, 1);
    W::phase.set(c, w, 0);
    task();
    EXPECT_EQ(W::status.get(c, w), 0);
    EXPECT_EQ(W::phase.get(c, w), 3);
    EXPECT_EQ(W::state.get(c, w) & 0xC0000000u, 0u);
    EXPECT_TRUE(calls_to(BASE + OFFS.wnd_step.off).empty());
}

TEST_F(MsfTaskTest, PageResetKeepsTheSavedNameAndTheSpeed) {
    u32 w = wnd(0);
    W::state.set(c, w, 0x44000081u);
    W::speed.set(c, w, 4.0f);
    W::baseSpeed.set(c, w, 2.0f);
    W::pageNo.set(c, w, 2);
    W::indent.set(c, w, 10);
    W::choiceNum.set(c, w, 3);
    // The 0 asks for a page reset. It turns 0x44000081 into 0x40000080: 0x04000000 and 0x1 go,
    // while 0x80 stays, which a full start would clear. The speed doesn't fall back to the base
    // 2.0 either.
    call(c, 0, BASE + OFFS.reset_text.off, w, 0u);
    EXPECT_EQ(W::state.get(c, w), 0x40000080u);
    EXPECT_EQ(W::speed.get(c, w), 4.0f);
    EXPECT_EQ(W::letterAcc.get(c, w), 0.0f);
    EXPECT_EQ(W::pageNo.get(c, w), 2);
    EXPECT_EQ(W::indent.get(c, w), 0);
    EXPECT_EQ(W::choiceNum.get(c, w), 0);
}

// x and y are the frame's expected corner; the text area lies further in by the offsets.
struct PlaceCase {
    u16 flags;
    s16 x, y;
};

TEST_F(MsfTaskTest, PlacementInTheRegion) {
    // A framed window of 2 x 8 + 197 by 2 x 6 + 80 in a region 200 x 100 at (10, 20).
    const PlaceCase cases[] = {
        {0x6200, 10 + 200 - 213, 20 + (100 - 92) / 2},
        {0x2200, 10 + (200 - 213) / 2, 24},   // -13 / 2 = -6, toward zero
        {0x0400, 10, 20 + 100 - 92},
        {0x0001, 10, 20},
    };
    // At 213 x 92 the frame is wider than the region. The first case gives x = -3, left of the
    // region's edge at 10, so the position isn't clamped. Adding 0x4000 to 0x2200 moves the frame
    // from the centre to the right edge.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.flags);
        u32 w = wnd(0);
        give_frame(w);
        W::offsetX.set(c, w, 8);
        W::offsetY.set(c, w, 6);
        W::areaW.set(c, w, 197);
        W::areaH.set(c, w, 80);
        W::regionX.set(c, w, 10);
        W::regionY.set(c, w, 20);
        W::regionW.set(c, w, 200);
        W::regionH.set(c, w, 100);
        W::regionFlag.set(c, w, k.flags);
        W::msgNo.set(c, w, 7);
        W::x.set(c, w, 1);
        // Calls left from an earlier case would break the count of two below.
        calls.clear();
        start(w);
        EXPECT_EQ(ld<s16>(c, w + 544), k.x);
        EXPECT_EQ(ld<s16>(c, w + 546), k.y);
        EXPECT_EQ(W::areaX.get(c, w), k.x + 8);
        EXPECT_EQ(W::areaY.get(c, w), k.y + 6);
        // Placement writes the form and the text area but leaves the window's own position alone,
        // so it can be used again once the region flags are 0.
        EXPECT_EQ(W::x.get(c, w), 1);
        auto up = calls_to(BASE + OFFS.update_form.off);
        ASSERT_EQ(up.size(), 2u);
        EXPECT_EQ(up[0].a[1], 0x10000000u);  // shown
        EXPECT_EQ((u32)up[1].a[1], 0x80000000u);  // moved
        // With a frame the size comes from the area, 197 + 16 by 80 + 12, so nothing is measured.
        EXPECT_TRUE(calls_to(BASE + OFFS.get_size_max.off).empty());
    }
}

TEST_F(MsfTaskTest, AWindowWithoutFrameIsMeasured) {
    u32 w = wnd(0);
    W::offsetX.set(c, w, 8);
    W::offsetY.set(c, w, 6);
    W::regionX.set(c, w, 0);
    W::regionW.set(c, w, 200);
    W::regionH.set(c, w, 100);
    W::regionFlag.set(c, w, 0x2200);
    W::msgNo.set(c, w, 7);
    start(w);
    auto m = calls_to(BASE + OFFS.get_size_max.off);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].a[0], 0u);
    EXPECT_EQ(m[0].a[1], 7u);
    // The measured 150 x 40 grows by twice the offsets to 166 x 52. Centring leaves 17 and 24
    // before it, so the area starts at 25 and 30.
    EXPECT_EQ(W::areaX.get(c, w), (200 - 166) / 2 + 8);
    EXPECT_EQ(W::areaY.get(c, w), (100 - 52) / 2 + 6);
    EXPECT_TRUE(calls_to(BASE + OFFS.update_form.off).empty());
    // An open frame keeps its place.
    W::state.set(c, w, 0x02000000u);
    // 3 differs from the 25 that a new placement would give.
    W::areaX.set(c, w, 3);
    start(w);
    EXPECT_EQ(W::areaX.get(c, w), 3);
}

TEST_F(MsfTaskTest, AShownFrameIsNotShownAgain) {
    u32 w = wnd(0);
    give_frame(w);
    W::msgNo.set(c, w, 7);
    // attr_form now reports the form as shown. This test sets no region flags, so no move is due
    // either and update_form must stay unused.
    hidden = 0;
    start(w);
    EXPECT_TRUE(calls_to(BASE + OFFS.update_form.off).empty());
    EXPECT_EQ(calls_to(BASE + OFFS.attr_form.off).size(), 1u);
}

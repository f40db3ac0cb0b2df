#include <gtest/gtest.h>

#include <algorithm>

#include "game/tmap/lists/money_window.h"
#include "support/game/tmap/lists/town_list_fixture.h"

namespace {
using W = CreditWindowWork;
using B = BaseWindowWork;

class MoneyWindowTest : public TownListFixture {
protected:
    static constexpr u16 PRIORITY = 110, TEXT_PRIORITY = 70, FIRST_PRIM = 300;
    static constexpr s32 FRAME_PRIORITY = 90;
    static constexpr u32 DRAW_PRIORITY = 0x55;
    u32 labels[2]{};
    void SetUp() override {
        TownListFixture::SetUp();
        if (HasFatalFailure()) return;
        frames(T.CreditWindow_Open_BaseWindowOpen_jal);
        st<u16>(c, at_in(T, T.CreditWindow_TaskPriority), PRIORITY);
        st<s32>(c, at_in(T, T.CreditWindow_FramePriority), FRAME_PRIORITY);
        st<u16>(c, at_in(T, T.CreditWindow_TextPriority), TEXT_PRIORITY);
        st<u16>(c, at_in(T, T.CreditWindow_FirstPrim), FIRST_PRIM);
        wr32(c, at_in(T, T.CreditWindow_FrameDrawPriority), DRAW_PRIORITY);
        u32 place = at_in(T, T.CreditWindow_PlaceTable);
        for (u16 v : {16, 8, 330, 100}) st<u16>(c, place, v), place += 2;
        u32 table = at_in(T, T.CreditWindow_LabelTable);
        for (u32 k = 0; k < 2; k++) {
            labels[k] = table + 0x100 + 0x10 * k;
            put_text(labels[k], k == 0 ? "Money" : "Cost");
            wr32(c, table + 4 * k, labels[k]);
        }
        put_text(at_in(T, T.CreditWindow_LabelFormat), "%s");
        put_text(at_in(T, T.CreditWindow_NumberFormat), "%7d");
        put_text(at_in(T, T.CreditWindow_TrailText), "G");
    }
    s32 run(const Off& row, std::initializer_list<u32> args) { return run_in(T, row, args); }
    u32 handle(u32 instance) { return rd32(c, at_in(T, T.CreditWindow_TaskRecs) + 4 * instance); }
    // The label and the number of each instance printed since the last
    // `forget`, by instance (the two tasks run in either order).
    std::vector<u32> printed_args() {
        std::vector<std::pair<u32, u32>> v;
        auto p = calls_to(addr_of::FSF_Print);
        for (size_t k = 0; k + 2 < p.size(); k += 3) v.push_back({(u32)p[k].a[1], (u32)p[k + 1].a[1]});
        std::sort(v.begin(), v.end(), [&](auto a, auto b) { return a.first == labels[0] && b.first != labels[0]; });
        std::vector<u32> out;
        for (auto [label, value] : v) out.push_back(label), out.push_back(value);
        return out;
    }
};

// Two instances live apart: each its handle, its frame from its row of the
// place table and its own five prims, its own value and label; closing one
// leaves the other as it was.
TEST_F(MoneyWindowTest, InstancesLiveApart) {
    EXPECT_EQ(run(T.CreditWindow_Open, {0, 3}), 0);
    EXPECT_EQ(run(T.CreditWindow_Open, {1, 4}), 0);
    ASSERT_EQ(frame_recs.size(), 2u);
    for (u32 n = 0; n < 2; n++) {
        u32 r = handle(n), w = work_of(r), f = frame_work(n);
        EXPECT_EQ(SYS_TaskRec::func.get(c, r), at_in(T, T.CreditWindow_Task));
        EXPECT_EQ(SYS_TaskRec::prio.get(c, r), PRIORITY);
        EXPECT_EQ(SYS_TaskRec::prio.get(c, frame_recs[n]), FRAME_PRIORITY - 1);
        EXPECT_EQ((std::vector<s32>{W::instance.get(c, w), W::value.get(c, w)}), (std::vector<s32>{(s32)n, 0}));
        EXPECT_EQ(W::frame.get(c, w), frame_recs[n]);
        EXPECT_EQ((std::vector<s32>{B::closeReq.get(c, f), B::bright.get(c, f), B::alpha.get(c, f), B::disp.get(c, f),
                                    B::x.get(c, f), B::y.get(c, f), B::w.get(c, f), B::h.get(c, f)}),
                  (std::vector<s32>{0, 100, 100, 1, n ? 330 : 16, n ? 100 : 8, 192, 30}));
        EXPECT_EQ((std::vector<s32>{B::barOn.get(c, f), B::scrollOn.get(c, f), B::title.get(c, f),
                                    (s32)B::camera.get(c, f), B::firstPrim.get(c, f), B::scrollPieces.get(c, f),
                                    B::barPiece.get(c, f)}),
                  (std::vector<s32>{0, 0, 1, 3 + (s32)n, FIRST_PRIM + 5 * (s32)n, 0, 0}));
        EXPECT_EQ(B::pri.get(c, f), DRAW_PRIORITY);
    }
    // Directly after Open both show 0.
    pass();
    EXPECT_EQ(printed_args(), (std::vector<u32>{labels[0], 0, labels[1], 0}));
    EXPECT_EQ(prints(), (std::vector<std::string>{"%s", "%7d", "G", "%s", "%7d", "G"}));

    EXPECT_EQ(run(T.CreditWindow_SetCredit, {0, 123456}), 0);
    EXPECT_EQ(run(T.CreditWindow_SetCredit, {1, 800}), 0);
    u32 closed = handle(1);
    EXPECT_EQ(run(T.CreditWindow_Close, {1}), 0);
    EXPECT_EQ(handle(1), 0u);
    EXPECT_FALSE(task_live(closed));
    EXPECT_EQ(B::closeReq.get(c, frame_work(1)), 1);
    EXPECT_EQ(B::closeReq.get(c, frame_work(0)), 0);
    forget();
    pass();
    EXPECT_EQ(printed_args(), (std::vector<u32>{labels[0], 123456}));
    EXPECT_FALSE(task_live(frame_recs[1]));
    EXPECT_TRUE(task_live(frame_recs[0]));
    // The closed instance answers -1 now.
    EXPECT_EQ(run(T.CreditWindow_SetCredit, {1, 5}), -1);
    EXPECT_EQ(run(T.CreditWindow_SetBright, {1, 5}), -1);
    EXPECT_EQ(run(T.CreditWindow_Close, {1}), -1);
}

// The texts' grey is the frame's brightness scaled to 255 in whole
// numbers; the text set-up is the window's own (no spacing, the frame's
// camera, the text priority plus 4, the frame's area) and the number is
// printed in its own font with the wide space on; with the display off
// nothing is printed.
TEST_F(MoneyWindowTest, TheTextsTakeTheFramesBrightnessAsTheirGrey) {
    run(T.CreditWindow_Open, {0, 3});
    pass();
    EXPECT_EQ(calls_to(addr_of::FSF_SetCanning)[0].a[0], 0u);
    EXPECT_EQ(calls_to(addr_of::FSF_ChangeCamera)[0].a[0], 3u);
    EXPECT_EQ(calls_to(addr_of::FSF_SetPriority)[0].a[0], TEXT_PRIORITY + 4u);
    EXPECT_EQ(calls_to(addr_of::FSF_FlagOn)[0].a[0], 0x8000u);
    EXPECT_EQ(calls_to(addr_of::FSF_FlagOff)[0].a[0], 0x8000u);
    auto area = calls_to(addr_of::FSF_SetDispArea);
    ASSERT_EQ(area.size(), 1u);
    EXPECT_EQ((std::vector<u64>{area[0].a[0], area[0].a[1], area[0].a[2], area[0].a[3], area[0].a[4]}),
              (std::vector<u64>{16, 8, 192, 30, 0}));
    // Label and trailing text in font 1, the number in font 0.
    std::vector<u64> fonts;
    for (const FakeCall& k : calls_to(addr_of::FSF_SetFont)) fonts.push_back(k.a[0]);
    EXPECT_EQ(fonts, (std::vector<u64>{1, 0, 1}));
    std::vector<float> at;
    for (const FakeCall& k : calls_to(addr_of::FSF_MoveFocus)) at.push_back(k.f[0]), at.push_back(k.f[1]);
    EXPECT_EQ(at, (std::vector<float>{5, 11, 57, 4, 172, 11}));
    for (auto [percent, grey] : {std::pair{50u, 127u}, {100u, 255u}, {1u, 2u}, {0u, 0u}}) {
        EXPECT_EQ(run(T.CreditWindow_SetBright, {0, 0x300 | percent}), 0);  // a byte is taken
        EXPECT_EQ(B::bright.get(c, frame_work()), percent);
        forget();
        pass();
        ASSERT_EQ(calls_to(addr_of::FSF_SetColor).size(), 1u);
        FakeCall k = calls_to(addr_of::FSF_SetColor)[0];
        EXPECT_EQ((std::vector<u64>{k.a[0], k.a[1], k.a[2], k.a[3]}), (std::vector<u64>{grey, grey, grey, 255}))
            << percent;
    }
    B::disp.set(c, frame_work(), 0);
    forget();
    pass();
    EXPECT_TRUE(calls_to(addr_of::FSF_SetDispArea).empty());
    EXPECT_TRUE(prints().empty());
}

// A number other than 0 or 1 names no instance: every call answers -1 and
// writes nothing, not even past the two handles.
TEST_F(MoneyWindowTest, AnInstanceOtherThanZeroOrOneWritesNothing) {
    u32 slots = at_in(T, T.CreditWindow_TaskRecs);
    // What the word past the handles holds in the image: taken as a
    // handle, its work would be written.
    u32 bogus = slots + 0x200, bogus_work = slots + 0x300;
    wr32(c, bogus + 4, bogus_work);
    wr32(c, slots + 8, bogus);
    wr32(c, slots - 4, bogus);
    for (u32 n : {2u, 0xFFFFFFFFu}) {
        EXPECT_EQ(run(T.CreditWindow_Open, {n, 3}), -1);
        EXPECT_EQ(run(T.CreditWindow_SetCredit, {n, 77}), -1);
        EXPECT_EQ(run(T.CreditWindow_SetBright, {n, 50}), -1);
        EXPECT_EQ(run(T.CreditWindow_Close, {n}), -1);
    }
    EXPECT_TRUE(frame_recs.empty());
    EXPECT_EQ(rd32(c, slots + 8), bogus);
    EXPECT_EQ(rd32(c, slots - 4), bogus);
    for (u32 k = 0; k < 12; k++) EXPECT_EQ(rd8(c, bogus_work + k), 0) << k;
    // And the two real instances, not open, answer -1 too.
    for (u32 n : {0u, 1u}) {
        EXPECT_EQ(run(T.CreditWindow_SetCredit, {n, 77}), -1);
        EXPECT_EQ(run(T.CreditWindow_Close, {n}), -1);
    }
}
}  // namespace

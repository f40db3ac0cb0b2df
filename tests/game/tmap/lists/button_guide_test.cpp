#include <gtest/gtest.h>

#include "support/game/tmap/lists/town_list_fixture.h"

namespace {
using B = BaseWindowWork;

class ButtonGuideTest : public TownListFixture {
protected:
    static constexpr u16 WINDOW_PRIORITY = 0x60, TEXT_PRIORITY = 40, FIRST_PRIM = 900;
    static constexpr u32 FRAME_PRIORITY = 0x1234;
    void SetUp() override {
        TownListFixture::SetUp();
        if (HasFatalFailure()) return;
        frames(T.SosaGuide_Open_BaseWindowOpen_jal);
        wr16(c, at_in(T, T.SosaGuide_WindowPriority), WINDOW_PRIORITY);
        wr16(c, at_in(T, T.SosaGuide_TextPriority), TEXT_PRIORITY);
        wr32(c, at_in(T, T.SosaGuide_FramePriority), FRAME_PRIORITY);
        wr16(c, at_in(T, T.SosaGuide_FirstPrim), FIRST_PRIM);
        put_text(at_in(T, T.SosaGuide_Text1), "first line");
        put_text(at_in(T, T.SosaGuide_Text2), "second line");
    }
    s32 open(u32 camera = 3) { return run_in(T, T.SosaGuide_Open, {camera}); }
    s32 close() { return run_in(T, T.SosaGuide_Close); }
    u32 handle() const { return rd32(c, at_in(T, T.SosaGuide_TaskRec)); }
    const std::vector<std::string> both{"first line", "second line"};
};

// The guide's frame is the five body pieces alone, at the guide's place;
// the task runs at the town's window priority and its frame right after.
TEST_F(ButtonGuideTest, OpenFillsTheFrameAndTheTaskPrintsBothLines) {
    EXPECT_EQ(open(5), 0);
    ASSERT_EQ(frame_recs.size(), 1u);
    EXPECT_EQ(SYS_TaskRec::prio.get(c, handle()), WINDOW_PRIORITY);
    EXPECT_EQ(SYS_TaskRec::prio.get(c, frame_recs[0]), WINDOW_PRIORITY - 1);
    EXPECT_EQ(rd32(c, at_in(T, T.SosaGuide_FrameRec)), frame_recs[0]);
    u32 f = frame_work();
    EXPECT_EQ((std::vector<s32>{B::closeReq.get(c, f), B::bright.get(c, f), B::alpha.get(c, f), B::disp.get(c, f),
                                B::x.get(c, f), B::y.get(c, f), B::w.get(c, f), B::h.get(c, f), B::barOn.get(c, f),
                                B::scrollOn.get(c, f), B::title.get(c, f), (s32)B::camera.get(c, f),
                                B::firstPrim.get(c, f), B::scrollPieces.get(c, f), B::barPiece.get(c, f)}),
              (std::vector<s32>{0, 100, 100, 1, 297, 389, 200, 43, 0, 0, 1, 5, FIRST_PRIM, 0, 0}));
    EXPECT_EQ(B::pri.get(c, f), FRAME_PRIORITY);

    B::bright.set(c, f, 50);
    pass();
    EXPECT_EQ(prints(), both);
    auto color = calls_to(addr_of::FSF_SetColor);
    ASSERT_EQ(color.size(), 1u);
    EXPECT_EQ(color[0].a[0], 127u);  // 50 x 255 / 100
    EXPECT_EQ(calls_to(addr_of::FSF_SetPriority)[0].a[0], TEXT_PRIORITY + 4u);
    EXPECT_EQ(calls_to(addr_of::FSF_ChangeCamera)[0].a[0], 5u);
    auto focus = calls_to(addr_of::FSF_MoveFocus);
    ASSERT_EQ(focus.size(), 2u);
    EXPECT_EQ((std::vector<float>{focus[0].f[0], focus[0].f[1], focus[1].f[0], focus[1].f[1]}),
              (std::vector<float>{6.0f, 4.0f, 6.0f, 23.0f}));
    auto area = calls_to(addr_of::FSF_SetDispArea);
    EXPECT_EQ((std::vector<u64>(area[0].a, area[0].a + 5)), (std::vector<u64>{297, 389, 200, 43, 0}));

    // Hidden, the guide prints nothing but stays open.
    prints(true);
    B::disp.set(c, f, 0);
    pass();
    EXPECT_TRUE(prints().empty());
    EXPECT_TRUE(task_live(handle()));
}

// Closed in the frame it was opened, the guide never prints; its frame
// removes itself on its first run and a second Close finds nothing.
TEST_F(ButtonGuideTest, OpenAndCloseInOneFramePrintNothing) {
    open();
    u32 rec = handle();
    EXPECT_EQ(close(), 0);
    EXPECT_EQ(handle(), 0u);
    EXPECT_EQ(B::closeReq.get(c, frame_work()), 1);
    pass();
    EXPECT_TRUE(prints().empty());
    EXPECT_FALSE(task_live(rec));
    EXPECT_FALSE(task_live(frame_recs[0]));
    EXPECT_EQ(close(), -1);
}

// A second Open while the guide is open opens nothing: no task is left
// behind to print once the guide is closed.
TEST_F(ButtonGuideTest, OpenWhileOpenOpensNothing) {
    open();
    u32 rec = handle();
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(handle(), rec);
    EXPECT_EQ(frame_recs.size(), 1u);
    pass();
    EXPECT_EQ(prints(true), both);
    close();
    pass();
    EXPECT_TRUE(prints().empty());
    // Closed, it opens again.
    open();
    pass();
    EXPECT_EQ(prints(), both);
}
}  // namespace

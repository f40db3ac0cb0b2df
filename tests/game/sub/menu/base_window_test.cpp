// The base window: the parts built by the has-part bytes, their rectangles,
// colours and display bits, and the close.
#include <gtest/gtest.h>

#include "tests/game/sub/menu/sub_window_fixture.h"

// Opens windows with chosen parts and checks the prims they become. A window's record is filled
// between the open and the first frame, since that frame builds the parts; later changes to the
// record show after the next frame. Closing is a request in the same record, carried out by the
// window's next run.
class BaseWindowTest : public SubWindowFixture {
protected:
    // The plain argument goes into the title field, where 1 leaves out the three parts in slots 5
    // to 7. The scroll and bar arguments decide whether those parts are built at all, unlike
    // scrollOn and barOn, which show or hide them.
    u32 open(u8 plain, bool scroll, bool bar) {
        u32 task = call<u32>(c, 0, s(S.BaseWindowOpen), 109u);
        u32 w = SYS_TaskRec::work.get(c, task);
        EXPECT_EQ(B::closeReq.get(c, w), 0);
        // The build is still to come, which is why the fields below can be set after the open.
        EXPECT_EQ(B::buildReq.get(c, w), 1);
        B::bright.set(c, w, 100), B::alpha.set(c, w, 100), B::disp.set(c, w, 1);
        B::x.set(c, w, 10), B::y.set(c, w, 20), B::w.set(c, w, 200), B::h.set(c, w, 100);
        B::barOn.set(c, w, 1), B::barX.set(c, w, 4), B::barY.set(c, w, 30), B::barW.set(c, w, 50);
        B::barH.set(c, w, 12), B::barBright.set(c, w, 50);
        // Fractions on purpose: the thumb's edges must keep them, as the rectangle test checks.
        B::scrollOn.set(c, w, 1), B::thumbLen.set(c, w, 20.5f), B::thumbPos.set(c, w, 3.25f);
        B::scrollTop.set(c, w, 30), B::trackLen.set(c, w, 60);
        B::pri.set(c, w, 149), B::title.set(c, w, plain), B::camera.set(c, w, 5), B::firstPrim.set(c, w, 1449);
        // The open sets both has-part bytes to 1, so just the unwanted ones are cleared, and
        // before the build reads them.
        if (!scroll) B::scrollPieces.set(c, w, 0);
        if (!bar) B::barPiece.set(c, w, 0);
        return task;
    }
    u32 work(u32 task) { return SYS_TaskRec::work.get(c, task); }
    // One word per part in a fixed slot; -1 stands for a part that was not built.
    std::vector<s16> prim_words(u32 task) {
        std::vector<s16> v;
        for (u32 p = 0; p < 12; p++) v.push_back(B::prims.get(c, work(task), p));
        return v;
    }
};

TEST_F(BaseWindowTest, PartsTakeConsecutivePrimsByWhatExists) {
    struct Case {
        u8 plain;
        bool scroll, bar;
        std::vector<s16> prims;
    };
    // Missing parts leave no gap in the numbers: without slots 5 to 7 the scroll parts start at
    // 1454 instead of 1457.
    const Case cases[] = {
        {0, true, true, {1449, 1450, 1451, 1452, 1453, 1454, 1455, 1456, 1457, 1458, 1459, 1460}},
        {1, true, true, {1449, 1450, 1451, 1452, 1453, -1, -1, -1, 1454, 1455, 1456, 1457}},
        {1, false, true, {1449, 1450, 1451, 1452, 1453, -1, -1, -1, -1, -1, -1, 1454}},
        {0, false, false, {1449, 1450, 1451, 1452, 1453, 1454, 1455, 1456, -1, -1, -1, -1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::PrintToString(k.prims));
        // The log runs on across windows, so it is emptied for the count below to cover this one.
        linked.clear();
        u32 task = open(k.plain, k.scroll, k.bar);
        frame();
        EXPECT_EQ(prim_words(task), k.prims);
        size_t parts = (size_t)std::count_if(k.prims.begin(), k.prims.end(), [](s16 n) { return n != -1; });
        ASSERT_EQ(linked.size(), parts);
        // Linking follows slot order, so the numbers rise by one from 1449.
        for (size_t i = 0; i < parts; i++) EXPECT_EQ(linked[i], 1449 + (s32)i);
        // Each round reuses the same prim numbers, so this window has to be gone before the next
        // one opens.
        B::closeReq.set(c, work(task), 1);
        frame();
        EXPECT_FALSE(task_alive(task));
        for (s32 n = 1449; n <= 1460; n++) EXPECT_FALSE(is_linked(n)) << n;
    }
}

TEST_F(BaseWindowTest, BuildAndRectangles) {
    u32 task = open(0, true, true);
    frame();
    (void)task;
    EXPECT_EQ(PR::flags.get(c, prim(1449)) & 0x0101, 0x0101);
    EXPECT_EQ(B3D2DQuad::texture.get(c, prim(1449)), -1);
    EXPECT_EQ(PR::camera.get(c, prim(1449)), 5);
    EXPECT_EQ(PR::blend.get(c, prim(1449)), 1);
    EXPECT_EQ(PR::blend.get(c, prim(1460)), 3);
    EXPECT_EQ(PR::layer.get(c, prim(1455)), 3);
    // Part 6 (1455 - 1449) gets the window's priority plus its own number.
    EXPECT_EQ(PR::priority.get(c, prim(1455)), 149 + 6);
    EXPECT_EQ(B3D2DQuad::pz.get(c, prim(1452), 3), 1.0f);
    // Part, left, right, top, bottom (x 10, y 20, width 200, height 100).
    struct Rect {
        s32 n;
        float x0, x1, y0, y1;
    };
    // Positions add up from the window's corner: the highlight's left is 10 + 4 = 14 and its top
    // 20 + 30 = 50. The thumb starts at 20 + 30 + 4 + 3.25 = 57.25 and ends 20.5 lower, at 77.75.
    const Rect rects[] = {
        {1449, 10, 210, 20, 120},  {1451, 208, 210, 20, 120},   {1453, 12, 208, 118, 120},
        {1455, 16, 204, 28, 46},   {1456, 16, 204, 110, 114},   {1457, 194, 206, 50, 110},
        {1458, 196, 204, 52, 108}, {1459, 198, 202, 57.25f, 77.75f}, {1460, 14, 64, 50, 62},
    };
    for (const Rect& r : rects) {
        SCOPED_TRACE(r.n);
        // Corners run left top, right top, right bottom, left bottom.
        EXPECT_EQ(px(r.n, 0), r.x0);
        EXPECT_EQ(px(r.n, 1), r.x1);
        EXPECT_EQ(px(r.n, 2), r.x1);
        EXPECT_EQ(px(r.n, 3), r.x0);
        EXPECT_EQ(py(r.n, 0), r.y0);
        EXPECT_EQ(py(r.n, 1), r.y0);
        EXPECT_EQ(py(r.n, 2), r.y1);
        EXPECT_EQ(py(r.n, 3), r.y1);
    }
}

TEST_F(BaseWindowTest, ColoursAndDisplayBits) {
    u32 task = open(0, true, true);
    frame();
    // 100 %: the table's colours; the highlight's colour set scaled by its own brightness.
    EXPECT_EQ((std::vector<u8>{rgba(1449, 2, 0), rgba(1449, 2, 1), rgba(1449, 2, 2), rgba(1449, 2, 3)}),
              (std::vector<u8>{200, 100, 50, 128}));
    EXPECT_EQ((std::vector<u8>{rgba(1460, 0, 0), rgba(1460, 0, 2), rgba(1460, 0, 3)}), (std::vector<u8>{5, 15, 40}));
    // Both are percentages: at 50 the colours 200 and 100 become 100 and 50, and alpha 128 becomes
    // 64.
    B::bright.set(c, work(task), 50);
    B::alpha.set(c, work(task), 50);
    frame();
    EXPECT_EQ((std::vector<u8>{rgba(1450, 1, 0), rgba(1450, 1, 1), rgba(1450, 1, 3)}), (std::vector<u8>{100, 50, 64}));
    // Alpha 0 keeps the parts shown, transparent.
    B::alpha.set(c, work(task), 0);
    frame();
    for (s32 n = 1449; n <= 1460; n++) {
        EXPECT_TRUE(shown(n)) << n;
        EXPECT_EQ(rgba(n, 0, 3), 0) << n;
    }
    // The scroll and highlight bars hide by their shown bytes.
    B::scrollOn.set(c, work(task), 0);
    // The two bytes cover different prims: scrollOn 1457 to 1459, barOn 1460. The neighbour 1456
    // must stay shown.
    B::barOn.set(c, work(task), 0);
    frame();
    for (s32 n = 1457; n <= 1460; n++) EXPECT_FALSE(shown(n)) << n;
    EXPECT_TRUE(shown(1456));
    // Not visible: every display bit cleared, every prim still linked.
    B::disp.set(c, work(task), 0);
    frame();
    for (s32 n = 1449; n <= 1460; n++) {
        EXPECT_FALSE(shown(n)) << n;
        EXPECT_TRUE(is_linked(n)) << n;
    }
}

TEST_F(BaseWindowTest, AWindowClosedBeforeItsFirstRunUnlinksNothing) {
    // A first window leaves its prim numbers in the task heap...
    u32 a = open(0, true, true);
    frame();
    // Kept now, because the task record is no longer this window's once it has closed.
    u32 a_work = work(a);
    B::closeReq.set(c, a_work, 1);
    frame();
    ASSERT_FALSE(task_alive(a));
    // ...where the next window's work record is made.
    u32 first = call<u32>(c, 0, s(S.BaseWindowOpen), 109u);
    // The test depends on the second window getting the same memory, with the old prim numbers
    // still in it; otherwise it would show nothing.
    ASSERT_EQ(work(first), a_work);
    // Asked before any frame, so this window ends without having been built.
    B::closeReq.set(c, work(first), 1);
    unlinked.clear();
    frame();
    EXPECT_FALSE(task_alive(first));
    EXPECT_TRUE(unlinked.empty());
}

TEST_F(BaseWindowTest, OpenAnswersTheTaskRecordWithTheOpeningFields) {
    u32 task = call<u32>(c, 0, s(S.BaseWindowOpen), 77u);
    // Fatal, because the reads below go through this record.
    ASSERT_NE(task, 0u);
    EXPECT_EQ(SYS_TaskRec::prio.get(c, task), 77);
    u32 w = work(task);
    EXPECT_EQ(B::scrollPieces.get(c, w), 1);
    EXPECT_EQ(B::barPiece.get(c, w), 1);
    // The slots are set to -1 by the open itself, not by the build, so a window closed before its
    // first run finds no numbers to unlink.
    for (u32 p = 0; p < 12; p++) EXPECT_EQ(B::prims.get(c, w, p), -1);
}

// The cockpit's monitor windows: their entries, states and the line trails
// of their frames.
#include <gtest/gtest.h>

#include <vector>

#include "game/fmap/map_screens/map_screen_records.h"
#include "support/game/fmap/map_screens/map_screen_fixture.h"

namespace {

using R = CPT_SlotRec;
using P = CPT_MonitorPanel;

// Position 1 of the fixture's window tables.
constexpr s16 LEFT = 90, TOP = 50, RIGHT = LEFT + 174, BOTTOM = TOP + 148;

class CockpitMonitorTest : public MapScreenFixture {
protected:
    u32 w = 0;
    void SetUp() override {
        MapScreenFixture::SetUp();
        b3d_fakes();
        w = make_cockpit();
        for (u32 i = 0; i < 8; i++) {
            wr32(c, at(S.CPT_MainCameraTbl) + 4 * i, 10 + i);
            wr32(c, at(S.CPT_PanelLayerTbl) + 4 * i, 0xABCD0100u + 20 + i);
        }
        for (u32 p = 0; p < 9; p++) {
            wr16(c, at(S.CPT_MonitorXTbl) + 2 * p, (u16)(40 + 50 * p));
            wr16(c, at(S.CPT_MonitorYTbl) + 2 * p, (u16)(30 + 20 * p));
        }
        // Panel 0 has the long trail, the others the short one.
        put(at(S.CPT_PanelColorTbl), {1, 0, 0, 0});
        put(at(S.CPT_PanelEdgeTbl), {0, 1, 2, 3});
        wr16(c, at(S.CPT_TrailLenTbl), 64);
        wr16(c, at(S.CPT_TrailLenTbl) + 2, 200);
        put(at(S.CPT_PanelRedTbl), {10, 11});
        put(at(S.CPT_PanelGreenTbl), {20, 21});
        put(at(S.CPT_PanelBlueTbl), {30, 31});
        put(at(S.CPT_PanelPriorityTbl), {40, 41});
        put(at(S.CPT_PanelBlendTbl), {1, 2});
    }
    u8 view(u32 i) { return rd8(c, w + i); }
    u32 panel(s32 slot, u32 k) const { return slot_rec(slot) + R::panels + P::SIZE * k; }
    void update(u32 p) { run(S.CPT_UpdateMonitorPanel, {p}); }
    struct Line {
        bool shown;
        s8 layer;
        float x0, y0, x1, y1;
        u8 a0, a1;
    };
    Line line(u32 n) {
        u32 q = prim((s32)n);
        return {(ld<u16>(c, q + 8) & 1) != 0, ld<s8>(c, q + 12),   ld<float>(c, q + 56), ld<float>(c, q + 64),
                ld<float>(c, q + 60),         ld<float>(c, q + 68), ld<u8>(c, q + 27),    ld<u8>(c, q + 31)};
    }
    void expect_line(u32 n, s8 layer, float x0, float y0, float x1, float y1, u8 a0, u8 a1) {
        Line l = line(n);
        EXPECT_TRUE(l.shown) << "prim " << n;
        EXPECT_EQ(l.layer, layer) << "prim " << n;
        EXPECT_EQ(l.x0, x0) << "prim " << n;
        EXPECT_EQ(l.y0, y0) << "prim " << n;
        EXPECT_EQ(l.x1, x1) << "prim " << n;
        EXPECT_EQ(l.y1, y1) << "prim " << n;
        EXPECT_EQ(l.a0, a0) << "prim " << n;
        EXPECT_EQ(l.a1, a1) << "prim " << n;
    }
};

TEST_F(CockpitMonitorTest, OpeningTakesAMonitorEntryAndSetsUpTheFourPanels) {
    wr8(c, w + 3, 0);  // entry 3 shows slot 0
    wr8(c, w + 7, 3);  // entry 7 shows slot 3
    run(S.CPT_OpenMonitor, {1, 1, 1});
    run(S.CPT_OpenMonitor, {2, 4, 0});  // position 4 always takes entry 7
    EXPECT_EQ(std::vector<u8>({view(3), view(4), view(5), view(6), view(7)}), std::vector<u8>({0, 1, 0xFF, 0xFF, 2}));
    u32 r = slot_rec(1);
    EXPECT_EQ(R::viewPos.get(c, r), 14);
    EXPECT_EQ(R::state.get(c, r), 0);
    EXPECT_EQ(R::fadeStep.get(c, r), 0);  // animated: the fade runs
    EXPECT_EQ(R::fadeStep.get(c, slot_rec(2)), 8);
    EXPECT_EQ(R::viewPos.get(c, slot_rec(2)), 17);
    for (u32 k = 0; k < 4; k++) {
        u32 p = panel(1, k);
        EXPECT_EQ(P::state.get(c, p), P::ST_SET_UP);
        EXPECT_EQ(P::layer.get(c, p), 0x0100 + 20 + 4);  // the low half of entry 4's word
        EXPECT_EQ(P::animate.get(c, p), 1);
        EXPECT_EQ(P::prim.get(c, p), 634 + 16 + 4 * k);
        EXPECT_EQ(P::alpha.get(c, p), 255);
        EXPECT_EQ(P::edge.get(c, p), k);
        EXPECT_EQ(P::color.get(c, p), k == 0 ? 1 : 0);
        EXPECT_EQ(std::vector<s16>({P::left.get(c, p), P::top.get(c, p), P::right.get(c, p), P::bottom.get(c, p)}),
                  std::vector<s16>({LEFT, TOP, RIGHT, BOTTOM}));
    }
    EXPECT_EQ(P::left.get(c, panel(2, 0)), 240);
}

// A window that has no place, and every call while the cockpit screen is
// closed or for a slot that does not exist, changes nothing.
TEST_F(CockpitMonitorTest, AWindowWithoutAPlaceIsNotOpened) {
    for (u32 e = 3; e <= 7; e++) wr8(c, w + e, (u8)(e - 3));
    run(S.CPT_OpenMonitor, {4, 1, 1});  // no free entry
    EXPECT_EQ(R::state.get(c, slot_rec(4)), 0xFF);
    EXPECT_EQ(R::viewPos.get(c, slot_rec(4)), 0);
    EXPECT_EQ(P::state.get(c, panel(4, 0)), 0);
    wr8(c, w + 5, 0xFF);
    run(S.CPT_OpenMonitor, {4, 9, 1});  // past the nine positions
    EXPECT_EQ(view(5), 0xFF);
    EXPECT_EQ(R::state.get(c, slot_rec(4)), 0xFF);

    // Slot 5's record would be the 688 bytes' end and the heap beyond.
    const u32 past = COCKPIT_WORK + 688;
    for (u32 k = 0; k < 136; k++) wr8(c, past + k, 0x5A);
    wr8(c, w + 3, 5);
    run(S.CPT_OpenMonitor, {5, 0, 1});
    run(S.CPT_CloseMonitor, {5, 0});
    EXPECT_EQ(run(S.CPT_GetMonitorStat, {5}), 0);
    for (u32 k = 0; k < 136; k++) ASSERT_EQ(rd8(c, past + k), 0x5A) << k;
    EXPECT_EQ(view(3), 5);

    wr8(c, w + 3, 0);
    R::state.set(c, slot_rec(0), 0);
    wr32(c, at(S.CPT_TaskRec), 0);  // the screen closed
    EXPECT_EQ(run(S.CPT_GetMonitorStat, {0}), 0);
    run(S.CPT_OpenMonitor, {1, 2, 0});
    run(S.CPT_CloseMonitor, {0, 0});
    EXPECT_EQ(view(3), 0);
    EXPECT_EQ(view(5), 0xFF);
}

TEST_F(CockpitMonitorTest, TheStatusIsOneUntilTheWindowIsOpen) {
    EXPECT_EQ(run(S.CPT_GetMonitorStat, {2}), 0);  // no window
    R::state.set(c, slot_rec(2), 2);
    EXPECT_EQ(run(S.CPT_GetMonitorStat, {2}), 0);
    wr8(c, w + 1, 2);  // a view is no window
    EXPECT_EQ(run(S.CPT_GetMonitorStat, {2}), 0);
    wr8(c, w + 6, 2);
    for (u8 st : {0, 1, 3, 4}) {
        R::state.set(c, slot_rec(2), st);
        EXPECT_EQ(run(S.CPT_GetMonitorStat, {2}), 1) << (int)st;
    }
    R::state.set(c, slot_rec(2), 2);
    EXPECT_EQ(run(S.CPT_GetMonitorStat, {2}), 0);
}

TEST_F(CockpitMonitorTest, ClosingBeforeTheTaskRanOnlyFreesTheEntry) {
    run(S.CPT_OpenMonitor, {3, 0, 1});
    ASSERT_EQ(view(3), 3);
    run(S.CPT_CloseMonitor, {3, 1});
    EXPECT_EQ(view(3), 0xFF);
    EXPECT_EQ(R::state.get(c, slot_rec(3)), 0);
    EXPECT_EQ(P::state.get(c, panel(3, 0)), P::ST_SET_UP);
}

TEST_F(CockpitMonitorTest, ClosingStopsTheCameraAndClosesThePanels) {
    for (s32 animate : {0, 1}) {
        SCOPED_TRACE(animate);
        wr8(c, w + 3, 0xFF), wr8(c, w + 4, 0xFF);
        run(S.CPT_OpenMonitor, {0, 2, 0});  // entry 3
        run(S.CPT_OpenMonitor, {1, 2, 0});  // entry 4
        for (u32 k = 0; k < 4; k++) update(panel(1, k));
        R::state.set(c, slot_rec(1), 2);
        wr16(c, camera(14) + 32, 0x0007);
        run(S.CPT_CloseMonitor, {1, (u32)animate});
        EXPECT_EQ(rd16(c, camera(14) + 32), 0x0006);
        EXPECT_EQ(view(4), 1);  // the task frees it once closed
        EXPECT_EQ(R::state.get(c, slot_rec(1)), 3);
        EXPECT_EQ(R::fadeStep.get(c, slot_rec(1)), animate ? 8 : 0);
        for (u32 k = 0; k < 4; k++) {
            EXPECT_EQ(P::state.get(c, panel(1, k)), animate ? P::ST_FADING : P::ST_REMOVING);
            EXPECT_EQ(P::animate.get(c, panel(1, k)), animate);
        }
        if (!animate) {
            for (u32 k = 0; k < 4; k++) update(panel(1, k));
            for (s32 n = 650; n < 666; n++) EXPECT_EQ(linked.count(n), 0u) << n;
            EXPECT_EQ(P::state.get(c, panel(1, 0)), P::ST_REMOVED);
        }
    }
}

TEST_F(CockpitMonitorTest, WithoutAnimationThePanelsStartOnTheirCorners) {
    run(S.CPT_OpenMonitor, {0, 1, 0});
    for (u32 k = 0; k < 4; k++) update(panel(0, k));
    const s16 corner[4][2] = {{LEFT, TOP}, {RIGHT, BOTTOM}, {LEFT, BOTTOM}, {RIGHT, TOP}};
    for (u32 k = 0; k < 4; k++) {
        u32 p = panel(0, k);
        EXPECT_EQ(P::state.get(c, p), P::ST_OPEN);
        EXPECT_EQ(P::x.get(c, p), corner[k][0]);
        EXPECT_EQ(P::y.get(c, p), corner[k][1]);
        EXPECT_EQ(P::speed.get(c, p), 2);
        EXPECT_EQ(P::corners.get(c, p), 2);
        EXPECT_EQ(P::trailLen.get(c, p), k == 0 ? 200 : 64);
    }
    // The prims are linked, hidden, in the panel's style.
    for (u32 n = 634; n < 650; n++) {
        u32 q = prim((s32)n), col = n < 638 ? 1 : 0;
        EXPECT_EQ(linked.count((s32)n), 1u);
        EXPECT_EQ(rd16(c, q + 8), 0x8984);
        EXPECT_EQ(rd8(c, q + 12), 23);
        EXPECT_EQ(rd8(c, q + 13), 1 + col);
        EXPECT_EQ(rd8(c, q + 14), 40 + col);
        EXPECT_EQ(rd8(c, q + 15), 3);
        EXPECT_EQ(std::vector<u8>({ld<u8>(c, q + 24), ld<u8>(c, q + 25), ld<u8>(c, q + 26), ld<u8>(c, q + 28),
                                   ld<u8>(c, q + 29), ld<u8>(c, q + 30)}),
                  std::vector<u8>({(u8)(10 + col), (u8)(20 + col), (u8)(30 + col), (u8)(10 + col), (u8)(20 + col),
                                   (u8)(30 + col)}));
        EXPECT_EQ(ld<float>(c, q + 72), 65535.0f);
        EXPECT_EQ(ld<float>(c, q + 76), 65535.0f);
    }
    // The next frame moves each head 2 pixels, round its corner, and draws.
    update(panel(0, 1));
    EXPECT_EQ(P::x.get(c, panel(0, 1)), RIGHT - 2);
    EXPECT_EQ(P::y.get(c, panel(0, 1)), BOTTOM);
    EXPECT_EQ(P::alpha.get(c, panel(0, 1)), 247);
    Line l = line(638);
    EXPECT_TRUE(l.shown);
    EXPECT_EQ(l.a0, 247);
}

// The fly-in: 130 pixels first, 16 fewer each frame down to 2, open at the
// first corner; a trail still outside the window runs on past the corner.
TEST_F(CockpitMonitorTest, AnAnimatedPanelFliesInAlongItsEdge) {
    run(S.CPT_OpenMonitor, {0, 1, 1});
    u32 p = panel(0, 0);  // edge 0, trail 200
    update(p);
    EXPECT_EQ(P::state.get(c, p), P::ST_OPENING);
    EXPECT_EQ(P::x.get(c, p), LEFT);
    EXPECT_EQ(P::y.get(c, p), BOTTOM);
    for (u32 n = 634; n < 638; n++) EXPECT_FALSE(line(n).shown);  // nothing drawn in the set-up frame
    std::vector<int> speeds{P::speed.get(c, p)};
    update(p);
    EXPECT_EQ(P::y.get(c, p), BOTTOM - 130);
    EXPECT_EQ(P::state.get(c, p), P::ST_OPENING);
    // 130 pixels to the corner: 256 - (130 + 255 x 130) / 200 = 90, then
    // 256 - (256 x 131) / 200 = 89 at the corner for the remaining 70.
    expect_line(634, 23, LEFT, BOTTOM - 130, LEFT, BOTTOM, 255, 90);
    expect_line(635, 3, LEFT, BOTTOM, LEFT, BOTTOM + 70, 89, 0);
    EXPECT_FALSE(line(636).shown);
    EXPECT_FALSE(line(637).shown);
    speeds.push_back(P::speed.get(c, p));
    update(p);  // 130 + 114 > 148: round the top-left corner, the rest carried on
    EXPECT_EQ(P::state.get(c, p), P::ST_OPEN);
    EXPECT_EQ(P::x.get(c, p), LEFT + 96);
    EXPECT_EQ(P::y.get(c, p), TOP);
    EXPECT_EQ(P::edge.get(c, p), 3);
    EXPECT_EQ(P::corners.get(c, p), 1);
    for (int f = 0; f < 8; f++) speeds.push_back(P::speed.get(c, p)), update(p);
    EXPECT_EQ(speeds, std::vector<int>({130, 114, 98, 82, 66, 50, 34, 18, 2, 2}));
}

TEST_F(CockpitMonitorTest, WithThreeViewsOpenTheFlyInStartsFurtherOut) {
    for (u32 i = 0; i < 3; i++) wr8(c, w + i, (u8)(i + 1));
    run(S.CPT_OpenMonitor, {0, 1, 1});
    u32 p = panel(0, 0);
    // Each head starts 256 pixels out on the far side of its edge.
    const s16 start[4][2] = {{LEFT, BOTTOM + 256}, {RIGHT, TOP - 256}, {RIGHT + 256, BOTTOM}, {LEFT - 256, TOP}};
    for (u32 k = 0; k < 4; k++) {
        update(panel(0, k));
        EXPECT_EQ(P::x.get(c, panel(0, k)), start[k][0]) << "edge " << k;
        EXPECT_EQ(P::y.get(c, panel(0, k)), start[k][1]) << "edge " << k;
    }
    update(p);
    // 126 pixels below the window: the whole trail is one line on the panel's layer.
    expect_line(634, 23, LEFT, BOTTOM + 126, LEFT, BOTTOM + 326, 255, 0);
    for (u32 n = 635; n < 638; n++) EXPECT_FALSE(line(n).shown);
    update(p);
    EXPECT_GT(P::y.get(c, p), BOTTOM);
    update(p);  // in at the third move: 130 + 114 + 98 > 256
    EXPECT_LT(P::y.get(c, p), BOTTOM);
}

TEST_F(CockpitMonitorTest, TheHeadCarriesItsOvershootRoundACorner) {
    struct Case {
        u8 edge, corners;
        s16 x, y;
        u8 edge_after, corners_after;
        s16 x_after, y_after;
    };
    const Case cases[] = {
        {0, 0, LEFT, TOP + 10, 3, 1, LEFT + 10, TOP},            // up the left edge
        {1, 1, RIGHT, BOTTOM - 8, 2, 2, RIGHT - 12, BOTTOM},     // down the right edge
        {2, 2, LEFT + 5, BOTTOM, 0, 2, LEFT, BOTTOM - 15},       // along the bottom
        {3, 0, RIGHT - 4, TOP, 1, 1, RIGHT, TOP + 16},           // along the top
        {6, 0, RIGHT - 4, TOP, 1, 1, RIGHT, TOP + 16},           // any edge above 3 is the top
        {0, 0, LEFT, TOP + 100, 0, 0, LEFT, TOP + 80},           // no corner
    };
    u32 p = 0x1C96000;
    for (const Case& k : cases) {
        P::left.set(c, p, LEFT), P::top.set(c, p, TOP), P::right.set(c, p, RIGHT), P::bottom.set(c, p, BOTTOM);
        P::edge.set(c, p, k.edge), P::corners.set(c, p, k.corners), P::speed.set(c, p, 20);
        P::x.set(c, p, k.x), P::y.set(c, p, k.y);
        run(S.CPT_MoveMonitorPanel, {p});
        SCOPED_TRACE((int)k.edge);
        EXPECT_EQ(P::edge.get(c, p), k.edge_after);
        EXPECT_EQ(P::corners.get(c, p), k.corners_after);
        EXPECT_EQ(P::x.get(c, p), k.x_after);
        EXPECT_EQ(P::y.get(c, p), k.y_after);
    }
}

// Head alpha 255, trail 64, the head 10 pixels past the corner: 256 - 2560 /
// 64 = 216 at the corner, and the next line starts at 256 - 256 x 11 / 64 = 212,
// back along the edge the head came by, on each of the four edges.
TEST_F(CockpitMonitorTest, TheTrailFadesAlongThePathTheHeadCame) {
    struct Case {
        u8 edge;
        s16 x, y;              // the head
        s16 cx, cy, ex, ey;    // the corner behind it, the trail's end
    };
    const Case cases[] = {
        {3, LEFT + 10, TOP, LEFT, TOP, LEFT, TOP + 54},                   // from the left edge
        {0, LEFT, BOTTOM - 10, LEFT, BOTTOM, LEFT + 54, BOTTOM},          // from the bottom
        {1, RIGHT, TOP + 10, RIGHT, TOP, RIGHT - 54, TOP},                // from the top
        {2, RIGHT - 10, BOTTOM, RIGHT, BOTTOM, RIGHT, BOTTOM - 54},       // from the right edge
    };
    u32 p = 0x1C96000;
    for (const Case& k : cases) {
        SCOPED_TRACE((int)k.edge);
        P::left.set(c, p, LEFT), P::top.set(c, p, TOP), P::right.set(c, p, RIGHT), P::bottom.set(c, p, BOTTOM);
        P::edge.set(c, p, k.edge), P::corners.set(c, p, 2), P::x.set(c, p, k.x), P::y.set(c, p, k.y);
        P::alpha.set(c, p, 255), P::trailLen.set(c, p, 64), P::prim.set(c, p, 700), P::layer.set(c, p, 0x0105);
        run(S.CPT_DrawMonitorPanel, {p});
        expect_line(700, 5, k.x, k.y, k.cx, k.cy, 255, 216);
        expect_line(701, 5, k.cx, k.cy, k.ex, k.ey, 212, 0);
        EXPECT_FALSE(line(702).shown);
        EXPECT_FALSE(line(703).shown);
    }
}

TEST_F(CockpitMonitorTest, AFadingPanelDimsBy16AndIsRemovedAfterward) {
    run(S.CPT_OpenMonitor, {0, 1, 0});
    u32 p = panel(0, 2);
    update(p);
    P::alpha.set(c, p, 63);
    run(S.CPT_CloseMonitorPanel, {p, 0x101});  // the low byte counts
    EXPECT_EQ(P::state.get(c, p), P::ST_FADING);
    std::vector<int> drawn;
    for (int f = 0; f < 4; f++) update(p), drawn.push_back(line(642).a0);
    EXPECT_EQ(drawn, std::vector<int>({63, 47, 31, 15}));
    EXPECT_EQ(P::state.get(c, p), P::ST_REMOVING);
    EXPECT_EQ(linked.count(642), 1u);
    update(p);
    EXPECT_EQ(P::state.get(c, p), P::ST_REMOVED);
    for (s32 n = 642; n < 646; n++) EXPECT_EQ(linked.count(n), 0u);
    run(S.CPT_CloseMonitorPanel, {p, 0x100});
    EXPECT_EQ(P::state.get(c, p), P::ST_REMOVING);
}

// The fall-off divides by the trail length, which is also the length left
// to draw: a length of 0 hides the four lines and divides nothing.
TEST_F(CockpitMonitorTest, AZeroTrailLengthDrawsNothing) {
    u32 p = 0x1C96000;
    P::left.set(c, p, LEFT), P::top.set(c, p, TOP), P::right.set(c, p, RIGHT), P::bottom.set(c, p, BOTTOM);
    P::edge.set(c, p, 3), P::corners.set(c, p, 2), P::x.set(c, p, LEFT + 10), P::y.set(c, p, TOP);
    P::alpha.set(c, p, 255), P::trailLen.set(c, p, 0), P::prim.set(c, p, 700);
    for (s32 n = 700; n < 704; n++) wr16(c, prim(n) + 8, 0x8985);
    run(S.CPT_DrawMonitorPanel, {p});
    for (u32 n = 700; n < 704; n++) EXPECT_FALSE(line(n).shown) << n;
}

}  // namespace

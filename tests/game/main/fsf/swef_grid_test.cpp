// The switch effect's cut grid: edge access, the random circuit over every
// open edge, the cutters running it, presets and layouts out of range.
#include <set>

#include "support/game/main/fsf/fsf_fixture.h"
#include "runtime/ee/cpu.h"
#include "support/tools/stderr_capture.h"

namespace {
constexpr u32 PARAM = 0x790000, PRESET_H = 0x790100, PRESET_V = 0x790140, PRESET_START = 0x790180;
constexpr u32 SEED = 0x437DD0;
}  // namespace

class GridTest : public FsfFixture {
protected:
    void layout(u8 w, u8 h, u8 preset = 0) { put(PARAM, {w, h, preset, 1}); }
    s32 edge(s32 x, s32 y, s32 d) { return call<s32>(c, 0, addr_of::SWEF_SwGetEdge, x, y, d); }
    s32 w() { return SWEF_GridW.get(c); }
    s32 h() { return SWEF_GridH.get(c); }
    s32 n() { return SWEF_PieceCount.get(c); }
    void move(s32& x, s32& y, s32 d) { x += d == 1 ? 1 : d == 3 ? -1 : 0, y += d == 2 ? 1 : d == 4 ? -1 : 0; }

    // Every circuit edge as (x, y, travel direction) from its start vertex.
    struct E {
        s32 x, y, d;
        bool operator<(const E& o) const { return std::tie(x, y, d) < std::tie(o.x, o.y, o.d); }
    };
    std::set<E> circuit_edges() {
        std::set<E> out;
        for (s32 y = 0; y <= h(); y++)
            for (s32 x = 0; x <= w(); x++)
                for (s32 d : {1, 2}) {
                    s32 v = edge(x, y, d);
                    if (v == -2 || v == 0) continue;
                    s32 code = v & 0xF;
                    EXPECT_TRUE(code == d || code == d + 2) << x << "," << y << " d" << d << " v" << v;
                    s32 sx = x, sy = y;
                    if (code != d) move(sx, sy, d);
                    out.insert({sx, sy, code});
                }
        return out;
    }
};

TEST_F(GridTest, EdgeAccessOffTheGridAndBadDirections) {
    layout(4, 3);
    call(c, 0, addr_of::SWEF_SwMakeGrid, PARAM);
    EXPECT_EQ(edge(4, 0, 1), -2);
    EXPECT_EQ(edge(0, 1, 3), -2);
    EXPECT_EQ(edge(1, 3, 2), -2);
    EXPECT_EQ(edge(1, 0, 4), -2);
    EXPECT_EQ(edge(1, 1, 0), -3);
    EXPECT_EQ(edge(1, 1, 5), -3);
    // The same edge seen from both of its ends.
    EXPECT_EQ(edge(1, 1, 1), edge(2, 1, 3));
    EXPECT_EQ(edge(1, 1, 2), edge(1, 2, 4));
    call(c, 0, addr_of::SWEF_SwSetEdge, 1, 1, 1, 0x35u);
    EXPECT_EQ(edge(2, 1, 3), 0x35);
    call(c, 0, addr_of::SWEF_SwOrEdge, 2, 1, 3, 0x40u);
    EXPECT_EQ(edge(1, 1, 1), 0x75);
    call(c, 0, addr_of::SWEF_SwSetEdge, 1, 1, 6, 0x11u);  // no such direction: nothing
    EXPECT_EQ(edge(1, 1, 1), 0x75);
    // Once built, no vertex has an open edge left.
    for (s32 y = 0; y <= 3; y++)
        for (s32 x = 0; x <= 4; x++)
            EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_SwHasFreeEdge, x, y), 0)
                << x << "," << y << " r" << edge(x, y, 1) << " d" << edge(x, y, 2) << " l" << edge(x, y, 3) << " u"
                << edge(x, y, 4);
    call(c, 0, addr_of::SWEF_SwSetEdge, 4, 3, 4, 0xFFu);
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_SwHasFreeEdge, 4, 3), 1);
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_SwHasFreeEdge, 4, 2), 1);
}

// For every layout the game can use and several seeds, the random circuit
// runs once over 2N edges and its links close it; the cutters then cut
// every edge in N frames and every piece is listed once.
TEST_F(GridTest, RandomCircuitsVisitEveryEdgeAndTheCuttersCloseEveryPiece) {
    struct L { u8 w, h; };
    for (L l : {L{2, 1}, L{2, 2}, L{4, 3}, L{6, 4}, L{8, 5}, L{8, 6}})
        for (u32 seed : {1u, 0x1234567u, 0xDEADBEEFu}) {
            SCOPED_TRACE(testing::Message() << (int)l.w << "x" << (int)l.h << " seed " << seed);
            wr32(c, SEED, seed);
            layout(l.w, l.h);
            call(c, 0, addr_of::SWEF_SwMakeGrid, PARAM);
            ASSERT_EQ(n(), l.w * l.h);
            std::set<E> edges = circuit_edges();
            ASSERT_EQ(edges.size(), 2u * n());
            // Follow the links from one edge: every edge once, back to the start.
            E e = *edges.begin();
            std::set<E> seen;
            for (u32 i = 0; i < edges.size(); i++) {
                ASSERT_TRUE(edges.count(e));
                ASSERT_TRUE(seen.insert(e).second);
                s32 x = e.x, y = e.y;
                s32 link = (edge(x, y, e.d) >> 4) & 0xF;
                move(x, y, e.d);
                e = {x, y, link};
            }
            EXPECT_EQ(e.x, edges.begin()->x);
            EXPECT_EQ(e.y, edges.begin()->y);
            EXPECT_EQ(e.d, edges.begin()->d);

            call(c, 0, addr_of::SWEF_SwStartCutters, PARAM);
            EXPECT_EQ(SWEF_SegCount.get(c), 2);
            for (u32 i = 0; i < 48; i++) st<u8>(c, SWEF_ENCLOSE_LIST + i, 0xFF);
            SWEF_EnclosedCount.set(c, 0);
            for (s32 f = 0; f < n(); f++) call(c, 0, addr_of::SWEF_SwStepCutters, 0u);
            EXPECT_EQ(SWEF_SegCount.get(c), 2 * n());
            EXPECT_EQ(SWEF_EnclosedCount.get(c), n());
            std::set<u8> listed;
            for (s32 i = 0; i < n(); i++) listed.insert(ld<u8>(c, SWEF_ENCLOSE_LIST + (u32)i));
            EXPECT_EQ(listed.size(), (size_t)n());
            EXPECT_LT(*listed.rbegin(), n());
            for (const E& ed : edges) EXPECT_EQ(edge(ed.x, ed.y, ed.d) & 0xF, 0);
            // Stepping on over cut edges changes nothing.
            call(c, 0, addr_of::SWEF_SwStepCutters, 0u);
            EXPECT_EQ(SWEF_EnclosedCount.get(c), n());
            EXPECT_EQ(SWEF_SegCount.get(c), 2 * n());
        }
}

TEST_F(GridTest, CellSizesAndSegmentsOfTheFullGrid) {
    wr32(c, SEED, 99);
    layout(8, 6);
    call(c, 0, addr_of::SWEF_SwMakeGrid, PARAM);
    EXPECT_EQ(SWEF_CellW.get(c), 64);
    EXPECT_EQ(SWEF_CellH.get(c), 75);
    call(c, 0, addr_of::SWEF_SwStartCutters, PARAM);
    // Segment 0 is cutter 0's first edge: one cell long, on grid vertices.
    float x0 = ld<float>(c, SWEF_SEG_X), x1 = ld<float>(c, SWEF_SEG_X + 4);
    float y0 = ld<float>(c, SWEF_SEG_Y), y1 = ld<float>(c, SWEF_SEG_Y + 4);
    EXPECT_EQ(std::fabs(x1 - x0) + std::fabs(y1 - y0) == 64.0f || std::fabs(x1 - x0) + std::fabs(y1 - y0) == 75.0f,
              true);
    EXPECT_EQ(std::fmod(x0, 64.0f), 0.0f);
    EXPECT_EQ(std::fmod(y0, 75.0f), 0.0f);
    EXPECT_EQ(ld<float>(c, SWEF_SEG_Z + 12), 65535.0f);
    // Cutter 1 stands N edges on: its first edge is still uncut.
    s32 x = ld<s32>(c, SWEF_CUTTER1 + 8), y = ld<s32>(c, SWEF_CUTTER1 + 12), d = ld<s32>(c, SWEF_CUTTER1 + 16);
    EXPECT_NE(edge(x, y, d) & 0xF, 0);
}

// A preset's grids are copied as they stand and the cutters start where
// the preset puts them, each passing its first edge.
TEST_F(GridTest, PresetGridsAndCutterStarts) {
    // The outline of cell 0 of a 2 x 1 grid: right, down, left, up.
    std::vector<u8> hg(63, 0), vg(63, 0);
    hg[0] = 0x21;
    vg[1] = 0x32;
    hg[9] = 0x43;
    vg[0] = 0x14;
    for (u32 i = 0; i < 63; i++) wr8(c, PRESET_H + i, hg[i]), wr8(c, PRESET_V + i, vg[i]);
    put(PRESET_START, {0, 0, 4, 1, 1, 1, 2, 3});
    put_words(SWEF_GRID_PRESETS + 12, {PRESET_H, PRESET_V, PRESET_START});
    layout(2, 1, 2);
    call(c, 0, addr_of::SWEF_SwMakeGrid, PARAM);
    EXPECT_EQ(edge(0, 0, 1), 0x21);
    EXPECT_EQ(edge(1, 0, 2), 0x32);
    call(c, 0, addr_of::SWEF_SwStartCutters, PARAM);
    EXPECT_EQ(edge(0, 0, 1), 0x20);
    EXPECT_EQ(edge(1, 1, 3), 0x40);
    EXPECT_EQ(ld<s32>(c, SWEF_CUTTER0), 1);
    EXPECT_EQ(ld<s32>(c, SWEF_CUTTER0 + 4), 0);
    EXPECT_EQ(ld<s32>(c, SWEF_CUTTER0 + 20), 2);
    EXPECT_EQ(ld<s32>(c, SWEF_CUTTER1), 0);
    EXPECT_EQ(ld<s32>(c, SWEF_CUTTER1 + 4), 1);
    EXPECT_EQ(ld<s32>(c, SWEF_CUTTER1 + 20), 4);
    // One more step cuts the last two edges: cell 0 closes; cell 1, whose
    // shared edge is the one cut, closes with it.
    for (u32 i = 0; i < 48; i++) st<u8>(c, SWEF_ENCLOSE_LIST + i, 0xFF);
    SWEF_EnclosedCount.set(c, 0);
    call(c, 0, addr_of::SWEF_SwStepCutters, 0u);
    EXPECT_EQ(SWEF_EnclosedCount.get(c), 2);
    EXPECT_EQ(ld<u8>(c, SWEF_ENCLOSE_LIST), 0);
    EXPECT_EQ(ld<u8>(c, SWEF_ENCLOSE_LIST + 1), 1);
}

// Layouts outside the grid's limits are brought inside them and logged;
// unclamped, W or H 0 divides by zero and W above 8 or H above 6 writes
// past the edge grids.
TEST_F(GridTest, LayoutsOutsideTheLimitsAreClampedAndLogged) {
    struct Case { u8 w, h; s32 ew, eh; bool logged; };
    const Case cases[] = {{0, 3, 2, 3, true}, {2, 0, 2, 1, true}, {3, 2, 4, 2, true},
                          {9, 2, 8, 2, true}, {8, 7, 8, 6, true}, {6, 4, 6, 4, false}};
    int verbose = rt_verbose;
    rt_verbose = 1;
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << (int)k.w << "x" << (int)k.h);
        layout(k.w, k.h);
        StderrCapture err;
        call(c, 0, addr_of::SWEF_SwMakeGrid, PARAM);
        std::string log = err.text();
        EXPECT_EQ(w(), k.ew);
        EXPECT_EQ(h(), k.eh);
        EXPECT_EQ(n(), k.ew * k.eh);
        EXPECT_EQ(log.find("outside the grid") != std::string::npos, k.logged) << log;
        EXPECT_EQ(circuit_edges().size(), 2u * n());
    }
    rt_verbose = verbose;
}

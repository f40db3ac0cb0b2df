// The map screens' code against plain host code in the same run.
//
// The monitor panels: one frame of CPT_UpdateMonitorPanel on the four
// panels of each of five open monitor windows (their heads circling the
// windows, their trails drawn as line prims of the 3-D layer's prim pool),
// against a host loop doing the same moves, corner turns, trail walks and
// alpha fall-offs on host structs.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/fmap/map_screens/map_screen_records.h"
#include "game/main/b3d/b3d.h"
#include "support/map_screen_bench.h"

namespace monitor_bench {

using P = CPT_MonitorPanel;
constexpr int MONITORS = 5, PANELS = 4, WARM_FRAMES = 50;
// Also the length of the host prim vector, so a prim index read from a guest panel can index it
// unchanged.
constexpr s32 PRIM_COUNT = 1833;

// Five monitor windows open without animation, their panels set up.
class MonitorMachine : public MapScreenBench {
public:
    // The empty body lets the class be created without a test runner, so init() and done() have to
    // call SetUp and TearDown themselves.
    void TestBody() override {}
    void init() {
        SetUp();
        make_cockpit();
        B3D_PrimPool.set(c, PRIMS);
        B3D_PrimCount.set(c, PRIM_COUNT);
        for (u32 i = 0; i < 8; i++) wr32(c, at(S.CPT_PanelLayerTbl) + 4 * i, 20 + i);
        for (u32 p = 0; p < 9; p++) {
            wr16(c, at(S.CPT_MonitorXTbl) + 2 * p, (u16)(20 + 36 * p));
            wr16(c, at(S.CPT_MonitorYTbl) + 2 * p, (u16)(10 + 30 * p));
        }
        put(at(S.CPT_PanelColorTbl), {0, 1, 0, 1});
        put(at(S.CPT_PanelEdgeTbl), {0, 1, 2, 3});
        wr16(c, at(S.CPT_TrailLenTbl), 120);
        wr16(c, at(S.CPT_TrailLenTbl) + 2, 260);
        for (const Off* t : {&S.CPT_PanelRedTbl, &S.CPT_PanelGreenTbl, &S.CPT_PanelBlueTbl, &S.CPT_PanelPriorityTbl,
                             &S.CPT_PanelBlendTbl})
            put(at(*t), {1, 2});
        update = at(S.CPT_UpdateMonitorPanel);
        for (s32 s = 0; s < MONITORS; s++) call(c, 0, at(S.CPT_OpenMonitor), s, 2 * s, 0);
        frame();  // the set-up frame
    }
    u32 panel(int s, int k) const { return slot_rec(s) + CPT_SlotRec::panels + P::SIZE * (u32)k; }
    void frame() {
        for (int s = 0; s < MONITORS; s++)
            for (int k = 0; k < PANELS; k++) call(c, 0, update, panel(s, k));
    }
    void done() { TearDown(); }
    EeCtx* ctx_of() { return c; }
    u32 update = 0;
};

// The same panels and prims on host structs.
struct HostLine {
    u16 flags = 0;
    u8 layer = 0, a0 = 0, a1 = 0;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool operator==(const HostLine&) const = default;
};
// host_of fills this by position, so the member order must match its initialiser list.
struct HostPanel {
    // edge is the side the head is on: 0 left going up, 3 top going right, 1 right going down, 2
    // bottom going left. move() counts turns in corners, up to 2.
    u8 state, edge, speed, corners;
    s16 x, y, left, top, right, bottom, len, alpha;
    u8 layer;
    int prim;
};
struct Point {
    int x, y;
};

struct HostMonitors {
    std::vector<HostPanel> panels;
    std::vector<HostLine> prims = std::vector<HostLine>(PRIM_COUNT);

    // Steps d against the head's travel: on edge 0 the head goes up, so its trail lies at larger
    // y.
    static Point back(Point p, int edge, int d) {
        switch (edge) {
        case 0: return {p.x, p.y + d};
        case 1: return {p.x, p.y - d};
        case 2: return {p.x + d, p.y};
        default: return {p.x - d, p.y};
        }
    }
    // Inverts the turn order of move(), which is 0, 3, 1, 2 and back to 0: a head on edge 3 came
    // from edge 0.
    static int behind(int edge) { return edge == 0 ? 2 : edge == 1 ? 3 : edge == 2 ? 1 : 0; }
    // Overshoot at a corner is carried onto the next edge. With top 10, y 11 and speed 4 on edge
    // 0, y becomes 7, x gains 3, y returns to 10 and edge becomes 3. The new coordinate must be
    // worked out before the old one is clamped. Landing exactly on the corner does not turn yet.
    static void move(HostPanel& p) {
        int e0 = p.edge, s = p.speed;
        switch (e0) {
        case 0:
            p.y = (s16)(p.y - s);
            if (p.y < p.top) p.x = (s16)(p.x + p.top - p.y), p.y = p.top, p.edge = 3;
            break;
        case 1:
            p.y = (s16)(p.y + s);
            if (p.y > p.bottom) p.x = (s16)(p.x - (p.y - p.bottom)), p.y = p.bottom, p.edge = 2;
            break;
        case 2:
            p.x = (s16)(p.x - s);
            if (p.x < p.left) p.y = (s16)(p.y - (p.left - p.x)), p.x = p.left, p.edge = 0;
            break;
        default:
            p.x = (s16)(p.x + s);
            if (p.x > p.right) p.y = (s16)(p.y + p.x - p.right), p.x = p.right, p.edge = 1;
            break;
        }
        if (p.corners <= 1 && p.edge != e0) p.corners++;
    }
    void line(HostLine& l, u8 layer, Point a, Point b, int a0, int a1) {
        l.flags |= 1, l.layer = layer;
        l.x0 = (float)a.x, l.y0 = (float)a.y, l.x1 = (float)b.x, l.y1 = (float)b.y;
        l.a0 = (u8)a0, l.a1 = (u8)a1;
    }
    // Walks back from the head, one prim per straight piece: rem is the length still to draw, a
    // the alpha at the current point, and bends the turns the trail may still follow.
    void draw(const HostPanel& p) {
        int rem = p.len, a = p.alpha, edge = p.edge, bends = p.corners;
        Point at{p.x, p.y};
        auto clamp = [](int v) { return v > -1 ? v : 0; };
        for (int j = 0; j < 4; j++) {
            HostLine& l = prims[(size_t)(p.prim + j)];
            if (rem == 0) {
                // Hides a prim the trail no longer needs, which would otherwise show an earlier
                // frame's line.
                l.flags &= (u16)~1u;
                continue;
            }
            int d = edge == 0 ? p.bottom - at.y : edge == 1 ? at.y - p.top : edge == 2 ? p.right - at.x : at.x - p.left;
            // While turns are left, a head right on a corner (d 0) still gets a zero-length line
            // and goes round; with none left it does not.
            bool corner = bends != 0 ? d < rem : d > 0 && d < rem;
            if (!corner) {
                line(l, p.layer, at, back(at, edge, rem), a, 0);
                rem = 0, a = 0;
                continue;
            }
            Point to = back(at, edge, d);
            // With len 120, alpha 63 and d 29 this line ends at 63 + 1 - 1856 / 120 = 49, while
            // the d + 1 below starts the next at 48. len is not zero here, since rem starts as len
            // and zero was caught above.
            line(l, p.layer, at, to, a, clamp(a + 1 - (d + p.alpha * d) / p.len));
            rem -= d;
            a = clamp(a + 1 - ((p.alpha + 1) * (d + 1)) / p.len);
            if (bends != 0) {
                bends--;
                at = to, edge = behind(edge);
                continue;
            }
            // With no turn left, the rest is one piece on layer 3, with no further corner test.
            // The ++j uses up the next prim, so the loop does not then hide it.
            if (j < 3) line(prims[(size_t)(p.prim + ++j)], 3, to, back(to, edge, rem), a, 0);
            rem = 0, a = 0;
            at = to, edge = behind(edge);
        }
    }
    void frame() {
        for (HostPanel& p : panels) {
            if (p.state != P::ST_OPEN) continue;
            // A speed of 34 goes to 18, then 2, and stays there. Speed and alpha drop before move
            // and draw, which use the new values.
            if (p.speed > 2) p.speed = (u8)(p.speed - 16);
            if (p.alpha > 63) p.alpha = (s16)(p.alpha - 8);
            move(p);
            draw(p);
        }
    }
};

HostLine guest_line(EeCtx* c, s32 n) {
    u32 q = B3D_PrimPool.get(c) + B3D_PRIM_SIZE * (u32)n;
    HostLine l;
    l.flags = (u16)(B3D2DPrim::flags.get(c, q) & 1), l.layer = (u8)B3D2DPrim::camera.get(c, q);
    l.a0 = rd8(c, q + 27), l.a1 = rd8(c, q + 31);
    l.x0 = B3D2DLine::px.get(c, q, 0), l.x1 = B3D2DLine::px.get(c, q, 1);
    l.y0 = B3D2DLine::py.get(c, q, 0), l.y1 = B3D2DLine::py.get(c, q, 1);
    return l;
}

// The host panels as the guest set-up left them.
HostMonitors host_of(MonitorMachine& m) {
    HostMonitors h;
    EeCtx* c = m.ctx_of();
    for (int s = 0; s < MONITORS; s++)
        for (int k = 0; k < PANELS; k++) {
            u32 p = m.panel(s, k);
            h.panels.push_back(HostPanel{P::state.get(c, p), P::edge.get(c, p), P::speed.get(c, p),
                                         P::corners.get(c, p), P::x.get(c, p), P::y.get(c, p), P::left.get(c, p),
                                         P::top.get(c, p), P::right.get(c, p), P::bottom.get(c, p),
                                         P::trailLen.get(c, p), P::alpha.get(c, p), (u8)P::layer.get(c, p),
                                         (int)P::prim.get(c, p)});
            // The prims are copied too, because hidden lines keep their old coordinates and the
            // later comparison includes them.
            for (int j = 0; j < 4; j++) h.prims[(size_t)(h.panels.back().prim + j)] = guest_line(c, h.panels.back().prim + j);
        }
    return h;
}
void BM_MonitorPanels(benchmark::State& state) {
    auto m = std::make_unique<MonitorMachine>();
    m->init();
    HostMonitors host = host_of(*m);
    // Both sides circle and draw alike.
    for (int f = 0; f < WARM_FRAMES; f++) m->frame(), host.frame();
    for (const HostPanel& p : host.panels)
        for (int j = 0; j < 4; j++) {
            HostLine g = guest_line(m->ctx_of(), p.prim + j), h = host.prims[(size_t)(p.prim + j)];
            h.flags &= 1;
            // The library then skips the timed loop, so no time is reported for work that differs;
            // done() still runs.
            if (!(g == h)) state.SkipWithError("the host loop draws other lines");
        }
    for (auto _ : state) m->frame();
    m->done();
}
BENCHMARK(BM_MonitorPanels);

void BM_HostMonitorPanels(benchmark::State& state) {
    auto m = std::make_unique<MonitorMachine>();
    m->init();
    HostMonitors host = host_of(*m);
    // The guest can go before timing starts, as host holds only copies.
    m->done();
    for (auto _ : state) {
        host.frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HostMonitorPanels);
// goal: BM_MonitorPanels within 3x of BM_HostMonitorPanels

}  // namespace monitor_bench

// The map screens' code against plain host code in the same run.
//
// The cockpit's effect callback: one frame of CPT_EffectModelAnimeCallback
// over an effect record of 20 entries (every kind: up- and at-axis
// stretches, U and V scrolls, alphas and stepped scrolls, on key-frame
// cycles of three to five keys), with the 3-D layer's node matrices, scale,
// texture offsets and alphas kept by small host functions on guest memory,
// against a host loop doing the same key steps, interpolations, matrix
// stretches, scroll differences and alphas on host structs.
//
// The monitor panels: one frame of CPT_UpdateMonitorPanel on the four
// panels of each of five open monitor windows (their heads circling the
// windows, their trails drawn as line prims of the 3-D layer's prim pool),
// against a host loop doing the same moves, corner turns, trail walks and
// alpha fall-offs on host structs. Measured earlier at about 2.5x on a quiet
// machine, 2.7-3.1x on a loaded one (3.7x before the draw loop's helpers
// were inlined): the draw body is about three fifths of the guest time (its
// two divisions per corner about a tenth), the four prim look-ups through
// the 3-D layer and the calls to the update, move and draw entries by
// address most of the rest.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "game/dll_main_calls.h"
#include "game/fmap/map_screens/map_screen_records.h"
#include "game/main/b3d/b3d.h"
#include "support/game/fmap/map_screens/map_screen_fixture.h"

namespace {

using E = CPT_EffectEntry;

constexpr u32 ENTRIES = 20, NODES = ENTRIES;
constexpr s32 MODEL = 40;
// Entry i: its kind, and the key cycle it plays (three to five keys).
constexpr s8 KINDS[ENTRIES] = {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 0, 2, 4};
constexpr std::array<s32, 5> CYCLES[3] = {{0, 60, 120, -1, -1}, {0, 30, 90, 120, -1}, {0, 20, 50, 100, 120}};
u32 cycle_of(u32 i) { return i % 3; }
u32 cycle_len(u32 q) { return CYCLES[q][3] == -1 ? 3 : CYCLES[q][4] == -1 ? 4 : 5; }
s32 int_value(u32 i, u32 k) { return 100 + 37 * (s32)((i + k) % 4); }
float float_value(u32 i, u32 k) { return 0.125f * (float)((i + 3 * k) % 5); }
bool float_kind(s8 kind) { return kind == 2 || kind == 3 || kind == 5; }

// Node matrices, texture offsets and alphas of the 3-D layer's model, kept
// in guest memory by host functions at the 3-D layer's entries.
constexpr u32 NODE_MATRICES = 0x1E90000, NODE_UV = 0x1E91000, NODE_ALPHA = 0x1E92000;
// (All of it lies in RAM: host views of the guest bytes, as the 3-D layer keeps them.)
void get_matrix(EeCtx* c) {
    std::memcpy(rt_ptr(arg(c, 2)), rt_ptr(NODE_MATRICES + 64 * arg(c, 1)), 64);
}
void set_matrix(EeCtx* c) {
    std::memcpy(rt_ptr(NODE_MATRICES + 64 * arg(c, 1)), rt_ptr(arg(c, 2)), 64);
}
void scale_object(EeCtx* c) {
    float m[12], v[3];
    u8 *mp = rt_ptr(arg(c, 0)), *vp = rt_ptr(arg(c, 1));
    std::memcpy(m, mp, sizeof m);
    std::memcpy(v, vp, sizeof v);
    for (u32 r = 0; r < 3; r++)
        for (u32 k = 0; k < 3; k++) m[4 * r + k] = fpu_mul(m[4 * r + k], v[r]);
    std::memcpy(mp, m, sizeof m);
    ret(c, 1);
}

void transform_uv(EeCtx* c) {
    u8* p = rt_ptr(NODE_UV + 8 * arg(c, 1));
    float uv[2];
    std::memcpy(uv, p, 8);
    uv[0] = fpu_add(uv[0], farg(c, 0)), uv[1] = fpu_add(uv[1], farg(c, 1));
    std::memcpy(p, uv, 8);
    ret(c, 1);
}
void set_alpha(EeCtx* c) {
    *rt_ptr(NODE_ALPHA + arg(c, 2)) = arg<u8>(c, 0);
    ret(c, 1);
}

class EffectMachine : public MapScreenFixture {
    std::vector<FuncTabEntry> table;

public:
    static constexpr u32 REC = 0x1E80000, ARRAYS = 0x1E84000;
    void TestBody() override {}
    void init() {
        SetUp();
        b3d_fakes();
        for (u32 k = 0; k < 6; k++) wr32(c, at(S.CPT_EffectKindTbl) + 4 * k, fn(kind_case(k)));
        dll_main_calls.B3D_ModelGetMatrix = Callee(get_matrix);
        dll_main_calls.B3D_ModelSetMatrix = Callee(set_matrix);
        dll_main_calls.B3D_ScaleObject = Callee(scale_object);
        // The two entries the callback calls by address are plain functions
        // in a copy of the fixture's table, as the 3-D layer's are in the game's
        // (a fake would log every call).
        const FuncTabEntry* now = rt_functab;
        table.assign(now, now + (int)rt_functab_count);
        for (FuncTabEntry& e : table) {
            if (e.addr == addr_of::B3D_TransformGeometryTextureUV) e.fn = transform_uv;
            if (e.addr == addr_of::B3D_ModelSetMaterialAlpha) e.fn = set_alpha;
        }
        rt_functab = table.data();
        rt_functab_count = (int)table.size();
        for (u32 n = 0; n < NODES; n++) {
            for (u32 k = 0; k < 16; k++) st<float>(c, NODE_MATRICES + 64 * n + 4 * k, (float)((n + k) % 7) * 0.5f);
            put_words(NODE_UV + 8 * n, {0, 0});
        }
        u32 a = ARRAYS;
        for (u32 i = 0; i < ENTRIES; i++) {
            u32 q = cycle_of(i), len = cycle_len(q), e = E::at(REC, i);
            E::node.set(c, e, (s16)i), E::kind.set(c, e, KINDS[i]), E::key.set(c, e, 0);
            E::keys.set(c, e, a);
            for (u32 k = 0; k < len; k++) st<s32>(c, a + 4 * k, CYCLES[q][k]);
            a += 4 * len;
            E::values.set(c, e, a);
            for (u32 k = 0; k < len; k++)
                if (float_kind(KINDS[i])) st<float>(c, a + 4 * k, float_value(i, k));
                else st<s32>(c, a + 4 * k, int_value(i, k));
            a += 4 * len;
            // The saved axis of a stretch, the applied value of a scroll.
            for (u32 k = 0; k < 3; k++) st<float>(c, e + 4 + 4 * k, float_kind(KINDS[i]) ? 0.0f : 1.0f + (float)k);
        }
        put_words(REC, {(u32)MODEL, 0});
        put_words(at(S.CPT_EffectAnimeTbl), {0xFFFFFFFFu, 0, (u32)MODEL, REC});
    }
    void frame() {
        run(S.CPT_EffectModelAnimeCallback, {(u32)MODEL});
        calls.clear();
    }
    static const Off& kind_case(u32 k) {
        const Off* cases[] = {&S.CPT_EffectModelAnimeCallback_case0, &S.CPT_EffectModelAnimeCallback_case1,
                              &S.CPT_EffectModelAnimeCallback_case2, &S.CPT_EffectModelAnimeCallback_case3,
                              &S.CPT_EffectModelAnimeCallback_case4, &S.CPT_EffectModelAnimeCallback_case5};
        return *cases[k];
    }
    float matrix(u32 n, u32 k) { return ld<float>(c, NODE_MATRICES + 64 * n + 4 * k); }
    float uv(u32 n, u32 k) { return ld<float>(c, NODE_UV + 8 * n + 4 * k); }
    u8 alpha(u32 n) { return ld<u8>(c, NODE_ALPHA + n); }
    void done() { TearDown(); }
};

// The same record and model on host structs.
struct HostEntry {
    s16 node;
    s8 key, kind;
    float saved[3];
    const s32* keys;
    const s32* ivals;
    const float* fvals;
};
struct HostEffect {
    std::vector<s32> keys[ENTRIES], ivals[ENTRIES];
    std::vector<float> fvals[ENTRIES];
    HostEntry entries[ENTRIES];
    float matrices[NODES][16], uv[NODES][2] = {};
    u8 alpha[NODES] = {};
    s32 frame = 0;
    HostEffect() {
        for (u32 n = 0; n < NODES; n++)
            for (u32 k = 0; k < 16; k++) matrices[n][k] = (float)((n + k) % 7) * 0.5f;
        for (u32 i = 0; i < ENTRIES; i++) {
            u32 q = cycle_of(i), len = cycle_len(q);
            for (u32 k = 0; k < len; k++) {
                keys[i].push_back(CYCLES[q][k]);
                ivals[i].push_back(int_value(i, k));
                fvals[i].push_back(float_value(i, k));
            }
            HostEntry& e = entries[i];
            e = {(s16)i, 0, KINDS[i], {}, keys[i].data(), ivals[i].data(), fvals[i].data()};
            for (u32 k = 0; k < 3; k++) e.saved[k] = float_kind(KINDS[i]) ? 0.0f : 1.0f + (float)k;
        }
    }
    // The 3-D layer's entries as plain functions the loop may inline: a node's
    // matrix read and write, the scale, the texture offset and the alpha.
    void get_matrix(s16 node, float* m) { std::memcpy(m, matrices[node], 64); }
    void set_matrix(s16 node, const float* m) { std::memcpy(matrices[node], m, 64); }
    static void scale_object(float* m, const float* f) {
        for (u32 r = 0; r < 3; r++)
            for (u32 k = 0; k < 3; k++) m[4 * r + k] = fpu_mul(m[4 * r + k], f[r]);
    }
    void transform_uv(s16 node, float du, float dv) {
        uv[node][0] = fpu_add(uv[node][0], du);
        uv[node][1] = fpu_add(uv[node][1], dv);
    }
    void set_alpha(u8 a, s16 node) { alpha[node] = a; }

    void stretch(HostEntry& e, u32 row, s32 v) {
        float m[16];
        get_matrix(e.node, m);
        for (u32 k = 0; k < 3; k++) m[row + k] = e.saved[k];
        float s = fpu_div((float)v, 100.0f);
        float f[3] = {1.0f, row == 4 ? s : 1.0f, row == 4 ? 1.0f : s};
        scale_object(m, f);
        set_matrix(e.node, m);
    }
    void scroll(HostEntry& e, float f, bool u) {
        float d = fpu_sub(f, e.saved[0]);
        e.saved[0] = f;
        transform_uv(e.node, u ? d : 0.0f, u ? 0.0f : d);
    }
    void step() {
        for (HostEntry& e : entries) {
            s32 t = frame, k = e.key;
            if (e.keys[k] == t) {
                if (t == 120) k = 1, t = 0;
                else k++;
            }
            e.key = (s8)k;
            s32 p = k - 1, tp = e.keys[p], tk = e.keys[k];
            if (float_kind(e.kind)) {
                float f = e.kind == 5 ? e.fvals[p]
                                      : fpu_add(e.fvals[p], fpu_div(fpu_mul(fpu_sub(e.fvals[k], e.fvals[p]), (float)(t - tp)),
                                                                    (float)(tk - tp)));
                scroll(e, f, e.kind != 3);
            } else {
                s32 v = e.ivals[p] + (e.ivals[k] - e.ivals[p]) * (t - tp) / (tk - tp);
                if (e.kind == 4) set_alpha((u8)v, e.node);
                else stretch(e, e.kind == 0 ? 4 : 8, v);
            }
        }
        frame = (frame == 120 ? 0 : frame) + 1;
    }
};

void BM_EffectModelAnimeCallback(benchmark::State& state) {
    auto m = std::make_unique<EffectMachine>();
    m->init();
    HostEffect host;
    // Both sides play the same cycle.
    for (int f = 0; f < 150; f++) m->frame(), host.step();
    for (u32 n = 0; n < NODES; n++) {
        bool same = m->alpha(n) == host.alpha[n] && m->uv(n, 0) == host.uv[n][0] && m->uv(n, 1) == host.uv[n][1];
        for (u32 k = 0; k < 12; k++) same &= m->matrix(n, k) == host.matrices[n][k];
        if (!same) state.SkipWithError("the host loop animates elsewhere");
    }
    for (auto _ : state) m->frame();
    m->done();
}
BENCHMARK(BM_EffectModelAnimeCallback);

void BM_HostEffectModelAnimeCallback(benchmark::State& state) {
    HostEffect host;
    for (auto _ : state) {
        host.step();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HostEffectModelAnimeCallback);
// Measured 2.99x (2.08-4.03x in seven pinned runs, busy machine), the plain loop's matrix, scale, uv
// and alpha steps inlined (184 ns); 2.18x with them out of line (275 ns).
// Met at the median, not in every run.
// goal: BM_EffectModelAnimeCallback within 3x of BM_HostEffectModelAnimeCallback

}  // namespace

namespace monitor_bench {

using P = CPT_MonitorPanel;
constexpr int MONITORS = 5, PANELS = 4, WARM_FRAMES = 50;
constexpr s32 PRIM_COUNT = 1833;

// Five monitor windows open without animation, their panels set up.
class MonitorMachine : public MapScreenFixture {
public:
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
struct HostPanel {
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

    static Point back(Point p, int edge, int d) {
        switch (edge) {
        case 0: return {p.x, p.y + d};
        case 1: return {p.x, p.y - d};
        case 2: return {p.x + d, p.y};
        default: return {p.x - d, p.y};
        }
    }
    static int behind(int edge) { return edge == 0 ? 2 : edge == 1 ? 3 : edge == 2 ? 1 : 0; }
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
    void draw(const HostPanel& p) {
        int rem = p.len, a = p.alpha, edge = p.edge, bends = p.corners;
        Point at{p.x, p.y};
        auto clamp = [](int v) { return v > -1 ? v : 0; };
        for (int j = 0; j < 4; j++) {
            HostLine& l = prims[(size_t)(p.prim + j)];
            if (rem == 0) {
                l.flags &= (u16)~1u;
                continue;
            }
            int d = edge == 0 ? p.bottom - at.y : edge == 1 ? at.y - p.top : edge == 2 ? p.right - at.x : at.x - p.left;
            bool corner = bends != 0 ? d < rem : d > 0 && d < rem;
            if (!corner) {
                line(l, p.layer, at, back(at, edge, rem), a, 0);
                rem = 0, a = 0;
                continue;
            }
            Point to = back(at, edge, d);
            line(l, p.layer, at, to, a, clamp(a + 1 - (d + p.alpha * d) / p.len));
            rem -= d;
            a = clamp(a + 1 - ((p.alpha + 1) * (d + 1)) / p.len);
            if (bends != 0) {
                bends--;
                at = to, edge = behind(edge);
                continue;
            }
            if (j < 3) line(prims[(size_t)(p.prim + ++j)], 3, to, back(to, edge, rem), a, 0);
            rem = 0, a = 0;
            at = to, edge = behind(edge);
        }
    }
    void frame() {
        for (HostPanel& p : panels) {
            if (p.state != P::ST_OPEN) continue;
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
    m->done();
    for (auto _ : state) {
        host.frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HostMonitorPanels);
// Measured 3.09x now (2.36-4.61x in seven pinned runs, busy machine; the plain loop unchanged).
// goal: BM_MonitorPanels within 3x of BM_HostMonitorPanels

}  // namespace monitor_bench

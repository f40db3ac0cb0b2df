// The field engine against plain host code in the same run.
//
// The map data heap: 10,000 steps of allocation, freeing and compaction on
// the map data area through the image's own routines, against the same
// steps of a plain first-fit heap with the same block headers over a host
// array.
//
// The movement correction: 32 moves of FMAP_IdoHosei (object test and
// layer-0 search) over an area of 256 collision triangles in four blocks and
// 32 placed bodies, in guest memory, against a host loop doing the same
// searches, halvings and slides on host arrays of the same triangles and
// bodies. Measured at about 2.3-2.7x on a loaded machine with the two
// interleaved (2.0-2.8x one after the other; it was 3.3-3.7x, and 3.9-4.2x
// before that). The body test looks at four records at a time (kind,
// radius and reach in four lanes, from host bytes): that walk is about a
// fifth of the time, and the rest of each of the ~116 body tests of a pass
// (area and chunk look-ups, the handle resolvers) about a sixth. The
// triangle walk's block look-ups are about a seventh, its rectangle tests
// (eight at a time) about 6%, the in-triangle tests and heights of the
// triangles under the point about an eighth; the rest is the map test's
// and the correction's own work (a sixth) and the vector unit's matrix
// calls (5%).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "support/game/fmap/field/field_fixture.h"
#include "support/game/fmap/field/field_map_fixture.h"
#include "support/game/fmap/field/map_data_builder.h"

namespace {

constexpr u32 AREA = 0x80000, HANDLES = 128;
constexpr int STEPS = 10000;

// One step: allocate `size` bytes, free `handle`, or compact once.
struct Step {
    enum Kind { ALLOC, FREE, PACK } kind;
    s32 arg;
};

// A plain first-fit heap over a host array: the handle table and the
// 12-byte block headers of the map data, as host words.
struct HostHeap {
    std::vector<s32> w = std::vector<s32>(AREA / 4);
    s32* hdr(s32 off) { return &w[HANDLES + (u32)off / 4]; }
    s32 last() const { return (s32)(AREA - 4 * HANDLES - 12); }
    void open() {
        for (u32 n = 0; n < HANDLES; n++) w[n] = -1;
        s32* h = hdr(0);
        h[0] = -1, h[1] = last(), h[2] = -1;
        s32* e = hdr(last());
        e[0] = 0, e[1] = -1, e[2] = (s32)HANDLES;
    }
    s32 alloc(s32 size) {
        s32 need = (size + 15) & ~3;
        for (s32 off = 0; hdr(off)[1] != -1; off = hdr(off)[1]) {
            s32* b = hdr(off);
            if (b[2] != -1) continue;
            s32 room = b[1] - off;
            if (need + 12 < room) {
                s32 split = off + need;
                s32* f = hdr(split);
                f[0] = off, f[1] = b[1], f[2] = -1;
                hdr(b[1])[0] = split;
                b[1] = split;
            } else if (need != room) {
                continue;
            }
            u32 n = 1;
            while (w[n] != -1) n++;
            w[n] = off;
            b[2] = (s32)n;
            return (s32)n;
        }
        return -1;
    }
    void free(s32 n) {
        s32 off = w[(u32)n];
        w[(u32)n] = -1;
        s32* b = hdr(off);
        b[2] = -1;
        if (hdr(b[1])[2] == -1) {
            b[1] = hdr(b[1])[1];
            hdr(b[1])[0] = off;
        }
        if (b[0] != -1 && hdr(b[0])[2] == -1) {
            hdr(b[0])[1] = b[1];
            hdr(b[1])[0] = b[0];
        }
    }
    void pack() {
        for (s32 h = 0; hdr(h)[1] != -1; h = hdr(h)[1]) {
            if (hdr(h)[2] != -1) continue;
            s32 n = hdr(h)[1];
            if (hdr(n)[1] == -1) return;
            s32 s = hdr(n)[1] - n, x = hdr(n)[1], p = hdr(h)[0];
            std::copy(hdr(n), hdr(n) + s / 4, hdr(h));
            hdr(h)[1] = h + s, hdr(h)[0] = p;
            w[(u32)hdr(h)[2]] = h;
            s32* f = hdr(h + s);
            f[0] = h, f[1] = x, f[2] = -1;
            if (hdr(x)[2] == -1) f[1] = hdr(x)[1];
            hdr(f[1])[0] = h + s;
            return;
        }
    }
};

// The steps, made once by running them on the host heap: a mix of small
// and large requests, frees of live chunks and compactions.
const std::vector<Step>& steps() {
    static const std::vector<Step> s = [] {
        std::vector<Step> out;
        HostHeap h;
        h.open();
        std::vector<s32> live;
        std::mt19937 rng(54);
        while (out.size() < (size_t)STEPS) {
            u32 roll = rng() % 10;
            if (roll < 5 && live.size() < 100) {
                s32 size = (s32)(rng() % 8 == 0 ? rng() % 12000 : rng() % 600);
                s32 n = h.alloc(size);
                if (n < 0) continue;
                live.push_back(n);
                out.push_back({Step::ALLOC, size});
            } else if (roll < 8 && !live.empty()) {
                size_t i = rng() % live.size();
                out.push_back({Step::FREE, live[i]});
                h.free(live[i]);
                live.erase(live.begin() + (long)i);
            } else {
                out.push_back({Step::PACK, 0});
                h.pack();
            }
        }
        return out;
    }();
    return s;
}

class HeapMachine : public FieldFixture {
public:
    void TestBody() override {}
    void init() {
        SetUp();
        make_task();
        m = std::make_unique<MapDataBuilder>(c, BASE, (u32)MAP_DATA, work());
    }
    void done() { TearDown(); }
    // All the steps from an opened area; the number of chunks left.
    s32 run_steps() {
        m->open();
        const u32 alloc = BASE + R.FMAP_allocChunk.off, free = BASE + R.FMAP_freeChunk.off;
        s32 live = 0;
        for (const Step& s : steps()) {
            switch (s.kind) {
            case Step::ALLOC: live += call<s32>(c, 0, alloc, (u32)s.arg, 0xFFFFFFFFu) > 0; break;
            case Step::FREE: live -= call<s32>(c, 0, free, (u32)s.arg); break;
            case Step::PACK: m->pack(); break;
            }
        }
        return live;
    }
    std::unique_ptr<MapDataBuilder> m;
};

void BM_MapDataSteps(benchmark::State& state) {
    auto m = std::make_unique<HeapMachine>();
    m->init();
    s32 live = 0;
    for (auto _ : state) live = m->run_steps();
    if (m->m->check() != "") state.SkipWithError("the map data lost its invariants");
    benchmark::DoNotOptimize(live);
    m->done();
}
BENCHMARK(BM_MapDataSteps);

void BM_HostMapDataSteps(benchmark::State& state) {
    HostHeap h;
    for (auto _ : state) {
        h.open();
        s32 live = 0;
        for (const Step& s : steps()) {
            switch (s.kind) {
            case Step::ALLOC: live += h.alloc(s.arg) > 0; break;
            case Step::FREE: h.free(s.arg), live--; break;
            case Step::PACK: h.pack(); break;
            }
        }
        benchmark::DoNotOptimize(live);
        benchmark::ClobberMemory();
    }
}
// goal: BM_MapDataSteps within 3x of BM_HostMapDataSteps
BENCHMARK(BM_HostMapDataSteps);

}  // namespace

namespace {

constexpr int MOVES = 32, BODIES = 32;
constexpr u32 OUT = 0x1C6E000;

struct Move {
    float sx, sz, dx, dz;
};

// The area: four blocks of 32 x 32, each of 8 x 4 cells of two triangles;
// every seventh cell is a wall of blockers, the others floors of small steps.
struct World {
    struct Block {
        BoxSpec box;
        std::vector<TriSpec> tris;
    };
    std::vector<Block> blocks;
    std::vector<NpcSpec> bodies;
    std::vector<Move> moves;
    float angles[16][2];
};

World make_world() {
    World w;
    int cell = 0;
    for (int b = 0; b < 4; b++) {
        float x0 = 32.0f * (float)(b % 2), z0 = 32.0f * (float)(b / 2);
        World::Block blk{{x0, z0, 32, 32, -10, 10}, {}};
        for (int i = 0; i < 8; i++)
            for (int j = 0; j < 4; j++, cell++) {
                bool wall = cell % 7 == 3;
                float h = 0.125f * (float)(cell % 5);
                auto t = FieldMapFixture::rect_tris(x0 + 4.0f * (float)i, z0 + 8.0f * (float)j, x0 + 4.0f * (float)(i + 1),
                                                  z0 + 8.0f * (float)(j + 1), h, wall ? 2 : 1);
                blk.tris.insert(blk.tris.end(), t.begin(), t.end());
            }
        w.blocks.push_back(blk);
    }
    for (int k = 0; k < BODIES; k++) {
        NpcSpec n;
        n.kind = (u16)(k % 3 == 2 ? 2 : 0);
        n.radius = 0.75f;
        n.x = 3.0f + 7.3f * (float)(k % 8);
        n.z = 5.0f + 15.1f * (float)(k / 8);
        w.bodies.push_back(n);
    }
    for (int m = 0; m < MOVES; m++) {
        double a = m * 0.7;
        w.moves.push_back({6.0f + 1.9f * (float)(m % 27), 4.0f + 1.7f * (float)(m * 5 % 33), (float)(2.5 * std::cos(a)),
                           (float)(2.5 * std::sin(a))});
    }
    for (int k = 0; k < 16; k++) {
        double a = (k + 1) * 10.0 * 3.14159265358979 / 180.0;
        w.angles[k][0] = (float)std::cos(a);
        w.angles[k][1] = (float)std::sin(a);
    }
    return w;
}

// The collision tests' map data area, set up outside a test.
class CollisionMachine : public FieldMapFixture {
public:
    void TestBody() override {}
    void init(const World& w) {
        quiet_heap = true;
        SetUp();
        u32 area = make_area(1);
        for (const World::Block& b : w.blocks) add_block(area, b.box, b.tris);
        add_npcs(area, w.bodies);
        u32 t = global(R.FMAP_slideAngleTbl_hi);
        for (int k = 0; k < 16; k++) {
            st<float>(c, t + 8 * k, w.angles[k][0]);
            st<float>(c, t + 8 * k + 4, w.angles[k][1]);
        }
        for (const Move& m : w.moves) {
            starts.push_back(vec(m.sx, 0.5f, m.sz));
            disps.push_back(vec(m.dx, 0.0f, m.dz));
        }
        ido = fn(R.FMAP_IdoHosei);
    }
    void done() { TearDown(); }
    // One pass of the moves; the number corrected.
    int pass(float* xs = nullptr) {
        int corrected = 0;
        for (int m = 0; m < MOVES; m++) {
            corrected += call<s32>(c, 0, ido, OUT + 16u * (u32)m, disps[(size_t)m], starts[(size_t)m], 0u, 3u);
            if (xs) xs[m] = ld<float>(c, OUT + 16u * (u32)m) + ld<float>(c, OUT + 16u * (u32)m + 8);
        }
        calls.clear();
        return corrected;
    }
    std::vector<u32> starts, disps;
    u32 ido = 0;
};

// ---- The same on host arrays ----

struct HTri {
    u8 kind;
    s16 minx, minz, maxx, maxz;
    float vx[3], vz[3], nx, ny, nz, d;
};
struct HBlock {
    float x0, z0, xs, zs, bottom, top;
    std::vector<HTri> tris;
};
struct HBody {
    u16 kind;
    float r, x, y, z;
};
struct HVec {
    float x, y, z;
};

struct Host {
    std::vector<HBlock> blocks;
    std::vector<HBody> bodies;
    float angles[16][2];

    explicit Host(const World& w) {
        for (const World::Block& b : w.blocks) {
            HBlock hb{b.box.x0, b.box.z0, b.box.xs, b.box.zs, b.box.bottom, b.box.top, {}};
            for (const TriSpec& t : b.tris) {
                HTri h{t.kind, (s16)std::floor(std::min({t.vx[0], t.vx[1], t.vx[2]})),
                       (s16)std::floor(std::min({t.vz[0], t.vz[1], t.vz[2]})),
                       (s16)std::ceil(std::max({t.vx[0], t.vx[1], t.vx[2]})),
                       (s16)std::ceil(std::max({t.vz[0], t.vz[1], t.vz[2]})), {}, {}, t.nx, t.ny, t.nz, t.d};
                for (int v = 0; v < 3; v++) h.vx[v] = t.vx[v], h.vz[v] = t.vz[v];
                hb.tris.push_back(h);
            }
            blocks.push_back(hb);
        }
        for (const NpcSpec& n : w.bodies) bodies.push_back({n.kind, n.radius, n.x, n.y, n.z});
        std::copy(&w.angles[0][0], &w.angles[0][0] + 32, &angles[0][0]);
    }
    bool obj(float x, float y, float z) const {
        for (const HBody& b : bodies) {
            if (b.kind > 1 || !(b.r > 0.0f) || y - 1.0f > b.y || b.y > y + 1.0f) continue;
            float dx = b.x - x, dz = b.z - z, s = b.r;
            if (s * s >= dx * dx + dz * dz) return true;
        }
        return false;
    }
    bool map(HVec p, float& out, bool bodies) const {
        float best = -999999.0f;
        s16 xi = (s16)(s32)p.x, zi = (s16)(s32)p.z;
        bool blocked = false;
        for (const HBlock& b : blocks) {
            if (!(b.x0 <= p.x && p.x <= b.x0 + b.xs && b.z0 <= p.z && p.z <= b.z0 + b.zs && b.bottom <= p.y &&
                  p.y <= b.top))
                continue;
            for (const HTri& t : b.tris) {
                if (!(t.minx <= xi && xi <= t.maxx && t.minz <= zi && zi <= t.maxz)) continue;
                bool in = true;
                for (int e = 0; e < 3 && in; e++) {
                    int a = e, n = e == 2 ? 0 : e + 1;
                    in = -((t.vz[n] - t.vz[a]) * (p.x - t.vx[a])) + (t.vx[n] - t.vx[a]) * (p.z - t.vz[a]) <= 0.0f;
                }
                if (!in) continue;
                float h = (-t.nx * p.x - t.nz * p.z - t.d) / t.ny, step = h - p.y;
                if (t.kind == 1 && step <= 2.0f && h > best) best = h;
                if (t.kind == 2 && step <= 2.0f && step >= -2.0f && !(best > h - p.y)) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) break;
        }
        bool ok = !blocked && best != -999999.0f;
        if (best == -999999.0f) best = p.y;
        if (bodies && obj(p.x, best, p.z)) ok = false;
        out = best;
        return ok;
    }
    int move(HVec s, HVec d, HVec& o) const {
        bool bodies = !obj(s.x, s.y, s.z);
        auto free = [&](HVec p, float& h) { return map(p, h, bodies); };
        HVec t{s.x + d.x, s.y + d.y, s.z + d.z};
        float h;
        if (free(t, h)) return o = {t.x, h, t.z}, 0;
        HVec a = s, b = t;
        for (int i = 0; i < 4; i++) {
            HVec m{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
            (free(m, h) ? a : b) = m;
        }
        HVec c{(0.9f * t.x + 1.1f * a.x) * 0.5f, (0.9f * t.y + 1.1f * a.y) * 0.5f, (0.9f * t.z + 1.1f * a.z) * 0.5f};
        HVec r{(t.x - a.x) * 0.5f, (t.y - a.y) * 0.5f, (t.z - a.z) * 0.5f};
        auto cand = [&](int side, int k) {
            float co = angles[k][0], si = side == 0 ? angles[k][1] : -angles[k][1];
            return HVec{c.x + co * r.x + si * r.z, c.y + r.y, c.z - si * r.x + co * r.z};
        };
        int lo[2] = {0, 0}, hi[2] = {15, 15}, st[2] = {0, 0};
        float sh[2] = {0, 0};
        for (int pass = 0; pass < 4; pass++) {
            for (int side = 0; side < 2; side++) {
                if (st[side] == 2) continue;
                int m = (lo[side] + hi[side]) / 2;
                if (free(cand(side, m), h)) st[side] = 1, hi[side] = m, sh[side] = h;
                else lo[side] = m;
            }
            if (st[0] == 1 && st[1] == 1) st[0] = st[1] = 0;
            else if (st[0] == 1) st[1] = 2;
            else if (st[1] == 1) st[0] = 2;
        }
        for (int side = 0; side < 2; side++)
            if (st[side] == 1) {
                a = cand(side, hi[side]);
                a.y = sh[side];
                break;
            }
        o = a;
        return 1;
    }
    int pass(const World& w, float* xs = nullptr) const {
        int corrected = 0;
        for (int m = 0; m < MOVES; m++) {
            const Move& mv = w.moves[(size_t)m];
            HVec o;
            corrected += move({mv.sx, 0.5f, mv.sz}, {mv.dx, 0.0f, mv.dz}, o);
            if (xs) xs[m] = o.x + o.z;
            benchmark::DoNotOptimize(o);
        }
        return corrected;
    }
};

void BM_IdoHosei(benchmark::State& state) {
    World w = make_world();
    CollisionMachine m;
    m.init(w);
    // Both sides must do the same work: the same moves corrected, to the
    // same places.
    float gx[MOVES], hx[MOVES];
    int corrected = m.pass(gx);
    Host host(w);
    if (host.pass(w, hx) != corrected) state.SkipWithError("the host loop corrects other moves");
    for (int k = 0; k < MOVES; k++)
        if (std::fabs(gx[k] - hx[k]) > 1e-3f) state.SkipWithError("the host loop moves elsewhere");
    if (corrected == 0 || corrected == MOVES) state.SkipWithError("the moves do not mix free and corrected ones");
    for (auto _ : state) benchmark::DoNotOptimize(m.pass());
    state.counters["corrected"] = corrected;
    m.done();
}
BENCHMARK(BM_IdoHosei);

void BM_HostIdoHosei(benchmark::State& state) {
    World w = make_world();
    Host host(w);
    for (auto _ : state) benchmark::DoNotOptimize(host.pass(w));
}
BENCHMARK(BM_HostIdoHosei);
// goal: BM_IdoHosei within 3x of BM_HostIdoHosei

}  // namespace

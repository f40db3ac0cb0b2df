// The field engine's core against plain host code in the same run: 10,000
// steps of allocation, freeing and compaction on the map data area through
// the image's own routines, against the same steps of a plain first-fit
// heap with the same block headers over a host array.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "support/field_bench.h"
#include "support/map_data_builder.h"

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

class HeapMachine : public FieldBench {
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

// The shops' top-menu test against plain host code in the same run.
//
// TownNaibu_TopMenuSelectChk for a shop (kind 1) over all 983 item numbers:
// every item is held in as many copies as are in use, so the scan runs to
// its end, asking the count of the copies in use of each item outside the
// two ranges the shops never buy. The count is a stand-in that reads a
// table of guest bytes. Against a plain C++ loop doing the same scan on
// host copies of the counts, calling a host function for each count. The two sides' masks are compared before
// timing, on this inventory and on one with a spare copy of the last item.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/main/core/glb_data.h"
#include "support/town_bench.h"

namespace {

constexpr u32 SHOWN = 0x1ECA000, ENABLED = 0x1ECA004, IN_USE = 0x1ECB000, IN_USE_FN = 0x1ECC000;

void in_use(EeCtx* c) { ret(c, rd8(c, IN_USE + arg(c, 0))); }

// Held and in-use counts: the same for every item.
std::vector<u8> counts() {
    std::vector<u8> v(GLB_ITEMS);
    for (u32 i = 0; i < GLB_ITEMS; i++) v[i] = (u8)(i * 7 % 100);
    return v;
}

class SelectMachine : public TownBench {
public:
    void TestBody() override {}
    void init(const std::vector<u8>& held, const std::vector<u8>& used) {
        SetUp();
        jump_table(T, T.TopMenuSelectTable_hi,
                   {&T.TownNaibu_TopMenuSelectChk_70, &T.TownNaibu_TopMenuSelectChk_1a4,
                    &T.TownNaibu_TopMenuSelectChk_210, &T.TownNaibu_TopMenuSelectChk_298,
                    &T.TownNaibu_TopMenuSelectChk_6ac, &T.TownNaibu_TopMenuSelectChk_600});
        // The count stands in a module of its own, unlogged.
        FakeModule& count = fake_module("in use", 0x100, {{0, SIZE_UNKNOWN, in_use, "sobiChuItemCnt"}});
        load_module(count, IN_USE_FN);
        tmap_map_state.sobiChuItemCnt.off = IN_USE_FN - TMAP_BASE;
        set(held, used);
    }
    void set(const std::vector<u8>& held, const std::vector<u8>& used) {
        for (u32 i = 0; i < GLB_ITEMS; i++) GlbInventoryNum.set(c, i, held[i]), wr8(c, IN_USE + i, used[i]);
    }
    u32 select() {
        run_in(T, T.TownNaibu_TopMenuSelectChk, {1, 0, SHOWN, ENABLED});
        calls.clear();
        return rd8(c, SHOWN) << 8 | rd8(c, ENABLED);
    }
    void done() { TearDown(); }
};

// The same scan on host bytes, asking a function of its own for each
// item's count in use as the game's code does.
[[gnu::noinline]] s32 host_in_use(const std::vector<u8>& used, u32 item) { return used[item]; }

struct HostSelect {
    std::vector<u8> held, used;
    u32 select() const {
        u32 shown = 0x07, enabled = 0x05;
        for (u32 i = 0; i < GLB_ITEMS; i++) {
            if ((i >= 268 && i <= 350) || (i >= 573 && i <= 851)) continue;
            if ((s8)held[i] != host_in_use(used, i)) {
                enabled |= 0x02;
                break;
            }
        }
        return shown << 8 | enabled;
    }
};

bool sides_agree(SelectMachine& m, HostSelect& host) {
    if (m.select() != host.select() || host.select() != 0x0705) return false;
    std::vector<u8> spare = host.held;
    spare[GLB_ITEMS - 1]++;
    m.set(spare, host.used);
    HostSelect other{spare, host.used};
    bool agree = m.select() == other.select() && other.select() == 0x0707;
    m.set(host.held, host.used);
    return agree;
}

void BM_TownNaibu_TopMenuSelectChk(benchmark::State& state) {
    auto m = std::make_unique<SelectMachine>();
    HostSelect host{counts(), counts()};
    m->init(host.held, host.used);
    if (!sides_agree(*m, host)) state.SkipWithError("the host scan gives other masks");
    for (auto _ : state) benchmark::DoNotOptimize(m->select());
    m->done();
}
BENCHMARK(BM_TownNaibu_TopMenuSelectChk)->Unit(benchmark::kMicrosecond);

void BM_HostTopMenuSelectChk(benchmark::State& state) {
    HostSelect host{counts(), counts()};
    for (auto _ : state) {
        benchmark::DoNotOptimize(host.held.data());
        benchmark::DoNotOptimize(host.select());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HostTopMenuSelectChk)->Unit(benchmark::kMicrosecond);
// goal: BM_TownNaibu_TopMenuSelectChk within 3x of BM_HostTopMenuSelectChk

}  // namespace

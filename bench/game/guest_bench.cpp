// The guest ABI's own costs: a call by a constant guest address against the
// direct call of the same translated function, a call through addresses
// held in guest data (a callback table), and a guest ld<u32> of RAM against
// a host load through a pointer, summing the words of 1 MiB. The loads of
// both loops are kept one at a time (a host sum would otherwise be turned
// into vector loads, which no guest load can be).
#include <benchmark/benchmark.h>

#include <vector>

#include "game/guest.h"

namespace {

constexpr u32 LEAF = 0x00F00000, TABLE = 0x00E00000, WORDS = 0x00800000;
constexpr u32 MIB = 1u << 20;
constexpr int CALLS = 1000;

[[gnu::noinline]] void leaf(EeCtx* c) { c->r[R_V0].d[0] = c->r[R_A0].d[0] + 1; }
[[gnu::noinline]] void leaf2(EeCtx* c) { c->r[R_V0].d[0] = c->r[R_A0].d[0] + 2; }

struct Bench {
    EeCtx ctx{};
    EeCtx* c = &ctx;
    std::vector<FuncTabEntry> table;
    Bench() {
        memory_init();
        for (u32 i = 0; i < 8; i++)
            table.push_back(FuncTabEntry{LEAF + 0x100 * i, 0x10, (i & 1) ? leaf2 : leaf, "leaf"});
        rt_functab = table.data();
        rt_functab_count = (int)table.size();
        c->r[R_SP].d[0] = 0x01F00000;
        for (u32 i = 0; i < 8; i++) wr32(c, TABLE + 4 * i, LEAF + 0x100 * i);
        for (u32 a = 0; a < MIB; a += 4) wr32(c, WORDS + a, a * 2654435761u);
    }
};
Bench& bench() {
    static Bench b;
    return b;
}

void BM_CallDirect(benchmark::State& state) {
    EeCtx* c = bench().c;
    u32 x = 0;
    for (auto _ : state)
        for (int i = 0; i < CALLS; i++) x = call<u32>(c, 0x100000, leaf, x);
    benchmark::DoNotOptimize(x);
}

void BM_CallByAddress(benchmark::State& state) {
    EeCtx* c = bench().c;
    u32 x = 0;
    for (auto _ : state)
        for (int i = 0; i < CALLS; i++) x = call<u32>(c, 0x100000, LEAF, x);
    benchmark::DoNotOptimize(x);
}
// goal: BM_CallByAddress within 1.5x of BM_CallDirect
BENCHMARK(BM_CallDirect);
BENCHMARK(BM_CallByAddress);

// Eight callbacks taken in turn from a table in guest memory.
void BM_CallThroughData(benchmark::State& state) {
    EeCtx* c = bench().c;
    u32 x = 0;
    for (auto _ : state)
        for (int i = 0; i < CALLS; i++) x = call<u32>(c, 0x100000, rd32(c, TABLE + 4 * (i & 7)), x);
    benchmark::DoNotOptimize(x);
}
BENCHMARK(BM_CallThroughData);

void BM_GuestLoad1MiB(benchmark::State& state) {
    EeCtx* c = bench().c;
    for (auto _ : state) {
        u32 sum = 0;
        for (u32 a = WORDS; a < WORDS + MIB; a += 4) {
            sum += ld<u32>(c, a);
            benchmark::DoNotOptimize(sum);
        }
    }
}

void BM_HostLoad1MiB(benchmark::State& state) {
    bench();
    for (auto _ : state) {
        const u8* p = rt_guest_range(WORDS, MIB);
        u32 sum = 0;
        for (u32 a = 0; a < MIB; a += 4) {
            sum += rt_load_<u32>(p + a);
            benchmark::DoNotOptimize(sum);
        }
    }
}
// goal: BM_GuestLoad1MiB within 1.5x of BM_HostLoad1MiB
BENCHMARK(BM_GuestLoad1MiB);
BENCHMARK(BM_HostLoad1MiB);

}  // namespace

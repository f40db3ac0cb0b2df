// Guest cost of DMA starts with consumers that do nothing.
#include <benchmark/benchmark.h>

#include <cstring>

#include "runtime/dma/dmac.h"
#include "runtime/ee/memory.h"

namespace {

void noop_data(const u8*, u32) {}
void noop_tag(int, const u32*) {}
u32 noop_packet(const u8*, u32 qwc, int* ended) {
    *ended = 1;
    return qwc;
}
void noop_rec(int, int, const void*, u32) {}
void noop() {}
void noop_raise(int) {}

void setup() {
    static bool done = false;
    if (done) return;
    done = true;
    memory_init();
    dmac_hooks = {noop_data, noop_data, noop_tag, noop_data, noop_packet, noop_rec, noop, noop, noop_raise};
    // A three-tag chain at 0x1000: cnt, ref, end.
    u32 tags[12] = {0x10000001, 0, 0, 0, 0x30000002, 0x8000, 0, 0, 0x70000000, 0, 0, 0};
    std::memcpy(rt_ram + 0x1000, tags, 16);
    std::memcpy(rt_ram + 0x1020, tags + 4, 32);
}

void start_chain(int ch) {
    dmac_write(dmac_base[ch] + 0x30, 0x1000);
    dmac_write(dmac_base[ch], 0x104);
}

// VIF1 chain handed to the worker thread: the guest's share only (the ring
// fills and the guest then waits, as it would in the game).
void BM_StartVif1Worker(benchmark::State& state) {
    setup();
    dmac_worker_set(1);
    for (auto _ : state) start_chain(1);
    dmac_wait_idle();
    state.SetItemsProcessed(state.iterations());
}

// The same start run to its end on the guest thread.
void BM_StartVif1Inline(benchmark::State& state) {
    setup();
    dmac_worker_set(0);
    for (auto _ : state) start_chain(1);
    state.SetItemsProcessed(state.iterations());
}

// A scratchpad copy of 16 quadwords.
void BM_StartToSpr(benchmark::State& state) {
    setup();
    for (auto _ : state) {
        dmac_write(dmac_base[9] + 0x10, 0x2000);
        dmac_write(dmac_base[9] + 0x20, 16);
        dmac_write(dmac_base[9], 0x100);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_StartVif1Worker);
BENCHMARK(BM_StartVif1Inline);
BENCHMARK(BM_StartToSpr);

}  // namespace

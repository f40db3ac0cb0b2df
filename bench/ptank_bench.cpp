// The particle tank's scratchpad copy against a host copy of the same bytes
// through the guest-memory accessors, in the same run: 64 KB staged through
// the scratchpad by the two scratchpad DMA channels.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/main/rw/ptank/ptank.h"
#include "runtime/dma/dmac.h"

namespace {

constexpr u32 STACK = 0x01F00000, SRC = 0x00A00000, DST = 0x00B00000, BYTES = 64 * 1024;

struct Engine {
    EeCtx ctx{};
    EeCtx* c = &ctx;
    Engine() {
        memory_init();
        rt_functab_build();
        rt_functab = game_functab;
        rt_functab_count = game_functab_count;
        libc_heap_reset(0x01000000, 0x01800000);
        dmac_reset();
        c->r[R_SP].d[0] = STACK;
        for (u32 i = 0; i < BYTES; i += 4) st<u32>(c, SRC + i, i * 2654435761u);
    }
};
Engine& engine() {
    static Engine e;
    return e;
}

void BM_PTankScratchCopy64K(benchmark::State& state) {
    EeCtx* c = engine().c;
    for (auto _ : state) call(c, 0, RPTANKSCR_MEMCOPY, DST, SRC, BYTES);
    state.SetBytesProcessed((int64_t)state.iterations() * BYTES);
}
BENCHMARK(BM_PTankScratchCopy64K);

void BM_HostCopyThroughAccessors64K(benchmark::State& state) {
    EeCtx* c = engine().c;
    for (auto _ : state) {
        for (u32 i = 0; i < BYTES; i += 16) {
            u128 q = ld<u128>(c, SRC + i);
            st<u128>(c, DST + i, q);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * BYTES);
}
BENCHMARK(BM_HostCopyThroughAccessors64K);

}  // namespace

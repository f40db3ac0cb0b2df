// UNPACK throughput: quadwords written into VU1 data memory per second.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "runtime/dma/vif.h"
#include "runtime/dma/vu.h"

namespace {

void unpack(benchmark::State& state, u32 cmd, u32 mask) {
    VifState lens{};
    lens.CL = lens.WL = 4;
    std::vector<u32> data(vif_data_words(&lens, cmd));
    std::mt19937 rng(1);
    for (auto& w : data) w = rng();
    u32 row[4] = {1, 2, 3, 4};
    const u32 col[4] = {5, 6, 7, 8};
    UnpackArgs a{cmd, 4, 4, 0, mask, row, col, 0};
    for (auto _ : state) {
        vu_unpack(1, &a, data.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 256);
}

// NUM 0: 256 quadwords at ADDR 0x10.
void BM_UnpackV4_32(benchmark::State& s) { unpack(s, 0x6C000010, 0); }
void BM_UnpackV3_32(benchmark::State& s) { unpack(s, 0x68000010, 0); }
void BM_UnpackV2_16(benchmark::State& s) { unpack(s, 0x65000010, 0); }
void BM_UnpackV4_8(benchmark::State& s) { unpack(s, 0x6E000010, 0); }
// S-32 with the write mask: x data, y ROW, z COL, w kept.
void BM_UnpackS32Masked(benchmark::State& s) { unpack(s, 0x70000010, 0xE4E4E4E4); }

BENCHMARK(BM_UnpackV4_32);
BENCHMARK(BM_UnpackV3_32);
BENCHMARK(BM_UnpackV2_16);
BENCHMARK(BM_UnpackV4_8);
BENCHMARK(BM_UnpackS32Masked);

}  // namespace

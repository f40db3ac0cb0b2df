// UNPACK throughput: quadwords written into VU1 data memory per second,
// each format beside a plain scalar loop doing the same per-vector work
// (BM_Scalar*), and V4-32 beside memcpy of the same bytes, straight and
// through the VIF1 decoder (vif_feed of the command and its data). Compare
// in one run:
//
//   ./build/bench/vif_bench --benchmark_repetitions=9
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
//   (one command line)
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "runtime/dma/vif.h"
#include "runtime/dma/vu.h"

namespace {

std::vector<u32> words(u32 cmd) {
    VifState lens{};
    lens.CL = lens.WL = 4;
    std::vector<u32> data(vif_data_words(&lens, cmd));
    std::mt19937 rng(1);
    for (auto& w : data) w = rng();
    return data;
}

void unpack(benchmark::State& state, u32 cmd, u32 mask) {
    std::vector<u32> data = words(cmd);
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

// The same 256 quadwords by plain loops: signed lanes, the fourth lane of
// V3 kept, the mask's actions fixed.
template <int KIND>
void BM_Scalar(benchmark::State& state) {
    static const u32 cmds[] = {0x6C000010, 0x68000010, 0x65000010, 0x6E000010, 0x70000010};
    std::vector<u32> data = words(cmds[KIND]);
    const u32 row[4] = {1, 2, 3, 4}, col[4] = {5, 6, 7, 8};
    for (auto _ : state) {
        u32* dst = (u32*)vu1_mem + 0x10 * 4;
        const u32* w = data.data();
        const u16* h = (const u16*)data.data();
        const u8* b = (const u8*)data.data();
        for (u32 q = 0; q < 256; q++, dst += 4) {
            switch (KIND) {
            case 0: for (int j = 0; j < 4; j++) dst[j] = w[4 * q + j]; break;
            case 1: for (int j = 0; j < 3; j++) dst[j] = w[3 * q + j]; break;
            case 2: for (int j = 0; j < 2; j++) dst[j] = (u32)(s32)(s16)h[2 * q + j]; break;
            case 3: for (int j = 0; j < 4; j++) dst[j] = (u32)(s32)(s8)b[4 * q + j]; break;
            default:
                dst[0] = w[q];
                dst[1] = row[1];
                dst[2] = col[q < 3 ? q : 3];
                break;
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 256);
}

void BM_Memcpy4K(benchmark::State& state) {
    std::vector<u32> data = words(0x6C000010);
    for (auto _ : state) {
        std::memcpy(vu1_mem + 0x100, data.data(), 4096);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 256);
}

// V4-32 NUM 0 (256 quadwords) through the decoder: the command word and its
// 1024 data words in one feed.
void BM_DecoderV4_32(benchmark::State& state) {
    std::vector<u32> s = words(0x6C000010);
    s.insert(s.begin(), 0x6C000010u);
    vif_reset(1);
    vif_units[1].CL = vif_units[1].WL = 4;
    for (auto _ : state) {
        vif_feed(&vif_units[1], s.data(), (u32)s.size());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 256);
}

// goal: BM_DecoderV4_32 within 1.5x of BM_Memcpy4K
// goal: BM_UnpackV3_32 within 1.5x of BM_ScalarV3_32
// goal: BM_UnpackV2_16 within 1.5x of BM_ScalarV2_16
// goal: BM_UnpackV4_8 within 1.5x of BM_ScalarV4_8
// goal: BM_UnpackS32Masked within 1.5x of BM_ScalarS32Masked
BENCHMARK(BM_Memcpy4K);
BENCHMARK(BM_UnpackV4_32);
BENCHMARK(BM_DecoderV4_32);
BENCHMARK(BM_Scalar<0>)->Name("BM_ScalarV4_32");
BENCHMARK(BM_UnpackV3_32);
BENCHMARK(BM_Scalar<1>)->Name("BM_ScalarV3_32");
BENCHMARK(BM_UnpackV2_16);
BENCHMARK(BM_Scalar<2>)->Name("BM_ScalarV2_16");
BENCHMARK(BM_UnpackV4_8);
BENCHMARK(BM_Scalar<3>)->Name("BM_ScalarV4_8");
BENCHMARK(BM_UnpackS32Masked);
BENCHMARK(BM_Scalar<4>)->Name("BM_ScalarS32Masked");

}  // namespace

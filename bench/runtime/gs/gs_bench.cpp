// GS throughput: GIF PACKED parsing, host-to-local uploads per pixel format
// and texture decoding.
//
//   ninja -C build gs_bench && ./build/bench/gs_bench
//   ./build/bench/gs_bench --benchmark_filter=Decode
//
// Items per second are quadwords (PACKED), pixels (uploads) and texels
// (decoding).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "runtime/gs/gs.h"

namespace {

struct Qw {
    u64 lo, hi;
};

void no_vertex(u16, u16, u32, int) {}

void setup() {
    gs_hooks.vertex = no_vertex;
    setenv("QORVEL_UPLOAD_DEDUP", "0", 1);  // every upload writes
    gs_reset();
}

// PACKED ST, RGBAQ, XYZ2 triples behind one tag per 3000 quadwords.
void BM_GifPacked(benchmark::State& st) {
    setup();
    std::vector<Qw> d;
    for (int t = 0; t < 16; t++) {
        d.push_back({1000 | (u64)0 << 58 | (u64)3 << 60 | (u64)1 << 46 | (u64)4 << 47, 0x512});
        for (int i = 0; i < 1000; i++) {
            d.push_back({0x3F800000ULL | (u64)0x3F000000 << 32, 0x3F800000ULL});
            d.push_back({(u64)i | (u64)(i * 3) << 32, 0x80 | (u64)0x80 << 32});
            d.push_back({(u64)(i * 16) | (u64)(i * 8) << 32, (u64)i});
        }
    }
    for (auto _ : st) {
        gif_dma((const u8*)d.data(), (u32)d.size());
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * (int64_t)d.size());
}
BENCHMARK(BM_GifPacked);

// One 256 x 256 upload of the format per iteration, through the transfer
// buffer into local memory.
void BM_TransferFlush(benchmark::State& st) {
    static const u32 fmts[] = {PSMCT32, PSMCT24, PSMCT16, PSMCT16S, PSMT8,  PSMT4, PSMT8H,
                               PSMT4HL, PSMT4HH, PSMZ32,  PSMZ24,   PSMZ16, PSMZ16S};
    u32 psm = fmts[st.range(0)];
    setup();
    gs_t8_fast_path((int)st.range(1));
    const u32 w = 256, h = 256;
    std::vector<u8> data((size_t)w * h * gs_bpp(psm) / 8);
    std::mt19937 rng(1);
    for (auto& b : data) b = (u8)rng();
    for (auto _ : st) {
        reg_write(0x50, (u64)64 << 32 | (u64)4 << 48 | (u64)psm << 56);
        reg_write(0x51, 0);
        reg_write(0x52, w | (u64)h << 32);
        reg_write(0x53, 0);
        gs_image_data(data.data(), (u32)data.size());
    }
    gs_t8_fast_path(1);
    st.SetItemsProcessed(st.iterations() * (int64_t)w * h);
    st.SetLabel(st.range(1) ? "" : "per pixel");
}
BENCHMARK(BM_TransferFlush)->ArgsProduct({benchmark::CreateDenseRange(0, 12, 1), {1}});
BENCHMARK(BM_TransferFlush)->Args({4, 0});

// Decoding a 1024 x 1024 texture to RGBA8.
void BM_Decode(benchmark::State& st) {
    u32 psm = (u32)st.range(0);
    setup();
    std::mt19937 rng(2);
    for (u32 i = 0; i < GS_VRAM_WORDS; i++) gs_vram[i] = rng();
    std::vector<u32> out(1024 * 1024);
    for (auto _ : st) {
        tex_decode(out.data(), 0, 16, psm, 1024, 1024, 16000, PSMCT32, 0);
        benchmark::DoNotOptimize(out.data());
    }
    st.SetItemsProcessed(st.iterations() * 1024 * 1024);
}
BENCHMARK(BM_Decode)->Arg(PSMT8)->Arg(PSMT4)->Arg(PSMCT16)->Arg(PSMCT32);

}  // namespace

// The engine core's hot paths against plain host code in the same run:
// RwMatrixMultiply (VU0 macro code on guest memory) against a 4x3 product
// on host floats, and a walk over 1,000 chunks of a memory stream with
// RwStreamFindChunk against a host loop over the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "game/main/rw/core/rwcore.h"
#include "bench/common/machine_start.h"
#include "bench/common/rw_core_open.h"

namespace {

constexpr u32 A = 0x00A00000, B = 0x00A00040, D = 0x00A00080;
constexpr u32 CHUNKS = 0x00B00000;
constexpr u32 CHUNK_COUNT = 1000;

struct Engine {
    EeCtx ctx{};
    EeCtx* c = &ctx;
    u32 stream = 0;
    std::vector<u8> bytes;

    Engine() {
        bench_machine_start(c);
        bench_rw_core_open(c);
        call(c, 0, _rwFileSystemOpen);
        // The stream module's free list: blocks of 8, one preallocated.
        rwStreamFreeListParams.set(c, 0, 8);
        rwStreamFreeListParams.set(c, 1, 1);
        call(c, 0, _rwStreamModuleOpen, RW_ENGINE, 360, 4);
        for (u32 i = 0; i < 16; i++) {
            st<float>(c, A + 4 * i, 0.5f + (float)i);
            st<float>(c, B + 4 * i, 1.0f - 0.25f * (float)i);
        }
        // 1,000 chunks of type 1 with 4-byte bodies, then the wanted type 2.
        auto word = [&](u32 w) {
            for (int i = 0; i < 4; i++) bytes.push_back((u8)(w >> (8 * i)));
        };
        for (u32 i = 0; i < CHUNK_COUNT; i++) word(1), word(4), word(0x1803FFFF), word(i);
        word(2), word(0), word(0x1803FFFF);
        for (u32 i = 0; i < bytes.size(); i++) wr8(c, CHUNKS + i, bytes[i]);
        u32 desc = 0x00A01000;
        wr32(c, desc, CHUNKS);
        wr32(c, desc + 4, (u32)bytes.size());
        stream = call<u32>(c, 0, RwStreamOpen, (u32)rwSTREAMMEMORY, (u32)rwSTREAMREAD, desc);
    }
};

Engine& engine() {
    static Engine e;
    return e;
}

void BM_RwMatrixMultiply(benchmark::State& state) {
    Engine& e = engine();
    for (auto _ : state) {
        call(e.c, 0, RwMatrixMultiply, D, A, B);
        benchmark::DoNotOptimize(rd32(e.c, D));
    }
}
BENCHMARK(BM_RwMatrixMultiply);

void BM_HostMatrixMultiply(benchmark::State& state) {
    float a[4][3], b[4][3], d[4][3];
    for (int i = 0; i < 12; i++) a[i / 3][i % 3] = 0.5f + (float)i, b[i / 3][i % 3] = 1.0f - 0.25f * (float)i;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        for (int r = 0; r < 4; r++)
            for (int k = 0; k < 3; k++)
                d[r][k] = a[r][0] * b[0][k] + a[r][1] * b[1][k] + a[r][2] * b[2][k] + (r == 3 ? b[3][k] : 0.0f);
        benchmark::DoNotOptimize(d);
    }
}
// goal: BM_RwMatrixMultiply within 10x of BM_HostMatrixMultiply
BENCHMARK(BM_HostMatrixMultiply);

void BM_RwStreamFindChunk1000(benchmark::State& state) {
    Engine& e = engine();
    for (auto _ : state) {
        RwStream::position.set(e.c, e.stream, 0);
        s32 found = call<s32>(e.c, 0, RwStreamFindChunk, e.stream, 2u, 0u, 0u);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * CHUNK_COUNT);
}
BENCHMARK(BM_RwStreamFindChunk1000);

void BM_HostChunkWalk1000(benchmark::State& state) {
    Engine& e = engine();
    const std::vector<u8>& b = e.bytes;
    for (auto _ : state) {
        size_t pos = 0;
        bool found = false;
        while (pos + 12 <= b.size()) {
            u32 h[3];
            std::memcpy(h, b.data() + pos, 12);
            pos += 12;
            u32 version = h[2] & 0xFFFF0000u ? ((((h[2] >> 22) & 0x3FF) << 8) + 0x30000) | ((h[2] >> 16) & 0x3F)
                                             : h[2] << 8;
            if (h[0] == 2) {
                found = version >= 0x34000 && version <= 0x36003;
                break;
            }
            pos += h[1];
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * CHUNK_COUNT);
}
// goal: BM_RwStreamFindChunk1000 within 5x of BM_HostChunkWalk1000
BENCHMARK(BM_HostChunkWalk1000);

}  // namespace

// The console graphics driver's DMA manager against plain host code in the
// same run: 500-quadword VIF packets opened, written at the write position
// and closed (staging in the scratchpad, fromSPR flushes, queue entries and
// buffer swaps whose chains run on a VIF1 channel that drops its data),
// against a host loop that stores the same quadwords into a staging buffer
// and copies them out; and the 8-bit twiddle of a 256 x 256 level against a
// host permutation through a precomputed table.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "game/main/rw/ps2/rwsky.h"
#include "runtime/dma/dmac.h"
#include "runtime/ee/kernel.h"

namespace {

constexpr u32 STACK = 0x01F00000, BLOCK = 0x00400000;
constexpr u32 QWC = 500;

void drop(const u8*, u32) {}

struct Manager {
    EeCtx ctx{};
    EeCtx* c = &ctx;
    Manager() {
        memory_init();
        rt_functab_build();
        rt_functab = rt_game_functab;
        rt_functab_count = rt_game_functab_count;
        kernel_reset();
        dmac_worker_set(0);
        dmac_reset();
        dmac_hooks.vif1_dma = drop;
        c->r[R_SP].d[0] = STACK;
        rt_ei(c);
        call(c, 0, _rwDMAPreAlloc, 0x200000u, 2000u, BLOCK);
        call(c, 0, _rwDMADmaOpen);
    }
};

void BM_PacketOpenClose(benchmark::State& state) {
    static Manager m;
    EeCtx* c = m.c;
    for (auto _ : state) {
        call(c, 0, _rwDMAOpenVIFPkt, 0u, QWC);
        u32 wp = dmaWritePtr.get(c);
        st<u32>(c, wp, 0x10000000u | (QWC - 1));  // CNT over the rest, VIF NOPs
        st<u32>(c, wp + 4, 0);
        st<u64>(c, wp + 8, 0);
        for (u32 i = 1; i < QWC; i++) {
            st<u64>(c, wp + 16 * i, i);
            st<u64>(c, wp + 16 * i + 8, 0);
        }
        dmaWritePtr.set(c, wp + 16 * QWC);
        call(c, 0, _rwDMAClosePkt);
        preempt(c);
    }
    state.SetItemsProcessed(state.iterations() * QWC);
}
BENCHMARK(BM_PacketOpenClose);

void BM_HostStoreAndCopy(benchmark::State& state) {
    std::vector<u64> staging(2 * QWC), main(2 * QWC * 64);
    size_t at = 0;
    for (auto _ : state) {
        for (u32 i = 0; i < QWC; i++) {
            staging[2 * i] = i;
            staging[2 * i + 1] = 0;
        }
        if (at + 2 * QWC > main.size()) at = 0;
        std::memcpy(&main[at], staging.data(), 16 * QWC);
        at += 2 * QWC;
        benchmark::DoNotOptimize(main.data());
    }
    state.SetItemsProcessed(state.iterations() * QWC);
}
// goal: BM_PacketOpenClose within 4x of BM_HostStoreAndCopy
BENCHMARK(BM_HostStoreAndCopy);

constexpr u32 RAS = 0x00700000, PIX = 0x00800000, SIDE = 256;

void BM_Twiddle8(benchmark::State& state) {
    static Manager m;
    EeCtx* c = m.c;
    st<u32>(c, RAS + 4, PIX);
    st<s32>(c, RAS + 12, SIDE);
    st<s32>(c, RAS + 16, SIDE);
    st<s32>(c, RAS + 24, SIDE);
    for (u32 i = 0; i < SIDE * SIDE; i++) st<u8>(c, PIX + i, (u8)i);
    for (auto _ : state) call(c, 0, _rwSkyRasterTwiddle8, RAS);
    state.SetItemsProcessed(state.iterations() * SIDE * SIDE);
}
BENCHMARK(BM_Twiddle8);

void BM_HostPermutation(benchmark::State& state) {
    // The same byte moves, from a table built once.
    std::vector<u32> to(SIDE * SIDE);
    for (u32 y = 0; y < SIDE; y += 4)
        for (u32 x = 0; x < SIDE; x += 16)
            for (u32 k = 0; k < 64; k++) {
                u32 o = sky_twiddle8_pos(k, (y & 4) != 0);
                u32 dst = (k < 32 ? SIDE * y : SIDE * (y + 2)) + 2 * x + (k & 31);
                to[(y + (o >> 4)) * SIDE + x + (o & 15)] = dst;
            }
    std::vector<u8> in(SIDE * SIDE), out(SIDE * SIDE);
    for (u32 i = 0; i < in.size(); i++) in[i] = (u8)i;
    for (auto _ : state) {
        for (u32 i = 0; i < in.size(); i++) out[to[i]] = in[i];
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * SIDE * SIDE);
}
// goal: BM_Twiddle8 within 3x of BM_HostPermutation
BENCHMARK(BM_HostPermutation);

}  // namespace

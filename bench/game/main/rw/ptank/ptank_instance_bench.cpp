// Two of the particle tank's VU0 position instancers on 2,000 particles,
// each against a plain loop that makes the same corners on host floats in
// host arrays, in the same run: the constant-size unrotated instancer on
// its scratchpad path (packed positions) and the per-particle size and
// rotation instancer on its direct path (positions 32 bytes apart).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "game/main/rw/ptank/ptank_vu0.h"
#include "runtime/dma/dmac.h"
#include "bench/common/machine_start.h"

namespace {

// ID is the base of the instance data that the constructor and positions() fill by offset. RIGHT
// and UP hold the axes, and OUTREC holds the output address and stride.
constexpr u32 ID = 0x00B00050, RIGHT = 0x00B00200, UP = 0x00B00210, OUTREC = 0x00B00220;
constexpr u32 POS = 0x00C00000, SIZES = 0x00D00000, ROTS = 0x00D80000, OUT = 0x01900000;
// At 16 bytes each, the packed positions take 32,000 bytes and must end before the second copy at
// POS + 0x10000, which caps this at 4,096.
constexpr u32 N = 2000;

// Shared by all four benchmarks. Both guest position layouts hold the same values, so one host
// array serves as the reference for either path.
struct Engine {
    EeCtx ctx{};
    EeCtx* c = &ctx;
    std::vector<float> pos, sizes, rots, out;
    Engine() {
        bench_machine_start(c, BenchDmac::reset);
        u32 s = 1;
        // The state wraps at 32 bits from a fixed seed, so runs see identical data. Its top 24
        // bits convert to float exactly and give a fraction from 0 to just under 1. Positions,
        // sizes and angles draw from one sequence, so resizing one array changes those after it.
        auto rnd = [&](float lo, float hi) {
            s = s * 1664525u + 1013904223u;
            return lo + (hi - lo) * (float)(s >> 8) / 16777216.0f;
        };
        pos.resize(4 * N), sizes.resize(2 * N), rots.resize(N), out.resize(16 * N);
        for (float& v : pos) v = rnd(-50, 50);
        for (float& v : sizes) v = rnd(0.1f, 4);
        for (float& v : rots) v = rnd(-3.14159f, 3.14159f);
        for (u32 i = 0; i < N; i++) {
            for (u32 k = 0; k < 4; k++) {
                st<float>(c, POS + 16 * i + 4 * k, pos[4 * i + k]);
                st<float>(c, POS + 0x10000 + 32 * i + 4 * k, pos[4 * i + k]);
            }
            st<float>(c, SIZES + 8 * i, sizes[2 * i]);
            st<float>(c, SIZES + 8 * i + 4, sizes[2 * i + 1]);
            st<float>(c, ROTS + 4 * i, rots[i]);
        }
        // Perpendicular unit axes. The host loops repeat these literals, and the constant-size
        // loop also repeats the 1.5 and 0.5 below, so a change here must be made there too.
        const float r[3] = {0.8f, 0.36f, 0.48f}, u[3] = {-0.6f, 0.48f, 0.64f};
        for (u32 k = 0; k < 3; k++) st<float>(c, RIGHT + 4 * k, r[k]), st<float>(c, UP + 4 * k, u[k]);
        st<float>(c, ID + 112, 1.5f);  // constant size
        st<float>(c, ID + 116, 0.5f);
        st<u32>(c, ID + 28, SIZES);
        st<u32>(c, ID + 32, 8);
        st<u32>(c, ID + 52, ROTS);
        st<u32>(c, ID + 56, 4);
        st<u32>(c, OUTREC, OUT);
        st<u32>(c, OUTREC + 4, 16);
    }
    // Selects the position layout by address and stride. As the engine is shared, a benchmark must
    // call this before its loop, or it would run on whatever layout the previous one left.
    void positions(u32 at, s32 stride) {
        st<u32>(c, ID + 4, at);
        st<s32>(c, ID + 8, stride);
    }
};
Engine& engine() {
    static Engine e;
    return e;
}

void BM_PTankSkyInsPosNCCSNR_Scratchpad(benchmark::State& state) {
    Engine& e = engine();
    e.positions(POS, 16);
    for (auto _ : state) call(e.c, 0, addr_of::rpPTankSkyInsPosNCCSNR, OUTREC, RIGHT, UP, (s32)N, ID);
    state.SetItemsProcessed((int64_t)state.iterations() * N);
}
BENCHMARK(BM_PTankSkyInsPosNCCSNR_Scratchpad);

void BM_HostConstantSizeCorners(benchmark::State& state) {
    Engine& e = engine();
    const float r[3] = {0.8f, 0.36f, 0.48f}, u[3] = {-0.6f, 0.48f, 0.64f};
    for (auto _ : state) {
        float R[3], U[3];
        // All particles share one size, so the half extents are worked out once per pass. For x, R
        // = 1.5 * 0.5 * 0.8 = 0.6 and U = 0.5 * 0.5 * -0.6 = -0.15.
        for (u32 k = 0; k < 3; k++) R[k] = 1.5f * (0.5f * r[k]), U[k] = 0.5f * (0.5f * u[k]);
        for (u32 i = 0; i < N; i++) {
            const float* p = &e.pos[4 * i];
            float* o = &e.out[16 * i];
            for (u32 k = 0; k < 3; k++) {
                // A corner is four floats apart from the next and its fourth float is not written.
                // With p at x = 10, the four x values are 9.55, 10.75, 10.45 and 9.25.
                o[k] = (p[k] - R[k]) - U[k];
                o[4 + k] = (p[k] + R[k]) - U[k];
                o[8 + k] = (p[k] + R[k]) + U[k];
                o[12 + k] = (p[k] - R[k]) + U[k];
            }
        }
        benchmark::DoNotOptimize(e.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed((int64_t)state.iterations() * N);
}
// goal: BM_PTankSkyInsPosNCCSNR_Scratchpad within 3x of BM_HostConstantSizeCorners
BENCHMARK(BM_HostConstantSizeCorners);

void BM_PTankSkyInsPosNCPSPR_Direct(benchmark::State& state) {
    Engine& e = engine();
    e.positions(POS + 0x10000, 32);
    for (auto _ : state) call(e.c, 0, addr_of::rpPTankSkyInsPosNCPSPR, OUTREC, RIGHT, UP, (s32)N, ID);
    state.SetItemsProcessed((int64_t)state.iterations() * N);
}
BENCHMARK(BM_PTankSkyInsPosNCPSPR_Direct);

void BM_HostSizeRotationCorners(benchmark::State& state) {
    Engine& e = engine();
    const float r[3] = {0.8f, 0.36f, 0.48f}, u[3] = {-0.6f, 0.48f, 0.64f};
    for (auto _ : state) {
        for (u32 i = 0; i < N; i++) {
            const float* p = &e.pos[4 * i];
            float co = std::cos(e.rots[i]), si = std::sin(e.rots[i]);
            float* o = &e.out[16 * i];
            for (u32 k = 0; k < 3; k++) {
                float hr = 0.5f * r[k], hu = 0.5f * u[k];
                // The half axes are rotated first and scaled afterwards, so width follows the
                // turned right axis and height the turned up axis. At angle 0 this leaves R = hr *
                // width and U = hu * height; a quarter turn gives R = -hu * width and U = hr *
                // height.
                float R = (hr * co - hu * si) * e.sizes[2 * i], U = (hu * co + hr * si) * e.sizes[2 * i + 1];
                o[k] = (p[k] - R) - U;
                o[4 + k] = (p[k] + R) - U;
                o[8 + k] = (p[k] + R) + U;
                o[12 + k] = (p[k] - R) + U;
            }
        }
        benchmark::DoNotOptimize(e.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed((int64_t)state.iterations() * N);
}
// goal: BM_PTankSkyInsPosNCPSPR_Direct within 3x of BM_HostSizeRotationCorners
BENCHMARK(BM_HostSizeRotationCorners);

}  // namespace

// The particle tank's scratchpad copy against a host copy of the same bytes
// through the guest-memory accessors, in the same run: 64 KB staged through
// the scratchpad by the two scratchpad DMA channels. And the fullest
// generic position instancer (centre, per-particle size and angle) on 2,000
// particles against a plain loop doing the same arithmetic and the same
// sine and cosine on host arrays.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "game/main/lib/libm.h"
#include "game/main/rw/ptank/ptank_generic.h"
#include "runtime/dma/dmac.h"
#include "bench/common/machine_start.h"

namespace {

constexpr u32 SRC = 0x00A00000, DST = 0x00B00000, BYTES = 64 * 1024;

// Machine state shared by the copy and instancer benchmarks. The DMA controller is reset as part
// of the start because the measured copy goes through its scratchpad channels.
struct Engine {
    EeCtx ctx{};
    EeCtx* c = &ctx;
    Engine() {
        bench_machine_start(c, BenchDmac::reset);
        // The product wraps at 32 bits. Since the multiplier is odd, no two source words are
        // equal.
        for (u32 i = 0; i < BYTES; i += 4) st<u32>(c, SRC + i, i * 2654435761u);
    }
};
Engine& engine() {
    static Engine e;
    return e;
}

void BM_PTankScratchCopy64K(benchmark::State& state) {
    EeCtx* c = engine().c;
    // The destination comes before the source, and one call moves the whole 64 KB.
    for (auto _ : state) call(c, 0, addr_of::_rptankscrMemCopy, DST, SRC, BYTES);
    state.SetBytesProcessed((int64_t)state.iterations() * BYTES);
}
BENCHMARK(BM_PTankScratchCopy64K);

void BM_HostCopyThroughAccessors64K(benchmark::State& state) {
    EeCtx* c = engine().c;
    for (auto _ : state) {
        // Moves 16 bytes at a time, 4,096 steps in all, through the same guest accessors, so their
        // cost is part of the baseline.
        for (u32 i = 0; i < BYTES; i += 16) {
            u128 q = ld<u128>(c, SRC + i);
            st<u128>(c, DST + i, q);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * BYTES);
}
// goal: BM_PTankScratchCopy64K within 3x of BM_HostCopyThroughAccessors64K
BENCHMARK(BM_HostCopyThroughAccessors64K);

// ---- The position instancer ----

constexpr u32 TANK = 0x00C00000, POS = 0x00C10000, SIZE = 0x00C20000, ROT = 0x00C30000, VERTS = 0x00C40000,
              SETUP = 0x00C80000;
// The address gaps limit this count. Output takes 4 corners of 12 bytes, so 2,000 particles fill
// 96,000 of the 262,144 bytes before SETUP; neither that area nor POS has room for more than
// 5,461.
constexpr u32 PARTICLES = 2000;

// The sine is computed in double precision and then narrowed by libm_single; the cosine below
// works the same way.
float host_sinf(float x) { return libm_single(std::sin((double)fpu_res(x))); }
float host_cosf(float x) { return libm_single(std::cos((double)fpu_res(x))); }

// Host copy of the instancer's input, which seed() also writes to guest memory. A and B are
// perpendicular unit vectors, so the corners form true rectangles.
struct Particles {
    std::vector<float> pos, size, rot, out;
    float A[3] = {0.6f, 0.8f, 0.0f}, B[3] = {-0.8f, 0.6f, 0.0f}, cx = 0.25f, cy = -0.5f;
    Particles() : pos(3 * PARTICLES), size(2 * PARTICLES), rot(PARTICLES), out(12 * PARTICLES) {
        for (u32 k = 0; k < PARTICLES; k++) {
            for (u32 i = 0; i < 3; i++) pos[3 * k + i] = (float)(k * 3 + i) * 0.01f;
            // Widths run from 1.0 to 1.75 in a cycle of 7 and heights from 0.5 to 1.5 in a cycle
            // of 5, so a pair of sizes repeats after 35 particles. The angles climb from 0 to
            // about 6.2 radians, just short of a full turn.
            size[2 * k] = 1.0f + (float)(k % 7) * 0.125f;
            size[2 * k + 1] = 0.5f + (float)(k % 5) * 0.25f;
            rot[k] = (float)k * 0.0031f;
        }
    }
    void seed(EeCtx* c) {
        using D = RpPTankData;
        for (u32 k = 0; k < PARTICLES; k++) {
            for (u32 i = 0; i < 3; i++) st<float>(c, POS + 12 * k + 4 * i, pos[3 * k + i]);
            st<float>(c, SIZE + 8 * k, size[2 * k]);
            st<float>(c, SIZE + 8 * k + 4, size[2 * k + 1]);
            st<float>(c, ROT + 4 * k, rot[k]);
        }
        const std::pair<u32, u32> locks[] = {{D::positionLock, POS}, {D::sizeLock, SIZE}, {D::rotateLock, ROT}};
        const u32 strides[] = {12, 8, 4};
        // A lock is a data address followed by its stride in the next word, so the two tables here
        // must stay in the same order.
        for (u32 i = 0; i < 3; i++) {
            st<u32>(c, TANK + locks[i].first, locks[i].second);
            st<u32>(c, TANK + locks[i].first + 4, strides[i]);
        }
        D::constCenter.set(c, TANK, 0, cx);
        D::constCenter.set(c, TANK, 1, cy);
        using R = RpPTankGENInstanceSetup;
        R::vertexPositions.set(c, SETUP, VERTS);
        R::vertexStride.set(c, SETUP, 12);
        for (u32 i = 0; i < 3; i++) {
            R::axisA.set(c, SETUP, i, A[i]);
            R::axisB.set(c, SETUP, i, B[i]);
        }
    }
};
Particles& particles() {
    static Particles p;
    return p;
}

void BM_PTankGENInsPosCCPSPR2000(benchmark::State& state) {
    EeCtx* c = engine().c;
    // Must come before the timed call, which reads its particles, centre and axes from guest
    // memory. Seeding again on a later run just stores the same values.
    particles().seed(c);
    using R = RpPTankGENInstanceSetup;
    for (auto _ : state)
        call(c, 0, addr_of::rpPTankGENInsPosCCPSPR, SETUP + R::positions, R::axisA.at(SETUP), R::axisB.at(SETUP),
             (s32)PARTICLES, TANK + 80);
    state.SetItemsProcessed((int64_t)state.iterations() * PARTICLES);
}
BENCHMARK(BM_PTankGENInsPosCCPSPR2000);

void BM_HostInsPosCCPSPR2000(benchmark::State& state) {
    Particles& p = particles();
    for (auto _ : state) {
        float* o = p.out.data();
        for (u32 k = 0; k < PARTICLES; k++) {
            float s = host_sinf(p.rot[k]), co = host_cosf(p.rot[k]);
            float Rv[3], U[3], T[3], W[3], H[3], base[3];
            for (u32 i = 0; i < 3; i++) {
                // Turns both axes by the particle's angle, then derives the centre offset T and
                // the half extents W and H. T is not scaled by size. For particle 0 the angle is
                // 0, so Rv is A and U is B, giving T = (0.55, -0.1, 0), W = (0.3, 0.4, 0) and H =
                // (-0.2, 0.15, 0).
                Rv[i] = fpu_sub(fpu_mul(co, p.A[i]), fpu_mul(s, p.B[i]));
                U[i] = fpu_add(fpu_mul(s, p.A[i]), fpu_mul(co, p.B[i]));
                T[i] = fpu_add(fpu_mul(p.cx, Rv[i]), fpu_mul(p.cy, U[i]));
                W[i] = fpu_mul(p.size[2 * k], fpu_mul(0.5f, Rv[i]));
                H[i] = fpu_mul(p.size[2 * k + 1], fpu_mul(0.5f, U[i]));
                base[i] = fpu_add(p.pos[3 * k + i], T[i]);
            }
            for (u32 i = 0; i < 3; i++) {
                // The corners go round the quad: -W-H, +W-H, +W+H, -W+H. Extents are combined
                // before the base is added, an order that affects rounding. Particle 0 has base
                // (0.55, -0.09, 0.02), so its first corner is about (0.45, -0.64, 0.02).
                o[i] = fpu_add(base[i], fpu_sub(-W[i], H[i]));
                o[3 + i] = fpu_add(base[i], fpu_sub(W[i], H[i]));
                o[6 + i] = fpu_add(base[i], fpu_add(W[i], H[i]));
                o[9 + i] = fpu_add(base[i], fpu_sub(H[i], W[i]));
            }
            o += 12;
        }
        benchmark::DoNotOptimize(p.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed((int64_t)state.iterations() * PARTICLES);
}
// goal: BM_PTankGENInsPosCCPSPR2000 within 2x of BM_HostInsPosCCPSPR2000
BENCHMARK(BM_HostInsPosCCPSPR2000);

}  // namespace

// VU0 macro interpreter on the sequence RenderWare's matrix code runs most:
// a 4x4 matrix times a vector (VMULAx, VMADDAy, VMADDAz, VMADDw).
#include <benchmark/benchmark.h>

#include <cstring>

#include "runtime/ee/vu0.h"

static void BM_Vu0MatrixVector(benchmark::State& state) {
    static EeCtx ctx;
    std::memset(&ctx, 0, sizeof ctx);
    for (int r = 1; r <= 5; r++)
        for (int i = 0; i < 4; i++) ctx.vf[r][i] = (float)(r + i) * 0.25f;
    const u32 prog[4] = {
        0x4BE509BC,  // vmulax.xyzw  $ACC,$vf1,$vf5
        0x4BE510BD,  // vmadday.xyzw $ACC,$vf2,$vf5
        0x4BE518BE,  // vmaddaz.xyzw $ACC,$vf3,$vf5
        0x4BE5218B,  // vmaddw.xyzw  $vf6,$vf4,$vf5
    };
    for (auto _ : state) {
        for (u32 w : prog) vu0_exec(&ctx, w);
        benchmark::DoNotOptimize(ctx.vf[6][0]);
    }
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_Vu0MatrixVector);

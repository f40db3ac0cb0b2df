// The packed-file expanders' speed: output bytes per second of each one-shot
// expander and each stepwise one (in steps of 64 KiB of input, and of 25
// bytes, the sliding window's whole-group budget) on a 1 MiB file, beside a
// memcpy of the same output size in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "game/main/core/packed.h"
#include "support/game/main/core/packed_ref.h"

namespace {

// Each timed pass expands one shared packed input into a preallocated 1 MiB buffer. The inputs are
// function-local statics, built on first use and then shared by the benchmarks. The expander runs
// compare their buffer with the source data after timing, so a wrong expansion is reported as an
// error instead of a speed.
constexpr size_t MiB = 1 << 20;

const packed_ref::Bytes& data() {
    static const packed_ref::Bytes d = packed_ref::sample(MiB, 28);
    return d;
}
const packed_ref::Bytes& packed(u32 fmt) {
    // The first call packs all three forms. Their order must match the PS_ values, since fmt is
    // the index.
    static const packed_ref::Bytes f[3] = {packed_ref::zero_run(data()), packed_ref::run_length(data()),
                                           packed_ref::sliding_window(data())};
    return f[fmt];
}

void BM_Memcpy(benchmark::State& st) {
    std::vector<u8> out(MiB);
    for (auto _ : st) {
        std::memcpy(out.data(), data().data(), MiB);
        // Exposing the pointer and then clobbering memory keeps the compiler from dropping a copy
        // nobody reads.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed((int64_t)st.iterations() * (int64_t)MiB);
}

void BM_OneShot(benchmark::State& st) {
    u32 fmt = (u32)st.range(0);
    // Fetched before the loop so that packing stays out of the timing.
    const auto& f = packed(fmt);
    std::vector<u8> out(MiB);
    for (auto _ : st) {
        u32 n = fmt == PS_ZERO     ? ps_dec_zero(f.data(), f.size(), out.data(), (u32)MiB)
                : fmt == PS_RUNLEN ? ps_dec_runlen(f.data(), f.size(), out.data(), (u32)MiB)
                                   : ps_dec_slide(f.data(), f.size(), out.data(), (u32)MiB);
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    if (out != data()) st.SkipWithError("the output differs from the data");
    // Counts expanded bytes, not packed input, so rates compare across formats: 100 passes count
    // 104,857,600 bytes.
    st.SetBytesProcessed((int64_t)st.iterations() * (int64_t)MiB);
    st.SetLabel(fmt == PS_ZERO ? "zero-run" : fmt == PS_RUNLEN ? "run-length" : "sliding-window");
}

void BM_Stepwise(benchmark::State& st) {
    u32 fmt = (u32)st.range(0);
    s32 budget = (s32)st.range(1);
    const auto& f = packed(fmt);
    std::vector<u8> out(MiB);
    for (auto _ : st) {
        // The state carries progress between steps, so each pass needs a fresh one.
        PsStepState s = ps_step_begin(fmt, f.data(), f.size());
        s32 r = -1;
        // The initial -1 forces a first step. A negative result continues, zero continues only
        // while s.out is below MiB, and a positive one stops.
        while (r < 0 || (r == 0 && s.out < MiB)) {
            r = fmt == PS_ZERO     ? ps_step_zero(&s, f.data(), f.size(), out.data(), (u32)MiB, budget)
                : fmt == PS_RUNLEN ? ps_step_runlen(&s, f.data(), f.size(), out.data(), (u32)MiB, budget)
                                   : ps_step_slide(&s, f.data(), f.size(), out.data(), (u32)MiB, budget);
        }
        benchmark::ClobberMemory();
    }
    if (out != data()) st.SkipWithError("the output differs from the data");
    st.SetBytesProcessed((int64_t)st.iterations() * (int64_t)MiB);
    st.SetLabel(fmt == PS_ZERO ? "zero-run" : fmt == PS_RUNLEN ? "run-length" : "sliding-window");
}

}  // namespace

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_OneShot)->Arg(PS_ZERO)->Arg(PS_RUNLEN)->Arg(PS_SLIDE);
// Six runs: each format with both budgets, read back as range(0) and range(1).
BENCHMARK(BM_Stepwise)->ArgsProduct({{PS_ZERO, PS_RUNLEN, PS_SLIDE}, {25, 65536}});

// VU1: nanoseconds per interpreted pair on a transform loop, and the same
// program translated against interpreted.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "corpus.h"
#include "runtime/dma/vu.h"

// Both benchmarks load one program and its vertices through setup(), run it with vu_start and
// divide the time by the pairs executed; the native flag selects the translated run. These
// declarations stay outside the unnamed namespace, where they would get internal linkage and not
// reach the real table.
extern const VuBuiltin vu_corpus_builtin[];
extern const int vu_corpus_builtin_count;

namespace {

const VuCorpusProg& transform64() {
    for (const VuCorpusProg& p : vu_corpus())
        if (p.name == "transform of 64 vertices") return p;
    std::abort();
}

void setup(const VuCorpusProg& p, bool native) {
    std::vector<u64> img = vu_corpus_image(p);
    std::memcpy(vu1_code, img.data(), VU1_MEM_SIZE);
    // The copy above replaced the program, so instructions decoded from the old one must not be
    // reused.
    for (auto& d : vu_decs[1]) d.valid = 0;
    vu_jit_reset(vu_corpus_builtin, vu_corpus_builtin_count, VU_CORPUS_SEED, native);
    Vu& v = vu_units[1];
    for (int r = 1; r <= 4; r++)
        for (int l = 0; l < 4; l++) v.vf[r][l] = r == l + 1 ? 2.0f : 0.25f;
    for (u32 k = 0; k < 64; k++) {
        float q[4] = {(float)k, (float)(k * 2), (float)(k % 7), 1.0f};
        std::memcpy(vu1_mem + (0x10 + k) * 16, q, 16);
    }
    v.q_wait = v.p_wait = 0;
}

void BM_InterpretedTransform(benchmark::State& state) {
    const VuCorpusProg& p = transform64();
    setup(p, false);
    u64 pairs0 = vu_count.pairs_run;
    for (auto _ : state) vu_start(1, (int)p.start, 0);
    double pairs = (double)(vu_count.pairs_run - pairs0);
    state.counters["pairs/run"] = pairs / (double)state.iterations();
    state.counters["time/pair"] = benchmark::Counter(pairs, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// goal: BM_InterpretedTransform[time/pair] at most 5 ns
BENCHMARK(BM_InterpretedTransform);

void BM_TranslatedTransform(benchmark::State& state) {
    const VuCorpusProg& p = transform64();
    // The pairs one run executes, counted by the interpreter.
    setup(p, false);
    u64 pairs0 = vu_count.pairs_run;
    vu_start(1, (int)p.start, 0);
    double per_run = (double)(vu_count.pairs_run - pairs0);
    // Setting up again restores the vertices and registers after the counting run, and turns
    // translation on.
    setup(p, true);
    u64 native0 = vu_count.native_runs;
    for (auto _ : state) vu_start(1, (int)p.start, 0);
    // Each start must have raised native_runs by one; otherwise some runs were not native and the
    // time per pair would mislead.
    if (vu_count.native_runs - native0 != (u64)state.iterations()) state.SkipWithError("program not translated");
    state.counters["time/pair"] = benchmark::Counter(per_run * (double)state.iterations(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TranslatedTransform);

}  // namespace

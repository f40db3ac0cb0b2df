// The EE kernel's costs on the game's hot paths, and the real period of the
// vertical-blank clock.
#include <benchmark/benchmark.h>

#include <cstring>

#include "runtime/ee/kernel.h"
#include "runtime/ee/memory.h"
#include "runtime/ee/platform.h"

static s64 call(EeCtx* c, s32 num, u32 a0 = 0) {
    c->r[R_V1].d[0] = (u64)(s64)num;
    c->r[R_A0].d[0] = a0;
    rt_syscall(c, 0);
    return (s64)c->r[R_V0].d[0];
}

// A poll of translated code with nothing pending: the lock, an empty
// interrupt pass and the preemption check.
static void BM_PollNothingPending(benchmark::State& state) {
    kernel_reset();
    EeCtx c{};
    for (auto _ : state) rt_poll(&c);
}
BENCHMARK(BM_PollNothingPending);

// One non-blocking system call through the whole dispatch.
static void BM_SyscallPollSema(benchmark::State& state) {
    memory_init();
    kernel_reset();
    EeCtx c{};
    s32 rec[6] = {0, 1, 0, 0, 0, 0};
    rt_copy_to_guest(0x1000, rec, sizeof rec);
    u32 s = (u32)call(&c, 64, 0x1000);
    for (auto _ : state) benchmark::DoNotOptimize(call(&c, 69, s));
}
BENCHMARK(BM_SyscallPollSema);

// One NTSC field as the guest sees it: from one delivered vertical blank to
// the next, polling as a game loop does. The goal is 16,683,333 ns with no
// drift over the run.
static void BM_NtscVblankPeriod(benchmark::State& state) {
    memory_init();
    kernel_reset();
    EeCtx c{};
    c.r[R_V1].d[0] = 2;  // SetGsCrt(interlace 1, mode 2: NTSC)
    c.r[R_A0].d[0] = 1;
    c.r[R_A1].d[0] = 2;
    rt_syscall(&c, 0);
    kernel_init();
    auto next = [&] {
        u32 v = kernel_vblank_count();
        while (kernel_vblank_count() == v) {
            if (rt_irq_pending.load()) rt_poll(&c);
            platform_sleep_ns(100000);
        }
    };
    next();
    u64 start = platform_now_ns();
    for (auto _ : state) next();
    state.counters["period_ns"] = (double)(platform_now_ns() - start) / (double)state.iterations();
}
BENCHMARK(BM_NtscVblankPeriod)->Iterations(120)->UseRealTime()->Unit(benchmark::kMillisecond);

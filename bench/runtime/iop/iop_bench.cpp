// The IOP processor's speed: the interpreter on a compiled CRC-32 loop
// beside the same C function compiled for the host (goal: at least 100
// million guest instructions per second), and semaphore ping-pong between
// two IOP threads (goal: at least 50,000 switches per second).
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/ee/cpu.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/sif.h"
#include "support/runtime/iop/iop_elf.h"

extern "C" {
#include "data/iop_crc32.h"
}

namespace {

std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

constexpr u32 DATA = 0x500000, DATA_SIZE = 4096;

void BM_IopInterpreterCrc32(benchmark::State& state) {
    std::string image = read_file(std::string(QORVEL_TEST_DATA_DIR) + "/iop_funcs.elf");
    u32 fn = iop_elf_symbol(image, "crc32_entry");
    if (!iop_elf_load(image, nullptr) || !fn) {
        state.SkipWithError("tests/data/iop_funcs.elf is missing or has no crc32_entry");
        return;
    }
    for (u32 i = 0; i < DATA_SIZE; i++) iop_ram[DATA + i] = (u8)(i * 13 + 1);
    IopCpu cpu{};
    cpu.r[29] = 0x7F0000;
    u64 before = iop_executed;
    u32 crc = 0;
    for (auto _ : state) benchmark::DoNotOptimize(crc = iop_call(&cpu, fn, DATA, DATA_SIZE));
    if (crc != iop_crc32(iop_ram + DATA, DATA_SIZE, 0)) state.SkipWithError("the interpreter's CRC differs");
    state.counters["guest_ips"] = benchmark::Counter((double)(iop_executed - before), benchmark::Counter::kIsRate);
    state.SetBytesProcessed((int64_t)state.iterations() * DATA_SIZE);
}
// goal: BM_IopInterpreterCrc32[guest_ips] at least 100e6
BENCHMARK(BM_IopInterpreterCrc32)->Unit(benchmark::kMicrosecond);

void BM_NativeCrc32(benchmark::State& state) {
    static unsigned char data[DATA_SIZE];
    for (u32 i = 0; i < DATA_SIZE; i++) data[i] = (u8)(i * 13 + 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(data);
        benchmark::DoNotOptimize(iop_crc32(data, DATA_SIZE, 0));
    }
    state.SetBytesProcessed((int64_t)state.iterations() * DATA_SIZE);
}
BENCHMARK(BM_NativeCrc32)->Unit(benchmark::kMicrosecond);

// Two threads of equal priority: A signals S1 and waits on S2, B waits on S1
// and signals S2, so every round trip is two hand-overs of the IOP CPU.
constexpr u32 PARAMS = 0x20000, BOOT = 0x4F000, BODY_A = 0x40000, BODY_B = 0x40010;
u32 s1, s2, rounds;

u32 call(IopNative f, IopCpu* c, u32 a0) {
    c->r[4] = a0;
    f(c);
    return c->r[2];
}
u32 thread_at(IopCpu* c, u32 entry) {
    iop_wr32(PARAMS + 8, entry);
    iop_wr32(PARAMS + 12, 0x800);
    iop_wr32(PARAMS + 16, 20);
    return call(n_CreateThread, c, PARAMS);
}

void BM_IopSemaphorePingPong(benchmark::State& state) {
    iop_clock_manual = 1;
    rt_verbose = 0;
    iop_lle_reset();
    iop_set_native(BODY_A, [](IopCpu* c) {
        for (u32 i = 0; i < rounds; i++) {
            call(n_SignalSema, c, s1);
            call(n_WaitSema, c, s2);
        }
    });
    iop_set_native(BODY_B, [](IopCpu* c) {
        for (u32 i = 0; i < rounds; i++) {
            call(n_WaitSema, c, s1);
            call(n_SignalSema, c, s2);
        }
    });
    iop_set_native(BOOT, [](IopCpu* c) {
        iop_wr32(PARAMS + 8, 0);
        iop_wr32(PARAMS + 12, 1);
        s1 = call(n_CreateSema, c, PARAMS);
        s2 = call(n_CreateSema, c, PARAMS);
        call(n_StartThread, c, thread_at(c, BODY_A));
        call(n_StartThread, c, thread_at(c, BODY_B));
    });
    rounds = 20000;
    for (auto _ : state) {
        iop_lle_boot(BOOT);
        if (!iop_lle_wait_idle(60000)) {
            state.SkipWithError("the threads did not finish");
            break;
        }
        state.PauseTiming();
        iop_lle_reset();
        state.ResumeTiming();
    }
    state.counters["switches"] =
        benchmark::Counter((double)state.iterations() * rounds * 2, benchmark::Counter::kIsRate);
    iop_lle_reset();
}
// goal: BM_IopSemaphorePingPong[switches] at least 50000
BENCHMARK(BM_IopSemaphorePingPong)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

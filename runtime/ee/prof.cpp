// Execution trace (each traced guest function logged once), the call-count
// histogram between two vertical blanks, and the performance counters.
#include "runtime/ee/prof.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>
#include <x86intrin.h>

#include "runtime/ee/cpu.h"
#include "runtime/ee/kernel.h"
#include "runtime/ee/platform.h"

// Every rt_enter call feeds two separate records keyed by guest address: a histogram of calls made
// while the vertical-blank clock is inside a window, and a bitmap that lets an address print only
// on its first entry. The window comes from the environment, read once on the first call. The
// histogram is printed by the first call at or after the window's end, so without such a call it
// never appears.
PerfCounters perf_counters;
double perf_tsc_ns = 0.25;
std::atomic<int> perf_timing{0};

u64 perf_tsc() { return __rdtsc(); }

void perf_calibrate() {
    u64 t0 = platform_now_ns(), c0 = perf_tsc();
    platform_sleep_ns(20000000);
    u64 t1 = platform_now_ns(), c1 = perf_tsc();
    // If the counter did not advance, the old value stays, which avoids a zero divisor or an
    // unsigned wrap.
    if (c1 > c0) perf_tsc_ns = (double)(t1 - t0) / (double)(c1 - c0);
}

// One bit per guest word of 0x100000..0x1FFFFFF.
static constexpr u32 TRACE_LO = 0x100000, TRACE_HI = 0x2000000;
static u8 trace_seen[(TRACE_HI - TRACE_LO) / 4 / 8];

// The histogram: one counter per guest word of 0x100000..0x4FFFFF.
static constexpr u32 HIST_LO = 0x100000, HIST_WORDS = 0x100000;
static std::unique_ptr<u32[]> hist;
static u32 hist_from, hist_to;
static bool hist_read = false, hist_done = false;
u32 (*perf_vblank_clock)() = kernel_vblank_count;

static void hist_print() {
    std::vector<u32> order;
    for (u32 i = 0; i < HIST_WORDS; i++)
        if (hist[i]) order.push_back(i);
    std::sort(order.begin(), order.end(), [](u32 a, u32 b) { return hist[a] > hist[b]; });
    for (u32 i : order) {
        u32 addr = HIST_LO + i * 4;
        const FuncTabEntry* e = rt_find(addr);
        std::fprintf(stderr, "[count] %08X %9u %s\n", addr, hist[i], e ? e->name : "?");
    }
}

void rt_enter(EeCtx* c, u32 addr) {
    if (!hist_read) {
        hist_read = true;
        const char* v = std::getenv("QORVEL_TRACE_COUNT");
        unsigned from, to;
        if (v && std::sscanf(v, "%u,%u", &from, &to) == 2) {
            hist_from = from;
            hist_to = to;
            // The trailing () zeroes the counters; a non-null hist is also what switches counting
            // on.
            hist.reset(new u32[HIST_WORDS]());
        }
    }
    if (hist && !hist_done) {
        u32 vb = perf_vblank_clock();
        // The end is exclusive: "10,20" counts blanks 10 to 19, and the call that sees 20 prints
        // without being counted.
        if (vb >= hist_to) {
            hist_print();
            hist_done = true;
        } else if (vb >= hist_from && addr >= HIST_LO && addr - HIST_LO < HIST_WORDS * 4) {
            hist[(addr - HIST_LO) / 4]++;
        }
    }
    if (addr < TRACE_LO || addr >= TRACE_HI) return;
    // For 0x100024 the word index is 9, so byte 1, mask 0x02.
    u32 bit = (addr - TRACE_LO) / 4;
    u8 mask = (u8)(1u << (bit & 7));
    if (trace_seen[bit >> 3] & mask) return;
    trace_seen[bit >> 3] |= mask;
    const FuncTabEntry* e = rt_find(addr);
    std::fprintf(stderr, "[trace %5u] t%d %08X %s\n", perf_vblank_clock(), (int)c->thread_id, addr,
                 e ? e->name : "?");
}

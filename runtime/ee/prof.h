// Execution trace, call-count histogram and the performance counters.
#pragma once
#include <atomic>

#include "runtime/ee/types.h"

// Counters written by the GS paths and VU1 and read by the frame sealing and
// the performance panel; each is touched from several host threads.
struct PerfCounters {
    std::atomic<u64> gs_ns, vu_ns, prims, vu_interp_ns, jit_queued, jit_cached, pipelines,
        pipeline_ns, lookups, lookup_ns, hops, vu1_runs, xgkicks;
};
extern PerfCounters perf_counters;
extern double perf_tsc_ns;          // nanoseconds per time-stamp-counter tick
extern std::atomic<int> perf_timing;  // the GS paths and VU1 time themselves only while set

// Measures perf_tsc_ns against the monotonic clock over 20 ms.
void perf_calibrate();
u64 perf_tsc();

// The vertical-blank clock the trace and histogram read (replaceable in tests).
extern u32 (*perf_vblank_clock)();

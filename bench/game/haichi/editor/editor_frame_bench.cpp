// The placement editor's and the battle test mode's frame benchmarks, each
// against a plain C++ loop doing the same arithmetic on host data, in the
// same run.
//
// Run:
//     ninja -C build editor_frame_bench
//     bench/run.sh editor_frame_bench     (five runs, the ratios against the goals)
//     build/bench/editor_frame_bench      (one run)
//
// What each pair runs is described in editor_frame_bench_stest.h (one frame
// of the 15-row parts selection list) and editor_frame_bench_haichi.h (one
// frame of the editor's light-filter placement, mode 47, with its view).
// The parts list frame measured about 1.0x while its plain loop called a
// function for each printer call (see the figures by the goals below). The
// placement frame measured
// 3.3x to 4.4x while each call's argument writer counted the arguments
// before it at run time; with every argument's register fixed when the call
// compiles, the view's records written through one view each and the
// editor's calls by layout row compiled into their callers it measures
// about 3.0x: 265 to 280 ns against 86 to 91 ns as the best of twelve short
// runs, 2.9x to 3.6x as medians of five on a loaded machine, so at the goal
// but not reliably under it. With the game's sinf, cosf and tan run in
// place (their registers left as the calls leave them) and the view's text
// calls in a function of their own it measured 234 to 239 ns against 72 to
// 76 ns pinned to one core (before: 242 to 259 ns), about 3.2x. Where its
// time goes: about 28% is the maths library itself (sin and cos twice each,
// tan), which the plain loop pays alike; about 15% the counting stand-ins;
// each of the frame's 32 calls (the 31 out of the image and the view) costs
// about 3 ns in the caller (leaving out the view's 16 text calls saves
// about 50 ns); the rest is the translated code's guest loads and stores,
// each of which tests its address, and its layout rows, which are read
// again after every call and every guest store. The frame's time varies
// more than the plain loop's on a busy machine (up to 0.45 us in a run).
#include <benchmark/benchmark.h>

#include "editor_frame_bench_haichi.h"
#include "editor_frame_bench_stest.h"

using stest_frame_bench::BM_HostSelectPartsFrame, stest_frame_bench::BM_SelectPartsFrame;
BENCHMARK(BM_SelectPartsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostSelectPartsFrame)->Unit(benchmark::kMicrosecond);
// Measured 1.58x (1.32-1.69x in seven pinned runs, busy machine), the printer calls' checksum inlined
// into the plain loop (433 ns); 1.16x while each was a call (545 ns).
// goal: BM_SelectPartsFrame within 3x of BM_HostSelectPartsFrame

using editor_frame_haichi::BM_HostLfilterPlaceFrame, editor_frame_haichi::BM_LfilterPlaceFrame;
BENCHMARK(BM_LfilterPlaceFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostLfilterPlaceFrame)->Unit(benchmark::kMicrosecond);
// Measured 2.94x now (1.77-3.59x in seven pinned runs, busy machine; the plain loop unchanged). Met at
// the median, not in every run.
// goal: BM_LfilterPlaceFrame within 3x of BM_HostLfilterPlaceFrame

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
// The parts list frame measures about 1.0x. The placement frame measures
// 3.3x to 4.4x on a quiet machine: of its 31
// calls out of the image each goes by guest address (the runtime's lookup)
// through the argument writer, which the plain loop's direct calls do not
// pay; those costs belong to the speed of calls by guest address.
#include <benchmark/benchmark.h>

#include "editor_frame_bench_haichi.h"
#include "editor_frame_bench_stest.h"

using stest_frame_bench::BM_HostSelectPartsFrame, stest_frame_bench::BM_SelectPartsFrame;
BENCHMARK(BM_SelectPartsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostSelectPartsFrame)->Unit(benchmark::kMicrosecond);
// goal: BM_SelectPartsFrame within 3x of BM_HostSelectPartsFrame

using editor_frame_haichi::BM_HostLfilterPlaceFrame, editor_frame_haichi::BM_LfilterPlaceFrame;
BENCHMARK(BM_LfilterPlaceFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostLfilterPlaceFrame)->Unit(benchmark::kMicrosecond);
// goal: BM_LfilterPlaceFrame within 3x of BM_HostLfilterPlaceFrame

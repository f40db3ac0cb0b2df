// The boot's frame loop on the synthetic disc: the test's build of the
// program runs from the executable's entry through the boot into the test
// overlay's modes, in shot mode on the software GS with turbo asked for,
// until the shot at the last vertical blank. Reported: frames a second of
// the run, start-up included, against the console's 60.
//
//   ninja -C build boot_bench qorvel_boot_disc && ./build/bench/boot_bench
//
// Turbo shortens the frame wait only on a map or in a battle, so the boot
// runs at the vertical-blank clock's pace whatever it asks: the figure
// shows whether the loop keeps up with that clock. (The program's processor
// time is no measure of its work: its waiting threads spin.)
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/boot_disc.h"
#include "support/program_run.h"
#include "support/tools.h"

namespace {

constexpr unsigned FRAMES = 600;

void BM_BootFrameLoop(benchmark::State& state) {
    if (!have_tool("xorriso")) return state.SkipWithError("xorriso is missing");
    TempDir disc, work;
    std::string iso, log;
    if (!make_boot_disc(disc, {}, &iso, &log)) return state.SkipWithError(log.c_str());
    std::filesystem::create_directories(work / "data");
    std::filesystem::create_directories(work / "cwd/build");
    double wall = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        Result r = run_program({"--iso", iso, "--shot", std::to_string(FRAMES)},
                               {{"QORVEL_DATA", work / "data"}, {"QORVEL_GS", "sw"}, {"QORVEL_TURBO_ON", "1"},
                                {"QORVEL_TURBO", "4"}},
                               work / "cwd", Err::null, "", 120, QORVEL_BOOT_DISC_PROGRAM);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (r.code != 0) return state.SkipWithError("the program did not end cleanly");
    }
    const double frames = (double)FRAMES * (double)state.iterations();
    state.counters["fps"] = frames / wall;
    state.counters["console_fps"] = 60;
}
BENCHMARK(BM_BootFrameLoop)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

}  // namespace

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
// shows whether the loop keeps up with that clock. Both runs keep the 60 Hz
// timer (QORVEL_CLOCK=timer) in place of a shot run's scripted clock, which
// would run the frames as fast as the machine can.
//
// The frame wait: the same program without turbo, once to the shot at
// vertical blank 120 and once to the shot at 720. Past the boot the game
// only waits for the next frame, so the difference of the two runs is ten
// seconds of that wait at 60 Hz: reported are the processor time (user and
// system, every thread of the program) per frame and per second of the run
// (the share of one host core it keeps busy), and the frames a second.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/game/main/boot/boot_disc.h"
#include "support/tools/program_run.h"
#include "support/tools/tools.h"

namespace {

constexpr unsigned FRAMES = 600;

// The synthetic boot disc made in `disc` and the program's folders in
// `work`; false, with the benchmark skipped, when that cannot be.
bool boot_disc_ready(benchmark::State& state, const TempDir& disc, const TempDir& work, std::string* iso) {
    if (!have_tool("xorriso")) {
        state.SkipWithError("xorriso is missing");
        return false;
    }
    std::string log;
    if (!make_boot_disc(disc, {}, iso, &log)) {
        state.SkipWithError(log.c_str());
        return false;
    }
    std::filesystem::create_directories(work / "data");
    std::filesystem::create_directories(work / "cwd/build");
    return true;
}

void BM_BootFrameLoop(benchmark::State& state) {
    TempDir disc, work;
    std::string iso;
    if (!boot_disc_ready(state, disc, work, &iso)) return;
    double wall = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        Result r = run_program({"--iso", iso, "--shot", std::to_string(FRAMES)},
                               {{"QORVEL_DATA", work / "data"}, {"QORVEL_GS", "sw"}, {"QORVEL_CLOCK", "timer"}, {"QORVEL_TURBO_ON", "1"},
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

constexpr unsigned WAIT_FROM = 120, WAIT_FRAMES = 600;

// Processor time of the children waited for so far, in seconds.
double children_cpu() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return (double)u.ru_utime.tv_sec + (double)u.ru_utime.tv_usec / 1e6 + (double)u.ru_stime.tv_sec +
           (double)u.ru_stime.tv_usec / 1e6;
}

// goal: BM_BootFrameWait/iterations:1[cpu_per_s] at most 0.05
// goal: BM_BootFrameWait/iterations:1[cpu_per_frame] at most 0.83 ms
// goal: BM_BootFrameWait/iterations:1[fps] at least 59
void BM_BootFrameWait(benchmark::State& state) {
    TempDir disc, work;
    std::string iso;
    if (!boot_disc_ready(state, disc, work, &iso)) return;
    // One run to the shot at `frame`: its wall and processor seconds.
    auto run_to = [&](unsigned frame, double* wall, double* cpu) {
        double cpu0 = children_cpu();
        auto t0 = std::chrono::steady_clock::now();
        Result r = run_program({"--iso", iso, "--shot", std::to_string(frame)},
                               {{"QORVEL_DATA", work / "data"}, {"QORVEL_GS", "sw"}, {"QORVEL_CLOCK", "timer"}}, work / "cwd",
                               Err::null, "",
                               120, QORVEL_BOOT_DISC_PROGRAM);
        *wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        *cpu += children_cpu() - cpu0;
        return r.code == 0;
    };
    double short_wall = 0, short_cpu = 0, long_wall = 0, long_cpu = 0;
    for (auto _ : state) {
        if (!run_to(WAIT_FROM, &short_wall, &short_cpu) || !run_to(WAIT_FROM + WAIT_FRAMES, &long_wall, &long_cpu))
            return state.SkipWithError("the program did not end cleanly");
    }
    const double n = (double)state.iterations();
    const double wall = (long_wall - short_wall) / n, cpu = (long_cpu - short_cpu) / n;
    state.counters["cpu_per_frame"] = cpu / WAIT_FRAMES;
    state.counters["cpu_per_s"] = cpu / wall;
    state.counters["fps"] = WAIT_FRAMES / wall;
}
BENCHMARK(BM_BootFrameWait)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

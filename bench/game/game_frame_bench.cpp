// The processor time of one frame of the game's logic, on the field map and
// in a battle, each set up as the game's own path runs it. An iteration is
// one frame; its time is the process's CPU time (all of its threads).
//
// Run:
//     ninja -C build game_frame_bench
//     bench/run.sh game_frame_bench     (five runs, the medians)
//     build/bench/game_frame_bench      (one run)
//
// BM_MapFrame: a frame of the map leg's test (support/game/fmap/map_leg_fixture.h):
// the pad read through the pad layer, then the task list running the field
// task and the map main task on the synthetic field-map image the overlay
// loader loaded and linked, every call of the overlay into the main
// executable through the default call table. The
// player walks to and fro on the area's floor (the left stick right until
// x 15, then left until x 8), short of the event area, the map main task
// walking all along (checked); `turns` counts the turns at either end.
//
// BM_BattleFrame: a frame of the battle leg's test
// (support/game/sento/battle_leg_fixture.h): the pad read and the disc pass, then the
// battle's task pass on the synthetic battle image the overlay loader
// loaded and linked, started through the main executable's call word,
// every call of the image into the main executable (the text calls and the
// 2-D prims among them) through the default call table. The player's keys
// take the battle to its first command turn; the timed frames have the
// first front-line unit's command menu open and taking input, no key
// pressed, and stay there (checked).
//
// The timed frames of both reach no logging fake (checked).
//
// No goal: the figures are the game logic's part of a frame, without the
// drawing and the rest of the program's frame, and nothing fixes what that
// part may take short of the whole frame.
//
// BM_ProgramMapWalk and BM_ProgramBattleCommandTurn: the same two moments
// of the game in the program itself (the boot-disc test's build, on the
// disc of the whole path: support/game/main/boot/boot_path_disc.h), its whole frame (the
// game's logic, the drawing on the software GS, the sound, the frame wait)
// under the scripted clock: the processor time of a frame and the share of
// one core at the console's 60 Hz (see program_frames). Linux only.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

#include "game/fmap/field/field_records.h"
#include "game/fmap/map_states/map_state_records.h"
#include "support/game/sento/battle_leg_fixture.h"
#include "support/game/main/boot/boot_path_disc.h"
#include "support/game/main/boot/boot_title.h"
#include "support/game/fmap/map_leg_fixture.h"
#include "support/tools/program_run.h"
#include "support/game/sub/sub_image.h"
#include "support/game/tmap/town_image.h"
#include "support/tools/tools.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>

// The title's and the sub-game menu's images of the path's disc, as the
// program registers them.
static title_image::Rows title_rows MODULE_IMAGE_FIRST;
static sub_image::Rows sub_rows MODULE_IMAGE_FIRST;
static module_image::KnownImage title_known{"title", &title_registry, &dll_title_base, boot_title_image};
static module_image::KnownImage sub_known{"sub", &sub_registry, &dll_sub_base, sub_image::build};
static town_image::Rows town_rows MODULE_IMAGE_FIRST;
static module_image::KnownImage town_known{"tmap", &tmap_registry, &dll_tmap_base, town_image::build};

namespace {

// ---- the field map ---------------------------------------------------------------------

class MapMachine : public MapLegFixture {
public:
    void TestBody() override {}
    std::string error;
    u64 fake_calls = 0, turns = 0;

    void init() {
        SetUp();
        if (HasFatalFailure()) return fail("the fixture's set-up failed");
        pw = global(R.FMAP_PlayerWork_hi);
        // Walk until the player turns back once, so the timed frames start
        // in the walk's own cycle.
        for (int f = 0; f < 600 && !back; f++) frame();
        if (!back) fail("the player does not reach x 15");
        check();
        turns = 0;
    }
    // One frame: the stick right while walking towards +x, left on the way
    // back, turning at x 15 and x 8.
    void frame() {
        float x = FMAP_PlayerWork::pos.get(c, pw, 0);
        if (!back && x >= 15.0f) back = true, turns++;
        else if (back && x <= 8.0f) back = false, turns++;
        game_frame(0, back ? 0x00 : 0xFF);
        fake_calls += calls.size();
        calls.clear();
    }
    // The map main task still walking, the player on the floor short of
    // the event area.
    void check() {
        float x = FMAP_PlayerWork::pos.get(c, pw, 0);
        if (CMMF_MainWork::state.get(c, w) != 2) fail("the map main task left the walk");
        else if (!(x > 2.0f && x < 20.0f)) fail("the player left the walk's stretch of floor");
    }
    void done() { TearDown(); }

private:
    u32 pw = 0;
    bool back = false;
    void fail(const std::string& e) {
        if (error.empty()) error = e;
    }
};

// Frames of a machine, timed one an iteration, after its set-up; the
// timed frames must reach no logging fake and leave the machine where they
// found it (its check).
template <class Machine>
void frames(benchmark::State& state, Machine& m) {
    m.init();
    if (!m.error.empty()) return state.SkipWithError(m.error.c_str());
    u64 before = m.fake_calls;
    for (auto _ : state) {
        m.frame();
        benchmark::ClobberMemory();
    }
    m.check();
    if (m.fake_calls != before) m.error = "a timed frame reached a logging fake";
    if (!m.error.empty()) state.SkipWithError(m.error.c_str());
}

void BM_MapFrame(benchmark::State& state) {
    auto m = std::make_unique<MapMachine>();
    frames(state, *m);
    // The player's turns at either end, to show it walks.
    state.counters["turns"] = (double)m->turns;
    m->done();
}
BENCHMARK(BM_MapFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// ---- the battle ------------------------------------------------------------------------

class BattleMachine : public BattleLegFixture {
public:
    void TestBody() override {}
    std::string error;
    u64 fake_calls = 0;

    void init() {
        SetUp();
        if (HasFatalFailure()) return fail("the fixture's set-up failed");
        // The map has filled the battle set-up and starts the battle image;
        // the player's keys take it to the first command menu.
        start();
        for (int n = 0; n < 1000 && !in_menu(); n++) pad_frame(player());
        if (!in_menu()) return fail("the battle does not reach its first command menu");
        for (int n = 0; n < 10; n++) frame();
        check();
        calls.clear();
    }
    void frame() {
        pad_frame(0);
        fake_calls += calls.size();
        calls.clear();
    }
    void check() {
        if (!in_menu()) fail("the battle left the command menu");
    }
    void done() { TearDown(); }

private:
    // The command input, at the first front-line unit's menu, taking input.
    bool in_menu() {
        u32 w = sflow_main_work(c, F);
        return ld<u32>(c, f(F.sento_main_task)) && state() == 5 && SentoMainWork::input_step.get(c, w) == 1 &&
               menu_input_work(0) != 0;
    }
    void fail(const std::string& e) {
        if (error.empty()) error = e;
    }
};

void BM_BattleFrame(benchmark::State& state) {
    auto m = std::make_unique<BattleMachine>();
    frames(state, *m);
    m->done();
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// ---- the program's run -------------------------------------------------------------------

#if !defined(_WIN32) && defined(QORVEL_BOOT_DISC_PROGRAM)
// The processor time the program's log gives at its shot of blank `at`
// (every thread, as the shot is taken); -1 without that line.
double cpu_at_shot(const std::string& out, unsigned at) {
    char name[32];
    std::snprintf(name, sizeof name, "build/shot_%04u.ppm (", at);
    const size_t line = out.find(name);
    if (line == std::string::npos) return -1;
    const size_t end = out.find('\n', line), s = out.rfind(" s of processor time", end);
    const size_t from = out.rfind(", ", s);
    if (s == std::string::npos || from == std::string::npos || from < line) return -1;
    return std::atof(out.c_str() + from + 2);
}

// The program (the boot-disc test's build) on the whole path's disc, driven
// by `presses`, with shots at blanks `from` and `to`: the difference of the
// processor time (every thread of the program) its log gives at the two
// shots is the frames from `from` to `to`, in one process, its start and
// end left out; the game runs a frame every two blanks. Reported: the
// processor time of a frame, and the share of one core the game keeps busy
// at the console's 60 blanks a second.
void program_frames(benchmark::State& state, const std::string& presses, unsigned from, unsigned to) {
    TempDir disc, work;
    std::string iso, log;
    if (!make_boot_disc(disc, boot_path_disc(title_known.bytes(), sub_known.bytes(), town_known.bytes()), &iso, &log))
        return state.SkipWithError(log.c_str());
    std::filesystem::create_directories(work / "data");
    std::filesystem::create_directories(work / "cwd/build");
    double total = 0;
    for (auto _ : state) {
        Result r = run_program({"--iso", iso, "-v", "--shot", std::to_string(from) + "," + std::to_string(to), "--press",
                                presses},
                               {{"QORVEL_DATA", work / "data"}, {"QORVEL_GS", "sw"}}, work / "cwd", Err::pipe, "", 600,
                               QORVEL_BOOT_DISC_PROGRAM);
        const double a = cpu_at_shot(r.out, from), b = cpu_at_shot(r.out, to);
        if (r.code != 0 || a < 0 || b < 0) return state.SkipWithError("the program did not end cleanly at its shots");
        total += b - a;
    }
    const double cpu = total / (double)state.iterations();
    const double frames = (double)(to - from) / 2;
    state.counters["cpu_per_frame_ms"] = 1000.0 * cpu / frames;
    state.counters["core_share_at_60hz"] = cpu / ((double)(to - from) / 60.0);
}

// BM_ProgramMapWalk: the program's field map after the new game, the
// player walking to and fro with the left stick (100 blanks right, then
// 100 left, short of the event area) from blank 1600 on; timed from blank
// 1620 to 2380.
void BM_ProgramMapWalk(benchmark::State& state) {
    std::string presses = boot_path_title_presses();
    for (unsigned f = 1600; f < 2400; f += 200) presses += std::to_string(f) + ":LRIGHT:100," + std::to_string(f + 100) + ":LLEFT:100,";
    presses.pop_back();
    program_frames(state, presses, 1620, 2380);
}
BENCHMARK(BM_ProgramMapWalk)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// BM_ProgramBattleCommandTurn: the program's battle, which the map's event
// asked for, at its first command turn: the opening's message read, the
// first member's command menu open and taking input, no key pressed; timed
// from blank 2500 to 3100.
void BM_ProgramBattleCommandTurn(benchmark::State& state) {
    const std::string presses = boot_path_title_presses() + "1800:LRIGHT:30,1900:LRIGHT:30,2000:LRIGHT:130,2400:CROSS:4";
    program_frames(state, presses, 2500, 3100);
}
BENCHMARK(BM_ProgramBattleCommandTurn)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
#endif

}  // namespace

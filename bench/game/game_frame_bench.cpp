// The processor time of one frame of the game's logic, on the field map and
// in a battle, each set up as the game's own path runs it. An iteration is
// one frame; its time is the process's CPU time (all of its threads).
//
// Run:
//     ninja -C build game_frame_bench
//     bench/run.sh game_frame_bench     (five runs, the medians)
//     build/bench/game_frame_bench      (one run)
//
// BM_MapFrame: a frame of the map leg's test (support/map_leg_bench.h):
// the pad read through the pad layer, then the task list running the field
// task and the map main task on the synthetic field-map image the overlay
// loader loaded and linked, every call of the overlay into the main
// executable through the default call table. The
// player walks to and fro on the area's floor (the left stick right until
// x 15, then left until x 8), short of the event area, the map main task
// walking all along (checked); `turns` counts the turns at either end.
//
// BM_BattleFrame: a frame of the battle leg's test
// (support/battle_leg_bench.h): the pad read and the disc pass, then the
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
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

#include "game/fmap/field/field_records.h"
#include "game/fmap/map_states/map_state_records.h"
#include "support/battle_leg_bench.h"
#include "support/map_leg_bench.h"

namespace {

// ---- the field map ---------------------------------------------------------------------

class MapMachine : public MapLegBench {
public:
    void TestBody() override {}
    std::string error;
    u64 fake_calls = 0, turns = 0;

    void init() {
        SetUp();
        if (HasFatalFailure()) return fail("the bench's set-up failed");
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

class BattleMachine : public BattleLegBench {
public:
    void TestBody() override {}
    std::string error;
    u64 fake_calls = 0;

    void init() {
        SetUp();
        if (HasFatalFailure()) return fail("the bench's set-up failed");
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
        return ld<u32>(c, f(F.main_task)) && state() == 5 && SentoMainWork::input_step.get(c, w) == 1 &&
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

}  // namespace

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
// (support/battle_leg_bench.h): the pad read, then the battle's task pass
// with the real main task, the battle windows, the unit data, the
// calculation and the enemy AI on the flow bench's battle image. The
// player's keys take the battle to its first command turn; the timed
// frames have the first front-line unit's command menu open and taking
// input, no key pressed, and stay there (checked). The main executable's
// text calls and 2-D prim look-ups, which the test leaves to the window
// bench's logging fakes, reach plain stand-ins with the same answers for
// the timed frames (the log would be most of the time and grow without
// end): their own work is not in the figure, their calls a frame are
// counted (text_calls, prim_calls).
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
#include "bench/support/sento_bench_setup.h"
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

// What the battle's timed frames call in place of the window bench's
// logging fakes of the main executable's text and 2-D prim calls: the same
// answers (the last font, canning, priority and camera given back, the
// bench's prims in guest memory), counted, with no log.
struct StandIns {
    u64 text = 0, prim = 0;
    s32 font = 0, canning = 0, priority = 0, camera = 0;
    u32 prims = 0, prim_size = 0, prim_count = 0;
};
StandIns stand;

void text_call(EeCtx*) { stand.text++; }
template <s32 StandIns::*Value>
void text_setting(EeCtx* c) {
    stand.text++;
    ret(c, std::exchange(stand.*Value, arg<s32>(c, 0)));
}
void text_canning(EeCtx* c) {
    stand.text++;
    ret(c, std::exchange(stand.canning, (s32)(s8)arg<s32>(c, 0)));
}
void text_scale(EeCtx* c) {
    stand.text++;
    c->f[0] = 1.0f;
}
void prim_get(EeCtx* c) {
    stand.prim++;
    u32 n = arg(c, 0);
    ret(c, stand.prims + stand.prim_size * (n < stand.prim_count ? n : 0));
}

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
        call(c, 0, f(F.SentoMain_Init));
        for (int n = 0; n < 1000 && !in_menu(); n++) pad_frame(player());
        if (!in_menu()) return fail("the battle does not reach its first command menu");
        install();
        for (int n = 0; n < 10; n++) frame();
        check();
        stand.text = stand.prim = 0;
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
    PlainFunctions plain;
    void install() {
        using namespace bwin;
        stand = {};
        stand.font = fsf_font, stand.canning = fsf_canning, stand.priority = fsf_priority, stand.camera = fsf_camera;
        stand.prims = PRIMS, stand.prim_size = PRIM_SIZE, stand.prim_count = PRIM_COUNT;
        plain.begin();
        for (u32 a : {FSF_SetDispArea, FSF_SetFontColor, FSF_MoveFocus, FSF_SetRegion, FSF_Print, FSF_PrintRegion,
                      FSF_PrintNum})
            plain.put(a, text_call);
        plain.put(FSF_SetFont, text_setting<&StandIns::font>);
        plain.put(FSF_SetCanning, text_canning);
        plain.put(FSF_SetPriority, text_setting<&StandIns::priority>);
        plain.put(FSF_ChangeCamera, text_setting<&StandIns::camera>);
        plain.put(FSF_SetScale, text_scale);
        plain.put(win_ext::B3D_Get2DDrawPrim, prim_get);
        if (!plain.error.empty()) return fail(plain.error);
        plain.install();
        calls.clear();
    }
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
    // The text and 2-D prim calls a frame that reach the stand-ins.
    using C = benchmark::Counter;
    state.counters["text_calls"] = C((double)stand.text, C::kAvgIterations);
    state.counters["prim_calls"] = C((double)stand.prim, C::kAvgIterations);
    m->done();
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

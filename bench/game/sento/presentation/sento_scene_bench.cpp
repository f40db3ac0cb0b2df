// One frame of the battle presentation's scene task against plain host code
// doing the same float steps, in the same run.
//
// BM_SES_SceneTask: one SES_SceneTask call (at its address in the battle
// image) on a scene in its playing phase: the step sequencer runs the 40
// live action handlers of the current step (test routines that move their
// start frame on by the frame step and never end), then the per-frame
// services: the effect step (no effect registered: the weapon and damage
// number scans), the motion time of 11 playing units (body models, the hand
// weapon's too for every other unit), 11 turning units (B3D_RotateObject,
// positive and negative rates), 11 fading units (fade out and fade in, the
// material alpha per frame), and the full sound and blur cue tables, all
// waiting. After the check frame the frame step is 0.0, and each iteration
// re-arms the fade counters before the frame, so every timed call plays the
// same frame with the same branches and writes. The fixture's fakes log every
// call; the ones the frame reaches (B3D_GetModel,
// B3D_ModelSetMaterialAlpha, the handler routines) are plain functions in
// this machine's function table, and a frame that still reaches a logging
// fake is reported. B3D_RotateObject is the fixture's real matrix routine.
//
// Against BM_HostSceneFrame: a plain C++ loop over host structs of the
// handlers, units, models and cue entries doing the same scans, counts and
// float steps, the turn as a host axis-angle rotation of a host matrix
// about the pivot, and the rotation and the alpha behind function pointers
// as in the guest (the matrices are not compared: the two rotations round
// differently). Before timing, one frame with step 1.0 runs on both and the
// handlers' start frames, the units' motion and turn times, fade counters
// and alphas, the models' animation times and the cue delays are compared.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/sento/playback/cues_rows.h"
#include "game/sento/presentation/present_records.h"
#include "game/sento/stage/stage_access.h"
#include "bench/common/sento_bench_setup.h"
#include "support/game/sento/playback/playback_fixture.h"

namespace {

using H = SesHandlerRec;

constexpr u32 UNITS = 11, HANDLERS = 40, WEAPON_SLOT = 34, MODEL_BASE = 100;
constexpr u16 PLAYING = 0x0001, TURNING = 0x0004, FADE_OUT = 0x0008, FADE_IN = 0x0010, WEAPON_TIME = 0x0040;
constexpr u8 FADE_COUNT = 200, FADE_LENGTH = 255;
constexpr u8 IN_USE = 0x01;
constexpr float LONG = 30000.0f;

// ---- the frame on the host -------------------------------------------------------------

struct HostHandler {
    float start = 0;
    u8 link = 0;
};
struct HostUnit {
    u16 flags = 0;
    u8 unit = 0, fadeCount = 0, fadeLength = 0;
    float speed = 0, time = 0, end = 0, delay = 0, turnRate = 0, turnTime = 0;
    s32 model = -1;
};
struct HostModel {
    float t1 = 0, t2 = 0;
    u8 alpha = 0;
    float mat[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
};
using Vec = std::array<float, 3>;
struct HostSound {
    u8 flags = 0;
    u16 sound = 0;
    float delay = 0;
};
struct HostBlur {
    u8 flags = 0;
    u16 duration = 0, delay = 0;
};

using RotateFn = void (*)(HostModel&, const Vec&, const Vec&, float);
using AlphaFn = void (*)(HostModel&, u8);
// The turn of a model's matrix about a pivot in its own space: to the
// pivot, the axis-angle rotation, back (the guest's three matrix steps).
void host_rotate(HostModel& m, const Vec& pivot, const Vec& axis, float turns) {
    float deg = fpu_mul(turns, 360.0f), rad = fpu_mul(deg, 0.017453292f);
    float s = std::sin(rad), co = std::cos(rad), t = fpu_sub(1.0f, co);
    float x = axis[0], y = axis[1], z = axis[2];
    float r[3][3] = {{fpu_add(fpu_mul(t, fpu_mul(x, x)), co), fpu_add(fpu_mul(t, fpu_mul(x, y)), fpu_mul(s, z)),
                      fpu_sub(fpu_mul(t, fpu_mul(x, z)), fpu_mul(s, y))},
                     {fpu_sub(fpu_mul(t, fpu_mul(x, y)), fpu_mul(s, z)), fpu_add(fpu_mul(t, fpu_mul(y, y)), co),
                      fpu_add(fpu_mul(t, fpu_mul(y, z)), fpu_mul(s, x))},
                     {fpu_add(fpu_mul(t, fpu_mul(x, z)), fpu_mul(s, y)), fpu_sub(fpu_mul(t, fpu_mul(y, z)), fpu_mul(s, x)),
                      fpu_add(fpu_mul(t, fpu_mul(z, z)), co)}};
    for (u32 k = 0; k < 3; k++) m.mat[3][k] = fpu_sub(m.mat[3][k], pivot[k]);
    float out[4][3];
    for (u32 i = 0; i < 4; i++)
        for (u32 k = 0; k < 3; k++)
            out[i][k] = fpu_add(fpu_add(fpu_mul(m.mat[i][0], r[0][k]), fpu_mul(m.mat[i][1], r[1][k])),
                                fpu_mul(m.mat[i][2], r[2][k]));
    for (u32 k = 0; k < 3; k++) out[3][k] = fpu_add(out[3][k], pivot[k]);
    std::memcpy(m.mat, out, sizeof out);
}
void host_alpha(HostModel& m, u8 a) { m.alpha = a; }

struct HostScene {
    u8 state = 2, request = 2, status = 0, pause = 0, cursor = 0;
    float step = 1.0f;
    std::array<HostHandler, HANDLERS> handlers{};
    u8 head = 0;
    std::array<HostUnit, UNITS> units{};
    std::array<HostModel, 512> models{};
    std::array<HostSound, SesSoundReqRec::COUNT> sounds{};
    std::array<HostBlur, SesBlurReqRec::COUNT> blurs{};
    StageFlags stage;
    RotateFn rotate = host_rotate;
    Vec pivot{}, axis{}, axis2{};
    AlphaFn alpha = host_alpha;
    u32 unreached = 0;  // branches the timed frames never take

    static u16 count_down(u16 v, float step) {
        s32 left = fpu_cvt_w(fpu_sub((float)v, step));
        return left < 0 ? 0 : (u16)left;
    }
    void handlers_run() {
        for (u32 i = head, n = 0; n < HANDLERS && i < HANDLERS; n++) {
            HostHandler& h = handlers[i];
            h.start = fpu_add(h.start, step);
            if (h.link == 0xFF) break;
            i = h.link;
        }
        status = 2;
    }
    void motion() {
        for (u32 u = 0; u < UNITS; u++) {
            HostUnit& x = units[u];
            if (x.unit == 0xFF || !(x.flags & PLAYING)) continue;
            if (x.delay > 0.0f) {
                x.delay = fpu_sub(x.delay, step);
                continue;
            }
            x.time = fpu_add(x.time, step);
            if (x.end > x.time) {
                float v = fpu_mul(x.speed, x.time);
                models[(u32)x.model].t2 = v;
                if (x.flags & WEAPON_TIME) models[WEAPON_SLOT + u].t2 = v;
            } else {
                unreached++;
            }
        }
    }
    void turning() {
        for (u32 u = 0; u < UNITS; u++) {
            HostUnit& x = units[u];
            if (x.unit == 0xFF || !(x.flags & TURNING)) continue;
            HostModel& m = models[(u32)x.model];
            if (x.turnRate > 0.0f) rotate(m, pivot, axis, x.turnRate);
            else rotate(m, pivot, axis2, fpu_sub(0.0f, x.turnRate));
            x.turnTime = fpu_sub(x.turnTime, step);
            if (x.turnTime <= 0.0f) x.flags &= (u16)~TURNING, unreached++;
        }
    }
    void fading() {
        for (u32 u = 0; u < UNITS; u++) {
            HostUnit& x = units[u];
            if (x.unit == 0xFF || !(x.flags & (FADE_OUT | FADE_IN))) continue;
            if (x.fadeCount > 0) x.fadeCount--;
            float q = fpu_div(256.0f, (float)x.fadeLength);
            bool out = (x.flags & FADE_OUT) != 0;
            float a = fpu_mul(q, (float)(out ? (s32)x.fadeCount : (s32)x.fadeLength - (s32)x.fadeCount));
            alpha(models[(u32)x.model], (u8)fpu_cvt_w(a));
            if (x.fadeCount == 0) unreached++;
        }
    }
    void cues() {
        for (HostSound& s : sounds) {
            if (!(s.flags & IN_USE)) continue;
            s.delay = fpu_sub(s.delay, step);
            if (s.delay <= 0.0f) s.flags &= (u8)~IN_USE, unreached++;
        }
        for (HostBlur& b : blurs) {
            if (!(b.flags & IN_USE)) continue;
            if (b.delay != 0) {
                b.delay = count_down(b.delay, step);
                continue;
            }
            unreached++;
        }
    }
    void frame() {
        if (state != 2 || request == 0) unreached++;
        handlers_run();
        request = 2;
        if (status == 4) unreached++;
        if (pause != 0) return;
        if (cursor == 1) unreached++;
        unreached += stage.live();
        motion();
        turning();
        fading();
        cues();
    }
    void rearm() {
        for (HostUnit& x : units) x.fadeCount = FADE_COUNT;
    }
};

// ---- the frame in the battle image -----------------------------------------------------

u32 g_handler_tbl = 0, g_frame_step = 0;
std::array<u8, 512> g_alpha{};

class SceneMachine : public PlaybackFixture {
public:
    void TestBody() override {}
    std::string error;
    u32 task = 0, w = 0;

    static u32 unit_rec(u32 u) { return at(S.SesUnitTbl) + SesUnitRec::SIZE * u; }
    static u32 motion_rec(u32 u) { return at(S.SesMotionTbl) + SesMotionRec::SIZE * u; }
    static u32 handler(u32 i) { return at(S.SesHandlerTbl) + H::SIZE * i; }
    static u32 sound(u32 i) { return at(S.SesSoundReq) + SesSoundReqRec::SIZE * i; }
    static u32 blur(u32 i) { return at(S.SesBlurReq) + SesBlurReqRec::SIZE * i; }
    static u32 routine(u32 i) { return fn(S.SES_SceneTask) + 0x1000 + 8 * i; }

    void init() {
        SetUp();
        run(S.SEF_Init);
        task = scratch(16);
        w = scratch(SesSceneWork::SIZE + 2);
        wr32(c, task + 4, w);
        SesSceneWork::state.set(c, w, 2);
        SesSceneWork::request.set(c, w, 2);
        SesSceneWork::phase.set(c, w, 2);  // the sequencer runs its handlers
        SesSceneWork::action.set(c, w, 0);
        SesSceneWork::step.set(c, w, 0);
        wr16(c, at(S.SesActionStepStart), 0);
        wr16(c, at(S.SesActionStepStart) + 2, 1);
        wr8(c, at(S.SesScenePauseFlag), 0);
        wr32(c, at(S.SesFrameStep), float_bits(1.0f));
        put_vec(at(S.SesTurnPivot), PIVOT);
        put_vec(at(S.SesTurnAxis), AXIS);
        put_vec(at(S.SesTurnAxis2), AXIS2);

        // 40 live handlers in run order 0..39 on test routines; the free
        // list starts past them.
        for (u32 i = 0; i < HANDLERS; i++) {
            u32 h = handler(i);
            H::link.set(c, h, (u8)(i + 1 < HANDLERS ? i + 1 : 0xFF));
            H::start.set(c, h, (float)(10 + i));
            H::routine.set(c, h, routine(i));
            fake(routine(i));
        }
        wr8(c, at(S.SesHandlerHead), 0);
        wr8(c, at(S.SesHandlerFreeHead), (u8)HANDLERS);
        wr8(c, at(S.SesHandlerCount), (u8)HANDLERS);

        for (u32 u = 0; u < UNITS; u++) {
            u32 r = unit_rec(u), m = motion_rec(u);
            SesUnitRec::model.set(c, r, (s32)(MODEL_BASE + u));
            SesMotionRec::unit.set(c, m, (u8)u);
            u16 flags = PLAYING | TURNING | (u % 2 ? FADE_IN : FADE_OUT) | (u % 2 ? WEAPON_TIME : 0);
            SesMotionRec::flags.set(c, m, flags);
            SesMotionRec::speed.set(c, m, 0.5f + 0.25f * (float)u);
            SesMotionRec::time.set(c, m, (float)(3 * u));
            SesMotionRec::end.set(c, m, LONG);
            SesMotionRec::delay.set(c, m, 0.0f);
            SesMotionRec::repeat.set(c, m, 255);
            SesMotionRec::turnRate.set(c, m, u % 2 ? -0.0625f : 0.03125f);
            SesMotionRec::turnTime.set(c, m, LONG);
            SesMotionRec::fadeCount.set(c, m, FADE_COUNT);
            SesMotionRec::fadeLength.set(c, m, FADE_LENGTH);
            B3DModel::t1.set(c, model(MODEL_BASE + u), 90.0f);
        }
        for (u32 i = 0; i < SesSoundReqRec::COUNT; i++) {
            SesSoundReqRec::flags.set(c, sound(i), IN_USE);
            SesSoundReqRec::sound.set(c, sound(i), (u16)(40 + i));
            SesSoundReqRec::delay.set(c, sound(i), LONG + (float)i);
        }
        for (u32 i = 0; i < SesBlurReqRec::COUNT; i++) {
            SesBlurReqRec::flags.set(c, blur(i), IN_USE);
            SesBlurReqRec::duration.set(c, blur(i), 20);
            SesBlurReqRec::delay.set(c, blur(i), (u16)(30000 + i));
        }
        cheap_fakes();
        calls.clear();
    }
    static constexpr Vec PIVOT{1.0f, 0.0f, 2.0f}, AXIS{0.0f, 1.0f, 0.0f}, AXIS2{0.0f, 0.0f, 1.0f};
    void put_vec(u32 a, const Vec& v) {
        for (u32 k = 0; k < 3; k++) st<float>(c, a + 4 * k, v[k]);
    }
    void set_step(float step) { wr32(c, at(S.SesFrameStep), float_bits(step)); }
    void rearm() {
        for (u32 u = 0; u < UNITS; u++) wr8(c, motion_rec(u) + SesMotionRec::fadeCount.off, FADE_COUNT);
    }
    void frame() { call(c, 0, fn(S.SES_SceneTask), task); }
    void done() { TearDown(); }
    bool logged() const { return !calls.empty(); }

    // The calls each frame makes, as plain functions in the function table
    // (the fixture's fakes log each call).
    PlainFunctions plain;
    void cheap_fakes() {
        g_handler_tbl = at(S.SesHandlerTbl);
        g_frame_step = at(S.SesFrameStep);
        plain.begin();
        plain.put(addr_of::B3D_GetModel, [](EeCtx* c) { ret(c, model(arg<s32>(c, 0))); });
        plain.put(addr_of::B3D_ModelSetMaterialAlpha, [](EeCtx* c) { g_alpha[arg(c, 1) & 511] = (u8)arg(c, 0); });
        // The handlers: each moves its start frame on by the frame step.
        for (u32 i = 0; i < HANDLERS; i++)
            plain.put(routine(i), [](EeCtx* c) {
                u32 h = g_handler_tbl + H::SIZE * arg(c, 0);
                H::start.set(c, h, fpu_add(H::start.get(c, h), ld<float>(c, g_frame_step)));
            });
        plain.install();
        if (error.empty()) error = plain.error;
    }

    // Host copies of what the frame reads.
    HostScene host() {
        HostScene h;
        h.state = SesSceneWork::state.get(c, w);
        h.request = SesSceneWork::request.get(c, w);
        h.cursor = SesSceneWork::cursor.get(c, w);
        h.pause = rd8(c, at(S.SesScenePauseFlag));
        h.step = ld<float>(c, at(S.SesFrameStep));
        h.head = rd8(c, at(S.SesHandlerHead));
        h.pivot = PIVOT, h.axis = AXIS, h.axis2 = AXIS2;
        for (u32 i = 0; i < HANDLERS; i++) h.handlers[i] = {H::start.get(c, handler(i)), H::link.get(c, handler(i))};
        for (u32 u = 0; u < UNITS; u++) {
            u32 m = motion_rec(u);
            HostUnit& x = h.units[u];
            x.flags = SesMotionRec::flags.get(c, m);
            x.unit = SesMotionRec::unit.get(c, m);
            x.fadeCount = SesMotionRec::fadeCount.get(c, m);
            x.fadeLength = SesMotionRec::fadeLength.get(c, m);
            x.speed = SesMotionRec::speed.get(c, m);
            x.time = SesMotionRec::time.get(c, m);
            x.end = SesMotionRec::end.get(c, m);
            x.delay = SesMotionRec::delay.get(c, m);
            x.turnRate = SesMotionRec::turnRate.get(c, m);
            x.turnTime = SesMotionRec::turnTime.get(c, m);
            x.model = SesUnitRec::model.get(c, unit_rec(u));
        }
        for (u32 s = 0; s < 512; s++) {
            u32 m = model((s32)s);
            h.models[s] = {B3DModel::t1.get(c, m), B3DModel::t2.get(c, m), g_alpha[s]};
        }
        for (u32 i = 0; i < SesSoundReqRec::COUNT; i++)
            h.sounds[i] = {SesSoundReqRec::flags.get(c, sound(i)), SesSoundReqRec::sound.get(c, sound(i)),
                           SesSoundReqRec::delay.get(c, sound(i))};
        for (u32 i = 0; i < SesBlurReqRec::COUNT; i++)
            h.blurs[i] = {SesBlurReqRec::flags.get(c, blur(i)), SesBlurReqRec::duration.get(c, blur(i)),
                          SesBlurReqRec::delay.get(c, blur(i))};
        h.stage.read(c, at(S.SefWeaponRec), at(S.SefDamageGlyph));
        return h;
    }
    // The first difference between the guest's state and the host's, or "".
    std::string compare(const HostScene& h) {
        if (SesSceneWork::status.get(c, w) != h.status) return "the sequencer's status";
        for (u32 i = 0; i < HANDLERS; i++)
            if (H::start.get(c, handler(i)) != h.handlers[i].start) return "handler " + std::to_string(i) + " start";
        for (u32 u = 0; u < UNITS; u++) {
            u32 m = motion_rec(u);
            const HostUnit& x = h.units[u];
            std::string n = "unit " + std::to_string(u);
            if (SesMotionRec::time.get(c, m) != x.time) return n + " motion time";
            if (SesMotionRec::turnTime.get(c, m) != x.turnTime) return n + " turn time";
            if (SesMotionRec::fadeCount.get(c, m) != x.fadeCount) return n + " fade counter";
            if (SesMotionRec::flags.get(c, m) != x.flags) return n + " flags";
            if (g_alpha[(u32)x.model] != h.models[(u32)x.model].alpha) return n + " alpha";
        }
        for (u32 s = 0; s < 512; s++)
            if (B3DModel::t2.get(c, model((s32)s)) != h.models[s].t2) return "model " + std::to_string(s) + " time";
        for (u32 i = 0; i < SesSoundReqRec::COUNT; i++)
            if (SesSoundReqRec::delay.get(c, sound(i)) != h.sounds[i].delay) return "sound " + std::to_string(i);
        for (u32 i = 0; i < SesBlurReqRec::COUNT; i++)
            if (SesBlurReqRec::delay.get(c, blur(i)) != h.blurs[i].delay) return "blur " + std::to_string(i);
        return "";
    }
};

void BM_SES_SceneTask(benchmark::State& state) {
    auto m = std::make_unique<SceneMachine>();
    HostScene h;
    std::string bad = check_frame(*m, h);
    if (bad.empty() && h.unreached) bad = "the host took a branch the timed frames never take";
    if (bad.empty() && m->logged()) bad = "a frame reached a logging fake";
    if (!bad.empty()) state.SkipWithError(bad.c_str());
    m->set_step(0.0f);
    for (auto _ : state) {
        m->rearm();
        m->frame();
    }
    if (m->logged()) state.SkipWithError("a timed frame reached a logging fake");
    state.counters["handlers"] = HANDLERS;
    state.counters["units"] = UNITS;
    m->done();
}
BENCHMARK(BM_SES_SceneTask)->Unit(benchmark::kMicrosecond);

void BM_HostSceneFrame(benchmark::State& state) {
    host_frames<SceneMachine, HostScene>(state, [](HostScene& h) {
        h.rearm();
        h.frame();
        benchmark::DoNotOptimize(h.units.data());
    });
}
BENCHMARK(BM_HostSceneFrame)->Unit(benchmark::kMicrosecond);
// goal: BM_SES_SceneTask within 3x of BM_HostSceneFrame

}  // namespace

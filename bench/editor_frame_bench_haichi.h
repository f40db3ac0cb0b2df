// The placement editor's half of the editor frame benchmark: one frame of
// the light-filter placement (the editor task's mode 47) on the tests'
// placement editor bench, and the same frame as plain C++ on host data.
//
// BM_LfilterPlaceFrame: mode 47 for placed filter 2 (kind 1) with a pad
// direction (strength 1), the right stick up, L1 and L3 held and no new
// button: the filter moves by the camera-turned direction, its height by
// the stick, the view's distance and both sizes step, the two marker lines
// follow, and the view routine runs. Every call that leaves the step
// reaches a counting stand-in instead of the bench's logging fakes: the
// light filter's data, the area reference, the camera and prim look-ups,
// the direction and camera-turn routines of the field engine and the view
// routine (viewlfilter); cosf and sinf are the game's maths library. The
// timed frames reach no logging fake (checked).
//
// BM_HostLfilterPlaceFrame: the same arithmetic on host copies of the live
// block, the view values and the two marker prims, taken after the set-up;
// one frame of each from the same start is compared field by field.
//
// The file that includes this header registers them:
//     using editor_frame_haichi::BM_HostLfilterPlaceFrame, editor_frame_haichi::BM_LfilterPlaceFrame;
//     BENCHMARK(BM_LfilterPlaceFrame)->Unit(benchmark::kMicrosecond);
//     BENCHMARK(BM_HostLfilterPlaceFrame)->Unit(benchmark::kMicrosecond);
//     // goal: BM_LfilterPlaceFrame within 3x of BM_HostLfilterPlaceFrame
// and links qorvel_test_support (bench/CMakeLists.txt).
#pragma once
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/haichi/editor/page_records.h"
#include "game/main/lib/libm.h"
#include "sento_bench_setup.h"
#include "support/haichi_bench.h"

namespace editor_frame_haichi {

// What the frame's calls out of the step reach.
struct Counts {
    u64 filter = 0, area = 0, camera = 0, prim = 0, field = 0, view = 0;
};
inline Counts counts;

inline constexpr u32 TASK_PTR = 0x121000, TASK_REC = 0x121010, FIELD_WORK = 0x121100, AREA = 0x122000,
                     CAMERA = 0x123200, LIVE = 0x124000, PRIMS = 0x125000, WORK = 0x120000;
inline constexpr u32 SLOT = 2, CAMERA_SLOT = 2;
inline constexpr float DIR_X = 0.25f, DIR_Z = -0.5f, ANGLE = 0.75f;
inline constexpr s16 RIGHT_Y = -64;
inline constexpr u16 HOLD = PAD_L1 | PAD_L3;

inline void stand_filter(EeCtx* c) {
    counts.filter++;
    ret(c, arg(c, 0) == SLOT ? LIVE : 0u);
}
inline void stand_area(EeCtx* c) {
    counts.area++;
    ret(c, arg(c, 0));
}
inline void stand_camera(EeCtx* c) {
    counts.camera++;
    ret(c, arg(c, 0) == CAMERA_SLOT ? CAMERA : 0u);
}
inline void stand_prim(EeCtx* c) {
    counts.prim++;
    u32 n = arg(c, 0);
    ret(c, n == MARKER_SHORT ? PRIMS : n == MARKER_TALL ? PRIMS + 160 : 0u);
}
inline void stand_direction(EeCtx* c) {
    counts.field++;
    u32 v = arg(c, 1);
    st<float>(c, v, DIR_X);
    st<float>(c, v + 4, 0.0f);
    st<float>(c, v + 8, DIR_Z);
    ret(c, 1.0f);
}
inline void stand_field(EeCtx*) { counts.field++; }
inline void stand_view(EeCtx*) { counts.view++; }

class LfilterPlaceMachine : public HaichiBench {
public:
    void TestBody() override {}
    std::string error;
    PlainFunctions plain;

    void init() {
        SetUp();
        if (HasFatalFailure()) return fail("the bench's set-up failed");
        using LFR = LFilterFileRec;
        put_pair(at(L.FMAP_taskRecPtr_hi), at(L.FMAP_taskRecPtr_lo), TASK_PTR);
        st<u32>(c, TASK_PTR, TASK_REC);
        st<u32>(c, TASK_REC + 4, FIELD_WORK);
        FMAP_TaskWork::cameraSlot.set(c, FIELD_WORK, CAMERA_SLOT);
        FMAP_TaskWork::areaHandle.set(c, FIELD_WORK, AREA);
        for (u32 k = 0; k < 6; k++) st<float>(c, LIVE + 4 * k, 1.5f * (float)(k + 1));
        LFR::kind.set(c, LIVE, 1);
        st<u32>(c, at(L.lfcurslot), SLOT);
        st<float>(c, at(L.lfviewangle), ANGLE);
        st<float>(c, at(L.lfviewdist), 40.0f);
        for (u32 n = 0; n < 2; n++) MarkerLine::y1.set(c, PRIMS + 160 * n, -8.0f);
        SYS_PadTrg.set(c, 0, 0);
        SYS_PadHold.set(c, 0, HOLD);
        SYS_PadLX.set(c, 0, 0);
        SYS_PadRX.set(c, 0, 0);
        SYS_PadRY.set(c, 0, RIGHT_Y);
        HaichiWork::mode.set(c, WORK, 47);
        // Every call out of the step: its fake first, then a counting stand-in.
        for (const Off* r : {&L.lf_get_data, &L.maddr2ptr, &L.FMAP_getHoukouKeyVector, &L.FMAP_MoveVectorCamera_calc,
                             &L.FMAP_MoveVectorCamera, &L.viewlfilter})
            answer(*r, [](EeCtx*) {});
        fake(haichi_ext::B3D_GetCamera);
        fake(haichi_ext::B3D_Get2DDrawPrim);
        counts = {};
        plain.begin();
        plain.put(at(L.lf_get_data), stand_filter);
        plain.put(at(L.maddr2ptr), stand_area);
        plain.put(haichi_ext::B3D_GetCamera, stand_camera);
        plain.put(haichi_ext::B3D_Get2DDrawPrim, stand_prim);
        plain.put(at(L.FMAP_getHoukouKeyVector), stand_direction);
        plain.put(at(L.FMAP_MoveVectorCamera_calc), stand_field);
        plain.put(at(L.FMAP_MoveVectorCamera), stand_field);
        plain.put(at(L.viewlfilter), stand_view);
        if (!plain.error.empty()) return fail(plain.error);
        plain.install();
        calls.clear();
    }
    void frame_once() { haichi_mode_47(c, L, at(L.haichitask), WORK); }
    bool logged() const { return !calls.empty(); }
    EeCtx* context() const { return c; }
    float view(const Off& row) const { return ld<float>(c, at(row)); }
    u8 mode() const { return HaichiWork::mode.get(c, WORK); }
    void done() { TearDown(); }
    void fail(const std::string& e) {
        if (error.empty()) error = e;
    }
};

// The frame on host data: the live block's floats and kind, the view's
// angle, distance and height, and the five fields of each marker that the
// frame writes.
struct HostLfilterPlace {
    float b[6] = {};  // centre x, y, z, sizes, third value
    u8 kind = 0;
    float angle = 0, distance = 0, height = 0;
    float prim[2][5] = {};  // x0, x1, y0, z0, z1 of prims 1831 and 1832
    u16 hold = 0;
    s16 lx = 0, rx = 0, ry = 0;

    void read(LfilterPlaceMachine& m) {
        EeCtx* c = m.context();
        for (u32 k = 0; k < 6; k++) b[k] = ld<float>(c, LIVE + 4 * k);
        kind = LFilterFileRec::kind.get(c, LIVE);
        const HaichiLayout& L = LfilterPlaceMachine::L;
        angle = m.view(L.lfviewangle);
        distance = m.view(L.lfviewdist);
        height = m.view(L.lfviewheight);
        hold = SYS_PadHold.get(c, 0);
        lx = SYS_PadLX.get(c, 0), rx = SYS_PadRX.get(c, 0), ry = SYS_PadRY.get(c, 0);
    }
    void frame() {
        auto held = [&](u16 k) { return (hold & k) != 0; };
        // The direction stand-in's vector, strength 1: turned by the orbit angle.
        if (!held(PAD_START) || kind == 0) {
            float cs = libm_single(std::cos((double)angle)), sn = libm_single(std::sin((double)angle));
            b[0] = fpu_add(b[0], fpu_add(fpu_mul(DIR_X, cs), fpu_mul(DIR_Z, sn)));
            b[2] = fpu_add(b[2], fpu_sub(fpu_mul(DIR_Z, cs), fpu_mul(DIR_X, sn)));
        } else if (lx == 0) {
            if (held(PAD_LEFT_KEY)) b[5] = fpu_add(b[5], 0.002f);
            else if (held(PAD_RIGHT_KEY)) b[5] = fpu_add(b[5], -0.002f);
        } else {
            b[5] = fpu_add(b[5], -fpu_div((float)lx, 4096.0f));
        }
        if (std::abs((s32)ry) >= std::abs((s32)rx)) b[1] = fpu_add(b[1], -fpu_div((float)ry, 256.0f));
        else angle = fpu_add(angle, fpu_div((float)rx, 4096.0f));
        float& stepped = held(PAD_R1) ? height : distance;
        if (held(PAD_L2)) stepped = fpu_add(stepped, -1.0f);
        else if (held(PAD_L1)) stepped = fpu_add(stepped, 1.0f);
        float d = held(PAD_L3) ? 0.1f : held(PAD_R3) ? -0.1f : 0.0f;
        if (d != 0.0f) {
            if (kind == 0 || !held(PAD_R1)) b[3] = fpu_add(b[3], d);
            b[4] = fpu_add(b[4], d);
        }
        if (b[3] < 0.0f) b[3] = 0.0f;
        if (b[4] < 0.0f) b[4] = 0.0f;
        for (auto& p : prim) {
            p[0] = b[0], p[1] = b[0], p[2] = b[1], p[3] = b[2], p[4] = b[2];
        }
    }
};

// The first field where the host's frame and the guest's differ, "" when none.
inline std::string compare(LfilterPlaceMachine& m, const HostLfilterPlace& h) {
    EeCtx* c = m.context();
    for (u32 k = 0; k < 6; k++)
        if (ld<float>(c, LIVE + 4 * k) != h.b[k]) return "block float " + std::to_string(k);
    const HaichiLayout& L = LfilterPlaceMachine::L;
    if (m.view(L.lfviewangle) != h.angle || m.view(L.lfviewdist) != h.distance || m.view(L.lfviewheight) != h.height)
        return "view";
    for (u32 n = 0; n < 2; n++) {
        u32 p = PRIMS + 160 * n;
        const float* q = h.prim[n];
        if (MarkerLine::x0.get(c, p) != q[0] || MarkerLine::x1.get(c, p) != q[1] || MarkerLine::y0.get(c, p) != q[2] ||
            MarkerLine::z0.get(c, p) != q[3] || MarkerLine::z1.get(c, p) != q[4])
            return "marker " + std::to_string(n);
    }
    return "";
}

// The set-up of both benchmarks: the machine, its host copy, one frame of
// each from the same start, compared; the frame must have reached only the
// counting stand-ins, the view routine once, and stayed in mode 47.
inline std::string check(LfilterPlaceMachine& m, HostLfilterPlace& h) {
    m.init();
    if (!m.error.empty()) return m.error;
    h.read(m);
    m.frame_once();
    h.frame();
    if (m.logged()) return "the frame reached a logging fake";
    if (counts.view != 1 || counts.filter != 1 || counts.prim != 3) return "not one whole frame";
    if (m.mode() != 47) return "the frame left mode 47";
    return compare(m, h);
}

inline void BM_LfilterPlaceFrame(benchmark::State& state) {
    auto m = std::make_unique<LfilterPlaceMachine>();
    auto h = std::make_unique<HostLfilterPlace>();
    std::string e = check(*m, *h);
    if (!e.empty()) state.SkipWithError(e.c_str());
    Counts before = counts;
    for (auto _ : state) {
        m->frame_once();
        benchmark::ClobberMemory();
    }
    if (e.empty() && m->logged()) state.SkipWithError("a timed frame reached a logging fake");
    using C = benchmark::Counter;
    state.counters["calls_out"] = C((double)(counts.filter + counts.area + counts.camera + counts.prim + counts.field +
                                             counts.view - before.filter - before.area - before.camera - before.prim -
                                             before.field - before.view),
                                    C::kAvgIterations);
    m->done();
}

inline void BM_HostLfilterPlaceFrame(benchmark::State& state) {
    auto m = std::make_unique<LfilterPlaceMachine>();
    auto h = std::make_unique<HostLfilterPlace>();
    std::string e = check(*m, *h);
    if (!e.empty()) state.SkipWithError(e.c_str());
    m->done();
    for (auto _ : state) {
        h->frame();
        benchmark::DoNotOptimize(h->b);
        benchmark::ClobberMemory();
    }
}

}  // namespace editor_frame_haichi

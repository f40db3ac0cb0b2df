// The placement editor's half of the editor frame benchmark: one frame of
// the light-filter placement (the editor task's mode 47) with its view, on
// the tests' placement editor fixture, and the same frame as plain C++ on host
// data.
//
// BM_LfilterPlaceFrame: mode 47 for placed filter 2 (kind 1) with a pad
// direction (strength 1), the right stick up, L1 and L3 held and no new
// button: the filter moves by the camera-turned direction, its height by
// the stick, the view's distance and both sizes step, the two marker lines
// follow, and the view routine (viewlfilter, the fixture image's own body)
// runs: the page takes the filter's ten byte values, the title and the six
// floats are printed, the view's centre, eye and target orbit the filter,
// and the field camera gets its clip distances, its view window from the
// area's field of view, its matrix position and its look-at. Every call
// that leaves the image's code reaches a counting stand-in instead of the
// fixture's logging fakes: the light filter's data (by its row and by the
// view's call word), the area reference, the camera and prim look-ups, the
// direction and camera-turn routines and the camera mode of the field
// engine, the text printer's calls, the matrix position routine and the
// look-at; sinf, cosf and tan are the game's maths library. The timed
// frames reach no logging fake (checked).
//
// BM_HostLfilterPlaceFrame: the same arithmetic on host copies of the live
// block, the view values, the camera's flags, the area's field of view and
// the two marker prims, taken after the set-up; one frame of each from the
// same start is compared field by field (the block, the view, the markers,
// the page values, the printed floats, the camera, its matrix position and
// the look-at target).
//
// The file that includes this header registers them:
//     using editor_frame_haichi::BM_HostLfilterPlaceFrame, editor_frame_haichi::BM_LfilterPlaceFrame;
//     BENCHMARK(BM_LfilterPlaceFrame)->Unit(benchmark::kMicrosecond);
//     BENCHMARK(BM_HostLfilterPlaceFrame)->Unit(benchmark::kMicrosecond);
//     // goal: BM_LfilterPlaceFrame within 3x of BM_HostLfilterPlaceFrame
// and links qorvel_test_support (bench/CMakeLists.txt).
#pragma once
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/haichi/editor/page_records.h"
#include "game/main/lib/libm.h"
#include "bench/common/machine_frames.h"
#include "bench/common/sento_bench_setup.h"
#include "support/game/haichi/haichi_fixture.h"

namespace editor_frame_haichi {

// What the frame's calls out of the image's code reach.
struct Counts {
    u64 filter = 0, area = 0, camera = 0, prim = 0, field = 0, text = 0, matrix = 0, mode = 0;
    u64 total() const { return filter + area + camera + prim + field + text + matrix + mode; }
};
inline Counts counts;
// The printed values of the first frame after the set-up (the title's
// number, then the six floats' double bits; later frames go round the
// eight cells) and the target the look-at was given.
inline u64 printed[8];
inline u32 prints = 0;
inline float looked[3];

inline constexpr u32 TASK_PTR = 0x121000, TASK_REC = 0x121010, FIELD_WORK = 0x121100, AREA = 0x122000,
                     CAMERA = 0x123200, MATRIX = 0x123400, LIVE = 0x124000, PRIMS = 0x125000, WORK = 0x120000;
inline constexpr u32 MATRIX_POS = 0x3F2010;  // a free address: the matrix position routine the view's call word reaches
inline constexpr u32 SLOT = 2, CAMERA_SLOT = 2;
inline constexpr float DIR_X = 0.25f, DIR_Z = -0.5f, ANGLE = 0.75f, FOV = 60.0f;
inline constexpr s16 RIGHT_Y = -64;
inline constexpr u16 HOLD = PAD_L1 | PAD_L3, CAMERA_FLAGS = 0x00C1;
inline constexpr u32 PAGE_ROW = 7;  // the page's row of the first byte value (row 0 is its title)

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
inline void stand_text(EeCtx*) { counts.text++; }
inline void stand_print(EeCtx* c) {
    counts.text++;
    printed[prints++ & 7] = arg<u64>(c, 1);
}
inline void stand_matrix_pos(EeCtx* c) {
    counts.matrix++;
    ret(c, arg(c, 0) + 48);
}
inline void stand_look_at(EeCtx* c) {
    counts.matrix++;
    u32 t = arg(c, 1);
    for (u32 k = 0; k < 3; k++) looked[k] = ld<float>(c, t + 4 * k);
}
inline void stand_camera_mode(EeCtx*) { counts.mode++; }

// The text printer's calls of the view, by their guest addresses.
inline constexpr u32 TEXT_CALLS[8] = {addr_of::FSF_SetDispArea, addr_of::FSF_SetPriority, addr_of::FSF_SetTiming,
                                      addr_of::FSF_SetFont,     addr_of::FSF_MoveFocus,   addr_of::FSF_SetLineSpace,
                                      addr_of::FSF_SetRegion,   addr_of::FSF_SetFontColor};

class LfilterPlaceMachine : public HaichiFixture {
public:
    void TestBody() override {}
    std::string error;
    PlainFunctions plain;

    void init() {
        SetUp();
        if (HasFatalFailure()) return fail("the fixture's set-up failed");
        using LFR = LFilterFileRec;
        put_pair(at(L.FMAP_taskRecPtr_hi), at(L.FMAP_taskRecPtr_lo), TASK_PTR);
        st<u32>(c, TASK_PTR, TASK_REC);
        st<u32>(c, TASK_REC + 4, FIELD_WORK);
        FMAP_TaskWork::cameraSlot.set(c, FIELD_WORK, CAMERA_SLOT);
        FMAP_TaskWork::areaHandle.set(c, FIELD_WORK, AREA);
        FMAP_AreaDir::fov.set(c, AREA, FOV);
        B3DCamera::rootMatrix.set(c, CAMERA, MATRIX);
        B3DCamera::flags.set(c, CAMERA, CAMERA_FLAGS);
        // Filter 3 of the page: centre (1.5, 3, 4.5), sizes 6 and 7.5, third
        // value 9, colour bytes 10..17, flag 1, kind 1.
        for (u32 k = 0; k < 6; k++) st<float>(c, LIVE + 4 * k, 1.5f * (float)(k + 1));
        for (u32 k = 0; k < 8; k++) st<u8>(c, LIVE + LFR::colour1.off + k, (u8)(10 + k));
        LFR::kind.set(c, LIVE, 1);
        LFR::flag.set(c, LIVE, 1);
        st<u32>(c, at(L.lfcurslot), SLOT);
        st<float>(c, at(L.lfviewangle), ANGLE);
        st<float>(c, at(L.lfviewdist), 40.0f);
        st<s16>(c, at(L.lftextline), 300);
        for (u32 n = 0; n < 2; n++) MarkerLine::y1.set(c, PRIMS + 160 * n, -8.0f);
        SYS_PadTrg.set(c, 0, 0);
        SYS_PadHold.set(c, 0, HOLD);
        SYS_PadLX.set(c, 0, 0);
        SYS_PadRX.set(c, 0, 0);
        SYS_PadRY.set(c, 0, RIGHT_Y);
        HaichiWork::mode.set(c, WORK, 47);
        // The view's call words: the filter data query reaches the same
        // function as the step's row, the matrix position a routine of its own.
        put_jal(at(L.jal_ESEF_LFilterGetData), at(L.lf_get_data));
        put_jal(at(L.jal_matrixpos), MATRIX_POS);
        // Every call out of the image's code: its fake first, then a counting
        // stand-in. The view itself is the fixture image's registered body.
        for (const Off* r : {&L.lf_get_data, &L.maddr2ptr, &L.FMAP_getHoukouKeyVector, &L.FMAP_MoveVectorCamera_calc,
                             &L.FMAP_MoveVectorCamera, &L.FMAP_CameraMode})
            answer(*r, [](EeCtx*) {});
        for (u32 a : TEXT_CALLS) fake(a);
        for (u32 a : {addr_of::B3D_GetCamera, addr_of::B3D_Get2DDrawPrim, addr_of::FSF_PrintRegion, MATRIX_POS,
                      addr_of::B3D_SetMatrixLookAt})
            fake(a);
        counts = {};
        prints = 0;
        plain.begin();
        plain.put(at(L.lf_get_data), stand_filter);
        plain.put(at(L.maddr2ptr), stand_area);
        plain.put(addr_of::B3D_GetCamera, stand_camera);
        plain.put(addr_of::B3D_Get2DDrawPrim, stand_prim);
        plain.put(at(L.FMAP_getHoukouKeyVector), stand_direction);
        plain.put(at(L.FMAP_MoveVectorCamera_calc), stand_field);
        plain.put(at(L.FMAP_MoveVectorCamera), stand_field);
        plain.put(at(L.FMAP_CameraMode), stand_camera_mode);
        for (u32 a : TEXT_CALLS) plain.put(a, stand_text);
        plain.put(addr_of::FSF_PrintRegion, stand_print);
        plain.put(MATRIX_POS, stand_matrix_pos);
        plain.put(addr_of::B3D_SetMatrixLookAt, stand_look_at);
        if (!plain.error.empty()) return fail(plain.error);
        plain.install();
        calls.clear();
    }
    void frame_once() { haichi_mode_47(c, L, at(L.haichitask), WORK); }
    bool logged() const { return !calls.empty(); }
    EeCtx* context() const { return c; }
    float view(const Off& row) const { return ld<float>(c, at(row)); }
    float view(const Off& row, u32 k) const { return ld<float>(c, at(row) + 4 * k); }
    s16 page(u32 n) const { return ld<s16>(c, at(L.lfpagerows) + PanelRow::SIZE * n + PanelRow::number.off); }
    u8 view_flag() const { return ld<u8>(c, at(L.lfviewflag)); }
    u8 mode() const { return HaichiWork::mode.get(c, WORK); }
    void done() { TearDown(); }
    void fail(const std::string& e) {
        if (error.empty()) error = e;
    }
};

// The frame on host data: the live block's floats and bytes, the view's
// angle, distance and height, the five fields of each marker that the
// frame writes, and what the view sets: the page values, the printed
// floats, the view's centre, eye and target, the camera's clips, view
// window, flags and matrix position.
struct HostLfilterPlace {
    float b[6] = {};  // centre x, y, z, sizes, third value
    u8 bytes[10] = {};  // colour bytes +24..+31, kind, flag
    u8 kind = 0;
    float angle = 0, distance = 0, height = 0;
    float prim[2][5] = {};  // x0, x1, y0, z0, z1 of prims 1831 and 1832
    u16 hold = 0;
    s16 lx = 0, rx = 0, ry = 0;
    float fov = 0;
    s16 page[10] = {};  // page rows 7..16: the colour bytes, the flag, the kind
    double printed[6] = {};
    float centre[3] = {}, eye[4] = {}, target[4] = {};
    u8 view_flag = 0;
    float near_clip = 0, far_clip = 0, window_x = 0, window_y = 0, pos[3] = {};
    u16 camera_flags = 0;

    void read(LfilterPlaceMachine& m) {
        EeCtx* c = m.context();
        for (u32 k = 0; k < 6; k++) b[k] = ld<float>(c, LIVE + 4 * k);
        for (u32 k = 0; k < 10; k++) bytes[k] = ld<u8>(c, LIVE + LFilterFileRec::colour1.off + k);
        kind = LFilterFileRec::kind.get(c, LIVE);
        const HaichiLayout& L = LfilterPlaceMachine::L;
        angle = m.view(L.lfviewangle);
        distance = m.view(L.lfviewdist);
        height = m.view(L.lfviewheight);
        hold = SYS_PadHold.get(c, 0);
        lx = SYS_PadLX.get(c, 0), rx = SYS_PadRX.get(c, 0), ry = SYS_PadRY.get(c, 0);
        fov = FMAP_AreaDir::fov.get(c, AREA);
        camera_flags = B3DCamera::flags.get(c, CAMERA);
    }
    void frame() {
        move();
        view();
    }
    void move() {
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
    // The view routine: the page's byte values, the floats it prints, the
    // orbit around the filter and the camera looking from the eye at the
    // target.
    void view() {
        for (u32 k = 0; k < 8; k++) page[k] = bytes[k];
        page[8] = bytes[9];  // the flag, +33
        page[9] = bytes[8];  // the kind, +32
        for (u32 k = 0; k < 6; k++) printed[k] = (double)b[k];
        float cx = b[0], cy = b[1], cz = b[2];
        centre[0] = cx, centre[1] = cy, centre[2] = cz;
        float s = libm_single(std::sin((double)angle)), co = libm_single(std::cos((double)angle));
        eye[0] = fpu_add(cx, fpu_mul(distance, s));
        eye[1] = cy;
        eye[2] = fpu_add(cz, fpu_mul(distance, co));
        eye[3] = 1.0f;
        target[0] = cx;
        target[1] = fpu_add(height, fpu_sub(cy, fpu_div(distance, 4.0f)));
        target[2] = cz;
        target[3] = 1.0f;
        view_flag = 1;
        near_clip = 1.0f;
        far_clip = 10000.0f;
        float half = fpu_mul(fpu_div(fpu_mul(fov, 3.1415927f), 180.0f), 0.5f);
        float vw = (float)std::tan((double)half);
        window_x = vw;
        window_y = fpu_mul(vw, 0.75f);
        for (u32 k = 0; k < 3; k++) pos[k] = eye[k];
        camera_flags = (u16)(camera_flags & ~0x40u);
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
    for (u32 k = 0; k < 10; k++)
        if (m.page(PAGE_ROW + k) != h.page[k]) return "page row " + std::to_string(PAGE_ROW + k);
    if ((u32)printed[0] != SLOT + 1) return "printed title";
    for (u32 k = 0; k < 6; k++)
        if (std::bit_cast<double>(printed[k + 1]) != h.printed[k]) return "printed float " + std::to_string(k);
    for (u32 k = 0; k < 3; k++)
        if (m.view(L.lfviewcentre, k) != h.centre[k]) return "view centre " + std::to_string(k);
    for (u32 k = 0; k < 4; k++) {
        if (m.view(L.lfvieweye, k) != h.eye[k]) return "view eye " + std::to_string(k);
        if (m.view(L.lfviewtarget, k) != h.target[k]) return "view target " + std::to_string(k);
    }
    if (m.view_flag() != h.view_flag) return "view flag";
    if (B3DCamera::nearClip.get(c, CAMERA) != h.near_clip || B3DCamera::farClip.get(c, CAMERA) != h.far_clip)
        return "camera clips";
    if (B3DCamera::viewWindowX.get(c, CAMERA) != h.window_x || B3DCamera::viewWindowY.get(c, CAMERA) != h.window_y)
        return "camera view window";
    if (B3DCamera::flags.get(c, CAMERA) != h.camera_flags) return "camera flags";
    for (u32 k = 0; k < 3; k++) {
        if (ld<float>(c, MATRIX + 48 + 4 * k) != h.pos[k]) return "matrix position " + std::to_string(k);
        if (looked[k] != h.target[k]) return "look-at target " + std::to_string(k);
    }
    return "";
}

// The set-up of both benchmarks: the machine, its host copy, one frame of
// each from the same start, compared; the frame must have reached only the
// counting stand-ins, the view routine to its end (its camera mode call),
// and stayed in mode 47.
inline std::string check(LfilterPlaceMachine& m, HostLfilterPlace& h) {
    m.init();
    if (!m.error.empty()) return m.error;
    h.read(m);
    m.frame_once();
    h.frame();
    if (m.logged()) return "the frame reached a logging fake";
    // The step and the view each ask for the filter, the area and the
    // camera; the view prints 7 lines among its 16 text calls.
    if (counts.filter != 2 || counts.area != 2 || counts.camera != 2 || counts.prim != 3 || counts.text != 16 ||
        prints != 7 || counts.matrix != 2 || counts.mode != 1)
        return "not one whole frame";
    if (m.mode() != 47) return "the frame left mode 47";
    return compare(m, h);
}

inline void BM_LfilterPlaceFrame(benchmark::State& state) {
    bench_machine_frames<LfilterPlaceMachine, HostLfilterPlace>(state, check, [] { return counts.total(); });
}

inline void BM_HostLfilterPlaceFrame(benchmark::State& state) {
    bench_host_frames<LfilterPlaceMachine, HostLfilterPlace>(state, check);
}

}  // namespace editor_frame_haichi

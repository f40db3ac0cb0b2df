// The encounter radar: a gauge of four sprites beside the corner map that
// shows how many of three thresholds the area's encounter rate reaches. Its
// pictures are loaded by a loader task and stay in texture slots 176..179
// until freed; while it is open a display task pulses one sprite by a
// per-level curve and spins another. Misuse of the interface stops the game.
#include "game/fmap/map_screens/map_screen_records.h"
#include "game/fmap/map_screens/map_screen_rows.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/sys_error.h"
#include "game/main/core/sys_task.h"

namespace {
using PR = ENCRADAR_PartRow;
using CR = ENCRADAR_CurveRow;
using P = B3D2DPrim;

constexpr u32 RADAR_FILE = 25751;
constexpr u32 READ_KIND = 4, INTO_FIFO = 0xFFFFFFFFu;
constexpr u32 FIRST_TEXTURE = 176, FIRST_PRIM = 1722, SPRITES = 4;
constexpr u32 PULSE_PRIM = 1724, SPIN_PRIM = 1725;
constexpr u32 TEXT_CAMERA = 3;
constexpr s32 SCREEN_OFFSET = 21;
constexpr u32 TASK_WORK = 64, TASK_PRIO = 10;

// The level: how many thresholds the encounter rate reaches, the first
// exceeded strictly, the other two reached; the rate is asked for each.
void work_out_level(EeCtx* c, const MapScreenLayout& L, u32 self) {
    u32 limit = L.at(c, L.ENCRADAR_RateLimit);
    s32 level = 0;
    auto rate = [&] { return call<float>(c, self, L.at(c, L.FMAP_EncountRitsu)); };
    if (ld<float>(c, limit) < rate()) level++;
    if (ld<float>(c, limit + 4) <= rate()) level++;
    if (ld<float>(c, limit + 8) <= rate()) level++;
    st<s32>(c, L.at(c, L.ENCRADAR_Level), level);
}

void stop_unless_ready(EeCtx* c, const MapScreenLayout& L, u32 self, const Off& msg) {
    if (ld<s32>(c, L.at(c, L.ENCRADAR_DataReady)) == 0) sys_error2(c, self, L.at(c, msg));
}

void ENCRADAR_RegistData_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.ENCRADAR_RegistData);
    u32 rec = L.at(c, L.ENCRADAR_LoadTaskRec);
    if (ld<u32>(c, rec) != 0) sys_error2(c, self, L.at(c, L.ENCRADAR_RegistDataMsg));
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.ENCRADAR_LoadTask), TASK_WORK, TASK_PRIO);
    st<u32>(c, rec, task);
    ENCRADAR_LoadWork::state.set(c, SYS_TaskRec::work.get(c, task), 0);
    ret(c, 0);
}

void ENCRADAR_RegistCheck_body(EeCtx* c, const MapScreenLayout& L) {
    ret(c, ld<s32>(c, L.at(c, L.ENCRADAR_DataReady)));
}

// Queues the read of the radar file until the queue takes it, then waits
// for it and makes the four textures from the merged file's entries. A read
// that ends in an error counts as ended: the FIFO lookup that follows stops
// the game when the file is not held.
void ENCRADAR_LoadTask_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.ENCRADAR_LoadTask);
    u32 w = SYS_TaskRec::work.get(c, arg(c, 0));
    u32 read_no = L.at(c, L.ENCRADAR_ReadNo);
    if (ENCRADAR_LoadWork::state.get(c, w) == 0) {
        s32 r = call<s32>(c, self, addr_of::_DISC_RegistReadFile, RADAR_FILE, READ_KIND, INTO_FIFO);
        st<s32>(c, read_no, r);
        if (r >= 0) ENCRADAR_LoadWork::state.set(c, w, 1);
        return;
    }
    if (call<s32>(c, self, addr_of::DISC_ReadEndChk, (s32)(s8)ld<s32>(c, read_no)) == 0) return;
    s32 key = call<s32>(c, self, addr_of::DISC_GetFifoId, RADAR_FILE);
    s32 h = call<s32>(c, self, addr_of::FIFO_GetHandle, key);
    u32 a = call<u32>(c, self, addr_of::FIFO_GetAddress, h);
    st<s32>(c, L.at(c, L.ENCRADAR_DataReady), 1);
    for (u32 i = 0; i < SPRITES; i++)
        call(c, self, addr_of::B3D_SetImageTexture, a + ld<u32>(c, a + 12 + 4 * i), 1u, 1u, -1, FIRST_TEXTURE + i);
    call(c, self, addr_of::FIFO_OpenMemory, h);
    u32 rec = L.at(c, L.ENCRADAR_LoadTaskRec);
    call(c, self, addr_of::SYS_DelTask, ld<u32>(c, rec));
    st<u32>(c, rec, 0);
}

void ENCRADAR_DelData_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.ENCRADAR_DelData);
    stop_unless_ready(c, L, self, L.ENCRADAR_DelDataMsg);
    st<s32>(c, L.at(c, L.ENCRADAR_DataReady), 0);
    for (u32 i = 0; i < SPRITES; i++) call(c, self, addr_of::B3D_DelTexture, FIRST_TEXTURE + i);
    ret(c, 0);
}

// Writes every field of the four sprites again (white, opaque, scale 1,
// angle 0), links them and starts the display task; the pulse count goes
// on from where the last opening left it.
void ENCRADAR_Open_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.ENCRADAR_Open);
    stop_unless_ready(c, L, self, L.ENCRADAR_OpenMsg);
    u32 table = L.at(c, L.ENCRADAR_PartTable);
    for (u32 i = 0; i < SPRITES; i++) {
        u32 row = table + PR::SIZE * i;
        u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, FIRST_PRIM + i);
        u16 k = (u16)PR::kind.get(c, row);
        s32 px = PR::pivotX.get(c, row), py = PR::pivotY.get(c, row);
        P::flags.set(c, p, (u16)(0x0809 | (k << 8) | (k << 6)));
        P::camera.set(c, p, (s8)TEXT_CAMERA);
        P::blend.set(c, p, 1);
        P::priority.set(c, p, (u8)PR::priority.get(c, row));
        P::layer.set(c, p, 3);
        st<u32>(c, p + P::rgba, 0xFFFFFFFFu);
        P::texture.set(c, p, (s16)(FIRST_TEXTURE + i));
        P::u.set(c, p, 0);
        P::v.set(c, p, 0);
        P::w.set(c, p, (u16)PR::width.get(c, row));
        P::h.set(c, p, (u16)PR::height.get(c, row));
        P::pivotX.set(c, p, (s16)px);
        P::pivotY.set(c, p, (s16)py);
        P::scale.set(c, p, 1.0f);
        P::angle.set(c, p, 0.0f);
        P::x.set(c, p, fpu_cvt_s((s32)((u32)px + SCREEN_OFFSET + (u32)PR::x.get(c, row))));
        P::y.set(c, p, fpu_cvt_s((s32)((u32)py + SCREEN_OFFSET + (u32)PR::y.get(c, row))));
        P::z.set(c, p, 65535.0f);
        call(c, self, addr_of::B3D_Link2DDrawPrim, FIRST_PRIM + i);
    }
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.ENCRADAR_DispTask), TASK_WORK, TASK_PRIO);
    st<u32>(c, L.at(c, L.ENCRADAR_DispTaskRec), task);
    work_out_level(c, L, self);
    ret(c, 0);
}

// One frame of the gauge. A count left at or past this level's cycle (the
// radar reopened at a shorter cycle) is held at the cycle length for one
// frame, which shows the curve's last row: the curves hold one row per frame
// of the cycle and nothing past it.
void ENCRADAR_DispTask_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.ENCRADAR_DispTask);
    stop_unless_ready(c, L, self, L.ENCRADAR_DispTaskMsg);
    u32 count = L.at(c, L.ENCRADAR_Count);
    u32 level = (u32)ld<s32>(c, L.at(c, L.ENCRADAR_Level));
    s32 len = ld<s32>(c, L.at(c, L.ENCRADAR_CycleLen) + 4 * level);
    s32 n = ld<s32>(c, count);
    if (n >= len) st<s32>(c, count, n = len);
    s32 shown = n < len ? n : len - 1;
    if (shown < 0) shown = 0;

    u32 pulse = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, PULSE_PRIM);
    u32 colour = L.at(c, L.ENCRADAR_PulseColor) + 4 * level;
    for (u32 k = 0; k < 3; k++) st<u8>(c, pulse + P::rgba + k, ld<u8>(c, colour + k));
    u32 row = ld<u32>(c, L.at(c, L.ENCRADAR_PulseCurve) + 4 * level) + CR::SIZE * (u32)shown;
    P::scale.set(c, pulse, CR::scale.get(c, row));
    st<u8>(c, pulse + P::rgba + 3, (u8)fpu_cvt_w(CR::alpha.get(c, row)));

    u32 spin = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, SPIN_PRIM);
    float a = fpu_add(P::angle.get(c, spin), ld<float>(c, L.at(c, L.ENCRADAR_SpinStep) + 4 * level));
    if (a >= 360.0f) a = fpu_sub(a, 360.0f);
    P::angle.set(c, spin, a);

    st<s32>(c, count, ++n);
    if (n >= len) {
        st<s32>(c, count, 0);
        work_out_level(c, L, self);
    }
}

void ENCRADAR_Close_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.ENCRADAR_Close);
    u32 rec = L.at(c, L.ENCRADAR_DispTaskRec);
    if (ld<u32>(c, rec) == 0) sys_error2(c, self, L.at(c, L.ENCRADAR_CloseMsg));
    call(c, self, addr_of::SYS_DelTask, ld<u32>(c, rec));
    st<u32>(c, rec, 0);
    for (u32 i = 0; i < SPRITES; i++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, FIRST_PRIM + i);
    ret(c, 0);
}

template <const MapScreenLayout& L>
constexpr LayoutFunc enc_radar_funcs[] = {
    {&L.ENCRADAR_RegistData, SIZE_UNKNOWN, layout_entry<L, ENCRADAR_RegistData_body>},
    {&L.ENCRADAR_RegistCheck, SIZE_UNKNOWN, layout_entry<L, ENCRADAR_RegistCheck_body>},
    {&L.ENCRADAR_DelData, SIZE_UNKNOWN, layout_entry<L, ENCRADAR_DelData_body>},
    {&L.ENCRADAR_Open, SIZE_UNKNOWN, layout_entry<L, ENCRADAR_Open_body>},
    {&L.ENCRADAR_Close, SIZE_UNKNOWN, layout_entry<L, ENCRADAR_Close_body>},
    {&L.ENCRADAR_LoadTask, SIZE_UNKNOWN, layout_entry<L, ENCRADAR_LoadTask_body>},
    {&L.ENCRADAR_DispTask, SIZE_UNKNOWN, layout_entry<L, ENCRADAR_DispTask_body>},
};
}  // namespace

MAP_IMAGES_REGISTER(enc_radar, "the encounter radar", enc_radar_funcs, map_screen);

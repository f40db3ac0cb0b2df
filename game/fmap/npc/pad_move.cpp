// The pad's direction and the camera-relative movement of the player: the
// stick (or the direction keys) as a horizontal direction times a strength,
// the rotation that turns +Z onto a direction, the movement matrix built
// from the camera's horizontal viewing direction, and the direction hold
// that keeps an earlier matrix while the stick stays where it was.
#include "game/dll_main_calls.h"
#include "game/fmap/field/field_records.h"
#include "game/fmap/npc/npc_rows.h"
#include "game/main/core/game_pad.h"
#include "game/main/lib/libm.h"

namespace {

using CW = FMAP_CameraWork;
using PW = FMAP_PlayerWork;

constexpr u16 PAD_SQUARE = 0x0080;
// The stick magnitude where the ramp starts and the span up to full
// deflection (the two sum to 128).
constexpr double RAMP_START = 52.32590103149414, RAMP_SPAN = 75.67410278320312;
// 1 / 0.7 as the console's float: the ramp reaches its end at 70 % of the span.
constexpr float RAMP_SCALE = 1.4285715f;
// About 16384 x cos 30 degrees: the hold ends when the stick turns further.
constexpr s32 HOLD_DOT = 14187;

struct Vec {
    float x = 0, y = 0, z = 0, w = 0;
};
Vec ldv(EeCtx* c, u32 a) { return {ld<float>(c, a), ld<float>(c, a + 4), ld<float>(c, a + 8), ld<float>(c, a + 12)}; }
void stv(EeCtx* c, u32 a, Vec v) {
    st<float>(c, a, v.x), st<float>(c, a + 4, v.y), st<float>(c, a + 8, v.z), st<float>(c, a + 12, v.w);
}
// Normalises v through the game's VU0 routine in a guest vector at `tmp`.
Vec normalize(EeCtx* c, u32 self, u32 tmp, Vec v) {
    stv(c, tmp, v);
    call(c, self, dll_main_calls.sceVu0Normalize, tmp, tmp);
    return ldv(c, tmp);
}
s16 stick_x(EeCtx* c) { return SYS_PadLX.get(c, 0); }
s16 stick_y(EeCtx* c) { return SYS_PadLY.get(c, 0); }

void FMAP_getHoukouKeyVector_body(EeCtx* c, const NpcLayout& L) {
    u32 out = arg(c, 1);
    float low = farg(c, 0), high = farg(c, 1), ramp_end = farg(c, 2);
    u32 self = L.at(c, L.FMAP_getHoukouKeyVector);
    GuestFrame f(c, 16, 16);
    u32 tmp = f.addr(0);
    s32 x = stick_x(c), y = stick_y(c);
    Vec v{0.0f, 0.0f, 0.0f, 1.0f};
    float s;
    if (x == 0 && y == 0) {
        u16 held = ld<u16>(c, L.pair(c, L.FMAP_padHold_hi, L.FMAP_padHold_lo));
        if (held & PAD_LEFT) v.x = -1.0f;
        if (held & PAD_RIGHT) v.x = fpu_add(v.x, 1.0f);
        if (held & PAD_UP) v.z = fpu_sub(v.z, 1.0f);
        if (held & PAD_DOWN) v.z = fpu_add(v.z, 1.0f);
        if (v.x == 0.0f && v.z == 0.0f) return ret(c, 0.0f);
        v = normalize(c, self, tmp, v);
        s = (held & PAD_SQUARE) ? high : low;
    } else {
        float sq = fpu_cvt_s(add32(mul32(x, x), mul32(y, y)));
        double m = call<double>(c, self, libc::sqrt, dp_widen(sq));
        float t = dp_round((m - RAMP_START) / RAMP_SPAN);
        s = fpu_add(fpu_mul(fpu_mul(fpu_sub(ramp_end, low), t), RAMP_SCALE), low);
        if (s > ramp_end) s = high;
        v = normalize(c, self, tmp, {fpu_cvt_s(x), 0.0f, fpu_cvt_s(y), 1.0f});
    }
    v.x = fpu_mul(v.x, s), v.y = fpu_mul(v.y, s), v.z = fpu_mul(v.z, s);
    if (out) {
        stv(c, tmp, v);
        call(c, self, dll_main_calls.sceVu0CopyVector, out, tmp);
    }
    ret(c, s);
}

// The rotation that maps +Z onto the unit direction of d: a yaw (Y) and a
// pitch (P), each built from a normalised pair of d's components. `in_place`
// is the second form, which writes the yaw straight into the output and
// multiplies the pitch in only when there is one.
void camera_matrix(EeCtx* c, u32 self, bool in_place) {
    u32 out = arg(c, 0), dir = arg(c, 1);
    Vec d = ldv(c, dir);
    if (dp_widen(d.x) == 0.0 && dp_widen(d.y) == 0.0 && d.z == 0.0f) return ret(c, 0);
    GuestFrame f(c, 160, 16);
    u32 u = f.addr(0), tmp = f.addr(16), yaw = in_place ? out : f.addr(32), pitch = f.addr(96);
    stv(c, u, d);
    call(c, self, dll_main_calls.sceVu0UnitMatrix, yaw);
    call(c, self, dll_main_calls.sceVu0UnitMatrix, pitch);
    if (dp_widen(d.x) != 0.0 || dp_widen(d.z) != 0.0) {
        Vec n = normalize(c, self, tmp, {d.x, 0.0f, d.z, d.w});
        float sx = n.x, sz = n.z;
        stv(c, yaw, {sz, 0.0f, sx, 0.0f});
        stv(c, yaw + 32, {-sx, 0.0f, sz, 0.0f});
        call(c, self, dll_main_calls.sceVu0ApplyMatrix, u, yaw, u);
        stv(c, yaw, {sz, 0.0f, -sx, 0.0f});
        stv(c, yaw + 32, {sx, 0.0f, sz, 0.0f});
    }
    Vec uu = ldv(c, u);
    if (dp_widen(uu.z) != 0.0 || dp_widen(uu.y) != 0.0) {
        Vec n = normalize(c, self, tmp, {0.0f, uu.y, uu.z, uu.w});
        float p = n.y, q = n.z;
        stv(c, pitch + 16, {0.0f, q, -p, 0.0f});
        stv(c, pitch + 32, {0.0f, p, q, 0.0f});
    } else if (in_place) {
        return ret(c, 1);
    }
    call(c, self, dll_main_calls.sceVu0MulMatrix, out, yaw, pitch);
    ret(c, 1);
}
void FMAP_calcCameraMatrix_body(EeCtx* c, const NpcLayout& L) { camera_matrix(c, L.at(c, L.FMAP_calcCameraMatrix), false); }
void FMAP_calcCameraMatrix2_body(EeCtx* c, const NpcLayout& L) { camera_matrix(c, L.at(c, L.FMAP_calcCameraMatrix2), true); }

void FMAP_MoveVectorCamera_calc_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_MoveVectorCamera_calc);
    u32 cw = fmap_camera_work(c, L), pw = fmap_player_work(c, L);
    GuestFrame f(c, 16, 16);
    u32 d = f.addr(0);
    stv(c, d, {fpu_sub(ld<float>(c, cw + CW::eye), ld<float>(c, cw + CW::at)), 0.0f,
               fpu_sub(ld<float>(c, cw + CW::eye + 8), ld<float>(c, cw + CW::at + 8)), 1.0f});
    // A camera straight above its look-at point gives no direction: the old
    // matrix stays.
    call(c, self, L.at(c, L.FMAP_calcCameraMatrix), cw + CW::moveMatrix, d);
    PW::stickX.set(c, pw, stick_x(c));
    PW::stickY.set(c, pw, stick_y(c));
}

void FMAP_MoveVectorCamera_body(EeCtx* c, const NpcLayout& L) {
    u32 dst = arg(c, 0), src = arg(c, 1);
    u32 self = L.at(c, L.FMAP_MoveVectorCamera);
    u32 cw = fmap_camera_work(c, L);
    if (CW::placed.get(c, cw) == 0) {
        call(c, self, dll_main_calls.sceVu0CopyVector, dst, src);
        return ret(c, 0);
    }
    call(c, self, dll_main_calls.sceVu0ApplyMatrix, dst, cw + CW::moveMatrix, src);
    ret(c, 1);
}

// 1 + the stick's length, truncated: never 0, so the scaling below divides safely.
s16 hold_length(EeCtx* c, u32 self, s32 x, s32 y) {
    float sum = fpu_add(fpu_cvt_s(mul32(x, x)), fpu_cvt_s(mul32(y, y)));
    return (s16)dp_to_s32(call<double>(c, self, libc::sqrt, dp_widen(sum)) + 1.0);
}
void FMAP_MoveVectorCamera_chk_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_MoveVectorCamera_chk);
    u32 pw = fmap_player_work(c, L);
    s32 x = stick_x(c), y = stick_y(c);
    s16 mode = PW::headingKept.get(c, pw);
    if (mode == 0) return;
    bool released = x == 0 && y == 0;
    if (mode == 1) {
        s32 bx0 = PW::stickX.get(c, pw), by0 = PW::stickY.get(c, pw);
        s32 la = hold_length(c, self, x, y), lb = hold_length(c, self, bx0, by0);
        s32 ax = (s16)div_q(c, x * 128, la), ay = (s16)div_q(c, y * 128, la);
        s32 bx = (s16)div_q(c, bx0 * 128, lb), by = (s16)div_q(c, by0 * 128, lb);
        s32 dot = add32(mul32(ax, bx), mul32(ay, by));
        if (dot <= HOLD_DOT || released) PW::headingKept.set(c, pw, 0);
    } else if (released) {
        PW::headingKept.set(c, pw, 0);
    }
}

template <const NpcLayout& L>
constexpr LayoutFunc pad_move_funcs[] = {
    {&L.FMAP_getHoukouKeyVector, 564, layout_entry<L, FMAP_getHoukouKeyVector_body>},
    {&L.FMAP_calcCameraMatrix, 492, layout_entry<L, FMAP_calcCameraMatrix_body>},
    {&L.FMAP_calcCameraMatrix2, 480, layout_entry<L, FMAP_calcCameraMatrix2_body>},
    {&L.FMAP_MoveVectorCamera_calc, 120, layout_entry<L, FMAP_MoveVectorCamera_calc_body>},
    {&L.FMAP_MoveVectorCamera, 68, layout_entry<L, FMAP_MoveVectorCamera_body>},
    {&L.FMAP_MoveVectorCamera_chk, 508, layout_entry<L, FMAP_MoveVectorCamera_chk_body>},
};
}  // namespace

MAP_IMAGES_REGISTER(pad_move, "the pad direction", pad_move_funcs, npc);

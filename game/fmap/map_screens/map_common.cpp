// What the field and dungeon maps share: the entries of a merged file, the
// window panel, the screen fade and the angles of a room's quaternion.
#include "game/fmap/map_screens/map_common.h"

#include "game/fmap/map_screens/map_screen_records.h"
#include "game/fmap/map_screens/map_screen_rows.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/sys_task.h"
#include "game/main/lib/libm.h"

namespace {
using W = GM_FadeWork;
using P = B3D2DPrim;

constexpr s32 FADE_PRIM = 1720, FADE_CAMERA = 22;
constexpr s32 FADE_STEP = 40;
constexpr float PI_F = 3.14159274f;  // 0x40490FDB

// A merged file: a 12-byte header, then one u32 offset per entry (its low
// two bits are not part of it).
void GM_GetMergeFileAdr_body(EeCtx* c, const MapScreenLayout&) {
    u32 base = arg(c, 0), n = arg<u8>(c, 1);
    ret(c, base + (ld<u32>(c, base + 12 + 4 * n) & ~3u));
}

// (prim, camera, x, y, w, h): the prim as a map window's flat background,
// a translucent dark blue-green rectangle on the camera's 2-D layer.
void GM_SetPanelPrim_body(EeCtx* c, const MapScreenLayout& L) {
    s32 n = arg<s32>(c, 0);
    u8 cam = arg<u8>(c, 1);
    s16 x = arg<s16>(c, 2), y = arg<s16>(c, 3), w = arg<s16>(c, 4), h = arg<s16>(c, 5);
    u32 self = L.at(c, L.GM_SetPanelPrim);
    u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n);
    P::flags.set(c, p, 0x0F81);
    P::camera.set(c, p, (s8)cam);
    P::blend.set(c, p, 1);
    P::priority.set(c, p, 0);
    P::layer.set(c, p, 0);
    const u8 rgba[4] = {0, 67, 76, 128};
    for (u32 k = 0; k < 4; k++) st<u8>(c, p + P::rgba + k, rgba[k]);
    P::texture.set(c, p, -1);
    P::u.set(c, p, 0);
    P::v.set(c, p, 0);
    P::w.set(c, p, (u16)w);
    P::h.set(c, p, (u16)h);
    P::pivotX.set(c, p, 0);
    P::pivotY.set(c, p, 0);
    P::scale.set(c, p, 1.0f);
    P::angle.set(c, p, 0.0f);
    P::x.set(c, p, fpu_cvt_s(x));
    P::y.set(c, p, fpu_cvt_s(y));
    P::z.set(c, p, 0.0f);
    call(c, self, addr_of::B3D_Link2DDrawPrim, n);
}

// (mode): 0 darkens the screen to black, anything else brightens it from
// black. The fade is one full-screen black quad on camera 22's layer whose
// alpha the fade task steps each frame.
void GM_OpenFade_body(EeCtx* c, const MapScreenLayout& L) {
    u8 mode = arg<u8>(c, 0);
    u32 self = L.at(c, L.GM_OpenFade);
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.GM_FadeTask), (s32)W::SIZE, 255);
    st<u32>(c, L.at(c, L.GM_FadeTaskRec), rec);
    u32 work = SYS_TaskRec::work.get(c, rec);
    W::endFlag.set(c, work, 0);
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, FADE_CAMERA);
    B3DCamera::flags.set(c, cam, B3DCamera::flags.get(c, cam) | 1);
    u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, FADE_PRIM);
    P::priority.set(c, p, 255);
    for (u32 k = 0; k < 3; k++) st<u8>(c, p + P::rgba + k, 0);
    P::u.set(c, p, 0);
    P::v.set(c, p, 0);
    P::pivotX.set(c, p, 0);
    P::pivotY.set(c, p, 0);
    P::angle.set(c, p, 0.0f);
    P::x.set(c, p, 0.0f);
    P::y.set(c, p, 0.0f);
    P::z.set(c, p, 0.0f);
    P::flags.set(c, p, 0x0981);
    P::camera.set(c, p, FADE_CAMERA);
    P::blend.set(c, p, 1);
    P::layer.set(c, p, 3);
    P::texture.set(c, p, -1);
    P::w.set(c, p, 512);
    P::h.set(c, p, 448);
    P::scale.set(c, p, 1.0f);
    call(c, self, addr_of::B3D_Link2DDrawPrim, FADE_PRIM);
    if (mode == 0) {
        st<u8>(c, p + P::rgba + 3, 0);
        W::state.set(c, work, W::DARKEN);
        W::alpha.set(c, work, 0);
    } else {
        st<u8>(c, p + P::rgba + 3, 255);
        W::alpha.set(c, work, 255);
        W::state.set(c, work, W::BRIGHTEN);
    }
}

// (task): one step of the fade a frame, 40 of alpha, up to 255 or down to
// 0; there the fade is finished and the task idles until it is deleted.
void GM_FadeTask_body(EeCtx* c, const MapScreenLayout& L) {
    u32 task = arg(c, 0);
    u32 self = L.at(c, L.GM_FadeTask);
    u32 work = SYS_TaskRec::work.get(c, task);
    u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, FADE_PRIM);
    s32 alpha = W::alpha.get(c, work);
    switch (W::state.get(c, work)) {
    case W::DARKEN:
        alpha = add32(alpha, FADE_STEP);
        if (alpha > 254) alpha = 255, W::state.set(c, work, W::FINISHED), W::endFlag.set(c, work, 1);
        break;
    case W::BRIGHTEN:
        alpha = sub32(alpha, FADE_STEP);
        if (alpha <= 0) W::endFlag.set(c, work, 1), W::state.set(c, work, W::FINISHED), alpha = 0;
        break;
    default:
        return;
    }
    W::alpha.set(c, work, alpha);
    st<u8>(c, p + P::rgba + 3, (u8)alpha);
}

// (): 1 once the fade has reached its end (its task is then deleted), else
// 0. With no fade registered there is nothing to end: 0.
void GM_CheckFadeEnd_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_CheckFadeEnd);
    u32 var = L.at(c, L.GM_FadeTaskRec), rec = ld<u32>(c, var);
    if (rec == 0) return ret(c, 0);
    if (W::endFlag.get(c, SYS_TaskRec::work.get(c, rec)) != 1) return ret(c, 0);
    call(c, self, addr_of::SYS_DelTask, rec);
    st<u32>(c, var, 0);
    ret(c, 1);
}

// (): the fade layer off: camera 22 no longer drawn, the quad unlinked.
void GM_CloseFade_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_CloseFade);
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, FADE_CAMERA);
    B3DCamera::flags.set(c, cam, B3DCamera::flags.get(c, cam) & 0xFFFE);
    call(c, self, addr_of::B3D_UnLink2DDrawPrim, FADE_PRIM);
}

// (out0, out1, out2, w, x, y, z).
void GM_QuatToEuler_body(EeCtx* c, const MapScreenLayout& L) {
    gm_quat_to_euler(c, L.at(c, L.GM_QuatToEuler), arg(c, 0), arg(c, 1), arg(c, 2), farg(c, 0), farg(c, 1),
                     farg(c, 2), farg(c, 3), GmSquare::SINGLE);
}

float clamp_unit(float v) { return v > 1.0f ? 1.0f : v < -1.0f ? -1.0f : v; }
// The angle of a sine and a cosine whose arcsine is a, over the whole turn.
float quadrant(float a, float sine, float cosine) {
    if (cosine >= 0.0f) return a;
    return sine >= 0.0f ? fpu_sub(PI_F, a) : fpu_sub(-PI_F, a);
}
float dasin(EeCtx* c, u32 at, float v) { return dp_round(call<double>(c, at, libc::asin, dp_widen(v))); }

template <const MapScreenLayout& L>
constexpr LayoutFunc map_common_funcs[] = {
    {&L.GM_GetMergeFileAdr, SIZE_UNKNOWN, layout_entry<L, GM_GetMergeFileAdr_body>},
    {&L.GM_SetPanelPrim, SIZE_UNKNOWN, layout_entry<L, GM_SetPanelPrim_body>},
    {&L.GM_OpenFade, SIZE_UNKNOWN, layout_entry<L, GM_OpenFade_body>},
    {&L.GM_FadeTask, SIZE_UNKNOWN, layout_entry<L, GM_FadeTask_body>},
    {&L.GM_CheckFadeEnd, SIZE_UNKNOWN, layout_entry<L, GM_CheckFadeEnd_body>},
    {&L.GM_CloseFade, SIZE_UNKNOWN, layout_entry<L, GM_CloseFade_body>},
    {&L.GM_QuatToEuler, SIZE_UNKNOWN, layout_entry<L, GM_QuatToEuler_body>},
};
}  // namespace

void gm_quat_to_euler(EeCtx* c, u32 at, u32 out0, u32 out1, u32 out2, float w, float x, float y, float z,
                      GmSquare square) {
    float s = fpu_mul(fpu_add(fpu_mul(y, z), fpu_mul(w, x)), -2.0f);
    double t = 1.0 - (square == GmSquare::DOUBLE ? dp_widen(s) * dp_widen(s) : dp_widen(fpu_mul(s, s)));
    float cs = t < 0.0 ? 0.0f : dp_round(call<double>(c, at, libc::sqrt, t));
    // A cosine this close to 0 would blow the quotients up: keep it off 0.
    double e = call<double>(c, at, libc::cos, 1.5707963);
    if (-e < dp_widen(cs) && dp_widen(cs) < e) cs = dp_round(cs >= 0.0f ? e : -e);
    float ww = fpu_mul(w, w), xx = fpu_mul(x, x), yy = fpu_mul(y, y), zz = fpu_mul(z, z);
    float d1 = fpu_sub(fpu_mul(x, z), fpu_mul(w, y)), d2 = fpu_sub(fpu_mul(x, y), fpu_mul(w, z));
    float sa = fpu_div(fpu_add(d1, d1), cs);
    float ca = fpu_div(fpu_add(fpu_sub(fpu_sub(ww, xx), yy), zz), cs);
    float sb = fpu_div(fpu_add(d2, d2), cs);
    float cb = fpu_div(fpu_sub(fpu_add(fpu_sub(ww, xx), yy), zz), cs);
    s = clamp_unit(s), cs = clamp_unit(cs), sa = clamp_unit(sa), ca = clamp_unit(ca), sb = clamp_unit(sb),
    cb = clamp_unit(cb);
    float t1 = quadrant(dasin(c, at, s), s, cs);
    float t2 = quadrant(dasin(c, at, sa), sa, ca);
    float t3 = quadrant(dasin(c, at, sb), sb, cb);
    if (out0) st<float>(c, out0, -t3);
    if (out1) st<float>(c, out1, t2);
    if (out2) st<float>(c, out2, t1);
}

MAP_IMAGES_REGISTER(map_common, "the map screens' common routines", map_common_funcs, map_screen);

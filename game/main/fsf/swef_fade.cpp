// Colour windows and the screen fades: a full-screen window on the effect
// camera whose alpha a task steps every frame, black or white.
#include "game/main/b3d/b3d.h"
#include "game/main/fsf/fsf.h"

namespace {
using P = ::B3D2DPrim;
// SWEF_FadeRemove stores this camera number in SWEF_FadeCamera once a fade is gone.
constexpr s32 CAMERA_TEXT = 3;

// The sign of the step tells the two fades apart. It picks the prim here and the handle in
// SWEF_FadeMake and SWEF_FadeRemove, so the tests must agree; 0 counts as a fade-out.
s32 fade_prim(s16 step) { return step >= 0 ? SWEF_PRIM_FADE_OUT : SWEF_PRIM_FADE_IN; }
}  // namespace

// (prim, camera, width, height, colour, x, y, priority) -> 1 set up and
// linked, 0 when the prim does not exist.
GAME_FUNC(SWEF_SetupColWnd, 0x100D68, SIZE_UNKNOWN) {
    enter(c, 0x100D68);
    s32 prim = arg<s32>(c, 0);
    u8 camera = arg<u8>(c, 1);
    s16 w = arg<s16>(c, 2);
    u16 h = arg<u16>(c, 3);
    u32 colour = arg(c, 4);
    s16 x = arg<s16>(c, 5), y = arg<s16>(c, 6);
    s8 prio = arg<s8>(c, 7);
    u32 p = call<u32>(c, addr_of::SWEF_SetupColWnd, addr_of::B3D_Get2DDrawPrim, prim);
    if (!p) return ret(c, 0);
    P::flags.set(c, p, 0x0889);
    P::camera.set(c, p, camera);
    P::blend.set(c, p, 1);
    P::priority.set(c, p, (u8)prio);
    P::layer.set(c, p, 3);
    // The alpha is the top byte of the colour word, which SWEF_FadeTask later steps as the single
    // byte at prim + 27.
    st<u32>(c, p + P::rgba, colour);
    P::texture.set(c, p, -1);
    P::u.set(c, p, 0);
    P::v.set(c, p, 0);
    P::w.set(c, p, (u16)w);
    P::h.set(c, p, h);
    P::pivotX.set(c, p, 0);
    P::pivotY.set(c, p, 0);
    P::scale.set(c, p, 1.0f);
    P::angle.set(c, p, 0.0f);
    P::x.set(c, p, fpu_cvt_s(x));
    P::y.set(c, p, fpu_cvt_s(y));
    P::z.set(c, p, 65535.0f);
    call(c, addr_of::SWEF_SetupColWnd, addr_of::B3D_Link2DDrawPrim, prim);
    ret(c, 1);
}

GAME_FUNC(SWEF_RemoveColWnd, 0x100E90, SIZE_UNKNOWN) {
    enter(c, 0x100E90);
    ret(c, call<s32>(c, addr_of::SWEF_RemoveColWnd, addr_of::B3D_UnLink2DDrawPrim, arg<s32>(c, 0)) == 1 ? 1 : 0);
}

GAME_FUNC(SWEF_MakeEffectCamera, 0x104B90, SIZE_UNKNOWN) {
    enter(c, 0x104B90);
    u32 cam = call<u32>(c, addr_of::SWEF_MakeEffectCamera, addr_of::B3D_GetCamera, SWEF_EFFECT_CAMERA);
    // A non-zero first word means the camera exists, so a repeated call leaves it alone.
    // SWEF_FadeMake relies on this when EDEF_EndStepStart has already made the camera.
    if (ld<u32>(c, cam) != 0) return;
    call(c, addr_of::SWEF_MakeEffectCamera, main_calls.B3D_CreateCamera, SWEF_EFFECT_CAMERA);
    cam = call<u32>(c, addr_of::SWEF_MakeEffectCamera, addr_of::B3D_GetCamera, SWEF_EFFECT_CAMERA);
    st<u16>(c, cam + 32, 3);
}

GAME_FUNC(SWEF_DelEffectCamera, 0x104BD0, SIZE_UNKNOWN) {
    enter(c, 0x104BD0);
    u32 cam = call<u32>(c, addr_of::SWEF_DelEffectCamera, addr_of::B3D_GetCamera, SWEF_EFFECT_CAMERA);
    // The test lets callers ask for the delete without knowing whether a camera was made.
    if (ld<u32>(c, cam) != 0) call(c, addr_of::SWEF_DelEffectCamera, main_calls.B3D_DelCamera, SWEF_EFFECT_CAMERA);
}

// (step: negative fades in, else out; ignored; white)
GAME_FUNC(SWEF_FadeMake, 0x104D98, SIZE_UNKNOWN) {
    enter(c, 0x104D98);
    s16 step = arg<s16>(c, 0);
    s32 white = arg<s32>(c, 2);
    // No running fade is looked for here. SWEF_FadeIn and SWEF_FadeOut test SWEF_FadeSync and
    // remove the old fade-out first, as its handle could otherwise be overwritten.
    SWEF_FadeCamera.set(c, SWEF_EFFECT_CAMERA);
    call(c, addr_of::SWEF_FadeMake, SWEF_MakeEffectCamera);
    u32 task = call<u32>(c, addr_of::SWEF_FadeMake, addr_of::SYS_RgstTask, addr_of::SWEF_FadeTask, 8u, 99u);
    u32 w = ld<u32>(c, task + 4);
    // This also leaves `started` at 0, which the task tests on its first call.
    call(c, addr_of::SWEF_FadeMake, addr_of::memset, w, 0u, 8u);
    SWEFFade::flags.set(c, w, 0);
    SWEFFade::step.set(c, w, step);
    SWEFFade::stepsDone.set(c, w, 0);
    // A fade-out begins transparent and a fade-in opaque, so a white fade-in starts as 0xFFFFFFFF
    // and a black fade-out as 0.
    u32 a = step >= 0 ? 0 : 255;
    u32 colour = white == 0 ? a << 24 : (a << 24) | 0x00FFFFFFu;
    call(c, addr_of::SWEF_FadeMake, SWEF_SetupColWnd, fade_prim(step), (u32)SWEF_FadeCamera.get(c), 512, 448u, colour,
         0, 0, 1);
    (step < 0 ? SWEF_FadeInHandle : SWEF_FadeOutHandle).set(c, task);
}

// (task or 0): takes a fade's window, handle, task and camera down.
GAME_FUNC(SWEF_FadeRemove, 0x104FB8, SIZE_UNKNOWN) {
    enter(c, 0x104FB8);
    u32 task = arg(c, 0);
    // SWEF_FadeIn and SWEF_FadeOut pass the fade-out handle untested, so 0 has to be accepted.
    if (!task) return;
    // The step lives in the task's work and decides which prim and handle to release, so it is
    // read before the task is deleted.
    s16 step = SWEFFade::step.get(c, ld<u32>(c, task + 4));
    call(c, addr_of::SWEF_FadeRemove, SWEF_RemoveColWnd, fade_prim(step));
    (step < 0 ? SWEF_FadeInHandle : SWEF_FadeOutHandle).set(c, 0);
    call(c, addr_of::SWEF_FadeRemove, addr_of::SYS_DelTask, task);
    SWEF_FadeCamera.set(c, CAMERA_TEXT);
    call(c, addr_of::SWEF_FadeRemove, SWEF_DelEffectCamera);
}

// () -> 1 while a fade runs: a fade-in exists, or a fade-out has not yet
// reached alpha 255.
GAME_FUNC(SWEF_FadeSync, 0x100F90, SIZE_UNKNOWN) {
    enter(c, 0x100F90);
    // A fade-in removes itself when it ends, so its handle alone shows that it runs. A finished
    // fade-out keeps its handle and window, so its alpha has to be read.
    if (SWEF_FadeInHandle.get(c)) return ret(c, 1);
    if (!SWEF_FadeOutHandle.get(c)) return ret(c, 0);
    u32 p = call<u32>(c, addr_of::SWEF_FadeSync, addr_of::B3D_Get2DDrawPrim, SWEF_PRIM_FADE_OUT);
    if (!p) return ret(c, 0);
    ret(c, ld<u8>(c, p + 27) == 255 ? 0 : 1);
}

// (step, ignored, white) -> 0 started, 1 a fade still runs.
GAME_FUNC(SWEF_FadeIn, 0x100EB8, SIZE_UNKNOWN) {
    enter(c, 0x100EB8);
    s16 step = arg<s16>(c, 0);
    u16 extra = arg<u16>(c, 1);
    s32 white = arg<s32>(c, 2);
    if (call<s32>(c, addr_of::SWEF_FadeIn, SWEF_FadeSync)) return ret(c, 1);
    // Past the test above, the fade still here can be a finished fade-out. Its window goes and the
    // new one comes up at alpha 255 in the same call, so the screen stays covered.
    call(c, addr_of::SWEF_FadeIn, SWEF_FadeRemove, SWEF_FadeOutHandle.get(c));
    // Callers give a positive step; 8 becomes -8, which SWEF_FadeMake takes as a fade-in.
    call(c, addr_of::SWEF_FadeIn, SWEF_FadeMake, (s32)(s16)-step, (u32)extra, white);
    ret(c, 0);
}

GAME_FUNC(SWEF_FadeOut, 0x100F28, SIZE_UNKNOWN) {
    enter(c, 0x100F28);
    s16 step = arg<s16>(c, 0);
    u16 extra = arg<u16>(c, 1);
    s32 white = arg<s32>(c, 2);
    if (call<s32>(c, addr_of::SWEF_FadeOut, SWEF_FadeSync)) return ret(c, 1);
    // A finished fade-out is taken down first, so the new one starts again from alpha 0.
    call(c, addr_of::SWEF_FadeOut, SWEF_FadeRemove, SWEF_FadeOutHandle.get(c));
    call(c, addr_of::SWEF_FadeOut, SWEF_FadeMake, (s32)step, (u32)extra, white);
    ret(c, 0);
}

// (pause) -> 1 when a fade task exists (the fade-in first), else 0.
GAME_FUNC(SWEF_FadePause, 0x100FE8, SIZE_UNKNOWN) {
    enter(c, 0x100FE8);
    s32 pause = arg<s32>(c, 0);
    u32 task = SWEF_FadeInHandle.get(c);
    if (!task) task = SWEF_FadeOutHandle.get(c);
    if (!task) return ret(c, 0);
    u32 w = ld<u32>(c, task + 4);
    u16 f = SWEFFade::flags.get(c, w);
    SWEFFade::flags.set(c, w, pause ? (u16)(f | SWEF_FADE_PAUSED) : (u16)(f & ~SWEF_FADE_PAUSED));
    ret(c, 1);
}

GAME_FUNC(SWEF_FadeCancel, 0x101038, SIZE_UNKNOWN) {
    enter(c, 0x101038);
    // SWEF_FadeRemove clears the handle itself, so a second cancel finds nothing to do.
    if (u32 t = SWEF_FadeInHandle.get(c)) call(c, addr_of::SWEF_FadeCancel, SWEF_FadeRemove, t);
    if (u32 t = SWEF_FadeOutHandle.get(c)) call(c, addr_of::SWEF_FadeCancel, SWEF_FadeRemove, t);
}

// The fade task, once per frame. The end test comes before the pause test,
// so a paused fade still ends when one step covers what is left.
GAME_FUNC(SWEF_FadeTask, 0x104EB0, SIZE_UNKNOWN) {
    enter(c, 0x104EB0);
    u32 task = arg(c, 0);
    u32 w = ld<u32>(c, task + 4);
    // The first call only marks the start, which leaves the window at its starting alpha for one
    // call before it is stepped.
    if (SWEFFade::started.get(c, w) == 0) {
        SWEFFade::started.set(c, w, 1);
        return;
    }
    s16 step = SWEFFade::step.get(c, w);
    u32 p = call<u32>(c, addr_of::SWEF_FadeTask, addr_of::B3D_Get2DDrawPrim, fade_prim(step));
    if (!p) return;
    s32 alpha = ld<u8>(c, p + 27), target = step < 0 ? 0 : 255;
    s32 mag = step < 0 ? -(s32)step : (s32)step;
    s32 left = alpha < target ? target - alpha : alpha - target;
    // A finished fade-out comes through here on each call with 0 left and writes 255 again; its
    // task lives on until something removes it.
    if (mag >= left) {
        // The running task removes itself here, hence the return straight after.
        if (step < 0) call(c, addr_of::SWEF_FadeTask, SWEF_FadeRemove, task);
        else st<u8>(c, p + 27, 255);
        return;
    }
    if (SWEFFade::flags.get(c, w) & SWEF_FADE_PAUSED) return;
    SWEFFade::stepsDone.set(c, w, (u16)(SWEFFade::stepsDone.get(c, w) + 1));
    // Adding the low byte modulo 256 subtracts as well: -6 is 0xFA, and 255 + 250 = 505 leaves
    // 249. The step is smaller than the distance left by now, so the byte cannot pass its target.
    st<u8>(c, p + 27, (u8)((alpha + ((u32)step & 0xFF)) & 0xFF));
}

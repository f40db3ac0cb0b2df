// Screen effects: the table of running effects, their start, stop, pause and
// query, the camera of the screen-effect layer, and the task that hands each
// frame to the effect's kind routine.
#include "game/fmap/screen_effects/seff.h"

#include "game/main/b3d/b3d.h"
#include "game/main/core/evt.h"
#include "game/main/rw/core/rwcore.h"
#include "game/main/sound/snddrv.h"
using E = ESEFWork;
using Elem = MSF_2DElem;

namespace {
constexpr u32 EFFECT_SLOTS = 5;
constexpr s32 EFFECT_MAX = 50, LETTERBOX = 27, EFFECT_LAYER = 23;

u32 slot_addr(EeCtx* c, const SeffLayout& L, u32 i) { return L.at(c, L.effect_table) + 4 * i; }
u32 work_of(EeCtx* c, u32 task) { return ld<u32>(c, task + 4); }

// Steps 2 to 5 of a stop: the blur, both elements, the camera, the task.
void stop_slot(EeCtx* c, const SeffLayout& L, u32 self, u32 slot, u32 blur_mode) {
    u32 task = ld<u32>(c, slot);
    u32 w = work_of(c, task);
    s16 n = E::number.get(c, w);
    if (n >= 21 && n <= 23) call(c, self, addr_of::SWEF_BlurStop, blur_mode);
    call(c, self, L.at(c, L.remove_2d), w + E::elem0, 1u);
    call(c, self, L.at(c, L.remove_2d), w + E::elem1, 1u);
    call(c, self, L.at(c, L.release_camera), w);
    call(c, self, addr_of::SYS_DelTask, task);
    st<u32>(c, slot, 0);
}
}  // namespace

// (number) -> 1 started, 0 refused.
void seff_start_body(EeCtx* c, const SeffLayout& L) {
    s32 n = arg<s32>(c, 0);
    u32 self = L.at(c, L.screen_effect_start);
    if ((u32)n > (u32)EFFECT_MAX) return ret(c, 0);
    if (call<u32>(c, self, L.at(c, L.find_effect), n) != 0) return ret(c, 0);
    u32 slot = 0;
    for (u32 i = 0; i < EFFECT_SLOTS; i++)
        if (ld<u32>(c, slot_addr(c, L, i)) == 0) slot = slot_addr(c, L, i);
    if (slot == 0) return ret(c, 0);
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.screen_effect_task), E::SIZE, 1u);
    u32 w = work_of(c, task);
    for (u32 i = 0; i < E::SIZE; i += 4) st<u32>(c, w + i, 0);
    st<u32>(c, slot, task);
    E::camera.set(c, w, -1);
    E::number.set(c, w, (s16)n);
    ret(c, 1);
}

// (number, or -1 for every effect but the letterbox) -> 1 stopped, 0 not running.
void seff_stop_body(EeCtx* c, const SeffLayout& L) {
    s32 n = arg<s32>(c, 0);
    u32 self = L.at(c, L.screen_effect_stop);
    if (n == -1) {
        for (u32 i = 0; i < EFFECT_SLOTS; i++) {
            u32 slot = slot_addr(c, L, i);
            u32 task = ld<u32>(c, slot);
            if (task == 0 || E::number.get(c, work_of(c, task)) == LETTERBOX) continue;
            stop_slot(c, L, self, slot, 1);
        }
        return ret(c, 1);
    }
    u32 slot = call<u32>(c, self, L.at(c, L.find_effect), n);
    if (slot == 0) return ret(c, 0);
    if (n == LETTERBOX)
        call(c, self, L.at(c, L.evmf_set_camera), E::savedCamera.get(c, work_of(c, ld<u32>(c, slot))));
    stop_slot(c, L, self, slot, 2);
    ret(c, 1);
}

// (number) -> 1 running (a fade in to a colour: until it covers), else 0.
void seff_query_body(EeCtx* c, const SeffLayout& L) {
    s32 n = arg<s32>(c, 0);
    u32 slot = call<u32>(c, L.at(c, L.query), L.at(c, L.find_effect), n);
    if (slot == 0) return ret(c, 0);
    if (n >= 11 && n <= 19) {
        u32 col = Elem::colors.get(c, work_of(c, ld<u32>(c, slot)) + E::elem0);
        if (col == 0) return ret(c, 1);
        return ret(c, ld<u8>(c, col + 3) == 255 ? 0 : 1);
    }
    ret(c, 1);
}

// (number, pause) -> 1, or 0 for a number not running or of 20 and above.
void seff_pause_body(EeCtx* c, const SeffLayout& L) {
    s32 n = arg<s32>(c, 0), pause = arg<s32>(c, 1);
    if ((u32)n >= 20) return ret(c, 0);
    u32 slot = call<u32>(c, L.at(c, L.pause), L.at(c, L.find_effect), n);
    if (slot == 0) return ret(c, 0);
    u32 w = work_of(c, ld<u32>(c, slot));
    u16 f = E::flags.get(c, w);
    E::flags.set(c, w, pause != 0 ? (u16)(f | ESEF_PAUSED) : (u16)(f & ~ESEF_PAUSED));
    ret(c, 1);
}

// (number) -> the address of the table slot running it, or 0.
void seff_find_effect_body(EeCtx* c, const SeffLayout& L) {
    s32 n = arg<s32>(c, 0);
    for (u32 i = 0; i < EFFECT_SLOTS; i++) {
        u32 slot = slot_addr(c, L, i);
        u32 task = ld<u32>(c, slot);
        if (task != 0 && E::number.get(c, work_of(c, task)) == n) return ret(c, slot);
    }
    ret(c, 0u);
}

// (camera slot): creates the screen-effect layer's camera when it is missing.
void seff_use_camera_body(EeCtx* c, const SeffLayout& L) {
    s32 slot = arg<s32>(c, 0);
    u32 self = L.at(c, L.use_camera);
    if (slot != EFFECT_LAYER) return;
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, EFFECT_LAYER);
    if (cam != 0 && B3DCamera::camera.get(c, cam) != 0) return;
    // A camera that cannot be made leaves nothing to set.
    if (call<s32>(c, self, dll_main_calls.B3D_CreateCamera, EFFECT_LAYER) < 0) return;
    cam = call<u32>(c, self, addr_of::B3D_GetCamera, EFFECT_LAYER);
    if (cam != 0) B3DCamera::flags.set(c, cam, 3);
}

// (camera slot): deletes the screen-effect layer's camera.
void seff_free_camera_body(EeCtx* c, const SeffLayout& L) {
    s32 slot = arg<s32>(c, 0);
    u32 self = L.at(c, L.free_camera);
    if (slot != EFFECT_LAYER) return;
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, EFFECT_LAYER);
    if (cam != 0 && B3DCamera::camera.get(c, cam) != 0) call(c, self, dll_main_calls.B3D_DelCamera, EFFECT_LAYER);
}

// (work): frees the effect's camera unless another effect still draws on it.
void seff_release_camera_body(EeCtx* c, const SeffLayout& L) {
    u32 w = arg(c, 0);
    u32 self = L.at(c, L.release_camera);
    s32 cam = E::camera.get(c, w);
    s16 n = E::number.get(c, w);
    for (u32 i = 0; i < EFFECT_SLOTS; i++) {
        u32 task = ld<u32>(c, slot_addr(c, L, i));
        if (task == 0) continue;
        u32 o = work_of(c, task);
        if (E::number.get(c, o) != n && E::camera.get(c, o) == cam) return;
    }
    if (cam == EFFECT_LAYER && call<s32>(c, self, addr_of::SWEF_SwEffectState) != 5) return;
    call(c, self, L.at(c, L.free_camera), cam);
}

// (task record): the effect's kind routine for this frame.
void seff_task_body(EeCtx* c, const SeffLayout& L) {
    u32 task = arg(c, 0);
    u32 self = L.at(c, L.screen_effect_task);
    s16 n = E::number.get(c, work_of(c, task));
    if ((u16)n > (u16)EFFECT_MAX) rt_fatal(c, "screen effect number %d has no kind routine", n);
    call(c, self, ld<u32>(c, L.at(c, L.dispatch_table) + 4 * (u32)n), task);
}

namespace {
// A kind routine: the step of the step index until one answers 1.
void run_steps(EeCtx* c, const SeffLayout& L, const Off& fn, const Off& steps) {
    u32 w = work_of(c, arg(c, 0));
    u32 self = L.at(c, fn);
    u32 table = L.at(c, steps);
    while (call<s32>(c, self, ld<u32>(c, table + 4 * (u32)(s32)E::step.get(c, w)), w) != 1) preempt(c);
}
}  // namespace

void seff_color_fade_main_body(EeCtx* c, const SeffLayout& L) { run_steps(c, L, L.color_fade_main, L.color_fade_steps); }
void seff_freeze_fade_main_body(EeCtx* c, const SeffLayout& L) { run_steps(c, L, L.freeze_fade_main, L.freeze_fade_steps); }
void seff_blur_main_body(EeCtx* c, const SeffLayout& L) { run_steps(c, L, L.blur_main, L.blur_steps); }
void seff_shake_main_body(EeCtx* c, const SeffLayout& L) { run_steps(c, L, L.shake_main, L.shake_steps); }
void seff_letterbox_main_body(EeCtx* c, const SeffLayout& L) { run_steps(c, L, L.letterbox_main, L.letterbox_steps); }
void seff_switch_main_body(EeCtx* c, const SeffLayout& L) { run_steps(c, L, L.switch_main, L.switch_steps); }
void seff_gradient_main_body(EeCtx* c, const SeffLayout& L) { run_steps(c, L, L.gradient_main, L.gradient_steps); }

// The battle camera: set-up, fixed views, speed, pause and shake. The
// battle has one camera, B3D camera slot 3; SecWork is the work record all
// the camera functions share.
#include "game/sento/stage/camera_common.h"
#include "game/sento/stage/stage_funcs.h"

namespace {
using C = B3DCamera;
constexpr u16 ACTIVE = 0x01, CLEAR_DEPTH = 0x02, CLEAR_IMAGE = 0x04, ANIMATED = 0x08, PARALLEL = 0x80;
constexpr u32 MATRIX_POS = 48;
constexpr u32 CHOICES = 6;
constexpr u8 ALL_UNITS = 255;

u32 work(EeCtx* c, const SentoLayout& L) { return L.at(c, L.SecWork); }
// The rig's position, the last row of its root frame's matrix.
u32 rig_pos(EeCtx* c, u32 cam) { return C::rootMatrix.get(c, cam) + MATRIX_POS; }

// The view with no definition: identity orientation at the origin, no
// animation, clip planes 1 to 1000, the default lens.
void default_view(EeCtx* c, u32 self, u32 cam) {
    call(c, self, dll_main_calls.B3D_QuatConvertToMatrix, C::rootMatrix.get(c, cam), 0.0f, 0.0f, 0.0f, 0.0f);
    for (u32 k = 0; k < 3; k++) st<float>(c, rig_pos(c, cam) + 4 * k, 0.0f);
    C::anim.set(c, cam, -1);
    for (const Field<float>& f : {C::animStart, C::animEnd, C::animTime, C::animSpeed}) f.set(c, cam, 0.0f);
    C::nearClip.set(c, cam, 1.0f);
    C::farClip.set(c, cam, 1000.0f);
    sec_view_window(c, self, cam, SEC_DEFAULT_HALF_ANGLE);
    C::viewOffsetX.set(c, cam, 0.0f);
    C::viewOffsetY.set(c, cam, 0.0f);
}

// The base speed of the running move, when one runs.
bool move_speed(EeCtx* c, const SentoLayout& L, float* speed) {
    u32 t = SecWork::moveTask.get(c, work(c, L));
    if (!t) return false;
    *speed = SecMoveWork::speed.get(c, SYS_TaskRec::work.get(c, t));
    return true;
}

// The fixed view of camera definition `def`: active and perspective, the
// definition's orientation with its offset as the absolute position, no
// animation, the definition's lens. A move task still registered keeps
// running on the camera's times. `extra_reset`: the command view puts the
// frame back once more after the animation check.
void fixed_view(EeCtx* c, u32 self, const SentoLayout& L, s32 def, bool extra_reset) {
    u32 cam = sec_get_camera(c, self);
    sec_drop_animation(c, self, cam);
    if (extra_reset) call(c, self, dll_main_calls.B3D_CameraResetAnimPos, SEC_BATTLE_CAMERA);
    C::flags.set(c, cam, (u16)((C::flags.get(c, cam) | ACTIVE) & ~PARALLEL));
    u32 d = sec_camera_def(c, L, def);
    call(c, self, dll_main_calls.B3D_QuatConvertToMatrix, C::rootMatrix.get(c, cam), SecCameraDef::quat.get(c, d, 0),
         SecCameraDef::quat.get(c, d, 1), SecCameraDef::quat.get(c, d, 2), SecCameraDef::quat.get(c, d, 3));
    for (u32 k = 0; k < 3; k++) st<float>(c, rig_pos(c, cam) + 4 * k, SecCameraDef::pos.get(c, d, k));
    C::animSpeed.set(c, cam, 1.0f);
    C::anim.set(c, cam, -1);
    for (const Field<float>& f : {C::animStart, C::animEnd, C::animTime}) f.set(c, cam, 0.0f);
    sec_lens(c, self, cam, d);
}
}  // namespace

// Makes the battle camera with the default view (not yet active) and
// starts the camera work afresh: no tasks, no choices, an empty registry.
// The status flag and the opening word keep their values.
void SEC_InitCamera_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEC_InitCamera);
    call(c, self, dll_main_calls.B3D_CreateCamera, SEC_BATTLE_CAMERA);
    u32 cam = sec_get_camera(c, self);
    default_view(c, self, cam);
    C::scene.set(c, cam, 0);
    C::targetTexture.set(c, cam, -1);
    C::flags.set(c, cam, (u16)(CLEAR_DEPTH | CLEAR_IMAGE | ANIMATED));
    u32 w = work(c, L);
    SecWork::moveTask.set(c, w, 0);
    SecWork::vibrationTask.set(c, w, 0);
    SecWork::loadTask.set(c, w, 0);
    SecWork::moveEnd.set(c, w, 0);
    SecWork::commandCamera.set(c, w, -1);
    for (u32 k = 0; k < CHOICES; k++) SecWork::choice.set(c, w, k, -1);
    // The fallback's, the rotation's and the weapon view's previous
    // cameras: none yet.
    SecWork::idleCamera.set(c, w, -1);
    SecWork::sequenceCamera.set(c, w, -1);
    SecWork::specialCamera.set(c, w, -1);
    for (u32 i = 0; i < SecWork::REGISTRY_ENTRIES; i++) sec_clear_entry(c, SecWork::entry(w, i));
}

// Deletes the camera with its animation and tasks. A shake still running
// is stopped here: it would go on writing the deleted rig's matrix.
void SEC_EndCamera_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEC_EndCamera);
    u32 cam = sec_get_camera(c, self);
    s16 anim = C::anim.get(c, cam);
    if (anim != -1) call(c, self, dll_main_calls.B3D_DelAnimation, (s32)anim);
    u32 w = work(c, L);
    sec_del_task(c, self, w, SecWork::moveTask);
    sec_del_task(c, self, w, SecWork::vibrationTask);
    call(c, self, dll_main_calls.B3D_DelCamera, SEC_BATTLE_CAMERA);
}

// The forced end: no scene; the camera slot stays.
void SEC_KyoseiEndCamera_body(EeCtx* c, const SentoLayout& L) {
    sento_call(c, L.at(c, L.SEC_KyoseiEndCamera), L, L.SEC_SetCameraNoScene);
}

// The command-input view; the choices are cleared, and the unit models go
// back to their stand positions when the status flag asks for it.
void SEC_SetCommandCamera_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEC_SetCommandCamera);
    u32 w = work(c, L);
    fixed_view(c, self, L, SecWork::commandCamera.get(c, w), true);
    s32 status = SecWork::statusFlag.get(c, w);
    for (u32 k = 0; k < CHOICES; k++) SecWork::choice.set(c, w, k, -1);
    if (status == 1) {
        sento_call(c, self, L, L.SES_SetModelStatusPosition, (u32)ALL_UNITS);
        SecWork::statusFlag.set(c, w, 0);
    }
}

// The unit swap view, camera definition 2.
void SEC_SetChangeCamera_body(EeCtx* c, const SentoLayout& L) {
    fixed_view(c, L.at(c, L.SEC_SetChangeCamera), L, 2, false);
}

// Stops the move, drops the animation and shows no scene from the default
// view. Flags, target texture, the move-end word and a shake stay.
void SEC_SetCameraNoScene_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEC_SetCameraNoScene);
    sec_del_task(c, self, work(c, L), SecWork::moveTask);
    u32 cam = sec_get_camera(c, self);
    sec_drop_animation(c, self, cam);
    C::scene.set(c, cam, -1);
    default_view(c, self, cam);
}

void SEC_JikkoIsEndCamera_body(EeCtx* c, const SentoLayout& L) { ret(c, SecWork::moveEnd.get(c, work(c, L))); }
void SEC_JikkoIsEndOpeningCamera_body(EeCtx* c, const SentoLayout& L) {
    ret(c, SecWork::openingEnd.get(c, work(c, L)));
}

// (definition) -> its target kind, sign-extended.
void SEC_GetCameraTarget_body(EeCtx* c, const SentoLayout& L) {
    u16 d = arg<u16>(c, 0);
    ret(c, (s32)SecCameraDef::target.get(c, sec_camera_def(c, L, d)));
}

// (f12 factor): the animation speed, relative to the running move's base
// speed, or absolute when no move runs.
void SEC_SetCameraAnimSpeed_body(EeCtx* c, const SentoLayout& L) {
    float k = farg(c, 0);
    u32 self = L.at(c, L.SEC_SetCameraAnimSpeed);
    float base;
    float speed = move_speed(c, L, &base) ? fpu_mul(k, base) : k;
    C::animSpeed.set(c, sec_get_camera(c, self), speed);
}

// (on, low byte): 0 stops the animation where it is; else it runs at the
// move's base speed (1.0 without a move). A factor set before is lost.
void SEC_CameraPauseOnOff_body(EeCtx* c, const SentoLayout& L) {
    u8 on = arg<u8>(c, 0);
    u32 self = L.at(c, L.SEC_CameraPauseOnOff);
    float speed = 0.0f;
    if (on != 0 && !move_speed(c, L, &speed)) speed = 1.0f;
    C::animSpeed.set(c, sec_get_camera(c, self), speed);
}

void SEC_SetStatusCameraFlag_body(EeCtx* c, const SentoLayout& L) {
    SecWork::statusFlag.set(c, work(c, L), arg<s32>(c, 0));
}

// (frames, u16): shakes the camera about where it is now. Each axis gets
// an amplitude of 1.0, 1.2 or 1.4 that runs down to 0 over the frames, and
// a side to start on. A shake already running restarts in its own task.
void SEC_StartCameraVibration_body(EeCtx* c, const SentoLayout& L) {
    u16 n = arg<u16>(c, 0);
    u32 self = L.at(c, L.SEC_StartCameraVibration);
    u32 p = rig_pos(c, sec_get_camera(c, self));
    u32 w = work(c, L);
    u32 t = SecWork::vibrationTask.get(c, w);
    if (!t) {
        t = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SEC_CameraVibrationTask), SecVibrationWork::SIZE, 255u);
        SecWork::vibrationTask.set(c, w, t);
    }
    u32 v = SYS_TaskRec::work.get(c, t);
    SecVibrationWork::length.set(c, v, n);
    SecVibrationWork::done.set(c, v, 0);
    for (u32 k = 0; k < 3; k++) SecVibrationWork::start.set(c, v, k, ld<float>(c, p + 4 * k));
    for (u32 k = 0; k < 3; k++)
        SecVibrationWork::amplitude.set(c, v, k, dp_round(1.0 + 0.2 * (double)sento_scale(sento_draw(c, self), 3)));
    // A length of 0 divides by zero: the largest float, and the shake ends
    // after one frame.
    for (u32 k = 0; k < 3; k++)
        SecVibrationWork::decrease.set(c, v, k, fpu_div(SecVibrationWork::amplitude.get(c, v, k), (float)n));
    for (u32 k = 0; k < 3; k++) SecVibrationWork::direction.set(c, v, k, (s8)(sento_draw(c, self) >> 31));
}

// (task record): one frame of the shake. The amplitudes shrink first; each
// axis then jumps to the other side of the start position every frame; the
// last frame puts the camera back at the start and ends the task.
void SEC_CameraVibrationTask_body(EeCtx* c, const SentoLayout& L) {
    u32 task = arg(c, 0);
    u32 self = L.at(c, L.SEC_CameraVibrationTask);
    u32 v = SYS_TaskRec::work.get(c, task);
    u32 p = rig_pos(c, sec_get_camera(c, self));
    u16 f = SecVibrationWork::done.get(c, v);
    for (u32 k = 0; k < 3; k++) {
        float a = fpu_sub(SecVibrationWork::amplitude.get(c, v, k), SecVibrationWork::decrease.get(c, v, k));
        SecVibrationWork::amplitude.set(c, v, k, a);
        float s = SecVibrationWork::start.get(c, v, k);
        bool plus = ((f & 1) == 0) == (SecVibrationWork::direction.get(c, v, k) == 0);
        st<float>(c, p + 4 * k, plus ? fpu_add(s, a) : fpu_sub(s, a));
    }
    u16 next = (u16)(f + 1);
    SecVibrationWork::done.set(c, v, next);
    if ((s16)next < (s16)SecVibrationWork::length.get(c, v)) return;
    for (u32 k = 0; k < 3; k++) st<float>(c, p + 4 * k, SecVibrationWork::start.get(c, v, k));
    call(c, self, addr_of::SYS_DelTask, task);
    SecWork::vibrationTask.set(c, work(c, L), 0);
}

SENTO_STAGE_REGISTER(camera, "the battle camera: set-up, fixed views, speed, pause and shake", camera_funcs);

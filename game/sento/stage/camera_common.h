// What the camera's parts share: a camera definition's record, the view
// window of a half angle, a definition's lens, and an emptied registry
// entry.
#pragma once
#include "game/main/core/sys_task.h"
#include "game/sento/stage/stage_access.h"

// The default view's half angle (27.216 degrees).
constexpr double SEC_DEFAULT_HALF_ANGLE = 0.4750088224411011;
// The battle's one camera, B3D camera slot 3.
constexpr s32 SEC_BATTLE_CAMERA = 3;

inline u32 sec_get_camera(EeCtx* c, u32 self) { return call<u32>(c, self, addr_of::B3D_GetCamera, SEC_BATTLE_CAMERA); }
// Drops the camera's animation, if it has one, and puts its frame back.
inline void sec_drop_animation(EeCtx* c, u32 self, u32 cam) {
    s16 anim = B3DCamera::anim.get(c, cam);
    if (anim == -1) return;
    call(c, self, dll_main_calls.B3D_DelAnimation, (s32)anim);
    call(c, self, dll_main_calls.B3D_CameraResetAnimPos, SEC_BATTLE_CAMERA);
}
// Deletes the task a camera work word holds, if any, and clears the word.
inline void sec_del_task(EeCtx* c, u32 self, u32 work, const Field<u32>& task) {
    u32 t = task.get(c, work);
    if (!t) return;
    call(c, self, addr_of::SYS_DelTask, t);
    task.set(c, work, 0);
}

inline u32 sec_camera_def(EeCtx* c, const SentoLayout& L, s32 d) {
    return L.at(c, L.SecCameraDef) + SecCameraDef::SIZE * (u32)d;
}
// The view window from a half angle in radians: the width is its tangent,
// the height that of a 4:3 view.
inline void sec_view_window(EeCtx* c, u32 self, u32 cam, double half) {
    float w = dp_round(call<double>(c, self, dll_main_calls.tan, half));
    B3DCamera::viewWindowX.set(c, cam, w);
    B3DCamera::viewWindowY.set(c, cam, fpu_div(w, 1.3333334f));
}
// A definition's clip planes and view window (half its full angle in
// degrees); the view offsets 0.
inline void sec_lens(EeCtx* c, u32 self, u32 cam, u32 d) {
    B3DCamera::nearClip.set(c, cam, (float)SecCameraDef::nearClip.get(c, d));
    B3DCamera::farClip.set(c, cam, (float)SecCameraDef::farClip.get(c, d));
    float half = fpu_mul(fpu_div(fpu_mul(SecCameraDef::angle.get(c, d), 3.1415927f), 180.0f), 0.5f);
    sec_view_window(c, self, cam, dp_widen(half));
    B3DCamera::viewOffsetX.set(c, cam, 0.0f);
    B3DCamera::viewOffsetY.set(c, cam, 0.0f);
}
// Starts the loading task of the camera registry, its one state byte 0.
inline void sec_start_load_task(EeCtx* c, u32 self, const SentoLayout& L) {
    u32 t = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SEC_LoadCameraDataTask), 1, 255);
    SecWork::loadTask.set(c, L.at(c, L.SecWork), t);
    st<u8>(c, SYS_TaskRec::work.get(c, t), 0);
}
// A registry entry as a clear leaves it: no file, camera or kind, no read,
// both marks 0xFF.
inline void sec_clear_entry(EeCtx* c, u32 e) {
    SecRgstEntry::file.set(c, e, -1);
    SecRgstEntry::def.set(c, e, -1);
    SecRgstEntry::kind.set(c, e, -1);
    SecRgstEntry::request.set(c, e, -1);
    SecRgstEntry::loaded.set(c, e, 0xFF);
    SecRgstEntry::spare.set(c, e, 0xFF);
}

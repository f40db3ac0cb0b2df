// The camera animation playback and the opening and end cameras. A move
// places the battle camera (slot 3) from a camera definition, relative to
// a unit or to the world origin, and plays the definition's animation on
// the camera rig in the definition's number of frames, one step of the
// move task a frame.
#include "game/guest_memory.h"
#include "game/sento/sento_records.h"
#include "game/sento/stage/camera_common.h"
#include "game/sento/stage/stage_funcs.h"

namespace {
constexpr s32 CAMERA_ANIM_SLOT = 2;
constexpr u16 ACTIVE = 0x01, PARALLEL = 0x80;
// The narrow half angle that definition 263 takes between its 61st and
// 131st frames.
constexpr double NARROW_HALF_ANGLE = 0.13254903373122215;
constexpr s32 ZOOM_DEF = 263, ZOOM_IN_FRAME = 60, ZOOM_OUT_FRAME = 131;

u32 end_entry(EeCtx* c, const SentoLayout& L) { return SecWork::entry(L.at(c, L.SecWork), 0); }

// The rig's rotation from the definition's quaternion; a mirrored camera
// negates its x and w.
void set_quat(EeCtx* c, u32 self, u32 m, u32 d, bool mirrored) {
    float q[4];
    for (u32 k = 0; k < 4; k++) q[k] = SecCameraDef::quat.get(c, d, k);
    if (mirrored) q[0] = -q[0], q[3] = -q[3];
    call(c, self, dll_main_calls.B3D_QuatConvertToMatrix, m, q[0], q[1], q[2], q[3]);
}
void set_position(EeCtx* c, u32 m, float x, float y, float z) {
    st<float>(c, m + 48, x);
    st<float>(c, m + 52, y);
    st<float>(c, m + 56, z);
}
// The animation fields: the slot, times from 0 to its duration, speed 1.
void set_anim(EeCtx* c, u32 self, u32 cam, s32 slot) {
    B3DCamera::anim.set(c, cam, (s16)slot);
    B3DCamera::animStart.set(c, cam, 0.0f);
    B3DCamera::animEnd.set(c, cam, slot != -1 ? call<float>(c, self, addr_of::B3D_GetAnimationDuration, slot) : 0.0f);
    B3DCamera::animTime.set(c, cam, 0.0f);
    B3DCamera::animSpeed.set(c, cam, 1.0f);
}
// Registers the move task: the whole animation in the definition's frames.
void start_task(EeCtx* c, const SentoLayout& L, u32 self, u32 cam, u32 def, u32 d) {
    u32 work = L.at(c, L.SecWork);
    u32 t = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SEC_CameraMoveTask), SecMoveWork::SIZE, 255);
    SecWork::moveTask.set(c, work, t);
    SecWork::moveEnd.set(c, work, 0);
    float speed = fpu_div(B3DCamera::animEnd.get(c, cam), (float)SecCameraDef::frames.get(c, d));
    u32 w = SYS_TaskRec::work.get(c, t);
    SecMoveWork::def.set(c, w, (s32)def);
    SecMoveWork::frames.set(c, w, 0);
    SecMoveWork::speed.set(c, w, speed);
    B3DCamera::animSpeed.set(c, cam, speed);
}
}  // namespace

// (definition, animation file, target code 0-16): places the camera and
// starts the definition's move.
void SEC_StartCameraMove_body(EeCtx* c, const SentoLayout& L) {
    u16 def = arg<u16>(c, 0);
    u32 file = arg(c, 1);
    u16 unit = arg<u16>(c, 2);
    u32 self = L.at(c, L.SEC_StartCameraMove);
    u32 work = L.at(c, L.SecWork);
    GuestFrame f(c, 0x20);
    u32 axis = f.addr(0), target = f.addr(16);
    u32 turn = L.at(c, L.SecMoveTurnAxis);
    copy_words(c, axis, turn, 12);
    u32 cam = sec_get_camera(c, self);

    sec_del_task(c, self, work, SecWork::moveTask);
    sec_drop_animation(c, self, cam);

    // The target: a unit's model, its stand position or the origin. A
    // target code whose handler gives no position (and codes 17 and up)
    // place the camera from the origin.
    u32 d = sec_camera_def(c, L, (s32)def);
    int mode = 0;
    for (u32 k = 0; k < 12; k += 4) st<u32>(c, target + k, 0);
    if (SecCameraDef::target.get(c, d) != 0 && unit < 17) {
        u32 to = jump_word(c, L.at(c, L.SecMoveTargetTable), unit);
        if (to == L.label(c, L.SEC_StartCameraMove_E4)) {
            mode = 1;
            sento_call(c, self, L, L.SES_GetModelPosition, (u32)unit, target);
        } else if (to == L.label(c, L.SEC_StartCameraMove_F0)) {
            if ((def >= 16 && def <= 20) || def == 115) mode = 2;  // the mirrored cameras
            if (def == 358)
                sento_call(c, self, L, L.SES_GetModelTagPosition, (u32)unit, 2, target);
            else
                sento_call(c, self, L, L.SES_GetModelPosition, (u32)unit, target);
        } else if (to == L.label(c, L.SEC_StartCameraMove_140)) {
            mode = 1;
            sento_call(c, self, L, L.SES_GetModelStandPosition, (u32)(u8)(unit - 14), target);
        } else if (to == L.label(c, L.SEC_StartCameraMove_150)) {
            // the origin
        } else if (to == L.label(c, L.SEC_StartCameraMove_164)) {
            // no position: the origin
        } else {
            return jump(c, to);
        }
    }

    // The animation, from the file's block in FIFO memory (the block stays
    // cached but may be reclaimed).
    s32 slot = -1;
    if (SecCameraDef::file.get(c, d) != -1) {
        s32 h = sento_file_block(c, self, file & 0xFFFF);
        call(c, self, dll_main_calls.FIFO_LockMemory, h);
        u32 a = call<u32>(c, self, addr_of::FIFO_GetAddress, h);
        slot = call<s32>(c, self, dll_main_calls.B3D_SetAnimation, a, CAMERA_ANIM_SLOT);
        sento_release_block(c, self, h);
    }

    u16 flags = (u16)(B3DCamera::flags.get(c, cam) & ~PARALLEL);
    if (SecCameraDef::projection.get(c, d) != 0) flags |= PARALLEL;
    B3DCamera::flags.set(c, cam, flags);

    u32 m = B3DCamera::rootMatrix.get(c, cam);
    float tx = ld<float>(c, target), ty = ld<float>(c, target + 4), tz = ld<float>(c, target + 8);
    float ox = SecCameraDef::pos.get(c, d, 0), oy = SecCameraDef::pos.get(c, d, 1), oz = SecCameraDef::pos.get(c, d, 2);
    if (mode == 2) {
        set_quat(c, self, m, d, true);
        set_position(c, m, fpu_sub(tx, ox), fpu_add(ty, oy), fpu_add(tz, oz));
    } else {
        set_quat(c, self, m, d, false);
        set_position(c, m, fpu_add(tx, ox), fpu_add(ty, oy), fpu_add(tz, oz));
        // Half a turn about the target.
        if (mode == 1) call(c, self, dll_main_calls.B3D_RotateObject, m, target, axis, 1, 0.5f);
    }

    set_anim(c, self, cam, slot);
    sec_lens(c, self, cam, d);
    if (B3DCamera::anim.get(c, cam) == -1) {
        SecWork::moveEnd.set(c, work, 1);
        SecWork::moveTask.set(c, work, 0);
        return;
    }
    start_task(c, L, self, cam, def, d);
}

// The move task: one step of the animation a frame, to its end.
void SEC_CameraMoveTask_body(EeCtx* c, const SentoLayout& L) {
    u32 task = arg(c, 0);
    u32 self = L.at(c, L.SEC_CameraMoveTask);
    u32 w = SYS_TaskRec::work.get(c, task);
    u32 cam = sec_get_camera(c, self);
    B3DCamera::animTime.set(c, cam, fpu_add(B3DCamera::animTime.get(c, cam), B3DCamera::animSpeed.get(c, cam)));
    if (SecMoveWork::def.get(c, w) == ZOOM_DEF) {
        s32 n = SecMoveWork::frames.get(c, w);
        SecMoveWork::frames.set(c, w, n + 1);
        if (n == ZOOM_IN_FRAME) sec_view_window(c, self, cam, NARROW_HALF_ANGLE);
        if (n + 1 == ZOOM_OUT_FRAME) sec_view_window(c, self, cam, SEC_DEFAULT_HALF_ANGLE);
    }
    float end = B3DCamera::animEnd.get(c, cam);
    if (end <= B3DCamera::animTime.get(c, cam)) {
        u32 work = L.at(c, L.SecWork);
        B3DCamera::animTime.set(c, cam, end);
        SecWork::moveEnd.set(c, work, 1);
        call(c, self, addr_of::SYS_DelTask, task);
        SecWork::moveTask.set(c, work, 0);
    }
}

// The battle's opening camera: the animation the loader put into slot 2,
// from the opening's definition; an opening that follows an enemy starts
// above the first enemy whose kind-20 camera it is.
void SEC_StartOpeningCamera_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEC_StartOpeningCamera);
    u32 work = L.at(c, L.SecWork);
    s32 n = call<s32>(c, self, addr_of::SLC_GetOPCamera);
    u32 def;
    if (n >= 10) {
        u32 o = L.at(c, L.SecOpeningDef) + 72 * (u32)(n - 10);
        def = ld<u32>(c, o);
        SecWork::commandCamera.set(c, work, ld<s32>(c, o + 4));
    } else {
        def = (u32)(n + 5);
        SecWork::commandCamera.set(c, work, 155);
    }
    u32 cam = sec_get_camera(c, self);
    B3DCamera::flags.set(c, cam, B3DCamera::flags.get(c, cam) | ACTIVE);
    u32 d = sec_camera_def(c, L, (s32)def);
    u32 m = B3DCamera::rootMatrix.get(c, cam);
    set_quat(c, self, m, d, false);
    float ox = SecCameraDef::pos.get(c, d, 0), oy = SecCameraDef::pos.get(c, d, 1), oz = SecCameraDef::pos.get(c, d, 2);
    set_position(c, m, ox, oy, oz);

    if (SecCameraDef::target.get(c, d) == 1) {
        GuestFrame f(c, 12);
        u32 p = f.addr(0);
        for (u32 u = SENTO_ENEMY0; u < SENTO_UNITS; u++) {
            if (GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(u - SENTO_ENEMY0)) == 0xFFFF) continue;
            if (sento_call(c, self, L, L.SEC_GetEnemyCameraDef, 20, u, 0) != (s32)def) continue;
            sento_call(c, self, L, L.SES_GetModelPosition, u, p);
            set_position(c, m, fpu_add(ld<float>(c, p), ox), oy, fpu_add(ld<float>(c, p + 8), oz));
            break;
        }
    }

    set_anim(c, self, cam, CAMERA_ANIM_SLOT);
    sec_lens(c, self, cam, d);
    start_task(c, L, self, cam, def, d);
}

// (end kind): chooses the end camera of a won (8) or lost (9) battle into
// registry entry 0 and starts the loading task for it.
void SEC_LoadSentoEndCamera_body(EeCtx* c, const SentoLayout& L) {
    u8 kind = arg<u8>(c, 0);
    u32 self = L.at(c, L.SEC_LoadSentoEndCamera);
    u32 e = end_entry(c, L);
    if (kind == 8 || kind == 9) {
        u32 def = kind == 8 ? 85 + sento_scale(sento_draw(c, self), 3) : 88 + (sento_draw(c, self) >> 31);
        SecRgstEntry::kind.set(c, e, (s8)kind);
        SecRgstEntry::request.set(c, e, -1);
        SecRgstEntry::def.set(c, e, (s16)def);
        SecRgstEntry::file.set(c, e, SecCameraDef::file.get(c, sec_camera_def(c, L, (s32)def)));
        SecRgstEntry::loaded.set(c, e, 0);
        SecRgstEntry::spare.set(c, e, 0);
    }
    if (SecRgstEntry::def.get(c, e) == -1) return;
    sec_start_load_task(c, self, L);
}

// (end kind, unit): plays the end camera at the unit's stand position, or
// for kind 10 one of the two fixed views.
void SEC_SetSentoEndCamera_body(EeCtx* c, const SentoLayout& L) {
    u8 kind = arg<u8>(c, 0);
    u8 unit = arg<u8>(c, 1);
    u32 self = L.at(c, L.SEC_SetSentoEndCamera);
    if (kind == 8 || kind == 9) {
        u32 e = end_entry(c, L);
        sento_call(c, self, L, L.SEC_StartCameraMove, (u32)(u16)SecRgstEntry::def.get(c, e),
                   SecRgstEntry::file.get(c, e), (u32)unit + 14);
    } else if (kind == 10) {
        u32 def = sento_call(c, self, L, L.SEC_CheckFirstLastEnemyDead) == 0 ? 158 : 2;
        sento_call(c, self, L, L.SEC_StartCameraMove, def, -1, 13);
    }
}

// () -> 1 when the first or the last enemy slot's enemy is dead.
void SEC_CheckFirstLastEnemyDead_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEC_CheckFirstLastEnemyDead);
    GuestFrame f(c, 8);
    u32 dead = f.addr(0);
    sento_call(c, self, L, L.SES_GetEnemyDeadInfo, dead);
    ret(c, ld<u8>(c, dead) != 0 || ld<u8>(c, dead + 4) != 0 ? 1 : 0);
}

SENTO_STAGE_REGISTER(camera_move, "the camera animation playback and the opening and end cameras", camera_move_funcs);

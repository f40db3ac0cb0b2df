// The render pass's per-atomic steps: opaque atomics drawn with their
// extension's settings, alpha atomics put into the depth buckets, the
// default render states and the wrap of looping animation times.
#include "game/main/b3d/b3d.h"

using namespace b3d_ext;

namespace {
constexpr u32 GET_BLEND = 0x11FF38, SET_SORT_NEXT = 0x11FF58;

u32 camera_record(EeCtx* c, s8 slot) { return B3D_CameraPool.get(c) + B3D_CAMERA_SIZE * (u32)(s32)slot; }

bool in_frustum(EeCtx* c, u32 at, u32 atomic, u32 cam) {
    u32 sphere = call<u32>(c, at, RpAtomicGetWorldBoundingSphere, atomic);
    return call<s32>(c, at, RwCameraFrustumTestSphere, ld<u32>(c, cam), sphere) != 0;
}

void dev_state(EeCtx* c, u32 at, u32 state, u32 value) { call(c, at, ld<u32>(c, B3D_DEV_SET_STATE), state, value); }
}  // namespace

// (atomic, camera slot, pass) -> the atomic: rendered when it belongs to the
// pass (0 opaque, 1 alpha), is not hidden and is in the camera's frustum.
GAME_FUNC(B3D_RenderAtomic, 0x11F920, SIZE_UNKNOWN) {
    enter(c, 0x11F920);
    constexpr u32 at = 0x11F920;
    u32 atomic = arg(c, 0);
    s8 slot = arg<s8>(c, 1);
    s32 pass = arg<s32>(c, 2);
    u32 cam = camera_record(c, slot);
    u16 flags = call<u16>(c, at, B3D_AtomicGetFlags, atomic);
    if ((flags & 0x01) || (s32)((flags >> 2) & 1) != pass) return ret(c, atomic);
    if (!in_frustum(c, at, atomic, cam)) return ret(c, atomic);
    u32 row = B3D_BLEND_TABLE + 8 * call<u32>(c, at, GET_BLEND, atomic);
    if (!(flags & 0x02)) {
        call(c, at, B3D_SetSrcBlend, ld<u32>(c, row));
        call(c, at, B3D_SetDestBlend, ld<u32>(c, row + 4));
    } else {
        u32 tank = 0;
        if (call<s32>(c, at, RpAtomicIsPTank, atomic)) {
            tank = atomic;
        } else if (call<s32>(c, at, RpAtomicIsParticleEmitter, atomic)) {
            u32 em = call<u32>(c, at, RpPrtStdAtomicGetEmitter, atomic);
            u32 props = ld<u32>(c, ld<u32>(c, em + 12) + 16);
            s32 off = call<s32>(c, at, RpPrtStdPropTabGetPropOffset, props, 6);
            tank = ld<u32>(c, em + (u32)off + 24);
        }
        if (!tank) {
            vcall(c, at, B3D_Printf_ADDR, 0u);
        } else {
            u32 ext = ld<u32>(c, tank + PTankExtOffset.get(c));
            st<u32>(c, ext + 180, (flags >> 2) & 1);
            st<u32>(c, ext + 172, ld<u32>(c, row));
            st<u32>(c, ext + 176, ld<u32>(c, row + 4));
            st<u32>(c, ext + 64, ld<u32>(c, ext + 64) | 0x10000000u);
        }
    }
    call(c, at, B3D_SetZWrite, (flags & 0x08) ? 0 : 1);
    call(c, at, B3D_SetZTest, (flags & 0x10) ? 0 : 1);
    call(c, at, B3D_SetShadeMode, 2);
    call(c, at, B3D_SetCameraFog, (s32)slot);
    call(c, at, ld<u32>(c, atomic + 72), atomic);
    ret(c, atomic);
}

// (atomic, address of the camera slot byte) -> the atomic.
GAME_FUNC(B3D_RenderAtomicCB, 0x11F798, SIZE_UNKNOWN) {
    enter(c, 0x11F798);
    u32 atomic = arg(c, 0), data = arg(c, 1);
    call(c, 0x11F798, B3D_RenderAtomic, atomic, (s32)ld<s8>(c, data), 0);
    ret(c, atomic);
}

// (atomic, address of the camera slot byte) -> the atomic; a visible alpha
// atomic goes to the front of its depth bucket, near ones in low buckets.
GAME_FUNC(B3D_SortAtomicCB, 0x11F800, SIZE_UNKNOWN) {
    enter(c, 0x11F800);
    constexpr u32 at = 0x11F800;
    u32 atomic = arg(c, 0), data = arg(c, 1);
    s8 slot = ld<s8>(c, data);
    u32 cam = camera_record(c, slot);
    u16 flags = call<u16>(c, at, B3D_AtomicGetFlags, atomic);
    if ((flags & 0x05) != 0x04) return ret(c, atomic);
    if (!in_frustum(c, at, atomic, cam)) return ret(c, atomic);
    u32 ltm = call<u32>(c, at, RwFrameGetLTM, ld<u32>(c, atomic + 4));
    GuestFrame f(c, 0x20);
    call(c, at, B3D_ProjectPoints, f.addr(0), f.addr(0x10), ltm + 48, 1, (s32)slot);
    float z = ld<float>(c, f.addr(0x18));
    s32 n = B3D_BucketCount.get(c);
    float d = fpu_sub(z, B3D_CamFar.get(c));
    s32 cv = fpu_cvt_w(fpu_mul(fpu_mul(fpu_mul(d, B3D_CamK.get(c)), d), fpu_cvt_s(n)));
    s32 b = sub32(n, cv);
    if (b >= n) b = n - 1;
    if (b < 0) b = 0;
    u32 head = B3D_BucketBase.get(c) + 4 * (u32)b;
    call(c, at, SET_SORT_NEXT, atomic, ld<u32>(c, head));
    st<u32>(c, head, atomic);
    ret(c, atomic);
}

GAME_FUNC(B3D_SetDefaultRenderStates, 0x121F30, SIZE_UNKNOWN) {
    enter(c, 0x121F30);
    constexpr u32 at = 0x121F30;
    dev_state(c, at, 1, 0);
    dev_state(c, at, 20, 2);
    call(c, at, B3D_SetTextureAddress, 1);
    call(c, at, B3D_SetZTest, 6);
    call(c, at, B3D_SetShadeMode, 2);
    call(c, at, B3D_SetZWrite, 1);
    call(c, at, B3D_SetTextureFilter, 2);
    call(c, at, B3D_SetSrcBlend, 5);
    call(c, at, B3D_SetDestBlend, 6);
    call(c, at, B3D_SetVertexAlpha, 0);
    dev_state(c, at, 14, 0);
    dev_state(c, at, 16, 1);
    dev_state(c, at, 17, 1);
}

namespace {
// The part of `over` left after whole lengths are taken away.
float wrap_rest(float over, float len) {
    if (len < over) {
        float n = fpu_cvt_s(fpu_cvt_w(fpu_div(over, len)));
        over = fpu_sub(over, fpu_mul(n, len));
    }
    return over == len ? 0.0f : over;
}
}  // namespace

// (f32 start, f32 end, f32 time, f32 speed) -> the time wrapped into the range.
GAME_FUNC(B3D_WrapAnimTime, 0x120F58, SIZE_UNKNOWN) {
    enter(c, 0x120F58);
    float start = farg(c, 0), end = farg(c, 1), time = farg(c, 2), speed = farg(c, 3);
    float len = fpu_sub(end, start);
    if (speed > 0.0f) {
        if (time > end) return ret(c, fpu_add(start, wrap_rest(fpu_sub(time, end), len)));
        if (time < start) {
            vcall(c, 0x120F58, B3D_Printf_ADDR, 0u);
            return ret(c, start);
        }
    } else if (speed < 0.0f) {
        if (time < start) return ret(c, fpu_sub(end, wrap_rest(fpu_sub(start, time), len)));
        if (time > end) {
            vcall(c, 0x120F58, B3D_Printf_ADDR, 0u);
            return ret(c, end);
        }
    }
    ret(c, time);
}

// The render pass's per-atomic steps: opaque atomics drawn with their
// extension's settings, alpha atomics put into the depth buckets, the
// default render states and the wrap of looping animation times.
#include "game/main/b3d/b3d.h"
#include "game/main/rw/ptank/ptank.h"

namespace {

// Slot numbers are signed bytes and are not checked against the pool, so callers must pass the
// slot of an existing camera.
u32 camera_record(EeCtx* c, s8 slot) { return B3D_CameraPool.get(c) + B3D_CAMERA_SIZE * (u32)(s32)slot; }

bool in_frustum(EeCtx* c, u32 at, u32 atomic, u32 cam) {
    u32 sphere = call<u32>(c, at, addr_of::RpAtomicGetWorldBoundingSphere, atomic);
    // The engine returns zero only for a sphere wholly outside, so an atomic that crosses the
    // frustum's edge is still drawn. The first word of a camera record is the engine's camera.
    return call<s32>(c, at, addr_of::RwCameraFrustumTestSphere, ld<u32>(c, cam), sphere) != 0;
}

void dev_state(EeCtx* c, u32 at, u32 state, u32 value) { call(c, at, ld<u32>(c, RW_DEVICE_SET_RENDER_STATE_SLOT), state, value); }
}  // namespace

// (atomic, camera slot, pass) -> the atomic: rendered when it belongs to the
// pass (0 opaque, 1 alpha), is not hidden and is in the camera's frustum.
GAME_FUNC(B3D_RenderAtomic, 0x11F920, SIZE_UNKNOWN) {
    enter(c, 0x11F920);
    u32 atomic = arg(c, 0);
    s8 slot = arg<s8>(c, 1);
    s32 pass = arg<s32>(c, 2);
    u32 cam = camera_record(c, slot);
    u16 flags = call<u16>(c, addr_of::B3D_RenderAtomic, addr_of::B3D_AtomicGetFlags, atomic);
    // Bit 0 hides the atomic and bit 2 marks it as alpha, so flags 0x04 match pass 1 only. The
    // cheap flag test comes before the bounding sphere is asked for.
    if ((flags & 0x01) || (s32)((flags >> 2) & 1) != pass) return ret(c, atomic);
    if (!in_frustum(c, addr_of::B3D_RenderAtomic, atomic, cam)) return ret(c, atomic);
    // A row holds the source and destination blend factors, 4 bytes each, in the same table the
    // 2-D prims use.
    u32 row = B3D_BLEND_TABLE + 8 * call<u32>(c, addr_of::B3D_RenderAtomic, addr_of::B3D_AtomicGetBlend, atomic);
    // Ordinary atomics take their blend from the device state. Those with bit 1 are particle
    // atomics, whose blend is written into the particle tank's own extension data instead.
    if (!(flags & 0x02)) {
        call(c, addr_of::B3D_RenderAtomic, addr_of::B3D_SetSrcBlendState, ld<u32>(c, row));
        call(c, addr_of::B3D_RenderAtomic, addr_of::B3D_SetDestBlendState, ld<u32>(c, row + 4));
    } else {
        u32 tank = 0;
        // The atomic is either a tank itself or an emitter that refers to one. For an emitter the
        // place of the tank pointer is not fixed: it is the offset looked up in the property
        // table, plus 24.
        if (call<s32>(c, addr_of::B3D_RenderAtomic, addr_of::RpAtomicIsPTank, atomic)) {
            tank = atomic;
        } else if (call<s32>(c, addr_of::B3D_RenderAtomic, addr_of::RpAtomicIsParticleEmitter, atomic)) {
            u32 em = call<u32>(c, addr_of::B3D_RenderAtomic, addr_of::RpPrtStdAtomicGetEmitter, atomic);
            u32 props = ld<u32>(c, ld<u32>(c, em + 12) + 16);
            s32 off = call<s32>(c, addr_of::B3D_RenderAtomic, addr_of::RpPrtStdPropTabGetPropOffset, props, 6);
            tank = ld<u32>(c, em + (u32)off + 24);
        }
        // Without a tank only the blend settings are dropped, with a message; the atomic is still
        // rendered further down.
        if (!tank) {
            vcall(c, addr_of::B3D_RenderAtomic, addr_of::B3D_Printf, 0u);
        } else {
            // The extension data lies inside the atomic at an offset held in a global, so it is
            // read at run time and cannot be a constant.
            u32 ext = ld<u32>(c, tank + (u32)ptankAtomicExtOffset.get(c));
            st<u32>(c, ext + 180, (flags >> 2) & 1);
            st<u32>(c, ext + 172, ld<u32>(c, row));
            st<u32>(c, ext + 176, ld<u32>(c, row + 4));
            // The bit is added by OR so that flags already set in the word survive.
            st<u32>(c, ext + 64, ld<u32>(c, ext + 64) | 0x10000000u);
        }
    }
    // Bits 0x08 and 0x10 turn depth writing and depth testing off, so both are on for an atomic
    // without them.
    call(c, addr_of::B3D_RenderAtomic, addr_of::B3D_SetZWriteState, (flags & 0x08) ? 0 : 1);
    call(c, addr_of::B3D_RenderAtomic, addr_of::B3D_SetZTestState, (flags & 0x10) ? 0 : 1);
    call(c, addr_of::B3D_RenderAtomic, addr_of::B3D_SetShadeModeState, 2);
    call(c, addr_of::B3D_RenderAtomic, addr_of::B3D_SetCameraFogStates, (s32)slot);
    // The word at 72 is the atomic's own render callback. It draws with the states as they stand,
    // so it must come after all the settings above.
    call(c, addr_of::B3D_RenderAtomic, ld<u32>(c, atomic + 72), atomic);
    ret(c, atomic);
}

// (atomic, address of the camera slot byte) -> the atomic.
GAME_FUNC(B3D_RenderAtomicCB, 0x11F798, SIZE_UNKNOWN) {
    enter(c, 0x11F798);
    u32 atomic = arg(c, 0), data = arg(c, 1);
    // Passes 0, so this callback draws opaque atomics only; alpha ones are returned untouched and
    // are left to B3D_SortAtomicCB.
    call(c, addr_of::B3D_RenderAtomicCB, B3D_RenderAtomic, atomic, (s32)ld<s8>(c, data), 0);
    // The atomic is returned whether it was drawn or not, because the engine's walks over atomics
    // stop at a null result.
    ret(c, atomic);
}

// (atomic, address of the camera slot byte) -> the atomic; a visible alpha
// atomic goes to the front of its depth bucket, near ones in low buckets.
GAME_FUNC(B3D_SortAtomicCB, 0x11F800, SIZE_UNKNOWN) {
    enter(c, 0x11F800);
    u32 atomic = arg(c, 0), data = arg(c, 1);
    s8 slot = ld<s8>(c, data);
    u32 cam = camera_record(c, slot);
    u16 flags = call<u16>(c, addr_of::B3D_SortAtomicCB, addr_of::B3D_AtomicGetFlags, atomic);
    // Both bits are tested at once: the alpha bit must be set and the hidden bit clear.
    if ((flags & 0x05) != 0x04) return ret(c, atomic);
    if (!in_frustum(c, addr_of::B3D_SortAtomicCB, atomic, cam)) return ret(c, atomic);
    u32 ltm = call<u32>(c, addr_of::B3D_SortAtomicCB, addr_of::RwFrameGetLTM, ld<u32>(c, atomic + 4));
    GuestFrame f(c, 0x20);
    // The point projected is the atomic's world position, the translation row 48 bytes into its
    // matrix. The camera-space result goes to 0x10, so its depth is read at 0x18.
    call(c, addr_of::B3D_SortAtomicCB, addr_of::B3D_CameraProjectPoints, f.addr(0), f.addr(0x10), ltm + 48, 1,
         (s32)slot);
    float z = ld<float>(c, f.addr(0x18));
    s32 n = B3D_BucketCount.get(c);
    float d = fpu_sub(z, B3D_CamFar.get(c));
    // The bucket is the count less a share that grows with the square of the distance from the far
    // plane. With 64 buckets a share of one half gives bucket 32, and one of 1 gives bucket 0.
    // Squaring makes buckets thinner near the camera, where order shows most.
    s32 cv = fpu_cvt_w(fpu_mul(fpu_mul(fpu_mul(d, B3D_CamK.get(c)), d), fpu_cvt_s(n)));
    s32 b = sub32(n, cv);
    // An atomic at the far plane has a share of 0 and would get bucket n, one past the end, so it
    // is moved to the last. One nearer than the range gives a negative number and goes to bucket
    // 0.
    if (b >= n) b = n - 1;
    if (b < 0) b = 0;
    u32 head = B3D_BucketBase.get(c) + 4 * (u32)b;
    // The old head is linked behind the atomic before the head is overwritten; the other way round
    // the rest of the bucket would be lost.
    call(c, addr_of::B3D_SortAtomicCB, addr_of::B3D_AtomicSetSortNext, atomic, ld<u32>(c, head));
    st<u32>(c, head, atomic);
    ret(c, atomic);
}

// The draw functions leave the states as they last set them, so this puts a fixed set back. Some
// states have setters and the others go straight to the device's function.
GAME_FUNC(B3D_SetDefaultRenderStates, 0x121F30, SIZE_UNKNOWN) {
    enter(c, 0x121F30);
    dev_state(c, addr_of::B3D_SetDefaultRenderStates, 1, 0);
    dev_state(c, addr_of::B3D_SetDefaultRenderStates, 20, 2);
    call(c, addr_of::B3D_SetDefaultRenderStates, addr_of::B3D_SetTextureAddressState, 1);
    call(c, addr_of::B3D_SetDefaultRenderStates, addr_of::B3D_SetZTestState, 6);
    call(c, addr_of::B3D_SetDefaultRenderStates, addr_of::B3D_SetShadeModeState, 2);
    call(c, addr_of::B3D_SetDefaultRenderStates, addr_of::B3D_SetZWriteState, 1);
    call(c, addr_of::B3D_SetDefaultRenderStates, addr_of::B3D_SetTextureFilterState, 2);
    call(c, addr_of::B3D_SetDefaultRenderStates, addr_of::B3D_SetSrcBlendState, 5);
    call(c, addr_of::B3D_SetDefaultRenderStates, addr_of::B3D_SetDestBlendState, 6);
    call(c, addr_of::B3D_SetDefaultRenderStates, addr_of::B3D_SetVertexAlphaState, 0);
    dev_state(c, addr_of::B3D_SetDefaultRenderStates, 14, 0);
    dev_state(c, addr_of::B3D_SetDefaultRenderStates, 16, 1);
    dev_state(c, addr_of::B3D_SetDefaultRenderStates, 17, 1);
}

namespace {
// The part of `over` left after whole lengths are taken away.
float wrap_rest(float over, float len) {
    // Takes away as many whole lengths as fit: 25 over a length of 10 loses 2 lengths and leaves
    // 5. An overrun shorter than the length is kept as it is.
    if (len < over) {
        float n = fpu_cvt_s(fpu_cvt_w(fpu_div(over, len)));
        over = fpu_sub(over, fpu_mul(n, len));
    }
    // An overrun of exactly one length counts as none, so the wrapped time lands on the range's
    // edge and not a full length past it.
    return over == len ? 0.0f : over;
}
}  // namespace

// (f32 start, f32 end, f32 time, f32 speed) -> the time wrapped into the range.
GAME_FUNC(B3D_WrapAnimTime, 0x120F58, SIZE_UNKNOWN) {
    enter(c, 0x120F58);
    float start = farg(c, 0), end = farg(c, 1), time = farg(c, 2), speed = farg(c, 3);
    float len = fpu_sub(end, start);
    // Playing forward from 10 to 20, a time of 25 wraps to 15, while a time equal to the end is
    // kept. A time before the start cannot come from running forward, so it is reported and set to
    // the start.
    if (speed > 0.0f) {
        if (time > end) return ret(c, fpu_add(start, wrap_rest(fpu_sub(time, end), len)));
        if (time < start) {
            vcall(c, addr_of::B3D_WrapAnimTime, addr_of::B3D_Printf, 0u);
            return ret(c, start);
        }
    } else if (speed < 0.0f) {
        // The mirror image of the forward case: between 10 and 20 a time of 7 is 3 short of the
        // start and becomes 17.
        if (time < start) return ret(c, fpu_sub(end, wrap_rest(fpu_sub(start, time), len)));
        if (time > end) {
            vcall(c, addr_of::B3D_WrapAnimTime, addr_of::B3D_Printf, 0u);
            return ret(c, end);
        }
    }
    // Times inside the range end up here, and so does any time at speed zero, even one outside the
    // range.
    ret(c, time);
}

// ---- The pass ---------------------------------------------------------------------

namespace {
// Fields of the engine's records read here.
u32 clump_frame(EeCtx* c, u32 clump) { return ld<u32>(c, clump + 4); }
// Byte offsets in the engine's camera. The view window and view offset are pairs of floats, so
// their second parts lie 4 bytes further on.
constexpr u32 CAMERA_VIEW_WINDOW = 104, CAMERA_VIEW_OFFSET = 120, CAMERA_NEAR = 128, CAMERA_FAR = 132;
constexpr u32 LIGHT_SUB_TYPE = 1, LIGHT_FLAGS = 2, LIGHT_FRAME = 4;

// The animation in slot n; a slot outside the pool holds none.
u32 animation(EeCtx* c, s16 n) {
    // The check also covers the value -1 that records use for no animation. Callers must test the
    // result for 0 before using it.
    if (n < 0 || n >= B3D_AnimCount.get(c)) return 0;
    return ld<u32>(c, B3D_AnimPool.get(c) + 4 * (u32)n);
}
// The word at 32 of a hierarchy is its interpolator, which holds the pose that the animation calls
// work on.
u32 interp(EeCtx* c, u32 h) { return ld<u32>(c, h + 32); }
float wrap(EeCtx* c, float s, float e, float t, float v) {
    return call<float>(c, addr_of::B3D_Main, B3D_WrapAnimTime, s, e, t, v);
}
// The time of an animation that does not loop: it stops at the end it runs to.
float clamp_time(float start, float end, float t, float speed) {
    // Only the end in the direction of play is enforced, so a forward animation may still start
    // from a time before its start.
    if (speed > 0.0f && t > end) t = end;
    if (speed < 0.0f && t < start) t = start;
    return t;
}

// Where the skeleton fields of a model or particle record lie.
struct Skeleton {
    // times is the offset of the first of four floats. When one animation plays they are start,
    // end, current time and speed; when two are blended they are the two times and the blend
    // weight.
    u32 h, h1, h2, cur, next, times;  // record offsets
    u16 loop, advance;
};
// The two layouts have the same order and differ by 12 bytes throughout, which lets
// animate_skeleton serve both records.
constexpr Skeleton MODEL_SKELETON{28, 32, 36, 40, 42, 44, 0x0004, 0x0008};
constexpr Skeleton PARTICLE_SKELETON{16, 20, 24, 28, 30, 32, 0x0004, 0x0008};

void animate_skeleton(EeCtx* c, u32 rec, const Skeleton& k, u16 flags, float dt) {
    u32 h = ld<u32>(c, rec + k.h), h1 = ld<u32>(c, rec + k.h1), h2 = ld<u32>(c, rec + k.h2);
    s16 cur = ld<s16>(c, rec + k.cur), next = ld<s16>(c, rec + k.next);
    u32 t = rec + k.times;
    // With only a next animation, the pose already held by h is blended towards it and the result
    // goes back into h. This allows a transition from whatever pose the skeleton is in.
    if (cur == -1 && next != -1) {
        if (u32 an = animation(c, next)) {
            call(c, addr_of::B3D_Main, addr_of::RtAnimInterpolatorSetCurrentAnim, interp(c, h2), an);
            call(c, addr_of::B3D_Main, addr_of::RtAnimInterpolatorSetCurrentTime, interp(c, h2), ld<float>(c, t + 4));
            call(c, addr_of::B3D_Main, addr_of::RtAnimInterpolatorBlend, interp(c, h), interp(c, h), interp(c, h2),
                 ld<float>(c, t + 8));
        }
    } else if (cur != -1 && next != -1) {
        u32 ac = animation(c, cur), an = animation(c, next);
        // Both animations must exist. If either slot is empty the old pose is kept and only the
        // matrices are updated.
        if (ac && an) {
            call(c, addr_of::B3D_Main, addr_of::RtAnimInterpolatorSetCurrentAnim, interp(c, h1), ac);
            call(c, addr_of::B3D_Main, addr_of::RtAnimInterpolatorSetCurrentAnim, interp(c, h2), an);
            call(c, addr_of::B3D_Main, addr_of::RtAnimInterpolatorSetCurrentTime, interp(c, h1), ld<float>(c, t));
            call(c, addr_of::B3D_Main, addr_of::RtAnimInterpolatorSetCurrentTime, interp(c, h2), ld<float>(c, t + 4));
            call(c, addr_of::B3D_Main, addr_of::RtAnimInterpolatorBlend, interp(c, h), interp(c, h1), interp(c, h2),
                 ld<float>(c, t + 8));
        }
    } else if (cur != -1) {
        if (u32 ac = animation(c, cur)) {
            float dur = ld<float>(c, ac + 12);
            // An end beyond the animation's duration is cut to it and stored in the record, so the
            // engine is not given a time past the last key.
            if (ld<float>(c, t + 4) > dur) st<float>(c, t + 4, dur);
            float t0 = ld<float>(c, t), t1 = ld<float>(c, t + 4), t2 = ld<float>(c, t + 8), t3 = ld<float>(c, t + 12);
            t2 = (flags & k.loop) ? wrap(c, t0, t1, t2, t3) : clamp_time(t0, t1, t2, t3);
            // The time just wrapped or clamped is stored even when the animation does not advance,
            // so the record never keeps the raw value.
            st<float>(c, t + 8, t2);
            call(c, addr_of::B3D_Main, addr_of::RtAnimInterpolatorSetCurrentAnim, interp(c, h), ac);
            call(c, addr_of::B3D_Main, addr_of::RtAnimInterpolatorSetCurrentTime, interp(c, h), t2);
            // The step is added after the pose is set, so this frame shows t2. Any overrun it
            // causes is wrapped or clamped on the next pass.
            if (flags & k.advance) st<float>(c, t + 8, fpu_add(t2, fpu_mul(dt, t3)));
        }
    }
    // Runs in every case, also without an animation, because the skin is drawn from these matrices
    // and must follow the current pose and frame.
    call(c, addr_of::B3D_Main, addr_of::RpHAnimHierarchyUpdateMatrices, h);
}

void update_models(EeCtx* c, u32 interval, float dt) {
    using M = B3DModel;
    for (u32 m = B3D_ModelHead.get(c); m; m = M::next.get(c, m)) {
        u16 flags = M::flags.get(c, m);
        if (!(flags & 0x0001)) continue;
        u32 clump = M::clump.get(c, m);
        // Marks the clump's frame as changed so that the engine works out its world matrices
        // again.
        call(c, addr_of::B3D_Main, addr_of::RwFrameUpdateObjects, clump_frame(c, clump));
        u32 h = M::hierarchy.get(c, m);
        if ((flags & 0x0002) && h) {
            // The atomics are given the hierarchy before it is posed; they refer to it and so see
            // the matrices updated just after.
            call(c, addr_of::B3D_Main, addr_of::RpClumpForAllAtomics, clump, addr_of::B3D_SkinAtomicSetHierarchyCB, h);
            animate_skeleton(c, m, MODEL_SKELETON, flags, dt);
        }
        // Bits 4 and 5 form a number: 0x0010 gives mode 1 and 0x0020 gives mode 2. Values 0 and 3
        // mean no morphing.
        u32 mode = (flags & 0x0030) >> 4;
        if (mode != 1 && mode != 2) continue;
        if (mode == 1 && M::morphEnd.get(c, m) > M::morphLength.get(c, m)) M::morphEnd.set(c, m, M::morphLength.get(c, m));
        float m0 = M::morphStart.get(c, m), m1 = M::morphEnd.get(c, m), m2 = M::morphTime.get(c, m),
              m3 = M::morphSpeed.get(c, m);
        m2 = (flags & 0x0080) ? wrap(c, m0, m1, m2, m3) : clamp_time(m0, m1, m2, m3);
        // The time must be stored before the callbacks below run, as they are given an address
        // inside the record and not a copied value.
        M::morphTime.set(c, m, m2);
        if (mode == 1) {
            call(c, addr_of::B3D_Main, addr_of::RpClumpForAllAtomics, clump, addr_of::B3D_AtomicSetMorphTimeCB, m + 68);
            // The step follows the callback, so the time shown is the one just stored. An interval
            // of 2 at speed 30 adds 60 / 60 = 1; mode 2 adds the same amount but multiplies by the
            // ready-made dt.
            if (flags & 0x0040)
                M::morphTime.set(c, m, fpu_add(M::morphTime.get(c, m),
                                               fpu_div(fpu_mul(fpu_cvt_s((s32)interval), m3), 60.0f)));
        } else {
            call(c, addr_of::B3D_Main, addr_of::RpClumpForAllAtomics, clump, addr_of::B3D_AtomicUpdateDMorphCB, m + 82);
            if (flags & 0x0040) M::morphTime.set(c, m, fpu_add(M::morphTime.get(c, m), fpu_mul(dt, m3)));
        }
    }
}

void update_particles(EeCtx* c, float dt) {
    using P = B3DParticle;
    for (u32 p = B3D_ParticleHead.get(c); p; p = P::next.get(c, p)) {
        u16 flags = P::flags.get(c, p);
        if (!(flags & 0x0001)) continue;
        if (flags & 0x0002) animate_skeleton(c, p, PARTICLE_SKELETON, flags, dt);
        call(c, addr_of::B3D_Main, addr_of::RwFrameUpdateObjects, clump_frame(c, P::clump.get(c, p)));
    }
}

void update_cameras(EeCtx* c, bool renormalise, float dt) {
    using K = B3DCamera;
    for (u32 k = B3D_CameraHead.get(c); k; k = K::next.get(c, k)) {
        u16 flags = K::flags.get(c, k);
        if (!(flags & 0x0001)) continue;
        // Makes the matrix orthonormal again in place, since rounding from repeated turns slowly
        // skews it. It comes before the frame update so that the corrected matrix is the one used.
        if (renormalise) {
            u32 m = K::rootMatrix.get(c, k);
            call(c, addr_of::B3D_Main, addr_of::RwMatrixOrthoNormalize, m, m);
        }
        call(c, addr_of::B3D_Main, addr_of::RwFrameUpdateObjects, clump_frame(c, K::clump.get(c, k)));
        u32 h = K::hierarchy.get(c, k);
        s16 slot = K::anim.get(c, k);
        if ((flags & 0x0008) && h && slot != -1) {
            if (u32 an = animation(c, slot)) {
                u32 ip = interp(c, h);
                // The interpolator's first word is its current animation. Setting it again would
                // restart the playback state, so it is set only on a change.
                if (ld<u32>(c, ip) != an) call(c, addr_of::B3D_Main, addr_of::RtAnimInterpolatorSetCurrentAnim, ip, an);
                float s = K::animStart.get(c, k), e = K::animEnd.get(c, k), t = K::animTime.get(c, k),
                      v = K::animSpeed.get(c, k);
                t = (flags & 0x0010) ? wrap(c, s, e, t, v) : clamp_time(s, e, t, v);
                K::animTime.set(c, k, t);
                call(c, addr_of::B3D_Main, addr_of::RtAnimInterpolatorSetCurrentTime, ip, t);
                call(c, addr_of::B3D_Main, addr_of::RpHAnimHierarchyUpdateMatrices, h);
                // The record moves on after the pose has been set, as in animate_skeleton, so the
                // first frame shows the starting time.
                if (flags & 0x0020) K::animTime.set(c, k, fpu_add(t, fpu_mul(dt, v)));
            }
        }
        // The engine's setters are called only when a value differs, which spares the camera's
        // derived data being rebuilt on each pass. The window and offset are passed as addresses
        // of float pairs in the record.
        u32 cam = K::camera.get(c, k);
        if (K::farClip.get(c, k) != ld<float>(c, cam + CAMERA_FAR))
            call(c, addr_of::B3D_Main, addr_of::RwCameraSetFarClipPlane, cam, K::farClip.get(c, k));
        if (K::nearClip.get(c, k) != ld<float>(c, cam + CAMERA_NEAR))
            call(c, addr_of::B3D_Main, addr_of::RwCameraSetNearClipPlane, cam, K::nearClip.get(c, k));
        if (K::viewWindowX.get(c, k) != ld<float>(c, cam + CAMERA_VIEW_WINDOW) || K::viewWindowY.get(c, k) != ld<float>(c, cam + CAMERA_VIEW_WINDOW + 4))
            call(c, addr_of::B3D_Main, addr_of::RwCameraSetViewWindow, cam, k + 60);
        if (K::viewOffsetX.get(c, k) != ld<float>(c, cam + CAMERA_VIEW_OFFSET) || K::viewOffsetY.get(c, k) != ld<float>(c, cam + CAMERA_VIEW_OFFSET + 4))
            call(c, addr_of::B3D_Main, addr_of::RwCameraSetViewOffset, cam, k + 68);
        call(c, addr_of::B3D_Main, addr_of::RwCameraSetProjection, cam, (flags & 0x0080) ? 2u : 1u);
    }
}

void update_lights(EeCtx* c) {
    using L = B3DLight;
    for (u32 l = B3D_LightHead.get(c); l; l = L::next.get(c, l)) {
        u16 flags = L::flags.get(c, l);
        if (!(flags & 0x0001)) continue;
        // The callback runs before the light's colour, radius and cone angle are read, so its
        // changes to them show in this pass. The flags were read earlier, and a change to those
        // waits for the next pass.
        if (u32 cb = L::callback.get(c, l)) call(c, addr_of::B3D_Main, cb, (u32)L::slot.get(c, l));
        u32 light = L::light.get(c, l);
        // A light may have no frame, as an ambient one needs no position, so the pointer is tested
        // first.
        if (u32 fr = ld<u32>(c, light + LIGHT_FRAME)) call(c, addr_of::B3D_Main, addr_of::RwFrameUpdateObjects, fr);
        // Record bits 1 and 2 become the light's bits 0 and 1, so flags 0x0007 give 3. The whole
        // byte is replaced.
        st<u8>(c, light + LIGHT_FLAGS, (u8)((flags >> 1) & 3));
        GuestFrame f(c, 16);
        // Colour bytes become fractions of one: 255 gives 1.0 and 51 gives 0.2.
        for (u32 i = 0; i < 4; i++)
            st<float>(c, f.addr(4 * i), fpu_div(fpu_cvt_s(ld<u8>(c, l + L::color + i)), 255.0f));
        call(c, addr_of::B3D_Main, addr_of::RpLightSetColor, light, f.addr());
        u8 sub = ld<u8>(c, light + LIGHT_SUB_TYPE);
        // Subtypes 0x80 to 0x82 are the point light and the two kinds of spotlight, which have a
        // reach. Only the spotlights also have a cone.
        if (sub >= 0x80 && sub <= 0x82)
            call(c, addr_of::B3D_Main, addr_of::RpLightSetRadius, light, L::radius.get(c, l));
        if (sub == 0x81 || sub == 0x82)
            call(c, addr_of::B3D_Main, addr_of::RpLightSetConeAngle, light, L::coneAngle.get(c, l));
    }
}
}  // namespace

// () -> 1: animates every active record and draws every active camera.
GAME_FUNC(B3D_Main, 0x113A30, SIZE_UNKNOWN) {
    enter(c, addr_of::B3D_Main);
    // While stopped nothing is touched, the previous count included, so the first interval after a
    // stop spans it unless B3D_FirstFrame is set to 1 again.
    if (B3D_Stopped.get(c)) return ret(c, 1);
    // The counter is read once and the same value is stored at the end, so counts that arrive
    // during the pass belong to the next interval.
    u32 now = B3DVsyncCount.get(c);
    u32 interval;
    if (B3D_FirstFrame.get(c) == 1) {
        B3D_FirstFrame.set(c, 0);
        interval = 0;
    } else {
        // The unsigned subtraction stays right when the counter wraps: from 0xFFFFFFFF to 1 is an
        // interval of 2.
        interval = now - B3D_PrevVsync.get(c);
    }
    B3D_VsyncInterval.set(c, interval);
    // At 60 counts a second an interval of 2 gives about 0.033 seconds.
    float dt = fpu_div(fpu_cvt_s((s32)interval), 60.0f);
    u32 pass = B3D_PassCount.get(c) + 1;
    B3D_PassCount.set(c, pass);
    // True on one pass in 128, at counts such as 127 and 255, which is enough to hold back
    // rounding drift at little cost.
    bool renormalise = (pass & 127) == 127;
    update_models(c, interval, dt);
    update_particles(c, dt);
    update_cameras(c, renormalise, dt);
    update_lights(c);
    call(c, addr_of::B3D_Main, addr_of::_rwDMAWaitQueue);
    {
        GuestFrame f(c, 16);
        st<float>(c, f.addr(), dt);
        // Emitters need both the active bit and 0x0010. They get dt by address, from the frame,
        // because the engine's walk passes one pointer to its callback.
        for (u32 p = B3D_ParticleHead.get(c); p; p = B3DParticle::next.get(c, p))
            if ((B3DParticle::flags.get(c, p) & 0x0011) == 0x0011)
                call(c, addr_of::B3D_Main, addr_of::RpClumpForAllAtomics, B3DParticle::clump.get(c, p),
                     addr_of::B3D_AtomicUpdateEmitterCB, f.addr());
    }
    // Cameras are drawn only after all records have been updated, so each view shows the same
    // moment.
    for (u32 k = B3D_CameraHead.get(c); k; k = B3DCamera::next.get(c, k))
        if (B3DCamera::flags.get(c, k) & 0x0001) b3d_draw_camera(c, k);
    B3D_PrevVsync.set(c, now);
    ret(c, 1);
}

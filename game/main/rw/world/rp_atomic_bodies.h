// The bodies of the atomic's default frame-sync and render callbacks and of
// its world bounding sphere, shared by their registered functions and by
// the tie and sector walks that run them in place for every atomic they
// visit.
#pragma once
#include "game/main/rw/world/rpworld.h"

// _rpAtomicFrameSyncCallBack(atomic): an interpolated sphere resynced, the
// world bound marked dirty; the atomic in v0 and returned.
[[gnu::always_inline]] inline u32 rp_atomic_frame_sync_body(EeCtx* c, u32 atomic) {
    using A = RpAtomic;
    enter(c, addr_of::_rpAtomicFrameSyncCallBack);
    GuestRec a(c, atomic, RP_ATOMIC_CORE_SIZE);
    if (a.get(A::interpFlags) & rpINTERPOLATORDIRTYSPHERE) {
        call(c, addr_of::_rpAtomicFrameSyncCallBack, _rpAtomicResyncInterpolatedSphere, atomic);
        a = GuestRec(c, atomic, RP_ATOMIC_CORE_SIZE);
    }
    a.set(A::privateFlags, (u8)(a.get(A::privateFlags) | rpATOMICPRIVATEWORLDBOUNDDIRTY));
    ret(c, atomic);
    return atomic;
}

// The world sphere made again from the frame's matrix (a dirty frame or bound).
void rp_atomic_world_sphere_update(EeCtx* c, u32 atomic, u32 frame);

// RpAtomicGetWorldBoundingSphere(atomic): an interpolated sphere resynced,
// the world sphere made again when the frame or the bound is dirty; its
// address in v0 and returned. The atomic's words go through its view `a`
// (RP_ATOMIC_CORE_SIZE bytes, taken since the last call that may move
// data), taken again after the resync; RwFrameDirty runs in place, leaving
// a0 and ra as its call does.
[[gnu::always_inline]] inline u32 rp_atomic_world_sphere_body(EeCtx* c, GuestRec a) {
    using A = RpAtomic;
    const u32 atomic = a.addr();
    enter(c, addr_of::RpAtomicGetWorldBoundingSphere);
    if (a.get(A::interpFlags) & rpINTERPOLATORDIRTYSPHERE) {
        call(c, addr_of::RpAtomicGetWorldBoundingSphere, _rpAtomicResyncInterpolatedSphere, atomic);
        a = GuestRec(c, atomic, RP_ATOMIC_CORE_SIZE);
    }
    u32 frame = a.get(A::frame);
    // call(c, at, RwFrameDirty, frame)
    const bool frame_dirty =
        run_in_place<u32>(
            c, addr_of::RpAtomicGetWorldBoundingSphere,
            [&]() __attribute__((always_inline)) { return rw_frame_dirty_body(c, frame); }, frame) != 0;
    if (frame_dirty || (a.get(A::privateFlags) & rpATOMICPRIVATEWORLDBOUNDDIRTY))
        rp_atomic_world_sphere_update(c, atomic, frame);
    const u32 sphere = atomic + A::worldBoundingSphere;
    ret(c, sphere);
    return sphere;
}

// The call RpAtomicGetWorldBoundingSphere(atomic) made from `from`, its body
// run in place on the atomic's view `a`: a0, ra and v0 as the call leaves
// them.
[[gnu::always_inline]] inline u32 rp_atomic_world_sphere_in(EeCtx* c, u32 from, const GuestRec& a) {
    return run_in_place<u32>(c, from, [&]() __attribute__((always_inline)) { return rp_atomic_world_sphere_body(c, a); }, a.addr());
}

// AtomicDefaultRenderCallBack(atomic): the atomic's pipeline (else the
// default atomic pipeline) executed on it; the atomic in v0 and returned
// when that succeeded, else 0.
[[gnu::always_inline]] inline u32 rp_atomic_default_render_body(EeCtx* c, u32 atomic) {
    enter(c, addr_of::AtomicDefaultRenderCallBack);
    u32 pipe = RpAtomic::pipeline.get(c, atomic);
    if (pipe == 0) pipe = RxPipelineGlobals::defaultAtomicPipeline.get(c, rx_pipe_globals(c));
    const u32 r =
        call<u32>(c, addr_of::AtomicDefaultRenderCallBack, addr_of::RxPipelineExecute, pipe, atomic, 1) ? atomic : 0u;
    ret(c, r);
    return r;
}

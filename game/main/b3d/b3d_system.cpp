// The layer's start and its small services: the pools carved from one work
// area with every slot marked empty, the engine start and the vertical-blank
// handler, the picture flip, the vsync interval, the video-mode query, the
// chunk type of data in memory and the bounding sphere of morphing atomics.
#include "game/main/b3d/b3d.h"
#include "game/main/core/sys_error.h"
#include "game/main/lib/sce.h"
#include "game/main/rw/core/rwcore.h"

namespace {

u32 pool_base(EeCtx* c, u32 i) { return ld<u32>(c, B3D_POOLS + 4 * i); }
s32 pool_count(EeCtx* c, u32 i) { return ld<s32>(c, B3D_POOL_COUNTS + 4 * i); }

// The empty state of one slot of each pool.
void clear_cell(EeCtx* c, u32 a) { st<u32>(c, a, 0); }

void clear_model(EeCtx* c, u32 m, s32 n) {
    using M = B3DModel;
    M::next.set(c, m, 0);
    M::clump.set(c, m, 0);
    M::scene.set(c, m, -1);
    M::parentModel.set(c, m, -1);
    M::jointNode.set(c, m, -1);
    M::flags.set(c, m, 0);
    st<u32>(c, m + 16, 0);
    st<u32>(c, m + 20, 0);
    M::hierarchy.set(c, m, 0);
    M::blend0.set(c, m, 0);
    M::blend1.set(c, m, 0);
    M::currentAnim.set(c, m, -1);
    M::nextAnim.set(c, m, -1);
    M::dmorphAnim.set(c, m, -1);
    M::slot.set(c, m, (s16)n);
}

void clear_texture(EeCtx* c, u32 t) {
    using T = B3DTexture;
    T::releaseLayer.set(c, t, -1);
    T::cacheLocked.set(c, t, 0);
    T::raster.set(c, t, 0);
    T::zRaster.set(c, t, 0);
    T::texture.set(c, t, 0);
}

void clear_light(EeCtx* c, u32 l, s32 n) {
    using L = B3DLight;
    L::light.set(c, l, 0);
    L::next.set(c, l, 0);
    L::scene.set(c, l, -1);
    L::slot.set(c, l, (u8)n);
    L::flags.set(c, l, 0);
    L::radius.set(c, l, 1.0f);
    st<u32>(c, l + 20, 0);
    st<u32>(c, l + L::color, 0xFFFFFFFFu);
    L::callback.set(c, l, 0);
}

void clear_camera(EeCtx* c, u32 k, s32 n) {
    using K = B3DCamera;
    K::camera.set(c, k, 0);
    K::next.set(c, k, 0);
    K::layer.set(c, k, (s8)n);
    K::scene.set(c, k, -1);
    K::targetTexture.set(c, k, -1);
    K::rootMatrix.set(c, k, 0);
    K::preRenderCB.set(c, k, 0);
    K::postRenderCB.set(c, k, 0);
    K::flags.set(c, k, 0);
    K::nearClip.set(c, k, 0.01f);
    K::farClip.set(c, k, 150.0f);
    K::viewWindowX.set(c, k, 1.0f);
    K::viewWindowY.set(c, k, 1.0f);
    K::viewOffsetX.set(c, k, 0.0f);
    K::viewOffsetY.set(c, k, 0.0f);
    st<u32>(c, k + K::clearColor.off, 0xFF000000u);  // 0, 0, 0, 255
}

void clear_prim(EeCtx* c, u32 p, s32 n) {
    using P = B3D2DPrim;
    P::next.set(c, p, 0);
    P::sortNext.set(c, p, 0);
    P::flags.set(c, p, 0);
    P::id.set(c, p, (s16)n);
    P::camera.set(c, p, -1);
    P::linked.set(c, p, 0);
}

void clear_particle(EeCtx* c, u32 p, s32 n) {
    using P = B3DParticle;
    P::clump.set(c, p, 0);
    P::next.set(c, p, 0);
    P::slot.set(c, p, (u16)n);
    P::flags.set(c, p, 0);
    P::scene.set(c, p, -1);
}

void clear_dma(EeCtx* c, u32 d, s32 n) {
    using D = B3DDmaData;
    D::number.set(c, d, (s16)n);
    D::flags.set(c, d, 0);
    D::camera.set(c, d, -1);
    D::preCB.set(c, d, 0);
    D::postCB.set(c, d, 0);
    for (u32 i = 28; i < 60; i += 4) st<u32>(c, d + i, 0);
}

// Every slot of pool i in its empty state.
void clear_pool(EeCtx* c, u32 i) {
    u32 base = pool_base(c, i), size = B3D_POOL_SLOT_SIZE[i];
    for (s32 n = 0; n < pool_count(c, i); n++) {
        u32 a = base + size * (u32)n;
        switch (i) {
        case 0: case 2: case 3: case 5: clear_cell(c, a); break;
        case 1: clear_model(c, a, n); break;
        case 4: clear_texture(c, a); break;
        case 6: clear_light(c, a, n); break;
        case 7: clear_camera(c, a, n); break;
        case 8: clear_prim(c, a, n); break;
        case 9: clear_particle(c, a, n); break;
        case 10: clear_dma(c, a, n); break;
        }
    }
}
}  // namespace

// (config) -> the bytes of all pools.
void B3D_GetWorkSize(EeCtx* c) {
    u32 config = arg(c, 0), size = 0;
    for (u32 i = 0; i < B3D_POOL_KINDS; i++) size += (u32)ld<s32>(c, config + 4 * i) * B3D_POOL_SLOT_SIZE[i];
    ret(c, size);
}

// (work, config, video mode, arena size) -> 1. An engine that does not start
// (no display raster, no device) would leave every later frame drawing into
// nothing with no word of why: that is a stop naming it.
GAME_FUNC(B3D_InitSystem, 0x112E38, SIZE_UNKNOWN) {
    enter(c, 0x112E38);
    u32 work = arg(c, 0), config = arg(c, 1), mode = arg(c, 2), arena = arg(c, 3);
    u32 base = work;
    for (u32 i = 0; i < B3D_POOL_KINDS; i++) {
        s32 n = ld<s32>(c, config + 4 * i);
        st<u32>(c, B3D_POOLS + 4 * i, base);
        st<s32>(c, B3D_POOL_COUNTS + 4 * i, n);
        base += (u32)n * B3D_POOL_SLOT_SIZE[i];
    }
    for (Global<u32> head : {B3D_ModelHead, B3D_CameraHead, B3D_LightHead, B3D_PrimHead, B3D_ParticleHead, B3D_DmaHead})
        head.set(c, 0);
    for (u32 i = 0; i < B3D_POOL_KINDS - 1; i++) clear_pool(c, i);
    B3DArenaSize.set(c, arena);
    if (call<s32>(c, addr_of::B3D_InitSystem, addr_of::B3D_StartEngine, mode) == 0)
        sys_host_stop(c, "the 3-D engine did not start (B3D_StartEngine answered 0 for video mode " +
                             std::to_string(mode) + ")",
                      {mode});
    B3D_FrameRendered.set(c, 0);
    B3D_FirstFrame.set(c, 1);
    B3D_Stopped.set(c, 0);
    B3D_PassCount.set(c, 0);
    B3DVsyncCount.set(c, 0);
    B3D_PrevVsync.set(c, 0);
    B3D_IntcId.set(c, call<u32>(c, addr_of::B3D_InitSystem, AddIntcHandler, 2, addr_of::B3D_VblankHandler, 0));
    call(c, addr_of::B3D_InitSystem, EnableIntc, 2);
    ret(c, 1);
}

// (n): RenderWare flips at most every n vertical blanks.
void B3D_VsyncCntSet(EeCtx* c) { call(c, 0, addr_of::_rwDMAMinVsyncCntSet, arg(c, 0) & 0xFFu); }

// (mode, width, height, depth, flags) -> 1, or 0 when the mode is refused.
void B3D_GetVideoModeInfo(EeCtx* c) {
    s32 mode = arg<s32>(c, 0);
    u32 w = arg(c, 1), h = arg(c, 2), d = arg(c, 3), fl = arg(c, 4);
    GuestFrame f(c, 24);
    if (call<u32>(c, 0, addr_of::RwEngineGetVideoModeInfo, f.addr(), mode) == 0) return ret(c, 0);
    if (w) st<u32>(c, w, ld<u32>(c, f.addr(0)));
    if (h) st<u32>(c, h, ld<u32>(c, f.addr(4)));
    if (d) st<u32>(c, d, ld<u32>(c, f.addr(8)));
    if (fl) {
        u32 m = ld<u32>(c, f.addr(12));
        u16 v = (u16)(((m & 0x002) ? 0x0001 : 0) | ((m & 0x004) ? 0x0002 : 0) | ((m & 0x100) ? 0x0040 : 0) |
                      ((m & 0x200) ? 0x0080 : 0));
        st<u16>(c, fl, v);
    }
    ret(c, 1);
}

// () -> 1: flips the display raster when a camera drew into it.
void B3D_ShowRaster(EeCtx* c) {
    u32 r = B3DDisplayRaster.get(c);
    if (r) {
        if (B3D_FrameRendered.get(c)) call(c, 0, addr_of::RwRasterShowRaster, r, 0, 0);
        B3D_FrameRendered.set(c, 0);
    }
    ret(c, 1);
}

void B3D_GetVSyncInterval(EeCtx* c) { ret(c, B3D_VsyncInterval.get(c)); }

// (data, type address) -> 1 with the chunk type written, or 0.
void B3D_StreamGetType(EeCtx* c) {
    u32 data = arg(c, 0), type = arg(c, 1);
    GuestFrame f(c, 32);
    u32 desc = f.addr(0), info = f.addr(8);
    st<u32>(c, desc, data);
    st<u32>(c, desc + 4, ld<u32>(c, data + 4) + 12);
    u32 s = call<u32>(c, 0, RwStreamOpen, 3, 1, desc);
    if (!s) return ret(c, 0);
    u32 ok = call<u32>(c, 0, RwStreamReadChunkHeaderInfo, s, info);
    call(c, 0, RwStreamClose, s, desc);
    if (!ok) return ret(c, 0);
    st<u32>(c, type, RwChunkHeaderInfo::type.get(c, info));
    ret(c, 1);
}

void B3D_MetricsRender(EeCtx* c) { (void)c; }

// (atomic, data) -> the atomic: its local sphere as large as its largest
// morph or delta-morph target's.
GAME_FUNC(B3D_AtomicMorphSphereCB, 0x11FB90, SIZE_UNKNOWN) {
    enter(c, 0x11FB90);
    u32 atomic = arg(c, 0);
    u32 geo = ld<u32>(c, atomic + 24);
    if (!geo) return ret(c, atomic);
    float r = 0.0f;
    s32 targets = ld<s32>(c, geo + 24);
    u32 arr = ld<u32>(c, geo + 92);
    for (s32 i = 0; i < targets; i++) {
        float t = ld<float>(c, arr + 28 * (u32)i + 16);
        if (t > r) r = t;
    }
    s32 deltas = call<s32>(c, addr_of::B3D_AtomicMorphSphereCB, addr_of::RpDMorphGeometryGetNumDMorphTargets, geo);
    for (s32 i = 0; i < deltas; i++) {
        u32 tgt = call<u32>(c, addr_of::B3D_AtomicMorphSphereCB, addr_of::RpDMorphGeometryGetDMorphTarget, geo, i);
        u32 sph = call<u32>(c, addr_of::B3D_AtomicMorphSphereCB, addr_of::RpDMorphTargetGetBoundingSphere, tgt);
        float t = ld<float>(c, sph + 12);
        if (t > r) r = t;
    }
    if (ld<u32>(c, atomic + 76) & 0x02)
        call(c, addr_of::B3D_AtomicMorphSphereCB, addr_of::_rpAtomicResyncInterpolatedSphere, atomic);
    st<float>(c, atomic + 40, r);  // the local sphere's radius
    ret(c, atomic);
}

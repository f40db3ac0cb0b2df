// One camera's picture: its target and clears, its scene with the lights,
// models and particles of that scene, the four layers of its 2-D prims, the
// translucent atomics and layer-2 prims sorted together into the depth
// buckets, the game's DMA packets before and after the scene, and the world
// emptied again for the next camera.
#include "game/main/b3d/b3d.h"
#include "game/main/b3d/b3d_rec.h"
#include "game/main/rw/engine/rwengine.h"
#include "game/main/rw/ps2/rwsky.h"
#include "game/main/rw/world/rpworld.h"
#include "game/own_addresses.h"

namespace {
constexpr u32 PRIM_RENDERERS[6] = {addr_of::B3D_Draw2DSprite, addr_of::B3D_Draw2DSpriteBatch,
                                   addr_of::B3D_Draw2DQuad,   addr_of::B3D_Draw2DQuadBatch,
                                   addr_of::B3D_Draw2DLine,   addr_of::B3D_Draw2DLineList};

using K = B3DCamera;
using P = B3D2DPrim;

void dev_state(EeCtx* c, u32 state, u32 value) {
    call(c, addr_of::B3D_Main, ld<u32>(c, RW_DEVICE_SET_RENDER_STATE_SLOT), state, value);
}

u32 bucket_head(EeCtx* c, s32 i) { return B3D_BucketBase.get(c) + 4 * (u32)i; }

// The bucket heads, B words at the bucket base, for a loop that calls
// nothing: through their host bytes when all of them are in RAM and none
// of them is the base word itself (a head store would then move the later
// heads, so those go word by word as bucket_head reads them).
struct Buckets {
    static constexpr u32 BASE_WORD = B3D_BucketBase.addr & 0x01FFFFFFu;
    EeCtx* c;
    s32 b;
    u8* h = nullptr;
    explicit Buckets(EeCtx* ctx) : c(ctx), b(B3D_BucketCount.get(ctx)) { take_base(); }
    void take_base() {
        u32 base = B3D_BucketBase.get(c);
        u64 off = base & 0x01FFFFFFu, end = off + 4 * (u64)(b > 0 ? b : 0);
        h = b > 0 && rt_is_ram(base) && end <= RT_RAM_SIZE && (end <= BASE_WORD || off >= BASE_WORD + 4)
                ? rt_ram + off
                : nullptr;
    }
    // After the loop's store to a prim's word at addr: one that may have
    // written the base word makes the base read again.
    void stored(u32 addr) {
        if (!rt_is_ram(addr) || ((addr & 0x01FFFFFFu) + 4 > BASE_WORD && (addr & 0x01FFFFFFu) < BASE_WORD + 4))
            take_base();
    }
    // Bucket i's head word, as bucket_head's word reads it while nothing
    // has been stored since the base was taken.
    u32 head(s32 i) const { return h ? rt_load_<u32>(h + 4 * (u32)i) : ld<u32>(c, bucket_head(c, i)); }
    void set_head(s32 i, u32 v) const {
        if (h) rt_store_<u32>(h + 4 * (u32)i, v);
        else st<u32>(c, bucket_head(c, i), v);
    }
    // Prim p in front of bucket i, the head then v: the head's address is
    // taken once, before p's link is written.
    [[gnu::always_inline]] void push(const B3DRec& p, s32 i, u32 v) {
        if (!h) {
            u32 head = bucket_head(c, i);
            p.set(P::sortNext, ld<u32>(c, head));
            st<u32>(c, head, v);
            return;
        }
        u8* head = h + 4 * (u32)i;
        p.set(P::sortNext, rt_load_<u32>(head));
        rt_store_<u32>(head, v);
        stored(P::sortNext.at(p.a));
    }
};

void clear_buckets(EeCtx* c) {
    Buckets q(c);
    for (s32 i = q.b - 1; i >= 0; i--) q.set_head(i, 0);
}

[[gnu::always_inline]] inline void draw_prim(EeCtx* c, const B3DRec& p) {
    u32 kind = p.get(P::flags) >> 13;
    if (kind < 6) call(c, addr_of::B3D_Main, PRIM_RENDERERS[kind], p.a);
}

[[gnu::always_inline]] inline bool prim_of(const B3DRec& p, s8 n, u8 layer) {
    return p.get(P::camera) == n && (p.get(P::flags) & 0x0001) && p.get(P::layer) == layer;
}

// Layers 0 and 3: each prim on the bucket its byte names, then the buckets
// drawn from 0 up. A byte past the last bucket means the last one.
void draw_bucketed_layer(EeCtx* c, s8 n, u8 layer) {
    Buckets q(c);
    s32 b = q.b;
    for (B3DWalk p(c, B3D_PrimHead.get(c), B3D_PRIM_SIZE); p.a; p.move(p.get(P::next))) {
        if (prim_of(p, n, layer)) {
            s32 i = p.get(P::priority);
            if (i >= b) i = b - 1;
            if (i >= 0) {  // else no buckets at all
                q.push(p, i, p.a);
            }
        }
    }
    // The heads through one view of them, taken again after each bucket
    // that drew (a draw may store anywhere, the base word included).
    q.take_base();
    for (s32 i = 0; i < b; i++) {
        u32 a = q.head(i);
        if (!a) continue;
        while (a) {
            B3DRec p(c, a, B3D_PRIM_SIZE);
            draw_prim(c, p);
            a = p.get(P::sortNext);
        }
        q.take_base();
    }
}

// The DMA data of camera n before (after = 0) or after the scene.
void send_dma(EeCtx* c, s8 n, bool after) {
    using D = B3DDmaData;
    for (u32 d = B3D_DmaHead.get(c); d; d = D::next.get(c, d)) {
        u16 flags = D::flags.get(c, d);
        if (!(flags & 0x0001) || ((flags & 0x0004) != 0) != after || D::camera.get(c, d) != n) continue;
        u32 num = (u32)(s32)D::number.get(c, d);
        if (u32 pre = D::preCB.get(c, d)) call(c, addr_of::B3D_Main, pre, num);
        if (D::flags.get(c, d) & 0x0002)
            call(c, addr_of::B3D_Main, addr_of::_rwDMAAddPkt, D::pkt.get(c, d), D::pktKind.get(c, d));
        if (u32 post = D::postCB.get(c, d)) call(c, addr_of::B3D_Main, post, num);
    }
}

void model_callbacks(EeCtx* c, s8 scene, bool post) {
    using M = B3DModel;
    for (u32 m = B3D_ModelHead.get(c); m; m = M::next.get(c, m)) {
        if (!(M::flags.get(c, m) & 0x0001) || M::scene.get(c, m) != scene) continue;
        u32 cb = post ? M::postRenderCB.get(c, m) : M::preRenderCB.get(c, m);
        if (cb) call(c, addr_of::B3D_Main, cb, (u32)(s32)M::slot.get(c, m));
    }
}

void render_scene(EeCtx* c, u32 cam, u32 r, s8 n, s8 scene, u32 world) {
    dev_state(c, 1, 0);
    dev_state(c, 20, 2);
    call(c, addr_of::B3D_Main, addr_of::B3D_SetTextureAddressState, 1);
    call(c, addr_of::B3D_Main, addr_of::B3D_SetZTestState, 6);
    call(c, addr_of::B3D_Main, addr_of::B3D_SetShadeModeState, 2);
    call(c, addr_of::B3D_Main, addr_of::B3D_SetZWriteState, 1);
    call(c, addr_of::B3D_Main, addr_of::B3D_SetTextureFilterState, 2);
    call(c, addr_of::B3D_Main, addr_of::B3D_SetSrcBlendState, 5);
    call(c, addr_of::B3D_Main, addr_of::B3D_SetDestBlendState, 6);
    call(c, addr_of::B3D_Main, addr_of::B3D_SetCameraFogStates, (s32)n);
    if (call<s32>(c, addr_of::B3D_Main, addr_of::RpPVSQuery, world) == 1) {
        call(c, addr_of::B3D_Main, addr_of::RpPVSHook, world);
        u32 frame = ld<u32>(c, r + 4);
        call(c, addr_of::B3D_Main, addr_of::RpPVSSetViewPosition, world, frame + 64);
        call(c, addr_of::B3D_Main, addr_of::RpWorldRender, world);
        call(c, addr_of::B3D_Main, addr_of::RpPVSUnhook, world);
    } else {
        call(c, addr_of::B3D_Main, addr_of::RpWorldRender, world);
    }
    call(c, addr_of::B3D_Main, addr_of::RwCameraEndUpdate, r);
    using M = B3DModel;
    for (u32 m = B3D_ModelHead.get(c); m; m = M::next.get(c, m))
        if ((M::flags.get(c, m) & 0x0001) && M::scene.get(c, m) == scene)
            call(c, addr_of::B3D_Main, addr_of::RpWorldAddClump, world, M::clump.get(c, m));
    using Q = B3DParticle;
    for (u32 p = B3D_ParticleHead.get(c); p; p = Q::next.get(c, p))
        if ((Q::flags.get(c, p) & 0x0001) && Q::scene.get(c, p) == scene && Q::clump.get(c, p))
            call(c, addr_of::B3D_Main, addr_of::RpWorldAddClump, world, Q::clump.get(c, p));
    call(c, addr_of::B3D_Main, addr_of::RwCameraBeginUpdate, r);
    call(c, addr_of::B3D_Main, addr_of::B3D_SetDefaultRenderStates);
    call(c, addr_of::B3D_Main, addr_of::RpWorldForAllClumps, world, addr_of::B3D_ClumpRenderCB, cam + K::layer.off);
}

// The translucent pass: atomics of the scene and layer-2 prims by depth,
// far buckets first.
void draw_translucent(EeCtx* c, u32 cam, s8 n, u32 world) {
    clear_buckets(c);
    if (world)
        call(c, addr_of::B3D_Main, addr_of::RpWorldForAllClumps, world, addr_of::B3D_ClumpAlphaSortCB,
             cam + K::layer.off);
    Buckets q(c);
    s32 b = q.b;
    float far = B3D_CamFar.get(c), k = B3D_CamK.get(c), fb = fpu_cvt_s(b);
    for (B3DWalk p(c, B3D_PrimHead.get(c), B3D_PRIM_SIZE); p.a; p.move(p.get(P::next))) {
        if (prim_of(p, n, 2)) {
            float d = fpu_sub(p.get(P::depth), far);
            s32 i = fpu_cvt_w(fpu_mul(fpu_mul(fpu_mul(d, k), d), fb));
            if (i >= b) i = b - 1;
            if (i < 0) i = 0;
            if (b > 0) {
                q.push(p, i, p.a | 1u);
            }
        }
    }
    // The heads through one view, as in draw_bucketed_layer.
    q.take_base();
    for (s32 i = b - 1; i >= 0; i--) {
        u32 e = q.head(i);
        if (!e) continue;
        for (; e;) {
            if (e & 1u) {
                B3DRec p(c, e & ~1u, B3D_PRIM_SIZE);
                u32 kind = p.get(P::flags) >> 13;
                if (kind == 0 || kind == 2 || kind == 4) call(c, addr_of::B3D_Main, PRIM_RENDERERS[kind], p.a);
                e = p.get(P::sortNext);
            } else {
                call(c, addr_of::B3D_Main, addr_of::B3D_RenderAtomic, e, (s32)n, 1);
                e = call<u32>(c, addr_of::B3D_Main, addr_of::B3D_AtomicGetSortNext, e);
            }
        }
        q.take_base();
    }
}

// The texture slot a camera draws into, or 0 when it names none that can
// be drawn into (outside the pool or without a raster).
u32 target_texture(EeCtx* c, s16 slot) {
    if (slot < 0 || slot >= B3D_TextureCount.get(c)) return 0;
    u32 t = B3D_TexturePool.get(c) + B3D_TEXTURE_SIZE * (u32)slot;
    return B3DTexture::raster.get(c, t) ? t : 0;
}

void release_textures(EeCtx* c, s8 n) {
    using T = B3DTexture;
    for (s32 i = B3D_TextureCount.get(c) - 1; i >= 0; i--) {
        u32 t = B3D_TexturePool.get(c) + B3D_TEXTURE_SIZE * (u32)i;
        if (!T::raster.get(c, t) || !T::cacheLocked.get(c, t) || T::releaseLayer.get(c, t) != n) continue;
        u8 kind = T::kind.get(c, t);
        if (kind == 1 || kind == 3) {
            call(c, addr_of::B3D_Main, addr_of::RpSkyTexCacheRasterLock, T::raster.get(c, t), 0);
            T::cacheLocked.set(c, t, 0);
        } else {
            vcall(c, addr_of::B3D_Main, addr_of::B3D_Printf, 0u);
        }
    }
}
}  // namespace

void b3d_draw_camera(EeCtx* c, u32 cam) {
    s8 n = K::layer.get(c, cam);
    u32 r = K::camera.get(c, cam);
    s8 scene = K::scene.get(c, cam);
    // The scene's world. A scene slot whose cell holds none (not read yet,
    // or deleted) is drawn as no scene: the world's steps are left out, as
    // they would take guest address 0 for a world and write into it. Its
    // models' callbacks are still matched against the slot.
    u32 world = scene != -1 ? ld<u32>(c, B3D_ScenePool.get(c) + 4 * (u32)(s32)scene) : 0;
    if (u32 pre = K::preRenderCB.get(c, cam)) call(c, addr_of::B3D_Main, pre, (u32)(s32)n);

    float zn = rwDeviceZNear.get(c), zf = rwDeviceZFar.get(c);
    float near = RwCamera::nearPlane.get(c, r), far = RwCamera::farPlane.get(c, r);
    float range = fpu_sub(far, near);
    B3D_CamZNear.set(c, zn);
    B3D_CamZFar.set(c, zf);
    B3D_CamNear.set(c, near);
    B3D_CamFar.set(c, far);
    B3D_CamG.set(c, fpu_div(fpu_sub(zf, zn), range));
    B3D_CamK.set(c, fpu_div(1.0f, fpu_mul(range, range)));

    s16 target = K::targetTexture.get(c, cam);
    u32 tex = target == -1 ? 0 : target_texture(c, target);
    bool drawn = target == -1 || tex != 0;
    if (drawn) {
        using T = B3DTexture;
        if (target == -1) {
            RwCamera::frameBuffer.set(c, r, B3DDisplayRaster.get(c));
            RwCamera::zBuffer.set(c, r, B3DZRaster.get(c));
        } else {
            RwCamera::frameBuffer.set(c, r, T::raster.get(c, tex));
            RwCamera::zBuffer.set(c, r, T::zRaster.get(c, tex));
            if (T::kind.get(c, tex) == 1 && !T::cacheLocked.get(c, tex)) {
                call(c, addr_of::B3D_Main, addr_of::RpSkyTexCacheRasterLock, T::raster.get(c, tex), 1);
                T::cacheLocked.set(c, tex, 1);
            }
        }
        if (target == -1 || T::kind.get(c, tex) == 2) B3D_FrameRendered.set(c, 1);

        u16 flags = K::flags.get(c, cam);
        u32 mode = ((flags & 0x0004) ? 1u : 0u) | ((flags & 0x0002) ? 2u : 0u);
        if (mode) call(c, addr_of::B3D_Main, addr_of::RwCameraClear, r, cam + K::clearColor.off, mode);

        if (world) {
            call(c, addr_of::B3D_Main, addr_of::RpWorldAddCamera, world, r);
            using L = B3DLight;
            for (u32 l = B3D_LightHead.get(c); l; l = L::next.get(c, l))
                if (L::scene.get(c, l) == scene && (L::flags.get(c, l) & 0x0001))
                    call(c, addr_of::B3D_Main, addr_of::RpWorldAddLight, world, L::light.get(c, l));
        }
        model_callbacks(c, scene, false);
        b3d_prepare_prims(c, n);
        RwCamera::fogPlane.set(c, r, K::fogDistance.get(c, cam));
        call(c, addr_of::B3D_Main, addr_of::RwCameraBeginUpdate, r);
        call(c, addr_of::B3D_Main, addr_of::B3D_SetDefaultRenderStates);
        send_dma(c, n, false);
        clear_buckets(c);
        draw_bucketed_layer(c, n, 0);
        if (world) render_scene(c, cam, r, n, scene, world);
        for (B3DWalk p(c, B3D_PrimHead.get(c), B3D_PRIM_SIZE); p.a; p.move(p.get(P::next))) {
            if (prim_of(p, n, 1)) draw_prim(c, p);
        }
        draw_translucent(c, cam, n, world);
        clear_buckets(c);
        draw_bucketed_layer(c, n, 3);
        send_dma(c, n, true);
        call(c, addr_of::B3D_Main, addr_of::RwCameraEndUpdate, r);
    }
    if (u32 post = K::postRenderCB.get(c, cam)) call(c, addr_of::B3D_Main, post, (u32)(s32)n);
    model_callbacks(c, scene, true);
    if (drawn && world) {
        call(c, addr_of::B3D_Main, addr_of::RpWorldRemoveCamera, world, r);
        call(c, addr_of::B3D_Main, addr_of::RpWorldForAllClumps, world, addr_of::B3D_ClumpRemoveCB, world);
        call(c, addr_of::B3D_Main, addr_of::RpWorldForAllLights, world, addr_of::B3D_LightRemoveCB, world);
    }
    release_textures(c, n);
}

// (clump, address of the camera's layer byte) -> the clump: its opaque atomics drawn.
GAME_FUNC(B3D_ClumpRenderCB, 0x11F760, SIZE_UNKNOWN) {
    enter(c, 0x11F760);
    u32 clump = arg(c, 0);
    call(c, addr_of::B3D_ClumpRenderCB, addr_of::RpClumpForAllAtomics, clump, addr_of::B3D_RenderAtomicCB, arg(c, 1));
    ret(c, clump);
}

// (clump, address of the camera's layer byte) -> the clump: its translucent
// atomics put into the depth buckets.
GAME_FUNC(B3D_ClumpAlphaSortCB, 0x11F7C8, SIZE_UNKNOWN) {
    enter(c, 0x11F7C8);
    u32 clump = arg(c, 0);
    call(c, addr_of::B3D_ClumpAlphaSortCB, addr_of::RpClumpForAllAtomics, clump, addr_of::B3D_SortAtomicCB, arg(c, 1));
    ret(c, clump);
}

// (clump, world) -> the clump, out of its world.
GAME_FUNC(B3D_ClumpRemoveCB, 0x011500, OWN_ADDR_SIZE) {
    enter(c, 0x011500);
    u32 clump = arg(c, 0), world = arg(c, 1);
    call(c, addr_of::B3D_ClumpRemoveCB, addr_of::RpWorldRemoveClump, world, clump);
    ret(c, clump);
}

// (light, world) -> the light, out of its world.
GAME_FUNC(B3D_LightRemoveCB, 0x011510, OWN_ADDR_SIZE) {
    enter(c, 0x011510);
    u32 light = arg(c, 0), world = arg(c, 1);
    call(c, addr_of::B3D_LightRemoveCB, addr_of::RpWorldRemoveLight, world, light);
    ret(c, light);
}

// Camera slots: cameras read from the built-in camera clump and linked in
// slot order, their reset and deletion, the copy of a camera's picture into
// a texture, and the projection of world points onto a camera's target.
#include "game/guest_memory.h"
#include "game/main/b3d/b3d.h"
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/engine/rwengine.h"

namespace {
using K = B3DCamera;
constexpr u32 CAMERA_CLUMP = 0x3B3F00;

u32 record(EeCtx* c, s32 n) { return B3D_CameraPool.get(c) + B3D_CAMERA_SIZE * (u32)n; }
bool in_range(EeCtx* c, s32 n) { return n >= 0 && n < B3D_CameraCount.get(c); }
// The record of a camera in use, or 0.
u32 used(EeCtx* c, s32 n) { return (in_range(c, n) && K::camera.get(c, record(c, n))) ? record(c, n) : 0; }

// The modelling matrix of a frame (16 bytes into it) made the identity, its
// flags marked.
void frame_identity(EeCtx* c, u32 frame) { identity(c, frame + 16); }

// The raster whose size a projection uses: the display raster, or the
// parent of the target texture's raster; 0 for a target outside the pool
// or without a raster.
u32 target_raster(EeCtx* c, u32 cam) {
    s16 t = K::targetTexture.get(c, cam);
    if (t == -1) return B3DDisplayRaster.get(c);
    if (t < 0 || t >= B3D_TextureCount.get(c)) return 0;
    u32 r = B3DTexture::raster.get(c, B3D_TexturePool.get(c) + B3D_TEXTURE_SIZE * (u32)t);
    return r ? ld<u32>(c, r) : 0;
}
}  // namespace

// (slot or negative) -> the slot, or -1.
void B3D_CreateCamera(EeCtx* c) {
    s32 n = arg<s32>(c, 0), count = B3D_CameraCount.get(c);
    if (n >= count) return ret(c, -1);
    if (n < 0)
        for (n = 0; n < count - 1 && K::camera.get(c, record(c, n)); n++) {}
    if (n < 0 || n >= count || K::camera.get(c, record(c, n))) return ret(c, -1);
    u32 k = record(c, n);
    GuestFrame f(c, 16);
    u32 s = b3d_open_memory_stream(c, CAMERA_CLUMP, f.addr());
    if (!s) return ret(c, -1);
    u32 clump = 0;
    if (call<u32>(c, 0, addr_of::RwStreamFindChunk, s, 0x10, 0, 0))
        clump = call<u32>(c, 0, addr_of::RpClumpStreamRead, s);
    call(c, 0, RwStreamClose, s, f.addr());
    if (!clump) return ret(c, -1);
    st<u32>(c, f.addr(8), 0);
    call(c, 0, addr_of::RpClumpForAllCameras, clump, addr_of::B3D_ClumpGetCameraCB, f.addr(8));
    u32 cam = ld<u32>(c, f.addr(8));
    if (!cam) {
        // A clump without a camera is no camera: give it back.
        call(c, 0, addr_of::RpClumpDestroy, clump);
        return ret(c, -1);
    }
    K::clump.set(c, k, clump);
    K::camera.set(c, k, cam);
    u32 h = call<u32>(c, 0, addr_of::B3D_GetClumpHierarchy, clump);
    K::hierarchy.set(c, k, h);
    if (h) {
        st<u32>(c, h, ld<u32>(c, h) | 0x3000u);
        call(c, 0, addr_of::RpHAnimHierarchyAttach, h);
    }
    u32 clump_frame = ld<u32>(c, clump + 4), cam_frame = ld<u32>(c, cam + 4);
    K::rootMatrix.set(c, k, clump_frame + 16);
    frame_identity(c, cam_frame);
    frame_identity(c, clump_frame);
    call(c, 0, addr_of::RwFrameOrthoNormalize, clump_frame);
    call(c, 0, addr_of::RwFrameOrthoNormalize, cam_frame);
    K::fogDistance.set(c, k, 5.0f);
    K::spare88.set(c, k, 0.0f);
    K::scene.set(c, k, -1);
    K::anim.set(c, k, -1);
    st<u32>(c, k + K::clearColor.off, 0xFF000000u);
    K::farClip.set(c, k, 255.0f);
    K::nearClip.set(c, k, 1.0f);
    K::viewWindowX.set(c, k, 1.0f);
    K::viewWindowY.set(c, k, 1.0f);
    K::viewOffsetX.set(c, k, 0.0f);
    K::viewOffsetY.set(c, k, 0.0f);
    K::targetTexture.set(c, k, -1);
    K::preRenderCB.set(c, k, 0);
    K::postRenderCB.set(c, k, 0);
    K::flags.set(c, k, 0);
    s32 m = n - 1;
    while (m >= 0 && !K::camera.get(c, record(c, m))) m--;
    if (m >= 0) {
        K::next.set(c, k, K::next.get(c, record(c, m)));
        K::next.set(c, record(c, m), k);
    } else {
        K::next.set(c, k, B3D_CameraHead.get(c));
        B3D_CameraHead.set(c, k);
    }
    ret(c, n);
}

// (slot) -> 1, or 0: the camera's own frame back to the identity.
void B3D_CameraResetAnimPos(EeCtx* c) {
    u32 k = used(c, arg<s32>(c, 0));
    if (!k) return ret(c, 0);
    frame_identity(c, ld<u32>(c, K::camera.get(c, k) + 4));
    call(c, 0, addr_of::RwFrameUpdateObjects, ld<u32>(c, K::clump.get(c, k) + 4));
    ret(c, 1);
}

// (slot) -> 1; 0 for a bad or free slot; -1 when the clump is not destroyed.
void B3D_DelCamera(EeCtx* c) {
    u32 k = used(c, arg<s32>(c, 0));
    if (!k) return ret(c, 0);
    if (u32 h = K::hierarchy.get(c, k)) {
        call(c, 0, addr_of::RpHAnimHierarchyDetach, h);
        call(c, 0, addr_of::RpHAnimHierarchyDestroy, h);
        K::hierarchy.set(c, k, 0);
    }
    if (call<s32>(c, 0, addr_of::RpClumpDestroy, K::clump.get(c, k)) != 1) return ret(c, -1);
    K::clump.set(c, k, 0);
    K::camera.set(c, k, 0);
    K::rootMatrix.set(c, k, 0);
    if (B3D_CameraHead.get(c) == k) {
        B3D_CameraHead.set(c, K::next.get(c, k));
    } else {
        for (u32 p = B3D_CameraHead.get(c); p; p = K::next.get(c, p)) {
            if (K::next.get(c, p) == k) {
                K::next.set(c, p, K::next.get(c, k));
                break;
            }
        }
    }
    ret(c, 1);
}

// (slot) -> the record, or 0 outside the pool.
GAME_FUNC(B3D_GetCamera, 0x119CD0, SIZE_UNKNOWN) {
    enter(c, 0x119CD0);
    s32 n = arg<s32>(c, 0);
    ret(c, in_range(c, n) ? record(c, n) : 0u);
}

// (camera slot): the camera's picture read back into its grab texture. A
// camera slot outside the pool, or a grab texture outside the pool or
// without a raster, copies nothing.
void B3D_GrabScreen(EeCtx* c) {
    s32 n = arg<s32>(c, 0);
    if (!in_range(c, n)) return;
    u32 k = record(c, n);
    s32 g = K::grabTexture.get(c, k);
    if (g < 0 || g >= B3D_TextureCount.get(c)) return;
    u32 dst = B3DTexture::raster.get(c, B3D_TexturePool.get(c) + B3D_TEXTURE_SIZE * (u32)g);
    u32 cam = K::camera.get(c, k);
    u32 raster = cam ? ld<u32>(c, cam + 96) : 0;
    if (!dst || !raster) return;
    s32 w = ld<s32>(c, raster + 12), h = ld<s32>(c, raster + 16), depth = ld<s32>(c, raster + 20);
    u32 pixels = ld<u32>(c, raster + 4);
    s32 bytes = mul32(mul32(w, h), depth / 8);
    u32 buf = call<u32>(c, 0, rwAllocFn.get(c), (u32)bytes, 0xFFFFFFFFu);
    if (!buf) return;
    auto give_back = [&] {
        st<u32>(c, raster + 4, pixels);
        call(c, 0, rwFreeFn.get(c), buf);
    };
    st<u32>(c, raster + 4, buf);
    if (!call<u32>(c, 0, addr_of::RwRasterLock, raster, 0, 2)) return give_back();
    u32 image = call<u32>(c, 0, addr_of::RwImageCreate, w, h, depth);
    if (!image) {
        call(c, 0, addr_of::RwRasterUnlock, raster);
        return give_back();
    }
    call(c, 0, addr_of::RwImageAllocatePixels, image);
    call(c, 0, addr_of::RwImageSetFromRaster, image, raster);
    call(c, 0, addr_of::RwRasterUnlock, raster);
    give_back();
    call(c, 0, addr_of::RwRasterSetFromImage, dst, image);
    call(c, 0, addr_of::RwImageDestroy, image);
    call(c, 0, addr_of::RpSkyTexCacheFlush);
    K::postRenderCB.set(c, k, 0);
}

// (out, view, world, count, camera slot): world points into camera space
// and onto the camera's target with its own clip planes. A slot outside the
// pool writes nothing; a target outside the pool or without a raster has
// size 0.
void B3D_WorldToScreenPos(EeCtx* c) {
    u32 out = arg(c, 0), view = arg(c, 1), world = arg(c, 2);
    s32 count = arg<s32>(c, 3), n = arg<s32>(c, 4);
    if (!in_range(c, n)) return;
    u32 k = record(c, n);
    call(c, 0, addr_of::RwV3dTransformPoints, view, world, count, K::camera.get(c, k) + 32);
    u32 r = target_raster(c, k);
    float w = r ? fpu_cvt_s(ld<s32>(c, r + 12)) : 0.0f, h = r ? fpu_cvt_s(ld<s32>(c, r + 16)) : 0.0f;
    float zn = rwDeviceZNear.get(c), zf = rwDeviceZFar.get(c);
    float near = K::nearClip.get(c, k), far = K::farClip.get(c, k);
    float s = fpu_div(fpu_sub(zf, zn), fpu_sub(far, near));
    for (s32 i = 0; i < count; i++) {
        u32 p = view + 12 * (u32)i, o = out + 12 * (u32)i;
        float x = ld<float>(c, p), y = ld<float>(c, p + 4), z = ld<float>(c, p + 8);
        st<float>(c, o, fpu_mul(fpu_div(x, z), w));
        st<float>(c, o + 4, fpu_mul(fpu_div(y, z), h));
        st<float>(c, o + 8, fpu_add(fpu_div(fpu_mul(fpu_mul(fpu_sub(z, near), s), far), z), zn));
    }
}

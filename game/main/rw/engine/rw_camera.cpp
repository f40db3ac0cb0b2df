// Cameras: the module, creating, cloning and destroying cameras, the
// begin- and end-update bracket of every picture, the setters of the view
// and the clip planes with the Z mapping they keep, and the sphere test
// against the frustum.
#include "game/main/rw/engine/rwengine.h"
#include "game/main/rw/engine/rw_camera_wide.h"

namespace {

using K = RwCamera;

// The list is the first word of the module's globals, stored by _rwCameraOpen and set back to 0 by
// _rwCameraClose.
u32 camera_free_list(EeCtx* c) { return ld<u32>(c, rw_module_globals(c, rwCameraModule)); }

// The Z scale and shift that map depth onto the device's Z range, inset
// at both ends by `inset` of the range. Only projection 2 is linear.
void z_values(EeCtx* c, u32 cam, float inset) {
    // Finds scale and shift so that scale * k + shift gives nearZ at the near plane and farZ at
    // the far plane, where k is the depth or its reciprocal. The near and far planes must differ,
    // since their difference in k is the divisor.
    float zn = rwDeviceZNear.get(c), zf = rwDeviceZFar.get(c);
    float m = fpu_mul(fpu_sub(zf, zn), inset);
    float nearZ = fpu_add(zn, m), farZ = fpu_sub(zf, m);
    float n = K::nearPlane.get(c, cam), f = K::farPlane.get(c, cam);
    float a, b;
    if (K::projection.get(c, cam) == rwPARALLEL) {
        a = n;
        b = f;
    } else {
        // After a perspective divide the reciprocal of depth is what varies linearly across the
        // screen. For planes 1 and 2 and a device range of 0 to 100 without inset, scale is -200
        // and shift 200: depth 1 maps to 0 and depth 2 to 100.
        a = fpu_div(1.0f, n);
        b = fpu_div(1.0f, f);
    }
    float d = fpu_sub(b, a), s = fpu_add(b, a);
    float scale = fpu_div(fpu_sub(farZ, nearZ), d);
    K::zScale.set(c, cam, scale);
    // Adding the equations for both planes and halving gives the shift, so neither end is favoured
    // in rounding.
    K::zShift.set(c, cam, fpu_mul(fpu_sub(fpu_add(nearZ, farZ), fpu_mul(scale, s)), 0.5f));
}

// The view matrix and frustum are rebuilt by the frame's sync, so a setter has to report its
// change through the frame. A camera without a frame has nothing to notify.
void update_frame(EeCtx* c, u32 from, u32 cam) {
    if (u32 frame = RwObject::parent.get(c, cam)) call(c, from, RwFrameUpdateObjects, frame);
}

}  // namespace

// Each free list entry has the registry's current size, so plugins that extend the camera must be
// attached before this runs, or entries would lack room for their data. If the list cannot be
// made, the result is 0 and the instance count stays as it was.
GAME_FUNC(_rwCameraOpen, 0x1B8FD8, SIZE_UNKNOWN) {
    enter(c, 0x1B8FD8);
    u32 instance = arg(c, 0);
    s32 offset = arg<s32>(c, 1);
    RwCoreModuleRec::globalsOffset.set(c, rwCameraModule, offset);
    u32 list = call<u32>(c, addr_of::_rwCameraOpen, RwFreeListCreateAndPreallocateSpace,
                         RwPluginRegistry::currentSize.get(c, rwCameraRegistry), rwCameraFreeListParams.get(c, 0), 16,
                         rwCameraFreeListParams.get(c, 1), rwCameraFreeListStatic, 0x40005u);
    st<u32>(c, rw_module_globals(c, rwCameraModule), list);
    if (list == 0) return ret(c, 0u);
    RwCoreModuleRec::numInstances.set(c, rwCameraModule, add32(RwCoreModuleRec::numInstances.get(c, rwCameraModule), 1));
    ret(c, instance);
}

GAME_FUNC(_rwCameraClose, 0x1B8F70, SIZE_UNKNOWN) {
    enter(c, 0x1B8F70);
    u32 instance = arg(c, 0);
    u32 g = rw_module_globals(c, rwCameraModule);
    if (u32 list = ld<u32>(c, g)) {
        call(c, addr_of::_rwCameraClose, RwFreeListDestroy, list);
        // Clearing the word keeps a later close from destroying the list twice.
        st<u32>(c, g, 0);
    }
    RwCoreModuleRec::numInstances.set(c, rwCameraModule, sub32(RwCoreModuleRec::numInstances.get(c, rwCameraModule), 1));
    ret(c, instance);
}

// Takes a camera from the free list and fills in defaults: perspective, a view window of 1 by 1,
// far plane 10, fog plane 5, and no frame or rasters. The caller attaches those before use.
// Returns 0 when the list gives no entry.
GAME_FUNC(RwCameraCreate, 0x1B8748, SIZE_UNKNOWN) {
    enter(c, 0x1B8748);
    u32 cam = call<u32>(c, addr_of::RwCameraCreate, rwFreeListAllocFn.get(c), camera_free_list(c), 0x30005u);
    if (cam == 0) return ret(c, 0u);
    RwObject::type.set(c, cam, rwCAMERA);
    RwObject::subType.set(c, cam, 0);
    RwObject::flags.set(c, cam, 0);
    RwObject::privateFlags.set(c, cam, 0);
    RwObject::parent.set(c, cam, 0);
    // This callback is how a change to the frame reaches the camera's view matrix, frustum and
    // box.
    RwObjectHasFrame::sync.set(c, cam, addr_of::_rwCameraSyncFromFrame);
    K::projection.set(c, cam, rwPERSPECTIVE);
    K::beginUpdate.set(c, cam, addr_of::_rwCameraBeginUpdateDefault);
    K::endUpdate.set(c, cam, addr_of::_rwCameraEndUpdateDefault);
    RwMatrix::flags.set(c, cam + K::viewMatrix, 0);
    K::frameBuffer.set(c, cam, 0);
    K::zBuffer.set(c, cam, 0);
    for (u32 i = 0; i < 2; i++) {
        K::viewWindow.set(c, cam, i, 1.0f);
        // Kept as the reciprocal of viewWindow, so the two must change together.
        K::recipViewWindow.set(c, cam, i, 1.0f);
        K::viewOffset.set(c, cam, i, 0.0f);
    }
    K::nearPlane.set(c, cam, rwCameraDefaultNear.get(c));
    K::farPlane.set(c, cam, 10.0f);
    K::fogPlane.set(c, cam, 5.0f);
    // The Z values of the defaults, from the game's precomputed sum and
    // difference.
    float zn = rwDeviceZNear.get(c), zf = rwDeviceZFar.get(c);
    // Works like z_values, but rwCameraCreateD and rwCameraCreateS take the place of the
    // difference and sum of the reciprocal planes. Changing the default near or far plane above
    // therefore means changing those two globals as well.
    float m = fpu_mul(fpu_sub(zf, zn), rwCameraCreateInset.get(c));
    float nearZ = fpu_add(zn, m), farZ = fpu_sub(zf, m);
    float scale = fpu_div(fpu_sub(farZ, nearZ), rwCameraCreateD.get(c));
    K::zScale.set(c, cam, scale);
    K::zShift.set(c, cam, fpu_mul(fpu_sub(fpu_add(nearZ, farZ), fpu_mul(scale, rwCameraCreateS.get(c))), 0.5f));
    // The plugins' constructors run last, so they find a camera with its defaults already set.
    call(c, addr_of::RwCameraCreate, _rwPluginRegistryInitObject, rwCameraRegistry, cam);
    ret(c, cam);
}

// Builds a fresh camera and then copies the source's settings over it. The clone is attached to
// the source's own frame and refers to the same rasters; neither is duplicated.
GAME_FUNC(RwCameraClone, 0x1B8898, SIZE_UNKNOWN) {
    enter(c, 0x1B8898);
    u32 src = arg(c, 0);
    u32 cam = call<u32>(c, addr_of::RwCameraClone, RwCameraCreate);
    if (cam == 0) return ret(c, 0u);
    call(c, addr_of::RwCameraClone, _rwObjectHasFrameSetFrame, cam, RwObject::parent.get(c, src));
    // Copies nine words as raw bits, so float values arrive unchanged.
    for (u32 off = 104; off < 140; off += 4) st<u32>(c, cam + off, ld<u32>(c, src + off));
    K::projection.set(c, cam, K::projection.get(c, src));
    K::frameBuffer.set(c, cam, K::frameBuffer.get(c, src));
    K::zBuffer.set(c, cam, K::zBuffer.get(c, src));
    K::beginUpdate.set(c, cam, K::beginUpdate.get(c, src));
    K::endUpdate.set(c, cam, K::endUpdate.get(c, src));
    // Must follow the copies above, because it reads the projection and the clip planes from the
    // clone. The scale and shift are computed anew here, not taken from the source.
    z_values(c, cam, rwCameraCloneInset.get(c));
    call(c, addr_of::RwCameraClone, _rwPluginRegistryCopyObject, rwCameraRegistry, cam, src);
    ret(c, cam);
}

// Plugin data is taken down first, while the camera is still whole, then the frame is released,
// and only then does the memory return to the free list. The raster fields are not touched here,
// so rasters remain the caller's to destroy.
GAME_FUNC(RwCameraDestroy, 0x1B8AB0, SIZE_UNKNOWN) {
    enter(c, 0x1B8AB0);
    u32 cam = arg(c, 0);
    call(c, addr_of::RwCameraDestroy, _rwPluginRegistryDeInitObject, rwCameraRegistry, cam);
    call(c, addr_of::RwCameraDestroy, _rwObjectHasFrameReleaseFrame, cam);
    call(c, addr_of::RwCameraDestroy, rwFreeListFreeFn.get(c), camera_free_list(c), cam);
    ret(c, 1);
}

// The widescreen hook runs first and keeps a0 and ra.
GAME_FUNC(RwCameraBeginUpdate, 0x1B89F8, SIZE_UNKNOWN) {
    enter(c, 0x1B89F8);
    hle_RwCameraBeginUpdate(c);
    u32 cam = arg(c, 0);
    // Goes through the camera's own pointer, which RwCameraCreate sets to
    // _rwCameraBeginUpdateDefault and a clone takes from its source. The callback's result is
    // passed on, so 0 means the update did not begin.
    ret(c, call<u32>(c, addr_of::RwCameraBeginUpdate, K::beginUpdate.get(c, cam), cam));
}

// Closes the bracket that RwCameraBeginUpdate opened, again through the camera's own pointer.
GAME_FUNC(RwCameraEndUpdate, 0x1B8A18, SIZE_UNKNOWN) {
    enter(c, 0x1B8A18);
    u32 cam = arg(c, 0);
    ret(c, call<u32>(c, addr_of::RwCameraEndUpdate, K::endUpdate.get(c, cam), cam));
}

// Turns the device function's success into the camera's address and its failure into 0.
GAME_FUNC(RwCameraClear, 0x1B8A38, SIZE_UNKNOWN) {
    enter(c, 0x1B8A38);
    u32 cam = arg(c, 0), colour = arg(c, 1), mode = arg(c, 2);
    if (call<u32>(c, addr_of::RwCameraClear, rwStdFn.get(c, 21), cam, colour, mode) == 0) return ret(c, 0u);
    ret(c, cam);
}

// Shows the camera's frame buffer raster, so one must have been set: a new camera starts with 0
// there.
GAME_FUNC(RwCameraShowRaster, 0x1B8A70, SIZE_UNKNOWN) {
    enter(c, 0x1B8A70);
    u32 cam = arg(c, 0), device = arg(c, 1), flags = arg(c, 2);
    if (call<u32>(c, addr_of::RwCameraShowRaster, addr_of::RwRasterShowRaster, K::frameBuffer.get(c, cam), device,
                  flags) == 0)
        return ret(c, 0u);
    ret(c, cam);
}

GAME_FUNC(RwCameraSetViewWindow, 0x1B8B58, SIZE_UNKNOWN) {
    enter(c, 0x1B8B58);
    // The hook does the setter's whole work. No ret follows it here, unlike in the other setters.
    hle_RwCameraSetViewWindow(c);
}

GAME_FUNC(RwCameraSetViewOffset, 0x1B8B10, SIZE_UNKNOWN) {
    enter(c, 0x1B8B10);
    u32 cam = arg(c, 0), off = arg(c, 1);
    // Moves the two floats as words, which keeps their bits as they are.
    st<u32>(c, K::viewOffset.at(cam), ld<u32>(c, off));
    st<u32>(c, K::viewOffset.at(cam, 1), ld<u32>(c, off + 4));
    update_frame(c, addr_of::RwCameraSetViewOffset, cam);
    ret(c, cam);
}

// Accepts 1 and 2 only. The value is unsigned, so a negative argument is refused as a large
// number, and a refused value leaves the camera unchanged.
GAME_FUNC(RwCameraSetProjection, 0x1B8BC0, SIZE_UNKNOWN) {
    enter(c, 0x1B8BC0);
    u32 cam = arg(c, 0), proj = arg(c, 1);
    if (proj == 0 || proj >= 3) {
        rw_raise(c, addr_of::RwCameraSetProjection, 0x80000003u, rwCameraProjectionMessage);
        return ret(c, 0u);
    }
    K::projection.set(c, cam, proj);
    update_frame(c, addr_of::RwCameraSetProjection, cam);
    // The projection decides whether depth or its reciprocal is mapped, so the Z values must be
    // worked out again after the new value is stored.
    z_values(c, cam, rwCameraProjectionInset.get(c));
    ret(c, cam);
}

// The plane is stored first because z_values reads it back from the camera. The frame is then
// notified so that the frustum follows.
GAME_FUNC(RwCameraSetNearClipPlane, 0x1B8CD0, SIZE_UNKNOWN) {
    enter(c, 0x1B8CD0);
    u32 cam = arg(c, 0);
    K::nearPlane.set(c, cam, farg(c, 0));
    z_values(c, cam, rwCameraNearInset.get(c));
    update_frame(c, addr_of::RwCameraSetNearClipPlane, cam);
    ret(c, cam);
}

// Mirrors the near plane's setter but has its own inset global, so the two can leave different
// margins in the device's Z range.
GAME_FUNC(RwCameraSetFarClipPlane, 0x1B8DA0, SIZE_UNKNOWN) {
    enter(c, 0x1B8DA0);
    u32 cam = arg(c, 0);
    K::farPlane.set(c, cam, farg(c, 0));
    z_values(c, cam, rwCameraFarInset.get(c));
    update_frame(c, addr_of::RwCameraSetFarClipPlane, cam);
    ret(c, cam);
}

// Returns 0 when the sphere is wholly outside one plane, 1 when it crosses at least one, and 2
// when it is inside all six. It works on the planes stored in the camera, so they must have been
// built by a sync since the last change.
GAME_FUNC(RwCameraFrustumTestSphere, 0x1B8EE8, SIZE_UNKNOWN) {
    enter(c, 0x1B8EE8);
    u32 cam = arg(c, 0), sph = arg(c, 1);
    float x = ld<float>(c, sph), y = ld<float>(c, sph + 4), z = ld<float>(c, sph + 8), r = ld<float>(c, sph + 12);
    s32 result = 2;
    for (u32 j = 0; j < 6; j++) {
        u32 p = cam + K::frustumPlanes + RW_FRUSTUM_PLANE_SIZE * j;
        using P = RwCameraFrustumPlane;
        float dot = fpu_add(fpu_add(fpu_mul(x, P::normal.get(c, p, 0)), fpu_mul(y, P::normal.get(c, p, 1))),
                            fpu_mul(z, P::normal.get(c, p, 2)));
        float dist = fpu_sub(dot, P::distance.get(c, p));
        // The normals point outwards, so a positive distance lies outside. With radius 2, a
        // distance of 3 ends the test with 0, 1 and -1 both count as crossing, and -2 or less is
        // inside.
        if (dist > r) return ret(c, 0);
        // Does not return yet, because a later plane may still reject the sphere.
        if (dist > -r) result = 1;
    }
    ret(c, result);
}

// Any projection but 1 takes the parallel builders.
GAME_FUNC(_rwCameraSyncFromFrame, 0x1B9058, SIZE_UNKNOWN) {
    enter(c, 0x1B9058);
    u32 cam = arg(c, 0);
    if (K::projection.get(c, cam) == rwPERSPECTIVE) {
        call(c, addr_of::_rwCameraSyncFromFrame, _rwCameraUpdatePerspectiveViewMatrix, cam);
        call(c, addr_of::_rwCameraSyncFromFrame, _rwCameraUpdatePerspectiveFrustum, cam);
    } else {
        call(c, addr_of::_rwCameraSyncFromFrame, _rwCameraUpdateParallelViewMatrix, cam);
        call(c, addr_of::_rwCameraSyncFromFrame, _rwCameraUpdateParallelFrustum, cam);
    }
    // The box encloses the eight frustum corners, so it has to come after the frustum update.
    call(c, addr_of::_rwCameraSyncFromFrame, RwBBoxCalculate, cam + K::frustumBox, cam + K::frustumCorners, 8);
    ret(c, cam);
}

GAME_FUNC(_rwCameraBeginUpdateDefault, 0x1B9120, SIZE_UNKNOWN) {
    enter(c, 0x1B9120);
    u32 cam = arg(c, 0);
    // The camera is made current before the frames are synced and the device function is called.
    rwCurrentCamera.set(c, cam);
    // Brings changed frames up to date, and with them this camera's view matrix and frustum,
    // before the device starts drawing with them.
    call(c, addr_of::_rwCameraBeginUpdateDefault, _rwFrameSyncDirty);
    if (call<u32>(c, addr_of::_rwCameraBeginUpdateDefault, rwStdFn.get(c, 1), 0u, cam, 0u) == 0) return ret(c, 0u);
    // Runs only once the device function has accepted the camera.
    call(c, addr_of::_rwCameraBeginUpdateDefault, addr_of::_rwPipeInitForCamera, cam);
    ret(c, cam);
}

// The current camera is cleared only when the device function succeeds; on failure it stays set
// and the result is 0.
GAME_FUNC(_rwCameraEndUpdateDefault, 0x1B90C8, SIZE_UNKNOWN) {
    enter(c, 0x1B90C8);
    u32 cam = arg(c, 0);
    if (call<u32>(c, addr_of::_rwCameraEndUpdateDefault, rwStdFn.get(c, 10), 0u, cam, 0u) == 0) return ret(c, 0u);
    rwCurrentCamera.set(c, 0);
    ret(c, cam);
}

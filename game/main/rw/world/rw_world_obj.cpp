// The world-object module: the world extensions of cameras, atomics,
// clumps and lights with their callbacks, the tie free lists, and the
// bin-mesh and native-data stream callbacks of geometries and sectors.
#include "game/main/rw/world/rpworld.h"

namespace {}  // namespace

// Results are ORed together because a failed registration returns a negative number, whose sign
// bit then survives: 48 | -1 is -1. One test at the end thus covers all the calls. Returns 1 only
// if that test passes and the pipeline attach succeeds as well.
GAME_FUNC(_rpWorldObjRegisterExtensions, 0x19F708, SIZE_UNKNOWN) {
    enter(c, 0x19F708);
    s32 all = call<s32>(c, addr_of::_rpWorldObjRegisterExtensions, addr_of::RwEngineRegisterPlugin, 12, 0x509,
                        addr_of::_rpWorldObjModuleOpen, addr_of::_rpWorldObjModuleClose);
    // The 28 bytes hold seven words: three saved callbacks, the world, and the sector array with
    // its capacity and count. A new field in the extension needs a larger size here.
    s32 r = call<s32>(c, addr_of::_rpWorldObjRegisterExtensions, addr_of::RwCameraRegisterPlugin, 28, 0x509,
                      addr_of::_rpCameraWorldExtConstructor, addr_of::_rpCameraWorldExtDestructor,
                      addr_of::_rpCameraWorldExtCopy);
    // The returned offset is where the extension sits inside each camera. It is stored for the
    // extension lookups, and the same is done for atomics, clumps and lights.
    _rpCameraWorldExtOffset.set(c, r);
    all |= r;
    r = call<s32>(c, addr_of::_rpWorldObjRegisterExtensions, addr_of::RpAtomicRegisterPlugin, 8, 0x509,
                  addr_of::_rpAtomicWorldExtConstructor, addr_of::_rpAtomicWorldExtDestructor,
                  addr_of::_rpAtomicWorldExtCopy);
    _rpAtomicWorldExtOffset.set(c, r);
    all |= r;
    r = call<s32>(c, addr_of::_rpWorldObjRegisterExtensions, addr_of::RpClumpRegisterPlugin, 8, 0x509,
                  addr_of::_rpClumpWorldExtConstructor, addr_of::_rpClumpWorldExtDestructor,
                  addr_of::_rpClumpWorldExtCopy);
    _rpClumpWorldExtOffset.set(c, r);
    all |= r;
    r = call<s32>(c, addr_of::_rpWorldObjRegisterExtensions, addr_of::RpLightRegisterPlugin, 8, 0x509,
                  addr_of::_rpLightWorldExtConstructor, addr_of::_rpLightWorldExtDestructor,
                  addr_of::_rpLightWorldExtCopy);
    _rpLightWorldExtOffset.set(c, r);
    all |= r;
    // A size of 0 reserves no space in the object. The registration is still needed, because the
    // stream callbacks registered below attach to a plugin ID that is already known.
    all |=
        call<s32>(c, addr_of::_rpWorldObjRegisterExtensions, addr_of::RpGeometryRegisterPlugin, 0, 0x50E, 0u, 0u, 0u);
    all |= call<s32>(c, addr_of::_rpWorldObjRegisterExtensions, addr_of::RpWorldSectorRegisterPlugin, 0, 0x50E, 0u, 0u,
                     0u);
    all |= call<s32>(c, addr_of::_rpWorldObjRegisterExtensions, addr_of::RpGeometryRegisterPluginStream, 0x50E,
                     addr_of::_rpGeometryMeshStreamRead, addr_of::_rpGeometryMeshStreamWrite,
                     addr_of::_rpGeometryMeshStreamGetSize);
    all |= call<s32>(c, addr_of::_rpWorldObjRegisterExtensions, addr_of::RpWorldSectorRegisterPluginStream, 0x50E,
                     addr_of::_rpSectorMeshStreamRead, addr_of::_rpSectorMeshStreamWrite,
                     addr_of::_rpSectorMeshStreamGetSize);
    // The native data uses the same two steps under its own ID: register with size 0, then attach
    // the stream callbacks.
    all |=
        call<s32>(c, addr_of::_rpWorldObjRegisterExtensions, addr_of::RpGeometryRegisterPlugin, 0, 0x510, 0u, 0u, 0u);
    all |= call<s32>(c, addr_of::_rpWorldObjRegisterExtensions, addr_of::RpWorldSectorRegisterPlugin, 0, 0x510, 0u, 0u,
                     0u);
    all |= call<s32>(c, addr_of::_rpWorldObjRegisterExtensions, addr_of::RpGeometryRegisterPluginStream, 0x510,
                     addr_of::_rpGeometryNativeStreamRead, addr_of::_rpGeometryNativeStreamWrite,
                     addr_of::_rpGeometryNativeStreamGetSize);
    all |= call<s32>(c, addr_of::_rpWorldObjRegisterExtensions, addr_of::RpWorldSectorRegisterPluginStream, 0x510,
                     addr_of::_rpSectorNativeStreamRead, addr_of::_rpSectorNativeStreamWrite,
                     addr_of::_rpSectorNativeStreamGetSize);
    // Atomics, worlds, sectors and materials each get the 0x1F plugin in the same way, with their
    // own read, write and size functions.
    all |= call<s32>(c, addr_of::_rpWorldObjRegisterExtensions, addr_of::RpAtomicRegisterPlugin, 0, 0x1F, 0u, 0u, 0u);
    all |= call<s32>(c, addr_of::_rpWorldObjRegisterExtensions, addr_of::RpAtomicRegisterPluginStream, 0x1F,
                     addr_of::_rpReadAtomicRights, addr_of::_rpWriteAtomicRights, addr_of::_rpSizeAtomicRights);
    all |= call<s32>(c, addr_of::_rpWorldObjRegisterExtensions, addr_of::RpWorldRegisterPlugin, 0, 0x1F, 0u, 0u, 0u);
    all |= call<s32>(c, addr_of::_rpWorldObjRegisterExtensions, addr_of::RpWorldRegisterPluginStream, 0x1F,
                     addr_of::_rpReadWorldRights, addr_of::_rpWriteWorldRights, addr_of::_rpSizeWorldRights);
    all |=
        call<s32>(c, addr_of::_rpWorldObjRegisterExtensions, addr_of::RpWorldSectorRegisterPlugin, 0, 0x1F, 0u, 0u, 0u);
    all |= call<s32>(c, addr_of::_rpWorldObjRegisterExtensions, addr_of::RpWorldSectorRegisterPluginStream, 0x1F,
                     addr_of::_rpReadSectRights, addr_of::_rpWriteSectRights, addr_of::_rpSizeSectRights);
    all |= call<s32>(c, addr_of::_rpWorldObjRegisterExtensions, addr_of::RpMaterialRegisterPlugin, 0, 0x1F, 0u, 0u, 0u);
    all |= call<s32>(c, addr_of::_rpWorldObjRegisterExtensions, addr_of::RpMaterialRegisterPluginStream, 0x1F,
                     addr_of::_rpReadMaterialRights, addr_of::_rpWriteMaterialRights, addr_of::_rpSizeMaterialRights);
    // With a failed registration the pipeline attach is not attempted.
    if (all < 0) return ret(c, 0u);
    ret(c, call<u32>(c, addr_of::_rpWorldObjRegisterExtensions, addr_of::_rpWorldPipeAttach) ? 1u : 0u);
}

// Runs when the engine opens its plugins. Creates both tie free lists and resets the counters; it
// returns the instance on success and 0 if either list cannot be made.
GAME_FUNC(_rpWorldObjModuleOpen, 0x1A0978, SIZE_UNKNOWN) {
    enter(c, 0x1A0978);
    u32 instance = arg(c, 0);
    // The offset is stored first, because the globals looked up on the next line live at that
    // place in the engine's memory.
    _rpWorldObjGlobalsOffset.set(c, arg<s32>(c, 1));
    u32 g = rpw_obj_globals(c);
    // Entries are 24 bytes with 4-byte alignment. The two table values give the entries per block
    // and the number of blocks made in advance, and the list header itself lives in static
    // storage.
    u32 ties =
        call<u32>(c, addr_of::_rpWorldObjModuleOpen, RwFreeListCreateAndPreallocateSpace, 24,
                  rpTieFreeListParams.get(c, 0), 4, rpTieFreeListParams.get(c, 1), rpTieFreeListStatic, 0x40507u);
    rpWorldObjGlobals::tieFreeList.set(c, g, ties);
    if (ties == 0) return ret(c, 0u);
    u32 lties = call<u32>(c, addr_of::_rpWorldObjModuleOpen, RwFreeListCreateAndPreallocateSpace, 24,
                          rpLightTieFreeListParams.get(c, 0), 4, rpLightTieFreeListParams.get(c, 1),
                          rpLightTieFreeListStatic, 0x40507u);
    rpWorldObjGlobals::lightTieFreeList.set(c, g, lties);
    if (lties == 0) {
        // Undoes the first list, so a failed open leaves neither list behind and the close
        // function finds nothing to destroy twice.
        call(c, addr_of::_rpWorldObjModuleOpen, RwFreeListDestroy, ties);
        rpWorldObjGlobals::tieFreeList.set(c, g, 0);
        return ret(c, 0u);
    }
    // The frame number starts at 1, so the atomic constructor, which stamps one less, gives 0 to
    // atomics made before the first camera update.
    rwRenderFrame.set(c, 1);
    rpWorldObjGlobals::frustumWalkCounter.set(c, g, 0);
    // Counted only after both lists exist; a failed open leaves the count unchanged.
    _rpWorldObjOpenCount.set(c, add32(_rpWorldObjOpenCount.get(c), 1));
    ret(c, instance);
}

// Destroys the lists in the reverse order of their creation. Each is tested and then zeroed, so a
// missing list is skipped and a second close does not destroy it again.
GAME_FUNC(_rpWorldObjModuleClose, 0x1A0A58, SIZE_UNKNOWN) {
    enter(c, 0x1A0A58);
    u32 instance = arg(c, 0);
    u32 g = rpw_obj_globals(c);
    if (u32 l = rpWorldObjGlobals::lightTieFreeList.get(c, g)) {
        call(c, addr_of::_rpWorldObjModuleClose, RwFreeListDestroy, l);
        rpWorldObjGlobals::lightTieFreeList.set(c, g, 0);
    }
    if (u32 l = rpWorldObjGlobals::tieFreeList.get(c, g)) {
        call(c, addr_of::_rpWorldObjModuleClose, RwFreeListDestroy, l);
        rpWorldObjGlobals::tieFreeList.set(c, g, 0);
    }
    _rpWorldObjOpenCount.set(c, sub32(_rpWorldObjOpenCount.get(c), 1));
    ret(c, instance);
}

// ---- Camera extension ---------------------------------------------------------------------

using CE = rpCameraWorldExt;

// Puts the world's functions in front of the camera's sync, begin and end callbacks. The originals
// must be saved before they are replaced: saving afterwards would store the world's own functions,
// which would then call themselves without end.
GAME_FUNC(_rpCameraWorldExtConstructor, 0x1A0AE8, SIZE_UNKNOWN) {
    enter(c, 0x1A0AE8);
    u32 cam = arg(c, 0), ext = rpw_camera_ext(c, cam);
    CE::savedBeginUpdate.set(c, ext, RwCamera::beginUpdate.get(c, cam));
    CE::savedSync.set(c, ext, RwObjectHasFrame::sync.get(c, cam));
    CE::savedEndUpdate.set(c, ext, RwCamera::endUpdate.get(c, cam));
    RwObjectHasFrame::sync.set(c, cam, addr_of::_rpCameraWorldSync);
    RwCamera::beginUpdate.set(c, cam, addr_of::_rpCameraWorldBeginUpdate);
    RwCamera::endUpdate.set(c, cam, addr_of::_rpCameraWorldEndUpdate);
    // The camera begins in no world and with no sector array; the array is first allocated when a
    // walk finds a sector.
    CE::world.set(c, ext, 0);
    CE::frustumSectors.set(c, ext, 0);
    CE::frustumSectorSpace.set(c, ext, 0);
    CE::numFrustumSectors.set(c, ext, 0);
    ret(c, cam);
}

// Frees the sector array and puts the three saved callbacks back, so nothing that runs later in
// the camera's destruction enters the world's functions with an extension that is gone.
GAME_FUNC(_rpCameraWorldExtDestructor, 0x1A0B98, SIZE_UNKNOWN) {
    enter(c, 0x1A0B98);
    u32 cam = arg(c, 0), ext = rpw_camera_ext(c, cam);
    if (u32 arr = CE::frustumSectors.get(c, ext)) rpw_free(c, addr_of::_rpCameraWorldExtDestructor, arr);
    RwCamera::beginUpdate.set(c, cam, CE::savedBeginUpdate.get(c, ext));
    RwObjectHasFrame::sync.set(c, cam, CE::savedSync.get(c, ext));
    RwCamera::endUpdate.set(c, cam, CE::savedEndUpdate.get(c, ext));
    // Cleared along with capacity and count, so the extension no longer refers to the freed array.
    CE::frustumSectors.set(c, ext, 0);
    CE::frustumSectorSpace.set(c, ext, 0);
    CE::numFrustumSectors.set(c, ext, 0);
    ret(c, cam);
}

GAME_FUNC(_rpCameraWorldExtCopy, 0x1A0B48, SIZE_UNKNOWN) {
    enter(c, 0x1A0B48);
    u32 dst = arg(c, 0), src = arg(c, 1);
    u32 ext = rpw_camera_ext(c, dst);
    // The copy gets an empty list of its own: sharing the source's pointer would make both
    // destructors free the same array. The old pointer is dropped without being freed, so the
    // target must be freshly constructed.
    CE::numFrustumSectors.set(c, ext, 0);
    CE::frustumSectors.set(c, ext, 0);
    CE::frustumSectorSpace.set(c, ext, 0);
    // A copy joins the source's world through the normal path, which also updates its frame. The
    // next sync then builds its sector list.
    if (u32 world = CE::world.get(c, rpw_camera_ext(c, src)))
        call(c, addr_of::_rpCameraWorldExtCopy, RpWorldAddCamera, world, dst);
    ret(c, dst);
}

// ---- Atomic, clump and light extensions ---------------------------------------------------

GAME_FUNC(_rpAtomicWorldExtConstructor, 0x1A0C08, SIZE_UNKNOWN) {
    enter(c, 0x1A0C08);
    u32 a = arg(c, 0), ext = rpw_atomic_ext(c, a);
    // The atomic's sync is saved before it is replaced below, for the same reason as with cameras.
    rpAtomicWorldExt::savedSync.set(c, ext, RpAtomic::syncCallBack.get(c, a));
    // One behind the current frame, so a new atomic does not carry the current frame's stamp. The
    // cast wraps: at frame 0 the stamp is 65535.
    RpAtomic::renderFrame.set(c, a, (u16)(rwRenderFrame.get(c) - 1));
    RpAtomic::syncCallBack.set(c, a, addr_of::_rpAtomicWorldSync);
    rpAtomicWorldExt::world.set(c, ext, 0);
    ret(c, a);
}

// The ties go while the atomic is still intact, since they refer to it. The saved sync callback is
// then put back.
GAME_FUNC(_rpAtomicWorldExtDestructor, 0x1A0C48, SIZE_UNKNOWN) {
    enter(c, 0x1A0C48);
    u32 a = arg(c, 0);
    rpw_tie_destroy_atomic_ties(c, addr_of::_rpAtomicWorldExtDestructor, a);
    RpAtomic::syncCallBack.set(c, a, rpAtomicWorldExt::savedSync.get(c, rpw_atomic_ext(c, a)));
    ret(c, a);
}

// Copies nothing, so the world field of the target is left as it was. Unlike a copied camera,
// clump or light, a copied atomic does not join the source's world here.
GAME_FUNC(_rpAtomicWorldExtCopy, 0x1A0C40, SIZE_UNKNOWN) {
    enter(c, 0x1A0C40);
    ret(c, arg(c, 0));
}

GAME_FUNC(_rpClumpWorldExtConstructor, 0x1A0D18, SIZE_UNKNOWN) {
    enter(c, 0x1A0D18);
    u32 k = arg(c, 0), ext = rpw_clump_ext(c, k);
    // A new clump is in no world, which RpWorldAddClump reads as having nothing to leave first.
    rpClumpWorldExt::world.set(c, ext, 0);
    rpClumpWorldExt::frustumWalkStamp.set(c, ext, rpWorldObjGlobals::frustumWalkCounter.get(c, rpw_obj_globals(c)));
    ret(c, k);
}

// Does no unlinking. Leaving the world's clump list is the work of RpWorldRemoveClump, which needs
// the clump and its link to be still valid.
GAME_FUNC(_rpClumpWorldExtDestructor, 0x1A0D88, SIZE_UNKNOWN) {
    enter(c, 0x1A0D88);
    ret(c, arg(c, 0));
}

GAME_FUNC(_rpClumpWorldExtCopy, 0x1A0D48, SIZE_UNKNOWN) {
    enter(c, 0x1A0D48);
    u32 dst = arg(c, 0), src = arg(c, 1);
    // Joining through RpWorldAddClump links and counts the copy and brings in the atomics, lights
    // and cameras it holds at this moment. A source in no world leaves the copy in none.
    if (u32 world = rpClumpWorldExt::world.get(c, rpw_clump_ext(c, src)))
        call(c, addr_of::_rpClumpWorldExtCopy, RpWorldAddClump, world, dst);
    ret(c, dst);
}

// Saves the light's sync callback, installs the world's one and marks the light as being in no
// world. The zero matters because remove_light, which RpWorldAddLight runs first, would otherwise
// try to unlink a link that was never inserted.
GAME_FUNC(_rpLightWorldExtConstructor, 0x1A0D90, SIZE_UNKNOWN) {
    enter(c, 0x1A0D90);
    u32 l = arg(c, 0), ext = rpw_light_ext(c, l);
    rpLightWorldExt::savedSync.set(c, ext, RpLight::syncCallBack.get(c, l));
    RpLight::syncCallBack.set(c, l, addr_of::_rpLightWorldSync);
    rpLightWorldExt::world.set(c, ext, 0);
    ret(c, l);
}

// Destroys the light's ties only. The world's light list is not touched here; RpWorldRemoveLight
// does that.
GAME_FUNC(_rpLightWorldExtDestructor, 0x1A0DF8, SIZE_UNKNOWN) {
    enter(c, 0x1A0DF8);
    rpw_light_destroy_ties(c, addr_of::_rpLightWorldExtDestructor, arg(c, 0));
    ret(c, arg(c, 0));
}

GAME_FUNC(_rpLightWorldExtCopy, 0x1A0DB8, SIZE_UNKNOWN) {
    enter(c, 0x1A0DB8);
    u32 dst = arg(c, 0), src = arg(c, 1);
    // The copy gets its own link in the list that matches its subtype, because it goes through
    // RpWorldAddLight.
    if (u32 world = rpLightWorldExt::world.get(c, rpw_light_ext(c, src)))
        call(c, addr_of::_rpLightWorldExtCopy, RpWorldAddLight, world, dst);
    ret(c, dst);
}

// ---- Stream callbacks ---------------------------------------------------------------------

GAME_FUNC(_rpGeometryMeshStreamWrite, 0x1A1010, SIZE_UNKNOWN) {
    enter(c, 0x1A1010);
    // Stream callbacks receive the stream, the length and then the object, so the geometry is
    // argument 2. The length is not needed for writing.
    u32 stream = arg(c, 0), g = arg(c, 2);
    ret(c, call<u32>(c, addr_of::_rpGeometryMeshStreamWrite, addr_of::_rpMeshWrite, RpGeometry::mesh.get(c, g), g,
                     stream, g + RpGeometry::matList));
}
// The mesh header that was read becomes the geometry's mesh. A null result is stored too and
// returned as 0, which reports the failure to the stream reader; otherwise the stream is returned.
GAME_FUNC(_rpGeometryMeshStreamRead, 0x1A1040, SIZE_UNKNOWN) {
    enter(c, 0x1A1040);
    u32 stream = arg(c, 0), g = arg(c, 2);
    u32 h =
        call<u32>(c, addr_of::_rpGeometryMeshStreamRead, addr_of::_rpMeshRead, stream, g, g + RpGeometry::matList);
    RpGeometry::mesh.set(c, g, h);
    ret(c, h ? stream : 0u);
}
// Size callbacks get the object as argument 0, not 2 as in the read and write callbacks.
GAME_FUNC(_rpGeometryMeshStreamGetSize, 0x1A1088, SIZE_UNKNOWN) {
    enter(c, 0x1A1088);
    u32 g = arg(c, 0);
    ret(c, call<s32>(c, addr_of::_rpGeometryMeshStreamGetSize, addr_of::_rpMeshSize, RpGeometry::mesh.get(c, g), g));
}
// A sector has its own mesh but no material list: that belongs to the world. The world is
// therefore looked up from the sector and takes the place the geometry has in the geometry
// version.
GAME_FUNC(_rpSectorMeshStreamWrite, 0x1A1188, SIZE_UNKNOWN) {
    enter(c, 0x1A1188);
    u32 stream = arg(c, 0), s = arg(c, 2);
    u32 world = call<u32>(c, addr_of::_rpSectorMeshStreamWrite, RpWorldSectorGetWorld, s);
    ret(c, call<u32>(c, addr_of::_rpSectorMeshStreamWrite, addr_of::_rpMeshWrite, RpWorldSector::mesh.get(c, s), world,
                     stream, world + RpWorld::matList));
}
GAME_FUNC(_rpSectorMeshStreamRead, 0x1A11D0, SIZE_UNKNOWN) {
    enter(c, 0x1A11D0);
    u32 stream = arg(c, 0), s = arg(c, 2);
    // The sector must already be reachable from its world here, since the mesh is read against the
    // world's material list.
    u32 world = call<u32>(c, addr_of::_rpSectorMeshStreamRead, RpWorldSectorGetWorld, s);
    u32 h =
        call<u32>(c, addr_of::_rpSectorMeshStreamRead, addr_of::_rpMeshRead, stream, world, world + RpWorld::matList);
    RpWorldSector::mesh.set(c, s, h);
    ret(c, h ? stream : 0u);
}
// The mesh comes from the sector, while the world is passed as its owner, matching the write
// callback so that size and data agree.
GAME_FUNC(_rpSectorMeshStreamGetSize, 0x1A1228, SIZE_UNKNOWN) {
    enter(c, 0x1A1228);
    u32 s = arg(c, 0);
    u32 world = call<u32>(c, addr_of::_rpSectorMeshStreamGetSize, RpWorldSectorGetWorld, s);
    ret(c,
        call<s32>(c, addr_of::_rpSectorMeshStreamGetSize, addr_of::_rpMeshSize, RpWorldSector::mesh.get(c, s), world));
}
// Passes on the stream and the geometry, leaves out the length, and returns the native writer's
// result as it is.
GAME_FUNC(_rpGeometryNativeStreamWrite, 0x1A10A8, SIZE_UNKNOWN) {
    enter(c, 0x1A10A8);
    ret(c, call<u32>(c, addr_of::_rpGeometryNativeStreamWrite, addr_of::_rpGeometryNativeWrite, arg(c, 0), arg(c, 2)));
}
// The native reader takes the object before the length, the reverse of the callback's order. Its
// result is used only as success or failure: nonzero becomes the stream, zero stays 0.
GAME_FUNC(_rpGeometryNativeStreamRead, 0x1A10C8, SIZE_UNKNOWN) {
    enter(c, 0x1A10C8);
    u32 stream = arg(c, 0);
    ret(c,
        call<u32>(c, addr_of::_rpGeometryNativeStreamRead, addr_of::_rpGeometryNativeRead, stream, arg(c, 2), arg(c, 1))
            ? stream
            : 0u);
}
// All three arguments go through in their original order, and the native size is returned
// unchanged.
GAME_FUNC(_rpGeometryNativeStreamGetSize, 0x1A10F8, SIZE_UNKNOWN) {
    enter(c, 0x1A10F8);
    ret(c, call<s32>(c, addr_of::_rpGeometryNativeStreamGetSize, addr_of::_rpGeometryNativeSize, arg(c, 0), arg(c, 1),
                     arg(c, 2)));
}
// Unlike the mesh callbacks, the native ones need no world lookup; the sector is passed directly.
GAME_FUNC(_rpSectorNativeStreamWrite, 0x1A1118, SIZE_UNKNOWN) {
    enter(c, 0x1A1118);
    ret(c, call<u32>(c, addr_of::_rpSectorNativeStreamWrite, addr_of::_rpWorldSectorNativeWrite, arg(c, 0), arg(c, 2)));
}
// Same swap of object and length as for geometries, and the same turning of a nonzero result into
// the stream.
GAME_FUNC(_rpSectorNativeStreamRead, 0x1A1138, SIZE_UNKNOWN) {
    enter(c, 0x1A1138);
    u32 stream = arg(c, 0);
    ret(c, call<u32>(c, addr_of::_rpSectorNativeStreamRead, addr_of::_rpWorldSectorNativeRead, stream, arg(c, 2),
                     arg(c, 1))
               ? stream
               : 0u);
}
GAME_FUNC(_rpSectorNativeStreamGetSize, 0x1A1168, SIZE_UNKNOWN) {
    enter(c, 0x1A1168);
    ret(c, call<s32>(c, addr_of::_rpSectorNativeStreamGetSize, addr_of::_rpWorldSectorNativeSize, arg(c, 0), arg(c, 1),
                     arg(c, 2)));
}

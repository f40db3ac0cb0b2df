// The object set-up of world sectors drawn by the PS2All node: the twin of
// the atomic set-up, with the world's format flags, the camera's view
// matrix as the transform, a bounding-box clip test and the world's and
// sector's lights without distance test. Each step is a function of its own.
#include "game/main/rw/ps2all/ps2all.h"

namespace {

u32 world_flags(EeCtx* c) { return RpWorld::flags.get(c, rwCurrentWorld.get(c)); }

// Callers that later run instance_test need this step first, since it stores the mesh header and
// mesh cache that the test reads back from the state.
void mesh_header_cache(EeCtx* c, u32 at, u32 sector, u32 s) {
    u32 h = RpWorldSector::mesh.get(c, sector);
    PS2AllPipeState::meshHeader.set(c, s, h);
    // The pointer to the mesh cache lives in the sector's own extension, so w is the address of
    // that word and not the cache itself.
    u32 w = sector + (u32)ps2allSectorCacheOffset.get(c);
    u32 cache = ld<u32>(c, w);
    // A cache sized for another mesh count is resized too. With 3 slots and a header that now has
    // 5 meshes, the call asks for 5.
    if (cache == 0 || PS2AllMeshCache::count.get(c, cache) != RpMeshHeader::numMeshes.get(c, h))
        call(c, at, addr_of::rpObjectGetMeshCacheResize, w, (u32)RpMeshHeader::numMeshes.get(c, h));
    // The word is read again because the resize receives its address and may have put another
    // cache there; the value read earlier can be stale.
    PS2AllPipeState::meshCache.set(c, s, ld<u32>(c, w));
}

// Works out whether the sector's instanced data still matches its source, and leaves the answer as
// bits in objInstance. With world flag 0x1000000 set, neither objInstance nor the identifier is
// touched.
void instance_test(EeCtx* c, u32 s) {
    u32 flags = world_flags(c);
    if (flags & 0x1000000) return;
    u32 inst = PS2AllPipeState::objInstance.get(c, s) & ~1u;
    u32 h = PS2AllPipeState::meshHeader.get(c, s);
    // The world's format bits go to bits 16 to 23, above the mesh serial number, so one compare
    // covers both.
    u32 key = RpMeshHeader::serialNum.get(c, h) | (flags & 0x9D) << 16;
    PS2AllPipeState::objIdentifier.set(c, s, key);
    u32 entry = PS2AllMeshCache::slots.get(c, PS2AllPipeState::meshCache.get(c, s));
    if (entry != 0) {
        u32 old = PS2AllInstanceData::objIdentifier.get(c, entry + 24);
        // A change outside bits 16 to 23 gives 0x4, a change of format gives 0x8, even if the
        // serial changed too. Old 0x00040007 against new 0x00040008 differs by 0xF and gives 0x4;
        // against 0x000C0007 it differs by 0x80000 and gives 0x8.
        if (key != old) inst |= ((key ^ old) & 0x00FF0000u) == 0 ? 0x4 : 0x8;
    }
    PS2AllPipeState::objInstance.set(c, s, inst);
}

// Returns 1 at the first plane with a positive distance and 2 if none has one. Each plane takes 20
// bytes: a normal, a distance at +12 and three selector bytes at +16.
s32 frustum_test(EeCtx* c, u32 sector) {
    u32 plane = rwCurrentCamera.get(c) + (u32)skyCameraExtOffset.get(c) + 96;
    for (u32 i = 0; i < 6; i++, plane += 20) {
        float d = 0.0f;
        for (u32 k = 0; k < 3; k++) {
            u32 sel = ld<u8>(c, plane + 16 + k);
            // Selector 1 reads the box's first vector and 0 the second, 12 bytes on. For k = 2 and
            // selector 0 the offset is 12 + 8 = 20.
            float v = ld<float>(c, sector + RpWorldSector::tightBoundingBox.off + (1 - sel) * 12 + 4 * k);
            d = k == 0 ? fpu_mul(v, ld<float>(c, plane)) : fpu_add(d, fpu_mul(v, ld<float>(c, plane + 4 * k)));
        }
        d = fpu_sub(d, ld<float>(c, plane + 12));
        if (d > 0.0f) return 1;
    }
    return 2;
}

void lighting(EeCtx* c, u32 at, u32 s) {
    if (!(world_flags(c) & 0x20)) return;
    call(c, at, addr_of::_rpWorldForAllGlobalLights, addr_of::_rpWorldSectorPS2AllDoApplyLight, 0u);
    call(c, at, addr_of::_rpWorldSectorForAllLocalLights, PS2AllPipeState::object.get(c, s),
         addr_of::_rpWorldSectorPS2AllDoApplyLight, 0u);
}

}  // namespace

// The order matters at the start: instance_test relies on the header and cache stored by
// mesh_header_cache.
GAME_FUNC(RpWorldSectorPS2AllObjectSetupCallBack, 0x1A9D70, 892) {
    enter(c, addr_of::RpWorldSectorPS2AllObjectSetupCallBack);
    u32 s = arg(c, 0), tw = arg(c, 1);
    u32 sector = PS2AllPipeState::object.get(c, s);
    mesh_header_cache(c, addr_of::RpWorldSectorPS2AllObjectSetupCallBack, sector, s);
    instance_test(c, s);
    // What is stored is the address of the camera's matrix, not a copy, so later changes to that
    // matrix show through it.
    st<u32>(c, tw, rwCurrentCamera.get(c) + RwCamera::viewMatrix);
    ps2all_prim_trans_type(c, s, frustum_test(c, sector));
    PS2AllPipeState::matModulate.set(c, s, (world_flags(c) & 0x40) ? 1 : 0);
    lighting(c, addr_of::RpWorldSectorPS2AllObjectSetupCallBack, s);
    ret(c, 1u);
}

GAME_FUNC(_rpWorldSectorPS2AllDoApplyLight, 0x1AAB10, 68) {
    enter(c, addr_of::_rpWorldSectorPS2AllDoApplyLight);
    u32 light = arg(c, 0);
    if (RpLight::flags.get(c, light) & 0x2)
        call(c, addr_of::_rpWorldSectorPS2AllDoApplyLight, addr_of::RxPipelineNodePS2AllApplyLight, light, 0u, 1.0f,
             1.0f);
    // The light is returned even when it was skipped, because RenderWare's iterators stop at a
    // null result.
    ret(c, light);
}

GAME_FUNC(RpWorldSectorPS2AllGetMeshHeaderMeshCacheFunc, 0x1AAB58, 112) {
    enter(c, 0x1AAB58);
    mesh_header_cache(c, addr_of::RpWorldSectorPS2AllGetMeshHeaderMeshCacheFunc, arg(c, 0), arg(c, 1));
}

GAME_FUNC(RpWorldSectorPS2AllGatherObjMetricsFunc, 0x1AABC8, 8) { enter(c, 0x1AABC8); }

GAME_FUNC(RpWorldSectorPS2AllObjInstanceTestFunc, 0x1AABD0, 148) {
    enter(c, 0x1AABD0);
    instance_test(c, arg(c, 0));
}

GAME_FUNC(RpWorldSectorPS2AllTransformSetupFunc, 0x1AAC68, 20) {
    enter(c, 0x1AAC68);
    st<u32>(c, arg(c, 0), rwCurrentCamera.get(c) + RwCamera::viewMatrix);
}

// The result goes through the pointer in the second argument, not the return value.
GAME_FUNC(RpWorldSectorPS2AllFrustumTestFunc, 0x1AAC80, 400) {
    enter(c, 0x1AAC80);
    u32 sector = arg(c, 0), out = arg(c, 1);
    st<s32>(c, out, frustum_test(c, sector));
}

GAME_FUNC(RpWorldSectorPS2AllMatModulateSetupFunc, 0x1AAE10, 28) {
    enter(c, 0x1AAE10);
    PS2AllPipeState::matModulate.set(c, arg(c, 0), (world_flags(c) & 0x40) ? 1 : 0);
}

GAME_FUNC(RpWorldSectorPS2AllLightingSetupFunc, 0x1AAE30, 100) {
    enter(c, 0x1AAE30);
    lighting(c, addr_of::RpWorldSectorPS2AllLightingSetupFunc, arg(c, 0));
}

GAME_FUNC(RpWorldSectorPS2AllResEntryAllocFunc, 0x1AAE98, 180) {
    enter(c, addr_of::RpWorldSectorPS2AllResEntryAllocFunc);
    u32 s = arg(c, 0), ref = arg(c, 1), size = arg(c, 2), destroy = arg(c, 3);
    u32 sector = PS2AllPipeState::object.get(c, s);
    u32 e = (world_flags(c) & 0x2000000)
                ? ps2all_plain_entry(c, addr_of::RpWorldSectorPS2AllResEntryAllocFunc, sector, ref, size, destroy)
                : call<u32>(c, addr_of::RpWorldSectorPS2AllResEntryAllocFunc, addr_of::RwResourcesAllocateResEntry,
                            sector, ref, size, destroy);
    // The slot is overwritten with whatever the allocator returned, so a failed allocation leaves
    // 0 there as well as in the result.
    st<u32>(c, ref, e);
    ret(c, e);
}

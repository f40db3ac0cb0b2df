// Mesh caches and the PS2 world device plugin: one resource-entry word per
// mesh of an object's mesh header, hung off a 4-byte extension of
// geometries, atomics and world sectors; the destroy callback of every
// instance entry, which keeps freed memory away from queued DMA; and two
// ready-made mesh instance tests.
#include "game/main/rw/ps2all/ps2all.h"

namespace {

// Releases one slot: an entry outside the arena is destroyed at once, one in
// the arena only disowned (the arena frees it later).
void release_slot(EeCtx* c, u32 at, u32 slot) {
    // A slot holds an entry's address, or 0 when the mesh has no instance data. Zero in both links
    // marks an entry outside the arena, which is how native_read sets up the entries it allocates.
    u32 e = ld<u32>(c, slot);
    if (e == 0) return;
    if (RwResEntry::next.get(c, e) == 0 && RwResEntry::prev.get(c, e) == 0) {
        // Queued DMA has to be flushed before the entry's memory goes back, so this call must stay
        // ahead of the free.
        call(c, at, addr_of::reDestroyCallBack, e);
        call(c, at, addr_of::RwResourcesFreeResEntry, e);
    } else {
        // The slot lies in a cache block that the callers of release_all free next, so an arena
        // entry must not keep its address.
        RwResEntry::ownerRef.set(c, e, 0);
    }
}

void release_all(EeCtx* c, u32 at, u32 cache) {
    u32 n = PS2AllMeshCache::count.get(c, cache);
    // Runs from the last slot to the first. The test precedes the decrement, so a count of 3
    // visits 2, 1, 0 and a count of 0 visits nothing. The slots keep their old values, which is
    // why the block must be freed straight afterwards.
    for (u32 i = n; i-- > 0;) {
        release_slot(c, at, PS2AllMeshCache::slots.at(cache, i));
        preempt(c);
    }
}

// Makes the cache word's cache fit the mesh header; false when it cannot be made.
bool ensure_cache(EeCtx* c, u32 at, u32 word, u32 header) {
    u32 count = RpMeshHeader::numMeshes.get(c, header);
    u32 cache = ld<u32>(c, word);
    // A cache whose count already matches is kept together with its entries; any other count
    // discards them all and starts with empty slots.
    if (cache == 0 || PS2AllMeshCache::count.get(c, cache) != count)
        call(c, at, addr_of::rpObjectGetMeshCacheResize, word, count);
    // The word is read again because the resize stores the new block's address there, or 0 when
    // the allocation failed.
    return ld<u32>(c, word) != 0;
}

}  // namespace

GAME_FUNC(RpMeshPS2AllTestNumVertsFunc, 0x1A3DB0, 88) {
    enter(c, 0x1A3DB0);
    u32 s = arg(c, 0);
    u32 n = RpMesh::numIndices.get(c, PS2AllPipeState::mesh.get(c, s));
    // With flag 0x2, n indices stand for n - 2 triangles of three vertices each: 10 indices give 3
    // * 8 = 24.
    if (RpMeshHeader::flags.get(c, PS2AllPipeState::meshHeader.get(c, s)) & 0x2) n = 3 * (n - 2);
    // Instance data starts 24 bytes into the entry. The slot must already hold an entry, since a 0
    // is not checked for here.
    u32 d = ld<u32>(c, PS2AllPipeState::cacheSlot.get(c, s)) + 24;
    // The value 8 is only ORed in, so a mismatch found by an earlier test survives a match here.
    if (PS2AllInstanceData::numVerts.get(c, d) != n)
        PS2AllPipeState::meshInstance.set(c, s, PS2AllPipeState::meshInstance.get(c, s) | 8);
}

GAME_FUNC(RpMeshPS2AllTestMeshIDFunc, 0x1A3E08, 56) {
    enter(c, 0x1A3E08);
    u32 s = arg(c, 0);
    u32 flags = RpMeshHeader::flags.get(c, PS2AllPipeState::meshHeader.get(c, s));
    // The flags are stored before the comparison, so the state carries the current mesh type
    // whether or not it matches.
    PS2AllPipeState::meshType.set(c, s, flags);
    u32 d = ld<u32>(c, PS2AllPipeState::cacheSlot.get(c, s)) + 24;
    if (PS2AllInstanceData::meshType.get(c, d) != flags)
        PS2AllPipeState::meshInstance.set(c, s, PS2AllPipeState::meshInstance.get(c, s) | 8);
}

GAME_FUNC(reDestroyCallBack, 0x1A3E40, 48) {
    enter(c, addr_of::reDestroyCallBack);
    u32 e = arg(c, 0);
    // The first word of the instance data decides: when it is 0 the DMA queue is left alone,
    // otherwise two buffer swaps are forced in a row. Nothing is freed here; that is up to the
    // caller.
    if (ld<u32>(c, e + 24) != 0) {
        call(c, addr_of::reDestroyCallBack, addr_of::_rwDMAForceBufferSwap);
        call(c, addr_of::reDestroyCallBack, addr_of::_rwDMAForceBufferSwap);
    }
}

GAME_FUNC(rpObjectGetMeshCacheResize, 0x1A3E70, 284) {
    enter(c, addr_of::rpObjectGetMeshCacheResize);
    u32 ref = arg(c, 0), count = arg(c, 1);
    if (u32 old = ld<u32>(c, ref)) {
        release_all(c, addr_of::rpObjectGetMeshCacheResize, old);
        call(c, addr_of::rpObjectGetMeshCacheResize, rwFreeFn.get(c), old);
        // Cleared before the allocation, so the word does not point at the freed block while the
        // allocator runs.
        st<u32>(c, ref, 0);
    }
    // One word for the count and one per slot: 3 meshes take 16 bytes.
    u32 cache = call<u32>(c, addr_of::rpObjectGetMeshCacheResize, rwAllocFn.get(c), 4 + 4 * count, PS2ALL_ALLOC_HINT);
    st<u32>(c, ref, cache);
    if (cache) {
        PS2AllMeshCache::count.set(c, cache, count);
        // Slots must start at 0, because release_slot and the stream code take any other value for
        // an entry's address.
        call(c, addr_of::rpObjectGetMeshCacheResize, addr_of::memset, cache + 4, 0u, 4 * count);
    }
    // Returns the address of the word, not the cache, even after a failed allocation, so callers
    // have to load the word to learn the outcome.
    ret(c, ref);
}

GAME_FUNC(rpObjectDestroyMeshCache, 0x1A3F90, 188) {
    enter(c, addr_of::rpObjectDestroyMeshCache);
    // The cache must not be 0; the destructor callback checks that first. The word that held the
    // address is not cleared.
    u32 cache = arg(c, 0);
    release_all(c, addr_of::rpObjectDestroyMeshCache, cache);
    call(c, addr_of::rpObjectDestroyMeshCache, rwFreeFn.get(c), cache);
}

GAME_FUNC(_rxWorldDevicePluginAttach, 0x1AAF50, 220) {
    enter(c, addr_of::_rxWorldDevicePluginAttach);
    // Each registration returns the offset of the 4-byte word within the object, and a negative
    // value means failure. The offsets are stored unchecked, and all five calls run before the
    // results are judged together at the end.
    s32 g = call<s32>(c, addr_of::_rxWorldDevicePluginAttach, addr_of::RpGeometryRegisterPlugin, 4u, PS2ALL_PLUGIN_ID,
                      addr_of::_rxWorldDeviceMeshCacheConstructor, addr_of::_rxWorldDeviceMeshCacheDestructor,
                      addr_of::_rxWorldDeviceGeometryMeshCacheCopy);
    ps2allGeometryCacheOffset.set(c, g);
    s32 a = call<s32>(c, addr_of::_rxWorldDevicePluginAttach, addr_of::RpAtomicRegisterPlugin, 4u, PS2ALL_PLUGIN_ID,
                      addr_of::_rxWorldDeviceMeshCacheConstructor, addr_of::_rxWorldDeviceMeshCacheDestructor,
                      addr_of::_rxWorldDeviceAtomicMeshCacheCopy);
    ps2allAtomicCacheOffset.set(c, a);
    s32 w = call<s32>(c, addr_of::_rxWorldDevicePluginAttach, addr_of::RpWorldSectorRegisterPlugin, 4u,
                      PS2ALL_PLUGIN_ID, addr_of::_rxWorldDeviceMeshCacheConstructor,
                      addr_of::_rxWorldDeviceMeshCacheDestructor, addr_of::_rxWorldDeviceSectorMeshCacheCopy);
    ps2allSectorCacheOffset.set(c, w);
    // These callbacks run once an object has been read from a stream, so its cache can be sized
    // even if the stream held no data for this plugin.
    s32 sa = call<s32>(c, addr_of::_rxWorldDevicePluginAttach, addr_of::RpAtomicSetStreamAlwaysCallBack,
                       PS2ALL_PLUGIN_ID, addr_of::_rxWorldDeviceAtomicAlwaysCallBack);
    s32 ss = call<s32>(c, addr_of::_rxWorldDevicePluginAttach, addr_of::RpWorldSectorSetStreamAlwaysCallBack,
                       PS2ALL_PLUGIN_ID, addr_of::_rxWorldDeviceSectorAlwaysCallBack);
    ret(c, (g < 0 || a < 0 || w < 0 || sa < 0 || ss < 0) ? 0u : 1u);
}

GAME_FUNC(_rxWorldDeviceMeshCacheConstructor, 0x1AB258, 16) {
    enter(c, 0x1AB258);
    u32 obj = arg(c, 0), off = arg(c, 1);
    // Zero means no cache yet. Both the destructor and ensure_cache rely on it, as a leftover
    // value would be followed as an address.
    st<u32>(c, obj + off, 0);
    ret(c, obj);
}

GAME_FUNC(_rxWorldDeviceMeshCacheDestructor, 0x1AB268, 60) {
    enter(c, 0x1AB268);
    u32 obj = arg(c, 0), off = arg(c, 1);
    if (u32 cache = ld<u32>(c, obj + off))
        call(c, addr_of::_rxWorldDeviceMeshCacheDestructor, addr_of::rpObjectDestroyMeshCache, cache);
    ret(c, obj);
}

GAME_FUNC(_rxWorldDeviceGeometryMeshCacheCopy, 0x1AB2A8, 132) {
    enter(c, 0x1AB2A8);
    u32 dst = arg(c, 0);
    // Only the destination is used: instance data is not copied. The new object gets a cache of
    // its own with empty slots, sized by its mesh header.
    u32 word = dst + (u32)ps2allGeometryCacheOffset.get(c);
    u32 h = RpGeometry::mesh.get(c, dst);
    if (h == 0) {
        st<u32>(c, word, 0);
        return ret(c, dst);
    }
    ret(c, ensure_cache(c, addr_of::_rxWorldDeviceGeometryMeshCacheCopy, word, h) ? dst : 0u);
}

GAME_FUNC(_rxWorldDeviceAtomicMeshCacheCopy, 0x1AB330, 152) {
    enter(c, 0x1AB330);
    u32 dst = arg(c, 0);
    u32 word = dst + (u32)ps2allAtomicCacheOffset.get(c);
    u32 g = RpAtomic::geometry.get(c, dst);
    u32 h = RpGeometry::mesh.get(c, g);
    // An atomic needs its own cache only when its geometry has two or more morph targets; with a
    // single one the cache in the geometry serves.
    if (h == 0 || RpGeometry::numMorphTargets.get(c, g) < 2) {
        st<u32>(c, word, 0);
        return ret(c, dst);
    }
    ret(c, ensure_cache(c, addr_of::_rxWorldDeviceAtomicMeshCacheCopy, word, h) ? dst : 0u);
}

GAME_FUNC(_rxWorldDeviceSectorMeshCacheCopy, 0x1AB3C8, 132) {
    enter(c, 0x1AB3C8);
    u32 dst = arg(c, 0);
    u32 word = dst + (u32)ps2allSectorCacheOffset.get(c);
    u32 h = RpWorldSector::mesh.get(c, dst);
    if (h == 0) {
        st<u32>(c, word, 0);
        return ret(c, dst);
    }
    ret(c, ensure_cache(c, addr_of::_rxWorldDeviceSectorMeshCacheCopy, word, h) ? dst : 0u);
}

GAME_FUNC(_rxWorldDeviceAtomicAlwaysCallBack, 0x1AB450, 204) {
    enter(c, 0x1AB450);
    u32 atomic = arg(c, 0);
    u32 g = RpAtomic::geometry.get(c, atomic);
    u32 h = RpGeometry::mesh.get(c, g);
    // Without a mesh header there is nothing to size, which counts as success.
    if (h == 0) return ret(c, 1u);
    // Picks the word that will be used: the geometry's for one morph target, the atomic's own
    // otherwise.
    u32 word = RpGeometry::numMorphTargets.get(c, g) == 1 ? g + (u32)ps2allGeometryCacheOffset.get(c)
                                                          : atomic + (u32)ps2allAtomicCacheOffset.get(c);
    ret(c, ensure_cache(c, addr_of::_rxWorldDeviceAtomicAlwaysCallBack, word, h) ? 1u : 0u);
}

GAME_FUNC(_rxWorldDeviceSectorAlwaysCallBack, 0x1AB520, 104) {
    enter(c, 0x1AB520);
    u32 sector = arg(c, 0);
    u32 h = RpWorldSector::mesh.get(c, sector);
    if (h == 0) return ret(c, 1u);
    ret(c, ensure_cache(c, addr_of::_rxWorldDeviceSectorAlwaysCallBack, sector + (u32)ps2allSectorCacheOffset.get(c), h)
               ? 1u
               : 0u);
}

// The skin plug-in: its engine plug-in (the skin free list and the bone
// matrix cache), the geometry extension that holds a geometry's skin, the
// atomic extension that holds the hierarchy driving it, and the accessors.
#include "game/main/rw/skin/rpskin.h"

using K = RpSkin;

// The skin's address sits in the geometry's extension word, whose offset RpSkinPluginAttach
// stores; it means nothing before that. Zero means the geometry has no skin.
u32 rpskin_geometry_skin(EeCtx* c, u32 geometry) { return ld<u32>(c, geometry + (u32)SkinGeometryOffset.get(c)); }

GAME_FUNC(RpSkinPluginAttach, 0x186C48, 248) {
    enter(c, 0x186C48);
    // The engine plug-in asks for 0 bytes of its own: it is registered for its open and close
    // callbacks.
    SkinEngineOffset.set(c, call<s32>(c, addr_of::RpSkinPluginAttach, addr_of::RwEngineRegisterPlugin, 0u,
                                      (u32)RPSKIN_PLUGIN, addr_of::_rpSkinPluginOpen, addr_of::_rpSkinPluginClose));
    // Four bytes in each atomic hold the address of its hierarchy. The stream callbacks below are
    // tied to this registration by the same plug-in id.
    SkinAtomicOffset.set(
        c, call<s32>(c, addr_of::RpSkinPluginAttach, addr_of::RpAtomicRegisterPlugin, 4u, (u32)RPSKIN_PLUGIN,
                     addr_of::_rpSkinAtomicConstructor, addr_of::_rpSkinAtomicDestructor, addr_of::_rpSkinAtomicCopy));
    call(c, addr_of::RpSkinPluginAttach, addr_of::RpAtomicRegisterPluginStream, (u32)RPSKIN_PLUGIN,
         addr_of::_rpSkinAtomicStreamReadCB, addr_of::_rpSkinAtomicStreamWriteCB, addr_of::_rpSkinAtomicStreamSizeCB);
    call(c, addr_of::RpSkinPluginAttach, addr_of::RpAtomicSetStreamAlwaysCallBack, (u32)RPSKIN_PLUGIN,
         addr_of::_rpSkinAtomicAlwaysCB);
    call(c, addr_of::RpSkinPluginAttach, addr_of::RpAtomicSetStreamRightsCallBack, (u32)RPSKIN_PLUGIN,
         addr_of::_rpSkinAtomicRightsCB);
    SkinGeometryOffset.set(c, call<s32>(c, addr_of::RpSkinPluginAttach, addr_of::RpGeometryRegisterPlugin, 4u,
                                        (u32)RPSKIN_PLUGIN, addr_of::_rpSkinGeometryConstructor,
                                        addr_of::_rpSkinGeometryDestructor, addr_of::_rpSkinGeometryCopy));
    call(c, addr_of::RpSkinPluginAttach, addr_of::RpGeometryRegisterPluginStream, (u32)RPSKIN_PLUGIN,
         addr_of::_rpSkinGeometryStreamReadCB, addr_of::_rpSkinGeometryStreamWriteCB,
         addr_of::_rpSkinGeometryStreamSizeCB);
    ret(c, 1);
}

// The values are read when the first open creates the free list, so a later call has no effect
// until the plug-in is closed and opened again.
GAME_FUNC(RpSkinSetFreeListCreateParams, 0x186D40, 12) {
    enter(c, 0x186D40);
    SkinFreeListBlockEntries.set(c, arg<s32>(c, 0));
    SkinFreeListPreallocBlocks.set(c, arg<s32>(c, 1));
}

GAME_FUNC(_rpSkinPluginOpen, 0x186FA0, 236) {
    enter(c, 0x186FA0);
    u32 instance = arg(c, 0);
    // Only the first open builds the shared resources; further opens just raise the count.
    if (SkinOpenCount.get(c) == 0) {
        u32 flags = 1;
        // An offset of -1 means that plug-in is not registered. Flags start at 1, the first
        // plug-in makes them 3 and the second adds 4, so both together give 7 and the second alone
        // 5.
        if (call<s32>(c, addr_of::_rpSkinPluginOpen, addr_of::RwEngineGetPluginOffset, 0x120u) != -1) flags = 3;
        if (call<s32>(c, addr_of::_rpSkinPluginOpen, addr_of::RwEngineGetPluginOffset, 0x12Eu) != -1) flags |= 4;
        call(c, addr_of::_rpSkinPluginOpen, _rpSkinPipelinesCreate, flags);
        u32 list = call<u32>(c, addr_of::_rpSkinPluginOpen, addr_of::RwFreeListCreateAndPreallocateSpace, RPSKIN_SIZE,
                             SkinFreeListBlockEntries.get(c), 4u, SkinFreeListPreallocBlocks.get(c), SkinFreeListRecord,
                             RPSKIN_FREELIST_HINT);
        SkinFreeList.set(c, list);
        // Without the free list or the cache the plug-in cannot work: the
        // open fails rather than handing out skins from nowhere.
        if (!list) return ret(c, 0);
        u32 block = rtanim_alloc(c, addr_of::_rpSkinPluginOpen, RPSKIN_MATRIX_CACHE_BYTES, RPSKIN_FREELIST_HINT);
        SkinMatrixCacheBlock.set(c, block);
        if (!block) {
            // Undoes the first allocation and clears its address, so a failed open leaves no free
            // list behind.
            call(c, addr_of::_rpSkinPluginOpen, addr_of::RwFreeListDestroy, list);
            SkinFreeList.set(c, 0);
            return ret(c, 0);
        }
        call(c, addr_of::_rpSkinPluginOpen, addr_of::memset, block, 0u, RPSKIN_MATRIX_CACHE_BYTES);
        // Rounds up to a multiple of 16: 0x1008 becomes 0x1010, and an aligned address stays as it
        // is. The original address is kept apart because that is the one to free.
        SkinMatrixCache.set(c, (block + 15) & ~15u);
    }
    // Reached only on success, so a failed open is not counted.
    SkinOpenCount.set(c, SkinOpenCount.get(c) + 1);
    ret(c, instance);
}

GAME_FUNC(_rpSkinPluginClose, 0x187090, 108) {
    enter(c, 0x187090);
    u32 instance = arg(c, 0);
    s32 n = SkinOpenCount.get(c) - 1;
    SkinOpenCount.set(c, n);
    // The last close releases what the first open built. Skins must be destroyed before this,
    // since RpSkinDestroy gives them back to the free list.
    if (n == 0) {
        call(c, addr_of::_rpSkinPluginClose, _rpSkinPipelinesDestroy);
        if (u32 list = SkinFreeList.get(c)) call(c, addr_of::_rpSkinPluginClose, addr_of::RwFreeListDestroy, list);
        SkinFreeList.set(c, 0);
        if (u32 block = SkinMatrixCacheBlock.get(c)) rtanim_free(c, addr_of::_rpSkinPluginClose, block);
        SkinMatrixCacheBlock.set(c, 0);
    }
    ret(c, instance);
}

GAME_FUNC(_rpSkinGeometryConstructor, 0x187100, 24) {
    enter(c, 0x187100);
    u32 g = arg(c, 0);
    st<u32>(c, g + (u32)SkinGeometryOffset.get(c), 0);
    ret(c, g);
}

GAME_FUNC(_rpSkinGeometryDestructor, 0x187118, 108) {
    enter(c, 0x187118);
    u32 g = arg(c, 0);
    if (u32 skin = rpskin_geometry_skin(c, g)) {
        // Runs while the skin is still attached, because it is given only the geometry.
        // RpSkinDestroy then returns 0, which clears the extension word.
        call(c, addr_of::_rpSkinGeometryDestructor, _rpSkinDeinitialize, g);
        st<u32>(c, g + (u32)SkinGeometryOffset.get(c),
                call<u32>(c, addr_of::_rpSkinGeometryDestructor, RpSkinDestroy, skin));
    }
    ret(c, g);
}

// The skin is not carried over to the copy. A geometry destroys the skin it holds, so two
// geometries with the same skin would free it twice.
GAME_FUNC(_rpSkinGeometryCopy, 0x187188, 8) {
    enter(c, 0x187188);
    ret(c, arg(c, 0));
}

GAME_FUNC(_rpSkinAtomicConstructor, 0x187190, 24) {
    enter(c, 0x187190);
    u32 a = arg(c, 0);
    st<u32>(c, a + (u32)SkinAtomicOffset.get(c), 0);
    ret(c, a);
}

// Drops the reference only; the hierarchy does not belong to the atomic and is not freed.
GAME_FUNC(_rpSkinAtomicDestructor, 0x1871A8, 32) {
    enter(c, 0x1871A8);
    u32 a = arg(c, 0);
    u32 word = a + (u32)SkinAtomicOffset.get(c);
    if (ld<u32>(c, word) != 0) st<u32>(c, word, 0);
    ret(c, a);
}

GAME_FUNC(_rpSkinAtomicCopy, 0x1871C8, 32) {
    enter(c, 0x1871C8);
    u32 dst = arg(c, 0), src = arg(c, 1);
    u32 off = (u32)SkinAtomicOffset.get(c);
    // Both atomics now refer to the same hierarchy, which works because neither frees it.
    st<u32>(c, dst + off, ld<u32>(c, src + off));
    ret(c, dst);
}

GAME_FUNC(_rpSkinAtomicStreamWriteCB, 0x1873E8, 8) {
    enter(c, 0x1873E8);
    ret(c, arg(c, 0));
}

// Zero bytes, in step with the write callback, which writes nothing.
GAME_FUNC(_rpSkinAtomicStreamSizeCB, 0x1873F0, 8) {
    enter(c, 0x1873F0);
    ret(c, 0);
}

GAME_FUNC(RpSkinAtomicSetHAnimHierarchy, 0x186D50, 24) {
    enter(c, 0x186D50);
    u32 a = arg(c, 0);
    st<u32>(c, a + (u32)SkinAtomicOffset.get(c), arg(c, 1));
    ret(c, a);
}

GAME_FUNC(RpSkinAtomicGetHAnimHierarchy, 0x186D68, 20) {
    enter(c, 0x186D68);
    ret(c, ld<u32>(c, arg(c, 0) + (u32)SkinAtomicOffset.get(c)));
}

GAME_FUNC(RpSkinGeometrySetSkin, 0x186D80, 136) {
    enter(c, 0x186D80);
    u32 g = arg(c, 0), skin = arg(c, 1);
    u32 old = rpskin_geometry_skin(c, g);
    // Setting the same skin again must not tear it down and build it up a second time.
    if (old == skin) return ret(c, g);
    // Must come before the word is overwritten, while the old skin can still be found through the
    // geometry. The old skin is detached but not destroyed, so the caller has to keep track of it.
    if (old) call(c, addr_of::RpSkinGeometrySetSkin, _rpSkinDeinitialize, g);
    st<u32>(c, g + (u32)SkinGeometryOffset.get(c), skin);
    // Must come after the store, because the initialiser receives the geometry and not the skin.
    if (skin) call(c, addr_of::RpSkinGeometrySetSkin, _rpSkinInitialize, g);
    ret(c, g);
}

GAME_FUNC(RpSkinGeometryGetSkin, 0x186E08, 20) {
    enter(c, 0x186E08);
    ret(c, rpskin_geometry_skin(c, arg(c, 0)));
}

// Needs a skin that is not null, since its fields are read at once. The record itself is released
// last because the earlier steps still use it, and the 0 returned lets a caller clear its
// reference.
GAME_FUNC(RpSkinDestroy, 0x186E50, 104) {
    enter(c, 0x186E50);
    u32 skin = arg(c, 0);
    if (u32 block = K::unaligned.get(c, skin)) rtanim_free(c, addr_of::RpSkinDestroy, block);
    call(c, addr_of::RpSkinDestroy, _rpSkinSplitDataDestroy, skin);
    call(c, addr_of::RpSkinDestroy, rwFreeListFreeFn.get(c), SkinFreeList.get(c), skin);
    ret(c, 0);
}

GAME_FUNC(RpSkinGetNumBones, 0x186EB8, 8) {
    enter(c, 0x186EB8);
    ret(c, K::numBones.get(c, arg(c, 0)));
}
// This and the next two accessors return the address held in the skin, not a copy, so it must not
// be used after the skin is destroyed.
GAME_FUNC(RpSkinGetVertexBoneWeights, 0x186EC0, 8) {
    enter(c, 0x186EC0);
    ret(c, K::vertexBoneWeights.get(c, arg(c, 0)));
}
GAME_FUNC(RpSkinGetVertexBoneIndices, 0x186EC8, 8) {
    enter(c, 0x186EC8);
    ret(c, K::vertexBoneIndices.get(c, arg(c, 0)));
}
GAME_FUNC(RpSkinGetSkinToBoneMatrices, 0x186ED0, 8) {
    enter(c, 0x186ED0);
    ret(c, K::skinToBoneMatrices.get(c, arg(c, 0)));
}
// A skin counts as split when its mesh count is not zero; the answer is reduced to 1 or 0.
GAME_FUNC(RpSkinIsSplit, 0x186ED8, 12) {
    enter(c, 0x186ED8);
    ret(c, K::numMeshes.get(c, arg(c, 0)) != 0 ? 1 : 0);
}
// The address rounded up to 16 bytes, set by the first successful open. It must not be passed to
// the free function.
GAME_FUNC(_rpSkinGetAlignedMatrixCache, 0x186F90, 12) {
    enter(c, 0x186F90);
    ret(c, SkinMatrixCache.get(c));
}
// Does no work and hands the geometry back; the setter and the geometry destructor still call it
// before a skin is detached.
GAME_FUNC(_rpSkinDeinitialize, 0x1879B8, 8) {
    enter(c, 0x1879B8);
    ret(c, arg(c, 0));
}

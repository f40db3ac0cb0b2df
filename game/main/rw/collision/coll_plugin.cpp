// The collision plugin's attachment, its extension data on the engine,
// atomics, world sectors and geometries, the collision tree block and the
// small query, set and destroy functions.
#include "game/guest_memory.h"
#include "game/main/rw/collision/rpcollision.h"
#include "game/main/rw/core/rwcore.h"


namespace {}

// Raises the error under the collision plugin's ID and does nothing else, so a caller must still
// clean up and return its own failure value.
void coll_error(EeCtx* c, u32 at, u32 code, u32 arg) { rw_raise_for(c, at, rpCOLLISION_PLUGIN_ID, code, arg); }

// Builds a tree as one block: a 40-byte header, the splits on a 16-byte boundary, then the
// optional map. It fills in only the header, so the caller must write the splits and map entries
// before the tree is used. A failed allocation raises an error and gives 0.
u32 coll_tree_alloc(EeCtx* c, u32 at, u32 numPolygons, u32 numSplits, u32 bbox, u32 flags) {
    // Cut to 16 bits before the size is computed, so that the size agrees with the counts stored
    // in the header: 0x10002 polygons count as 2 in both.
    numPolygons &= 0xFFFF;
    numSplits &= 0xFFFF;
    // 55 is the 40-byte header plus up to 15 bytes lost when the splits are aligned. The extra
    // byte added for a map covers rounding its start to an even address.
    u32 size = numSplits ? 16 * numSplits + 55 : 40;
    if (flags & rpCOLLTREE_MAP) size += 2 * numPolygons + 1;
    u32 tree = call<u32>(c, at, rwAllocFn.get(c), size, rpCOLLISION_TREE_HINT);
    if (!tree) {
        coll_error(c, at, 0x80000013u, size);
        return 0;
    }
    RpCollTree::flags.set(c, tree, flags);
    RpCollTree::numPolygons.set(c, tree, (u16)numPolygons);
    RpCollTree::numSplits.set(c, tree, (u16)numSplits);
    // Six words: the upper corner of the box, then the lower one, the order in which the stream
    // code also reads and writes them.
    copy_words(c, tree + 4, bbox, 24);
    // Rounds tree + 40 up to a multiple of 16. With 3 splits and a tree at 0x1000, the splits
    // start at 0x1030 and end at 0x1060, where the map begins.
    u32 splits = numSplits ? (tree + 55) & ~15u : 0;
    u32 end = numSplits ? splits + 16 * numSplits : tree + 40;
    RpCollTree::splits.set(c, tree, splits);
    // A zero map means that the leaves' positions are themselves polygon numbers, with no table
    // between.
    RpCollTree::map.set(c, tree, (flags & rpCOLLTREE_MAP) ? (end + 1) & ~1u : 0);
    return tree;
}

// Squared distance from a point to a box, 0 inside it. Each axis gives the gap to the nearer face:
// for a box from 0 to 2 on each axis and the point (3, 1, -2), the gaps are 1, 0 and 2, so the
// result is 5.
float coll_point_box_dist2(EeCtx* c, const float p[3], u32 sup, u32 inf) {
    float e[3];
    for (u32 i = 0; i < 3; i++) {
        float m = ld<float>(c, inf + 4 * i), M = ld<float>(c, sup + 4 * i);
        e[i] = m > p[i] ? fpu_sub(m, p[i]) : M < p[i] ? fpu_sub(p[i], M) : 0.0f;
    }
    return fpu_add(fpu_add(fpu_mul(e[0], e[0]), fpu_mul(e[1], e[1])), fpu_mul(e[2], e[2]));
}

// ---- Trees ---------------------------------------------------------------------------

GAME_FUNC(_rpCollTreeCreate, 0x13CE00, 344) {
    enter(c, 0x13CE00);
    u32 np = arg<u16>(c, 0), ns = arg<u16>(c, 1), bbox = arg(c, 2), flags = arg(c, 3);
    ret(c, coll_tree_alloc(c, addr_of::_rpCollTreeCreate, np, ns, bbox, flags));
}

// One free is enough because the splits and map lie inside the tree's own block. The slot that
// pointed to the tree is not touched, so whoever owns it must clear it.
GAME_FUNC(_rpCollTreeDestroy, 0x13CF58, 36) {
    enter(c, 0x13CF58);
    u32 tree = arg(c, 0);
    call(c, addr_of::_rpCollTreeDestroy, rwFreeFn.get(c), tree);
}

// ---- Plugin callbacks ------------------------------------------------------------------

GAME_FUNC(_rpCollisionOpen, 0x13C250, 40) {
    enter(c, 0x13C250);
    u32 obj = arg(c, 0);
    // Uses the offset that RpCollisionPluginAttach stores, so it must not run before that
    // registration has returned.
    st<u32>(c, RW_ENGINE + (u32)rpCollisionEngineOffset.get(c), 0);
    ret(c, obj);
}

GAME_FUNC(_rpCollisionClose, 0x13C278, 20) {
    enter(c, 0x13C278);
    ret(c, arg(c, 0));
}

GAME_FUNC(_rpCollisionAtomicConstructor, 0x13C518, 20) {
    enter(c, 0x13C518);
    u32 atomic = arg(c, 0);
    st<u32>(c, atomic + (u32)rpCollisionAtomicOffset.get(c), 0);
    ret(c, atomic);
}

// Shared by world sectors and geometries, which is why the offset comes as an argument instead of
// from one global. Zero means "no tree" to the destructor, the queries and the stream code.
GAME_FUNC(_rpCollisionDataConstructor, 0x13C2D8, 16) {
    enter(c, 0x13C2D8);
    u32 obj = arg(c, 0), off = arg(c, 1);
    st<u32>(c, obj + off, 0);
    ret(c, obj);
}

GAME_FUNC(_rpCollisionDataDestructor, 0x13C290, 72) {
    enter(c, 0x13C290);
    u32 obj = arg(c, 0), off = arg(c, 1);
    if (u32 tree = ld<u32>(c, obj + off)) {
        call(c, addr_of::_rpCollisionDataDestructor, _rpCollTreeDestroy, tree);
        // Cleared so that a later destroy or query does not follow a pointer to freed memory.
        st<u32>(c, obj + off, 0);
    }
    ret(c, obj);
}

// ---- Attachment ------------------------------------------------------------------------

GAME_FUNC(RpCollisionPluginAttach, 0x13BFC0, 296) {
    // Registers in order and returns 0 at the first failure; registrations already made are not
    // undone. Each offset is stored before it is tested, so a failed one stays in its global.
    enter(c, 0x13BFC0);
    s32 r = call<s32>(c, addr_of::RpCollisionPluginAttach, addr_of::RwEngineRegisterPlugin, 4, rpCOLLISION_PLUGIN_ID,
                      addr_of::_rpCollisionOpen, addr_of::_rpCollisionClose);
    rpCollisionEngineOffset.set(c, r);
    // For the engine and atomic an offset of 0 also counts as failure, while the sector and
    // geometry registrations below fail only on a negative result.
    if (r <= 0) return ret(c, 0);
    r = call<s32>(c, addr_of::RpCollisionPluginAttach, addr_of::RpAtomicRegisterPlugin, 4, rpCOLLISION_PLUGIN_ID,
                  addr_of::_rpCollisionAtomicConstructor, 0u, 0u);
    rpCollisionAtomicOffset.set(c, r);
    if (r <= 0) return ret(c, 0);
    r = call<s32>(c, addr_of::RpCollisionPluginAttach, addr_of::RpWorldSectorRegisterPlugin, 4, rpCOLLISION_PLUGIN_ID,
                  addr_of::_rpCollisionDataConstructor, addr_of::_rpCollisionDataDestructor, 0u);
    rpCollisionSectorOffset.set(c, r);
    if (r < 0) return ret(c, 0);
    r = call<s32>(c, addr_of::RpCollisionPluginAttach, addr_of::RpWorldSectorRegisterPluginStream,
                  rpCOLLISION_PLUGIN_ID, addr_of::_rpCollisionDataStreamRead, addr_of::_rpCollisionDataStreamWrite,
                  addr_of::_rpCollisionDataStreamGetSize);
    if (r < 0) return ret(c, 0);
    r = call<s32>(c, addr_of::RpCollisionPluginAttach, addr_of::RpGeometryRegisterPlugin, 4, rpCOLLISION_PLUGIN_ID,
                  addr_of::_rpCollisionDataConstructor, addr_of::_rpCollisionDataDestructor, 0u);
    rpCollisionGeometryOffset.set(c, r);
    if (r < 0) return ret(c, 0);
    r = call<s32>(c, addr_of::RpCollisionPluginAttach, addr_of::RpGeometryRegisterPluginStream, rpCOLLISION_PLUGIN_ID,
                  addr_of::_rpCollisionDataStreamRead, addr_of::_rpCollisionDataStreamWrite,
                  addr_of::_rpCollisionDataStreamGetSize);
    ret(c, r < 0 ? 0 : 1);
}

// ---- Sectors, geometries and worlds --------------------------------------------------

GAME_FUNC(RpCollisionWorldSectorQueryData, 0x13C1A0, 20) {
    enter(c, 0x13C1A0);
    u32 sector = arg(c, 0);
    ret(c, ld<u32>(c, coll_sector_tree_slot(c, sector)) ? 1 : 0);
}

// Overwrites the slot without freeing what it held, so an old tree has to be destroyed first or it
// leaks. The sector owns the new tree from here on.
GAME_FUNC(_rpCollisionWorldSectorSetCollTree, 0x13C1B8, 20) {
    enter(c, 0x13C1B8);
    u32 sector = arg(c, 0), tree = arg(c, 1);
    st<u32>(c, coll_sector_tree_slot(c, sector), tree);
    ret(c, sector);
}

// May be called again on the same sector: the cleared slot makes the second call do nothing.
GAME_FUNC(RpCollisionWorldSectorDestroyData, 0x13C150, 76) {
    enter(c, 0x13C150);
    u32 sector = arg(c, 0);
    u32 slot = coll_sector_tree_slot(c, sector);
    if (u32 tree = ld<u32>(c, slot)) {
        call(c, addr_of::RpCollisionWorldSectorDestroyData, _rpCollTreeDestroy, tree);
        st<u32>(c, slot, 0);
    }
    ret(c, sector);
}

GAME_FUNC(RpCollisionGeometryQueryData, 0x13C220, 20) {
    enter(c, 0x13C220);
    u32 geometry = arg(c, 0);
    ret(c, ld<u32>(c, coll_geometry_tree_slot(c, geometry)) ? 1 : 0);
}

// As for sectors, a tree already in the slot is replaced, not freed.
GAME_FUNC(_rpCollisionGeometrySetCollTree, 0x13C238, 20) {
    enter(c, 0x13C238);
    u32 geometry = arg(c, 0), tree = arg(c, 1);
    st<u32>(c, coll_geometry_tree_slot(c, geometry), tree);
    ret(c, geometry);
}

GAME_FUNC(RpCollisionGeometryDestroyData, 0x13C1D0, 76) {
    enter(c, 0x13C1D0);
    u32 geometry = arg(c, 0);
    u32 slot = coll_geometry_tree_slot(c, geometry);
    if (u32 tree = ld<u32>(c, slot)) {
        call(c, addr_of::RpCollisionGeometryDestroyData, _rpCollTreeDestroy, tree);
        st<u32>(c, slot, 0);
    }
    ret(c, geometry);
}

GAME_FUNC(_rpCollisionWorldSectorQueryCB, 0x13C588, 48) {
    enter(c, 0x13C588);
    u32 sector = arg(c, 0), data = arg(c, 1);
    if (RpWorldSector::numTriangles.get(c, sector) != 0 && ld<u32>(c, coll_sector_tree_slot(c, sector))) {
        // One sector with a tree settles the answer, and returning 0 ends the walk over the
        // sectors. A sector without triangles never counts, whatever its slot holds.
        st<s32>(c, data, 1);
        return ret(c, 0);
    }
    ret(c, sector);
}

GAME_FUNC(_rpCollisionWorldSectorDestroyCB, 0x13C530, 84) {
    enter(c, 0x13C530);
    u32 sector = arg(c, 0);
    u32 slot = coll_sector_tree_slot(c, sector);
    if (RpWorldSector::numTriangles.get(c, sector) != 0)
        if (u32 tree = ld<u32>(c, slot)) {
            call(c, addr_of::_rpCollisionWorldSectorDestroyCB, _rpCollTreeDestroy, tree);
            st<u32>(c, slot, 0);
        }
    // Returned whether or not a tree was freed, so that the walk goes on to the next sector.
    ret(c, sector);
}

GAME_FUNC(RpCollisionWorldQueryData, 0x13C0E8, 44) {
    enter(c, 0x13C0E8);
    u32 world = arg(c, 0);
    GuestFrame f(c, 4);
    // The callback only ever writes 1, so the word must start at 0. It lives in a guest frame
    // because the callback receives it as a guest address.
    st<s32>(c, f.addr(0), 0);
    call(c, addr_of::RpCollisionWorldQueryData, addr_of::RpWorldForAllWorldSectors, world,
         addr_of::_rpCollisionWorldSectorQueryCB, f.addr(0));
    ret(c, ld<s32>(c, f.addr(0)));
}

GAME_FUNC(RpCollisionWorldDestroyData, 0x13C118, 52) {
    enter(c, 0x13C118);
    u32 world = arg(c, 0);
    call(c, addr_of::RpCollisionWorldDestroyData, addr_of::RpWorldForAllWorldSectors, world,
         addr_of::_rpCollisionWorldSectorDestroyCB, 0u);
    ret(c, world);
}

// Collision build parameters and the build of every world sector's tree.
#include "game/main/rw/collision/rpcollision.h"
#include "game/main/rw/core/rwcore.h"


GAME_FUNC(RpCollisionBuildParamInitDefaults, 0x25F778, 20) {
    enter(c, 0x25F778);
    u32 p = arg(c, 0);
    RpCollisionBuildParam::flags.set(c, p, 0);
    RpCollisionBuildParam::sortCallBack.set(c, p, 0);
    RpCollisionBuildParam::sortData.set(c, p, 0);
    ret(c, p);
}

// The sector callback at 0x25F7D8 gets the record {parameters, failure
// flag} and sets the flag when a sector's build fails.
GAME_FUNC(RpCollisionWorldBuildData, 0x25F790, 68) {
    enter(c, 0x25F790);
    u32 world = arg(c, 0), param = arg(c, 1);
    GuestFrame f(c, 8);
    st<u32>(c, f.addr(0), param);
    st<s32>(c, f.addr(4), 0);
    call(c, addr_of::RpCollisionWorldBuildData, addr_of::RpWorldForAllWorldSectors, world,
         addr_of::_rpCollisionWorldSectorBuildCB, f.addr(0));
    ret(c, ld<s32>(c, f.addr(4)) ? 0u : world);
}

namespace {

// Builds a tree over the arrays and, in sort mode, puts the triangles into
// tree order and tells the sort callback; then the new tree replaces the
// object's old one. A failed build leaves the object as it was.
u32 build_data(EeCtx* c, u32 at, u32 obj, u32 params, u32 nv, u32 verts, u32 nt, u32 tris, u32 treeSlot,
               void (*setTree)(EeCtx*)) {
    GuestFrame f(c, 12);
    if (!params) params = call<u32>(c, at, RpCollisionBuildParamInitDefaults, f.addr(0));
    u32 tree;
    if (!(RpCollisionBuildParam::flags.get(c, params) & rpCOLLISIONBUILD_SORTTRIANGLES)) {
        tree = call<u32>(c, at, _rpCollTreeBuild, nv, verts, nt, tris, 0u);
    } else {
        // Refused inputs fail here too, before the sort buffer is allocated.
        if (!coll_build_inputs_ok(c, nv, nt, tris)) return 0;
        u32 size = nt * 10;
        u32 buffer = call<u32>(c, at, rwAllocFn.get(c), size, RP_COLL_BUILD_HINT);
        if (!buffer) {
            coll_error(c, at, 0x80000013u, size);
            return 0;
        }
        u32 copy = buffer + 2 * nt;
        call(c, at, addr_of::memcpy, copy, tris, 8 * nt);
        tree = call<u32>(c, at, _rpCollTreeBuild, nv, verts, nt, tris, buffer);
        if (tree) {
            // The copy is only 2-byte aligned when the count is odd.
            for (u32 i = 0; i < nt; i++) {
                u32 from = copy + 8u * ld<u16>(c, buffer + 2 * i);
                for (u32 k = 0; k < 8; k += 2) st<u16>(c, tris + 8 * i + k, ld<u16>(c, from + k));
                preempt(c);
            }
            u32 cb = RpCollisionBuildParam::sortCallBack.get(c, params);
            if (cb) call(c, at, cb, obj, tree, buffer, RpCollisionBuildParam::sortData.get(c, params));
        }
        call(c, at, rwFreeFn.get(c), buffer);
    }
    if (!tree) return 0;
    u32 old = ld<u32>(c, treeSlot);
    if (old) call(c, at, addr_of::_rpCollTreeDestroy, old);
    call(c, at, setTree, obj, tree);
    return obj;
}

}  // namespace

// (geometry, params) -> the geometry with a new tree over morph target 0,
// or 0.
void RpCollisionGeometryBuildData(EeCtx* c) {
    u32 g = arg(c, 0), params = arg(c, 1);
    u32 nt = (u32)RpGeometry::numTriangles.get(c, g), nv = ld<u32>(c, g + 20);
    u32 tris = RpGeometry::triangles.get(c, g);
    u32 verts = RpMorphTarget::verts.get(c, RpGeometry::morphTarget.get(c, g));
    ret(c, build_data(c, 0, g, params, nv, verts, nt, tris, coll_geometry_tree_slot(c, g),
                      _rpCollisionGeometrySetCollTree));
}

// (sector, params) -> the sector; a sector without triangles keeps its tree.
void RpCollisionWorldSectorBuildData(EeCtx* c) {
    u32 s = arg(c, 0), params = arg(c, 1);
    u32 nt = RpWorldSector::numTriangles.get(c, s), tris = RpWorldSector::triangles.get(c, s);
    if (nt == 0 || tris == 0) return ret(c, s);
    u32 nv = ld<u16>(c, s + 130), verts = RpWorldSector::vertices.get(c, s);
    ret(c, build_data(c, 0, s, params, nv, verts, nt, tris, coll_sector_tree_slot(c, s),
                      _rpCollisionWorldSectorSetCollTree));
}

// (sector, walk record {params, failed}) -> the sector, or 0 to stop the walk.
GAME_FUNC(_rpCollisionWorldSectorBuildCB, 0x25F7D8, 88) {
    enter(c, 0x25F7D8);
    u32 s = arg(c, 0), walk = arg(c, 1);
    if (RpWorldSector::numTriangles.get(c, s) == 0) return ret(c, s);
    if (!call<u32>(c, addr_of::_rpCollisionWorldSectorBuildCB, RpCollisionWorldSectorBuildData, s, ld<u32>(c, walk))) {
        st<s32>(c, walk + 4, 1);
        return ret(c, 0);
    }
    ret(c, s);
}

// Mesh headers and build meshes: the one-block header of a geometry's or a
// sector's meshes with their index arrays, the mesh module's serial counter
// and primitive tables, and the growable triangle list that the tri-list
// and tri-strip generators turn into a header.
#include "game/main/rw/geometry/rpgeometry.h"

using H = RpMeshHeader;
using B = RpBuildMesh;
using BT = RpBuildMeshTriangle;
using G = rpMeshGlobals;

// The caller's size has to cover header, mesh records and indices, since they share one block. No
// field is set here, and a failed allocation comes back as 0.
GAME_FUNC(_rpMeshHeaderCreate, 0x1946F0, SIZE_UNKNOWN) {
    enter(c, 0x1946F0);
    ret(c, rp_alloc(c, addr_of::_rpMeshHeaderCreate, arg(c, 0), 0x30502u));
}

// Frees without looking at the content, so the shared empty header must not be passed here;
// _rpMeshDestroy makes that test.
GAME_FUNC(_rpMeshHeaderDestroy, 0x1946C8, SIZE_UNKNOWN) {
    enter(c, 0x1946C8);
    rp_free(c, addr_of::_rpMeshHeaderDestroy, arg(c, 0));
}

// A header whose four head words are zero is left alone: that keeps the
// shared empty header from being freed.
GAME_FUNC(_rpMeshDestroy, 0x194408, SIZE_UNKNOWN) {
    enter(c, 0x194408);
    u32 h = arg(c, 0);
    // The OR is zero only if all four words are, so one nonzero word is enough to have the block
    // freed.
    if (ld<u32>(c, h) | ld<u32>(c, h + 4) | ld<u32>(c, h + 8) | ld<u32>(c, h + 12))
        rp_free(c, addr_of::_rpMeshDestroy, h);
    ret(c, 1);
}

GAME_FUNC(_rpMeshHeaderForAllMeshes, 0x1945C8, SIZE_UNKNOWN) {
    enter(c, 0x1945C8);
    u32 h = arg(c, 0), cb = arg(c, 1), data = arg(c, 2);
    // firstMeshOffset counts bytes from the end of the header. The headers built by _rpMeshRead
    // and _rpTriListMeshGenerate set it to 0.
    u32 mesh = h + RP_MESH_HEADER_SIZE + H::firstMeshOffset.get(c, h);
    // The count is read once, before the first callback, so a callback that changes it does not
    // alter this walk.
    for (u32 i = 0, n = H::numMeshes.get(c, h); i < n; i++, mesh += RP_MESH_SIZE) {
        // A callback returning 0 ends the walk early, yet the header is still returned, so the
        // caller cannot tell from the result.
        if (call<u32>(c, addr_of::_rpMeshHeaderForAllMeshes, cb, mesh, h, data) == 0) break;
        preempt(c);
    }
    ret(c, h);
}

// Hands out the current number and then advances the counter. It wraps from 0xFFFF to 0, and the
// result is sign-extended: 0x8000 comes back as -32768.
GAME_FUNC(_rpMeshGetNextSerialNumber, 0x194278, SIZE_UNKNOWN) {
    enter(c, 0x194278);
    u32 g = rp_mesh_globals(c);
    u16 n = G::nextSerialNum.get(c, g);
    G::nextSerialNum.set(c, g, (u16)(n + 1));
    ret(c, (s32)(s16)n);
}

GAME_FUNC(_rpMeshOpen, 0x193C70, SIZE_UNKNOWN) {
    enter(c, 0x193C70);
    u32 inst = arg(c, 0), off = arg(c, 1);
    rpMeshModuleOffset.set(c, off);
    // The free list is shared by all opens and created by the first. If that fails the count is
    // still zero, so a later open tries again.
    if (rpMeshModuleCount.get(c) == 0) {
        u32 fl = call<u32>(c, addr_of::_rpMeshOpen, addr_of::RwFreeListCreate, RP_BUILD_MESH_SIZE, 50u, 4u, 0x40502u);
        rpBuildMeshFreeList.set(c, fl);
        if (fl == 0) return ret(c, 0);
    }
    u32 g = inst + off;
    G::nextSerialNum.set(c, g, 1);
    // Pairs of kind and code. The kind is itself the index, so the table is sparse and indices
    // such as 3 or 5 are not written.
    const u8 kind_to_code[][2] = {{0, 3}, {1, 4}, {2, 5}, {4, 1}, {8, 2}, {16, 6}};
    for (auto& k : kind_to_code) G::meshFlagsToPrimType.set(c, g, k[0], k[1]);
    // The reverse of the pairs above, where entry i belongs to code i + 1: entry 2 holds kind 0,
    // which the first table maps to code 3.
    const u8 code_to_kind[6] = {4, 8, 0, 1, 2, 16};
    for (u32 i = 0; i < 6; i++) G::primTypeToMeshFlags.set(c, g, i, code_to_kind[i]);
    rpMeshModuleCount.set(c, rpMeshModuleCount.get(c) + 1);
    ret(c, inst);
}

GAME_FUNC(_rpMeshClose, 0x194228, SIZE_UNKNOWN) {
    enter(c, 0x194228);
    u32 inst = arg(c, 0);
    s32 n = rpMeshModuleCount.get(c) - 1;
    rpMeshModuleCount.set(c, n);
    // Only the close that brings the count to zero destroys the list; the pointer is cleared with
    // it.
    if (n == 0 && rpBuildMeshFreeList.get(c)) {
        call(c, addr_of::_rpMeshClose, addr_of::RwFreeListDestroy, rpBuildMeshFreeList.get(c));
        rpBuildMeshFreeList.set(c, 0);
    }
    ret(c, inst);
}

GAME_FUNC(_rpBuildMeshCreate, 0x1942A0, SIZE_UNKNOWN) {
    enter(c, 0x1942A0);
    u32 n = arg(c, 0);
    u32 b = call<u32>(c, addr_of::_rpBuildMeshCreate, rwFreeListAllocFn.get(c), rpBuildMeshFreeList.get(c), 0x30502u);
    if (b == 0) {
        rp_raise(c, addr_of::_rpBuildMeshCreate, 0x80000013u, RP_BUILD_MESH_SIZE);
        return ret(c, 0);
    }
    B::numTriangles.set(c, b, 0);
    // With no room asked for there is no buffer yet; _rpBuildMeshAddTriangle sees a size of 0 and
    // allocates one for the first triangle.
    if (n == 0) {
        B::triangleBufferSize.set(c, b, 0);
        B::meshTriangles.set(c, b, 0);
        return ret(c, b);
    }
    // The byte count in 64 bits: one beyond 32 bits fails as an allocation.
    u64 bytes = (u64)n * RP_BUILD_MESH_TRIANGLE_SIZE;
    // A byte count that does not fit gives 0 here, so it takes the same failure path as a refused
    // allocation.
    u32 a = bytes > 0xFFFFFFFFu ? 0 : rp_alloc(c, addr_of::_rpBuildMeshCreate, (u32)bytes, 0x1030502u);
    B::meshTriangles.set(c, b, a);
    if (a == 0) {
        // The record came from the free list and goes back there, so a failed creation leaves
        // nothing behind.
        call(c, addr_of::_rpBuildMeshCreate, rwFreeListFreeFn.get(c), rpBuildMeshFreeList.get(c), b);
        rp_raise(c, addr_of::_rpBuildMeshCreate, 0x80000013u, (u32)bytes);
        return ret(c, 0);
    }
    B::triangleBufferSize.set(c, b, n);
    ret(c, b);
}

GAME_FUNC(_rpBuildMeshAddTriangle, 0x194460, SIZE_UNKNOWN) {
    enter(c, 0x194460);
    u32 b = arg(c, 0), mat = arg(c, 1);
    u16 v0 = arg<u16>(c, 2), v1 = arg<u16>(c, 3), v2 = arg<u16>(c, 4), mi = arg<u16>(c, 5);
    u16 ti = arg<u16>(c, 6), ri = arg<u16>(c, 7), pi = arg<u16>(c, 8);
    u32 n = B::numTriangles.get(c, b);
    if (n >= B::triangleBufferSize.get(c, b)) {
        // A full buffer grows by a single triangle, so passing the expected number to
        // _rpBuildMeshCreate saves one reallocation per triangle.
        u32 bytes = (n + 1) * RP_BUILD_MESH_TRIANGLE_SIZE;
        u32 a = n == 0 ? rp_alloc(c, addr_of::_rpBuildMeshAddTriangle, bytes, 0x1030502u)
                       : rp_realloc(c, addr_of::_rpBuildMeshAddTriangle, B::meshTriangles.get(c, b), bytes, 0x1030502u);
        // Pointer, size and count are changed only after this test, so a failed growth leaves the
        // build mesh's fields as they were.
        if (a == 0) {
            rp_raise(c, addr_of::_rpBuildMeshAddTriangle, 0x80000013u, bytes);
            return ret(c, 0);
        }
        B::meshTriangles.set(c, b, a);
        B::triangleBufferSize.set(c, b, n + 1);
    }
    // The buffer address is read again here because growing may have moved it.
    u32 t = B::meshTriangles.get(c, b) + RP_BUILD_MESH_TRIANGLE_SIZE * n;
    B::numTriangles.set(c, b, n + 1);
    BT::vertIndex.set(c, t, 0, v0);
    BT::vertIndex.set(c, t, 1, v1);
    BT::vertIndex.set(c, t, 2, v2);
    BT::material.set(c, t, mat);
    BT::matIndex.set(c, t, mi);
    BT::textureIndex.set(c, t, ti);
    BT::rasterIndex.set(c, t, ri);
    BT::pipelineIndex.set(c, t, pi);
    ret(c, b);
}

GAME_FUNC(_rpBuildMeshDestroy, 0x1943A8, SIZE_UNKNOWN) {
    enter(c, 0x1943A8);
    u32 b = arg(c, 0);
    // The triangles are a separate allocation and must be freed before the record that points to
    // them is returned to the free list.
    if (u32 a = B::meshTriangles.get(c, b)) {
        rp_free(c, addr_of::_rpBuildMeshDestroy, a);
        B::meshTriangles.set(c, b, 0);
    }
    call(c, addr_of::_rpBuildMeshDestroy, rwFreeListFreeFn.get(c), rpBuildMeshFreeList.get(c), b);
    ret(c, 1);
}

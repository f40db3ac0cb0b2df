// The trivial tri-strip method, one three-index strip per triangle, and
// the slot that holds the installed tri-strip method.
#include "game/main/rw/geometry/rpgeometry.h"

using H = RpMeshHeader;
using ME = RpMesh;
using BT = RpBuildMeshTriangle;

// A header the mesh count cannot describe (more than 65535 triangles), or
// one that cannot be allocated, fails the method.
GAME_FUNC(RpBuildMeshGenerateTrivialTriStrip, 0x19CC30, SIZE_UNKNOWN) {
    enter(c, 0x19CC30);
    u32 bm = arg(c, 0);
    u32 n = RpBuildMesh::numTriangles.get(c, bm), tris = RpBuildMesh::meshTriangles.get(c, bm);
    if (n > 0xFFFF) return ret(c, 0);
    u32 size = 16 + 18 * n;
    u32 h = call<u32>(c, addr_of::RpBuildMeshGenerateTrivialTriStrip, addr_of::_rpMeshHeaderCreate, size);
    if (h == 0) {
        rp_raise(c, addr_of::RpBuildMeshGenerateTrivialTriStrip, 0x80000013u, size);
        return ret(c, 0);
    }
    H::flags.set(c, h, rpMESHHEADERTRISTRIP);
    H::numMeshes.set(c, h, (u16)n);
    H::serialNum.set(c, h, 0);
    H::totalIndicesInMesh.set(c, h, 3 * n);
    H::firstMeshOffset.set(c, h, 0);
    u32 slot = h + RP_MESH_HEADER_SIZE + RP_MESH_SIZE * n;
    for (u32 i = 0; i < n; i++, slot += 6) {
        u32 t = tris + RP_BUILD_MESH_TRIANGLE_SIZE * i, m = h + RP_MESH_HEADER_SIZE + RP_MESH_SIZE * i;
        ME::indices.set(c, m, slot);
        ME::numIndices.set(c, m, 3);
        ME::material.set(c, m, BT::material.get(c, t));
        for (u32 k = 0; k < 3; k++) st<u16>(c, slot + 2 * k, BT::vertIndex.get(c, t, k));
        preempt(c);
    }
    ret(c, h);
}

GAME_FUNC(RpMeshSetTriStripMethod, 0x19CFA8, SIZE_UNKNOWN) {
    enter(c, 0x19CFA8);
    u32 m = arg(c, 0), w = arg(c, 1);
    rpMeshTriStripMethod.set(c, m ? m : addr_of::RpBuildMeshGenerateDefaultTriStrip);
    rpMeshTriStripData.set(c, m ? w : 0);
    ret(c, 1);
}

GAME_FUNC(RpMeshGetTriStripMethod, 0x19CFE0, SIZE_UNKNOWN) {
    enter(c, 0x19CFE0);
    u32 pm = arg(c, 0), pw = arg(c, 1);
    if (pm) st<u32>(c, pm, rpMeshTriStripMethod.get(c));
    if (pw) st<u32>(c, pw, rpMeshTriStripData.get(c));
    ret(c, 1);
}

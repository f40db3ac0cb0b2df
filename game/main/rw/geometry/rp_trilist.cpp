// Tri-lists: the build-mesh triangles sorted into the engine's material
// order, one mesh of three indices per triangle for each run of one
// material, and each mesh's triangles spread so that neighbours in a pass
// share no vertex.
#include "game/main/rw/geometry/rpgeometry.h"

using BT = RpBuildMeshTriangle;
using H = RpMeshHeader;
using ME = RpMesh;

namespace {
constexpr u32 HINT = 0x10502;

// The colour's alpha is tested first: any value but 255 decides at once, whatever the texture. A
// missing material, texture or raster counts as opaque.
bool translucent(EeCtx* c, u32 m) {
    if (m == 0) return false;
    if (RpMaterial::color.get(c, m, 3) != 255) return true;
    u32 tex = RpMaterial::texture.get(c, m);
    if (tex == 0) return false;
    u32 ras = RwTexture::raster.get(c, tex);
    if (ras == 0) return false;
    // Only the low four bits take part, so a byte of 0x15 counts as 5.
    u32 fmt = ld<u8>(c, ras + 35) & 0xF;
    return fmt == 1 || fmt == 3 || fmt == 5;
}
}  // namespace

GAME_FUNC(_rpBuildMeshTriangleCompare, 0x194718, SIZE_UNKNOWN) {
    enter(c, 0x194718);
    // The sorted array holds triangle addresses and the sort passes the addresses of its slots,
    // hence two loads for each side.
    u32 a = ld<u32>(c, arg(c, 0)), b = ld<u32>(c, arg(c, 1));
    u32 ma = BT::material.get(c, a), mb = BT::material.get(c, b);
    if (ma == mb) return ret(c, 0);
    // 0x10 outweighs the other four keys together, 8 + 4 + 2 + 1 = 15, so translucent materials
    // sort behind opaque ones whatever the rest says.
    s32 ka = translucent(c, ma) ? 0x10 : 0, kb = translucent(c, mb) ? 0x10 : 0;
    const Field<u16> keys[4] = {BT::rasterIndex, BT::pipelineIndex, BT::textureIndex, BT::matIndex};
    for (u32 i = 0; i < 4; i++) {
        u16 x = keys[i].get(c, a), y = keys[i].get(c, b);
        // The weights 8, 4, 2 and 1 make an earlier key beat all later ones. If a has the larger
        // raster index and b is larger in the other three, the result is 8 - 7 = 1 and a comes
        // after b.
        s32 w = 8 >> i;
        if (x > y) ka += w;
        else if (y > x) kb += w;
    }
    ret(c, ka - kb);
}

// A triangle whose three indices are all 0xFFFF cannot be told from a used
// one of the working copy: such triangles (all alike) go to the end.
GAME_FUNC(_rpTriListMeshSeparateSharedVertices, 0x194870, SIZE_UNKNOWN) {
    enter(c, 0x194870);
    u32 mesh = arg(c, 0);
    u32 cnt = ME::numIndices.get(c, mesh), t = cnt / 3, idx = ME::indices.get(c, mesh);
    u32 m = 0;
    // The OR of all indices is never below the largest one, so it can size the bit set without a
    // comparison. Indices 40 and 5 give 45, hence two words.
    for (u32 i = 0; i < cnt; i++) m |= ld<u16>(c, idx + 2 * i);
    u32 words = m / 32 + 1;
    u32 bits = rp_alloc(c, addr_of::_rpTriListMeshSeparateSharedVertices, 4 * words, HINT);
    // Running out of memory only costs the reordering: the indices stay as they are, and the
    // nonzero result lets _rpMeshHeaderForAllMeshes go on to the next mesh.
    if (bits == 0) return ret(c, mesh);
    u32 work = rp_alloc(c, addr_of::_rpTriListMeshSeparateSharedVertices, 2 * cnt, HINT);
    if (work == 0) {
        rp_free(c, addr_of::_rpTriListMeshSeparateSharedVertices, bits);
        return ret(c, mesh);
    }
    // The new order is written over the mesh's own indices, so the triangles are read from a copy.
    call(c, addr_of::_rpTriListMeshSeparateSharedVertices, addr_of::memcpy, work, idx, 2 * cnt);
    u32 blank = 0;
    for (u32 i = 0; i < t; i++)
        if ((ld<u16>(c, work + 6 * i) & ld<u16>(c, work + 6 * i + 2) & ld<u16>(c, work + 6 * i + 4)) == 0xFFFF) blank++;
    u32 out = idx, done = 0;
    auto bit = [&](u32 v) { return (ld<u32>(c, bits + 4 * (v / 32)) >> (v % 32)) & 1; };
    auto set = [&](u32 v) { st<u32>(c, bits + 4 * (v / 32), ld<u32>(c, bits + 4 * (v / 32)) | 1u << (v % 32)); };
    // Each pass takes the triangles that share no vertex with those already taken in it. From
    // (0,1,2), (2,3,4), (5,6,7) the first pass takes the first and third, and the next pass the
    // second. The bits start clear, so every pass takes at least one triangle. Blank ones are
    // skipped, so they must count here or the loop would not end.
    while (done + blank < t) {
        for (u32 w = 0; w < words; w++) st<u32>(c, bits + 4 * w, 0u);
        for (u32 i = 0; i < t; i++) {
            u16 x = ld<u16>(c, work + 6 * i), y = ld<u16>(c, work + 6 * i + 2), z = ld<u16>(c, work + 6 * i + 4);
            if ((x & y & z) == 0xFFFF) continue;
            if (bit(x) || bit(y) || bit(z)) continue;
            st<u16>(c, out, x);
            st<u16>(c, out + 2, y);
            st<u16>(c, out + 4, z);
            out += 6;
            set(x);
            set(y);
            set(z);
            done++;
            // Marks the triangle as used, so later passes skip it.
            for (u32 k = 0; k < 3; k++) st<u16>(c, work + 6 * i + 2 * k, 0xFFFF);
        }
        preempt(c);
    }
    // Puts back the triangles that were blank from the start, which brings the output to t
    // triangles again.
    for (u32 i = 0; i < 3 * blank; i++, out += 2) st<u16>(c, out, 0xFFFF);
    rp_free(c, addr_of::_rpTriListMeshSeparateSharedVertices, work);
    rp_free(c, addr_of::_rpTriListMeshSeparateSharedVertices, bits);
    ret(c, mesh);
}

// More than 65535 runs of one material cannot be counted in the header:
// the generator fails.
GAME_FUNC(_rpTriListMeshGenerate, 0x19C660, SIZE_UNKNOWN) {
    enter(c, 0x19C660);
    u32 bm = arg(c, 0);
    u32 n = RpBuildMesh::numTriangles.get(c, bm), tris = RpBuildMesh::meshTriangles.get(c, bm);
    // An empty build mesh gets the shared header, which _rpMeshDestroy recognises and does not
    // free.
    if (n == 0) return ret(c, rpMeshEmptyHeader);
    u64 sort_bytes = 4ull * n;
    u32 sorted = sort_bytes > 0xFFFFFFFFu ? 0 : rp_alloc(c, addr_of::_rpTriListMeshGenerate, (u32)sort_bytes, HINT);
    if (sorted == 0) {
        rp_raise(c, addr_of::_rpTriListMeshGenerate, 0x80000013u, (u32)sort_bytes);
        return ret(c, 0);
    }
    // Addresses are sorted instead of triangles, so the build mesh keeps its order and stays the
    // caller's to destroy.
    for (u32 i = 0; i < n; i++) st<u32>(c, sorted + 4 * i, tris + RP_BUILD_MESH_TRIANGLE_SIZE * i);
    call(c, addr_of::_rpTriListMeshGenerate, addr_of::qsort, sorted, n, 4u, addr_of::_rpBuildMeshTriangleCompare);
    auto mat = [&](u32 i) { return BT::material.get(c, ld<u32>(c, sorted + 4 * i)); };
    // One run plus one for each change of material between neighbours: A, A, B, B, B gives 2.
    u32 r = 1;
    for (u32 i = 0; i + 1 < n; i++) r += mat(i) != mat(i + 1);
    // The index part is 6 bytes per triangle, three 16-bit indices, so 5 triangles need 30. The
    // 64-bit sum lets an oversized result be caught below.
    u64 size = 16 + 12ull * r + 6ull * n;
    u32 h = (r > 0xFFFF || size > 0xFFFFFFFFu)
                ? 0
                : call<u32>(c, addr_of::_rpTriListMeshGenerate, addr_of::_rpMeshHeaderCreate, (u32)size);
    if (h == 0) {
        rp_free(c, addr_of::_rpTriListMeshGenerate, sorted);
        rp_raise(c, addr_of::_rpTriListMeshGenerate, 0x80000013u, (u32)size);
        return ret(c, 0);
    }
    H::flags.set(c, h, 0);
    // Starts at 1 for the mesh opened before the loop and rises at each change of material. The
    // loop sees the same sorted order as the count above, so it ends at r.
    H::numMeshes.set(c, h, 1);
    u32 g = rp_mesh_globals(c);
    u16 serial = rpMeshGlobals::nextSerialNum.get(c, g);
    H::serialNum.set(c, h, serial);
    rpMeshGlobals::nextSerialNum.set(c, g, (u16)(serial + 1));
    H::totalIndicesInMesh.set(c, h, 3 * n);
    H::firstMeshOffset.set(c, h, 0);
    // Indices begin behind all r mesh records, which is why the runs had to be counted first.
    u32 mesh = h + RP_MESH_HEADER_SIZE, slot = h + RP_MESH_HEADER_SIZE + RP_MESH_SIZE * r;
    ME::indices.set(c, mesh, slot);
    ME::numIndices.set(c, mesh, 0);
    ME::material.set(c, mesh, mat(0));
    for (u32 i = 0; i < n; i++) {
        u32 t = ld<u32>(c, sorted + 4 * i);
        // A new material closes the current mesh and opens the next at the current slot. Triangles
        // of one material share a mesh only where the sort made them neighbours.
        if (BT::material.get(c, t) != ME::material.get(c, mesh)) {
            mesh += RP_MESH_SIZE;
            ME::indices.set(c, mesh, slot);
            ME::numIndices.set(c, mesh, 0);
            ME::material.set(c, mesh, BT::material.get(c, t));
            H::numMeshes.set(c, h, (u16)(H::numMeshes.get(c, h) + 1));
        }
        for (u32 k = 0; k < 3; k++, slot += 2) st<u16>(c, slot, BT::vertIndex.get(c, t, k));
        ME::numIndices.set(c, mesh, ME::numIndices.get(c, mesh) + 3);
        preempt(c);
    }
    // Comes after the loop because the reordering relies on each mesh's final index count.
    call(c, addr_of::_rpTriListMeshGenerate, addr_of::_rpMeshHeaderForAllMeshes, h,
         addr_of::_rpTriListMeshSeparateSharedVertices, 0u);
    rp_free(c, addr_of::_rpTriListMeshGenerate, sorted);
    ret(c, h);
}

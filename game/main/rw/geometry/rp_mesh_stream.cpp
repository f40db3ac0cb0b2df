// The bin-mesh data of geometries and world sectors: a mesh header with
// material indices into the owner's list and, for owners that keep their
// drawing data in the header, the vertex indices as 32-bit integers.
#include "game/main/rw/geometry/rpgeometry.h"

using H = RpMeshHeader;
using ME = RpMesh;

namespace {
// Indices per transfer. They are 16 bits wide in memory and 32 in the stream, so they pass through
// a 1024-byte buffer; 600 indices go as 256, 256 and 88.
constexpr u32 BLOCK = 256;

// Geometries and worlds that are not native carry their indices.
bool has_indices(EeCtx* c, u32 owner) {
    // Size, write and read all decide by this test. An owner that answers differently when reading
    // than when writing would put the stream out of step.
    u8 type = ld<u8>(c, owner);
    return (type == rpGEOMETRY || type == 7) && !(ld<u32>(c, owner + 8) & rpGEOMETRYNATIVE);
}
}  // namespace

// 12 bytes for the three head words, 8 for each mesh and 4 for each index. Two meshes with 30
// indices take 12 + 16 + 120 = 148 bytes, or 28 for an owner without indices.
GAME_FUNC(_rpMeshSize, 0x194658, SIZE_UNKNOWN) {
    enter(c, 0x194658);
    u32 h = arg(c, 0), owner = arg(c, 1);
    u32 size = 12 + 8 * (u32)H::numMeshes.get(c, h);
    if (has_indices(c, owner)) size += 4 * H::totalIndicesInMesh.get(c, h);
    ret(c, size);
}

GAME_FUNC(_rpMeshWrite, 0x193D50, SIZE_UNKNOWN) {
    enter(c, 0x193D50);
    u32 h = arg(c, 0), owner = arg(c, 1), s = arg(c, 2), list = arg(c, 3);
    GuestFrame f(c, 4 * BLOCK);
    u32 buf = f.addr();
    st<u32>(c, buf, H::flags.get(c, h));
    st<u32>(c, buf + 4, H::numMeshes.get(c, h));
    st<u32>(c, buf + 8, H::totalIndicesInMesh.get(c, h));
    if (call<u32>(c, addr_of::_rpMeshWrite, addr_of::RwStreamWriteInt32, s, buf, 12u) == 0) return ret(c, 0);
    bool idx = has_indices(c, owner);
    for (u32 i = 0, m = H::numMeshes.get(c, h); i < m; i++) {
        u32 mesh = h + RP_MESH_HEADER_SIZE + RP_MESH_SIZE * i;
        // A material address has no meaning in a stream, so the position in the owner's list
        // stands for it.
        s32 mi = call<s32>(c, addr_of::_rpMeshWrite, addr_of::_rpMaterialListFindMaterialIndex, list,
                           ME::material.get(c, mesh));
        u32 n = ME::numIndices.get(c, mesh);
        st<u32>(c, buf, n);
        // A material missing from the list is stored as index 0, because _rpMeshRead rejects
        // negative indices.
        st<u32>(c, buf + 4, (u32)(mi < 0 ? 0 : mi));
        if (call<u32>(c, addr_of::_rpMeshWrite, addr_of::RwStreamWriteInt32, s, buf, 8u) == 0) return ret(c, 0);
        if (!idx) continue;
        u32 src = ME::indices.get(c, mesh);
        for (u32 done = 0; done < n;) {
            u32 k = n - done < BLOCK ? n - done : BLOCK;
            // Widens each 16-bit index to a word. The buffer is free for reuse, since the mesh's
            // own two words have already been written.
            for (u32 j = 0; j < k; j++) st<u32>(c, buf + 4 * j, ld<u16>(c, src + 2 * (done + j)));
            if (call<u32>(c, addr_of::_rpMeshWrite, addr_of::RwStreamWriteInt32, s, buf, 4 * k) == 0) return ret(c, 0);
            done += k;
            preempt(c);
        }
    }
    ret(c, s);
}

// A material index beyond the list, index counts beyond the stored total
// or more than 65535 meshes fail the read; the block is freed.
GAME_FUNC(_rpMeshRead, 0x193FB0, SIZE_UNKNOWN) {
    enter(c, 0x193FB0);
    u32 s = arg(c, 0), owner = arg(c, 1), list = arg(c, 2);
    GuestFrame f(c, 4 * BLOCK);
    u32 buf = f.addr();
    if (call<u32>(c, addr_of::_rpMeshRead, addr_of::RwStreamReadInt32, s, buf, 12u) == 0) return ret(c, 0);
    // Copied into locals because the same buffer next receives the mesh records and the indices.
    u32 flags = ld<u32>(c, buf), m = ld<u32>(c, buf + 4), total = ld<u32>(c, buf + 8);
    bool idx = has_indices(c, owner);
    if (m > 0xFFFF) return ret(c, 0);
    // Computed in 64 bits, since a large stored total would wrap in 32 and give a block that is
    // too small. An index takes 2 bytes here against 4 in the stream, and none are counted for an
    // owner without them.
    u64 size = 16 + 16ull * m + (idx ? 2ull * total : 0);
    if (size > 0xFFFFFFFFu) return ret(c, 0);
    u32 h = rp_alloc(c, addr_of::_rpMeshRead, (u32)size, 0x30502u);
    if (h == 0) return ret(c, 0);
    // Usable only once h is allocated; it frees the one block that holds header, meshes and
    // indices.
    auto fail = [&]() {
        rp_free(c, addr_of::_rpMeshRead, h);
        ret(c, 0);
    };
    H::flags.set(c, h, flags);
    H::numMeshes.set(c, h, (u16)m);
    u32 g = rp_mesh_globals(c);
    // Takes the next serial number straight from the module's counter. A read that fails further
    // on has still used it up.
    u16 serial = rpMeshGlobals::nextSerialNum.get(c, g);
    H::serialNum.set(c, h, serial);
    rpMeshGlobals::nextSerialNum.set(c, g, (u16)(serial + 1));
    H::totalIndicesInMesh.set(c, h, total);
    H::firstMeshOffset.set(c, h, 0);
    // Indices start right behind the last mesh record, and those of successive meshes follow one
    // another without gaps.
    u32 cursor = h + RP_MESH_HEADER_SIZE + RP_MESH_SIZE * m;
    u64 used = 0;
    s32 count = RpMaterialList::numMaterials.get(c, list);
    for (u32 i = 0; i < m; i++) {
        u32 mesh = h + RP_MESH_HEADER_SIZE + RP_MESH_SIZE * i;
        if (call<u32>(c, addr_of::_rpMeshRead, addr_of::RwStreamReadInt32, s, buf, 8u) == 0) return fail();
        u32 n = ld<u32>(c, buf);
        s32 mi = ld<s32>(c, buf + 4);
        if (mi < 0 || mi >= count) return fail();
        // Tested before anything is stored, so the cursor cannot run past the space reserved for
        // total indices. With a total of 30, meshes of 18 and 12 pass, while 18 and 13 make 31 and
        // fail. The 64-bit sum cannot wrap.
        if (idx && (used += n) > total) return fail();
        ME::numIndices.set(c, mesh, n);
        ME::material.set(c, mesh, call<u32>(c, addr_of::_rpMeshRead, addr_of::_rpMaterialListGetMaterial, list, mi));
        // For an owner without indices the cursor does not move, so every mesh gets the same
        // address, just behind the mesh records.
        ME::indices.set(c, mesh, cursor);
        if (!idx) continue;
        for (u32 done = 0; done < n;) {
            u32 k = n - done < BLOCK ? n - done : BLOCK;
            if (call<u32>(c, addr_of::_rpMeshRead, addr_of::RwStreamReadInt32, s, buf, 4 * k) == 0) return fail();
            // Narrows back to 16 bits; the upper half of the stored word is dropped.
            for (u32 j = 0; j < k; j++) st<u16>(c, cursor + 2 * j, (u16)ld<u32>(c, buf + 4 * j));
            cursor += 2 * k;
            done += k;
            preempt(c);
        }
    }
    ret(c, h);
}

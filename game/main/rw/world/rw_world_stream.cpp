// The world chunk: reading a world, its plane and atomic sectors into one
// block, the chunk-information readers, and the writer with its sizes.
//
// The block cursor handed to the sector readers is a three-word record on
// the world reader's stack: the cursor, the block's end, and the number of
// plane sectors on the path being read. A take past the end, a split axis
// other than x, y or z, more than eight texture-coordinate sets, a sector
// holding more than 65535 vertices or triangles, or a path of more than 63
// plane sectors (the walks' stacks hold no more) refuses the world.
#include "game/main/rw/world/rpworld.h"
#include "game/guest_memory.h"

using W = RpWorld;
using S = RpWorldSector;
using PS = RpPlaneSector;

namespace {

constexpr u32 WORLD_HINT = 0x3000B;

// An explicit count in bits 16 to 23 wins over the two older flag bits: 0x00030004 gives 3, 0x84
// gives 2 and 0x04 gives 1. The explicit count can be as high as 255, so the world reader checks
// the result against 8.
u32 tex_sets(u32 format) {
    if (format & 0x00FF0000u) return (format >> 16) & 0xFF;
    if (format & 0x80) return 2;
    if (format & 0x04) return 1;
    return 0;
}

// Reads at most `cap` bytes of a struct chunk of `size` bytes into a zeroed
// record and skips the rest; false on a short read.
bool read_struct(EeCtx* c, u32 from, u32 stream, u32 rec, u32 cap, u32 size) {
    // Clearing first gives the fields a short chunk does not reach a defined value. With a cap of
    // 64 and a size of 40, the last 24 bytes stay 0. The cap has to be a multiple of 4, as the
    // loop stores whole words.
    for (u32 i = 0; i < cap; i += 4) st<u32>(c, rec + i, 0);
    u32 take = size < cap ? size : cap;
    if (call<u32>(c, from, RwStreamRead, stream, rec, take) != take) return false;
    // A chunk longer than the record is passed over to its end, so the stream stands at the next
    // chunk: size 80 with cap 64 reads 64 and skips 16.
    return size == take || call<u32>(c, from, RwStreamSkip, stream, size - take) != 0;
}

// Takes `n` bytes from the block; 0 after reporting when the cursor is 0,
// or when the take would pass the block's end.
u32 take(EeCtx* c, u32 from, u32 cursor_rec, u32 n) {
    u32 cur = ld<u32>(c, cursor_rec), end = ld<u32>(c, cursor_rec + 4);
    if (cur == 0) {
        rpw_error(c, from, 0x80000013u, n);
        return 0;
    }
    // The test compares against the space left instead of adding to the cursor, so a huge count
    // cannot wrap around. The first half keeps the unsigned subtraction from going below zero.
    // With 0x10 bytes left, a take of 0x10 succeeds and one of 0x14 is refused.
    if (cur > end || n > end - cur) {
        rpw_error(c, from, 0x80000004u);
        return 0;
    }
    st<u32>(c, cursor_rec, cur + n);
    return cur;
}

// Sectors of a world read from a stream lie inside the world's own block, so they are only
// deinstanced here and their memory goes with the block. Sectors of other worlds go through the
// recursive destroy. The choice rests on the world's private flags, which must therefore be set
// before a sector is read.
void release_subtree(EeCtx* c, u32 from, u32 world, u32 sector) {
    if (W::privateFlags.get(c, world) & rpWORLDSINGLEMALLOC)
        call(c, from, _rpWorldSectorDeinstanceAll, sector);
    else
        call(c, from, _rpWorldSectorDestroyRecurse, sector);
}

// Finds and reads a child sector of the kind given (0 plane, else atomic).
u32 read_child(EeCtx* c, u32 from, u32 stream, u32 cursor_rec, u32 world, u32 format, s32 kind) {
    // The kind comes from the parent's record, or from the world header for the root, and decides
    // which chunk type is searched for. The numbers are the ones the two sector writers put in
    // their headers. A result of 0 means the chunk was not found or its reader failed.
    u32 type = kind == 0 ? 0x0Au : 0x09u;
    if (call<s32>(c, from, RwStreamFindChunk, stream, type, 0u, 0u) == 0) return 0;
    return kind == 0 ? call<u32>(c, from, _rpPlaneSectorChunkRead, stream, cursor_rec, world, format)
                     : call<u32>(c, from, _rpAtomicSectorChunkRead, stream, cursor_rec, world, format);
}

// Reads the world header (converting the 52-byte form) into `rec`.
bool read_world_header(EeCtx* c, u32 from, u32 stream, u32 rec, u32 size, u32 version) {
    // In the 52-byte form the first 16 bytes agree with the 64-byte one, the next 12 have no place
    // in it, and the last 24 move down from offset 28 to 16. Bytes 40 to 63 of the result, where
    // the bounding box belongs, stay 0; the world reader computes the box for this version instead
    // of using them.
    if (version == 0x34000) {
        GuestFrame f(c, 52);
        if (!read_struct(c, from, stream, f.addr(), 52, size)) return false;
        for (u32 i = 0; i < 64; i += 4) st<u32>(c, rec + i, 0);
        copy_words(c, rec, f.addr(), 16);
        copy_words(c, rec + 16, f.addr(28), 24);
        return true;
    }
    return read_struct(c, from, stream, rec, 64, size);
}

}  // namespace

// Works in a fixed order: header, one allocation sized from the header's counts, material list,
// sector tree, constructors, extension data, rights, unlock. The stream must already stand inside
// the world chunk, since the first search is for the struct within it. Returns the world, or 0
// after undoing what was built.
GAME_FUNC(RpWorldStreamRead, 0x18AFA0, SIZE_UNKNOWN) {
    enter(c, 0x18AFA0);
    u32 stream = arg(c, 0);
    // The frame holds the 64-byte header, a word each for the chunk's size and version, and the
    // 12-byte cursor record.
    GuestFrame f(c, 64 + 8 + 12);
    u32 hdr = f.addr(), psize = f.addr(64), pver = f.addr(68), cursor = f.addr(72);
    if (call<s32>(c, addr_of::RpWorldStreamRead, RwStreamFindChunk, stream, 1u, psize, pver) == 0) return ret(c, 0u);
    u32 version = ld<u32>(c, pver);
    if (!read_world_header(c, addr_of::RpWorldStreamRead, stream, hdr, ld<u32>(c, psize), version)) return ret(c, 0u);
    // RpWorldStreamWrite stores 0 in this word, and a positive value is refused.
    if (ld<s32>(c, hdr + 32) > 0) {
        rpw_error(c, addr_of::RpWorldStreamRead, 0x80000004u);
        return ret(c, 0u);
    }
    u32 format = ld<u32>(c, hdr + 36);
    u32 sets = tex_sets(format);
    if (sets > 8) {
        rpw_error(c, addr_of::RpWorldStreamRead, 0x80000004u);
        return ret(c, 0u);
    }
    // The counts are widened to 64 bits so that the products below cannot overflow before the
    // limit is tested.
    s64 tris = ld<s32>(c, hdr + 16), verts = ld<s32>(c, hdr + 20), planes = ld<s32>(c, hdr + 24),
        sectors = ld<s32>(c, hdr + 28);
    u32 wsize = (u32)RwPluginRegistry::currentSize.get(c, rpWorldRegistry);
    // This sum has to cover what the sector readers take from the block: a plane sector costs 24
    // bytes and an atomic sector its registry size, plugin data included. For 100 vertices and 50
    // triangles with one coordinate set the arrays add 1200 + 400 + 800 = 2400 bytes, and normals
    // or prelight colours add 400 each. A native world gets no array space, because its sector
    // reader takes none.
    s64 size = (s64)wsize + 24 * planes + (s64)RwPluginRegistry::currentSize.get(c, rpWorldSectorRegistry) * sectors;
    if (!(format & rpWORLDNATIVE)) {
        size += verts * 12 + tris * 8 + verts * 8 * (s64)sets;
        if (format & 0x10) size += verts * 4;
        if (format & 0x08) size += verts * 4;
    }
    // Each count is tested for its sign as well as the total, since a negative one could cancel a
    // large positive one and leave a plausible size.
    if (tris < 0 || verts < 0 || planes < 0 || sectors < 0 || size > 0x7FFFFFFF) {
        rpw_error(c, addr_of::RpWorldStreamRead, 0x80000004u);
        return ret(c, 0u);
    }
    u32 world = rpw_alloc(c, addr_of::RpWorldStreamRead, (u32)size, WORLD_HINT);
    if (world == 0) {
        rpw_error(c, addr_of::RpWorldStreamRead, 0x80000013u, (u32)size);
        return ret(c, 0u);
    }
    call(c, addr_of::RpWorldStreamRead, libc::memset, world, 0, (u32)size);
    // The cursor starts just past the world and its plugin data, the end is the end of the block,
    // and the depth starts at 0.
    st<u32>(c, cursor, world + wsize);
    st<u32>(c, cursor + 4, world + (u32)size);
    st<u32>(c, cursor + 8, 0);
    W::type.set(c, world, 7);
    W::subType.set(c, world, 0);
    W::objFlags.set(c, world, 0);
    W::parent.set(c, world, 0);
    // Set before the first failure exit that follows, because release_subtree reads it to decide
    // how sectors are torn down.
    W::privateFlags.set(c, world, rpWORLDSINGLEMALLOC);
    call(c, addr_of::RpWorldStreamRead, _rpWorldRegisterWorld, world, (u32)size);
    // The flags and the coordinate-set count must be in the world before the tree is read: the
    // atomic sector reader takes the native flag and the number of coordinate arrays from there.
    W::flags.set(c, world, format);
    W::renderOrder.set(c, world, 2);
    // Flipping the top bit negates a float, so 0x3F800000 (1.0) becomes 0xBF800000 (-1.0). The
    // stream holds the negated values, and RpWorldStreamWrite flips them back.
    for (u32 i = 0; i < 3; i++) st<u32>(c, world + 68 + 4 * i, ld<u32>(c, hdr + 4 + 4 * i) ^ 0x80000000u);
    W::numTexCoordSets.set(c, world, (s32)sets);
    // With no root recorded, a teardown before the tree is complete finds no half-read sectors
    // here; the sector readers release their own.
    W::rootSector.set(c, world, 0);
    W::pipeline.set(c, world, 0);
    rpw_list_init(c, world + W::clumpList);
    rpw_list_init(c, world + W::localLightList);
    rpw_list_init(c, world + W::directionalLightList);
    // Until the world's constructors have run, a failure tears down the
    // sectors and the block without running the world's destructors.
    auto fail_unbuilt = [&] {
        rpw_world_destroy(c, addr_of::RpWorldStreamRead, world, false);
        ret(c, 0u);
    };
    // The material list comes ahead of the sectors in the stream, so the two searches cannot
    // change places.
    if (call<s32>(c, addr_of::RpWorldStreamRead, RwStreamFindChunk, stream, 8u, 0u, 0u) == 0 ||
        call<u32>(c, addr_of::RpWorldStreamRead, addr_of::_rpMaterialListStreamRead, stream, world + W::matList) == 0)
        return fail_unbuilt();
    u32 root = read_child(c, addr_of::RpWorldStreamRead, stream, cursor, world, format, ld<s32>(c, hdr));
    if (root == 0) return fail_unbuilt();
    W::rootSector.set(c, world, root);
    W::numClumpsInWorld.set(c, world, 0);
    W::currentClumpLink.set(c, world, world + W::clumpList);
    // Up to this version the box is computed from the sectors, so the tree must already be linked
    // to the world. Later versions carry it in header bytes 40 to 63.
    if (version <= 0x34002) call(c, addr_of::RpWorldStreamRead, _rpWorldFindBBox, world, world + W::boundingBox.off);
    else
        copy_words(c, world + W::boundingBox.off, hdr + 40, 24);
    call(c, addr_of::RpWorldStreamRead, _rpWorldSetupSectorBoundingBoxes, world);
    call(c, addr_of::RpWorldStreamRead, RpWorldSetSectorRenderCallBack, world, 0u);
    for (s32 i = 0; i < W::numMaterials.get(c, world); i++) {
        u32 m = ld<u32>(c, W::materials.get(c, world) + 4 * (u32)i);
        if (u32 t = RpMaterial::texture.get(c, m))
            call(c, addr_of::RpWorldStreamRead, addr_of::RpMaterialSetTexture, m, t);
        preempt(c);
    }
    if (call<u32>(c, addr_of::RpWorldStreamRead, _rwPluginRegistryInitObject, rpWorldRegistry, world) == 0)
        return fail_unbuilt();
    // These globals are shared by successive reads, and the read callback may not run or may not
    // set them. Without the clearing, an id left by an earlier world would be applied to this one.
    _rpWorldRightsPluginId.set(c, 0);
    _rpWorldRightsExtraData.set(c, 0);
    if (call<u32>(c, addr_of::RpWorldStreamRead, _rwPluginRegistryReadDataChunks, rpWorldRegistry, stream, world) ==
        0) {
        // The constructors have run by now, so this failure and the one after it go through the
        // full RpWorldDestroy instead of fail_unbuilt.
        call(c, addr_of::RpWorldStreamRead, RpWorldDestroy, world);
        return ret(c, 0u);
    }
    // Rights are applied only after the extension chunks have been read in full, and only when
    // they left a non-zero id.
    if (u32 id = _rpWorldRightsPluginId.get(c))
        call(c, addr_of::RpWorldStreamRead, _rwPluginRegistryInvokeRights, rpWorldRegistry, id, world,
             _rpWorldRightsExtraData.get(c));
    if (call<u32>(c, addr_of::RpWorldStreamRead, RpWorldUnlock, world) == 0) {
        call(c, addr_of::RpWorldStreamRead, RpWorldDestroy, world);
        return ret(c, 0u);
    }
    ret(c, world);
}

// Reads one split and then its left and right subtrees, calling itself through read_child for
// nested planes. The plane is taken from the block before its children, so a parent lies ahead of
// its subtrees. On failure the caller gets 0 and has nothing to release, as the subtree read so
// far has already been torn down here.
GAME_FUNC(_rpPlaneSectorChunkRead, 0x18A8B8, SIZE_UNKNOWN) {
    enter(c, 0x18A8B8);
    u32 stream = arg(c, 0), cursor = arg(c, 1), world = arg(c, 2), format = arg(c, 3);
    GuestFrame f(c, 28);
    u32 rec = f.addr(), psize = f.addr(24);
    if (call<s32>(c, addr_of::_rpPlaneSectorChunkRead, RwStreamFindChunk, stream, 1u, psize, 0u) == 0)
        return ret(c, 0u);
    if (!read_struct(c, addr_of::_rpPlaneSectorChunkRead, stream, rec, 24, ld<u32>(c, psize))) return ret(c, 0u);
    s32 axis = ld<s32>(c, rec);
    u32 depth = ld<u32>(c, cursor + 8);
    // The axis is a byte offset into a vector: 0, 4 and 8 select x, y and z. The depth counts the
    // plane sectors above this one, so with 64-word stacks a depth of 62 is accepted as the 63rd
    // plane and 63 is refused.
    if ((axis != 0 && axis != 4 && axis != 8) || depth >= RP_WALK_STACK_WORDS - 1) {
        rpw_error(c, addr_of::_rpPlaneSectorChunkRead, 0x80000004u);
        return ret(c, 0u);
    }
    u32 plane = take(c, addr_of::_rpPlaneSectorChunkRead, cursor, RP_PLANE_SECTOR_SIZE);
    if (plane == 0) return ret(c, 0u);
    PS::type.set(c, plane, axis);
    float value = ld<float>(c, rec + 4);
    PS::value.set(c, plane, value);
    // Without the flag the record's two side values are ignored and both sides take the split
    // value itself.
    bool values = (format & rpWORLDPLANESVALUES) != 0;
    PS::leftValue.set(c, plane, values ? ld<float>(c, rec + 16) : value);
    PS::rightValue.set(c, plane, values ? ld<float>(c, rec + 20) : value);
    // Raised for both children and put back below, whether or not they could be read, so a sibling
    // subtree starts from its parent's depth rather than from the total number of planes.
    st<u32>(c, cursor + 8, depth + 1);
    u32 left = read_child(c, addr_of::_rpPlaneSectorChunkRead, stream, cursor, world, format, ld<s32>(c, rec + 8));
    PS::leftSubTree.set(c, plane, left);
    // The right side is read only after the left succeeded, so right == 0 covers a failure on
    // either side.
    u32 right =
        left ? read_child(c, addr_of::_rpPlaneSectorChunkRead, stream, cursor, world, format, ld<s32>(c, rec + 12)) : 0;
    st<u32>(c, cursor + 8, depth);
    if (right == 0) {
        if (left) {
            // The caller receives only 0 and could not reach the left subtree, so it is torn down
            // here and unlinked. The plane's own memory stays part of the world's block.
            release_subtree(c, addr_of::_rpPlaneSectorChunkRead, world, left);
            PS::leftSubTree.set(c, plane, 0);
        }
        return ret(c, 0u);
    }
    PS::rightSubTree.set(c, plane, right);
    ret(c, plane);
}

// Fills one leaf of the tree: fixed record, then the vertex and triangle arrays, then
// constructors, extension data and rights. Memory comes only from the block cursor. Once the
// sector has been taken, a failure releases it through release_subtree and returns 0.
GAME_FUNC(_rpAtomicSectorChunkRead, 0x18A0B8, SIZE_UNKNOWN) {
    enter(c, 0x18A0B8);
    u32 stream = arg(c, 0), cursor = arg(c, 1), world = arg(c, 2), format = arg(c, 3);
    GuestFrame f(c, 44 + 8);
    u32 hdr = f.addr(), psize = f.addr(44), pver = f.addr(48);
    if (call<s32>(c, addr_of::_rpAtomicSectorChunkRead, RwStreamFindChunk, stream, 1u, psize, pver) == 0)
        return ret(c, 0u);
    u32 size = ld<u32>(c, psize), version = ld<u32>(c, pver);
    if (size < 44 || call<u32>(c, addr_of::_rpAtomicSectorChunkRead, RwStreamRead, stream, hdr, 44u) != 44)
        return ret(c, 0u);
    u32 ntris = ld<u32>(c, hdr + 4), nverts = ld<u32>(c, hdr + 8);
    // The sector stores both counts in 16 bits. Unchecked, 70000 would be stored as 4464 while the
    // arrays were read for 70000.
    if (ntris > 0xFFFF || nverts > 0xFFFF) {
        rpw_error(c, addr_of::_rpAtomicSectorChunkRead, 0x80000004u);
        return ret(c, 0u);
    }
    u32 sector = take(c, addr_of::_rpAtomicSectorChunkRead, cursor,
                      (u32)RwPluginRegistry::currentSize.get(c, rpWorldSectorRegistry));
    if (sector == 0) return ret(c, 0u);
    // Marked as a node without teardown until its constructors have run.
    S::type.set(c, sector, -2);
    rpw_list_init(c, sector + S::tieList.off);
    rpw_list_init(c, sector + S::lightTieList.off);
    // The two halves of the box change places: stream bytes 24 to 35 go to its first 12 bytes and
    // bytes 12 to 23 to its last 12. _rpAtomicSectorChunkWrite makes the opposite exchange.
    copy_words(c, sector + S::tightBoundingBox.off, hdr + 24, 12);
    copy_words(c, sector + S::tightBoundingBox.off + 12, hdr + 12, 12);
    S::matListWindowBase.set(c, sector, (u16)ld<u32>(c, hdr));
    S::numVertices.set(c, sector, (u16)nverts);
    S::numTriangles.set(c, sector, (u16)ntris);
    auto fail = [&] {
        release_subtree(c, addr_of::_rpAtomicSectorChunkRead, world, sector);
        ret(c, 0u);
    };
    // Counts the struct bytes accounted for, starting with the 44-byte record, so that the
    // remainder can be skipped after the arrays.
    u32 consumed = 44;
    // In a native world the struct's bytes beyond the record are not interpreted and are passed
    // over by the skip further down.
    if (!(W::flags.get(c, world) & rpWORLDNATIVE)) {
        // Takes n bytes from the block, records their address in the sector and fills them from
        // the stream. The kind picks the reader: 0 for floats, 1 and 2 for plain bytes, another
        // value for 16-bit numbers. The order of the calls below is the order of the arrays in the
        // stream and has to agree with the writer.
        auto array = [&](Field<u32> field, u32 n, u32 kind) {
            u32 a = take(c, addr_of::_rpAtomicSectorChunkRead, cursor, n);
            if (a == 0) return false;
            field.set(c, sector, a);
            consumed += n;
            switch (kind) {
            case 0:
                return call<u32>(c, addr_of::_rpAtomicSectorChunkRead, RwStreamReadReal, stream, a, n) != 0;
            case 1:
                return call<u32>(c, addr_of::_rpAtomicSectorChunkRead, RwStreamRead, stream, a, n) == n;
            case 2:
                return call<u32>(c, addr_of::_rpAtomicSectorChunkRead, RwStreamRead, stream, a, n) != 0;
            default:
                return call<u32>(c, addr_of::_rpAtomicSectorChunkRead, RwStreamReadInt16, stream, a, n) != 0;
            }
        };
        if (nverts) {
            if (!array(S::vertices, nverts * 12, 0)) return fail();
            if ((format & 0x10) && !array(S::normals, nverts * 4, 1)) return fail();
            if ((format & 0x08) && !array(S::preLitLum, nverts * 4, 2)) return fail();
            // The coordinate pointers are consecutive words from offset 16 of the sector, so set 2
            // is stored at 24. Each set holds two floats, 8 bytes, per vertex.
            for (s32 k = 0; k < W::numTexCoordSets.get(c, world); k++)
                if (!array(Field<u32>{16 + 4 * (u32)k}, nverts * 8, 0)) return fail();
        }
        if (ntris) {
            if (!array(S::triangles, ntris * 8, 3)) return fail();
            // Older streams keep the four 16-bit words of a triangle in another order. Each is
            // rotated by one place, so 7, 0, 1, 2 becomes 0, 1, 2, 7. Newer data is already in the
            // final order and must not be rotated.
            if (version <= 0x36001) {
                u32 t = S::triangles.get(c, sector);
                for (u32 i = 0; i < ntris; i++, t += 8) {
                    u16 a = ld<u16>(c, t);
                    st<u16>(c, t, ld<u16>(c, t + 2));
                    st<u16>(c, t + 2, ld<u16>(c, t + 4));
                    st<u16>(c, t + 4, ld<u16>(c, t + 6));
                    st<u16>(c, t + 6, a);
                }
            }
        }
    }
    // Leaves the stream at the end of the struct, where the search for the extension data begins.
    if (size > consumed && call<u32>(c, addr_of::_rpAtomicSectorChunkRead, RwStreamSkip, stream, size - consumed) == 0)
        return fail();
    if (call<u32>(c, addr_of::_rpAtomicSectorChunkRead, _rwPluginRegistryInitObject, rpWorldSectorRegistry, sector) ==
        0)
        return fail();
    // From here on the sector counts as fully built, and releasing it after a later failure
    // includes the teardown. Both -2 and -1 are negative, which is how the tree walks tell an
    // atomic sector from a plane.
    S::type.set(c, sector, -1);
    // Cleared for each sector, so that one without rights data does not inherit the id of the
    // sector read before it.
    _rpSectorRightsPluginId.set(c, 0);
    _rpSectorRightsExtraData.set(c, 0);
    if (call<u32>(c, addr_of::_rpAtomicSectorChunkRead, _rwPluginRegistryReadDataChunks, rpWorldSectorRegistry, stream,
                  sector) == 0)
        return fail();
    if (u32 id = _rpSectorRightsPluginId.get(c))
        call(c, addr_of::_rpAtomicSectorChunkRead, _rwPluginRegistryInvokeRights, rpWorldSectorRegistry, id, sector,
             _rpSectorRightsExtraData.get(c));
    ret(c, sector);
}

// Reads just the header, in the 64-byte layout even for the older form, so the record must have
// room for 64 bytes. The size passed back is that of the struct in the stream plus its 12-byte
// chunk header; the older form thus gives 52 + 12 = 64.
GAME_FUNC(_rpWorldChunkInfoRead, 0x18B588, SIZE_UNKNOWN) {
    enter(c, 0x18B588);
    u32 stream = arg(c, 0), rec = arg(c, 1), sizep = arg(c, 2);
    GuestFrame f(c, 8);
    if (call<s32>(c, addr_of::_rpWorldChunkInfoRead, RwStreamFindChunk, stream, 1u, f.addr(), f.addr(4)) == 0)
        return ret(c, 0u);
    u32 size = ld<u32>(c, f.addr());
    if (!read_world_header(c, addr_of::_rpWorldChunkInfoRead, stream, rec, size, ld<u32>(c, f.addr(4))))
        return ret(c, 0u);
    st<u32>(c, sizep, size + 12);
    ret(c, rec);
}

namespace {
// Shared by the two sector readers below; n is the size of the fixed record. Unlike the world
// version it refuses a struct shorter than the record. Longer ones are skipped to their end, so
// for an atomic sector the geometry arrays are passed over too.
void sector_info(EeCtx* c, u32 from, u32 n) {
    u32 stream = arg(c, 0), rec = arg(c, 1), sizep = arg(c, 2);
    GuestFrame f(c, 4);
    if (call<s32>(c, from, RwStreamFindChunk, stream, 1u, f.addr(), 0u) == 0) return ret(c, 0u);
    u32 size = ld<u32>(c, f.addr());
    if (size < n || !read_struct(c, from, stream, rec, n, size)) return ret(c, 0u);
    st<u32>(c, sizep, size + 12);
    ret(c, rec);
}
}  // namespace

GAME_FUNC(_rpWorldSectorChunkInfoRead, 0x18B928, SIZE_UNKNOWN) {
    enter(c, 0x18B928);
    sector_info(c, addr_of::_rpWorldSectorChunkInfoRead, 44);
}

GAME_FUNC(_rpPlaneSectorChunkInfoRead, 0x18B9D0, SIZE_UNKNOWN) {
    enter(c, 0x18B9D0);
    sector_info(c, addr_of::_rpPlaneSectorChunkInfoRead, 24);
}

// ---- Writing ---------------------------------------------------------------------------------

namespace {

// Must add up to exactly what _rpAtomicSectorChunkWrite puts in the struct chunk. With 4 vertices,
// 2 triangles, one coordinate set and prelight colours that is 44 + 48 + 32 + 16 + 16 = 156 bytes.
// A native world's sector writes the 44-byte record alone.
u32 atomic_struct_size(EeCtx* c, u32 sector, u32 world, u32 flags) {
    if (W::flags.get(c, world) & rpWORLDNATIVE) return 44;
    u32 v = S::numVertices.get(c, sector), t = S::numTriangles.get(c, sector);
    u32 n = (u32)W::numTexCoordSets.get(c, world);
    u32 size = 44 + v * 12 + v * 8 * n + t * 8;
    if (flags & 0x10) size += v * 4;
    if (flags & 0x08) size += v * 4;
    return size;
}

// Adds the struct's header and the extension's header, 12 bytes each, and the plugin data. The
// sector chunk's own header is not included; the parent's sum adds it.
u32 atomic_body(EeCtx* c, u32 from, u32 sector, u32 world, u32 flags) {
    return 12 + atomic_struct_size(c, sector, world, flags) + 12 +
           call<u32>(c, from, _rwPluginRegistryGetSize, rpWorldSectorRegistry, sector);
}

// The type word tells the kinds apart: negative for an atomic sector, and 0, 4 or 8, the split
// axis, for a plane. A plane's size is found by recursion through _rpPlaneSectorChunkGetSize.
u32 child_body(EeCtx* c, u32 from, u32 sector, u32 world, u32 flags) {
    if (S::type.get(c, sector) < 0) return atomic_body(c, from, sector, world, flags);
    return call<u32>(c, from, _rpPlaneSectorChunkGetSize, sector, world, flags);
}

bool write_child(EeCtx* c, u32 from, u32 sector, u32 stream, u32 world, u32 flags) {
    u32 fn = S::type.get(c, sector) < 0 ? addr_of::_rpAtomicSectorChunkWrite : addr_of::_rpPlaneSectorChunkWrite;
    return call<u32>(c, from, fn, sector, stream, world, flags) != 0;
}

bool header(EeCtx* c, u32 from, u32 stream, u32 type, u32 size) {
    return call<u32>(c, from, _rwStreamWriteVersionedChunkHeader, stream, type, size, RW_VERSION, RW_BUILD) != 0;
}

}  // namespace

// Gives the size of the chunk's contents without the world's own 12-byte header, which is the
// value RpWorldStreamWrite puts in that header. Each of the four parts, struct, material list,
// root sector and extension, brings 12 bytes of header besides its body.
GAME_FUNC(RpWorldStreamGetSize, 0x18AC58, SIZE_UNKNOWN) {
    enter(c, 0x18AC58);
    u32 world = arg(c, 0);
    u32 flags = W::flags.get(c, world);
    u32 size = 12 + 64 + 12 +
               call<u32>(c, addr_of::RpWorldStreamGetSize, addr_of::_rpMaterialListStreamGetSize, world + W::matList) +
               12 + child_body(c, addr_of::RpWorldStreamGetSize, W::rootSector.get(c, world), world, flags) + 12 +
               call<u32>(c, addr_of::RpWorldStreamGetSize, _rwPluginRegistryGetSize, rpWorldRegistry, world);
    ret(c, size);
}

GAME_FUNC(_rpPlaneSectorChunkGetSize, 0x18A5C0, SIZE_UNKNOWN) {
    enter(c, 0x18A5C0);
    u32 plane = arg(c, 0), world = arg(c, 1), flags = arg(c, 2);
    // The 36 bytes are the 24-byte record and its 12-byte header; a plane sector writes no
    // extension. Two atomic children with bodies of 180 bytes each give 36 + 192 + 192 = 420.
    u32 size = 36;
    size += 12 + child_body(c, addr_of::_rpPlaneSectorChunkGetSize, PS::leftSubTree.get(c, plane), world, flags);
    size += 12 + child_body(c, addr_of::_rpPlaneSectorChunkGetSize, PS::rightSubTree.get(c, plane), world, flags);
    ret(c, size);
}

// Writes the parts in the order RpWorldStreamRead looks for them: struct, material list, sector
// tree, extension data. Sizes come from RpWorldStreamGetSize before the first byte is written, so
// the two functions have to change together. A failed write returns 0 at once, leaving the stream
// with what was already written.
GAME_FUNC(RpWorldStreamWrite, 0x18AD60, SIZE_UNKNOWN) {
    enter(c, 0x18AD60);
    u32 world = arg(c, 0), stream = arg(c, 1);
    u32 flags = W::flags.get(c, world);
    u32 size = call<u32>(c, addr_of::RpWorldStreamWrite, RpWorldStreamGetSize, world);
    if (!header(c, addr_of::RpWorldStreamWrite, stream, 0x0B, size) ||
        !header(c, addr_of::RpWorldStreamWrite, stream, 1, 64))
        return ret(c, 0u);
    // The header needs the totals before a sector is written, so the tree is walked once to count
    // them.
    u32 tris = 0, verts = 0, planes = 0, sectors = 0;
    {
        GuestFrame f(c, 4 * RP_WALK_STACK_WORDS);
        // The index is raised before a store, so slot 0 stays unused and a top of 0 means that
        // nothing is pending. For one plane over two leaves, the right leaf goes to slot 1, the
        // left is counted, the right is popped and counted, and the walk ends.
        u32 base = f.addr(), top = 0, node = W::rootSector.get(c, world);
        for (;;) {
            if (S::type.get(c, node) < 0) {
                sectors++;
                tris += S::numTriangles.get(c, node);
                verts += S::numVertices.get(c, node);
                if (top == 0) break;
                node = ld<u32>(c, base + 4 * top);
                top--;
            } else {
                planes++;
                if (top + 1 < RP_WALK_STACK_WORDS) {
                    top++;
                    st<u32>(c, base + 4 * top, PS::rightSubTree.get(c, node));
                }
                node = PS::leftSubTree.get(c, node);
            }
            preempt(c);
        }
    }
    GuestFrame f(c, 64);
    u32 h = f.addr();
    u32 root = W::rootSector.get(c, world);
    // 0 stands for a plane and 1 for an atomic sector, matching the kind that read_child tests.
    st<u32>(c, h, S::type.get(c, root) < 0 ? 1u : 0u);
    for (u32 i = 0; i < 3; i++) st<u32>(c, h + 4 + 4 * i, ld<u32>(c, world + 68 + 4 * i) ^ 0x80000000u);
    st<u32>(c, h + 16, tris);
    st<u32>(c, h + 20, verts);
    st<u32>(c, h + 24, planes);
    st<u32>(c, h + 28, sectors);
    st<u32>(c, h + 32, 0);
    // The planes flag is added because _rpPlaneSectorChunkWrite stores both side values; without
    // it a reader would ignore them. The set count goes into bits 16 to 23, so two sets add
    // 0x00020000, and tex_sets finds it there.
    st<u32>(c, h + 36, flags | rpWORLDPLANESVALUES | ((u32)(W::numTexCoordSets.get(c, world) & 0xFF) << 16));
    copy_words(c, h + 40, world + W::boundingBox.off, 24);
    if (call<u32>(c, addr_of::RpWorldStreamWrite, RwStreamWrite, stream, h, 64u) == 0) return ret(c, 0u);
    if (call<u32>(c, addr_of::RpWorldStreamWrite, addr_of::_rpMaterialListStreamWrite, world + W::matList, stream) == 0)
        return ret(c, 0u);
    if (!write_child(c, addr_of::RpWorldStreamWrite, root, stream, world, flags)) return ret(c, 0u);
    if (call<u32>(c, addr_of::RpWorldStreamWrite, _rwPluginRegistryWriteDataChunks, rpWorldRegistry, stream, world) ==
        0)
        return ret(c, 0u);
    ret(c, world);
}

// Writes the sector header, the struct with its arrays and the plugin data. The arrays follow the
// order in which _rpAtomicSectorChunkRead takes them, and the triangles are written as they lie in
// memory, without the rotation applied to old streams.
GAME_FUNC(_rpAtomicSectorChunkWrite, 0x189DD0, SIZE_UNKNOWN) {
    enter(c, 0x189DD0);
    u32 sector = arg(c, 0), stream = arg(c, 1), world = arg(c, 2), flags = arg(c, 3);
    u32 ssize = atomic_struct_size(c, sector, world, flags);
    u32 ext = call<u32>(c, addr_of::_rpAtomicSectorChunkWrite, _rwPluginRegistryGetSize, rpWorldSectorRegistry, sector);
    // The 24 added bytes are the headers of the struct and of the extension, 12 each, which makes
    // the total equal to atomic_body.
    if (!header(c, addr_of::_rpAtomicSectorChunkWrite, stream, 0x09, ssize + ext + 24) ||
        !header(c, addr_of::_rpAtomicSectorChunkWrite, stream, 1, ssize))
        return ret(c, 0u);
    GuestFrame f(c, 44);
    u32 h = f.addr();
    st<u32>(c, h, S::matListWindowBase.get(c, sector));
    st<u32>(c, h + 4, S::numTriangles.get(c, sector));
    st<u32>(c, h + 8, S::numVertices.get(c, sector));
    copy_words(c, h + 12, sector + S::tightBoundingBox.off + 12, 12);
    copy_words(c, h + 24, sector + S::tightBoundingBox.off, 12);
    st<u32>(c, h + 36, 0);
    st<u32>(c, h + 40, 0);
    if (call<u32>(c, addr_of::_rpAtomicSectorChunkWrite, RwStreamWrite, stream, h, 44u) == 0) return ret(c, 0u);
    if (!(W::flags.get(c, world) & rpWORLDNATIVE)) {
        u32 v = S::numVertices.get(c, sector), t = S::numTriangles.get(c, sector);
        auto w = [&](u32 fn, u32 a, u32 n) {
            return call<u32>(c, addr_of::_rpAtomicSectorChunkWrite, fn, stream, a, n) != 0;
        };
        // An empty sector writes no arrays, and the reader skips them under the same condition.
        // Normals and prelight colours depend on the same flag bits that atomic_struct_size tests.
        if (v) {
            if (!w(addr_of::RwStreamWriteReal, S::vertices.get(c, sector), v * 12)) return ret(c, 0u);
            if ((flags & 0x10) && !w(addr_of::RwStreamWrite, S::normals.get(c, sector), v * 4)) return ret(c, 0u);
            if ((flags & 0x08) && !w(addr_of::RwStreamWrite, S::preLitLum.get(c, sector), v * 4)) return ret(c, 0u);
            for (s32 k = 0; k < W::numTexCoordSets.get(c, world); k++)
                if (!w(addr_of::RwStreamWriteReal, S::texCoords.get(c, sector, (u32)k), v * 8)) return ret(c, 0u);
        }
        if (t && !w(addr_of::RwStreamWriteInt16, S::triangles.get(c, sector), t * 8)) return ret(c, 0u);
    }
    if (call<u32>(c, addr_of::_rpAtomicSectorChunkWrite, _rwPluginRegistryWriteDataChunks, rpWorldSectorRegistry,
                  stream, sector) == 0)
        return ret(c, 0u);
    ret(c, sector);
}

// Writes the split record and then both subtrees, reaching nested planes through write_child. The
// chunk size covers the whole subtree, so it is computed again at each level on the way down.
GAME_FUNC(_rpPlaneSectorChunkWrite, 0x18A748, SIZE_UNKNOWN) {
    enter(c, 0x18A748);
    u32 plane = arg(c, 0), stream = arg(c, 1), world = arg(c, 2), flags = arg(c, 3);
    u32 size = call<u32>(c, addr_of::_rpPlaneSectorChunkWrite, _rpPlaneSectorChunkGetSize, plane, world, flags);
    if (!header(c, addr_of::_rpPlaneSectorChunkWrite, stream, 0x0A, size) ||
        !header(c, addr_of::_rpPlaneSectorChunkWrite, stream, 1, 24))
        return ret(c, 0u);
    GuestFrame f(c, 24);
    u32 rec = f.addr();
    u32 left = PS::leftSubTree.get(c, plane), right = PS::rightSubTree.get(c, plane);
    st<u32>(c, rec, (u32)PS::type.get(c, plane));
    st<float>(c, rec + 4, PS::value.get(c, plane));
    // Each child's kind is stored in the parent because the reader must know which chunk type to
    // search for before it reaches the child.
    st<u32>(c, rec + 8, S::type.get(c, left) < 0 ? 1u : 0u);
    st<u32>(c, rec + 12, S::type.get(c, right) < 0 ? 1u : 0u);
    st<float>(c, rec + 16, PS::leftValue.get(c, plane));
    st<float>(c, rec + 20, PS::rightValue.get(c, plane));
    if (call<u32>(c, addr_of::_rpPlaneSectorChunkWrite, RwStreamWrite, stream, rec, 24u) == 0) return ret(c, 0u);
    // The left subtree goes first, as _rpPlaneSectorChunkRead expects; when it fails, the right
    // one is not attempted.
    if (!write_child(c, addr_of::_rpPlaneSectorChunkWrite, left, stream, world, flags) ||
        !write_child(c, addr_of::_rpPlaneSectorChunkWrite, right, stream, world, flags))
        return ret(c, 0u);
    ret(c, plane);
}

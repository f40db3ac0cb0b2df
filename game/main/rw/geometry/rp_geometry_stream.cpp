// The geometry chunk: the struct with the counts, the per-vertex arrays,
// the triangles and the morph targets, then the material list and the
// geometry plugins' extension data.
#include "game/guest_memory.h"
#include "game/main/rw/geometry/rpgeometry.h"

using G = RpGeometry;
using MT = RpMorphTarget;

namespace {

// The struct payload size. A native geometry stores 16 bytes of counts and
// a 24-byte record per morph target (40 for one target).
u32 struct_size(EeCtx* c, u32 g) {
    u32 flags = G::flags.get(c, g);
    u32 nt = (u32)G::numMorphTargets.get(c, g);
    if (flags & rpGEOMETRYNATIVE) return 16 + RP_MORPH_TARGET_STREAM_SIZE * nt;
    u32 nv = (u32)G::numVertices.get(c, g);
    u32 size = 16;
    // Without vertices the colours, texture coordinates and triangles all drop out, even if the
    // triangle count is not zero. The writer and the reader make the same test, and the three have
    // to change together.
    if (nv) {
        if (flags & rpGEOMETRYPRELIT) size += 4 * nv;
        size += 8 * nv * (u32)G::numTexCoordSets.get(c, g) + 8 * (u32)G::numTriangles.get(c, g);
    }
    for (u32 i = 0; i < nt; i++) {
        u32 mt = G::morphTarget.get(c, g) + RP_MORPH_TARGET_SIZE * i;
        size += RP_MORPH_TARGET_STREAM_SIZE;
        // The array pointers decide what is counted here, and the writer derives its two presence
        // flags from the same pointers. Each array takes three 4-byte reals per vertex.
        if (MT::verts.get(c, mt)) size += 12 * nv;
        if (MT::normals.get(c, mt)) size += 12 * nv;
        preempt(c);
    }
    return size;
}

// The payload of the whole geometry chunk: three inner chunks (struct, material list, plugin
// extension), each with a 12-byte header. The geometry chunk's own header is not included. A
// 200-byte struct gives 236 plus the material list's and the plugins' sizes.
u32 chunk_size(EeCtx* c, u32 from, u32 g) {
    return 12 + struct_size(c, g) + 12 + call<u32>(c, from, addr_of::_rpMaterialListStreamGetSize, g + G::matList) +
           12 + call<u32>(c, from, addr_of::_rwPluginRegistryGetSize, rpGeometryRegistry, g);
}

}  // namespace

// Returns the length that RpGeometryStreamWrite puts in the geometry header, so a caller wanting
// the full space in the stream has to add 12 for that header.
GAME_FUNC(RpGeometryStreamGetSize, 0x18FCE0, SIZE_UNKNOWN) {
    enter(c, 0x18FCE0);
    ret(c, chunk_size(c, addr_of::RpGeometryStreamGetSize, arg(c, 0)));
}
// Loop heads inside the size loops, named in the game's table; nothing
// jumps to them.
GAME_LABEL(RpGeometryStreamGetSize_190, RpGeometryStreamGetSize, 0x18FE70) {
    rt_fatal(c, "entered RpGeometryStreamGetSize+0x190, a loop head no code jumps to");
}

// Writes the geometry header, then the struct, the material list and the plugin data, in the order
// RpGeometryStreamRead expects. Returns the geometry, or 0 as soon as one write fails.
GAME_FUNC(RpGeometryStreamWrite, 0x18FEC8, SIZE_UNKNOWN) {
    enter(c, 0x18FEC8);
    u32 g = arg(c, 0), s = arg(c, 1);
    if (!rp_write_header(c, addr_of::RpGeometryStreamWrite, s, RP_CHUNK_GEOMETRY,
                         chunk_size(c, addr_of::RpGeometryStreamWrite, g)))
        return ret(c, 0);
    if (!rp_write_header(c, addr_of::RpGeometryStreamWrite, s, rwID_STRUCT, struct_size(c, g))) return ret(c, 0);
    u32 flags = G::flags.get(c, g);
    bool native = flags & rpGEOMETRYNATIVE;
    u32 nv = (u32)G::numVertices.get(c, g), ntri = (u32)G::numTriangles.get(c, g);
    // One guest buffer serves every small record in turn: 16 bytes of counts, 8 per triangle and
    // 24 per morph target, the largest. RwStreamWrite takes a guest address, so the records cannot
    // be built in host locals.
    GuestFrame f(c, 24);
    u32 buf = f.addr();
    // The first word carries the flags with the number of texture coordinate sets in bits 16 to
    // 23: flags 0x0C with 2 sets become 0x2000C. The reader passes this word whole to
    // RpGeometryCreate.
    put_record_bits(c, buf, 4, flags | ((u32)G::numTexCoordSets.get(c, g) & 0xFF) << 16);
    st<u32>(c, buf + 4, ntri);
    st<u32>(c, buf + 8, nv);
    st<u32>(c, buf + 12, (u32)G::numMorphTargets.get(c, g));
    if (call<u32>(c, addr_of::RpGeometryStreamWrite, addr_of::RwStreamWrite, s, buf, 16u) == 0) return ret(c, 0);
    // A native geometry has no plain arrays to write here; its counts and morph target records
    // still go out.
    if (!native && nv) {
        if ((flags & rpGEOMETRYPRELIT) && call<u32>(c, addr_of::RpGeometryStreamWrite, addr_of::RwStreamWrite, s,
                                                    G::preLitLum.get(c, g), 4 * nv) == 0)
            return ret(c, 0);
        for (u32 i = 0, n = (u32)G::numTexCoordSets.get(c, g); i < n; i++)
            if (call<u32>(c, addr_of::RpGeometryStreamWrite, addr_of::RwStreamWriteReal, s, G::texCoords.get(c, g, i),
                          8 * nv) == 0)
                return ret(c, 0);
        for (u32 i = 0; i < ntri; i++) {
            u32 t = G::triangles.get(c, g) + RP_TRIANGLE_SIZE * i;
            using T = RpGeometryTriangle;
            // Each word has the earlier field in its high half. Vertices 1, 2, 3 with material 4
            // give 0x00010002 and 0x00030004, which lie in little-endian memory as the halves 2,
            // 1, 4, 3. The triangle array itself holds 1, 2, 3, 4, so it cannot be written as one
            // block, and the reader has to swap each pair back.
            st<u32>(c, buf, (u32)T::vertIndex.get(c, t, 0) << 16 | T::vertIndex.get(c, t, 1));
            st<u32>(c, buf + 4, (u32)T::vertIndex.get(c, t, 2) << 16 | T::matIndex.get(c, t));
            if (call<u32>(c, addr_of::RpGeometryStreamWrite, addr_of::RwStreamWrite, s, buf, 8u) == 0) return ret(c, 0);
            preempt(c);
        }
    }
    for (u32 i = 0, n = (u32)G::numMorphTargets.get(c, g); i < n; i++) {
        u32 mt = G::morphTarget.get(c, g) + RP_MORPH_TARGET_SIZE * i;
        copy_words(c, buf, MT::sphere.at(mt), 16);
        // Zeroing both pointers for a native geometry makes the flags 0 and skips the arrays,
        // which leaves the 24 bytes per target that struct_size counts.
        u32 pos = native ? 0 : MT::verts.get(c, mt), nrm = native ? 0 : MT::normals.get(c, mt);
        st<u32>(c, buf + 16, pos ? 1 : 0);
        st<u32>(c, buf + 20, nrm ? 1 : 0);
        if (call<u32>(c, addr_of::RpGeometryStreamWrite, addr_of::RwStreamWrite, s, buf, 24u) == 0) return ret(c, 0);
        // Positions go before normals; the reader depends on this order when it loads both in one
        // call.
        if (pos && call<u32>(c, addr_of::RpGeometryStreamWrite, addr_of::RwStreamWriteReal, s, pos, 12 * nv) == 0)
            return ret(c, 0);
        if (nrm && call<u32>(c, addr_of::RpGeometryStreamWrite, addr_of::RwStreamWriteReal, s, nrm, 12 * nv) == 0)
            return ret(c, 0);
        preempt(c);
    }
    // The list is embedded in the geometry, so its address is an offset from g rather than a
    // pointer loaded from it.
    if (call<u32>(c, addr_of::RpGeometryStreamWrite, addr_of::_rpMaterialListStreamWrite, g + G::matList, s) == 0)
        return ret(c, 0);
    if (call<u32>(c, addr_of::RpGeometryStreamWrite, addr_of::_rwPluginRegistryWriteDataChunks, rpGeometryRegistry, s,
                  g) == 0)
        return ret(c, 0);
    ret(c, g);
}
GAME_LABEL(RpGeometryStreamWrite_138, RpGeometryStreamWrite, 0x190000) {
    rt_fatal(c, "entered RpGeometryStreamWrite+0x138, a loop head no code jumps to");
}

// A morph-target record whose flags name an array the geometry lacks fails
// the read. The surface properties of an old struct become the material
// defaults only when they were read.
GAME_FUNC(RpGeometryStreamRead, 0x190350, SIZE_UNKNOWN) {
    enter(c, 0x190350);
    u32 s = arg(c, 0);
    u32 version;
    if (!rp_find_chunk(c, addr_of::RpGeometryStreamRead, s, rwID_STRUCT, nullptr, &version)) return ret(c, 0);
    GuestFrame f(c, 48);
    u32 buf = f.addr(), props = f.addr(16), rec = f.addr(24);
    if (call<u32>(c, addr_of::RpGeometryStreamRead, addr_of::RwStreamRead, s, buf, 16u) != 16) return ret(c, 0);
    // A struct of exactly this version has 12 more bytes, three surface coefficients, between the
    // counts and the vertex data. They must be consumed here or everything after them is read from
    // the wrong place.
    bool have_props = version == RW_VERSION_MIN;
    if (have_props && call<u32>(c, addr_of::RpGeometryStreamRead, addr_of::RwStreamRead, s, props, 12u) != 12)
        return ret(c, 0);
    u32 format = ld<u32>(c, buf);
    s32 ntri = ld<s32>(c, buf + 4), nv = ld<s32>(c, buf + 8), nmt = ld<s32>(c, buf + 12);
    u32 g = call<u32>(c, addr_of::RpGeometryStreamRead, addr_of::RpGeometryCreate, nv, ntri, format);
    if (g == 0) return ret(c, 0);
    // From here on a failure has to destroy the half-filled geometry as well as return 0; the
    // earlier exits had nothing to release.
    auto fail = [&]() {
        call(c, addr_of::RpGeometryStreamRead, addr_of::RpGeometryDestroy, g);
        ret(c, 0);
    };
    // The created geometry is counted as having one morph target already, so a file with 3 adds 2.
    if (nmt >= 2 && call<s32>(c, addr_of::RpGeometryStreamRead, addr_of::RpGeometryAddMorphTargets, g, nmt - 1) < 0)
        return fail();
    // The flags, set count and array addresses are taken from the created geometry from now on,
    // not from the word in the file.
    u32 flags = G::flags.get(c, g);
    bool native = flags & rpGEOMETRYNATIVE;
    u32 unv = (u32)nv;
    if (!native && unv) {
        // RwStreamRead returns the bytes read and is compared with the full count, while
        // RwStreamReadReal is tested for zero only.
        if ((flags & rpGEOMETRYPRELIT) && call<u32>(c, addr_of::RpGeometryStreamRead, addr_of::RwStreamRead, s,
                                                    G::preLitLum.get(c, g), 4 * unv) != 4 * unv)
            return fail();
        for (u32 i = 0, n = (u32)G::numTexCoordSets.get(c, g); i < n; i++)
            if (call<u32>(c, addr_of::RpGeometryStreamRead, addr_of::RwStreamReadReal, s, G::texCoords.get(c, g, i),
                          8 * unv) == 0)
                return fail();
        if (ntri) {
            u32 tris = G::triangles.get(c, g);
            if (call<u32>(c, addr_of::RpGeometryStreamRead, addr_of::RwStreamRead, s, tris, 8 * (u32)ntri) !=
                8 * (u32)ntri)
                return fail();
            for (s32 i = 0; i < ntri; i++) {
                u32 t = tris + RP_TRIANGLE_SIZE * (u32)i;
                // Undoes the writer's packing in place: halves 2, 1, 4, 3 become vertices 1, 2, 3
                // and material 4. All four are loaded before the first store, since each store
                // overwrites a half that is still needed.
                u16 h0 = ld<u16>(c, t), h1 = ld<u16>(c, t + 2), h2 = ld<u16>(c, t + 4), h3 = ld<u16>(c, t + 6);
                st<u16>(c, t, h1);
                st<u16>(c, t + 2, h0);
                st<u16>(c, t + 4, h3);
                st<u16>(c, t + 6, h2);
                if ((i & 0xFFF) == 0) preempt(c);
            }
        }
    }
    for (u32 i = 0, n = (u32)G::numMorphTargets.get(c, g); i < n; i++) {
        u32 mt = G::morphTarget.get(c, g) + RP_MORPH_TARGET_SIZE * i;
        if (call<u32>(c, addr_of::RpGeometryStreamRead, addr_of::RwStreamRead, s, rec, 24u) != 24) return fail();
        copy_words(c, MT::sphere.at(mt), rec, 16);
        bool pf = ld<u32>(c, rec + 16) != 0, nf = ld<u32>(c, rec + 20) != 0;
        u32 pos = MT::verts.get(c, mt), nrm = MT::normals.get(c, mt);
        if ((pf && pos == 0) || (nf && nrm == 0)) return fail();
        u32 ok = 1;
        // One read fills both arrays, which relies on the normals lying directly behind the
        // positions in memory. With 100 vertices it reads 2400 bytes, and the normals must start
        // at pos + 1200.
        if (pf && nf) ok = call<u32>(c, addr_of::RpGeometryStreamRead, addr_of::RwStreamReadReal, s, pos, 24 * unv);
        else if (pf) ok = call<u32>(c, addr_of::RpGeometryStreamRead, addr_of::RwStreamReadReal, s, pos, 12 * unv);
        else if (nf) ok = call<u32>(c, addr_of::RpGeometryStreamRead, addr_of::RwStreamReadReal, s, nrm, 12 * unv);
        if (ok == 0) return fail();
        preempt(c);
    }
    u32 lver;
    if (!rp_find_chunk(c, addr_of::RpGeometryStreamRead, s, RP_CHUNK_MATLIST, nullptr, &lver)) return fail();
    bool old_list = lver == RW_VERSION_MIN && have_props;
    if (old_list) call(c, addr_of::RpGeometryStreamRead, addr_of::_rpMaterialSetDefaultSurfaceProperties, props);
    if (call<u32>(c, addr_of::RpGeometryStreamRead, addr_of::_rpMaterialListStreamRead, s, g + G::matList) == 0)
        return fail();
    if (old_list) call(c, addr_of::RpGeometryStreamRead, addr_of::_rpMaterialSetDefaultSurfaceProperties, 0u);
    if (call<u32>(c, addr_of::RpGeometryStreamRead, addr_of::_rwPluginRegistryReadDataChunks, rpGeometryRegistry, s,
                  g) == 0)
        return fail();
    // Unlocking is the last step, after the triangles, materials and plugin data are in. A zero
    // result still destroys the geometry.
    if (call<u32>(c, addr_of::RpGeometryStreamRead, addr_of::RpGeometryUnlock, g) == 0) return fail();
    ret(c, g);
}

// Reads only the 16 bytes of counts into rec and skips the rest of the struct, so a caller can
// learn the sizes without building a geometry. The stream ends up behind the struct.
GAME_FUNC(_rpGeometryChunkInfoRead, 0x1914D0, SIZE_UNKNOWN) {
    enter(c, 0x1914D0);
    u32 s = arg(c, 0), rec = arg(c, 1), out = arg(c, 2);
    u32 length;
    if (!rp_find_chunk(c, addr_of::_rpGeometryChunkInfoRead, s, rwID_STRUCT, &length)) return ret(c, 0);
    for (u32 k = 0; k < 16; k += 4) st<u32>(c, rec + k, 0);
    if (call<u32>(c, addr_of::_rpGeometryChunkInfoRead, addr_of::RwStreamRead, s, rec, 16u) != 16) return ret(c, 0);
    if (length > 16) call(c, addr_of::_rpGeometryChunkInfoRead, addr_of::RwStreamSkip, s, length - 16);
    // The struct's full extent with its header: a length of 200 skips 184 bytes and reports 212.
    // The value is stored only on success.
    st<s32>(c, out, (s32)(length + 12));
    ret(c, rec);
}

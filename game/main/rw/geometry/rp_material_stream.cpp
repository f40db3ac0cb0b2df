// The material chunk: the 28-byte struct, the texture chunk and the
// extension data, and the right-to-render data a material keeps about its
// pipeline.
#include "game/guest_memory.h"
#include "game/main/rw/geometry/rpgeometry.h"

using M = RpMaterial;

// length and version are optional: a null pointer passes 0 to the stream call and nothing is
// copied back. Both are written only when the chunk is found, so callers must test the result
// before reading them.
bool rp_find_chunk(EeCtx* c, u32 from, u32 stream, u32 type, u32* length, u32* version) {
    GuestFrame f(c, 8);
    bool found = call<u32>(c, from, addr_of::RwStreamFindChunk, stream, type, length ? f.addr() : 0u,
                           version ? f.addr(4) : 0u) != 0;
    if (found && length) *length = ld<u32>(c, f.addr());
    if (found && version) *version = ld<u32>(c, f.addr(4));
    return found;
}

// The size given here counts the content that follows and leaves out the 12 bytes of the header
// itself.
bool rp_write_header(EeCtx* c, u32 from, u32 stream, u32 type, u32 size) {
    return call<u32>(c, from, addr_of::_rwStreamWriteVersionedChunkHeader, stream, type, size, RW_VERSION, RW_BUILD) !=
           0;
}

namespace {

// Counts the struct, the texture if there is one, and the extension data, each with a 12-byte
// header, but not the material chunk's own header, which list_size adds for itself. Without a
// texture and with no plugin data this is 40 + 12 = 52.
u32 material_size(EeCtx* c, u32 from, u32 m) {
    u32 size = 12 + RP_MATERIAL_STRUCT_SIZE;
    if (u32 t = M::texture.get(c, m)) size += 12 + call<u32>(c, from, addr_of::RwTextureStreamGetSize, t);
    return size + 12 + call<u32>(c, from, addr_of::_rwPluginRegistryGetSize, rpMaterialRegistry, m);
}

// Reads a struct chunk of `length` bytes into a cleared 28-byte buffer: a
// longer struct fills the buffer and its remainder is skipped. False on a
// short read or a failed skip.
bool read_struct(EeCtx* c, u32 from, u32 stream, u32 buf, u32 length, u32& got) {
    // Clearing first means that fields beyond the end of a short struct read as zero. A 16-byte
    // struct leaves the three words from offset 16 at zero.
    for (u32 i = 0; i < RP_MATERIAL_STRUCT_SIZE; i += 4) st<u32>(c, buf + i, 0);
    u32 want = length < RP_MATERIAL_STRUCT_SIZE ? length : RP_MATERIAL_STRUCT_SIZE;
    // An empty struct makes no stream call and counts as a complete read of 0 bytes.
    got = want ? call<u32>(c, from, addr_of::RwStreamRead, stream, buf, want) : 0;
    if (got != want) return false;
    // Skipping the surplus leaves the stream at the next chunk; a 40-byte struct fills the 28
    // bytes and skips 12.
    if (length > want && call<u32>(c, from, addr_of::RwStreamSkip, stream, length - want) == 0) return false;
    return true;
}

}  // namespace

GAME_FUNC(RpMaterialStreamGetSize, 0x192BA8, SIZE_UNKNOWN) {
    enter(c, 0x192BA8);
    ret(c, material_size(c, addr_of::RpMaterialStreamGetSize, arg(c, 0)));
}

GAME_FUNC(RpMaterialStreamWrite, 0x192598, SIZE_UNKNOWN) {
    enter(c, 0x192598);
    u32 m = arg(c, 0), s = arg(c, 1);
    if (!rp_write_header(c, addr_of::RpMaterialStreamWrite, s, RP_CHUNK_MATERIAL,
                         material_size(c, addr_of::RpMaterialStreamWrite, m)))
        return ret(c, 0);
    if (!rp_write_header(c, addr_of::RpMaterialStreamWrite, s, rwID_STRUCT, RP_MATERIAL_STRUCT_SIZE)) return ret(c, 0);
    GuestFrame f(c, RP_MATERIAL_STRUCT_SIZE);
    u32 buf = f.addr();
    u32 tex = M::texture.get(c, m);
    // Struct layout: colour at 4, texture flag at 12 and three surface words from 16 to 27; the
    // words at 0 and 8 are written as zero.
    st<u32>(c, buf, 0);
    st<u32>(c, buf + 4, ld<u32>(c, M::color.at(m)));
    st<u32>(c, buf + 8, 0);
    // The reader looks for a texture chunk only when this word is nonzero, so it must agree with
    // the write of tex below.
    st<u32>(c, buf + 12, tex ? 1 : 0);
    copy_words(c, buf + 16, M::surfaceProps.at(m), 12);
    if (call<u32>(c, addr_of::RpMaterialStreamWrite, addr_of::RwStreamWrite, s, buf, RP_MATERIAL_STRUCT_SIZE) == 0)
        return ret(c, 0);
    if (tex && call<u32>(c, addr_of::RpMaterialStreamWrite, addr_of::RwTextureStreamWrite, tex, s) == 0)
        return ret(c, 0);
    // The extension data comes last, after the optional texture, which is the order in which
    // RpMaterialStreamRead consumes it.
    if (call<u32>(c, addr_of::RpMaterialStreamWrite, addr_of::_rwPluginRegistryWriteDataChunks, rpMaterialRegistry, s,
                  m) == 0)
        return ret(c, 0);
    ret(c, m);
}

GAME_FUNC(RpMaterialStreamRead, 0x192218, SIZE_UNKNOWN) {
    enter(c, 0x192218);
    u32 s = arg(c, 0);
    u32 length, version, got;
    if (!rp_find_chunk(c, addr_of::RpMaterialStreamRead, s, rwID_STRUCT, &length, &version)) return ret(c, 0);
    GuestFrame f(c, RP_MATERIAL_STRUCT_SIZE);
    u32 buf = f.addr();
    // The struct is read in full before a material is created, so a failure up to here has nothing
    // to undo.
    if (!read_struct(c, addr_of::RpMaterialStreamRead, s, buf, length, got)) return ret(c, 0);
    u32 m = call<u32>(c, addr_of::RpMaterialStreamRead, addr_of::RpMaterialCreate);
    if (m == 0) return ret(c, 0);
    // The colour moves as one 32-bit word, all four channels at once.
    st<u32>(c, M::color.at(m), ld<u32>(c, buf + 4));
    copy_words(c, M::surfaceProps.at(m), buf + 16, 12);
    // Cleared before the texture is looked for, so the destroy call on a missing chunk does not
    // find a texture in the material.
    M::texture.set(c, m, 0);
    if (ld<u32>(c, buf + 12)) {
        if (!rp_find_chunk(c, addr_of::RpMaterialStreamRead, s, rwID_TEXTURE)) {
            call(c, addr_of::RpMaterialStreamRead, addr_of::RpMaterialDestroy, m);
            return ret(c, 0);
        }
        M::texture.set(c, m, call<u32>(c, addr_of::RpMaterialStreamRead, addr_of::RwTextureStreamRead, s));
    }
    // _rpReadMaterialRights leaves its results in these two globals. Without the reset, a material
    // with no rights data would take over the id of one read earlier.
    rpMaterialRightsId.set(c, 0);
    rpMaterialRightsData.set(c, 0);
    if (call<u32>(c, addr_of::RpMaterialStreamRead, addr_of::_rwPluginRegistryReadDataChunks, rpMaterialRegistry, s,
                  m) == 0) {
        call(c, addr_of::RpMaterialStreamRead, addr_of::RpMaterialDestroy, m);
        return ret(c, 0);
    }
    // Runs after the plugin data has been read in full. An id of zero means no rights were given,
    // and nothing is invoked.
    if (u32 id = rpMaterialRightsId.get(c))
        call(c, addr_of::RpMaterialStreamRead, addr_of::_rwPluginRegistryInvokeRights, rpMaterialRegistry, id, m,
             rpMaterialRightsData.get(c));
    ret(c, m);
}

// Nothing in the game calls it: the struct alone, short structs taking
// coefficients of 1.0.
GAME_FUNC(_rpMaterialChunkInfoRead, 0x192C00, SIZE_UNKNOWN) {
    enter(c, 0x192C00);
    u32 s = arg(c, 0), buf = arg(c, 1), out = arg(c, 2);
    u32 length, got;
    if (!rp_find_chunk(c, addr_of::_rpMaterialChunkInfoRead, s, rwID_STRUCT, &length)) return ret(c, 0);
    if (!read_struct(c, addr_of::_rpMaterialChunkInfoRead, s, buf, length, got)) return ret(c, 0);
    // Reports the space the struct takes in the stream: its stored length plus the 12-byte header,
    // so 28 becomes 40.
    st<s32>(c, out, (s32)(length + 12));
    // The coefficients start at byte 16, so a struct of 16 bytes or fewer holds no part of them
    // and read_struct left them zero.
    if (length < 17)
        for (u32 i = 0; i < 3; i++) st<float>(c, buf + 16 + 4 * i, 1.0f);
    ret(c, buf);
}

// The plugin id when the data holds 4 bytes or more, the data word when it
// holds exactly 8; whatever else the sub-chunk holds is skipped.
GAME_FUNC(_rpReadMaterialRights, 0x1927C0, SIZE_UNKNOWN) {
    enter(c, 0x1927C0);
    u32 s = arg(c, 0);
    s32 len = arg<s32>(c, 1);
    // Counts the bytes consumed, so that the final skip covers just the rest. A length of 12 reads
    // the id and skips 8; a length of 3 reads nothing and skips 3.
    u32 done = 0;
    if (len >= 4) {
        if (call<u32>(c, addr_of::_rpReadMaterialRights, addr_of::RwStreamReadInt32, s, rpMaterialRightsId.addr, 4u) ==
            0)
            return ret(c, 0);
        done = 4;
        if (len == 8) {
            if (call<u32>(c, addr_of::_rpReadMaterialRights, addr_of::RwStreamReadInt32, s, rpMaterialRightsData.addr,
                          4u) == 0)
                return ret(c, 0);
            done = 8;
        }
    }
    // The comparison is signed, so a zero or negative length skips nothing and still succeeds.
    if (len > (s32)done && call<u32>(c, addr_of::_rpReadMaterialRights, addr_of::RwStreamSkip, s, (u32)len - done) == 0)
        return ret(c, 0);
    ret(c, s);
}

// Writes the pipeline's words at 44 and 48, which the reader takes back as id and data. The
// pipeline is used untested, so the material must have one; _rpSizeMaterialRights gives 0 for a
// material without.
GAME_FUNC(_rpWriteMaterialRights, 0x192830, SIZE_UNKNOWN) {
    enter(c, 0x192830);
    u32 s = arg(c, 0), m = arg(c, 2);
    u32 pipe = M::pipeline.get(c, m);
    if (call<u32>(c, addr_of::_rpWriteMaterialRights, addr_of::RwStreamWriteInt32, s, pipe + 44, 4u) == 0)
        return ret(c, 0);
    if (call<u32>(c, addr_of::_rpWriteMaterialRights, addr_of::RwStreamWriteInt32, s, pipe + 48, 4u) == 0)
        return ret(c, 0);
    ret(c, s);
}

// The size is 8, matching the two words written above, only if there is a pipeline and its word at
// 44 is nonzero; that word is the id, and the reader treats a zero id as no rights.
GAME_FUNC(_rpSizeMaterialRights, 0x192898, SIZE_UNKNOWN) {
    enter(c, 0x192898);
    u32 m = arg(c, 0);
    u32 pipe = M::pipeline.get(c, m);
    ret(c, pipe && ld<u32>(c, pipe + 44) ? 8 : 0);
}

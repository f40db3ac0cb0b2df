// The world-sector and immediate-mode 3-D instancers: the atomic
// instancer's walk and batch split over a sector's own arrays (normals
// already bytes) or over the 36-byte vertices of an Im3D primitive.
#include "game/main/rw/ps2all/ps2all_walk.h"
#include "game/guest_memory.h"

namespace {

// What both instancers need before filling slots: the material node data, the instance data, the
// bits saying what to refresh, the mesh header flags, the vertex walk and the batch overlap o.
struct Common {
    u32 md, d, inst, hflags;
    Ps2AllWalk w;
    u32 o;
    // Slot k has its own layout record in the instance data. The morph members are never chosen
    // here.
    Ps2AllSlotFill fill(EeCtx* c, u32 k) const {
        return Ps2AllSlotFill{PS2AllInstanceData::dmaData.get(c, d), (s32)PS2AllInstanceData::numVerts.get(c, d),
                              (s32)PS2AllInstanceData::batchSize.get(c, d),
                              d + PS2AllInstanceData::clusterLayout + PS2ALL_LAYOUT_SIZE * k, false, o};
    }
};

Common common(EeCtx* c, u32 s, u32 table) {
    Common m;
    m.md = PS2AllPipeState::matNodeData.get(c, s);
    // cacheSlot holds the address of a word, and that word the entry, so the entry must exist by
    // now. The instance data begins 24 bytes into it.
    m.d = ld<u32>(c, PS2AllPipeState::cacheSlot.get(c, s)) + 24;
    m.inst = PS2AllPipeState::meshInstance.get(c, s);
    m.hflags = RpMeshHeader::flags.get(c, PS2AllPipeState::meshHeader.get(c, s));
    m.w.load(c, table, (m.hflags & 0x2) != 0, (m.hflags & 0x100) != 0,
             RpMesh::indices.get(c, PS2AllPipeState::mesh.get(c, s)));
    // Vertices repeated between batches so that a primitive can carry on: 2 for strips, 1 for
    // polylines, 0 otherwise. A strip of 10 vertices with batches of 6 leaves 10 - 6 + 2 = 6 after
    // the first, so it is written as two batches of 6.
    m.o = (m.hflags & 0x1) ? 2 : (m.hflags & 0x8) ? 1 : 0;
    return m;
}

}  // namespace

GAME_FUNC(RpWorldSectorPS2AllInstance, 0x1AA0F0, 2588) {
    enter(c, addr_of::RpWorldSectorPS2AllInstance);
    u32 s = arg(c, 0);
    Common m = common(c, s, ps2allSectorWalkTable);
    u32 sector = PS2AllPipeState::object.get(c, s);
    u32 wflags = RpWorld::flags.get(c, rwCurrentWorld.get(c));
    // A slot is written if its attribute word has bit 0x1 set and bit 0x8 clear; any other slot
    // keeps what it holds.
    auto filled = [&](u32 k) {
        u32 a = PS2AllMatNodeData::slot_attr(c, m.md, k);
        return (a & 0x1) && !(a & 0x8);
    };
    u32 verts = RpWorldSector::vertices.get(c, sector);
    if ((m.inst & 0x10) && filled(0))
        ps2all_fill_slot(c, m.fill(c, 0), m.w, true, 12, [&](u32 v, u32 dst) { copy_words(c, dst, verts + 12 * v, 12); });
    // Slot 1 takes the same positions as slot 0, widened to four words with the last one zero.
    // Refresh bit 0x10 governs both.
    if ((m.inst & 0x10) && filled(1))
        ps2all_fill_slot(c, m.fill(c, 1), m.w, true, 16, [&](u32 v, u32 dst) {
            copy_words(c, dst, verts + 12 * v, 12);
            st<u32>(c, dst + 12, 0);
        });
    bool uv = (m.inst & 0x180) && (wflags & 0x84);
    u32 uv0 = RpWorldSector::texCoords.get(c, sector);
    if (uv && filled(2))
        ps2all_fill_slot(c, m.fill(c, 2), m.w, true, 8, [&](u32 v, u32 dst) { copy_words(c, dst, uv0 + 8 * v, 8); });
    if (uv && filled(3)) {
        // A world without a second coordinate set repeats the first in both halves, so the 16-byte
        // element is always complete.
        u32 uv1 = (wflags & 0x80) ? RpWorldSector::texCoords.get(c, sector, 1) : uv0;
        ps2all_fill_slot(c, m.fill(c, 3), m.w, true, 16, [&](u32 v, u32 dst) {
            copy_words(c, dst, uv0 + 8 * v, 8);
            copy_words(c, dst + 8, uv1 + 8 * v, 8);
        });
    }
    if ((m.inst & 0x40) && filled(4)) {
        bool prelit = (wflags & 0x8) != 0;
        u32 cols = RpWorldSector::preLitLum.get(c, sector);
        // Without prelight colours the walk is switched off and each vertex gets opaque black. The
        // source array is then not read.
        ps2all_fill_slot(c, m.fill(c, 4), m.w, prelit, 4, [&](u32 v, u32 dst) {
            st<u32>(c, dst, prelit ? ld<u32>(c, cols + 4 * v) : 0xFF000000u);
        });
    }
    if ((m.inst & 0x20) && filled(5)) {
        // The packed size depends on the slot's attribute word, while the source normals always
        // lie 4 bytes apart. The fourth byte, where there is one, is cleared.
        u32 bpv = (PS2AllMatNodeData::slot_attr(c, m.md, 5) & 0x2000) ? 3 : 4;
        bool normals = (wflags & 0x10) != 0;
        u32 nrm = RpWorldSector::normals.get(c, sector);
        ps2all_fill_slot(c, m.fill(c, 5), m.w, normals, bpv, [&](u32 v, u32 dst) {
            for (u32 i = 0; i < 3; i++) st<u8>(c, dst + i, normals ? ld<u8>(c, nrm + 4 * v + i) : 0);
            if (bpv == 4) st<u8>(c, dst + 3, 0);
        });
    }
    ret(c, 1u);
}

// Fills slots 0, 2 and 4 at most. An attribute missing from the record's flags leaves its slot
// unwritten, unlike the sector path, which puts defaults in the colour and normal slots.
GAME_FUNC(RwIm3DPS2AllInstance, 0x1A8A48, 1224) {
    enter(c, addr_of::RwIm3DPS2AllInstance);
    u32 s = arg(c, 0);
    Common m = common(c, s, ps2allIm3DWalkTable);
    u32 rec = PS2AllPipeState::object.get(c, s);
    u32 flags = ld<u32>(c, rec), verts = ld<u32>(c, rec + 12);
    // The vertex array need not be word-aligned: the words are read byte by byte.
    auto word = [&](u32 a) { return (u32)record_bits(c, a, 4); };
    if ((m.inst & 0x10) && (flags & 0x8))
        ps2all_fill_slot(c, m.fill(c, 0), m.w, true, 12, [&](u32 v, u32 dst) {
            u32 src = verts + 36 * v;
            st<u32>(c, dst, word(src));
            st<u32>(c, dst + 4, word(src + 4));
            st<u32>(c, dst + 8, word(src + 8));
        });
    if ((m.inst & 0x80) && (flags & 0x1))
        ps2all_fill_slot(c, m.fill(c, 2), m.w, true, 8, [&](u32 v, u32 dst) {
            // Coordinates sit at +28 and +32 of the 36-byte vertex, so for vertex 2 they are read
            // at 100 and 104.
            u32 src = verts + 36 * v;
            st<u32>(c, dst, word(src + 28));
            st<u32>(c, dst + 4, word(src + 32));
        });
    if ((m.inst & 0x40) && (flags & 0x10))
        ps2all_fill_slot(c, m.fill(c, 4), m.w, true, 4,
                         [&](u32 v, u32 dst) { st<u32>(c, dst, word(verts + 36 * v + 12)); });
    ret(c, 1u);
}

// The atomic instancer: fills the vertex clusters of one mesh of an atomic
// in its instance data, in the mesh's vertex order, batch by batch, in the
// slot formats of the layout (positions, normals as bytes, texture
// coordinates, prelit colours, and the end morph target's positions and
// normals for morphing geometry).
#include "game/main/rw/ps2all/ps2all_walk.h"

// Refills the clusters that the meshInstance bits ask for, reading the geometry's arrays in the
// order the walk gives and writing into the instance data behind the cache slot's entry. Small
// lambdas copy one vertex each, while ps2all_fill_slot drives them over the batches. The entry
// must already exist, with its batch sizes and layout records set, since the slot descriptions are
// read from it. Morphing geometry also gets the end target's positions and normals.
GAME_FUNC(RpAtomicPS2AllInstance, 0x1A6EC8, 4136) {
    enter(c, 0x1A6EC8);
    u32 s = arg(c, 0);
    u32 md = PS2AllPipeState::matNodeData.get(c, s);
    u32 atomic = PS2AllPipeState::object.get(c, s);
    u32 g = RpAtomic::geometry.get(c, atomic);
    u32 hflags = RpMeshHeader::flags.get(c, PS2AllPipeState::meshHeader.get(c, s));
    u32 mesh = PS2AllPipeState::mesh.get(c, s);
    u32 inst = PS2AllPipeState::meshInstance.get(c, s);
    // The slot holds a pointer to the resource entry, and the instance data follows its 24-byte
    // header.
    u32 d = ld<u32>(c, PS2AllPipeState::cacheSlot.get(c, s)) + 24;
    u32 gflags = RpGeometry::flags.get(c, g);
    s32 targets = RpGeometry::numMorphTargets.get(c, g);
    bool morph = targets >= 2;
    u32 mt = RpGeometry::morphTarget.get(c, g);
    s16 start = RpAtomic::startMorphTarget.get(c, atomic), end = RpAtomic::endMorphTarget.get(c, atomic);
    u32 t0 = mt + RP_MORPH_TARGET_SIZE * (u32)(s32)start;

    Ps2AllWalk w;
    w.load(c, ps2allAtomicWalkTable, (hflags & 0x2) != 0, (hflags & 0x100) != 0, RpMesh::indices.get(c, mesh));
    // 0x1 is tested first, so flags 0x9 give 2. The value goes into each slot description.
    u32 o = (hflags & 0x1) ? 2 : (hflags & 0x8) ? 1 : 0;
    auto fill_of = [&](u32 k) {
        return Ps2AllSlotFill{PS2AllInstanceData::dmaData.get(c, d), (s32)PS2AllInstanceData::numVerts.get(c, d),
                              (s32)PS2AllInstanceData::batchSize.get(c, d),
                              d + PS2AllInstanceData::clusterLayout + PS2ALL_LAYOUT_SIZE * k, morph, o};
    };
    // A slot is filled here only when it is present (0x1) and 0x8 is clear.
    auto filled = [&](u32 k) {
        u32 a = PS2AllMatNodeData::slot_attr(c, md, k);
        return (a & 0x1) && !(a & 0x8);
    };
    bool pos0 = (inst & 0x10) && filled(0), pos1 = (inst & 0x10) && filled(1), nrm = (inst & 0x20) && filled(5);
    bool normals = (gflags & 0x10) != 0;

    // Positions are moved as words, so their bit patterns arrive unchanged.
    auto positions = [&](u32 k, u32 verts) {
        ps2all_fill_slot(c, fill_of(k), w, true, 12, [&](u32 v, u32 dst) {
            u32 src = verts + 12 * v;
            st<u32>(c, dst, ld<u32>(c, src));
            st<u32>(c, dst + 4, ld<u32>(c, src + 4));
            st<u32>(c, dst + 8, ld<u32>(c, src + 8));
        });
    };
    auto normal_slot = [&](u32 k, u32 nrms, u32 attr) {
        // Three packed bytes per vertex with 0x2000, else four with the last one zero.
        u32 bpv = (attr & 0x2000) ? 3 : 4;
        ps2all_fill_slot(c, fill_of(k), w, normals, bpv, [&](u32 v, u32 dst) {
            // Geometry without normals still gets its slot written, with zeros.
            if (!normals) {
                for (u32 i = 0; i < bpv; i++) st<u8>(c, dst + i, 0);
                return;
            }
            u32 src = nrms + 12 * v;
            st<u8>(c, dst, (u8)ps2all_normal_byte(ld<float>(c, src)));
            st<u8>(c, dst + 1, (u8)ps2all_normal_byte(ld<float>(c, src + 4)));
            st<u8>(c, dst + 2, (u8)ps2all_normal_byte(ld<float>(c, src + 8)));
            if (bpv == 4) st<u8>(c, dst + 3, 0);
        });
    };

    if (pos0) positions(0, RpMorphTarget::verts.get(c, t0));
    if (pos1) {
        u32 verts = RpMorphTarget::verts.get(c, t0);
        ps2all_fill_slot(c, fill_of(1), w, true, 16, [&](u32 v, u32 dst) {
            u32 src = verts + 12 * v;
            st<u32>(c, dst, ld<u32>(c, src));
            st<u32>(c, dst + 4, ld<u32>(c, src + 4));
            st<u32>(c, dst + 8, ld<u32>(c, src + 8));
            st<u32>(c, dst + 12, 0);
        });
    }
    if (nrm) normal_slot(5, RpMorphTarget::normals.get(c, t0), PS2AllMatNodeData::slot_attr(c, md, 5));
    // Kept for the instance test, which compares them with the atomic's targets. They are widened
    // with their sign because the test compares them as signed 32-bit values.
    PS2AllInstanceData::morphStart.set(c, d, (u32)(s32)start);
    PS2AllInstanceData::morphEnd.set(c, d, (u32)(s32)end);
    PS2AllInstanceData::numMorphTargetsInst.set(c, d, (u32)targets);
    if (morph) {
        // The end target is looked up only when there are at least two. Slots 10 and 11 follow the
        // decisions made for slots 0 and 5, but the byte width of slot 11 comes from its own word
        // at md + 0x78.
        u32 t1 = mt + RP_MORPH_TARGET_SIZE * (u32)(s32)end;
        if (pos0) positions(10, RpMorphTarget::verts.get(c, t1));
        if (nrm) normal_slot(11, RpMorphTarget::normals.get(c, t1), ld<u32>(c, md + 0x78));
    }
    // Either of the two bits in 0x180 refreshes both coordinate slots. Without coordinates in the
    // geometry they are left as they are.
    bool uv = (inst & 0x180) && (gflags & 0x84);
    if (uv && filled(2)) {
        u32 uv0 = RpGeometry::texCoords.get(c, g);
        ps2all_fill_slot(c, fill_of(2), w, true, 8, [&](u32 v, u32 dst) {
            st<u32>(c, dst, ld<u32>(c, uv0 + 8 * v));
            st<u32>(c, dst + 4, ld<u32>(c, uv0 + 8 * v + 4));
        });
    }
    if (uv && filled(3)) {
        u32 uv0 = RpGeometry::texCoords.get(c, g);
        // With one coordinate set only, both halves of the slot repeat the first.
        u32 uv1 = (gflags & 0x80) ? RpGeometry::texCoords.get(c, g, 1) : uv0;
        ps2all_fill_slot(c, fill_of(3), w, true, 16, [&](u32 v, u32 dst) {
            st<u32>(c, dst, ld<u32>(c, uv0 + 8 * v));
            st<u32>(c, dst + 4, ld<u32>(c, uv0 + 8 * v + 4));
            st<u32>(c, dst + 8, ld<u32>(c, uv1 + 8 * v));
            st<u32>(c, dst + 12, ld<u32>(c, uv1 + 8 * v + 4));
        });
    }
    if ((inst & 0x40) && filled(4)) {
        bool prelit = (gflags & 0x8) != 0;
        u32 cols = RpGeometry::preLitLum.get(c, g);
        ps2all_fill_slot(c, fill_of(4), w, prelit, 4, [&](u32 v, u32 dst) {
            // Without prelit colours each vertex gets the bytes 0, 0, 0, 255.
            st<u32>(c, dst, prelit ? ld<u32>(c, cols + 4 * v) : 0xFF000000u);
        });
    }
    ret(c, 1u);
}

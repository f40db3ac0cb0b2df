// The test fixture of the object pipelines.
#include "support/game/main/rw/ps2all/ps2all_fixture.h"

// Builds in guest memory the records that the object pipelines work on, so their functions can be
// called without a loaded model. SetUp fixes the module and plugin offsets and seeds the dispatch
// and walk tables. A test then chains the builders: mat_node makes the material data, mesh_header
// the meshes, state ties the two together, and instance_entry sizes and lays out an instance for
// that state. Their records come from take, whose work area is shared by the tests on a thread.
void PS2AllFixture::SetUp() {
    SkyFixture::SetUp();
    rxPipelineGlobalsOffset.set(c, (u32)OFF_PIPE_GLOBALS);
    RwCoreModuleRec::globalsOffset.set(c, rwResourcesModule, OFF_RESOURCES);
    rwCurrentCamera.set(c, CAMERA);
    rwCurrentWorld.set(c, WORLD);
    skyCameraExtOffset.set(c, CAMERA_EXT);
    // These plugin offsets are fixed by the fixture, so geometry, atomic and sector records built
    // by a test need room for a cache word at 200, 120 and 140.
    ps2allGeometryCacheOffset.set(c, 200);
    ps2allAtomicCacheOffset.set(c, 120);
    ps2allSectorCacheOffset.set(c, 140);
    seed_layout_tables();
    // Synthetic walk tables: plain set state 0 only, step 1 (list and strip
    // orders); the fan set walks hub, i + 1, i + 2 from counter 1.
    for (u32 t : {ps2allAtomicWalkTable, ps2allSectorWalkTable, ps2allIm3DWalkTable}) {
        // unindexed word, plain set {next, start, A, B, step}
        put(t, {0, 0, 0, 0, 31, 0, 1});
        // fan set {next, start, A[3], B[3], step[3]}
        put(t + 7, {0x09, 1, 31, 31, 31, 31, 0, 0, 0, 1, 0});
    }
}

// The entries are labels inside the two functions that use the tables. In the second table,
// indices 6 to 9 share the label at 0x6FC.
void PS2AllFixture::seed_layout_tables() {
    const u32 sr[6] = {addr_of::DMADataSizeRecalc + 0x35C, addr_of::DMADataSizeRecalc + 0x3A0,
                       addr_of::DMADataSizeRecalc + 0x3D0, addr_of::DMADataSizeRecalc + 0x40C,
                       addr_of::DMADataSizeRecalc + 0x43C, addr_of::DMADataSizeRecalc + 0x484};
    for (u32 k = 0; k < 6; k++) st<u32>(c, ps2allSizeRecalcTable + 4 * k, sr[k]);
    const u32 ft[12] = {
        addr_of::DMADataFillTags + 0x388, addr_of::DMADataFillTags + 0x400, addr_of::DMADataFillTags + 0x468,
        addr_of::DMADataFillTags + 0x4DC, addr_of::DMADataFillTags + 0x544, addr_of::DMADataFillTags + 0x5B0,
        addr_of::DMADataFillTags + 0x6FC, addr_of::DMADataFillTags + 0x6FC, addr_of::DMADataFillTags + 0x6FC,
        addr_of::DMADataFillTags + 0x6FC, addr_of::DMADataFillTags + 0x628, addr_of::DMADataFillTags + 0x68C};
    for (u32 k = 0; k < 12; k++) st<u32>(c, ps2allFillTagsTable + 4 * k, ft[k]);
}

// A bump allocator that clears what it hands out. `align` must be a power of two: a position
// ending in 0x24 moves to 0x30 for 16.
u32 PS2AllFixture::take(u32 bytes, u32 align) {
    static thread_local u32 next = 0;
    // The position outlives a test, so a block's address depends on what ran before. Past WORK +
    // 0x70000 it starts over and earlier blocks are reused, so a test should not keep more than
    // that alive.
    if (next < WORK || next > WORK + 0x70000) next = WORK;
    u32 at = (next + align - 1) & ~(align - 1);
    next = at + bytes;
    for (u32 i = 0; i < bytes; i += 4) st<u32>(c, at + i, 0);
    return at;
}

void PS2AllFixture::put_qw(u32 at, u32 w0, u32 w1, u32 w2, u32 w3) { put_words(at, {w0, w1, w2, w3}); }

std::vector<u32> PS2AllFixture::qw(u32 at) { return words(at, 4); }

// Makes a pipe that points to a node that points to the material data. Up to ten cluster
// attributes are used; missing ones count as 0 and extra ones are ignored.
PS2AllFixture::Mat PS2AllFixture::mat_node(const std::vector<u32>& attributes, u32 strip_qw, u32 list_qw, u32 prim_mask) {
    Mat m;
    m.data = take(PS2ALLMAT_DATA_SIZE);
    m.node = take(40);
    m.pipe = take(52);
    st<u32>(c, m.node + 20, m.data);
    st<u32>(c, m.pipe + 8, m.node);
    u32 stride = 0, filled = 0;
    for (u32 k = 0; k < 10; k++) {
        u32 a = k < attributes.size() ? attributes[k] : 0;
        st<u32>(c, m.data + 0x20 + 8 * k, a);
        st<u32>(c, m.data + 0x24 + 8 * k, ps2all_words_per_vertex(a));
        // Bit 0 or bit 4 gives a cluster a quadword in the vertex stride, while a filled one needs
        // bit 0 together with bit 1 or 2. Attributes 0x3, 0x1 and 0x10 give a stride of 3 and one
        // filled cluster.
        if (a & 0x11) stride++;
        if ((a & 0x1) && (a & 0x6)) filled++;
    }
    PS2AllMatNodeData::numFilledClusters.set(c, m.data, (u8)filled);
    PS2AllMatNodeData::vertexStrideQW.set(c, m.data, (u8)stride);
    PS2AllMatNodeData::primTypeMask.set(c, m.data, prim_mask);
    PS2AllMatBufferLayout::bufferSizeQW.set(c, m.data + PS2AllMatNodeData::stripLayout, strip_qw);
    PS2AllMatBufferLayout::bufferSizeQW.set(c, m.data + PS2AllMatNodeData::listLayout, list_qw);
    PS2AllMatNodeData::vifOffset.set(c, m.data, 0x114);
    PS2AllMatNodeData::vu1CodeArray.set(c, m.data, ps2allDefaultVU1CodeArray);
    PS2AllMatNodeData::vu1CodeArrayLength.set(c, m.data, 32);
    // Runs last because it works on the fields set above. EXPECT is used since a gtest ASSERT
    // cannot stand in a function that returns a value.
    EXPECT_EQ(call<u32>(c, 0, _rwPS2AllVellansConstructionTimeCode, m.data), 1u);
    return m;
}

// Lays out a 16-byte header followed directly by 12-byte meshes, so mesh 2 starts at h + 40. Each
// inner vector must hold at least three words, as the copy does not check its length.
u32 PS2AllFixture::mesh_header(u32 flags, const std::vector<std::vector<u32>>& meshes, u16 serial) {
    u32 h = take(16 + 12 * (u32)meshes.size());
    RpMeshHeader::flags.set(c, h, flags);
    RpMeshHeader::numMeshes.set(c, h, (u16)meshes.size());
    RpMeshHeader::serialNum.set(c, h, serial);
    RpMeshHeader::firstMeshOffset.set(c, h, 0);
    for (u32 i = 0; i < meshes.size(); i++)
        for (u32 k = 0; k < 3; k++) st<u32>(c, h + 16 + 12 * i + 4 * k, meshes[i][k]);
    return h;
}

u32 PS2AllFixture::state(u32 mat_data, u32 header, u32 mesh_index, u32 extra) {
    u32 s = take(PS2ALL_STATE_SIZE);
    // One leading word and eight slots, so mesh_index must stay within 0 to 7. The block comes
    // cleared, which leaves the slot empty until instance_entry fills it, and a new state gets a
    // cache of its own.
    u32 cache = take(4 + 4 * 8);
    PS2AllPipeState::matNodeData.set(c, s, mat_data);
    PS2AllPipeState::meshHeader.set(c, s, header);
    PS2AllPipeState::meshCache.set(c, s, cache);
    PS2AllPipeState::mesh.set(c, s, header + 16 + 12 * mesh_index);
    PS2AllPipeState::cacheSlot.set(c, s, cache + 4 + 4 * mesh_index);
    PS2AllPipeState::extraClusters.set(c, s, extra);
    PS2AllPipeState::meshInstance.set(c, s, 0x7FFF9);
    return s;
}

u32 PS2AllFixture::instance_entry(u32 s, u32 n) {
    u32 layouts = take(PS2ALL_SLOTS * PS2ALL_LAYOUT_SIZE), counts = take(16);
    // The sizing function also writes the cluster layouts and three counts; they are copied below,
    // so the instance agrees with the size computed for it.
    u32 size = call<u32>(c, 0, DMADataSizeRecalc, s, n, layouts, counts, counts + 4, counts + 8);
    EXPECT_NE(size, 0u);
    // The extra 24 bytes are the resource entry's header, and the instance data begins right after
    // it.
    u32 e = take(size + 24, 16);
    RwResEntry::size.set(c, e, (s32)size);
    u32 d = e + 24;
    u32 md = PS2AllPipeState::matNodeData.get(c, s);
    u32 extra = PS2AllPipeState::extraClusters.get(c, s);
    PS2AllInstanceData::numVerts.set(c, d, n);
    for (u32 i = 0; i < (10 + extra) * PS2ALL_LAYOUT_SIZE; i += 4)
        st<u32>(c, d + PS2AllInstanceData::clusterLayout + i, ld<u32>(c, layouts + i));
    PS2AllInstanceData::batchSize.set(c, d, ld<u32>(c, counts));
    PS2AllInstanceData::batchesPerBlock.set(c, d, ld<u32>(c, counts + 4));
    PS2AllInstanceData::numBatches.set(c, d, ld<u32>(c, counts + 8));
    // The data start is rounded up past the instance header: an end of 0x1090 becomes 0x10C0 at 64
    // and 0x1100 at 128. This is needed because the instance lies 24 bytes into a 16-aligned
    // block.
    u32 align = PS2AllMatNodeData::noOpenClusters.get(c, md) ? 128 : 64;
    PS2AllInstanceData::dmaData.set(c, d, (d + PS2ALL_INSTANCE_HEADER + align - 1) & ~(align - 1));
    // Storing the entry in the mesh's cache slot lets code that is given the state find this
    // instance.
    st<u32>(c, PS2AllPipeState::cacheSlot.get(c, s), e);
    return e;
}

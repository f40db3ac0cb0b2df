// The instancers: the vertex walk over list, strip and fan orders, the batch
// split, the slot conversions, and the chain of a whole mesh run through the
// DMA controller and VIF1 into VU1 data memory.
#include "support/game/main/rw/ps2all/ps2all_fixture.h"

#include <cstring>

#include "runtime/dma/dmac.h"
#include "runtime/dma/vif.h"
#include "runtime/dma/vu.h"

namespace {

// The fixture wires an atomic, its geometry and two morph targets to arrays whose values encode
// the vertex number, so a value read back shows which vertex was copied. A test calls mesh to lay
// out the entry and fill its DMA tags, sets the geometry or object flags, then runs an instancer.
// The results are found through slot_at, which works out a cluster's address from the layout
// records. Layout has to come before instancing, because the instancers write into the space and
// offsets it sets up.
class InstanceTest : public PS2AllFixture {
protected:
    static constexpr u32 ATOMIC = 0x00B00000, GEOM = 0x00B00100, TARGETS = 0x00B00200;
    // The arrays lie 0x10000 bytes apart; the largest, 1000 vertices of 12 bytes, takes 12000.
    // Raising the vertex count past 5461 would make them overlap.
    static constexpr u32 VERTS0 = 0x00B10000, VERTS1 = 0x00B20000, NORMALS0 = 0x00B30000, NORMALS1 = 0x00B40000,
                         UV0 = 0x00B50000, UV1 = 0x00B60000, COLS = 0x00B70000, INDICES = 0x00B80000;
    void SetUp() override {
        PS2AllFixture::SetUp();
        RpAtomic::geometry.set(c, ATOMIC, GEOM);
        RpGeometry::morphTarget.set(c, GEOM, TARGETS);
        // The second target is wired below all the same, so a morph test only has to raise this
        // count.
        RpGeometry::numMorphTargets.set(c, GEOM, 1);
        RpGeometry::texCoords.set(c, GEOM, UV0);
        RpGeometry::texCoords.set(c, GEOM, 1, UV1);
        RpGeometry::preLitLum.set(c, GEOM, COLS);
        RpMorphTarget::verts.set(c, TARGETS, VERTS0);
        RpMorphTarget::normals.set(c, TARGETS, NORMALS0);
        RpMorphTarget::verts.set(c, TARGETS + RP_MORPH_TARGET_SIZE, VERTS1);
        RpMorphTarget::normals.set(c, TARGETS + RP_MORPH_TARGET_SIZE, NORMALS1);
        for (u32 v = 0; v < 1000; v++) {
            for (u32 k = 0; k < 3; k++) {
                // Vertex v has x = 4v, and the second target holds the negated values, so both the
                // vertex and the target can be told from one float.
                st<float>(c, VERTS0 + 12 * v + 4 * k, (float)(v * 4 + k));
                st<float>(c, VERTS1 + 12 * v + 4 * k, -(float)(v * 4 + k));
            }
            st<float>(c, UV0 + 8 * v, (float)v);
            st<float>(c, UV0 + 8 * v + 4, 0.5f);
            // Set 1 starts at 1000, above any u in set 0, so the two sets cannot be mistaken for
            // each other.
            st<float>(c, UV1 + 8 * v, (float)v + 1000);
            st<float>(c, UV1 + 8 * v + 4, 0.25f);
            st<u32>(c, COLS + 4 * v, 0x01020300u | (v & 0xFF));
        }
    }
    // A mesh of the atomic over the given layout; instance data laid out and tagged.
    u32 mesh(const Mat& m, u32 hflags, u32 count, const std::vector<u16>& indices = {}, u32 extra = 0) {
        for (u32 i = 0; i < indices.size(); i++) st<u16>(c, INDICES + 2 * i, indices[i]);
        u32 h = mesh_header(hflags, {{INDICES, count, 0}});
        u32 s = state(m.data, h, 0, extra);
        PS2AllPipeState::object.set(c, s, ATOMIC);
        // A fan is laid out as separate triangles: 5 indices give 3 * (5 - 2) = 9 vertices. Other
        // orders pass their count unchanged.
        u32 n = (hflags & 2) ? 3 * (count - 2) : count;
        // The entry has to exist before the tags are filled, since they are written into its
        // chain.
        instance_entry(s, n);
        EXPECT_EQ(call<u32>(c, 0, DMADataFillTags, s), 1u);
        return s;
    }
    // The cache slot holds the entry's address, and the instance data starts after its 24-byte
    // header.
    u32 data(u32 s) { return ld<u32>(c, PS2AllPipeState::cacheSlot.get(c, s)) + 24; }
    u32 rec(u32 s, u32 k) { return data(s) + PS2AllInstanceData::clusterLayout + PS2ALL_LAYOUT_SIZE * k; }
    // The address of element i of slot k's batch b (batches of `bs`, last one backed off).
    u32 slot_at(u32 s, u32 k, u32 b, bool last, bool morph = false) {
        u32 r = rec(s, k);
        u32 off = morph ? PS2AllClusterLayout::offsetQWMorph.get(c, r) : PS2AllClusterLayout::offsetQW.get(c, r);
        s32 step = morph ? PS2AllClusterLayout::stepQWMorph.get(c, r) : PS2AllClusterLayout::stepQW.get(c, r);
        u32 a = PS2AllInstanceData::dmaData.get(c, data(s)) + 16 * off + 16 * b * (u32)step;
        // A short last batch moves up the clusters that follow others in it. With 100 vertices in
        // batches of 48 the last one is 44 short, so colours behind 12-byte positions start 44 *
        // 12 / 16 = 33 quadwords earlier.
        if (last) a -= 16 * (u32)PS2AllClusterLayout::lastBackoffQW.get(c, r);
        return a;
    }
    float fx(u32 a) { return ld<float>(c, a); }
};

// Runs 100 vertices without indices, split 48, 48 and 4, and checks that each batch carries on
// where the previous one stopped.
TEST_F(InstanceTest, UnindexedListInBatches) {
    // Slot 0 positions and slot 4 colours, both batched: stride 2, 48 a batch.
    Mat m = mat_node({0x68002001, 0, 0, 0, 0x6E006001}, 96, 96);
    u32 s = mesh(m, 0x100, 100);
    // Flag 8 marks the geometry as prelit, so the colours are copied from COLS.
    RpGeometry::flags.set(c, GEOM, 0x8);
    ASSERT_EQ(call<u32>(c, 0, RpAtomicPS2AllInstance, s), 1u);
    for (u32 b = 0; b < 3; b++) {
        u32 n = b < 2 ? 48 : 4;
        u32 pos = slot_at(s, 0, b, b == 2), col = slot_at(s, 4, b, b == 2);
        for (u32 i = 0; i < n; i++) {
            u32 v = 48 * b + i;
            ASSERT_EQ(fx(pos + 12 * i), (float)(4 * v)) << b << " " << i;
            ASSERT_EQ(fx(pos + 12 * i + 8), (float)(4 * v + 2));
            ASSERT_EQ(ld<u32>(c, col + 4 * i), 0x01020300u | v);
        }
    }
    EXPECT_EQ(PS2AllInstanceData::numMorphTargetsInst.get(c, data(s)), 1u);
}

TEST_F(InstanceTest, StripRepeatsTheOverlap) {
    Mat m = mat_node({0x68002001}, 48, 48);
    ASSERT_EQ(PS2AllMatBufferLayout::batchSize.get(c, m.data + PS2AllMatNodeData::stripLayout), 48u);
    std::vector<u16> idx(100);
    // Descending indices differ from their own positions, so an instancer that ignored the index
    // array would fail.
    for (u32 i = 0; i < 100; i++) idx[i] = (u16)(999 - i);
    u32 s = mesh(m, 0x1, 100, idx);
    ASSERT_EQ(PS2AllInstanceData::numBatches.get(c, data(s)), 3u);
    ASSERT_EQ(call<u32>(c, 0, RpAtomicPS2AllInstance, s), 1u);
    // Batch 1 starts with indices 46 and 47 again; the last has 104 - 96 = 8.
    EXPECT_EQ(fx(slot_at(s, 0, 1, false)), (float)(4 * idx[46]));
    EXPECT_EQ(fx(slot_at(s, 0, 1, false) + 12), (float)(4 * idx[47]));
    EXPECT_EQ(fx(slot_at(s, 0, 2, true)), (float)(4 * idx[92]));
    EXPECT_EQ(fx(slot_at(s, 0, 2, true) + 12 * 7), (float)(4 * idx[99]));
}

TEST_F(InstanceTest, FanThroughTheFanSet) {
    Mat m = mat_node({0x68002001, 0, 0x64002001}, 96, 96);
    u32 s = mesh(m, 0x2, 5, {7, 3, 9, 4, 8});
    RpGeometry::flags.set(c, GEOM, 0x4);
    ASSERT_EQ(PS2AllInstanceData::numVerts.get(c, data(s)), 9u);
    ASSERT_EQ(call<u32>(c, 0, RpAtomicPS2AllInstance, s), 1u);
    // Every triangle starts at the hub, index 7, followed by two neighbouring rim indices:
    // (7,3,9), (7,9,4), (7,4,8).
    const u32 order[9] = {7, 3, 9, 7, 9, 4, 7, 4, 8};
    // The nine vertices fit in one batch, which is therefore also the last: last has to be true or
    // the texture coordinates would be read from the wrong place.
    u32 pos = slot_at(s, 0, 0, true), uv = slot_at(s, 2, 0, true);
    for (u32 i = 0; i < 9; i++) {
        EXPECT_EQ(fx(pos + 12 * i), (float)(4 * order[i])) << i;
        EXPECT_EQ(fx(uv + 8 * i), (float)order[i]) << i;
    }
}

TEST_F(InstanceTest, NormalsColoursAndMorphSlots) {
    // Positions 0, normals 5 (3 bytes, batched), two morph targets.
    Mat m = mat_node({0x68002001, 0, 0, 0, 0x6E006001, 0x6A002001}, 96, 96);
    RpGeometry::numMorphTargets.set(c, GEOM, 2);
    RpGeometry::flags.set(c, GEOM, 0x10);  // normals, not prelit
    RpAtomic::startMorphTarget.set(c, ATOMIC, 0);
    RpAtomic::endMorphTarget.set(c, ATOMIC, 1);
    const float n0[3][3] = {{1.0f, -1.0f, 0.0f}, {0.5f, -0.5f, 2.0f}, {0.0f, 0.0f, 0.0f}};
    for (u32 v = 0; v < 3; v++)
        for (u32 k = 0; k < 3; k++) {
            st<float>(c, NORMALS0 + 12 * v + 4 * k, n0[v][k]);
            st<float>(c, NORMALS1 + 12 * v + 4 * k, -n0[v][k]);
        }
    u32 s = mesh(m, 0x100, 3, {}, 2);
    ASSERT_EQ(call<u32>(c, 0, RpAtomicPS2AllInstance, s), 1u);
    // Slots 10 and 11 hold the second target's positions and normals, matching slots 0 and 5 of
    // the first.
    u32 nrm = slot_at(s, 5, 0, true, true), nrm1 = slot_at(s, 11, 0, true, true);
    // (1, -1, 0) -> 7F 81 00; 0.5 -> 63; 2.0 * 127 = 254 -> FE; three bytes a vertex.
    EXPECT_EQ(std::vector<u32>({ld<u8>(c, nrm), ld<u8>(c, nrm + 1), ld<u8>(c, nrm + 2), ld<u8>(c, nrm + 3),
                                ld<u8>(c, nrm + 4), ld<u8>(c, nrm + 5)}),
              (std::vector<u32>{0x7F, 0x81, 0x00, 63, 0xC1, 0xFE}));
    // With the signs turned round, vertex 0 gives 81 7F; byte 3 is already the x of vertex 1,
    // -0.5, hence C1.
    EXPECT_EQ(std::vector<u32>({ld<u8>(c, nrm1), ld<u8>(c, nrm1 + 1), ld<u8>(c, nrm1 + 3)}),
              (std::vector<u32>{0x81, 0x7F, 0xC1}));
    EXPECT_EQ(fx(slot_at(s, 10, 0, true, true) + 12), -4.0f);
    EXPECT_EQ(fx(slot_at(s, 0, 0, true, true) + 12), 4.0f);
    // Geometry that is not prelit gets opaque black, here seen on vertex 2.
    EXPECT_EQ(ld<u32>(c, slot_at(s, 4, 0, true, true) + 8), 0xFF000000u);
    EXPECT_EQ(PS2AllInstanceData::morphEnd.get(c, data(s)), 1u);
    EXPECT_EQ(PS2AllInstanceData::numMorphTargetsInst.get(c, data(s)), 2u);
}

TEST_F(InstanceTest, MissingNormalsAndClearedKinds) {
    Mat m = mat_node({0x68002001, 0, 0x64002001, 0, 0, 0x6A002001}, 96, 96);
    u32 s = mesh(m, 0x100, 4);
    RpGeometry::flags.set(c, GEOM, 0);  // no normals, no textures
    u32 nrm = slot_at(s, 5, 0, true), uv = slot_at(s, 2, 0, true);
    // Fills the 4 * 3 normal bytes with a marker, to show that missing normals are written as
    // zeros and not skipped.
    for (u32 i = 0; i < 12; i++) st<u8>(c, nrm + i, 0xEE);
    // The opposite case: without the textured flag this cluster is left as it was, so the marker
    // survives.
    st<u32>(c, uv, 0xABCDABCD);
    ASSERT_EQ(call<u32>(c, 0, RpAtomicPS2AllInstance, s), 1u);
    for (u32 i = 0; i < 12; i++) EXPECT_EQ(ld<u8>(c, nrm + i), 0u) << i;
    EXPECT_EQ(ld<u32>(c, uv), 0xABCDABCDu);
    // Only the kinds the flags name are rewritten.
    st<float>(c, VERTS0, 77.0f);
    // 0x20 does not name positions, so the 77 now in the source must not reach the cluster.
    PS2AllPipeState::meshInstance.set(c, s, 0x20);
    ASSERT_EQ(call<u32>(c, 0, RpAtomicPS2AllInstance, s), 1u);
    EXPECT_EQ(fx(slot_at(s, 0, 0, true)), 0.0f);
    // numVerts 0 writes no data but still the morph words.
    PS2AllInstanceData::numVerts.set(c, data(s), 0);
    RpAtomic::endMorphTarget.set(c, ATOMIC, 3);
    // 0x10 does name positions, so it is the zero vertex count alone that keeps the 77 out this
    // time.
    PS2AllPipeState::meshInstance.set(c, s, 0x10);
    ASSERT_EQ(call<u32>(c, 0, RpAtomicPS2AllInstance, s), 1u);
    EXPECT_EQ(fx(slot_at(s, 0, 0, true)), 0.0f);
    EXPECT_EQ(PS2AllInstanceData::morphEnd.get(c, data(s)), 3u);
}

TEST_F(InstanceTest, SectorAndIm3DInstancers) {
    constexpr u32 SECTOR = 0x00B90000, IM3D = 0x00B91000, IMV = 0x00B92001;  // vertices deliberately unaligned
    // Five batched slots give a stride of 5, and 240 / 5 is again 48 vertices a batch.
    Mat m = mat_node({0x68002001, 0, 0x64002001, 0x6C002001, 0x6E006001, 0x6A002001}, 96 * 5 / 2, 96 * 5 / 2);
    st<u32>(c, SECTOR, 0xFFFFFFFF);
    RpWorldSector::vertices.set(c, SECTOR, VERTS0);
    RpWorldSector::normals.set(c, SECTOR, NORMALS0);
    RpWorldSector::texCoords.set(c, SECTOR, UV0);
    RpWorldSector::texCoords.set(c, SECTOR, 1, UV1);
    // Sector normals are bytes with a fourth one as padding: 01 7F FF 00, then 01 02 03 00. The
    // output drops the padding, so its fourth byte is the next vertex's 01.
    put_words(NORMALS0, {0x00FF7F01, 0x00030201});
    RpWorld::flags.set(c, WORLD, 0x04 | 0x10);  // textured, normals, one set, not prelit
    u32 s = mesh(m, 0x100, 2);
    // mesh has set the atomic as the object; the sector must replace it before the sector
    // instancer runs.
    PS2AllPipeState::object.set(c, s, SECTOR);
    PS2AllPipeState::meshInstance.set(c, s, 0x100 | 0x10 | 0x20 | 0x40);
    ASSERT_EQ(call<u32>(c, 0, addr_of::RpWorldSectorPS2AllInstance, s), 1u);
    u32 uv3 = slot_at(s, 3, 0, true);
    // With one texture set, slot 3 repeats set 0 as (0, 0.5, 0, 0.5); the second array's 1000 and
    // 0.25 must not show up.
    EXPECT_EQ(words(uv3, 4), (std::vector<u32>{float_bits(0.0f), float_bits(0.5f), float_bits(0.0f), float_bits(0.5f)}));
    EXPECT_EQ(ld<u32>(c, slot_at(s, 4, 0, true)), 0xFF000000u);
    u32 nrm = slot_at(s, 5, 0, true);
    EXPECT_EQ(std::vector<u32>({ld<u8>(c, nrm), ld<u8>(c, nrm + 1), ld<u8>(c, nrm + 2), ld<u8>(c, nrm + 3)}),
              (std::vector<u32>{0x01, 0x7F, 0xFF, 0x01}));
    // Im3D: 36-byte vertices at an odd address; 0x100 without 0x80 gives no UV.
    for (u32 v = 0; v < 3; v++) {
        // Stored byte by byte because IMV is odd and no float in these vertices is aligned.
        for (u32 k = 0; k < 3; k++)
            for (u32 b = 0; b < 4; b++) st<u8>(c, IMV + 36 * v + 4 * k + b, (u8)(float_bits((float)(10 * v + k)) >> (8 * b)));
        for (u32 b = 0; b < 4; b++) st<u8>(c, IMV + 36 * v + 12 + b, (u8)(0x40 + v + b));
    }
    put_words(IM3D, {0x8 | 0x10 | 0x1, 0, 0, IMV});
    u32 s3 = mesh(m, 0x100, 3);
    PS2AllPipeState::object.set(c, s3, IM3D);
    PS2AllPipeState::meshInstance.set(c, s3, 0x100 | 0x10 | 0x40);
    u32 uv = slot_at(s3, 2, 0, true);
    st<u32>(c, uv, 0x12345678);
    ASSERT_EQ(call<u32>(c, 0, addr_of::RwIm3DPS2AllInstance, s3), 1u);
    EXPECT_EQ(fx(slot_at(s3, 0, 0, true) + 12 * 2 + 4), 21.0f);
    // Vertex 1 has colour bytes 41 42 43 44, which read as 0x44434241 in little-endian order.
    EXPECT_EQ(ld<u32>(c, slot_at(s3, 4, 0, true) + 4), 0x44434241u);
    EXPECT_EQ(ld<u32>(c, uv), 0x12345678u);
}

// The whole chain through the DMA controller and VIF1: at every VU1 start
// each vertex's clusters sit at TOPS + i * stride + vuAddr.
struct Start {
    // mem is a full copy taken at the start of a batch, because batch 2 is unpacked over the
    // buffer that batch 0 used.
    u32 top, itop;
    std::vector<u8> mem;
};
// The hook below captures nothing, so it records here; the test empties the list before it starts
// the transfer.
std::vector<Start> starts;

TEST_F(InstanceTest, ChainFeedsVU1Batches) {
    Mat m = mat_node({0x68002001, 0, 0, 0, 0x6E006001}, 96, 96);
    u32 s = mesh(m, 0x100, 100);
    RpGeometry::flags.set(c, GEOM, 0x8);
    ASSERT_EQ(call<u32>(c, 0, RpAtomicPS2AllInstance, s), 1u);
    // The hooks are global, so they are put back right after the transfer and before any assertion
    // can leave the test early.
    VifHooks saved = vif_hooks;
    starts.clear();
    vif_hooks.vu_start = [](int unit, int, u32 itop) {
        if (unit == 1) starts.push_back({vu1_top.load(), itop, std::vector<u8>(vu1_mem, vu1_mem + VU1_MEM_SIZE)});
    };
    u32 chain = take(32);
    // A small source chain: this CALL enters the instance data with BASE 0 and OFFSET 0x114, and
    // the RET there comes back to the END tag in the next quadword.
    put_qw(chain, 0x50000000, PS2AllInstanceData::dmaData.get(c, data(s)), 0x03000000, 0x02000000 | 0x114);
    put_qw(chain + 16, 0x70000000, 0, 0, 0);
    dmac_write(0x1000E000, 1);
    dmac_write(0x10009030, chain);
    // With no quadwords pending, the channel begins by reading the tag at the address written
    // above.
    dmac_write(0x10009020, 0);
    // Starts channel 1 from memory in chain mode, so it must come after the other registers. Bit 6
    // also sends the upper half of every tag to VIF1; without it the VIF codes stored in the tags
    // would be lost. The test counts on the transfer being finished when this write returns.
    dmac_write(0x10009000, (1 << 8) | (1 << 6) | (1 << 2) | 1);
    vif_hooks = saved;
    ASSERT_EQ(starts.size(), 3u);
    u32 S = 2, addr0 = PS2AllClusterLayout::vuAddr.get(c, rec(s, 0)), addr4 = PS2AllClusterLayout::vuAddr.get(c, rec(s, 4));
    EXPECT_EQ(addr4, 1u);
    for (u32 b = 0; b < 3; b++) {
        const Start& st = starts[b];
        u32 n = b < 2 ? 48 : 4;
        EXPECT_EQ(st.itop, n);
        // The double buffer flips on each start: 0, 0x114, 0. A batch fills 48 * 2 = 96 quadwords,
        // well below the 0x114 (276) between the halves.
        EXPECT_EQ(st.top, b % 2 ? 0x114u : 0u);
        for (u32 i = 0; i < n; i++) {
            u32 v = 48 * b + i;
            float x;
            u32 col;
            std::memcpy(&x, &st.mem[16 * (st.top + i * S + addr0)], 4);
            std::memcpy(&col, &st.mem[16 * (st.top + i * S + addr4)], 4);
            ASSERT_EQ(x, (float)(4 * v)) << b << " " << i;
            // V4-8 unsigned: each colour byte lands in its own word.
            ASSERT_EQ(col, v & 0xFF) << b << " " << i;
        }
    }
}

}  // namespace

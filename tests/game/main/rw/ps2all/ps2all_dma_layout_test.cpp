// The instanced DMA data: batch counts, layout records, entry sizes and the
// chain of DMA tags and VIF codes.
#include "support/game/main/rw/ps2all/ps2all_fixture.h"

namespace {

class LayoutTest : public PS2AllFixture {
protected:
    // Walks the chain from dmaData: CNT tags step over their quadwords,
    // REF tags are followed by the next quadword; ends at the RET. Returns
    // the address after the RET's data and fills the end-of-batch words.
    u32 walk(u32 dma, std::vector<u32>* ends = nullptr, std::vector<u32>* refs = nullptr) {
        u32 at = dma;
        for (int guard = 0; guard < 10000; guard++) {
            u32 tag = ld<u32>(c, at), qwc = tag & 0xFFFF, id = (tag >> 28) & 7;
            if (id == 3) {
                if (refs) refs->push_back(at);
                at += 16;
                continue;
            }
            if (ends)
                for (u32 q = at + 16; q < at + 16 * (qwc + 1); q += 16)
                    if ((ld<u32>(c, q) & 0xFF000000u) == 0x04000000u && (ld<u32>(c, q + 4) == 0x15000000u ||
                                                                         ld<u32>(c, q + 4) == 0x17000000u))
                        ends->push_back(q);
            EXPECT_TRUE(id == 1 || id == 6) << std::hex << tag << " at " << at;
            if (id != 1 && id != 6) return at;
            at += 16 * (qwc + 1);
            if (id == 6) return at;
        }
        ADD_FAILURE() << "no RET";
        return at;
    }
    u32 data_of(u32 e) { return e + 24; }
};

TEST_F(LayoutTest, ListOfHundredInBatchesOfFortyEight) {
    Mat m = mat_node({0x68002001}, 48, 48);
    ASSERT_EQ(PS2AllMatBufferLayout::batchSize.get(c, m.data + PS2AllMatNodeData::listLayout), 48u);
    u32 h = mesh_header(0, {{0, 100, 0}});
    u32 s = state(m.data, h);
    u32 e = instance_entry(s, 100);
    u32 d = data_of(e);
    EXPECT_EQ(PS2AllInstanceData::numBatches.get(c, d), 3u);
    EXPECT_EQ(PS2AllInstanceData::dmaData.get(c, d) % 128, 0u);
    EXPECT_GE(PS2AllInstanceData::dmaData.get(c, d), d + PS2ALL_INSTANCE_HEADER);
    ASSERT_EQ(call<u32>(c, 0, DMADataFillTags, s), 1u);
    std::vector<u32> ends;
    u32 end = walk(PS2AllInstanceData::dmaData.get(c, d), &ends);
    EXPECT_LE(end, e + 24 + (u32)RwResEntry::size.get(c, e));
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_EQ(qw(ends[0]), (std::vector<u32>{0x04000000u + 48, 0x15000000, 0, 0}));
    EXPECT_EQ(qw(ends[1]), (std::vector<u32>{0x04000000u + 48, 0x17000000, 0, 0}));
    EXPECT_EQ(qw(ends[2]), (std::vector<u32>{0x04000000u + 4, 0x17000000, 0x11000000, 0x11000000}));
    // The first block's tag carries FLUSH, FLUSH; the header after it
    // unpacks the batch's positions interleaved (STCYCL CL=1 WL=1).
    u32 dma = PS2AllInstanceData::dmaData.get(c, d);
    EXPECT_EQ(qw(dma)[2], 0x11000000u);
    EXPECT_EQ(qw(dma + 16), (std::vector<u32>{0, 0x05000000, 0x01000101, 0x68308000}));
}

TEST_F(LayoutTest, BlocksShareTheirTagWithTheFirstHeader) {
    Mat m = mat_node({0x68002001}, 48, 48);
    u32 L = m.data + PS2AllMatNodeData::listLayout;
    PS2AllMatBufferLayout::batchesPerBlock.set(c, L, 2);
    u32 s = state(m.data, mesh_header(0, {{0, 100, 0}}));
    u32 e = instance_entry(s, 100);
    ASSERT_EQ(call<u32>(c, 0, DMADataFillTags, s), 1u);
    u32 dma = PS2AllInstanceData::dmaData.get(c, data_of(e));
    std::vector<u32> ends;
    walk(dma, &ends);
    ASSERT_EQ(ends.size(), 3u);
    // Batch 2 opens the last block: its header quadword holds the RET.
    u32 shared = ends[1] + 16;
    EXPECT_EQ(ld<u32>(c, shared) >> 28, 6u);
    EXPECT_EQ(ld<u32>(c, shared + 12), 0x68048000u);  // UNPACK of its 4 vertices stays
}

TEST_F(LayoutTest, StripWithOverlapAndOpenReferences) {
    // An open, filled V3-32 cluster; the strip layout set to 48 per batch.
    Mat m = mat_node({0x68000003}, 276, 276);
    u32 L = m.data + PS2AllMatNodeData::stripLayout;
    PS2AllMatBufferLayout::batchSize.set(c, L, 48);
    u32 s = state(m.data, mesh_header(1, {{0, 100, 0}}));
    u32 e = instance_entry(s, 100);
    u32 d = data_of(e);
    EXPECT_EQ(PS2AllInstanceData::numBatches.get(c, d), 3u);
    ASSERT_EQ(call<u32>(c, 0, DMADataFillTags, s), 1u);
    u32 dma = PS2AllInstanceData::dmaData.get(c, d);
    std::vector<u32> ends, refs;
    walk(dma, &ends, &refs);
    ASSERT_EQ(refs.size(), 3u);
    u32 array = dma + 16 * PS2AllClusterLayout::offsetQW.get(c, d + PS2AllInstanceData::clusterLayout);
    EXPECT_EQ(ld<u32>(c, refs[0] + 4), array);
    EXPECT_EQ(ld<u32>(c, refs[1] + 4), array + 46 * 12);
    // The last batch has T - 2 * 48 = 104 - 96 = 8 vertices: 24 words, 6 quadwords.
    EXPECT_EQ(qw(refs[2]), (std::vector<u32>{0x30000006, array + 92 * 12, 0x01000101, 0x68088000}));
    // Open clusters: the final RET's VIF words are cleared.
    EXPECT_EQ(ends.size(), 3u);
    // The open array lies after the chain and inside the entry.
    EXPECT_GE(array, ends.back() + 16);
    EXPECT_LE(array + 100 * 12, e + 24 + (u32)RwResEntry::size.get(c, e));
}

TEST_F(LayoutTest, OpenClusterOfFiveVertices) {
    Mat m = mat_node({0x68000003}, 276, 276);
    u32 s = state(m.data, mesh_header(0, {{0, 5, 0}}));
    u32 e = instance_entry(s, 5);
    ASSERT_EQ(call<u32>(c, 0, DMADataFillTags, s), 1u);
    u32 dma = PS2AllInstanceData::dmaData.get(c, data_of(e));
    EXPECT_EQ(dma % 64, 0u);
    // The reference takes the first block's slot (QWC 4, NUM 6), its spacer follows.
    std::vector<u32> refs;
    walk(dma, nullptr, &refs);
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0], dma);
    EXPECT_EQ(ld<u32>(c, refs[0]), 0x30000004u);
    EXPECT_EQ((ld<u32>(c, refs[0] + 12) >> 16) & 0xFF, 6u);
    EXPECT_EQ(qw(refs[0] + 16), (std::vector<u32>{0x10000000, 0, 0, 0}));
}

TEST_F(LayoutTest, SizesOfTheBatchedLayout) {
    // Slots 0, 2 and 4 batched, stride 3; a list of 84 + 1 vertices.
    Mat m = mat_node({0x68002001, 0, 0x64002001, 0, 0x6E006001}, 276, 270);
    u32 s = state(m.data, mesh_header(0, {{0, 85, 0}}));
    u32 layouts = take(PS2ALL_SLOTS * PS2ALL_LAYOUT_SIZE), counts = take(16);
    u32 size = call<u32>(c, 0, DMADataSizeRecalc, s, 85u, layouts, counts, counts + 4, counts + 8);
    // T 85, m = 2 * 84 - 85 = 83: data 64 + 43 + 22, h = 4 per batch, 9 per block.
    EXPECT_EQ(size, 16u * (64 + 43 + 22 + 4 * 2 + 9) + 559);
    EXPECT_EQ(words(counts, 3), (std::vector<u32>{84, 312, 2}));
    auto backoff = [&](u32 k) { return PS2AllClusterLayout::lastBackoffQW.get(c, layouts + PS2ALL_LAYOUT_SIZE * k); };
    EXPECT_EQ(backoff(0), 0);
    EXPECT_EQ(backoff(2), 3 * 83 / 4);
    EXPECT_EQ(backoff(4), 3 * 83 / 4 + 83 / 2);
}

TEST_F(LayoutTest, NoBatchAndBadLayouts) {
    Mat m = mat_node({0x68002001}, 48, 48);
    // A strip of 2 vertices (the overlap): no batch, the chain is one RET.
    u32 s = state(m.data, mesh_header(1, {{0, 2, 0}}));
    u32 e = instance_entry(s, 2);
    u32 dma = PS2AllInstanceData::dmaData.get(c, data_of(e));
    EXPECT_EQ(PS2AllInstanceData::numBatches.get(c, data_of(e)), 0u);
    put_qw(dma - 16, 0xAAAAAAAA, 0xAAAAAAAA, 0xAAAAAAAA, 0xAAAAAAAA);
    ASSERT_EQ(call<u32>(c, 0, DMADataFillTags, s), 1u);
    EXPECT_EQ(qw(dma), (std::vector<u32>{0x60000000, 0, 0, 0}));
    EXPECT_EQ(qw(dma - 16), (std::vector<u32>(4, 0xAAAAAAAA)));
    // A batch size not above the overlap, or no batch per block: size 0.
    u32 L = m.data + PS2AllMatNodeData::stripLayout;
    u32 layouts = take(PS2ALL_SLOTS * PS2ALL_LAYOUT_SIZE), counts = take(16);
    PS2AllMatBufferLayout::batchSize.set(c, L, 2);
    EXPECT_EQ(call<u32>(c, 0, DMADataSizeRecalc, s, 10u, layouts, counts, counts + 4, counts + 8), 0u);
    PS2AllMatBufferLayout::batchSize.set(c, L, 48);
    PS2AllMatBufferLayout::batchesPerBlock.set(c, L, 0);
    EXPECT_EQ(call<u32>(c, 0, DMADataSizeRecalc, s, 10u, layouts, counts, counts + 4, counts + 8), 0u);
    // The re-instancing then fails without calling the allocator.
    u32 alloc = 0x000F6000;
    fake(alloc, [](EeCtx* c) { ret(c, 0x1000u); });
    PS2AllMatNodeData::resEntryAllocCB.set(c, m.data, alloc);
    PS2AllPipeState::meshInstance.set(c, s, 0x8);
    EXPECT_EQ(call<u32>(c, 0, _rpPS2AllMeshReInstance, s), 0u);
    EXPECT_TRUE(calls_to(alloc).empty());
}

}  // namespace

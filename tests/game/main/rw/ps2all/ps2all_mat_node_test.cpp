// The PS2AllMat node: cluster declarations, buffer sizes, the set-up from
// the init data and the strip and list layouts of the VU1 input buffer.
#include "support/game/main/rw/ps2all/ps2all_fixture.h"

namespace {

// Runs the node's calls on a fake node whose word at +20 points to its private data and whose word
// at +32 points to its init data. The buffer setters and the cluster call fill the init data; the
// init function checks it and derives a strip and a list layout in the private data, which the
// tests compare with worked numbers. Refusals are seen by planting a pattern beforehand and
// finding it unchanged. The layout helpers read through `data`, so a test that takes its node from
// mat_node has to repoint `data` before using them.
class MatNodeTest : public PS2AllFixture {
protected:
    u32 node = 0, data = 0;
    static constexpr u32 STRCMP = 0x000F5000;
    void SetUp() override {
        PS2AllFixture::SetUp();
        data = take(PS2ALLMAT_DATA_SIZE);
        node = take(40);
        st<u32>(c, node + 20, data);
        fake(addr_of::RxPipelineNodeGetInitData, [](EeCtx* c) { ret(c, ld<u32>(c, arg(c, 0) + 32)); });
        // Stores the new block at node + 32, where the fake getter above looks, so a second setter
        // call finds the block made by the first. With refuse_init set it returns 0 and leaves the
        // node as it was.
        fake(addr_of::RxPipelineNodeCreateInitData, [this](EeCtx* c) {
            if (refuse_init) return ret(c, 0u);
            u32 b = take(arg(c, 1));
            // A pattern instead of zeros, so that a field the code does not write can be told from
            // one it sets to 0; BufferSetters relies on this for the word at 0x28.
            for (u32 i = 0; i < arg(c, 1); i += 4) st<u32>(c, b + i, 0xDDDDDDDD);  // as allocated
            st<u32>(c, arg(c, 0) + 32, b);
            ret(c, b);
        });
        put_text(ps2allAttributeSetName, "PS2");
        // String compare is reached through this slot, so the fake gets an address of its own. It
        // answers just 0 or 1, enough to test for equality but not for order.
        rwStringSlot.set(c, RW_STR_CMP, STRCMP);
        fake(STRCMP, [this](EeCtx* c) { ret(c, text(arg(c, 0)) == text(arg(c, 1)) ? 0 : 1); });
    }
    bool refuse_init = false;
    u32 init() { return ld<u32>(c, node + 32); }
    // Builds a four-word definition with the attributes in the third word and the pointer to the
    // set's name in the fourth. The name has 8 bytes, so it can be at most 7 characters long.
    u32 cluster(u32 attributes, const char* set = "PS2") {
        u32 d = take(16);
        u32 name = take(8);
        put_text(name, set);
        put_words(d, {0, 0, attributes, name});
        return d;
    }
    u32 layout(bool strip) { return data + (strip ? PS2AllMatNodeData::stripLayout : PS2AllMatNodeData::listLayout); }
    // Records are indexed by slot number, not by rank among the declared slots, so undeclared
    // slots leave gaps. Slots 10 and 11 are the two that morphing adds.
    u32 rec(bool strip, u32 k) { return layout(strip) + PS2AllMatBufferLayout::clusterLayout + PS2ALL_LAYOUT_SIZE * k; }
};

// Three batched slots share the buffer. The list gets 270 / 3 = 90 vertices, cut to 84 by its
// granule of 12; the strip gets 276 / 3 = 92, already a multiple of 4. With morphing five slots
// share it: 270 / 5 = 54 is cut to 48, and 276 / 5 = 55 to 52.
TEST_F(MatNodeTest, BatchedWorkedExample) {
    Mat m = mat_node({0x68002001, 0, 0x64002001, 0, 0x6E006001}, 276, 270);
    data = m.data;
    struct Row {
        bool strip;
        u32 bs, bpb, p, off0, off2, off4, bsm, bpbm;
    };
    // The offsets follow from the batch size and the 12, 8 and 4 bytes per vertex of the three
    // formats. For 84 vertices the runs take 63, 42 and 21 quadwords with one quadword between
    // them: 2 + 63 + 1 = 66, 66 + 42 + 1 = 109, and 109 + 21 = 130, which is the step p.
    for (Row r : {Row{false, 84, 312, 130, 2, 66, 109, 48, 387}, Row{true, 92, 284, 142, 2, 72, 119, 52, 358}}) {
        SCOPED_TRACE(r.strip ? "strip" : "list");
        EXPECT_EQ(PS2AllMatBufferLayout::batchSize.get(c, layout(r.strip)), r.bs);
        EXPECT_EQ(PS2AllMatBufferLayout::batchesPerBlock.get(c, layout(r.strip)), r.bpb);
        EXPECT_EQ(PS2AllMatBufferLayout::batchSizeMorph.get(c, layout(r.strip)), r.bsm);
        EXPECT_EQ(PS2AllMatBufferLayout::batchesPerBlockMorph.get(c, layout(r.strip)), r.bpbm);
        EXPECT_EQ(PS2AllClusterLayout::stepQW.get(c, rec(r.strip, 0)), (s16)r.p);
        EXPECT_EQ(PS2AllClusterLayout::offsetQW.get(c, rec(r.strip, 0)), r.off0);
        EXPECT_EQ(PS2AllClusterLayout::offsetQW.get(c, rec(r.strip, 2)), r.off2);
        EXPECT_EQ(PS2AllClusterLayout::offsetQW.get(c, rec(r.strip, 4)), r.off4);
        EXPECT_EQ(PS2AllClusterLayout::batchCount.get(c, rec(r.strip, 4)), r.bs);
        // VU addresses are the ranks of the declared slots.
        EXPECT_EQ(PS2AllClusterLayout::vuAddr.get(c, rec(r.strip, 2)), 1);
        // Slots 0, 2 and 4 have ranks 0, 1 and 2; the morph slots 10 and 11 follow as 3 and 4.
        EXPECT_EQ(PS2AllClusterLayout::vuAddr.get(c, rec(r.strip, 11)), 4);
    }
    EXPECT_EQ(PS2AllMatNodeData::noOpenClusters.get(c, data), 1);
    // A triangle strip needs its last two vertices to go on, so neighbouring strip batches share
    // two.
    EXPECT_EQ(PS2AllMatBufferLayout::batchOverlap.get(c, layout(true)), 2);
    EXPECT_EQ(PS2AllMatBufferLayout::batchGranularity.get(c, layout(false)), 12);
}

// Four open slots share 276 quadwords: 276 / 4 = 69 vertices, cut to 60 by the list's granule.
// With morphing it is 276 / 6 = 46, cut to 36. The strip's 66 and 46 are each a multiple of 4 plus
// the overlap of 2.
TEST_F(MatNodeTest, OpenWorkedExample) {
    Mat m = mat_node({0x68000001, 0, 0x64000003, 0, 0x6E004003, 0x6A000003}, 276, 276);
    data = m.data;
    EXPECT_EQ(PS2AllMatBufferLayout::batchSize.get(c, layout(false)), 60u);
    EXPECT_EQ(PS2AllMatBufferLayout::batchSize.get(c, layout(true)), 66u);
    EXPECT_EQ(PS2AllMatBufferLayout::batchesPerBlock.get(c, layout(true)), 1u);
    EXPECT_EQ(PS2AllMatBufferLayout::batchSizeMorph.get(c, layout(false)), 36u);
    EXPECT_EQ(PS2AllMatBufferLayout::batchSizeMorph.get(c, layout(true)), 46u);
    // The second morph run starts one quadword after the end of the first, at 12 bytes per vertex.
    // In the list 36 vertices fill 27 quadwords, so 8 + 27 + 1 = 36; in the strip 46 vertices need
    // 34.5, rounded up to 35, which gives 44.
    EXPECT_EQ(PS2AllClusterLayout::offsetQWMorph.get(c, rec(false, 10)), 8u);
    EXPECT_EQ(PS2AllClusterLayout::offsetQWMorph.get(c, rec(false, 11)), 36u);
    EXPECT_EQ(PS2AllClusterLayout::offsetQWMorph.get(c, rec(true, 10)), 8u);
    EXPECT_EQ(PS2AllClusterLayout::offsetQWMorph.get(c, rec(true, 11)), 44u);
    // Open slots carry no batch data in the layout.
    EXPECT_EQ(PS2AllClusterLayout::stepQW.get(c, rec(false, 0)), 0);
    EXPECT_EQ(PS2AllMatNodeData::noOpenClusters.get(c, data), 0);
}

TEST_F(MatNodeTest, BufferSetters) {
    // The strip size is slots times vertices, 4 * 64 = 256. The list count is in triangles, hence
    // 4 * 20 * 3 = 240.
    ASSERT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatSetTriangleVUBufferSizes, node, 4u, 64u, 20u), node);
    EXPECT_EQ(PS2AllMatInitData::stripBufferSizeQW.get(c, init()), 256u);
    EXPECT_EQ(PS2AllMatInitData::listBufferSizeQW.get(c, init()), 240u);
    EXPECT_EQ(PS2AllMatInitData::primTypeMask.get(c, init()), 3u);
    // The two never-written words keep what the allocation left.
    EXPECT_EQ(ld<u32>(c, init() + 0x28), 0xDDDDDDDDu);
    // The mask already holds the triangle types, so the line setter is refused and changes
    // nothing. A second triangle call is accepted and replaces the sizes: 2 * 10 * 3 = 60.
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatSetLineVUBufferSizes, node, 4u, 10u, 10u), 0u);
    EXPECT_EQ(PS2AllMatInitData::stripBufferSizeQW.get(c, init()), 256u);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatSetTriangleVUBufferSizes, node, 2u, 10u, 10u), node);
    EXPECT_EQ(PS2AllMatInitData::listBufferSizeQW.get(c, init()), 60u);
    // Argument checks.
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatSetTriangleVUBufferSizes, node, 4u, 2u, 1u), 0u);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatSetTriangleVUBufferSizes, node, 0u, 3u, 1u), 0u);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatSetTriangleVUBufferSizes, 0u, 4u, 3u, 1u), 0u);
}

TEST_F(MatNodeTest, PointSetterKeepsStripAndCreationFailure) {
    // This call creates the init data, which starts out as 0xDDDDDDDD, so the strip's 0x114 is a
    // default written on creation. The call itself sets the list size, 2 * 30 = 60.
    ASSERT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatSetPointListVUBufferSize, node, 2u, 30u), node);
    EXPECT_EQ(PS2AllMatInitData::stripBufferSizeQW.get(c, init()), 0x114u);
    EXPECT_EQ(PS2AllMatInitData::listBufferSizeQW.get(c, init()), 60u);
    EXPECT_EQ(PS2AllMatInitData::primTypeMask.get(c, init()), 16u);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatSetTriangleVUBufferSizes, node, 4u, 3u, 1u), 0u);
    // A fresh node is needed to see the failure: `node` already has init data, so nothing would be
    // created for it.
    u32 other = take(40);
    refuse_init = true;
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatSetPointListVUBufferSize, other, 2u, 30u), 0u);
}

TEST_F(MatNodeTest, GenerateClusterChecks) {
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatGenerateCluster, node, cluster(0x60000001), 0u), node);
    EXPECT_NE(PS2AllMatInitData::clusterDefs.get(c, init(), 0), 0u);
    // The two definitions tried for slot 4 differ only in bit 0x4000, and the slot refuses the one
    // without it.
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatGenerateCluster, node, cluster(0x6E000001), 4u), 0u);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatGenerateCluster, node, cluster(0x6E004001), 4u), node);
    // A foreign set name is refused at slot 2 but passes at slot 7, where the call succeeds
    // without storing the definition.
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatGenerateCluster, node, cluster(0x64000001, "XX"), 2u), 0u);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatGenerateCluster, node, cluster(0x64000001, "XX"), 7u), node);
    EXPECT_EQ(PS2AllMatInitData::clusterDefs.get(c, init(), 7), 0u);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatGenerateCluster, node, cluster(0x1), 10u), 0u);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatGenerateCluster, node, 0u, 1u), 0u);
}

TEST_F(MatNodeTest, InitFailures) {
    struct Case {
        const char* what;
        std::vector<std::pair<u32, u32>> slots;  // {slot, attributes}
        u32 stride, list_qw;
        u32 result;
    };
    // The stride has to equal the number of declared slots. In the last case 36 / 4 = 9 vertices
    // is less than the list's granule of 12; keep that case last, because the check after the loop
    // reads the memory it leaves behind.
    const Case cases[] = {
        {"good", {{0, 0x68002001}, {1, 0x6C000003}}, 2, 0x114, 1},
        {"0x1 with 0x10", {{0, 0x68000011}}, 1, 0x114, 0},
        {"slot 6 unfilled", {{6, 0x6C000001}}, 1, 0x114, 0},
        {"filled and batched", {{2, 0x64002003}}, 1, 0x114, 0},
        {"unfilled don't-fill", {{2, 0x64000009}}, 1, 0x114, 0},
        {"neither 0x1 nor 0x10", {{3, 0x6C000100}}, 1, 0x114, 0},
        {"no slot", {}, 1, 0x114, 0},
        {"stride mismatch", {{0, 0x68002001}}, 2, 0x114, 0},
        {"stride 0", {{0, 0x68002001}}, 0, 0x114, 0},
        {"list under one granule", {{0, 0x68000003}, {1, 0x6C000003}, {2, 0x64000003}, {3, 0x6C000003}}, 4, 36, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The init data is filled directly, bypassing the setters and their own checks, so that
        // the bad combinations reach the init function.
        u32 I = take(PS2ALLMAT_INIT_SIZE);
        st<u32>(c, node + 32, I);
        for (auto [slot, a] : k.slots) PS2AllMatInitData::clusterDefs.set(c, I, slot, cluster(a));
        PS2AllMatInitData::vertexStrideQW.set(c, I, k.stride);
        PS2AllMatInitData::stripBufferSizeQW.set(c, I, 0x114);
        PS2AllMatInitData::listBufferSizeQW.set(c, I, k.list_qw);
        for (u32 i = 0; i < 0x32C; i += 4) st<u32>(c, data + i, 0x5A5A5A5A);
        EXPECT_EQ(call<u32>(c, 0, _rpPS2AllMatPipelineNodeInit, node), k.result);
        if (k.result) {
            EXPECT_EQ(PS2AllMatNodeData::initStamp.get(c, data), PS2ALLMAT_INIT_STAMP);
            EXPECT_EQ(PS2AllMatNodeData::bridgeCB.get(c, data), 0u);
            EXPECT_EQ(PS2AllMatNodeData::vu1CodeArrayLength.get(c, data), 32u);
            // Slot 1 alone has the filled bit 0x2; the batched slot 0 is not counted.
            EXPECT_EQ(PS2AllMatNodeData::numFilledClusters.get(c, data), 1);
        } else {
            EXPECT_EQ(PS2AllMatNodeData::initStamp.get(c, data), 0x5A5A5A5Au);
        }
    }
    // The failing list leaves the strip layout uncomputed.
    EXPECT_EQ(PS2AllMatBufferLayout::batchSize.get(c, layout(true)), 0x5A5A5A5Au);
    st<u32>(c, node + 32, 0);
    EXPECT_EQ(call<u32>(c, 0, _rpPS2AllMatSetupFromInitData, node), 0u);
}

TEST_F(MatNodeTest, Configuration) {
    // A null array selects the default one with its length of 32, and the 5 passed here is
    // ignored. An array of one's own with length 0 is refused.
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatSetVU1CodeArray, node, 0u, 5u), node);
    EXPECT_EQ(PS2AllMatNodeData::vu1CodeArray.get(c, data), ps2allDefaultVU1CodeArray);
    EXPECT_EQ(PS2AllMatNodeData::vu1CodeArrayLength.get(c, data), 32u);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatSetVU1CodeArray, node, 0x1234u, 0u), 0u);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatSetVU1CodeArray, node, 0x1234u, 8u), node);
    u32 out = take(4);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatGetVU1CodeArray, node, out), 0x1234u);
    EXPECT_EQ(ld<u32>(c, out), 8u);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatGetVU1CodeArray, 0u, out), 0u);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatSetVIFOffset, node, 0x200u), node);
    EXPECT_EQ(PS2AllMatNodeData::vifOffset.get(c, data), 0x200u);
    // Types count from 1 but their words start at data + 0, so type 3 lands at data + 8. Null is
    // accepted for types 1 and 5 only.
    for (u32 type = 1; type <= 5; type++) {
        EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatSetCallBack, node, type, 0x100u + type), node);
        EXPECT_EQ(ld<u32>(c, data + 4 * (type - 1)), 0x100u + type);
        bool may_be_null = type == 1 || type == 5;
        EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatSetCallBack, node, type, 0u), may_be_null ? node : 0u);
    }
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatSetCallBack, node, 6u, 1u), 0u);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatSetCallBack, node, 0u, 1u), 0u);
    // Two different sizes are planted so that the result shows which layout was read: flags 0x8
    // and 0x1 pick the strip, the other values tried, 0 among them, the list.
    PS2AllMatBufferLayout::batchSize.set(c, layout(true), 66);
    PS2AllMatBufferLayout::batchSize.set(c, layout(false), 60);
    for (auto [flags, bs] : {std::pair{0x8u, 66u}, {0x1u, 66u}, {0x4u, 60u}, {0x10u, 60u}, {0u, 60u}})
        EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllMatGetVUBatchSize, node, flags), bs);
    EXPECT_EQ(call<u32>(c, 0, RxNodeDefinitionGetPS2AllMat), ps2allMatNodeDefinition);
    EXPECT_EQ(call<u32>(c, 0, _rpPS2AllMatNodeBody, node, 0u), 0u);
}

}  // namespace

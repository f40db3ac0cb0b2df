// Immediate-mode 3-D: the pool of the open transform, the render calls'
// render data and counts, the pipeline slots through the game's jump
// tables, and the refusals.
#include "support/game/main/rw/pipe/rw_pipe_fixture.h"

namespace {

// Runs the immediate-mode 3-D calls against the memory of context c and checks return values,
// pending errors and the words left in the pool. SetUp opens the module and installs a one-node
// transform pipeline and a one-node render pipeline, both running the same faked body. That body
// copies the render data into seen whenever a render call runs a pipeline, so a test opens a
// transform, renders, then reads seen. The list grows across calls, so tests that index it from
// zero clear it first.
class Im3DTest : public RwPipeFixture {
protected:
    u32 g = 0, transform = 0, render = 0;
    // The pool starts 64 bytes into the globals and the render data 12 bytes into the pool, so
    // this is the address the render calls hand to a pipeline.
    u32 rd() { return g + 64 + 12; }
    struct Seen {
        s32 type, count;
        u32 indices;
        // Copied while the body runs, because the index block of a line or triangle goes back to
        // the heap before the call returns.
        std::vector<u16> idx;
    };
    std::vector<Seen> seen;
    void SetUp() override {
        RwPipeFixture::SetUp();
        ASSERT_EQ(call<u32>(c, 0, _rwIm3DOpen, RW_ENGINE, OFF_IM3D, 124), RW_ENGINE);
        g = rwIm3DGlobals.get(c);
        ASSERT_EQ(g, RW_ENGINE + (u32)OFF_IM3D);
        transform = build({node_def({"xform", {}, {}})});
        render = build({node_def({"draw", {}, {}})});
        // Transform and render nodes share this body. Comparing the execution's data with rd()
        // keeps transform runs out of seen.
        fake(BODY, [this](EeCtx* c) {
            u32 data = RxExecution::data.get(c, rxExecution);
            if (data == rd()) {
                Seen s{Im3DRenderData::primType.get(c, data), Im3DRenderData::numIndices.get(c, data),
                       Im3DRenderData::indices.get(c, data), {}};
                // A null index address, as in a non-indexed call, leaves idx empty, and at most
                // eight indices are read.
                for (s32 i = 0; s.indices && i < s.count && i < 8; i++) s.idx.push_back(rd16(c, s.indices + 2 * i));
                seen.push_back(s);
            }
            ret(c, 1);
        });
        call(c, 0, RwIm3DSetTransformPipeline, transform);
        // Type 6 is left unset on purpose: SlotsThroughTheTables expects its slot to start at 0.
        for (s32 t = 1; t <= 5; t++) call(c, 0, RwIm3DSetRenderPipeline, render, t);
    }
    // Returns the vertex address when the transform opens and 0 when it is refused.
    u32 open_transform(u32 n = 100) { return call<u32>(c, 0, RwIm3DTransform, 0x00C40000u, n, 0u, 1u); }
};

TEST_F(Im3DTest, TransformFillsThePoolAndEndClearsIt) {
    ASSERT_EQ(open_transform(), 0x00C40000u);
    u32 pool = call<u32>(c, 0, _rwIm3DGetPool);
    EXPECT_EQ(pool, g + 64);
    EXPECT_EQ(rd16(c, pool), 100u);
    EXPECT_EQ(rd32(c, pool + 8), 36u);
    EXPECT_EQ(rd32(c, rd()), 0x19u);
    EXPECT_EQ(RxExecution::data.get(c, rxExecution), 0u);
    // 65,537 vertices: 0x32, the open transform stays.
    error();
    EXPECT_EQ(call<u32>(c, 0, RwIm3DTransform, 0x00C50000u, 65537u, 0u, 0u), 0u);
    EXPECT_EQ(error(), (RwError{1, 0x32}));
    EXPECT_EQ(rd32(c, pool + 4), 0x00C40000u);
    // 65,536 keeps the low 16 bits.
    EXPECT_NE(call<u32>(c, 0, RwIm3DTransform, 0x00C50000u, 65536u, 0u, 0u), 0u);
    // 65536 is 0x10000, so it passes the limit but is stored as a count of 0.
    EXPECT_EQ(rd16(c, pool), 0u);
    EXPECT_EQ(call<s32>(c, 0, RwIm3DEnd), 1);
    // Fifteen words are cleared, which takes in the render data at +12.
    for (u32 i = 0; i < 60; i += 4) EXPECT_EQ(rd32(c, pool + i), 0u);
    EXPECT_EQ(call<s32>(c, 0, RwIm3DEnd), 0);
    // Render calls with no transform open: 0x23.
    for (int which = 0; which < 4; which++) {
        error();
        s32 r = which == 0   ? call<s32>(c, 0, RwIm3DRenderPrimitive, 3)
                : which == 1 ? call<s32>(c, 0, RwIm3DRenderIndexedPrimitive, 3, 0x00C60000u, 3)
                : which == 2 ? call<s32>(c, 0, RwIm3DRenderLine, 0, 1)
                             : call<s32>(c, 0, RwIm3DRenderTriangle, 0, 1, 2);
        EXPECT_EQ(r, 0) << which;
        EXPECT_EQ(error(), (RwError{1, 0x23})) << which;
    }
    // The transforms above ran the body too, but with other data, so an empty list proves that no
    // render pipeline ran.
    EXPECT_TRUE(seen.empty());
}

TEST_F(Im3DTest, IndexedCountsAreTruncated) {
    open_transform();
    struct Case {
        s32 type, count, want;
    };
    // Type 3 rounds to a multiple of three and type 1 to a multiple of two, both toward zero: -7
    // becomes -6, not -9. The other types keep their count.
    for (Case k : {Case{3, 7, 6}, Case{3, -7, -6}, Case{1, 5, 4}, Case{1, -5, -4}, Case{2, 5, 5}, Case{4, 7, 7},
                   Case{5, 7, 7}}) {
        seen.clear();
        EXPECT_EQ(call<s32>(c, 0, RwIm3DRenderIndexedPrimitive, k.type, 0x00C60000u, k.count), 1);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].count, k.want) << k.type << " " << k.count;
        EXPECT_EQ(seen[0].type, k.type);
        EXPECT_EQ(seen[0].indices, 0x00C60000u);
    }
    seen.clear();
    EXPECT_EQ(call<s32>(c, 0, RwIm3DRenderPrimitive, 2), 1);
    ASSERT_EQ(seen.size(), 1u);
    // Without indices the count comes from the open transform, here the 100 vertices of
    // open_transform.
    EXPECT_EQ(seen[0].count, 100);
    EXPECT_EQ(seen[0].indices, 0u);
    // Type 6 is refused here although the slot functions accept it.
    for (s32 t : {0, 6, 7}) {
        error();
        EXPECT_EQ(call<s32>(c, 0, RwIm3DRenderPrimitive, t), 0);
        EXPECT_EQ(error(), (RwError{1, 0x25}));
    }
}

TEST_F(Im3DTest, LinesAndTrianglesUseASmallIndexBlock) {
    open_transform();
    u32 entries = RxHeap::entriesUsed.get(c, rxGlobalHeap.get(c));
    EXPECT_EQ(call<s32>(c, 0, RwIm3DRenderLine, 70000, 3), 1);
    ASSERT_EQ(seen.size(), 1u);
    // Indices are stored in 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(seen[0].idx, (std::vector<u16>{4464, 3}));
    EXPECT_EQ(seen[0].type, 1);
    EXPECT_EQ(call<s32>(c, 0, RwIm3DRenderTriangle, 1, 2, 3), 1);
    // The list was not cleared after the line, so the triangle is the second entry.
    EXPECT_EQ(seen[1].idx, (std::vector<u16>{1, 2, 3}));
    EXPECT_EQ(seen[1].count, 3);
    // The blocks went back to the heap.
    EXPECT_EQ(RxHeap::entriesUsed.get(c, rxGlobalHeap.get(c)), entries);
    // A heap that cannot give the block: FALSE, nothing runs.
    alloc_budget = 0;
    u32 heap = rxGlobalHeap.get(c);
    // Takes 32-byte blocks and keeps them until the heap returns 0, so the next line finds no room
    // for its indices.
    while (call<u32>(c, 0, RxHeapAlloc, heap, 32u) != 0) {}
    seen.clear();
    EXPECT_EQ(call<s32>(c, 0, RwIm3DRenderLine, 0, 1), 0);
    EXPECT_TRUE(seen.empty());
}

TEST_F(Im3DTest, SlotsThroughTheTables) {
    u32 other = 0x00C70000;
    error();
    EXPECT_EQ(call<u32>(c, 0, RwIm3DSetRenderPipeline, other, 0), 0u);
    EXPECT_EQ(error(), (RwError{1, 0x25}));
    EXPECT_EQ(call<u32>(c, 0, RwIm3DSetRenderPipeline, other, 7), 0u);
    EXPECT_EQ(call<u32>(c, 0, RwIm3DGetRenderPipeline, 3), render);
    // Types 4 and 5 follow the tables: 4 in +8, 5 in +12.
    EXPECT_EQ(call<u32>(c, 0, RwIm3DSetRenderPipeline, other, 5), other);
    EXPECT_EQ(rd32(c, g + 12), other);
    // The slot of type 4 must still hold the first pipeline, which shows that setting type 5 wrote
    // one slot only.
    EXPECT_EQ(rd32(c, g + 8), render);
    EXPECT_EQ(call<u32>(c, 0, RwIm3DGetRenderPipeline, 6), 0u);
    EXPECT_EQ(call<u32>(c, 0, RwIm3DSetRenderPipeline, other, 6), other);
    EXPECT_EQ(rd32(c, g + 24), other);
    // NULL puts the default back.
    wr32(c, g + 40, 0x1111);
    // The word at g + 40 is the default for type 5, and the call returns what it put in the slot.
    EXPECT_EQ(call<u32>(c, 0, RwIm3DSetRenderPipeline, 0u, 5), 0x1111u);
    EXPECT_EQ(call<u32>(c, 0, RwIm3DGetRenderPipeline, 5), 0x1111u);
    // An empty slot renders nothing and fails; so does an empty transform.
    call(c, 0, RwIm3DSetRenderPipeline, 0u, 3);
    open_transform();
    seen.clear();
    // Triangles go through the slot of type 3, which is empty because its default is zero as well.
    EXPECT_EQ(call<s32>(c, 0, RwIm3DRenderTriangle, 0, 1, 2), 0);
    EXPECT_EQ(call<s32>(c, 0, RwIm3DRenderPrimitive, 3), 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(call<u32>(c, 0, RwIm3DSetTransformPipeline, 0u), 0u);
    EXPECT_EQ(call<u32>(c, 0, RwIm3DGetTransformPipeline), 0u);
    EXPECT_EQ(open_transform(), 0u);
    EXPECT_EQ(call<u32>(c, 0, _rwIm3DClose, RW_ENGINE, OFF_IM3D, 124), RW_ENGINE);
    EXPECT_EQ(rwIm3DInstances.get(c), 0);
}

TEST_F(Im3DTest, CaseLabelsResumeTheirFunctions) {
    // A jump into a case label works from the render data the entry part
    // wrote: the triangle-list case truncates and runs slot +4.
    open_transform();
    Im3DRenderData::numIndices.set(c, rd(), 8);
    Im3DRenderData::primType.set(c, rd(), 3);
    EXPECT_EQ(call<s32>(c, 0, 0x1E17ECu), 1);
    ASSERT_EQ(seen.size(), 1u);
    // Eight indices of type 3 make two whole triangles, so 6 are drawn.
    EXPECT_EQ(seen[0].count, 6);
    // The set label stores a0 in its slot; the get label reads it back.
    EXPECT_EQ(call<u32>(c, 0, 0x1E1B5Cu, 0x00C70000u), 0x00C70000u);
    EXPECT_EQ(call<u32>(c, 0, 0x1E2238u), 0x00C70000u);
    // A table word that is no case of the switch goes on as a jump.
    wr32(c, IM3D_TABLE_GET + 4 * 5, 0x000F4600);
    fake(0x000F4600, [](EeCtx* c) { ret(c, 0x77u); });
    // Type 6 uses table word 5, the type less one, so the call lands in the fake and returns its
    // 0x77.
    EXPECT_EQ(call<u32>(c, 0, RwIm3DGetRenderPipeline, 6), 0x77u);
}

TEST_F(Im3DTest, OpenFailsWhenAPlatformHookRefuses) {
    fake(addr_of::_rwIm3DCreatePlatformRenderPipelines, [](EeCtx* c) { ret(c, 0); });
    fake(addr_of::_rwIm3DDestroyPlatformRenderPipelines);
    fake(addr_of::_rwIm3DDestroyPlatformTransformPipeline);
    // SetUp has already opened the module once, so the count is compared with its earlier value
    // and not with zero.
    s32 before = rwIm3DInstances.get(c);
    EXPECT_EQ(call<u32>(c, 0, _rwIm3DOpen, RW_ENGINE, OFF_IM3D, 124), 0u);
    EXPECT_EQ(rwIm3DInstances.get(c), before);
    // A failed open still calls both destroy hooks, once each, and leaves the instance count
    // alone.
    EXPECT_EQ(calls_to(addr_of::_rwIm3DDestroyPlatformRenderPipelines).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::_rwIm3DDestroyPlatformTransformPipeline).size(), 1u);
}

}  // namespace

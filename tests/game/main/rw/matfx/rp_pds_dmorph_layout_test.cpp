// The delta-morph instance data: batch layout, sizes, tags, the entry's
// allocation and the instance test.
#include "support/game/main/rw/anim_fixture.h"
#include "game/main/rw/matfx/rpmatfx.h"

namespace {

constexpr u32 P = 0x00AB3000, PRIV = 0x00AB3100, ATOMIC = 0x00AB3300, GEO = 0x00AB3400, MESH = 0x00AB3500,
              DATA = 0x00AB4000, HEADER = 0x00AB3600, REF = 0x00AB3700, TARGETS = 0x00AB3800;

class DMorphLayoutTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        put_words(P + 4, {PRIV, ATOMIC, HEADER});
        st<u32>(c, ATOMIC + 24, GEO);
        put_words(MESH, {0, 10});
        st<u32>(c, P + 44, MESH);
        st<u32>(c, P + 52, 0x10 | 0x20);  // positions and normals
        st<u32>(c, PRIV + 188, 6 * 4);     // V = 6
        put_words(PRIV + 32, {1});         // positions instanced; normals not
        fake(
            addr_of::RpDMorphGeometryGetNumDMorphTargets, [this](EeCtx* c) { ret(c, targets); },
            "RpDMorphGeometryGetNumDMorphTargets");
        st<u32>(c, 0x3C8EB4, 0x20);
        st<u32>(c, GEO + 0x20, GEO + 0x80);
        put_words(GEO + 0x80, {2, TARGETS});
        put_words(TARGETS + 8, {0x2});
        put_words(TARGETS + 64 + 8, {0});
    }
    u32 layout(u32 data) { return call<u32>(c, 0, _rpPDS_G3_DMorph_ResEntryAlloc, P, data); }
    u32 targets = 0;
};

TEST_F(DMorphLayoutTest, BatchesShareTwoVerticesAndTagTheirBlocks) {
    // N = 10, V = 6: 6, 6 and 2 vertices from 0, 4 and 8; no targets.
    EXPECT_EQ(layout(0), 464u + 48 + 96 + 96 + 48);
    EXPECT_EQ(layout(DATA), 752u);
    u32 h = DATA + 432;
    EXPECT_EQ(ld<u32>(c, h), 0u);
    EXPECT_EQ(ld<u32>(c, h + 4), 0x34D200u);
    EXPECT_EQ(ld<u32>(c, h + 8), 3u);
    EXPECT_EQ(ld<u32>(c, h + 12), 6u);
    u32 tags = ld<u32>(c, h + 16);
    EXPECT_EQ(tags, DATA + 464);
    const u32 qwc[3] = {6, 6, 3}, off[3] = {512, 608, 704};
    for (u32 b = 0; b < 3; b++) {
        EXPECT_EQ(ld<u32>(c, tags + 16 * b), 0x30000000u | qwc[b]) << b;
        EXPECT_EQ(ld<u32>(c, tags + 16 * b + 4), DATA + off[b]) << b;
        EXPECT_EQ(ld<u32>(c, tags + 16 * b + 8), DATA + off[b]) << b;
    }
    // N = 6, V = 6: two batches.
    put_words(MESH, {0, 6});
    EXPECT_EQ(ld<u32>(c, DATA + 440), 3u);
    layout(DATA);
    EXPECT_EQ(ld<u32>(c, DATA + 440), 2u);
}

TEST_F(DMorphLayoutTest, TargetsFollowTheBaseWithTheirOwnClusters) {
    targets = 2;
    u32 size = layout(DATA);
    // Header of 2 lists: tags at (12 x 2 + 471) & ~15 = 480; 3 x 16 x 3 tag bytes.
    EXPECT_EQ(ld<u32>(c, DATA + 432 + 16), DATA + 480);
    EXPECT_EQ(ld<u32>(c, DATA + 456 + 8), DATA + 480 + 48);
    EXPECT_EQ(ld<u32>(c, DATA + 468 + 8), DATA + 480 + 96);
    // Target 1 selects no cluster: blocks of 12 bytes, QWC 1.
    u32 t1 = DATA + 480 + 96;
    EXPECT_EQ(ld<u32>(c, t1) & 0xFFFF, 1u);
    u32 last = ld<u32>(c, t1 + 32 + 4);
    EXPECT_EQ(size, last - DATA + 12);
    // V of 2 or fewer than 2 indices: no layout.
    st<u32>(c, PRIV + 188, 2 * 4);
    EXPECT_EQ(layout(0), 0u);
    st<u32>(c, PRIV + 188, 6 * 4);
    put_words(MESH, {0, 1});
    EXPECT_EQ(call<u32>(c, 0, RpPDS_G3_DMorph_PS2AllResEntryAllocCallBack, P, REF, 0, 0), 0u);
}

TEST_F(DMorphLayoutTest, EntryOutsideTheArenaAndInstanceTest) {
    wr32(c, GEO + 8, 0x2000000);
    u32 e = call<u32>(c, 0, RpPDS_G3_DMorph_PS2AllResEntryAllocCallBack, P, REF, 0, 0x1234);
    ASSERT_NE(e, 0u);
    EXPECT_EQ(ld<u32>(c, REF), e);
    EXPECT_EQ(allocs.back(), (std::pair<u32, u32>{752 + 24, 0x3050D}));
    EXPECT_EQ(ld<u32>(c, e + 20), 0x1234u);
    EXPECT_EQ(ld<u32>(c, e + 16), REF);
    EXPECT_EQ(ld<u32>(c, e + 24 + 432 + 8), 3u);
    // Instance test: the vertex count, then the primitive word.
    put_words(HEADER, {0x1});
    put_words(e + 24 + 12, {10, 0, 0x1});
    st<u32>(c, P + 48, REF);
    st<u32>(c, P + 52, 0);
    call(c, 0, RpPDS_G3_DMorph_PS2AllMeshInstanceTestCallBack, P);
    EXPECT_EQ(ld<u32>(c, P + 52), 0u);
    put_words(HEADER, {0x3});  // a fan: 3 x 10 - 6 vertices
    call(c, 0, RpPDS_G3_DMorph_PS2AllMeshInstanceTestCallBack, P);
    EXPECT_EQ(ld<u32>(c, P + 52), 0x8u);
}

}  // namespace

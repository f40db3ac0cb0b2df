// Delta-morph instancing: the batch codes and cluster blocks, the target
// map, the fill values, and the instance callback's chain choice.
#include "support/game/main/rw/anim_fixture.h"
#include "game/main/rw/matfx/rpmatfx.h"

namespace {

constexpr u32 P = 0x00AB5000, PRIV = 0x00AB5100, ATOMIC = 0x00AB5300, GEO = 0x00AB5400, MESH = 0x00AB5500,
              IDX = 0x00AB5600, LIST = 0x00AB5700, TAGS = 0x00AB5800, OUT = 0x00AB6000, POS = 0x00AB7000,
              COL = 0x00AB7400, NRM = 0x00AB7800, MAP = 0x00AB7C00, TABLE = 0x00AB7D00;

class DMorphInstTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        put_words(P + 4, {PRIV, ATOMIC});
        st<u32>(c, ATOMIC + 24, GEO);
        st<s32>(c, GEO + 20, 16);
        st<u32>(c, P + 44, MESH);
        put_words(MESH, {IDX, 10});
        for (u32 i = 0; i < 10; i++) st<u16>(c, IDX + 2 * i, (u16)i);
        st<u32>(c, PRIV + 20, 0x1A0);
        wr8(c, PRIV + 182, 3);
        for (u32 k : {32u, 48u, 64u, 72u}) st<u32>(c, PRIV + k, 1);
        put_words(LIST, {3, 6, TAGS});
        for (u32 b = 0; b < 3; b++) st<u32>(c, TAGS + 16 * b + 8, OUT + 0x400 * b);
        for (u32 i = 0; i < 16; i++) {
            for (u32 k = 0; k < 3; k++) st<float>(c, POS + 12 * i + 4 * k, (float)(100 * i + k));
            wr32(c, COL + 4 * i, 0x11223300 + i);
        }
        for (float f : {1.0f, -1.0f, 0.5f}) st<float>(c, NRM + 4 * nrm_words++, f);
    }
    void clusters(u32 pos, u32 col, u32 nrm, u32 map, u32 cflags, u32 sflags) {
        call(c, 0, _rpPDS_G3_DMorph_InstClusters, pos, 0u, col, nrm, P, map, LIST, cflags, sflags);
    }
    u32 nrm_words = 0;
};

TEST_F(DMorphInstTest, BaseBatchesCarryBaseCodesAndClusters) {
    clusters(POS, COL, NRM, 0, 0x10 | 0x40 | 0x20, 0xFFFFFFFF);
    // Batch 0: BASE 0, OFFSET, ITOP 6, STMOD, STCYCL 1/3, positions at 0.
    EXPECT_EQ(ld<u32>(c, OUT), 0x03000000u);
    EXPECT_EQ(ld<u32>(c, OUT + 4), 0x02000000u);
    EXPECT_EQ(ld<u32>(c, OUT + 8), 0x04000006u);
    EXPECT_EQ(ld<u32>(c, OUT + 16), 0x01000103u);
    EXPECT_EQ(ld<u32>(c, OUT + 20), 0x68068000u);
    EXPECT_EQ(ld<float>(c, OUT + 24), 0.0f);
    // Colours at offset 1 (after 6 x 3 position words), normals at 2.
    u32 colours = OUT + 24 + 72;
    EXPECT_EQ(ld<u32>(c, colours), 0x6E06C001u);
    EXPECT_EQ(ld<u32>(c, colours + 4), 0x11223300u);
    u32 normals = colours + 4 + 24;
    EXPECT_EQ(ld<u32>(c, normals), 0x6E068002u);
    EXPECT_EQ(ld<u32>(c, normals + 4), 0x003F817Fu);
    // Batch 1 starts at index 4 with the VIF offset as base; batch 2 holds 2.
    EXPECT_EQ(ld<u32>(c, OUT + 0x400), 0x030001A0u);
    EXPECT_EQ(ld<float>(c, OUT + 0x400 + 24), 400.0f);
    EXPECT_EQ(ld<u32>(c, OUT + 0x800 + 8), 0x04000002u);
    EXPECT_EQ(ld<float>(c, OUT + 0x800 + 24), 800.0f);
    // A cluster whose source flag is clear is left out; the next takes offset 0.
    clusters(POS, COL, 0, 0, 0x10 | 0x40, 0x8);
    EXPECT_EQ(ld<u32>(c, OUT + 20), 0x6E06C000u);
}

TEST_F(DMorphInstTest, TargetMapsPlaceTheDeltasAndFillTheRest) {
    put_words(MAP, {TABLE, 3});
    put(TABLE, {0x83, 0x02, 0x81});
    put_words(LIST, {1, 8, TAGS});
    clusters(POS, COL, 0, MAP, 0x10 | 0x40, 0xFFFFFFFF);
    // No BASE/OFFSET in a delta batch: ITOP first.
    EXPECT_EQ(ld<u32>(c, OUT), 0x04000008u);
    u32 p = OUT + 16;  // after ITOP, STMOD, STCYCL and the UNPACK word
    auto pos_of = [&](u32 v) { return ld<float>(c, p + 12 * v); };
    EXPECT_EQ(pos_of(1), 100.0f);  // index 1 -> 1
    EXPECT_EQ(pos_of(3), 0.0f);    // absent
    EXPECT_EQ(pos_of(4), 0.0f);
    EXPECT_EQ(pos_of(5), 300.0f);  // index 5 -> 3
    EXPECT_EQ(pos_of(6), 0.0f);    // past the last run
    u32 colours = p + 12 * 8 + 4;
    EXPECT_EQ(ld<u32>(c, colours + 4 * 3), 0xFF000000u);
    EXPECT_EQ(ld<u32>(c, colours + 4 * 5), 0x11223303u);
}

TEST_F(DMorphInstTest, InstanceCallbackPicksTheChainFromEveryTarget) {
    u32 entry = 0x00AC8000, ref = 0x00AC7F00, data = entry + 24;
    st<u32>(c, ref, entry);
    st<u32>(c, P + 48, ref);
    st<u32>(c, PRIV + 188, 24);
    st<u32>(c, P + 52, 0x10);
    st<u32>(c, GEO + 92, 0x00AC7000);
    put_words(0x00AC7000 + 20, {POS, 0});
    st<u32>(c, 0x3C8EB4, 0x40);
    st<u32>(c, GEO + 0x40, 0x00AC7100);
    u32 targets = 0x00AC7200;
    put_words(0x00AC7100, {2, targets});
    put_words(targets + 8, {0x2 | 0x10});
    put_words(targets + 64 + 8, {0x8});
    s32 count = 2;
    fake(addr_of::RpDMorphGeometryGetNumDMorphTargets, [&](EeCtx* c) { ret(c, count); });
    fake(addr_of::SyncDCache, {}, "SyncDCache");
    st<u32>(c, entry + 8, 0x100);
    st<u32>(c, data + 8, 0x00AD0000);
    EXPECT_EQ(call<u32>(c, 0, RpPDS_G3_DMorph_PS2AllInstanceCallBack, P), 1u);
    EXPECT_EQ(ld<u32>(c, data + 436), 0x34D520u);
    auto sync = calls_to(addr_of::SyncDCache);
    ASSERT_EQ(sync.size(), 1u);
    EXPECT_EQ(sync[0].a[1], entry + 4 * 0x100 + 876);
    count = 1;
    calls.clear();
    call(c, 0, RpPDS_G3_DMorph_PS2AllInstanceCallBack, P);
    EXPECT_EQ(ld<u32>(c, data + 436), 0x34D300u);
    count = 0;
    calls.clear();
    call(c, 0, RpPDS_G3_DMorph_PS2AllInstanceCallBack, P);
    EXPECT_EQ(ld<u32>(c, data + 436), 0x34D200u);
    EXPECT_TRUE(calls_to(addr_of::SyncDCache).empty());
}

}  // namespace

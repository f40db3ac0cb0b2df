// The delta-morph bridge's packet: material block, code and chain calls,
// per-batch base and weighted deltas, and the instance data's reference.
#include "support/game/main/rw/anim_fixture.h"
#include "game/main/rw/matfx/rpmatfx.h"

namespace {

constexpr u32 P = 0x00AB8000, PRIV = 0x00AB8100, ATOMIC = 0x00AB8200, ENTRY = 0x00AB9000, REF = 0x00AB8F00,
              WEIGHTS = 0x00AB8300, CODES = 0x00AB8400, SURF = 0x00AB8500, PACKET = 0x00ABC000,
              BASE_TAGS = 0x00ABA000, LISTS = 0x00ABA400, TTAGS = 0x00ABA800;

class DMorphBridgeTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        put_words(P + 4, {PRIV, ATOMIC});
        st<u32>(c, P + 48, REF);
        st<u32>(c, REF, ENTRY);
        st<u32>(c, P + 60, SURF);
        put_words(PRIV + 20, {0x1A0, CODES});
        put_words(CODES, {0xC0DE0000});
        st<u32>(c, 0x3C8EC0, 0x50);
        st<u32>(c, ATOMIC + 0x50, WEIGHTS);
        st<float>(c, 0x3C8A14, 0.01f);
        u32 h = ENTRY + 24 + 432;
        put_words(h, {3, 0x34D230, 2, 6, BASE_TAGS, LISTS});
        for (u32 b = 0; b < 2; b++) put_words(BASE_TAGS + 16 * b, {0x30000006, 0xB000 + b});
        for (u32 i = 0; i < 3; i++) {
            put_words(LISTS + 12 * i, {2, 6, TTAGS + 32 * i});
            for (u32 b = 0; b < 2; b++) put_words(TTAGS + 32 * i + 16 * b, {0x30000002, 0xD000 + 16 * i + b});
        }
        st<u32>(c, 0x3C9778, PACKET);
        fake(
            addr_of::_rwDMAOpenVIFPkt, [](EeCtx* c) { ret(c, 1); }, "_rwDMAOpenVIFPkt");
        fake(addr_of::_rwDMAAddPURef, {}, "_rwDMAAddPURef");
        wr8(c, P + 71, 255);
    }
    u32 qw(u32 i, u32 w) { return ld<u32>(c, PACKET + 16 * i + 4 * w); }
};

TEST_F(DMorphBridgeTest, BatchesSendWeightedDeltasInAlternatingSlots) {
    put_words(WEIGHTS, {float_bits(0.5f), float_bits(0.05f), float_bits(-0.5f)});
    EXPECT_EQ(call<u32>(c, 0, RpPDS_G3_DMorph_PS2AllBridgeCallBack, P), 1u);
    EXPECT_EQ(calls_to(addr_of::_rwDMAOpenVIFPkt)[0].a[1], 3u * 2 * 3 + 4 * 2 + 21);
    EXPECT_EQ(qw(0, 0), 0x1000000Fu);
    EXPECT_EQ(qw(1, 3), 0x6C0103FAu);
    EXPECT_EQ(qw(13, 3), 0x50000002u);
    EXPECT_EQ(qw(15, 2), 0x47u);  // no texture: DIRECT 2
    // Code block, delta stage, flush.
    EXPECT_EQ(qw(16, 0), 0x50000000u);
    EXPECT_EQ(qw(16, 1), 0xC0DE0000u);
    EXPECT_EQ(qw(17, 1), 0x34D230u);
    EXPECT_EQ(qw(18, 2), 0x11000000u);
    // Batch 0: base REF, BASE/OFFSET, targets 0, 1 and 2 (0.05^2 = 0.0025 is
    // below the threshold: target 1 stays out), closing BASE, MSCALF.
    u32 q = 19;
    EXPECT_EQ(qw(q, 1), 0xB000u);
    EXPECT_EQ(qw(q + 1, 2), 0x0300026Bu);
    EXPECT_EQ(qw(q + 2, 1), 0xD000u);
    EXPECT_EQ(qw(q + 3, 3), 0x6401026Au);
    EXPECT_EQ(qw(q + 4, 0), float_bits(0.5f));
    EXPECT_EQ(qw(q + 4, 2), 0x140007C0u);
    EXPECT_EQ(qw(q + 5, 1), 0xD020u);
    EXPECT_EQ(qw(q + 6, 3), 0x6401031Bu);
    EXPECT_EQ(qw(q + 8, 2), 0x03000000u);
    EXPECT_EQ(qw(q + 9, 0), 0x15000000u);
    // Batch 1: odd, the VIF offset as base; MSCAL 2.
    q += 10;
    EXPECT_EQ(qw(q, 1), 0xB001u);
    EXPECT_EQ(qw(q + 4, 1), 0x1A0u);
    EXPECT_EQ(qw(q + 8, 2), 0x030001A0u);
    EXPECT_EQ(qw(q + 9, 0), 0x14000002u);
    EXPECT_EQ(qw(q + 10, 2), 0x11000000u);
    EXPECT_EQ(ld<u32>(c, 0x3C9778), PACKET + 16 * (q + 11));
    // The reference: the first use registers the data once.
    EXPECT_EQ(ld<u32>(c, ENTRY + 24), 1u);
    EXPECT_EQ(calls_to(addr_of::_rwDMAAddPURef).size(), 1u);
    st<u32>(c, 0x3C9778, PACKET);
    call(c, 0, RpPDS_G3_DMorph_PS2AllBridgeCallBack, P);
    EXPECT_EQ(ld<u32>(c, ENTRY + 28), 2u);
    EXPECT_EQ(calls_to(addr_of::_rwDMAAddPURef).size(), 1u);
    // The same code block again is not called twice.
    EXPECT_EQ(qw(16, 1), 0x34D230u);
}

TEST_F(DMorphBridgeTest, NoWeightsMeansNoDeltas) {
    st<u32>(c, ATOMIC + 0x50, 0);
    u32 h = ENTRY + 24 + 432;
    st<u32>(c, h + 8, 1);
    call(c, 0, RpPDS_G3_DMorph_PS2AllBridgeCallBack, P);
    // Base REF, BASE/OFFSET, closing BASE, MSCALF: four quadwords, then FLUSH.
    EXPECT_EQ(qw(19 + 4, 2), 0x11000000u);
    EXPECT_EQ(ld<u32>(c, 0x3C9778), PACKET + 16 * (19 + 5));
}

}  // namespace

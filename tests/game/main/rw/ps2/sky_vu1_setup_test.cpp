// VU1 set-up packets: the templates, packet sizes with and without a
// microcode call, the matrix rows, the GIF tag patch and the Im2D trailer;
// and a set-up packet run through the DMA controller, VIF1 and VU1.
#include <cstring>

#include "support/game/main/rw/ps2/sky_fixture.h"
#include "support/runtime/dma/vu_asm.h"
#include "runtime/dma/dmac.h"
#include "runtime/dma/vif.h"
#include "runtime/dma/vu.h"

namespace {

class SkyVu1Test : public SkyFixture {
protected:
    static constexpr u32 M = 0x00700000, DATA = 0x00700100, CODE = 0x00710000, MODE = 0x00720000;
    u32 mark = 0, opened = 0;
    void SetUp() override {
        SkyFixture::SetUp();
        open_dma();
        skyVideoModeStatePtr.set(c, MODE);
        st<s32>(c, MODE, 640);
        st<s32>(c, MODE + 4, 448);
        skyVU1ScaleBase.set(c, 2048.0f);
        skyIm2DConstValueA.set(c, 1.5f);
        skyIm2DConstValueB.set(c, 0.25f);
        call(c, 0, _rwSkyInitVU1Templates);
        for (u32 i = 0; i < 16; i++) st<float>(c, M + 4 * i, (float)(i + 1));
        for (u32 i = 0; i < 4; i++) put_qw(c, DATA + 16 * i, 0xD000 + i, 0, 0, 0);
        for (u32 i = 0; i < 6; i++) put_qw(c, skyVU1CameraBlock + 16 * i, 0xCA00 + i, 1, 2, 3);
    }
    // Runs an opener from a fresh packet; the quadwords it wrote.
    std::vector<std::vector<u32>> run(std::function<void()> fn) {
        call(c, 0, _rwDMAClosePkt);
        mark = dmaSprBase.get(c);
        fn();
        u32 start = dmaPacketStart.get(c);
        opened = (dmaLowMark.get(c) - start) / 16 - 4;  // the reservation less the terminator allowance
        std::vector<std::vector<u32>> out;
        for (u32 a = mark; a < dmaWritePtr.get(c); a += 16) out.push_back(words(a, 4));
        return out;
    }
};

using W = std::vector<u32>;

TEST_F(SkyVu1Test, TemplatesAndBatchLimits) {
    call(c, 0, _rwSkyInitVU1Templates);  // again: the fixture's camera block covers the scales
    EXPECT_EQ(words(0x355410, 4), (W{1, 0x30004000, 0x412, 0}));
    EXPECT_EQ(words(0x355590, 4), (W{0x1000000D, 0, 0, 0x6C0D03F0}));
    EXPECT_EQ(words(skyIm2DConstNoTex, 4),
              (W{float_bits(0.25f), float_bits(0.25f), float_bits(0.25f), float_bits(1.5f)}));
    EXPECT_EQ(ld<float>(c, 0x3554F0), 640.0f / (2048.0f - 320.0f));
    EXPECT_EQ(ld<float>(c, 0x3554F4), 448.0f / (2048.0f - 224.0f));
    EXPECT_EQ(skyIm2DTriBatchMax.get(c), 39);
    EXPECT_EQ(skyIm2DLineBatchMax.get(c), 39);
}

TEST_F(SkyVu1Test, SetupPacketCallsTheMicrocodeOnce) {
    auto first = run([&] { call(c, 0, openVU1SetupPkt, 3, CODE, M, DATA, 4); });
    EXPECT_EQ(opened, 4u + 20);
    ASSERT_EQ(first.size(), 4u + 19);
    EXPECT_EQ(first[2], (W{0x1000000D, 0, 0x01000404, 0x6C0D03F0}));
    EXPECT_EQ(first[3], (W{float_bits(1), float_bits(2), float_bits(3), float_bits(3)}));  // {x, y, z, z}
    EXPECT_EQ(first[7][0], 0xCA00u);
    EXPECT_EQ(first[13][1], (0x30004000u & 0xFC007FFFu) | (3u << 15));  // PRIM: render bits (none) | type
    EXPECT_EQ(first[15], first[13]);
    EXPECT_EQ(first[17], (W{0x03000000, 0x020001E1, 0, 0}));
    EXPECT_EQ(first[18][0], 0xD000u);
    EXPECT_EQ(first.back(), (W{0x50000000, CODE, 0, 0}));
    EXPECT_EQ(skyCurrentVU1Code.get(c), CODE);
    auto second = run([&] { call(c, 0, openVU1SetupPkt, 3, CODE, M, DATA, 4); });
    EXPECT_EQ(opened, 4u + 19);
    EXPECT_EQ(second.size(), 4u + 18);
    auto none = run([&] { call(c, 0, openVU1SetupPkt, 3, 0, M, DATA, 0); });
    EXPECT_EQ(none.size(), 18u);
    EXPECT_EQ(skyCurrentVU1Code.get(c), CODE);
}

TEST_F(SkyVu1Test, SetupPacketNewWithAndWithoutMatrix) {
    auto bare = run([&] { call(c, 0, openVU1SetupPktNew, 0, DATA, 0); });
    EXPECT_EQ(opened, 9u);
    ASSERT_EQ(bare.size(), 8u);
    EXPECT_EQ(bare[0], (W{0x10000007, 0, 0, 0}));
    EXPECT_EQ(bare[2], (W{0, 0, 0x01000404, 0x6C0403F6}));
    EXPECT_EQ(bare[3][0], 0xCA02u);
    auto full = run([&] { call(c, 0, openVU1SetupPktNew, M, DATA, 2); });
    ASSERT_EQ(full.size(), 6u + 2 + 8);
    EXPECT_EQ(full[0][0], 0x10000000u | 15);
    EXPECT_EQ(full[2][3], 0x6C0A03F0u);
    EXPECT_EQ(full[7], (W{0, 0, 0, 0}));
    EXPECT_EQ(full.back()[0], 0xD001u);
}

TEST_F(SkyVu1Test, Im2DPacketSizesAndConstants) {
    skyCurrentVU1Code.set(c, CODE);
    auto pkt = run([&] { call(c, 0, openIm2DPkt, 3, 12, 17, 0x1234, CODE); });
    EXPECT_EQ(opened, 231u);
    ASSERT_EQ(pkt.size(), 8u);
    EXPECT_EQ((pkt[4][1] >> 15) & 0x7FF, 0x1234u & 0x7FF);  // only the low 11 bits
    EXPECT_EQ(pkt[5][0], float_bits(0.25f));
    skyPrimBits.set(c, 0x18);  // texturing on
    pkt = run([&] { call(c, 0, openIm2DPkt, 3, 12, 17, 0, CODE + 0x100); });
    EXPECT_EQ(opened, 232u);
    EXPECT_EQ((pkt[4][1] >> 15) & 0x7FF, 0x18u);
    EXPECT_EQ(pkt[5][0], float_bits(1.5f));
    EXPECT_EQ(pkt.back(), (W{0x50000000, CODE + 0x100, 0, 0}));
    u32 wp = dmaWritePtr.get(c);
    call(c, 0, closeIm2DPkt);
    EXPECT_EQ(dmaWritePtr.get(c), wp + 64);
    EXPECT_EQ(words(wp + 16, 4), (W{0x11000000, 0, 0, 0}));
}

// ---- Through the DMA controller, VIF1 and VU1 ---------------------------------------

TEST_F(SkyVu1Test, SetupBlockReachesVu1DataMemory) {
    using namespace vasm;
    std::memset(vu1_mem, 0xEE, VU1_MEM_SIZE);
    skyCurrentVU1Code.set(c, 0);
    // The microcode's chain: MPG of the program, then RET. Its one pair stores
    // VF00 at 1021 and ends with the E bit (the NOP after it is the delay slot).
    put_qw(c, CODE, 0x10000001, 0, 0, 0x4A020000);  // CNT 1; NOP, MPG 2 at 0
    put_qw(c, CODE + 16, SQ(D("xyzw"), 0, 0, 1021), UNOP | EBIT, LNOP, UNOP);
    put_qw(c, CODE + 32, 0x60000000, 0, 0, 0);  // RET
    // The caller's quadwords: a CNT with a W-only write mask and a masked
    // UNPACK over the matrix rows, as a pipeline patches its own words in.
    put_qw(c, DATA, 0x10000005, 0, 0, 0);
    put_qw(c, DATA + 16, 0x20000000, 0x3F3F3F3F, 0, 0x7C0403F0);  // STMASK; UNPACK V4-32 masked 4 at 1008
    for (u32 i = 0; i < 4; i++) put_qw(c, DATA + 32 + 16 * i, 0xBAD0 + i, 0xBAD0, 0xBAD0, float_bits(100.0f + i));
    call(c, 0, _rwDMAClosePkt);
    ASSERT_EQ(call<u32>(c, 0, openVU1SetupPkt, 3, CODE, M, DATA, 6), 1u);
    // A packet of its own starts the program once the code is in.
    ASSERT_EQ(call<u32>(c, 0, _rwDMAOpenVIFPkt, 0, 2), 1u);
    u32 wp = dmaWritePtr.get(c);
    put_qw(c, wp, 0x10000001, 0, 0, 0);
    put_qw(c, wp + 16, 0x11000000, 0x14000000, 0, 0);  // FLUSH, MSCAL 0
    dmaWritePtr.set(c, wp + 32);
    call(c, 0, _rwDMAForceBufferSwap);
    for (int i = 0; i < 8 && dmaInFlight.get(c) != 0; i++) preempt(c);
    ASSERT_EQ(dmaInFlight.get(c), 0u);

    auto vu = [](u32 q) {
        W out(4);
        std::memcpy(out.data(), vu1_mem + 16 * q, 16);
        return out;
    };
    for (u32 r = 0; r < 4; r++)  // rows {x, y, z, z}, W replaced by the masked UNPACK
        EXPECT_EQ(vu(1008 + r), (W{float_bits(4.0f * r + 1), float_bits(4.0f * r + 2), float_bits(4.0f * r + 3),
                                   float_bits(100.0f + r)}))
            << r;
    for (u32 i = 0; i < 6; i++) EXPECT_EQ(vu(1012 + i), (W{0xCA00 + i, 1, 2, 3})) << i;
    const W tag{1, (0x30004000u & 0xFC007FFFu) | 3u << 15, 0x412, 0};
    EXPECT_EQ(vu(1018), tag);
    EXPECT_EQ(vu(1019), (W{0, 0, 0, 0}));
    EXPECT_EQ(vu(1020), tag);
    EXPECT_EQ(vu(1021), (W{0, 0, 0, float_bits(1.0f)}));  // the program ran after the block was in
    EXPECT_EQ(vu(1007), (W(4, 0xEEEEEEEEu)));
    EXPECT_EQ(vu(1022), (W(4, 0xEEEEEEEEu)));
    EXPECT_EQ(vif_units[1].BASE, 0u);
    EXPECT_EQ(vif_units[1].OFFSET, 481u);
    EXPECT_EQ(skyCurrentVU1Code.get(c), CODE);
}

}  // namespace

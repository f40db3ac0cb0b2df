// The four FSAA mode 0 copy packets: sampling offsets, buffers read and
// written, and field mode.
#include "support/game/main/rw/ps2/sky_fixture.h"

namespace {

constexpr u32 DC = skyDisplayContext, S = skyVideoModeState;

// Packet i is read as two bits: bit 0 picks the drawn buffer that is sampled and, outside field
// mode, bit 1 picks the display buffer that is written.
class SkyFieldCopyTest : public SkyFixture {
protected:
    void mode(s32 rw, s32 rh, s32 dw, s32 dh, u32 flags) {
        st<s32>(c, S, rw);
        st<s32>(c, S + 4, rh);
        st<s32>(c, S + 24, dw);
        st<s32>(c, S + 28, dh);
        st<s32>(c, S + 32, 32);
        st<u32>(c, S + 36, flags);
        // Six bits are set from bit 15 up, but the FRAME word expected in quadword 2 holds only
        // five of them, 0x1F at bit 24.
        st<u64>(c, DC + 16, 0x3Full << 15 | 0);     // display buffer at page 0, PSM bits
        st<u64>(c, DC + 864, 0x3Full << 15 | 35);
        st<u64>(c, DC + 96, 70 | 10ull << 16);       // FRAME_1 of buffer 0
        st<u64>(c, DC + 464, 140 | 10ull << 16);
        st<u64>(c, DC + 112, 210);
        st<u64>(c, DC + 480, 210 | 0x31ull << 24 | 1ull << 32);
        call(c, 0, _rwSkyBuildFieldCopyPackets, DC);
    }
    u64 reg(u32 i, u32 q) { return ld<u64>(c, skyFieldCopyPackets + 0x140 * i + 16 * q); }
    float s0(u32 i, u32 q) { return ld<float>(c, skyFieldCopyPackets + 0x140 * i + 16 * q); }
    float t0(u32 i, u32 q) { return ld<float>(c, skyFieldCopyPackets + 0x140 * i + 16 * q + 4); }
};

TEST_F(SkyFieldCopyTest, FramePacketsOutsideFieldMode) {
    mode(640, 448, 640, 224, 0x100);
    for (u32 i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ld<u32>(c, DC + 960 + 4 * i), skyFieldCopyPackets + 0x140 * i);
        // The END tag counts 0x13 quadwords after itself, so a packet is 20 quadwords, the 0x140
        // bytes between packets; the GIF tag's 18 register writes fill what follows the two tags.
        EXPECT_EQ(reg(i, 0), 0x70000013u);
        EXPECT_EQ(reg(i, 1), 0x1000000000008012ull);
        EXPECT_EQ(reg(i, 2), (i >= 2 ? 35u : 0u) | 10u << 16 | 0x1Fu << 24);
        EXPECT_EQ(reg(i, 6), 210u | 0x1ull << 24 | 1ull << 32);
        EXPECT_EQ(reg(i, 8), 0xA | 639ull << 14 | 447ull << 34);
        // Frame bases count pages of 32 blocks and texture bases count blocks, so page 70 becomes
        // block 2240.
        EXPECT_EQ(reg(i, 9) & 0x3FFF, ((i & 1) ? 140u : 70u) << 5);
        // Offsets are in sixteenths of a source pixel: 8 is half a pixel, and the second display
        // buffer samples one line further down than the first.
        float y = i >= 2 ? 32.0f : 16.0f;
        EXPECT_EQ(s0(i, 13), 8.0f / 16384);
        EXPECT_EQ(t0(i, 13), y / 16384);
        EXPECT_EQ(s0(i, 15), (16.0f * 640 + 8) / 16384);
        EXPECT_EQ(t0(i, 15), (16.0f * 448 + y) / 16384);
        EXPECT_EQ(reg(i, 16), 224ull << 20 | 640ull << 4);
        // All four packets end by setting FRAME_1 back to buffer 0's, whichever buffer they
        // sampled.
        EXPECT_EQ(reg(i, 18), 70u | 10ull << 16);
        EXPECT_EQ(ld<u32>(c, skyFieldCopyPackets + 0x140 * i + 16 * 18 + 8), 0x4Cu);
    }
}

TEST_F(SkyFieldCopyTest, NarrowDisplayAndFieldMode) {
    mode(640, 448, 512, 224, 0x102);
    EXPECT_EQ(s0(0, 13), 10.0f / 16384);  // trunc(8 * 640 / 512 + 0.5)
    EXPECT_EQ((reg(0, 2) >> 16) & 0x3F, 8u);
    for (u32 i = 0; i < 4; i++) {
        EXPECT_EQ(t0(i, 13), 16.0f / 16384) << i;        // field mode: Y1 for all four
        EXPECT_EQ(reg(i, 2) & 0x1FF, 0u) << i;           // and display environment 0's buffer
    }
}

}  // namespace

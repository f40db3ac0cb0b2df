// Rewriting a packed PSMT8 texture's upload tags for its twiddle flags.
#include "support/game/main/rw/ps2/sky_fixture.h"

namespace {

using R = ::RwRaster;

// Checks that _skyRasterRecreateDMATags brings a packed 8-bit texture's upload packets into line
// with its twiddle flag. SetUp builds the untwiddled form by hand: tags and BITBLTBUF in BLOCK,
// then the transfer size, texels and palette from DATA on. The tests change uploadFlags or the
// pixel format, call the routine and compare the packets; switching twiddling on and off again
// must restore the first form.
class SkyTagsTest : public SkyFixture {
protected:
    static constexpr u32 RAS = 0x00700000, BLOCK = 0x00800000, DATA = BLOCK + 0x100;
    static constexpr s32 EXT_OFF = 0x80;
    u32 ext() { return RAS + EXT_OFF; }
    u32 pal = 0;
    // A 64 x 64 PSMT8 texture with a 32-bit palette, untwiddled, packed.
    void SetUp() override {
        SkyFixture::SetUp();
        skyRasterExtOffset.set(c, EXT_OFF);
        R::width.set(c, RAS, 64);
        R::height.set(c, RAS, 64);
        R::depth.set(c, RAS, 8);
        st<u32>(c, RAS + 36, BLOCK);
        RwSkyRasterExt::tex0Low.set(c, ext(), 0x13 << 20 | 2 << 14);
        RwSkyRasterExt::tex0High.set(c, ext(), 0x20000004);  // CPSM 0
        RwSkyRasterExt::uploadFlags.set(c, ext(), 1);
        RwSkyRasterExt::paletteBytes.set(c, ext(), 1024 + 80);
        st<u32>(c, BLOCK, 2);
        st<u32>(c, BLOCK + 4, DATA);
        st<u32>(c, BLOCK + 8, 2);
        // BITBLTBUF for source and destination alike: buffer width 2 and format PSMT8, with the
        // destination block 0x1000 at bit 32.
        st<u64>(c, BLOCK + 48, 0x1000ull << 32 | 2ull << 48 | 0x13ull << 56 | 2ull << 16 | 0x13ull << 24);
        // A ref tag and a VIF DIRECT code must agree on the count: (80 + 4096) / 16 = 261
        // quadwords.
        put_qw(c, BLOCK + 64, 0x30000000 | 261, DATA, 0, 0x50000000 | 261);
        st<u64>(c, DATA + 32, 64 | 64ull << 32);
        st<u64>(c, DATA + 64, 256);  // IMAGE NLOOP
        pal = DATA + 80 + 4096 + 80;
        st<u64>(c, pal - 64, 0x20ull << 32);  // the palette rides at a position of the level's window
        R::palette.set(c, RAS, pal);
    }
};

TEST_F(SkyTagsTest, TwiddlingOnHalvesTheTransferAndTakesThePalette) {
    RwSkyRasterExt::uploadFlags.set(c, ext(), 3);
    call(c, 0, _skyRasterRecreateDMATags, RAS);
    // The 4096 bytes are unchanged: 64 x 64 texels of one byte are 32 x 32 pixels of four.
    EXPECT_EQ(ld<u64>(c, DATA + 32), 32u | 32ull << 32);
    u64 b = ld<u64>(c, BLOCK + 48);
    EXPECT_EQ((b >> 48) & 0x3F, 1u);  // DBW 2 -> 1
    EXPECT_EQ((b >> 56) & 0x3F, 0u);  // DPSM PSMCT32
    EXPECT_EQ((b >> 32) & 0x3FFF, 0x1000u);
    EXPECT_EQ(ld<u32>(c, BLOCK), 1u);
    // The palette and its header, 1104 bytes or 69 quadwords, join the level's transfer, so one
    // transfer of 330 replaces two.
    EXPECT_EQ(ld<u32>(c, BLOCK + 64) & 0xFFFF, 261u + 69);
    EXPECT_EQ(ld<u32>(c, BLOCK + 76), 0x50000000u | (261 + 69));
    // And off again: back to the texels' own format.
    RwSkyRasterExt::uploadFlags.set(c, ext(), 1);
    call(c, 0, _skyRasterRecreateDMATags, RAS);
    EXPECT_EQ(ld<u64>(c, DATA + 32), 64u | 64ull << 32);
    EXPECT_EQ(ld<u64>(c, BLOCK + 48), 0x1000ull << 32 | 2ull << 48 | 0x13ull << 56 | 2ull << 16 | 0x13ull << 24);
    EXPECT_EQ(ld<u32>(c, BLOCK), 2u);
    EXPECT_EQ(ld<u32>(c, BLOCK + 64), 0x30000000u | 261);
}

TEST_F(SkyTagsTest, MatchingTagsAndOtherRastersAreLeftAlone) {
    // The 64 words cover BLOCK up to DATA, and the 20 words are the 80-byte header in front of the
    // texels.
    std::vector<u32> before = words(BLOCK, 0x100 / 4), hdr = words(DATA, 20);
    call(c, 0, _skyRasterRecreateDMATags, RAS);  // already untwiddled
    EXPECT_EQ(words(BLOCK, 0x100 / 4), before);
    EXPECT_EQ(words(DATA, 20), hdr);
    RwSkyRasterExt::uploadFlags.set(c, ext(), 2);  // a plain pixel buffer
    call(c, 0, _skyRasterRecreateDMATags, RAS);
    EXPECT_EQ(words(BLOCK, 0x100 / 4), before);
    RwSkyRasterExt::uploadFlags.set(c, ext(), 3);
    RwSkyRasterExt::tex0Low.set(c, ext(), 0xA << 20);  // 16-bit
    call(c, 0, _skyRasterRecreateDMATags, RAS);
    EXPECT_EQ(words(BLOCK, 0x100 / 4), before);
}

}  // namespace

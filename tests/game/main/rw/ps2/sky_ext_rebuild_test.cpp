// The extension rebuild of blit sources: sizes, TEX0 fields, freed packets.
#include "support/sky_bench.h"

namespace {

using R = rw_ps2_ext::RwRaster;

class SkyRebuildTest : public SkyBench {
protected:
    static constexpr u32 RAS = 0x00700000;
    static constexpr s32 EXT_OFF = 0x80;
    u32 ext() { return RAS + EXT_OFF; }
    void rebuild(s32 w, s32 h, s32 d, u8 fmt) {
        skyRasterExtOffset.set(c, EXT_OFF);
        R::width.set(c, RAS, w);
        R::height.set(c, RAS, h);
        R::depth.set(c, RAS, d);
        R::cFormat.set(c, RAS, fmt);
        call(c, 0, _rwSkyRasterExtRebuild, RAS);
    }
};

TEST_F(SkyRebuildTest, TrueColourRaster) {
    RwSkyRasterExt::mipmapKL.set(c, ext(), 0x1234);
    RwSkyRasterExt::paletteUpload.set(c, ext(), 0x5000);
    RwSkyRasterExt::levelUpload.set(c, ext(), 3, 0x5100);
    rebuild(100, 50, 32, 0x85);
    u32 lo = RwSkyRasterExt::tex0Low.get(c, ext()), hi = RwSkyRasterExt::tex0High.get(c, ext());
    EXPECT_EQ((lo >> 14) & 0x3F, 2u);
    EXPECT_EQ((lo >> 26) & 0xF, 7u);
    EXPECT_EQ(lo >> 30 | (hi & 3) << 2, 6u);
    EXPECT_EQ(hi & ~3u, 0x2Cu);  // PSMCT32 with TCC
    EXPECT_EQ(RwSkyRasterExt::texelBytes.get(c, ext()), 32768u);
    EXPECT_EQ(RwSkyRasterExt::gsWords.get(c, ext()), 8192u);
    EXPECT_EQ(RwSkyRasterExt::mipmapKL.get(c, ext()), 0u);
    EXPECT_EQ(frees, (std::vector<u32>{0x5000, 0x5100}));
    EXPECT_EQ(RwSkyRasterExt::levelUpload.get(c, ext(), 3), 0u);
    EXPECT_EQ(RwSkyRasterExt::miptbp1High.get(c, ext()), 0x400004u);
}

TEST_F(SkyRebuildTest, PalettisedAndTinyRasters) {
    rebuild(32, 32, 8, 0x25);
    EXPECT_EQ((RwSkyRasterExt::tex0Low.get(c, ext()) >> 14) & 0x3F, 1u);
    EXPECT_EQ((RwSkyRasterExt::tex0Low.get(c, ext()) >> 20) & 0x3F, 0x13u);
    EXPECT_EQ(RwSkyRasterExt::paletteBytes.get(c, ext()), 1u);
    EXPECT_EQ(RwSkyRasterExt::gsWords.get(c, ext()), 6144u);
    EXPECT_EQ(RwSkyRasterExt::paletteOffset.get(c, ext()), 64u);
    rebuild(1, 1, 32, 0x05);
    EXPECT_EQ((RwSkyRasterExt::tex0Low.get(c, ext()) >> 26) & 0xF, 0u);
    EXPECT_EQ(RwSkyRasterExt::texelBytes.get(c, ext()), 4u);
}

}  // namespace

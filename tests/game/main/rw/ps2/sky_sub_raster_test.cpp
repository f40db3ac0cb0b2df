// Sub-rasters of camera rasters and twiddled textures, and raster
// destruction waiting for the raster's queued DMA uses.
#include "support/game/main/rw/ps2/sky_fixture.h"

namespace {

using R = ::RwRaster;

class SkySubRasterTest : public SkyFixture {
protected:
    static constexpr u32 PAR = 0x00700000, SUB = 0x00710000;
    static constexpr s32 EXT_OFF = 0x80;
    void SetUp() override {
        SkyFixture::SetUp();
        skyRasterExtOffset.set(c, EXT_OFF);
        st<u32>(c, PAR, PAR);  // a top-level raster is its own parent
    }
    void raster(u32 r, s32 w, s32 h, s32 d, s32 stride, u8 type, s16 x = 0, s16 y = 0) {
        R::width.set(c, r, w);
        R::height.set(c, r, h);
        R::depth.set(c, r, d);
        st<s32>(c, r + 24, stride);
        R::cType.set(c, r, type);
        R::nOffsetX.set(c, r, x);
        R::nOffsetY.set(c, r, y);
    }
    u32 sub() { return call<u32>(c, 0, _rwSkyRasterSubRaster, SUB, PAR, 0); }
};

TEST_F(SkySubRasterTest, CameraTextureWindowOfTheFrameBuffer) {
    raster(PAR, 640, 448, 32, 2560, 2);
    R::cpPixels.set(c, PAR, 0);
    raster(SUB, 100, 50, 0, 0, 5, 70, 40);
    skyFrame1Image.set(c, 10ull << 16 | 0ull << 24);
    ASSERT_EQ(sub(), 1u);
    EXPECT_EQ(R::nOffsetX.get(c, SUB), 64);
    EXPECT_EQ(R::width.get(c, SUB), 128);
    EXPECT_EQ(R::nOffsetY.get(c, SUB), 32);
    EXPECT_EQ(R::height.get(c, SUB), 64);
    EXPECT_EQ(R::cType.get(c, SUB), 0x82u);
    u32 tex0 = ld<u32>(c, SUB + EXT_OFF + 8);
    EXPECT_EQ(tex0 & 0x3FFF, 64u / 2 + 32u * 10);  // the block at (64, 32)
    EXPECT_EQ((tex0 >> 14) & 0x3F, 10u);
    EXPECT_EQ((tex0 >> 26) & 0xF, 7u);
    EXPECT_EQ(R::cpPixels.get(c, SUB), 2560u * 32 + 64 * 4);
    EXPECT_EQ(ld<s32>(c, SUB + 24), 2560);
    // A 16-bit frame buffer aligns rows to 64.
    raster(PAR, 640, 448, 16, 1280, 2);
    raster(SUB, 32, 10, 0, 0, 5, 0, 100);
    ASSERT_EQ(sub(), 1u);
    EXPECT_EQ(R::nOffsetY.get(c, SUB), 64);
    EXPECT_EQ(R::height.get(c, SUB), 64);
    // A stride under 256 bytes has no row alignment.
    raster(PAR, 32, 32, 32, 128, 2);
    raster(SUB, 16, 16, 0, 0, 5);
    EXPECT_EQ(sub(), 0u);
}

TEST_F(SkySubRasterTest, TwiddledParentRefusesUnalignedOffsets) {
    raster(PAR, 256, 256, 8, 256, 4);
    R::cpPixels.set(c, PAR, 0x1000);
    RwSkyRasterExt::uploadFlags.set(c, PAR + EXT_OFF, 3);
    struct {
        s16 x, y;
        u32 ok;
    } cases[] = {{2, 0, 1}, {1, 0, 0}, {16, 0, 0}, {32, 8, 1}, {0, 3, 0}, {8, 0, 1}};
    for (auto k : cases) {
        raster(SUB, 16, 16, 0, 0, 4, k.x, k.y);
        RwSkyRasterExt::uploadFlags.set(c, SUB + EXT_OFF, 1);
        EXPECT_EQ(sub(), k.ok) << k.x << "," << k.y;
        if (k.ok) {
            EXPECT_EQ(RwSkyRasterExt::uploadFlags.get(c, SUB + EXT_OFF), 2u);
            EXPECT_EQ(R::cpPixels.get(c, SUB), 0x1000u + 256 * (u32)k.y + (u32)k.x);
            EXPECT_EQ(R::cType.get(c, SUB), 4u);
        }
    }
}

TEST_F(SkySubRasterTest, DestroyWaitsForTheDmaThenFrees) {
    open_dma();
    fake(addr_of::RpSkyTexCacheRasterLock);
    fake(addr_of::RpSkyTexCacheReleaseRaster);
    u32 ext = PAR + EXT_OFF;
    RwSkyRasterExt::cacheLock.set(c, ext, 1);
    RwSkyRasterExt::dmaRefPending.set(c, ext, 2);
    // The queued uses: a release entry that the kick runs once the buffer is handed over.
    call(c, 0, _rwDMAAddPkt, ext, (2u << 12) | 0x42);
    st<u32>(c, PAR + 36, 0x5000);
    RwSkyRasterExt::paletteUpload.set(c, ext, 0x6000);
    RwSkyRasterExt::levelUpload.set(c, ext, 2, 0x6100);
    u32 index = dmaBufferIndex.get(c);
    EXPECT_EQ(call<u32>(c, 0, _rwSkyRasterDestroy, 0, PAR, 0), 1u);
    EXPECT_EQ(dmaBufferIndex.get(c), index);  // two swaps
    EXPECT_EQ(RwSkyRasterExt::dmaRefPending.get(c, ext), 0u);
    EXPECT_EQ(frees, (std::vector<u32>{0x5000, 0x6000, 0x6100}));
    EXPECT_EQ(RwSkyRasterExt::paletteUpload.get(c, ext), 0u);
    EXPECT_EQ(RwSkyRasterExt::levelUpload.get(c, ext, 2), 0u);
    EXPECT_EQ(calls_to(addr_of::RpSkyTexCacheRasterLock).size(), 1u);
    // No pixel memory of its own: nothing freed, no waiting.
    frees.clear();
    R::cFlags.set(c, PAR, 0x80);
    RwSkyRasterExt::dmaRefPending.set(c, ext, 5);
    EXPECT_EQ(call<u32>(c, 0, _rwSkyRasterDestroy, 0, PAR, 0), 1u);
    EXPECT_EQ(dmaBufferIndex.get(c), index);
    EXPECT_TRUE(frees.empty());
    EXPECT_EQ(calls_to(addr_of::RpSkyTexCacheReleaseRaster).size(), 2u);
}

// A raster destroyed while it is the render states' texture raster is unset
// from them (render state 1 set to no raster) before it goes: a raster made
// later at its address must not pass for the one the GS registers hold.
// Any other raster leaves the render states alone.
TEST_F(SkySubRasterTest, DestroyingTheCurrentTextureRasterUnsetsIt) {
    open_dma();
    fake(addr_of::RpSkyTexCacheReleaseRaster);
    fake(addr_of::_rwSkySetRenderState);
    R::cFlags.set(c, PAR, 0x80);
    skyTextureRaster.set(c, SUB);
    EXPECT_EQ(call<u32>(c, 0, _rwSkyRasterDestroy, 0, PAR, 0), 1u);
    EXPECT_TRUE(calls_to(addr_of::_rwSkySetRenderState).empty());
    skyTextureRaster.set(c, PAR);
    EXPECT_EQ(call<u32>(c, 0, _rwSkyRasterDestroy, 0, PAR, 0), 1u);
    const std::vector<FakeCall> set = calls_to(addr_of::_rwSkySetRenderState);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].a[0], 1u) << "the texture raster";
    EXPECT_EQ(set[0].a[1], 0u) << "no raster";
}

}  // namespace

// Raster lock and unlock: refusals, the camera read-back in chunks, texture
// levels in plain and packed pixel data, untwiddling and mip regeneration.
#include "support/game/main/rw/ps2/sky_fixture.h"
#include "runtime/gs/gs.h"

namespace {

using R = ::RwRaster;

// Drives _rwSkyRasterLock and _rwSkyRasterUnlock on a raster laid out by hand in memory, with the
// cache release, twiddling and mipmap routines replaced by fakes that record their calls. raster()
// writes the size, type and pixel pointer, lock() leaves the pixel address in OUT, and unlock()
// must put back what the lock changed in the raster. The lock's kind stays in privateFlags between
// the two calls, so a successful lock here is undone before the next one is tried.
class SkyLockTest : public SkyFixture {
protected:
    static constexpr u32 RAS = 0x00700000, OUT = 0x00700200, PIX = 0x00800000;
    static constexpr s32 EXT_OFF = 0x80;
    std::vector<s32> errors;
    void SetUp() override {
        SkyFixture::SetUp();
        open_dma();
        skyRasterExtOffset.set(c, EXT_OFF);
        st<u32>(c, RAS, RAS);
        fake(addr_of::RwErrorSet, [this](EeCtx* c) { errors.push_back(ld<s32>(c, arg(c, 0) + 4)); });
        for (u32 a :
             {addr_of::RpSkyTexCacheReleaseRaster, addr_of::_rwSkyRasterUntwiddle8, addr_of::_rwSkyRasterUntwiddle4,
              addr_of::_rwSkyRasterTwiddle8, addr_of::_rwSkyRasterTwiddle4, addr_of::RwTextureRasterGenerateMipmaps})
            fake(a);
        for (u32 p = 0; p < 59; p++) st<u32>(c, skyLockMinWidthTable + 4 * p, 0x1CE8EC);  // minimum width 2
    }
    u32 ext() { return RAS + EXT_OFF; }
    void raster(s32 w, s32 h, s32 d, u8 type, u32 pix = PIX) {
        R::width.set(c, RAS, w);
        R::height.set(c, RAS, h);
        R::depth.set(c, RAS, d);
        R::cType.set(c, RAS, type);
        R::cpPixels.set(c, RAS, pix);
        // Offsets 36 to 48 repeat the buffer, width, height and stride. A level lock changes the
        // width and pixel pointer above, and the tests expect unlock to bring the top level's
        // values back.
        st<u32>(c, RAS + 36, pix);
        st<s32>(c, RAS + 40, w);
        st<s32>(c, RAS + 44, h);
        st<s32>(c, RAS + 48, (w * d) >> 3);
    }
    u32 lock(u32 flags) { return call<u32>(c, 0, _rwSkyRasterLock, OUT, RAS, flags); }
    u32 unlock() { return call<u32>(c, 0, _rwSkyRasterUnlock, 0, RAS, 0); }
};

TEST_F(SkyLockTest, Refusals) {
    raster(640, 448, 32, 2);
    EXPECT_EQ(lock(1), 0u);  // camera for writing
    EXPECT_EQ(lock(0x102), 0u);
    raster(640, 448, 32, 1);
    EXPECT_EQ(lock(2), 0u);
    raster(64, 64, 32, 4);
    // MXL, at bit 2 of TEX1, is 2, so levels 0 to 2 exist; the request for level 3, in bits 8 up
    // of the flags, is refused.
    RwSkyRasterExt::tex1Low.set(c, ext(), 2 << 2);
    EXPECT_EQ(lock(0x302), 0u);
    // A type or access that cannot be locked reports the code ending in 0E, an unavailable level
    // the one ending in 0F.
    EXPECT_EQ(errors, (std::vector<s32>{(s32)0x8000000Eu, (s32)0x8000000Fu, (s32)0x8000000Eu, (s32)0x8000000Fu}));
    EXPECT_EQ(unlock(), 0u);  // not locked
}

TEST_F(SkyLockTest, CameraReadBackInChunksOf409Rows) {
    raster(640, 448, 32, 2);
    skyFrame1Image.set(c, 0 | 10ull << 16);
    gs_reset();
    GsFmt f = gs_fmt(PSMCT32);
    gs_pixel_write(f, 0, 10, 5, 0, 0x11111111);
    gs_pixel_write(f, 0, 10, 7, 420, 0x22222222);
    ASSERT_EQ(lock(2), 1u);
    EXPECT_EQ(ld<u32>(c, OUT), PIX);
    EXPECT_EQ(ld<s32>(c, RAS + 24), 2560);
    EXPECT_EQ(ld<u32>(c, PIX + 5 * 4), 0x11111111u);
    EXPECT_EQ(ld<u32>(c, PIX + 420 * 2560 + 7 * 4), 0x22222222u);
    // A row is 2560 bytes or 160 quadwords, so 409 rows make 65440, which fits a 16-bit count,
    // while 410 would make 65600. The pixel in row 420 belongs to the second chunk, as its row 11.
    EXPECT_EQ(ld<u32>(c, skyStoreImagePacket + 16), 409u);  // the second call starts at row 409
    EXPECT_EQ(ld<u32>(c, skyStoreImagePacket + 24), 39u);   // and moves the 39 left
    EXPECT_EQ(R::privateFlags.get(c, RAS), 2u);
    EXPECT_EQ(unlock(), 1u);
    EXPECT_EQ(R::privateFlags.get(c, RAS), 0u);
    raster(640, 448, 32, 2, PIX + 8);  // a misaligned buffer
    EXPECT_EQ(lock(2), 0u);
}

TEST_F(SkyLockTest, TextureLevels) {
    raster(64, 64, 8, 4);
    RwSkyRasterExt::tex1Low.set(c, ext(), 3 << 2);
    RwSkyRasterExt::tex0Low.set(c, ext(), 0x13 << 20);
    ASSERT_EQ(lock(0x101), 1u);  // plain buffer, level 1, write
    EXPECT_EQ(ld<u32>(c, OUT), PIX + 4096);
    EXPECT_EQ(R::width.get(c, RAS), 32);
    EXPECT_EQ(ld<s32>(c, RAS + 24), 32);
    EXPECT_EQ(R::privateFlags.get(c, RAS), 4u);
    EXPECT_EQ(calls_to(addr_of::RpSkyTexCacheReleaseRaster).size(), 1u);
    // Set after the lock, so it is unlock that must look at the format.
    R::cFormat.set(c, RAS, 0x90);  // mipmapped with automatic levels
    ASSERT_EQ(unlock(), 1u);
    EXPECT_EQ(R::cpPixels.get(c, RAS), PIX);
    EXPECT_EQ(R::width.get(c, RAS), 64);
    EXPECT_EQ(calls_to(addr_of::RwTextureRasterGenerateMipmaps).size(), 1u);  // written: the levels are made again
    // The packed form of a twiddled PSMT8 texture: level 2 behind two headers.
    R::cFormat.set(c, RAS, 0x00);
    RwSkyRasterExt::uploadFlags.set(c, ext(), 3);
    st<u32>(c, PIX + 4, PIX + 0x100);
    R::cpPixels.set(c, RAS, PIX + 0x150);
    ASSERT_EQ(lock(0x202), 1u);
    // The pointer starts at level 0's texels, past the first 80-byte header. Skipping 4096 texels
    // and a header, then 1024 texels and a header, gives level 2.
    EXPECT_EQ(ld<u32>(c, OUT), PIX + 0x150 + (80 + 4096) + (80 + 1024));
    EXPECT_EQ(ld<s32>(c, RAS + 24), 16);
    EXPECT_EQ(calls_to(addr_of::_rwSkyRasterUntwiddle8).size(), 1u);  // untwiddled for reading
    ASSERT_EQ(unlock(), 1u);
    // OUT points into the raster's own buffer, so the untwiddled texels must be twiddled back even
    // after a read.
    EXPECT_TRUE(calls_to(addr_of::_rwSkyRasterTwiddle8).size() == 1u);
    EXPECT_EQ(R::cpPixels.get(c, RAS), PIX + 0x100 + 80);
    EXPECT_EQ(calls_to(addr_of::RwTextureRasterGenerateMipmaps).size(), 1u);  // a read lock makes none
    ASSERT_EQ(lock(0x20A), 1u);  // raw: no untwiddling
    EXPECT_EQ(calls_to(addr_of::_rwSkyRasterUntwiddle8).size(), 1u);
    // A read lock records 2, and the raw flag 8 adds 0x20.
    EXPECT_EQ(R::privateFlags.get(c, RAS), 0x22u);
}

}  // namespace

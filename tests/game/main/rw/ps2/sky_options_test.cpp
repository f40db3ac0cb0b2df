// Driver options and queries: the bit scan, start-up options refused after
// start, suspension, twiddling flags, and mipmap K and L encoding.
#include "support/game/main/rw/ps2/sky_fixture.h"

namespace {

using R = ::RwRaster;

// Checks the driver's small setters and getters by calling them on emulated memory and reading
// back both the return value and the global or raster field behind it. The texture cases go
// through two steps: the first word of TEX points to the raster, and the driver's own fields lie
// EXT_OFF bytes into that raster, where ext() finds them. Several tests set skyDeviceStarted
// halfway, because the same call is accepted or refused depending on it. Refusals are checked for
// the state they leave as well as for their result.
class SkyOptionsTest : public SkyFixture {
protected:
    static constexpr u32 RAS = 0x00700000, TEX = 0x00710000;
    static constexpr s32 EXT_OFF = 0x100;
    void SetUp() override {
        SkyFixture::SetUp();
        skyRasterExtOffset.set(c, EXT_OFF);
        st<u32>(c, TEX, RAS);
    }
    u32 ext() { return RAS + EXT_OFF; }
};

TEST_F(SkyOptionsTest, FindMsb) {
    // Zero has no set bit and yields -1. Otherwise the result is the index of the highest one:
    // 0x12345 starts at 0x10000, hence 16.
    const std::pair<u32, s32> cases[] = {{0, -1}, {1, 0}, {2, 1}, {3, 1}, {0x80000000u, 31}, {0xFFFFFFFFu, 31},
                                         {0x00012345, 16}};
    for (auto [v, want] : cases) EXPECT_EQ(call<s32>(c, 0, _rwSkyFindMSB, v), want) << std::hex << v;
}

TEST_F(SkyOptionsTest, StartUpOptionsOnlyBeforeStart) {
    // The two ranges differ so that the float at 0x4F1068 shows which of them a depth selection
    // copied there.
    skyZRange16.set(c, 65535.0f);
    skyZRange32.set(c, 16777215.0f);
    skyDisplayWidthOverride.set(c, 512);
    // 448 is not an accepted width, so the earlier override of 512 has to survive the call.
    EXPECT_EQ(call<u32>(c, 0, _rwSkyFSAAMode0SetVisibleWidth, 448), 0u);
    EXPECT_EQ(skyDisplayWidthOverride.get(c), 512);
    for (s32 w : {256, 320, 384, 512, 640}) {
        EXPECT_EQ(call<u32>(c, 0, _rwSkyFSAAMode0SetVisibleWidth, w), 1u);
        EXPECT_EQ(skyDisplayWidthOverride.get(c), w);
    }
    EXPECT_EQ(call<u32>(c, 0, RpSkySelectDeepZBuffer, 0), 1u);
    EXPECT_EQ(skyZBufferDepth.get(c), 16);
    EXPECT_EQ(ld<float>(c, 0x4F1068), 65535.0f);
    // The argument works as a flag, not a depth: 5 selects 32 bits, paired with the range 2^24 -
    // 1.
    EXPECT_EQ(call<u32>(c, 0, RpSkySelectDeepZBuffer, 5), 1u);
    EXPECT_EQ(skyZBufferDepth.get(c), 32);
    EXPECT_EQ(ld<float>(c, 0x4F1068), 16777215.0f);
    skyDeviceStarted.set(c, 1);
    EXPECT_EQ(call<u32>(c, 0, RpSkySelectDeepZBuffer, 0), 0u);
    EXPECT_EQ(skyZBufferDepth.get(c), 32);
    EXPECT_EQ(call<u32>(c, 0, _rwSkyFSAAMode0SetVisibleWidth, 320), 0u);
    // 640 is the last width the loop stored; the refused 320 must not replace it.
    EXPECT_EQ(skyDisplayWidthOverride.get(c), 640);
}

TEST_F(SkyOptionsTest, SuspendTwiceAndQueries) {
    open_dma();
    // The first call gives up the vsync handler and marks its id -1; a second call finds the
    // driver already suspended and returns 0.
    EXPECT_EQ(call<u32>(c, 0, RpSkySuspend), 1u);
    EXPECT_EQ(dmaVSyncHandlerId.get(c), -1);
    EXPECT_EQ(call<u32>(c, 0, RpSkySuspend), 0u);
    EXPECT_EQ(call<u32>(c, 0, RpSkySelectTrueTSClipper, 1), 1u);
    EXPECT_EQ(call<s32>(c, 0, RpSkyGetTrueTSClipper), 1);
    // The value is stored as given, so 7 reads back as 7 and is not reduced to 1.
    EXPECT_EQ(call<u32>(c, 0, RpSkySelectTrueTLClipper, 7), 1u);
    EXPECT_EQ(call<s32>(c, 0, RpSkyGetTrueTLClipper), 7);
    EXPECT_EQ(call<u32>(c, 0, RpSkyGetModeStructurePtr), skyVideoModeState);
    skyDisplayBufferRaster.set(c, 0x1234);
    skyDrawBufferRaster.set(c, 0x5678);
    EXPECT_EQ(call<u32>(c, 0, RpSkyGetDisplayBufferRaster), 0x1234u);
    EXPECT_EQ(call<u32>(c, 0, RpSkyGetDrawBufferRaster), 0x5678u);
}

TEST_F(SkyOptionsTest, FrameBufferRastersDestroyedOnlyWhenStarted) {
    // With the destroy call faked, the raster globals can hold plain marker numbers, and the call
    // log shows the order they were passed in.
    fake(addr_of::RwRasterDestroy);
    skyDisplayBufferRaster.set(c, 0x1234);
    skyDrawBufferRaster.set(c, 0x5678);
    EXPECT_EQ(call<u32>(c, 0, _rpSkyDestroyFrameBufferRasters), 0u);
    EXPECT_TRUE(calls.empty());
    skyDeviceStarted.set(c, 1);
    EXPECT_EQ(call<u32>(c, 0, _rpSkyDestroyFrameBufferRasters), 1u);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].a[0], 0x5678u);  // the draw buffer first
    EXPECT_EQ(calls[1].a[0], 0x1234u);
    // Both globals are cleared after the destroy calls, so no stale raster pointer stays behind.
    EXPECT_EQ(skyDrawBufferRaster.get(c), 0u);
    EXPECT_EQ(skyDisplayBufferRaster.get(c), 0u);
}

TEST_F(SkyOptionsTest, TwiddlingFlags) {
    struct {
        u8 format;
        // PAL8 uses bit 2 and PAL4 uses bit 4. Format 0x65 carries both palette bits, and there
        // the PAL8 choice wins.
        u32 bit;
    } cases[] = {{0x25, 2}, {0x45, 4}, {0x65, 2}};
    for (auto k : cases) {
        R::cFormat.set(c, RAS, k.format);
        // 0x81 sets bits on either side of the twiddling flags, to show that setting and clearing
        // them leaves the rest alone.
        RwSkyRasterExt::uploadFlags.set(c, ext(), 0x81);
        EXPECT_EQ(call<u32>(c, 0, _skyRasterSetTwiddling, RAS, 1), RAS);
        EXPECT_EQ(RwSkyRasterExt::uploadFlags.get(c, ext()), 0x81 | k.bit);
        EXPECT_EQ(call<u32>(c, 0, _skyRasterGetTwiddling, RAS), 1u);
        EXPECT_EQ(call<u32>(c, 0, _skyRasterSetTwiddling, RAS, 0), RAS);
        EXPECT_EQ(RwSkyRasterExt::uploadFlags.get(c, ext()), 0x81u);
        EXPECT_EQ(call<u32>(c, 0, _skyRasterGetTwiddling, RAS), 0u);
    }
    R::cFormat.set(c, RAS, 0x01);  // 16-bit
    EXPECT_EQ(call<u32>(c, 0, _skyRasterSetTwiddling, RAS, 1), 0u);
    EXPECT_EQ(RwSkyRasterExt::uploadFlags.get(c, ext()), 0x81u);
}

TEST_F(SkyOptionsTest, MipmapKAndL) {
    // K fills the low 12 bits and L the two above them. The other bits are given a pattern so that
    // a setter that spills out of its field is caught.
    skyDefaultMipmapKL.set(c, 0xABCD0000u | 0x2000);
    struct {
        float k, reported;
        // K is signed fixed point with four fraction bits, limited to -2048..2047 and cut toward
        // zero: 200 stops at 2047/16 = 127.9375, -0.03 * 16 = -0.48 becomes 0, and -1 becomes -16,
        // or 0xFF0.
        u32 field;
    } cases[] = {{200.0f, 127.9375f, 2047}, {-0.03f, 0.0f, 0}, {-1.0f, -1.0f, 0xFF0}, {-500.0f, -128.0f, 0x800},
                 {1.5f, 1.5f, 24}};
    for (auto k : cases) {
        EXPECT_EQ(call<float>(c, 0, RpSkyTextureSetDefaultMipmapK, k.k), k.reported) << k.k;
        EXPECT_EQ(skyDefaultMipmapKL.get(c) & 0xFFF, k.field) << k.k;
        EXPECT_EQ(skyDefaultMipmapKL.get(c) & ~0xFFFu, 0xABCD2000u);
        EXPECT_EQ(call<float>(c, 0, RpSkyTextureGetDefaultMipmapK), k.reported);
    }
    // L is compared as unsigned, so 0xFFFFFFFF is limited to 3 like any large value and is not
    // taken for -1.
    for (u32 l : {7u, 0xFFFFFFFFu}) EXPECT_EQ(call<u32>(c, 0, RpSkyTextureSetDefaultMipmapL, l), 3u);
    EXPECT_EQ(call<u32>(c, 0, RpSkyTextureGetDefaultMipmapL), 3u);
    EXPECT_EQ(call<u32>(c, 0, RpSkyTextureSetDefaultMipmapL, 1), 1u);
    // The 24 is K = 1.5 from the last case above, kept while L changed.
    EXPECT_EQ(skyDefaultMipmapKL.get(c), 0xABCD1000u | 24);

    RwSkyRasterExt::mipmapKL.set(c, ext(), 0xC000);
    EXPECT_EQ(call<u32>(c, 0, RpSkyTextureSetMipmapK, TEX, -2.5f), TEX);
    // -2.5 * 16 = -40, which is 0xFD8 in 12 bits; the top two bits of 0xC000 stay set.
    EXPECT_EQ(RwSkyRasterExt::mipmapKL.get(c, ext()), 0xC000 | (u16)(-40 & 0xFFF));
    EXPECT_EQ(call<float>(c, 0, RpSkyTextureGetMipmapK, TEX), -2.5f);
    EXPECT_EQ(call<u32>(c, 0, RpSkyTextureSetMipmapL, TEX, 9), TEX);
    EXPECT_EQ(RwSkyRasterExt::mipmapKL.get(c, ext()), 0xF000 | (u16)(-40 & 0xFFF));
    EXPECT_EQ(call<u32>(c, 0, RpSkyTextureGetMipmapL, TEX), 3u);
    // No texture, or a texture without a raster.
    st<u32>(c, TEX + 0x40, 0);
    for (u32 t : {0u, TEX + 0x40}) {
        EXPECT_EQ(call<u32>(c, 0, RpSkyTextureSetMipmapK, t, 1.0f), 0u);
        EXPECT_EQ(call<u32>(c, 0, RpSkyTextureSetMipmapL, t, 1), 0u);
        EXPECT_EQ(call<float>(c, 0, RpSkyTextureGetMipmapK, t), 0.0f);
        EXPECT_EQ(call<u32>(c, 0, RpSkyTextureGetMipmapL, t), 0u);
    }
    EXPECT_EQ(ld<u32>(c, 0), 0u);
}

}  // namespace

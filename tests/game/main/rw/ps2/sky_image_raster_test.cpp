// Images into rasters: true-colour encodings, palette indices copied and
// packed by nibble parity, palettes in index and CLUT order, the quantiser
// path, refusals, and the locks taken and given back.
#include "support/game/main/rw/ps2/sky_fixture.h"

namespace {

using R = ::RwRaster;

class SkyImageRasterTest : public SkyFixture {
protected:
    static constexpr u32 RAS = 0x00700000, IMG = 0x00700400, IPIX = 0x00710000, IPAL = 0x00720000,
                         PIX = 0x00800000, PAL = 0x00810000;
    bool refuse_lock = false, refuse_palette = false, refuse_quantiser = false;
    std::vector<u32> order;  // the quantiser calls, by address

    void SetUp() override {
        SkyFixture::SetUp();
        skyRasterExtOffset.set(c, 0x80);
        fake(addr_of::RwRasterLock, [this](EeCtx* c) {
            if (refuse_lock) return ret(c, 0u);
            R::privateFlags.set(c, arg(c, 0), R::privateFlags.get(c, arg(c, 0)) | 4);
            ret(c, R::cpPixels.get(c, arg(c, 0)));
        });
        fake(addr_of::RwRasterUnlock,
             [](EeCtx* c) { R::privateFlags.set(c, arg(c, 0), R::privateFlags.get(c, arg(c, 0)) & ~6); });
        fake(addr_of::RwRasterLockPalette, [this](EeCtx* c) {
            if (refuse_palette) return ret(c, 0u);
            R::privateFlags.set(c, arg(c, 0), R::privateFlags.get(c, arg(c, 0)) | 0x10);
            ret(c, R::palette.get(c, arg(c, 0)));
        });
        fake(addr_of::RwRasterUnlockPalette,
             [](EeCtx* c) { R::privateFlags.set(c, arg(c, 0), R::privateFlags.get(c, arg(c, 0)) & ~0x18); });
        fake(addr_of::RwPalQuantInit, [this](EeCtx* c) {
            order.push_back(addr_of::RwPalQuantInit);
            ret(c, refuse_quantiser ? 0u : 1u);
        });
        fake(addr_of::RwPalQuantAddImage, [this](EeCtx*) { order.push_back(addr_of::RwPalQuantAddImage); });
        fake(addr_of::RwPalQuantResolvePalette, [this](EeCtx* c) {  // colour i = {i, 2i, 3i, 255}
            order.push_back(addr_of::RwPalQuantResolvePalette);
            for (u32 i = 0; i < arg(c, 1); i++) st<u32>(c, arg(c, 0) + 4 * i, (i & 0xFF) | (2 * i & 0xFF) << 8 | (3 * i & 0xFF) << 16 | 0xFF000000u);
            ret(c, arg(c, 1));
        });
        fake(addr_of::RwPalQuantMatchImage, [this](EeCtx* c) {
            order.push_back(addr_of::RwPalQuantMatchImage);
            st<u8>(c, arg(c, 0), 0x77);
        });
        fake(addr_of::RwPalQuantTerm, [this](EeCtx*) { order.push_back(addr_of::RwPalQuantTerm); });
        // The palette writers by format byte: PAL8 16-bit and 32-bit in CLUT
        // order, PAL4 16-bit and 32-bit in index order; the rest none.
        for (u32 i = 0; i < 38; i++) st<u32>(c, skyPaletteWriterTable + 4 * i, 0x1DA610);
        st<u32>(c, skyPaletteWriterTable + 4 * 0x01, 0x1DA43C);
        st<u32>(c, skyPaletteWriterTable + 4 * 0x05, 0x1DA530);
        st<u32>(c, skyPaletteWriterTable + 4 * 0x21, 0x1DA1E8);
        st<u32>(c, skyPaletteWriterTable + 4 * 0x25, 0x1DA324);
        put_words(skyPaletteSwizzle, {0, 16, 8, 24});
        for (u32 i = 0; i < 256; i++) st<u32>(c, IPAL + 4 * i, i | (255 - i) << 8 | 0x40u << 16 | 0xFF000000u);
    }
    void raster(s32 w, s32 h, s32 d, u8 format, s32 stride) {
        R::width.set(c, RAS, w);
        R::height.set(c, RAS, h);
        R::depth.set(c, RAS, d);
        st<s32>(c, RAS + 24, stride);
        R::cFormat.set(c, RAS, format);
        R::cpPixels.set(c, RAS, PIX);
        R::palette.set(c, RAS, PAL);
        R::privateFlags.set(c, RAS, 0);
        R::nOffsetX.set(c, RAS, 0);
        for (u32 i = 0; i < 0x1000; i += 4) st<u32>(c, PIX + i, 0xEEEEEEEE);
        for (u32 i = 0; i < 0x400; i += 4) st<u32>(c, PAL + i, 0xEEEEEEEE);
    }
    void image(s32 w, s32 h, s32 d, s32 stride) {
        put_words(IMG, {0, (u32)w, (u32)h, (u32)d, (u32)stride, IPIX, IPAL});
    }
    u32 set() { return call<u32>(c, 0, _rwSkyRasterSetImage, RAS, IMG, 0u); }
};

TEST_F(SkyImageRasterTest, TrueColourEncodings) {
    image(2, 2, 32, 8);
    put_words(IPIX, {0xFF102030, 0x00F8F8F8, 0x80000000, 0x01020304});
    raster(2, 2, 32, 0x05, 8);
    ASSERT_EQ(set(), 1u);
    EXPECT_EQ(words(PIX, 4), (std::vector<u32>{0x80102030, 0x00F8F8F8, 0x40000000, 0x00020304}));
    raster(2, 2, 24, 0x06, 8);  // three bytes a pixel, alpha dropped
    ASSERT_EQ(set(), 1u);
    EXPECT_EQ(words(PIX, 2), (std::vector<u32>{0xF8102030, 0xEEEEF8F8}));
    raster(2, 1, 16, 0x01, 4);
    ASSERT_EQ(set(), 1u);
    EXPECT_EQ(ld<u32>(c, PIX), (u32)(0x1F << 5 | 0x1F << 10 | 0x1F) << 16 | (0x8000 | 0x10 >> 3 << 10 | 0x20 >> 3 << 5 | 0x30 >> 3));
    // An 8-bit image's pixels come through its palette.
    image(2, 1, 8, 2);
    put(IPIX, {3, 200});
    raster(2, 1, 32, 0x05, 8);
    ASSERT_EQ(set(), 1u);
    EXPECT_EQ(words(PIX, 2), (std::vector<u32>{0x8040FC03, 0x804037C8}));
    EXPECT_EQ(R::privateFlags.get(c, RAS), 0u);  // locked and given back
    EXPECT_EQ(calls_to(addr_of::RwRasterLock).size(), 4u);
    EXPECT_TRUE(calls_to(addr_of::RwRasterLockPalette).empty());
}

TEST_F(SkyImageRasterTest, Refusals) {
    image(2, 2, 16, 4);
    raster(2, 2, 32, 0x05, 8);
    EXPECT_EQ(set(), 0u);
    image(2, 2, 32, 8);
    raster(2, 2, 32, 0x02, 8);  // a format the encoder has no rule for
    EXPECT_EQ(set(), 0u);
    EXPECT_EQ(ld<u32>(c, PIX), 0xEEEEEEEEu);
    raster(2, 2, 8, 0x25, 2);
    image(2, 2, 16, 4);
    EXPECT_EQ(set(), 0u);
    refuse_lock = true;
    image(2, 2, 32, 8);
    size_t unlocks = calls_to(addr_of::RwRasterUnlock).size();
    EXPECT_EQ(set(), 0u);
    EXPECT_EQ(calls_to(addr_of::RwRasterUnlock).size(), unlocks);  // nothing locked, nothing given back
    // A palette that cannot be locked: the pixel lock goes again.
    refuse_lock = false;
    refuse_palette = true;
    image(2, 2, 8, 2);
    EXPECT_EQ(set(), 0u);
    EXPECT_EQ(calls_to(addr_of::RwRasterUnlock).size(), unlocks + 1);
    EXPECT_EQ(R::privateFlags.get(c, RAS), 0u);
    EXPECT_EQ(ld<u32>(c, PIX), 0xEEEEEEEEu);
}

TEST_F(SkyImageRasterTest, CallersLocksStay) {
    image(1, 1, 32, 4);
    put_words(IPIX, {0xFF000001});
    raster(1, 1, 32, 0x05, 4);
    R::privateFlags.set(c, RAS, 4);
    ASSERT_EQ(set(), 1u);
    EXPECT_EQ(ld<u32>(c, PIX), 0x80000001u);
    EXPECT_EQ(R::privateFlags.get(c, RAS), 4u);
    EXPECT_TRUE(calls_to(addr_of::RwRasterLock).empty());
    EXPECT_TRUE(calls_to(addr_of::RwRasterUnlock).empty());
}

TEST_F(SkyImageRasterTest, EightBitIndicesAndClutOrder) {
    image(3, 2, 8, 4);
    put(IPIX, {1, 2, 3, 0xFF, 4, 5, 6});
    raster(4, 2, 8, 0x21, 4);  // PAL8, 16-bit entries
    ASSERT_EQ(set(), 1u);
    EXPECT_EQ(words(PIX, 2), (std::vector<u32>{0xEE030201, 0xEE060504}));
    auto entry16 = [](u32 i) {
        u32 r = i, g = 255 - i, b = 0x40;
        return (r >> 3) | (g >> 3) << 5 | (b >> 3) << 10 | 0x8000;
    };
    EXPECT_EQ(ld<u16>(c, PAL + 2 * 0), entry16(0));
    EXPECT_EQ(ld<u16>(c, PAL + 2 * 8), entry16(16));  // bits 3 and 4 of the index swap
    EXPECT_EQ(ld<u16>(c, PAL + 2 * 16), entry16(8));
    EXPECT_EQ(ld<u16>(c, PAL + 2 * 255), entry16(255));
    EXPECT_EQ(R::privateFlags.get(c, RAS), 0u);
    EXPECT_EQ(calls_to(addr_of::RwRasterUnlockPalette).size(), 1u);
    // A 4-bit image into PAL8 reads only its 16 palette entries.
    image(1, 1, 4, 1);
    raster(1, 1, 8, 0x25, 1);
    ASSERT_EQ(set(), 1u);
    EXPECT_EQ(ld<u32>(c, PAL + 4 * 7), 0x8040F807u);
    EXPECT_EQ(ld<u32>(c, PAL + 4 * 16), 0x8040F708u);  // source 8
    EXPECT_EQ(ld<u32>(c, PAL + 4 * 8), 0xEEEEEEEEu);   // source 16
    EXPECT_EQ(ld<u32>(c, PAL + 4 * 15), 0xEEEEEEEEu);  // source 23
    EXPECT_EQ(ld<u32>(c, PAL + 4 * 24), 0xEEEEEEEEu);
}

TEST_F(SkyImageRasterTest, FourBitIndicesByNibbleParity) {
    image(3, 1, 4, 3);
    put(IPIX, {0x1, 0x2, 0x3});
    raster(4, 1, 4, 0x45, 4);  // PAL4, 32-bit entries in index order
    R::nOffsetX.set(c, RAS, 1);
    ASSERT_EQ(set(), 1u);
    // x offset 1: the first index goes in the high nibble, the others follow.
    EXPECT_EQ(ld<u8>(c, PIX), 0x1E);
    EXPECT_EQ(ld<u8>(c, PIX + 1), 0x32);
    EXPECT_EQ(ld<u8>(c, PIX + 2), 0xEE);
    EXPECT_EQ(ld<u32>(c, PAL + 4 * 2), 0x8040FD02u);
    EXPECT_EQ(ld<u32>(c, PAL + 4 * 16), 0xEEEEEEEEu);
}

TEST_F(SkyImageRasterTest, QuantisedImages) {
    image(4, 4, 32, 16);
    raster(4, 4, 8, 0x21, 4);  // PAL8 with 16-bit entries
    ASSERT_EQ(set(), 1u);
    EXPECT_EQ(order,
              (std::vector<u32>{addr_of::RwPalQuantInit, addr_of::RwPalQuantAddImage, addr_of::RwPalQuantResolvePalette,
                                addr_of::RwPalQuantMatchImage, addr_of::RwPalQuantTerm}));
    FakeCall add = calls_to(addr_of::RwPalQuantAddImage)[0], res = calls_to(addr_of::RwPalQuantResolvePalette)[0],
             match = calls_to(addr_of::RwPalQuantMatchImage)[0];
    EXPECT_EQ((u32)add.a[1], IMG);
    EXPECT_EQ(add.f[0], 1.0f);
    EXPECT_EQ((u32)res.a[1], 256u);
    EXPECT_EQ((u32)match.a[0], PIX);
    EXPECT_EQ((u32)match.a[1], 4u);
    EXPECT_EQ((u32)match.a[2], 8u);
    EXPECT_EQ((u32)match.a[3], 1u);
    EXPECT_EQ((u32)match.a[5], IMG);
    EXPECT_EQ(ld<u8>(c, PIX), 0x77);
    // The resolved colours, 16-bit in CLUT order: entry 8 holds colour 16.
    EXPECT_EQ(ld<u16>(c, PAL + 2 * 8), (u16)(16 >> 3 | 32 >> 3 << 5 | 48 >> 3 << 10 | 0x8000));
    // PAL4 quantises 8-bit images too, to 16 colours.
    order.clear();
    image(4, 4, 8, 4);
    raster(4, 4, 4, 0x45, 2);
    ASSERT_EQ(set(), 1u);
    EXPECT_EQ((u32)calls_to(addr_of::RwPalQuantResolvePalette).back().a[1], 16u);
    EXPECT_EQ(ld<u32>(c, PAL + 4 * 3), 0x80090603u);
    // A quantiser that cannot start leaves pixels and palette alone.
    refuse_quantiser = true;
    order.clear();
    raster(4, 4, 8, 0x21, 4);
    image(4, 4, 32, 16);
    EXPECT_EQ(set(), 0u);
    EXPECT_EQ(order, std::vector<u32>{addr_of::RwPalQuantInit});
    EXPECT_EQ(ld<u32>(c, PAL), 0xEEEEEEEEu);
    EXPECT_EQ(R::privateFlags.get(c, RAS), 0u);
}

// An image through a raster and back: alpha 254 comes back as 253 (the GS
// range holds 128 steps), colours and 255 unchanged; a 4-bit PAL4 image
// returns its indices and palette.
TEST_F(SkyImageRasterTest, RoundTripThroughTheRaster) {
    st<u32>(c, skyImageRowTable + 4 * 0x05, 0x1DA064);
    image(3, 1, 32, 12);
    put_words(IPIX, {0xFE112233, 0xFF445566, 0x00778899});
    raster(3, 1, 32, 0x05, 12);
    ASSERT_EQ(set(), 1u);
    constexpr u32 BACK = 0x00730000;
    put_words(IMG + 0x40, {0, 3, 1, 32, 12, BACK, 0});
    ASSERT_EQ(call<u32>(c, 0, _rwSkyImageGetRaster, IMG + 0x40, RAS, 0u), 1u);
    EXPECT_EQ(words(BACK, 3), (std::vector<u32>{0xFD112233, 0xFF445566, 0x00778899}));

    image(4, 1, 4, 4);
    put(IPIX, {1, 15, 0, 7});
    raster(4, 1, 4, 0x45, 2);
    ASSERT_EQ(set(), 1u);
    put_words(IMG + 0x40, {0, 4, 1, 4, 4, BACK, BACK + 0x100});
    ASSERT_EQ(call<u32>(c, 0, _rwSkyImageGetRaster, IMG + 0x40, RAS, 0u), 1u);
    EXPECT_EQ(ld<u32>(c, BACK), 0x07000F01u);
    EXPECT_EQ(words(BACK + 0x100, 16), words(IPAL, 16));  // opaque 32-bit entries come back whole
}

}  // namespace

// A raster read into an image: true-colour rows, palettes in CLUT order,
// 4-bit indices by the x offset's parity, locks taken and given back.
#include "support/game/main/rw/ps2/sky_fixture.h"

namespace {

using R = ::RwRaster;

// Runs _rwSkyImageGetRaster on a raster and an image laid out by hand in emulated memory, then
// compares the image's pixels and palette with worked values. SetUp fakes the raster locks and
// fills the two lookup tables; raster() and image() must then set the shape of a case before get()
// makes the call. The fakes log their calls for the whole test, so lock counts are running totals
// over several get() calls.
class SkyImageGetTest : public SkyFixture {
protected:
    static constexpr u32 RAS = 0x00700000, IMG = 0x00710000, RPIX = 0x00800000, RPAL = 0x00810000,
                         IPIX = 0x00820000, IPAL = 0x00830000;
    // Zero makes the matching lock fake return a null address, which is how a test stages a failed
    // lock.
    u32 lock_result = 1, pal_result = 1;
    void SetUp() override {
        SkyFixture::SetUp();
        fake(addr_of::RwRasterLock, [this](EeCtx* c) { ret(c, lock_result ? RPIX : 0u); });
        fake(addr_of::RwRasterLockPalette, [this](EeCtx* c) { ret(c, pal_result ? RPAL : 0u); });
        fake(addr_of::RwRasterUnlock);
        fake(addr_of::RwRasterUnlockPalette);
        const u32 entries[8] = {0x1D9CC4, 0x1D9D70, 0x1D9E1C, 0x1D9EC8, 0x1D9F74, 0x1D9FF4, 0x1DA064, 0x1DA0E4};
        // Slots are indexed by the format byte, 0x45 = 69 being the highest one used. Each slot
        // first gets the refusing target, so a format missing from the map, such as 0x03, makes
        // the call return 0.
        for (u32 i = 0; i < 70; i++) st<u32>(c, skyImageRowTable + 4 * i, entries[7]);
        const std::pair<u32, u32> map[] = {{0x41, 0}, {0x45, 1}, {0x21, 2}, {0x25, 3}, {0x01, 4}, {0x06, 5}, {0x05, 6}};
        for (auto [f, e] : map) st<u32>(c, skyImageRowTable + 4 * f, entries[e]);
        // Bits 3 and 4 of a palette index select the slot and the low three bits stay: index 8 has
        // 1 there and goes to 16, index 16 has 2 and goes to 8.
        const u32 swz[4] = {0, 16, 8, 24};
        for (u32 i = 0; i < 4; i++) st<u32>(c, skyPaletteSwizzle + 4 * i, swz[i]);
        R::cpPixels.set(c, RAS, RPIX);
        R::palette.set(c, RAS, RPAL);
        st<u32>(c, IMG + 20, IPIX);
        st<u32>(c, IMG + 24, IPAL);
    }
    void raster(s32 w, s32 h, s32 stride, u8 fmt, s16 x = 0) {
        R::width.set(c, RAS, w);
        R::height.set(c, RAS, h);
        st<s32>(c, RAS + 24, stride);
        R::cFormat.set(c, RAS, fmt);
        R::nOffsetX.set(c, RAS, x);
    }
    void image(s32 depth, s32 stride) {
        st<s32>(c, IMG + 12, depth);
        st<s32>(c, IMG + 16, stride);
    }
    u32 get() { return call<u32>(c, 0, _rwSkyImageGetRaster, IMG, RAS, 0); }
    std::vector<u8> bytes(u32 a, u32 n) {
        std::vector<u8> v(n);
        for (u32 i = 0; i < n; i++) v[i] = ld<u8>(c, a + i);
        return v;
    }
};

TEST_F(SkyImageGetTest, TrueColourRows) {
    raster(2, 2, 8, 0x05);
    image(32, 16);
    // Alpha scales by 255/128 and truncates, so 0x40 gives 127.5 and is stored as 0x7F. The image
    // stride of 16 exceeds the 8 bytes of a row, which puts the second row at IPIX + 16.
    put_words(RPIX, {0x80102030, 0x40102030, 0x00000000, 0xFF000000});
    ASSERT_EQ(get(), 1u);
    EXPECT_EQ(words(IPIX, 2), (std::vector<u32>{0xFF102030, 0x7F102030}));
    EXPECT_EQ(words(IPIX + 16, 2), (std::vector<u32>{0, 0xFF000000}));  // above 0x80 saturates
    EXPECT_EQ(calls_to(addr_of::RwRasterLock).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::RwRasterUnlock).size(), 1u);
    raster(2, 1, 4, 0x01);
    // Five-bit channels shift up by 3, so 31 becomes 0xF8; the top bit alone decides between alpha
    // 0xFF and 0.
    st<u16>(c, RPIX, 0xFFFF);
    st<u16>(c, RPIX + 2, 0x7FFF);
    ASSERT_EQ(get(), 1u);
    EXPECT_EQ(words(IPIX, 2), (std::vector<u32>{0xFFF8F8F8, 0x00F8F8F8}));
    raster(1, 1, 3, 0x06);
    put(RPIX, {1, 2, 3});
    ASSERT_EQ(get(), 1u);
    EXPECT_EQ(ld<u32>(c, IPIX), 0xFF030201u);
    raster(1, 0, 4, 0x05);
    EXPECT_EQ(get(), 1u);  // no rows
    raster(1, 1, 4, 0x03);  // a format no converter reads
    EXPECT_EQ(get(), 0u);
}

TEST_F(SkyImageGetTest, PalettesAndIndices) {
    raster(4, 1, 4, 0x25);  // PAL8, 32-bit entries in CLUT order
    image(8, 4);
    for (u32 i = 0; i < 256; i++) st<u32>(c, RPAL + 4 * i, 0x7F000000u | i);
    put(RPIX, {8, 16, 9, 255});
    ASSERT_EQ(get(), 1u);
    EXPECT_EQ(ld<u32>(c, IPAL + 4 * 8), 0xFD000000u | 16);  // index 8 sits at position 16; 127 -> 253
    EXPECT_EQ(ld<u32>(c, IPAL + 4 * 16), 0xFD000000u | 8);
    EXPECT_EQ(ld<u32>(c, IPAL + 4 * 1), 0xFD000001u);
    EXPECT_EQ(bytes(IPIX, 4), (std::vector<u8>{8, 16, 9, 255}));
    EXPECT_EQ(calls_to(addr_of::RwRasterUnlockPalette).size(), 1u);
    raster(3, 1, 2, 0x41, 1);  // PAL4 with an odd x offset
    image(4, 4);
    // At offset 1 the first pixel is the high nibble of 0x21, then 0x43 gives its low nibble and
    // its high one: 2, 3, 4.
    put(RPIX, {0x21, 0x43});
    ASSERT_EQ(get(), 1u);
    EXPECT_EQ(bytes(IPIX, 3), (std::vector<u8>{2, 3, 4}));
    image(4, 4);
    raster(3, 1, 2, 0x25);  // 4-bit image from a PAL8 raster
    EXPECT_EQ(get(), 0u);
}

TEST_F(SkyImageGetTest, FailedPaletteLockGivesThePixelsBack) {
    raster(4, 1, 4, 0x25);
    image(8, 4);
    pal_result = 0;
    EXPECT_EQ(get(), 0u);
    EXPECT_EQ(calls_to(addr_of::RwRasterUnlock).size(), 1u);
    EXPECT_TRUE(calls_to(addr_of::RwRasterUnlockPalette).empty());
    lock_result = 0;
    EXPECT_EQ(get(), 0u);
    // Still the one unlock from the palette failure: a pixel lock that failed has nothing to give
    // back.
    EXPECT_EQ(calls_to(addr_of::RwRasterUnlock).size(), 1u);
    // Locks the caller already holds are neither taken nor released.
    R::privateFlags.set(c, RAS, 0x0A);
    lock_result = pal_result = 1;
    EXPECT_EQ(get(), 1u);
    // Two lock calls came from the failed attempts above, so the successful call added none.
    EXPECT_EQ(calls_to(addr_of::RwRasterLock).size(), 2u);
    EXPECT_EQ(calls_to(addr_of::RwRasterUnlock).size(), 1u);
}

}  // namespace

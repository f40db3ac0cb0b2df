// Pixel encodings, the raster format proposed for an image, and the
// driver's plugin registration and mipmap stream.
#include "support/game/main/rw/ps2/sky_fixture.h"

namespace {

using R = ::RwRaster;

// Checks the conversion between RGBA and raster pixels, the choice of raster size and format for
// an image, and the registration and streaming of the driver's per-object data. The conversion
// helpers place one value in emulated memory, make the call, and hand back both its result and the
// output word. The other tests replace the engine calls with fakes whose answers come from local
// variables, so a test changes those variables between calls to steer the next one. State set for
// one call, such as the mode depth, carries over to later calls in the same test.
class SkyPixelTest : public SkyFixture {
protected:
    static constexpr u32 OUT = 0x00700000, IN = 0x00700010, RAS = 0x00710000, IMG = 0x00720000;
    u32 to_pixel(u32 fmt, u32 rgba, u32* px) {
        st<u32>(c, IN, rgba);
        // The fill pattern tells an untouched output from one written as zero, which the refused
        // formats below depend on. It also shows that a 16-bit encoding writes the whole word,
        // since the upper half comes back clear.
        st<u32>(c, OUT, 0xEEEEEEEE);
        u32 r = call<u32>(c, 0, _rwSkyRGBToPixel, OUT, IN, fmt);
        *px = ld<u32>(c, OUT);
        return r;
    }
    u32 to_rgba(u32 fmt, u32 pixel, u32* rgba) {
        st<u32>(c, IN, pixel);
        st<u32>(c, OUT, 0xEEEEEEEE);
        u32 r = call<u32>(c, 0, _rwSkyPixelToRGB, OUT, IN, fmt);
        *rgba = ld<u32>(c, OUT);
        return r;
    }
    static u32 rgba(u32 r, u32 g, u32 b, u32 a) { return r | g << 8 | b << 16 | a << 24; }
};

TEST_F(SkyPixelTest, Encodings) {
    // The 16-bit form sets its top bit from alpha 128 up, so 127 leaves it clear. The 0x500 form
    // scales alpha by 128/255 and truncates: 255 gives 0x80, 2 gives 1, and 1 gives 0. The 0x600
    // form ignores the input alpha and writes 0x80.
    struct {
        u32 fmt, in, out;
    } to[] = {{0x100, rgba(255, 255, 255, 127), 0x7FFF},   {0x100, rgba(255, 255, 255, 128), 0xFFFF},
              {0x000, rgba(8, 16, 248, 0), 1 | 2 << 5 | 31 << 10}, {0x500, rgba(1, 2, 3, 255), 0x80030201},
              {0x500, rgba(0, 0, 0, 128), 0x40000000},      {0x500, rgba(0, 0, 0, 1), 0},
              {0x500, rgba(0, 0, 0, 2), 0x01000000},        {0x600, rgba(1, 2, 3, 0), 0x80030201}};
    for (auto k : to) {
        u32 px = 0;
        EXPECT_EQ(to_pixel(k.fmt, k.in, &px), 1u);
        EXPECT_EQ(px, k.out) << std::hex << k.fmt << " " << k.in;
    }
    // Going back, alpha scales by 255/128, truncates and stops at 255: 0x40 gives 127, 2 gives 3,
    // and 0xFF stays 255. The 0x600 form ignores the top byte, here 0x12, and returns opaque.
    struct {
        u32 fmt, in, out;
    } from[] = {{0x500, 0x80FF8040, rgba(0x40, 0x80, 0xFF, 255)}, {0x500, 0x40000000, rgba(0, 0, 0, 127)},
                {0x500, 0x02000000, rgba(0, 0, 0, 3)},            {0x500, 0xFF000000, rgba(0, 0, 0, 255)},
                {0x100, 0xFFFF, rgba(248, 248, 248, 255)},        {0x100, 0x001F, rgba(248, 0, 0, 0)},
                {0x600, 0x12345678, rgba(0x78, 0x56, 0x34, 255)}};
    for (auto k : from) {
        u32 v = 0;
        EXPECT_EQ(to_rgba(k.fmt, k.in, &v), 1u);
        EXPECT_EQ(v, k.out) << std::hex << k.fmt << " " << k.in;
    }
    for (u32 fmt : {0x200u, 0x300u, 0x400u, 0x700u, 0xF00u}) {
        u32 v = 0;
        EXPECT_EQ(to_pixel(fmt, 0x11223344, &v), 0u);
        EXPECT_EQ(v, 0xEEEEEEEEu);
        EXPECT_EQ(to_rgba(fmt, 0x11223344, &v), 0u);
        EXPECT_EQ(v, 0xEEEEEEEEu);
    }
}

TEST_F(SkyPixelTest, FormatForAnImage) {
    u32 alpha = 1;
    s32 mode_depth = 16;
    fake(addr_of::_rwImageFindAlphaType, [&](EeCtx* c) { ret(c, alpha); });
    fake(addr_of::RwEngineGetCurrentVideoMode, [](EeCtx* c) { ret(c, 4); });
    // Only the depth, at offset 8 of the mode info, is filled in; mode_depth is captured by
    // reference, so each case can change it.
    fake(addr_of::RwEngineGetVideoModeInfo, [&](EeCtx* c) {
        st<s32>(c, arg(c, 0) + 8, mode_depth);
        ret(c, arg(c, 0));
    });
    // The table is indexed by the raster type in the low three bits of the flags. Types 0 and 4
    // keep the shared target; the others are replaced below.
    for (u32 t = 0; t < 6; t++) st<u32>(c, skyRasterFormatTable + 4 * t, 0x1D9148);
    st<u32>(c, skyRasterFormatTable + 4 * 1, 0x1D91F8);
    st<u32>(c, skyRasterFormatTable + 4 * 2, 0x1D9214);
    st<u32>(c, skyRasterFormatTable + 4 * 3, 0x1D9238);
    st<u32>(c, skyRasterFormatTable + 4 * 5, 0x1D9240);
    auto image = [&](s32 w, s32 h, s32 d) {
        st<s32>(c, IMG + 4, w);
        st<s32>(c, IMG + 8, h);
        st<s32>(c, IMG + 12, d);
    };
    auto find = [&](u32 n) { return call<u32>(c, 0, _rwSkyImageFindRasterFormat, RAS, IMG, n); };
    // Sizes round down to a power of two and stop at 1024: 300 by 200 becomes 256 by 128. For a
    // true-colour image in a 16-bit mode, alpha type 1 gives format 0x01 and type 3 gives 0x05.
    // Palette images add 0x20 for 8-bit or 0x40 for 4-bit, and the 0x1000 and 0x8000 flags appear
    // as 0x10 and 0x80, so the fourth case is 0x20 + 0x10 + 0x05 = 0x35.
    struct {
        s32 w, h, d;
        u32 alpha;
        s32 mode;
        u32 n;
        s32 ow, oh;
        u8 fmt;
    } cases[] = {{300, 200, 32, 1, 16, 4, 256, 128, 0x01}, {2048, 4096, 32, 3, 16, 4, 1024, 1024, 0x05},
                 {1024, 1, 32, 2, 32, 4, 1024, 1, 0x05},   {64, 64, 8, 1, 32, 4 | 0x1000, 64, 64, 0x35},
                 {16, 16, 4, 1, 16, 4 | 0x8000, 16, 16, 0xC1}};
    for (auto k : cases) {
        image(k.w, k.h, k.d);
        alpha = k.alpha;
        mode_depth = k.mode;
        ASSERT_EQ(find(k.n), 1u) << k.w;
        EXPECT_EQ(R::width.get(c, RAS), k.ow) << k.w;
        EXPECT_EQ(R::height.get(c, RAS), k.oh) << k.w;
        EXPECT_EQ(R::cFormat.get(c, RAS), k.fmt) << k.w;
        EXPECT_EQ(R::cType.get(c, RAS), 4u);
        EXPECT_EQ(R::cFlags.get(c, RAS), k.n & 0xF8);
    }
    image(0, 16, 32);
    EXPECT_EQ(find(4), 0u);  // no power of two below an empty width
    image(16, 16, 32);
    EXPECT_EQ(find(1), 1u);
    EXPECT_EQ(R::cFormat.get(c, RAS), 1u);
    // For type 1 the requested 0x600 becomes format 6, while the 0x2000 palette flag is dropped.
    EXPECT_EQ(find(1 | 0x600 | 0x2000), 1u);
    EXPECT_EQ(R::cFormat.get(c, RAS), 6u);
    skyVideoModeStatePtr.set(c, 0x00730000);
    // The mode fake still reports 16 from the last case, so the 32-bit format found for type 2
    // goes with the depth stored here.
    st<s32>(c, 0x00730008, 32);
    EXPECT_EQ(find(2), 1u);
    EXPECT_EQ(R::cFormat.get(c, RAS), 5u);
    EXPECT_EQ(find(3), 1u);
    EXPECT_EQ(R::cFormat.get(c, RAS), 0u);
    // Types 6 and 7 lie past the six table entries and must be refused without a lookup.
    for (u32 t : {5u, 6u, 7u}) EXPECT_EQ(find(t), 0u) << t;
}

TEST_F(SkyPixelTest, PluginsRegisterInOrderAndStopAtAFailure) {
    std::vector<u32> order;
    s32 fail_at = -1;
    const u32 fns[4] = {addr_of::RwRasterRegisterPlugin, addr_of::RwCameraRegisterPlugin,
                        addr_of::RwTextureRegisterPlugin, addr_of::RwTextureRegisterPluginStream};
    for (u32 i = 0; i < 4; i++)
        fake(fns[i], [&, i](EeCtx* c) {
            order.push_back(fns[i]);
            // Each call returns a different offset, 0x40, 0x50, 0x60 and 0x70, so a stored value
            // shows which registration it came from.
            ret(c, (s32)i == fail_at ? -1 : (s32)(0x40 + 0x10 * i));
        });
    EXPECT_EQ(call<u32>(c, 0, _rwDeviceRegisterPlugin), 1u);
    EXPECT_EQ(order, std::vector<u32>(fns, fns + 4));
    EXPECT_EQ(skyRasterExtOffset.get(c), 0x40);
    EXPECT_EQ(skyCameraExtOffset.get(c), 0x50);
    // The texture offset ends up as the result of the stream registration, 0x70, and not the 0x60
    // of the plugin registration before it.
    EXPECT_EQ(skyTextureExtOffset.get(c), 0x70);
    EXPECT_EQ(calls_to(addr_of::RwRasterRegisterPlugin)[0].a[0], 92u);
    EXPECT_EQ(calls_to(addr_of::RwCameraRegisterPlugin)[0].a[0], 216u);
    EXPECT_EQ(calls_to(addr_of::RwTextureRegisterPluginStream)[0].a[1], addr_of::_rwSkyTexMipmapStreamRead);
    order.clear();
    fail_at = 1;
    EXPECT_EQ(call<u32>(c, 0, _rwDeviceRegisterPlugin), 0u);
    EXPECT_EQ(order.size(), 2u);
    // The failed result is stored before the check stops the sequence, so the camera offset reads
    // -1 afterwards.
    EXPECT_EQ(skyCameraExtOffset.get(c), -1);
}

TEST_F(SkyPixelTest, MipmapStream) {
    const u32 TEX = 0x00740000, STREAM = 0x00750000;
    skyRasterExtOffset.set(c, 0x40);
    st<u32>(c, TEX, RAS);
    RwSkyRasterExt::mipmapKL.set(c, RAS + 0x40, 0xF123);
    // The value to read has its upper half set, because only the low 16 bits fit the raster field:
    // 0xABCD5678 is stored as 0x5678.
    u32 written = 0, to_read = 0xABCD5678, read_ok = 1;
    fake(addr_of::RwStreamWriteInt32, [&](EeCtx* c) {
        written = ld<u32>(c, arg(c, 1));
        ret(c, arg(c, 0));
    });
    fake(addr_of::RwStreamReadInt32, [&](EeCtx* c) {
        st<u32>(c, arg(c, 1), to_read);
        ret(c, read_ok ? arg(c, 0) : 0u);
    });
    EXPECT_EQ(call<s32>(c, 0, _rwSkyTexMipmapStreamGetSize, TEX, 0, 0), 4);
    EXPECT_EQ(call<u32>(c, 0, _rwSkyTexMipmapStreamWrite, STREAM, 4, TEX, 0, 0), STREAM);
    EXPECT_EQ(written, 0xF123u);
    // A length other than 4 is refused before the stream is touched, so the field keeps its value
    // and no read is logged.
    EXPECT_EQ(call<u32>(c, 0, _rwSkyTexMipmapStreamRead, STREAM, 8, TEX, 0, 0), 0u);
    EXPECT_EQ(RwSkyRasterExt::mipmapKL.get(c, RAS + 0x40), 0xF123u);
    EXPECT_TRUE(calls_to(addr_of::RwStreamReadInt32).empty());
    EXPECT_EQ(call<u32>(c, 0, _rwSkyTexMipmapStreamRead, STREAM, 4, TEX, 0, 0), STREAM);
    EXPECT_EQ(RwSkyRasterExt::mipmapKL.get(c, RAS + 0x40), 0x5678u);
    read_ok = 0;
    EXPECT_EQ(call<u32>(c, 0, _rwSkyTexMipmapStreamRead, STREAM, 4, TEX, 0, 0), 0u);
    st<u32>(c, TEX, 0);  // no raster: no payload
    EXPECT_EQ(call<s32>(c, 0, _rwSkyTexMipmapStreamGetSize, TEX, 0, 0), 0);
    EXPECT_EQ(call<u32>(c, 0, _rwSkyTexMipmapStreamWrite, STREAM, 4, TEX, 0, 0), 0u);
    EXPECT_EQ(call<u32>(c, 0, _rwSkyTexMipmapStreamRead, STREAM, 4, TEX, 0, 0), 0u);
}

}  // namespace

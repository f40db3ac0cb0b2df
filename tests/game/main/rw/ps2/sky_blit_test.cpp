// Clear and blit packets: the state and restore packets, the sprite, the
// two clippers and the rectangle clear on the GS and in memory.
#include "support/game/main/rw/ps2/sky_fixture.h"

namespace {

using R = ::RwRaster;
using Regs = std::vector<std::pair<u64, u32>>;

// Points the driver at one raster and known register images, then checks what clears, sprites and
// clippers do with them. Packet tests go through run(), which returns register writes in the order
// the GS would get them, so the indices in the tests are positions in that stream.
class SkyBlitTest : public SkyFixture {
protected:
    static constexpr u32 RAS = 0x00700000, SRC = 0x00710000, DST = 0x00710010, PIX = 0x00720000;
    void SetUp() override {
        SkyFixture::SetUp();
        open_dma();
        skyContextRaster.set(c, RAS);
        R::depth.set(c, RAS, 16);
        R::cType.set(c, RAS, 2);
        R::cFormat.set(c, RAS, 0x01);
        st<u64>(c, skyDrawFrameEven, 0xE0E0);
        skyZbuf1Image.set(c, 0x20);
        skyTest1Image.set(c, 0x5400F);
        skyTex11Image.set(c, 0x1A5);
        skyAlpha1Image.set(c, 0x48);
        skyTextureRaster.set(c, 0x1234);
    }
    // All A+D pairs the staged GIF packets hold, tags dropped.
    Regs run(std::function<void()> fn) {
        // Closing the open packet first makes dmaSprBase the exact start of what fn() builds.
        call(c, 0, _rwDMAClosePkt);
        u32 a = dmaSprBase.get(c);
        fn();
        Regs out;
        for (u32 wp = dmaWritePtr.get(c); a < wp;) {
            // The low 15 bits of a GIF tag are NLOOP, here one A+D quadword per loop. A tag with n
            // = 4 is followed by 64 bytes of data, so the next tag is 80 bytes on.
            u32 n = ld<u32>(c, a) & 0x7FFF;
            for (u32 i = 1; i <= n; i++) out.push_back({ld<u64>(c, a + 16 * i), ld<u32>(c, a + 16 * i + 8)});
            a += 16 * (n + 1);
        }
        return out;
    }
    void rect(u32 r, s32 x, s32 y, s32 w, s32 h) {
        st<s32>(c, r, x);
        st<s32>(c, r + 4, y);
        st<s32>(c, r + 8, w);
        st<s32>(c, r + 12, h);
    }
    std::vector<s32> rect_of(u32 r) { return {ld<s32>(c, r), ld<s32>(c, r + 4), ld<s32>(c, r + 8), ld<s32>(c, r + 12)}; }
};

TEST_F(SkyBlitTest, ColourClearOfA1555CameraRaster) {
    rect(DST, 16, 8, 32, 4);
    Regs regs = run([&] { EXPECT_EQ(call<u32>(c, 0, _rwSkyRasterClearRect, 0, DST, 0x801F), 1u); });
    // Six state writes, four for the sprite (PRIM, corner, colour, corner) and five that restore
    // the state.
    ASSERT_EQ(regs.size(), 6u + 4 + 5);
    EXPECT_EQ(regs[0], std::make_pair(u64{0xE0E0}, 0x4Cu));
    EXPECT_EQ(regs[1], std::make_pair(u64{0x100000020}, 0x4Eu));
    // 0x5400F loses ATE, DATE and the old depth test (0x44001), leaving 0x1000E. Adding 0x30000
    // turns the Z test on as ALWAYS, so no pixel is rejected.
    EXPECT_EQ(regs[2], std::make_pair(u64{0x3000E}, 0x47u));
    EXPECT_EQ(regs[3], std::make_pair(u64{1}, 0x45u));
    EXPECT_EQ(regs[6], std::make_pair(u64{6}, 0x00u));
    EXPECT_EQ(regs[7].first, (u64)0x801F << 32 | 8u << 20 | 16u << 4);
    // 0x801F is a 1555 colour: red 31 becomes 31 << 3 = 0xF8, green and blue are 0, and the alpha
    // bit becomes 0x80.
    EXPECT_EQ(regs[8], std::make_pair(u64{0x800000F8}, 0x01u));
    EXPECT_EQ(regs[9].first, (u64)0x801F << 32 | 12u << 20 | 48u << 4);
    EXPECT_EQ(regs[12], std::make_pair(u64{0x48}, 0x42u));  // restore
    EXPECT_EQ(skyTex11Image.get(c), 0x1A5u);                  // filter bits taken back
    EXPECT_EQ(skyTextureRaster.get(c), 0u);
}

TEST_F(SkyBlitTest, ZClearWritesTheValueAsZ) {
    R::cType.set(c, RAS, 1);
    R::cFormat.set(c, RAS, 0x09);
    rect(DST, 0, 0, 8, 8);
    Regs regs = run([&] { call(c, 0, _rwSkyRasterClearRect, 0, DST, 0x12345678); });
    // A Z clear sends ZBUF before FRAME, the reverse of the colour clear. The Z mask is off and
    // FBMSK is all ones, so only depth changes.
    EXPECT_EQ(regs[0], std::make_pair(u64{0x20}, 0x4Eu));
    EXPECT_EQ(regs[1].first, 0xFFFFFFFF0000E0E0ull);
    EXPECT_EQ(regs[2].first, (0x5400Fu & ~0x44001u) | 0x30000u);
    EXPECT_EQ(regs[7].first >> 32, 0x12345678u);
    EXPECT_EQ(regs[9].first >> 32, 0x12345678u);
}

TEST_F(SkyBlitTest, MemoryClearOfALockedTexture) {
    R::cType.set(c, RAS, 4);
    R::depth.set(c, RAS, 32);
    R::width.set(c, RAS, 64);
    R::height.set(c, RAS, 64);
    R::cpPixels.set(c, RAS, PIX);
    st<s32>(c, RAS + 24, 256);
    rect(DST, 1, 1, 2, 2);
    // The result is 0 although the pixels are written, so it can't be used to tell whether a
    // memory clear took place. With a stride of 256, pixel (1, 1) is at 256 + 4 = 260.
    EXPECT_EQ(call<u32>(c, 0, _rwSkyRasterClearRect, 0, DST, 0xAABBCCDD), 0u);
    for (u32 off : {260u, 264u, 516u, 520u}) EXPECT_EQ(ld<u32>(c, PIX + off), 0xAABBCCDDu) << off;
    EXPECT_EQ(ld<u32>(c, PIX + 256), 0u);
    EXPECT_EQ(ld<u32>(c, PIX + 268), 0u);
    // A rectangle reaching past the raster is cut at its edge.
    rect(DST, 62, 63, 8, 8);
    EXPECT_EQ(call<u32>(c, 0, _rwSkyRasterClearRect, 0, DST, 7), 0u);
    EXPECT_EQ(ld<u32>(c, PIX + 63 * 256 + 63 * 4), 7u);
    EXPECT_EQ(ld<u32>(c, PIX + 64 * 256), 0u);
    R::cpPixels.set(c, RAS, 0);
    EXPECT_EQ(call<u32>(c, 0, _rwSkyRasterClearRect, 0, DST, 7), 0u);
}

TEST_F(SkyBlitTest, SpriteAndClips) {
    Regs regs = run([&] { call(c, 0, _rwSkyBlitSpritePkt, 10, 20, 30, 40, 0x10, 0x20, 0x30, 0x40, 1); });
    // 0x156 is a sprite (6) with texturing (0x10), blending (0x40) and UV coordinates (0x100).
    EXPECT_EQ(regs[0], std::make_pair(u64{0x156}, 0x00u));
    EXPECT_EQ(regs[1].first, 0x200010u);
    EXPECT_EQ(regs[2].first, 20u << 20 | 10u << 4);
    EXPECT_EQ(regs[3].first, 0x80FFFFFFu);
    for (s32 i = 0; i < 4; i++) skyContextRect.set(c, (u32)i, std::vector<s32>{20, 0, 100, 100}[i]);
    rect(SRC, 0, 0, 10, 10);
    rect(DST, 0, 0, 10, 10);  // left of the context
    EXPECT_EQ(call<u32>(c, 0, _rwSkyBlitClipRect, SRC, DST), 0u);
    rect(DST, 15, 90, 20, 20);
    EXPECT_EQ(call<u32>(c, 0, _rwSkyBlitClipRect, SRC, DST), 1u);
    EXPECT_EQ(rect_of(DST), (std::vector<s32>{20, 90, 15, 10}));
    // Five columns are cut on the left, so the source starts at 5. Its size is taken from the
    // clipped destination, 15 x 10, not from its own former width.
    EXPECT_EQ(rect_of(SRC), (std::vector<s32>{5, 0, 15, 10}));
    rect(SRC, 0, 0, 128, 64);
    rect(DST, 10, 0, 64, 64);
    EXPECT_EQ(call<u32>(c, 0, _rwSkyBlitClipRectScaled, SRC, DST), 1u);
    // The source is twice as wide as the destination, so 10 pixels cut from the destination take
    // 20 from the source: 128 - 20 = 108 against 64 - 10 = 54.
    EXPECT_EQ(rect_of(SRC), (std::vector<s32>{20, 0, 108, 64}));
    EXPECT_EQ(rect_of(DST), (std::vector<s32>{20, 0, 54, 64}));
}

}  // namespace

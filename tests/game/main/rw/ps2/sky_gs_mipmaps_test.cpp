// GS mip levels of a camera texture: packet size, strips, the in-page block
// offset of a level and the clamp to six levels.
#include "support/game/main/rw/ps2/sky_fixture.h"

namespace {

using R = ::RwRaster;
using Regs = std::vector<std::pair<u64, u32>>;

class SkyGsMipTest : public SkyFixture {
protected:
    static constexpr u32 RAS = 0x00700000;
    static constexpr s32 EXT_OFF = 0x80;
    void SetUp() override {
        SkyFixture::SetUp();
        open_dma();
        skyRasterExtOffset.set(c, EXT_OFF);
        const u32 src[6] = {0x1D2088, 0x1D20A8, 0x1D20DC, 0x1D2114, 0x1D214C, 0x1D2190};
        const u32 dst[6] = {0x1D21D8, 0x1D21E0, 0x1D2214, 0x1D221C, 0x1D2254, 0x1D2288};
        for (u32 i = 0; i < 6; i++) {
            st<u32>(c, 0x3BCBD0 + 4 * i, src[i]);
            st<u32>(c, 0x3BCBF0 + 4 * i, dst[i]);
        }
    }
    // A raster of w x h, PSMCT32 at block 0x100, `levels` below level 0 at the given MIPTBP1.
    void raster(s32 w, s32 h, u32 levels, u64 mip1 = 0, u64 mip2 = 0) {
        R::width.set(c, RAS, w);
        R::height.set(c, RAS, h);
        u32 ext = RAS + EXT_OFF;
        u32 lw = 31 - __builtin_clz((u32)w), lh = 31 - __builtin_clz((u32)h);
        RwSkyRasterExt::tex0Low.set(c, ext, 0x100 | (u32)(w / 64 ? w / 64 : 1) << 14 | lw << 26 | (lh & 3) << 30);
        RwSkyRasterExt::tex0High.set(c, ext, lh >> 2);
        RwSkyRasterExt::tex1Low.set(c, ext, (u8)(levels << 2));
        RwSkyRasterExt::miptbp1Low.set(c, ext, (u32)mip1);
        RwSkyRasterExt::miptbp1High.set(c, ext, (u32)(mip1 >> 32));
        RwSkyRasterExt::miptbp2Low.set(c, ext, (u32)mip2);
        RwSkyRasterExt::miptbp2High.set(c, ext, (u32)(mip2 >> 32));
    }
    Regs run(u64* tag = nullptr) {
        call(c, 0, _rwDMAClosePkt);
        u32 mark = dmaSprBase.get(c);
        call(c, 0, _rwSkyRasterBuildMipmapsGS, RAS);
        Regs out;
        u32 wp = dmaWritePtr.get(c);
        if (wp == 0) return out;
        if (tag) *tag = ld<u64>(c, mark);
        for (u32 a = mark + 16; a < wp; a += 16) out.push_back({ld<u64>(c, a), ld<u32>(c, a + 8)});
        return out;
    }
    static u64 mip(std::initializer_list<std::pair<u32, u32>> levels) {  // {TBP, TBW} of three levels
        u64 v = 0;
        u32 i = 0;
        for (auto [tbp, tbw] : levels) v |= (u64)(tbp | tbw << 14) << (20 * i++);
        return v;
    }
};

TEST_F(SkyGsMipTest, SixLevelsOf64AreSixtyThreeQuadwords) {
    raster(64, 64, 6, mip({{16, 1}, {20, 1}, {21, 1}}), mip({{22, 1}, {23, 1}, {24, 1}}));
    u64 tag = 0;
    Regs regs = run(&tag);
    EXPECT_EQ(regs.size() + 1, 63u);
    EXPECT_EQ(tag, 0x108B400000000000ull | 0x8000 | 62);
    EXPECT_EQ(regs[0], std::make_pair(u64{0x60}, 0x14u));
    EXPECT_EQ(regs.back(), std::make_pair(u64{0}, 0x08u));  // CLAMP_1 restored
    EXPECT_EQ(skyTexCacheRestorePending.get(c), 1);
    // Level 1's source TEX0: level 1's absolute base, TW and TH one less.
    u64 t1 = regs[5 + 9].first;
    EXPECT_EQ(regs[5 + 9].second, 0x06u);
    EXPECT_EQ(t1 & 0x3FFF, 0x100u + 16);
    EXPECT_EQ((t1 >> 26) & 0xF, 5u);
    EXPECT_EQ((t1 >> 35) & 3, 1u);  // DECAL
    // Level 1's frame: block 0x110 is block 16 of page 8, column 4 of its
    // first row: pixel offset (32, 0), and the scissor keeps to 32 x 32.
    EXPECT_EQ(regs[6], std::make_pair(u64{0x110 >> 5 | 1u << 16}, 0x4Cu));
    EXPECT_EQ(regs[7].first, 32u | 63ull << 16 | 0ull << 32 | 31ull << 48);
    EXPECT_EQ(regs[9].first, 32u << 4);  // first XYZ2 at (32, 0)
}

TEST_F(SkyGsMipTest, WideLevelsAreDrawnInStripsAndLevelsClampAtSix) {
    raster(512, 16, 1, mip({{0x400, 4}, {0, 1}, {0, 1}}));
    Regs regs = run();
    std::vector<u64> xs;
    for (auto [v, r] : regs)
        if (r == 0x05) xs.push_back(v & 0xFFFF);
    ASSERT_EQ(xs.size(), 16u);  // 8 strips of two vertices
    EXPECT_EQ(xs[0], 0u);
    EXPECT_EQ(xs[1], 32u << 4);
    EXPECT_EQ(xs[14], 224u << 4);
    EXPECT_EQ(xs[15], 256u << 4);
    raster(64, 64, 9, mip({{16, 1}, {20, 1}, {21, 1}}), mip({{22, 1}, {23, 1}, {24, 1}}));
    EXPECT_EQ(run().size() + 1, 63u);  // as for six levels
    raster(64, 64, 0);
    EXPECT_TRUE(run().empty());
}

}  // namespace

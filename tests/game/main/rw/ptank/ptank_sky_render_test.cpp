// The tank's GS context-2 values: blend through the label tables, clamp,
// raster and alpha test, and the set and get of the blend and test values.
#include "support/game/main/rw/ptank/ptank_fixture.h"
// (after the fixture)
#include "game/main/rw/ptank/ptank_sky.h"

using D = RpPTankData;
using S = RpPTankSkyData;

namespace {
// Source labels for indexes 0..5 and destination labels likewise.
constexpr u32 SRC_LABEL[6] = {0x15EA54, 0x15EA5C, 0x15EA7C, 0x15EA64, 0x15EA6C, 0x15EA74};
constexpr u32 DST_LABEL[6] = {0x15EAAC, 0x15EAB4, 0x15EABC, 0x15EAD4, 0x15EAC4, 0x15EACC};
constexpr u32 TEX = 0x00B10000, RASTER = 0x00B10100;
}  // namespace

class PTankRenderTest : public PTankFixture {
protected:
    u32 a = 0, d = 0, sky = 0, block = 0;
    void SetUp() override {
        PTankFixture::SetUp();
        a = bare_tank(&d);
        block = d + 80;
        sky = call<u32>(c, 0, libc::calloc, 1u, S::SIZE);
        D::platformData.set(c, d, sky);
        S::testReg.set(c, sky, 14);
        // Mode m (1..8) reaches the label of index (m - 1) % 6; the
        // blend table holds 0x10 d + s, with the pair (4, 5) unset.
        for (u32 m = 0; m < 8; m++) {
            wr32(c, 0x3BA760 + 4 * m, SRC_LABEL[m % 6]);
            wr32(c, 0x3BA780 + 4 * m, DST_LABEL[m % 6]);
        }
        for (u32 dd = 0; dd < 6; dd++)
            for (u32 s = 0; s < 6; s++) wr32(c, 0x351750 + 24 * dd + 4 * s, 0x10 * dd + s);
        wr32(c, 0x351750 + 24 * 5 + 4 * 4, 0xFFFFFFFF);
    }
    s32 blend(s32 src, s32 dst) {
        D::srcBlendMode.set(c, d, src);
        D::destBlendMode.set(c, d, dst);
        return call<s32>(c, 0, addr_of::_rpPTankSkySetupRenderStateBlend, block);
    }
};

TEST_F(PTankRenderTest, BlendGoesThroughTheLabelTables) {
    struct Case { s32 src, dst; s32 result; u64 alpha; };
    const Case cases[] = {
        {1, 1, 1, 0x00},                       // index 0, 0
        {2, 2, 1, 0x11 | (u64)0x80 << 32},     // both index 1: FIX 0x80
        {4, 6, 1, 0x53},
        {0, 9, 1, 0x32},                       // outside 1..8: source 2, destination 3
        {7, 8, 1, 0x10},                       // modes 7, 8 reach indexes 0, 1
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.src << " " << k.dst);
        EXPECT_EQ(blend(k.src, k.dst), k.result);
        EXPECT_EQ(S::alphaReg.get(c, sky), k.alpha);
    }
    // A pair without a setting keeps the previous value.
    EXPECT_EQ(blend(5, 6), 0);
    EXPECT_EQ(S::alphaReg.get(c, sky), 0x10u);
}

TEST_F(PTankRenderTest, AddressingGivesTheClampValue) {
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankSkySetupRenderStateAddress, block, 0u), 1);
    struct Case { u32 u, v; s32 result; u64 clamp; };
    const Case cases[] = {{3, 1, 1, 1}, {1, 3, 1, 4}, {3, 3, 1, 5}, {2, 1, 0, 5}, {1, 4, 0, 5}};
    for (const Case& k : cases) {
        wr32(c, TEX + 80, k.u << 8 | k.v << 12 | 0x2);
        EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankSkySetupRenderStateAddress, block, TEX), k.result) << k.u << k.v;
        EXPECT_EQ(S::clampReg.get(c, sky), k.clamp) << k.u << k.v;
    }
}

TEST_F(PTankRenderTest, RasterSetsTex1AndTheAlphaTest) {
    s32 resident = 1;
    fake(
        addr_of::RpSkyTexCacheAccessRaster, [&](EeCtx* c) { ret(c, resident); }, "RpSkyTexCacheAccessRaster");
    fake(
        addr_of::RpSkyTexCalcTex1, [&](EeCtx* c) { st<u64>(c, arg(c, 1), 0x1234500 + arg(c, 2)); }, "RpSkyTexCalcTex1");
    st<u64>(c, 0x3C9480, 0x5D0000);  // driver TEST: ZTE and ZTST 2, and bit 19 besides
    wr32(c, TEX, RASTER);
    wr32(c, TEX + 80, 0x3302);
    st<s32>(c, RASTER + 20, 32);
    st<u8>(c, RASTER + 35, 0x15);  // format 5: alpha test on
    wr32(c, 0x3C9818, 7);
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankSkySetupRenderStateRaster, block, TEX), 1);
    EXPECT_EQ(S::tex1Reg.get(c, sky), 0x1234502u);
    EXPECT_EQ(S::testReg.get(c, sky), 0x5000Fu);
    EXPECT_EQ(ld<s32>(c, 0x3C9818), 7);
    st<u8>(c, RASTER + 35, 0x16);  // format 6: off; a palette raster
    st<s32>(c, RASTER + 20, 8);
    call(c, 0, addr_of::_rpPTankSkySetupRenderStateRaster, block, TEX);
    EXPECT_EQ(S::testReg.get(c, sky) & 1, 0u);
    EXPECT_EQ(ld<s32>(c, 0x3C9818), -1);
    // Not resident: the test value alone.
    resident = 0;
    S::tex1Reg.set(c, sky, 99);
    S::testReg.set(c, sky, 15);
    call(c, 0, addr_of::_rpPTankSkySetupRenderStateRaster, block, TEX);
    EXPECT_EQ(S::tex1Reg.get(c, sky), 99u);
    EXPECT_EQ(S::testReg.get(c, sky), 0x5000Fu);
    // No texture: TEX1 0 and no alpha test.
    call(c, 0, addr_of::_rpPTankSkySetupRenderStateRaster, block, 0u);
    EXPECT_EQ(S::tex1Reg.get(c, sky), 0u);
    EXPECT_EQ(S::testReg.get(c, sky), 0x5000Eu);
}

TEST_F(PTankRenderTest, SetAndGetRoundTrip) {
    u32 out = SCRATCH;
    D::instanceFlags.set(c, d, 0xFFFFFFFF);
    EXPECT_EQ(call<s32>(c, 0, addr_of::RpPTankAtomicSkyRenderStateSet, a, 1, 0x80123444u), 1);
    EXPECT_EQ(S::alphaReg.get(c, sky), 0x44u | (u64)0x80 << 32);
    EXPECT_EQ(D::instanceFlags.get(c, d), 0xEFFFFFFFu);
    EXPECT_EQ(call<s32>(c, 0, addr_of::RpPTankAtomicSkyRenderStateGet, a, 1, out), 1);
    EXPECT_EQ(ld<u32>(c, out), 0x80000044u);
    S::testReg.set(c, sky, 0x5000E);
    EXPECT_EQ(call<s32>(c, 0, addr_of::RpPTankAtomicSkyRenderStateSet, a, 2, 0xFFFF1235u), 1);
    EXPECT_EQ(S::testReg.get(c, sky), 0x51235u);
    EXPECT_EQ(call<s32>(c, 0, addr_of::RpPTankAtomicSkyRenderStateGet, a, 2, out), 1);
    EXPECT_EQ(ld<u32>(c, out), 0x51235u);
    wr32(c, out, 77);
    for (s32 id : {0, 3}) {
        EXPECT_EQ(call<s32>(c, 0, addr_of::RpPTankAtomicSkyRenderStateSet, a, id, 1u), 0);
        EXPECT_EQ(call<s32>(c, 0, addr_of::RpPTankAtomicSkyRenderStateGet, a, id, out), 0);
    }
    EXPECT_EQ(ld<u32>(c, out), 77u);
    EXPECT_EQ(S::testReg.get(c, sky), 0x51235u);
}

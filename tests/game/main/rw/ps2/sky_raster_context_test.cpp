// The raster context, its clear, and the sub-raster shells of start and stop.
#include "support/game/main/rw/ps2/sky_fixture.h"

namespace {

using R = ::RwRaster;

class SkyContextTest : public SkyFixture {};

TEST_F(SkyContextTest, ShellsAtStartAndStop) {
    u32 next = 0x00700000;
    int refuse_at = -1, made = 0;
    // Hands out addresses 0x100 apart, the first being 0x00700100. The call whose number equals
    // refuse_at returns 0 instead, and -1 refuses none.
    fake(addr_of::RwRasterCreate, [&](EeCtx* c) {
        EXPECT_EQ(arg(c, 3), 0x80u);
        ret(c, made++ == refuse_at ? 0u : (next += 0x100));
    });
    fake(addr_of::RwRasterDestroy);
    ASSERT_EQ(call<u32>(c, 0, _rwSkyRasterFinaliseStart), 1u);
    EXPECT_EQ(skySubRasterShells.get(c, 0), 0x00700100u);
    EXPECT_EQ(skySubRasterShells.get(c, 1), 0x00700200u);
    EXPECT_EQ(skySubRasterShellIndex.get(c), 0);
    call(c, 0, _rwSkyRasterInitiateStop);
    // One destroy for each shell. The slots are cleared as well, which is why a second stop finds
    // nothing to do.
    ASSERT_EQ(calls_to(addr_of::RwRasterDestroy).size(), 2u);
    EXPECT_EQ(skySubRasterShells.get(c, 0), 0u);
    call(c, 0, _rwSkyRasterInitiateStop);  // nothing left to destroy
    EXPECT_EQ(calls_to(addr_of::RwRasterDestroy).size(), 2u);
    made = 0;
    // made counts from 0, so 1 is the second create. The start must then fail as a whole: one more
    // destroy, the third in all, and both slots empty.
    refuse_at = 1;  // the second shell fails: the first goes again
    EXPECT_EQ(call<u32>(c, 0, _rwSkyRasterFinaliseStart), 0u);
    EXPECT_EQ(calls_to(addr_of::RwRasterDestroy).size(), 3u);
    EXPECT_EQ(skySubRasterShells.get(c, 0), 0u);
    EXPECT_EQ(skySubRasterShells.get(c, 1), 0u);
}

TEST_F(SkyContextTest, ContextAndClear) {
    const u32 RAS = 0x00710000;
    std::vector<s32> rect;
    fake(addr_of::_rwSkyRasterClearRect, [&](EeCtx* c) {
        // Copies the four words during the call, as the rectangle may be gone once the clear
        // returns.
        for (u32 i = 0; i < 4; i++) rect.push_back(ld<s32>(c, arg(c, 1) + 4 * i));
        EXPECT_EQ(arg(c, 2), 0x11223344u);
        ret(c, 1u);
    });
    // Without a context raster the clear fails before it builds a rectangle.
    EXPECT_EQ(call<u32>(c, 0, _rwSkyRasterClear, 0, 0, 0x11223344), 0u);  // no context yet
    EXPECT_TRUE(rect.empty());
    R::width.set(c, RAS, 320);
    R::height.set(c, RAS, 200);
    R::nOffsetX.set(c, RAS, -16);
    R::nOffsetY.set(c, RAS, 8);
    EXPECT_EQ(call<u32>(c, 0, _rwSkyRasterSetContext, 0, RAS, 0), 1u);
    EXPECT_EQ(skyContextRaster.get(c), RAS);
    // The context rectangle is {x offset, y offset, width, height}. The offsets are signed, and
    // -16 must come back as it was set.
    EXPECT_EQ(skyContextRect.get(c, 0), -16);
    EXPECT_EQ(skyContextRect.get(c, 1), 8);
    EXPECT_EQ(skyContextRect.get(c, 2), 320);
    EXPECT_EQ(skyContextRect.get(c, 3), 200);
    EXPECT_EQ(call<u32>(c, 0, _rwSkyRasterClear, 0, 0, 0x11223344), 1u);
    EXPECT_EQ(rect, (std::vector<s32>{0, 0, 320, 200}));  // the whole raster, whatever its offsets
}

}  // namespace

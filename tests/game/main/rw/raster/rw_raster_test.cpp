// Rasters: creation over the device, sub-raster nesting, lock levels, the
// palette unlock, the context stack and its limits, reading rasters from
// images, and the one-pixel read that leaves nothing behind.
#include "support/game/main/rw/rw_fixture.h"
#include "game/main/rw/raster/rwraster.h"

namespace {

using R = RwRaster;

class RwRasterTest : public RwEngineFixture {
protected:
    static constexpr u32 RECT = SCRATCH + 0x100, OUT = SCRATCH + 0x200;
    void SetUp() override {
        RwEngineFixture::SetUp();
        open_frames();  // the counting free-list slots
        ASSERT_EQ(call<u32>(c, 0, _rwImageOpen, RW_ENGINE, OFF_IMAGE, 544), RW_ENGINE);
        ASSERT_EQ(call<u32>(c, 0, _rwRasterOpen, RW_ENGINE, OFF_RASTER, 100), RW_ENGINE);
        for (u32 i = 0; i < 29; i++) rwStdFn.set(c, i, STD_BASE + 16 * i);
        // The device's create: type, flags and format from the creation
        // flags; a 0 x 0 raster gets no memory.
        fake(STD_BASE + 16 * 4, [this](EeCtx* c) {
            u32 r = arg(c, 1), f = arg(c, 2);
            std_calls.push_back({4, {arg(c, 0), r, f}});
            if (!std_result[4]) return ret(c, 0);
            R::cType.set(c, r, (u8)(f & 7));
            bool empty = R::width.get(c, r) == 0 || R::height.get(c, r) == 0;
            R::cFlags.set(c, r, (u8)((f & 0xF8) | (empty ? 0x80 : 0)));
            R::cFormat.set(c, r, (u8)(f >> 8));
            ret(c, 1);
        });
        calls.clear();
        std_calls.clear();
    }
    u32 raster(s32 w, s32 h, s32 flags = 4) {
        u32 r = call<u32>(c, 0, RwRasterCreate, w, h, 32, flags);
        EXPECT_NE(r, 0u);
        return r;
    }
    void rect(s32 x, s32 y, s32 w, s32 h) { put_words(RECT, {(u32)x, (u32)y, (u32)w, (u32)h}); }
    std::vector<u32> slots() {
        std::vector<u32> v;
        for (auto& k : std_calls) v.push_back(k.first);
        return v;
    }
};

TEST_F(RwRasterTest, CreateAndDestroy) {
    u32 r = raster(64, 32, 0x8504);
    EXPECT_EQ(R::parent.get(c, r), r);
    EXPECT_EQ(R::cType.get(c, r), 4);
    EXPECT_EQ(R::cFormat.get(c, r), 0x85);
    EXPECT_EQ(call<u32>(c, 0, RwRasterDestroy, r), 1u);
    EXPECT_EQ(slots(), (std::vector<u32>{4, 5}));
    // A refusing device: the record goes back, no constructors ran.
    size_t live = live_entries.size();
    std_result[4] = 0;
    EXPECT_EQ(call<u32>(c, 0, RwRasterCreate, 8, 8, 32, 4), 0u);
    EXPECT_EQ(live_entries.size(), live);
}

TEST_F(RwRasterTest, SubRastersNestAndLevelsAreBytes) {
    u32 top = raster(256, 256), mid = raster(0, 0), sub = raster(0, 0);
    rect(10, 20, 100, 100);
    EXPECT_EQ(call<u32>(c, 0, RwRasterSubRaster, mid, top, RECT), mid);
    rect(3, 4, 8, 8);
    EXPECT_EQ(call<u32>(c, 0, RwRasterSubRaster, sub, mid, RECT), sub);
    EXPECT_EQ(R::nOffsetX.get(c, sub), 13);
    EXPECT_EQ(R::nOffsetY.get(c, sub), 24);
    EXPECT_EQ(R::parent.get(c, sub), top);
    EXPECT_EQ(R::width.get(c, sub), 8);
    call(c, 0, RwRasterGetOffset, sub, OUT, OUT + 2);
    EXPECT_EQ(ld<s16>(c, OUT), 13);
    EXPECT_EQ(ld<s16>(c, OUT + 2), 24);
    // Without flag 0x80 nothing is bound or changed.
    u32 own = raster(4, 4);
    EXPECT_EQ(call<u32>(c, 0, RwRasterSubRaster, own, top, RECT), 0u);
    EXPECT_EQ(R::width.get(c, own), 4);

    // Level 256 is level 0; the pixel pointer comes from the out word.
    std_calls.clear();
    fake(STD_BASE + 16 * 15, [this](EeCtx* c) {
        std_calls.push_back({15, {arg(c, 0), arg(c, 1), arg(c, 2)}});
        wr32(c, arg(c, 0), 0xABC0);
        ret(c, 1);
    });
    EXPECT_EQ(call<u32>(c, 0, RwRasterLock, top, 256u, 2), 0xABC0u);
    EXPECT_EQ(std_calls.back().second[2], 2u);
    call(c, 0, RwRasterLock, top, 3u, 1);
    EXPECT_EQ(std_calls.back().second[2], 0x301u);
    // Mip levels: one without the format bit, no device call.
    std_calls.clear();
    EXPECT_EQ(call<s32>(c, 0, RwRasterGetNumLevels, top), 1);
    EXPECT_TRUE(std_calls.empty());
    R::cFormat.set(c, top, 0x80);
    std_result[28] = 0;
    EXPECT_EQ(call<s32>(c, 0, RwRasterGetNumLevels, top), -1);
}

TEST_F(RwRasterTest, PaletteUnlockClearsOnlyItsBits) {
    u32 r = raster(4, 4);
    R::privateFlags.set(c, r, 0x1F);
    std_result[24] = 0;
    EXPECT_EQ(call<u32>(c, 0, RwRasterUnlockPalette, r), r);
    EXPECT_EQ(R::privateFlags.get(c, r), 0x07);
    std_result[23] = 0;
    EXPECT_EQ(call<u32>(c, 0, RwRasterLockPalette, r, 1), 0u);
}

TEST_F(RwRasterTest, ContextStack) {
    u32 g = RW_ENGINE + OFF_RASTER, base = g + RwRasterGlobals::baseRaster;
    EXPECT_EQ(call<u32>(c, 0, RwRasterGetCurrentContext), base);
    EXPECT_EQ(R::cFlags.get(c, base), 0x80);
    u32 a = raster(8, 8), b = raster(8, 8);
    EXPECT_EQ(call<u32>(c, 0, RwRasterPushContext, a), a);
    EXPECT_EQ(call<u32>(c, 0, RwRasterPushContext, b), b);
    EXPECT_EQ(call<u32>(c, 0, RwRasterClear, 7u), 1u);
    std_calls.clear();
    EXPECT_EQ(call<u32>(c, 0, RwRasterPopContext), b);
    EXPECT_EQ(std_calls.back(), (std::pair<u32, std::vector<u32>>{11, {0, a, 0}}));
    EXPECT_EQ(call<u32>(c, 0, RwRasterGetCurrentContext), a);
    EXPECT_EQ(call<u32>(c, 0, RwRasterPopContext), a);
    EXPECT_EQ(call<u32>(c, 0, RwRasterGetCurrentContext), base);
    EXPECT_EQ(call<u32>(c, 0, RwRasterClear, 7u), 0u);
    EXPECT_EQ(error(), (RwError{1, 0x15}));
    EXPECT_EQ(call<u32>(c, 0, RwRasterClearRect, RECT, 1u), 1u);
    // A pop with nothing pushed and a tenth push are refused, no device call.
    std_calls.clear();
    EXPECT_EQ(call<u32>(c, 0, RwRasterPopContext), 0u);
    for (int i = 0; i < 9; i++) ASSERT_EQ(call<u32>(c, 0, RwRasterPushContext, a), a);
    std_calls.clear();
    EXPECT_EQ(call<u32>(c, 0, RwRasterPushContext, b), 0u);
    EXPECT_TRUE(std_calls.empty());
    EXPECT_EQ(RwRasterGlobals::depth.get(c, g), 9);
    EXPECT_EQ(call<u32>(c, 0, RwRasterGetCurrentContext), a);
    // A refused pop still lowers the depth.
    std_result[11] = 0;
    EXPECT_EQ(call<u32>(c, 0, RwRasterPopContext), 0u);
    EXPECT_EQ(RwRasterGlobals::depth.get(c, g), 8);
}

TEST_F(RwRasterTest, ReadFromAnImage) {
    // The image reader and the format slot, faked.
    fake(addr_of::RwImageRead, [&](EeCtx* c) {
        u32 img = call<u32>(c, 0, RwImageCreate, 4, 4, 32);
        call(c, 0, RwImageAllocatePixels, img);
        RwImage::flags.set(c, img, RwImage::flags.get(c, img) | rwIMAGEGAMMACORRECTED);
        ret(c, img);
    });
    s32 fw = 4;
    bool format = true;
    fake(STD_BASE + 16 * 9, [&](EeCtx* c) {
        u32 r = arg(c, 0);
        R::width.set(c, r, fw);
        R::height.set(c, r, 4);
        R::depth.set(c, r, 32);
        R::cType.set(c, r, 4);
        R::cFormat.set(c, r, 0x05);
        ret(c, format ? 1 : 0);
    });
    size_t live = live_entries.size();
    u32 r = call<u32>(c, 0, RwRasterRead, 0u);
    ASSERT_NE(r, 0u);
    EXPECT_EQ(R::cFormat.get(c, r), 0x05);
    EXPECT_EQ(R::privateFlags.get(c, r) & 1, 1);
    EXPECT_EQ(live_entries.size(), live + 1);  // the raster alone
    call(c, 0, RwRasterDestroy, r);
    // No format: 0, the image gone.
    format = false;
    EXPECT_EQ(call<u32>(c, 0, RwRasterRead, 0u), 0u);
    EXPECT_EQ(live_entries.size(), live);
    // A resample that gives no image: 0, both images gone.
    format = true;
    fw = 8;
    alloc_budget = 1;  // the read image's pixels only
    EXPECT_EQ(call<u32>(c, 0, RwRasterRead, 0u), 0u);
    alloc_budget = -1;
    error();
    EXPECT_EQ(live_entries.size(), live);
}

TEST_F(RwRasterTest, OnePixelReadLeavesNothingBehind) {
    u32 top = raster(16, 16);
    fake(STD_BASE + 16 * 12, [](EeCtx* c) { ret(c, 1); });
    fake(STD_BASE + 16 * 6, [](EeCtx* c) {
        u32 img = arg(c, 0);
        wr32(c, RwImage::cpPixels.get(c, img), 0x11223344);
        ret(c, 1);
    });
    wr32(c, OUT + 4, 0xCAFEF00Du);
    size_t live = live_entries.size();
    EXPECT_EQ(call<u32>(c, 0, RwRGBAGetRasterPixel, OUT, top, 5, 6), OUT);
    EXPECT_EQ(rd32(c, OUT), 0x11223344u);
    EXPECT_EQ(rd32(c, OUT + 4), 0xCAFEF00Du);
    EXPECT_EQ(live_entries.size(), live);
    // The sub-raster refused: 0, and still nothing left.
    fake(STD_BASE + 16 * 12, [](EeCtx* c) { ret(c, 0); });
    EXPECT_EQ(call<u32>(c, 0, RwRGBAGetRasterPixel, OUT, top, 5, 6), 0u);
    EXPECT_EQ(live_entries.size(), live);
}

}  // namespace

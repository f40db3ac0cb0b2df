// Images: the stride and size rules, depth conversions, resizing, the
// IMAGE chunk (stored strides, depths without a palette, records and
// buffers that cannot be had) and the raster requests.
#include <algorithm>
#include <tuple>
#include "support/game/main/rw/rw_fixture.h"
#include "game/main/rw/raster/rwraster.h"

namespace {

using I = RwImage;

class RwImageTest : public RwEngineFixture {
protected:
    void SetUp() override {
        RwEngineFixture::SetUp();
        open_frames();  // the counting free-list slots
        ASSERT_EQ(call<u32>(c, 0, _rwImageOpen, RW_ENGINE, OFF_IMAGE, 544), RW_ENGINE);
        for (u32 i = 0; i < 29; i++) rwStdFn.set(c, i, STD_BASE + 16 * i);
        calls.clear();
    }
    u32 image(s32 w, s32 h, s32 d, bool pixels = true) {
        u32 img = call<u32>(c, 0, RwImageCreate, w, h, d);
        EXPECT_NE(img, 0u);
        if (pixels) EXPECT_EQ(call<u32>(c, 0, RwImageAllocatePixels, img), img);
        return img;
    }
    u32 px(u32 img, s32 x, s32 y) { return I::cpPixels.get(c, img) + (u32)y * (u32)I::stride.get(c, img) + (u32)x * (u32)((I::depth.get(c, img) + 7) / 8); }
    void fill(u32 img, u8 seed) {
        u32 n = (u32)I::stride.get(c, img) * (u32)I::height.get(c, img);
        for (u32 i = 0; i < n; i++) wr8(c, I::cpPixels.get(c, img) + i, (u8)(seed + i * 7));
    }
    u32 read_image(const std::vector<u8>& b) {
        u32 s = open_memory_read(b);
        EXPECT_EQ(call<u32>(c, 0, RwStreamFindChunk, s, rwID_IMAGE, 0u, 0u), 1u);
        return call<u32>(c, 0, RwImageStreamRead, s);
    }
};

TEST_F(RwImageTest, StridesSizesAndPalettes) {
    struct Case { s32 w, h, d, stride; u32 size; bool palette; };
    const Case cases[] = {
        {5, 1, 4, 8, 8 + 28 + 64, true}, {3, 2, 8, 4, 1060, true}, {3, 1, 32, 12, 40, false},
        {1, 1, 16, 4, 32, false},        {7, 3, 24, 24, 100, false},
    };
    for (auto& k : cases) {
        u32 img = image(k.w, k.h, k.d);
        EXPECT_EQ(I::stride.get(c, img), k.stride) << k.d;
        EXPECT_EQ(call<u32>(c, 0, RwImageStreamGetSize, img), k.size) << k.d;
        EXPECT_EQ(I::flags.get(c, img), rwIMAGEALLOCATED);
        EXPECT_EQ(I::palette.get(c, img), k.palette ? I::cpPixels.get(c, img) + (u32)(k.h * k.stride) : 0u);
        EXPECT_EQ(call<u32>(c, 0, RwImageDestroy, img), 1u);
    }
    // A buffer whose size does not fit 32 bits, a row that does not (it
    // would wrap to a 4-byte stride) and negative sizes are refused before
    // any allocation.
    for (auto [w, h, d] : {std::tuple{0x10000, 0x10000, 32}, {0x40000001, 2, 32}, {-4, 2, 8}, {0, -2, 8}}) {
        u32 big = image(w, h, d, false);
        alloc_count = 0;
        EXPECT_EQ(call<u32>(c, 0, RwImageAllocatePixels, big), 0u) << w << "x" << h;
        EXPECT_EQ(alloc_count, 0);
        EXPECT_EQ(error().code, (s32)0x80000013u);
        EXPECT_EQ(I::cpPixels.get(c, big), 0u);
    }
    alloc_budget = 0;
    EXPECT_EQ(call<u32>(c, 0, RwImageAllocatePixels, image(4, 4, 8, false)), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000013u}));
}

TEST_F(RwImageTest, CopiesAndConversions) {
    u32 s8 = image(3, 2, 8), s4 = image(3, 2, 4), s32i = image(3, 2, 32);
    fill(s8, 0);
    fill(s4, 0);
    fill(s32i, 9);
    for (u32 i = 0; i < 256; i++) wr32(c, I::palette.get(c, s8) + 4 * i, 0xA0000000u | i * 0x010203u);
    for (u32 i = 0; i < 16; i++) wr32(c, I::palette.get(c, s4) + 4 * i, 0x0B000000u | i);
    for (u32 i = 0; i < 6; i++) wr8(c, px(s4, (s32)i % 3, (s32)i / 3), (u8)(i + 10) & 15);
    I::flags.set(c, s32i, I::flags.get(c, s32i) | rwIMAGEGAMMACORRECTED);
    struct Case { u32 src; s32 dst_depth; bool ok; };
    const Case cases[] = {{s4, 8, true}, {s4, 32, true}, {s8, 32, true}, {s8, 4, false}, {s32i, 8, false},
                          {s32i, 4, false}, {s32i, 32, true}, {s8, 16, false}};
    for (auto& k : cases) {
        SCOPED_TRACE(I::depth.get(c, k.src) * 256 + k.dst_depth);
        u32 d = image(3, 2, k.dst_depth);
        u32 pal_before = I::palette.get(c, d) ? rd32(c, I::palette.get(c, d)) : 0;
        EXPECT_EQ(call<u32>(c, 0, RwImageCopy, d, k.src), k.ok ? d : 0u);
        EXPECT_EQ(error(), k.ok ? NO_ERROR : (RwError{0, (s32)0x80000009u}));
        if (!k.ok) continue;
        for (s32 y = 0; y < 2; y++)
            for (s32 x = 0; x < 3; x++) {
                u32 si = rd8(c, px(k.src, x, y));
                if (k.dst_depth == 32 && I::depth.get(c, k.src) != 32)
                    EXPECT_EQ(rd32(c, px(d, x, y)), rd32(c, I::palette.get(c, k.src) + 4 * si));
                else if (k.dst_depth == 8)
                    EXPECT_EQ(rd8(c, px(d, x, y)), si);
                else
                    EXPECT_EQ(rd32(c, px(d, x, y)), rd32(c, px(k.src, x, y)));
            }
        if (k.dst_depth == 8) EXPECT_EQ(rd32(c, I::palette.get(c, d)), pal_before);  // 4 to 8 leaves the palette
        EXPECT_EQ(I::flags.get(c, d) & rwIMAGEGAMMACORRECTED, I::flags.get(c, k.src) & rwIMAGEGAMMACORRECTED);
    }
    // Same palettised depth: the palette comes along.
    u32 d8 = image(3, 2, 8);
    call(c, 0, RwImageCopy, d8, s8);
    EXPECT_EQ(rd32(c, I::palette.get(c, d8) + 4 * 200), rd32(c, I::palette.get(c, s8) + 4 * 200));
}

TEST_F(RwImageTest, Resize) {
    u32 img = image(3, 2, 32);
    fill(img, 1);
    std::vector<u32> before;
    for (s32 y = 0; y < 2; y++)
        for (s32 x = 0; x < 3; x++) before.push_back(rd32(c, px(img, x, y)));
    EXPECT_EQ(call<u32>(c, 0, RwImageResize, img, 5, 4), img);
    EXPECT_EQ(I::stride.get(c, img), 20);
    for (s32 y = 0; y < 2; y++)
        for (s32 x = 0; x < 3; x++) EXPECT_EQ(rd32(c, px(img, x, y)), before[(size_t)(y * 3 + x)]);
    // Without an owned buffer only the size changes.
    u32 bare = image(3, 2, 8, false);
    EXPECT_EQ(call<u32>(c, 0, RwImageResize, bare, 9, 9), bare);
    EXPECT_EQ(I::width.get(c, bare), 9);
    EXPECT_EQ(I::cpPixels.get(c, bare), 0u);
    // A size past 32 bits is refused and the image kept.
    u32 p = I::cpPixels.get(c, img);
    for (auto [w, h] : {std::pair{0x10000, 0x10000}, {0x40000001, 2}, {5, -1}}) {
        EXPECT_EQ(call<u32>(c, 0, RwImageResize, img, w, h), 0u) << w << "x" << h;
        EXPECT_EQ(error().code, (s32)0x80000013u);
        EXPECT_EQ(I::cpPixels.get(c, img), p);
        EXPECT_EQ(I::width.get(c, img), 5);
    }
    // A palettised image keeps its palette behind the new rows.
    u32 pi = image(2, 2, 4);
    wr32(c, I::palette.get(c, pi) + 60, 0xFEEDu);
    call(c, 0, RwImageResize, pi, 9, 3);
    EXPECT_EQ(I::palette.get(c, pi), I::cpPixels.get(c, pi) + 3 * 12);
    EXPECT_EQ(rd32(c, I::palette.get(c, pi) + 60), 0xFEEDu);
}

TEST_F(RwImageTest, StreamRoundTripAndStoredStrides) {
    u32 img = image(3, 2, 8);
    fill(img, 3);
    u32 w = open_memory_write();
    EXPECT_EQ(call<u32>(c, 0, RwImageStreamWrite, img, w), img);
    auto b = written(w);
    EXPECT_EQ(b.size(), 12u + 1060);
    u32 back = read_image(b);
    ASSERT_NE(back, 0u);
    EXPECT_EQ(bytes(I::cpPixels.get(c, back), 8 + 1024), bytes(I::cpPixels.get(c, img), 8 + 1024));

    // A 32-bit image two pixels wide (own stride 8) stored with stride 12, then 4.
    for (u32 stored : {12u, 4u}) {
        SCOPED_TRACE(stored);
        u32 im = read_image(image_chunk(2, 2, 32, stored, 2 * stored, 0));
        ASSERT_NE(im, 0u);
        EXPECT_EQ(I::stride.get(c, im), 8);
        u32 p = I::cpPixels.get(c, im);
        EXPECT_EQ(bytes(p, 4), (std::vector<u8>{1, 2, 3, 4}));
        u32 keep = std::min(stored, 8u);
        EXPECT_EQ(rd8(c, p + 8), (u8)(stored + 1));  // row 1 starts at the stored stride
        EXPECT_EQ(rd8(c, p + keep - 1), (u8)keep);
    }
    // A stored stride with the top bit set is larger, not smaller: rows never run past the image's stride.
    auto g = image_chunk(4, 1, 8, 0x80000000u, 4, 1024);
    g.insert(g.end(), 64, 0x5A);  // more than the image can hold
    u32 s = open_memory_read(g);
    call(c, 0, RwStreamFindChunk, s, rwID_IMAGE, 0u, 0u);
    u32 guard = call<u32>(c, 0, RwImageStreamRead, s);
    ASSERT_NE(guard, 0u);
    // The row took its 4 bytes; what follows went by the skip, not into
    // the palette or past the buffer.
    EXPECT_EQ(bytes(I::cpPixels.get(c, guard), 4), (std::vector<u8>{1, 2, 3, 4}));
    EXPECT_NE(bytes(I::palette.get(c, guard), 4), (std::vector<u8>{5, 6, 7, 8}));
    error();
}

TEST_F(RwImageTest, StreamReadFailuresAndDepthsWithoutPalette) {
    // Depth 5: the stream carries 128 palette bytes the image has no room for.
    auto b = image_chunk(3, 1, 5, 4, 4, 128);
    b.push_back(0x99);
    u32 s = open_memory_read(b);
    call(c, 0, RwStreamFindChunk, s, rwID_IMAGE, 0u, 0u);
    u32 img = call<u32>(c, 0, RwImageStreamRead, s);
    ASSERT_NE(img, 0u);
    EXPECT_EQ(I::palette.get(c, img), 0u);
    EXPECT_EQ(RwStream::position.get(c, s), (u32)b.size() - 1);
    u32 w = open_memory_write();
    call(c, 0, RwImageStreamWrite, img, w);
    auto out = written(w);
    ASSERT_EQ(out.size(), 12u + 28 + 4 + 128);
    EXPECT_EQ(std::vector<u8>(out.end() - 128, out.end()), std::vector<u8>(128, 0));

    // A height of 16M rows of stride 0, each to skip 16 MiB of a stream of a
    // few bytes: the rows stop at the stream's end, not one skip a row.
    {
        auto tall = image_chunk(2, 0x01000002, 0, 0x01000000, 8, 0);
        u32 cs = open_custom_read(tall);
        EXPECT_EQ(call<u32>(c, 0, RwStreamFindChunk, cs, rwID_IMAGE, 0u, 0u), 1u);
        if (u32 t = call<u32>(c, 0, RwImageStreamRead, cs)) call(c, 0, RwImageDestroy, t);
        EXPECT_LT(custom_skips.size(), 4u);
        error();
    }
    // No pixels to be had: the record goes back, nothing is read into it.
    alloc_budget = 0;
    EXPECT_EQ(read_image(image_chunk(4, 4, 32, 16, 64, 0)), 0u);
    EXPECT_EQ(error().code, (s32)0x80000013u);
    alloc_budget = -1;
    // No record to be had.
    s = open_memory_read(image_chunk(4, 4, 32, 16, 64, 0));
    call(c, 0, RwStreamFindChunk, s, rwID_IMAGE, 0u, 0u);
    slot_budget = 0;
    alloc_count = 0;
    EXPECT_EQ(call<u32>(c, 0, RwImageStreamRead, s), 0u);
    EXPECT_EQ(alloc_count, 0);
    slot_budget = -1;
}

TEST_F(RwImageTest, RasterRequests) {
    u32 img = image(2, 2, 32), ras = SCRATCH;
    RwRaster::privateFlags.set(c, ras, 1);
    EXPECT_EQ(call<u32>(c, 0, RwImageSetFromRaster, img, ras), img);
    EXPECT_EQ(I::flags.get(c, img) & rwIMAGEGAMMACORRECTED, rwIMAGEGAMMACORRECTED);
    EXPECT_EQ(std_calls.back(), (std::pair<u32, std::vector<u32>>{6, {img, ras, 0}}));
    RwRaster::privateFlags.set(c, ras, 0);
    EXPECT_EQ(call<u32>(c, 0, RwRasterSetFromImage, ras, img), ras);
    EXPECT_EQ(RwRaster::privateFlags.get(c, ras), 1);
    std_result[6] = std_result[7] = 0;
    EXPECT_EQ(call<u32>(c, 0, RwImageSetFromRaster, img, ras), 0u);
    EXPECT_EQ(call<u32>(c, 0, RwRasterSetFromImage, ras, img), 0u);
    // Slot 9 fills a raster record on the stack.
    fake(STD_BASE + 16 * 9, [](EeCtx* c) {
        u32 r = arg(c, 0);
        RwRaster::width.set(c, r, 64);
        RwRaster::height.set(c, r, 32);
        RwRaster::depth.set(c, r, 8);
        RwRaster::cType.set(c, r, 4);
        RwRaster::cFormat.set(c, r, 0x25);
        ret(c, 1);
    });
    u32 o = SCRATCH + 0x100;
    EXPECT_EQ(call<u32>(c, 0, RwImageFindRasterFormat, img, 4u, o, o + 4, o + 8, o + 12), img);
    EXPECT_EQ(ld<s32>(c, o), 64);
    EXPECT_EQ(ld<s32>(c, o + 4), 32);
    EXPECT_EQ(ld<s32>(c, o + 8), 8);
    EXPECT_EQ(ld<u32>(c, o + 12), 0x2504u);
}

TEST_F(RwImageTest, ModuleCloseGivesEverythingBack) {
    call(c, 0, _rwImageClose, RW_ENGINE);
    u32 g = RW_ENGINE + OFF_IMAGE;
    for (u32 off : {0u, 4u, 8u, 528u, 532u, 536u}) EXPECT_EQ(rd32(c, g + off), 0u) << off;
    // An open whose work buffer cannot be had undoes the rest.
    alloc_budget = 1;
    EXPECT_EQ(call<u32>(c, 0, _rwImageOpen, RW_ENGINE, OFF_IMAGE, 544), 0u);
    for (u32 off : {0u, 4u, 8u, 536u}) EXPECT_EQ(rd32(c, g + off), 0u) << off;
}

}  // namespace

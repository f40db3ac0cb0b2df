// Raster create and the mip-level GS layout: the format check's refusals
// and completions, texture register images, page sizes and palette blocks,
// the packed upload form (entries, level headers, shared windows, the
// palette riding in the last transfer), plain buffers and the buffer types.
#include "support/game/main/rw/ps2/sky_fixture.h"

namespace {

using R = ::RwRaster;
using X = RwSkyRasterExt;

class SkyCreateTest : public SkyFixture {
protected:
    static constexpr u32 RAS = 0x00700000, LAY = 0x00700400;
    static constexpr s32 EXT_OFF = 0x80;
    std::vector<std::pair<s32, u32>> errors;  // {code, argument}
    u32 last_error_arg = 0;
    void SetUp() override {
        SkyFixture::SetUp();
        skyRasterExtOffset.set(c, EXT_OFF);
        fake(addr_of::_rwerror, [this](EeCtx* c) {
            last_error_arg = arg(c, 1);
            ret(c, arg(c, 0));
        });
        fake(addr_of::RwErrorSet, [this](EeCtx* c) { errors.push_back({ld<s32>(c, arg(c, 0) + 4), last_error_arg}); });
        fake(addr_of::skyPrepareUploadRaster);
        sky_seed_create_tables(c);
        sky_seed_video_mode(c);
        skyMaxMipLevels.set(c, 7);
        skyDefaultMipmapKL.set(c, 0x0FC0);
    }

protected:
    u32 ext() { return RAS + EXT_OFF; }
    u32 create(s32 w, s32 h, s32 d, u32 flags) {
        R::width.set(c, RAS, w);
        R::height.set(c, RAS, h);
        R::depth.set(c, RAS, d);
        errors.clear();
        return call<u32>(c, 0, _rwSkyRasterCreate, 0, RAS, flags);
    }
    std::vector<s32> codes() {
        std::vector<s32> out;
        for (auto& e : errors) out.push_back(e.first);
        return out;
    }
    struct Layout {
        u64 tbp[7], tbw[7];
        u32 off[7];
        s32 total, pal;
    };
    Layout layout(s32 w, s32 h, u32 psm, s32 max_levels) {
        skyMaxMipLevels.set(c, max_levels);
        for (u32 i = 0; i < 0x100; i += 4) st<u32>(c, LAY + i, 0xEEEEEEEE);
        call(c, 0, _rwSkyRasterGSLayout, w, h, psm, LAY, LAY + 56, LAY + 112, LAY + 140, LAY + 144);
        Layout l{};
        for (u32 i = 0; i < 7; i++) {
            l.tbp[i] = ld<u64>(c, LAY + 8 * i);
            l.tbw[i] = ld<u64>(c, LAY + 56 + 8 * i);
            l.off[i] = ld<u32>(c, LAY + 112 + 4 * i);
        }
        l.total = ld<s32>(c, LAY + 140);
        l.pal = ld<s32>(c, LAY + 144);
        return l;
    }
    u32 block() { return ld<u32>(c, RAS + 36); }
    u32 data() { return ld<u32>(c, block() + 4); }
};

TEST_F(SkyCreateTest, GSBlockNumbering) {
    // PSMCT32 row 0 is 0 1 4 5 16 17 20 21, row 2 starts 8 9 12 13.
    const u32 row0[8] = {0, 1, 4, 5, 16, 17, 20, 21};
    for (u32 col = 0; col < 8; col++) EXPECT_EQ(sky_gs_block(0x00, col), row0[col]);
    EXPECT_EQ(sky_gs_block(0x00, 2 * 8 + 6), 28u);
    EXPECT_EQ(sky_gs_block(0x13, 1344 + 4), 1360u);  // the high bits stay
    // PSMCT16 (4 across): row 0 is 0 2 8 10, row 1 is 1 3 9 11.
    EXPECT_EQ(sky_gs_block(0x02, 1), 2u);
    EXPECT_EQ(sky_gs_block(0x02, 4 + 2), 9u);
    EXPECT_EQ(sky_gs_block(0x0A, 2), 16u);   // PSMCT16S: row 0 is 0 2 16 18
    EXPECT_EQ(sky_gs_block(0x30, 0), 0x18u);  // PSMZ32
    EXPECT_EQ(sky_gs_block(0x1B, 7), 7u);     // a format without an arrangement
}

TEST_F(SkyCreateTest, LayoutOf256SquareCT32) {
    Layout l = layout(256, 256, 0, 5);
    EXPECT_EQ(std::vector<u64>(l.tbp, l.tbp + 5), (std::vector<u64>{0, 1024, 1280, 1344, 1360}));
    EXPECT_EQ(std::vector<u64>(l.tbw, l.tbw + 5), (std::vector<u64>{4, 2, 1, 1, 1}));
    EXPECT_EQ(std::vector<u32>(l.off, l.off + 5), (std::vector<u32>{0, 0, 0, 64u << 16, 64u << 16 | 32}));
    EXPECT_EQ(l.tbp[5], 0xEEEEEEEEEEEEEEEEull);  // only the counted levels are written
    EXPECT_EQ(l.total, (1344 + 32) * 64);
    EXPECT_EQ(l.pal, 0);
    l = layout(256, 256, 0, 1);
    EXPECT_EQ(l.tbp[0], 0u);
    EXPECT_EQ(l.off[0], 0u);
    EXPECT_EQ(l.total, 32 * 2048);
}

TEST_F(SkyCreateTest, LayoutOfNarrowAndShallowLevels) {
    // 32 x 128: both smaller levels go to the right, leaving strips below.
    Layout l = layout(32, 128, 0, 7);
    EXPECT_EQ(std::vector<u64>(l.tbp, l.tbp + 3), (std::vector<u64>{0, 16, 20}));
    EXPECT_EQ(std::vector<u32>(l.off, l.off + 3), (std::vector<u32>{0, 32, 48}));
    EXPECT_EQ(l.total, 8192);
    // 512 x 16: level 1 goes below level 0 inside the eight-column window.
    l = layout(512, 16, 0, 7);
    EXPECT_EQ(l.tbp[1], 128u);
    EXPECT_EQ(l.tbw[1], 8u);
    EXPECT_EQ(l.off[1], 16u << 16);
}

TEST_F(SkyCreateTest, LayoutPaletteBlocks) {
    struct Case {
        s32 w, h;
        u32 psm;
        s32 pal, total;
    };
    const Case cases[] = {
        {128, 64, 0x13, 32, 2048},  // fills its page: the palette follows it
        {64, 64, 0x13, 28, 2048},   // the bottom-right 2 x 2 blocks of the page
        {64, 64, 0x14, 31, 2048},   // the last block of the page
        {200, 64, 0x13, 60, 4096},  // two pages across: page order, then numbering
    };
    for (const Case& k : cases) {
        Layout l = layout(k.w, k.h, k.psm, 1);
        EXPECT_EQ(l.pal, k.pal) << k.w << "x" << k.h;
        EXPECT_EQ(l.total, k.total) << k.w << "x" << k.h;
    }
}

TEST_F(SkyCreateTest, FormatCheck) {
    struct Case {
        u32 flags;
        s32 depth;
        s32 error;  // 0: accepted
        s32 want_depth;
        u8 want_format;
    };
    const s32 C = (s32)0x8000000Cu, D = (s32)0x8000000Du;
    const Case cases[] = {
        {4, 12, C, 0, 0},          {4, 0, 0, 16, 0x01},       {4, 4, 0, 4, 0x41},
        {4, 8, 0, 8, 0x21},        {4, 24, 0, 24, 0x06},      {4, 32, 0, 32, 0x05},
        {0x2504, 8, 0, 8, 0x25},   {0x2504, 4, C, 0, 0},      {0x6104, 0, D, 0, 0},
        {0x2604, 0, D, 0, 0},      {0x0704, 0, D, 0, 0},      {0x0504, 16, C, 0, 0},
        {0x9500, 0, D, 0, 0},      {0x2000, 0, D, 0, 0},      {0x0500, 0, 0, 32, 0x05},
        {0x2105, 0, D, 0, 0},      {0x8105, 16, 0, 16, 0x81}, {2, 0, 0, 32, 0x05},
        {2, 16, C, 0, 0},          {0x0102, 32, D, 0, 0},     {0x8002, 0, D, 0, 0},
        {1, 16, C, 0, 0},          {0x0701, 0, D, 0, 0},      {0x0901, 0, 0, 32, 0x09},
    };
    for (const Case& k : cases) {
        R::depth.set(c, RAS, k.depth);
        errors.clear();
        u32 ok = call<u32>(c, 0, _rwSkyRasterCheckFormat, 0, RAS, k.flags);
        SCOPED_TRACE(testing::Message() << std::hex << "flags " << k.flags << " depth " << std::dec << k.depth);
        EXPECT_EQ(R::cType.get(c, RAS), k.flags & 7);
        if (k.error) {
            EXPECT_EQ(ok, 0u);
            EXPECT_EQ(codes(), std::vector<s32>{k.error});
        } else {
            EXPECT_EQ(ok, 1u);
            EXPECT_TRUE(errors.empty());
            EXPECT_EQ(R::depth.get(c, RAS), k.want_depth);
            EXPECT_EQ(R::cFormat.get(c, RAS), k.want_format);
        }
    }
    for (u32 type : {3u, 6u, 7u}) {
        errors.clear();
        EXPECT_EQ(call<u32>(c, 0, _rwSkyRasterCheckFormat, 0, RAS, type), 0u);
        EXPECT_TRUE(errors.empty());
    }
}

TEST_F(SkyCreateTest, PackedTexture) {
    ASSERT_EQ(create(256, 256, 32, 0x0504), 1u);
    EXPECT_EQ(X::tex0Low.get(c, ext()), 4u << 14 | 8u << 26);
    EXPECT_EQ(X::tex0High.get(c, ext()), 2u | 4u);
    EXPECT_EQ(X::mipmapKL.get(c, ext()), 0x0FC0);
    EXPECT_EQ(X::needsUpload.get(c, ext()), 1);
    EXPECT_EQ(X::uploadFlags.get(c, ext()), 1);
    EXPECT_EQ(X::gsWords.get(c, ext()), 65536u);
    EXPECT_EQ(X::texelBytes.get(c, ext()), 80u + 262144u);
    EXPECT_EQ(X::paletteBytes.get(c, ext()), 0u);
    EXPECT_EQ(words(ext() + 24, 4), (std::vector<u32>{0x4000, 0x400004, 0x4000, 0x400004}));
    EXPECT_EQ(ld<s32>(c, RAS + 24), 1024);
    EXPECT_EQ(ld<s32>(c, RAS + 48), 1024);
    u32 b = block();
    EXPECT_EQ(words(b, 3), (std::vector<u32>{1, (b + 16 + 64 + 127) & ~127u, 1}));
    EXPECT_EQ(R::cpPixels.get(c, RAS), data() + 80);
    // The entry: CNT + DIRECT 2, A+D tag, BITBLTBUF, REF of the level.
    EXPECT_EQ(words(b + 16, 4), (std::vector<u32>{0x10000002, 0, 0, 0x50000002}));
    EXPECT_EQ(ld<u64>(c, b + 48), 4ull << 16 | 4ull << 48);
    EXPECT_EQ(ld<u64>(c, b + 56), 0x50u);
    EXPECT_EQ(words(b + 64, 4), (std::vector<u32>{0x30000000u | 16389, data(), 0, 0x50000000u | 16389}));
    // The level header.
    u32 h = data();
    EXPECT_EQ(ld<u64>(c, h), 0x1000000000000003ull);
    EXPECT_EQ(ld<u64>(c, h + 16), 0u);
    EXPECT_EQ(ld<u64>(c, h + 32), 256ull | 256ull << 32);
    EXPECT_EQ(ld<u64>(c, h + 40), 0x52u);
    EXPECT_EQ(ld<u64>(c, h + 64), 0x0800000000000000ull | 16384);
    EXPECT_TRUE(calls_to(addr_of::skyPrepareUploadRaster).empty());
    EXPECT_EQ(ld<u32>(c, ext()), 0u);
}

TEST_F(SkyCreateTest, MipmappedTextureSharesWindows) {
    skyMaxMipLevels.set(c, 5);
    ASSERT_EQ(create(256, 256, 32, 0x8504), 1u);
    EXPECT_EQ(X::tex1Low.get(c, ext()), 4 << 2);
    u64 m1 = 1024ull | 2ull << 14 | 1280ull << 20 | 1ull << 34 | 1344ull << 40 | 1ull << 54;
    u64 m2 = 1360ull | 1ull << 14 | 1ull << 34 | 1ull << 54;  // level 4, then two unused levels of TBW 1
    EXPECT_EQ(X::miptbp1Low.get(c, ext()), (u32)m1);
    EXPECT_EQ(X::miptbp1High.get(c, ext()), (u32)(m1 >> 32));
    EXPECT_EQ(X::miptbp2Low.get(c, ext()), (u32)m2);
    EXPECT_EQ(X::miptbp2High.get(c, ext()), (u32)(m2 >> 32));
    EXPECT_EQ(X::gsWords.get(c, ext()), 88064u);
    const u32 nloop[5] = {16384, 4096, 1024, 256, 64};
    EXPECT_EQ(X::texelBytes.get(c, ext()), 5 * 80 + 16 * (16384u + 4096 + 1024 + 256 + 64));
    u32 b = block();
    EXPECT_EQ(ld<u32>(c, b), 3u);  // levels 3 and 4 ride in level 2's transfer
    EXPECT_EQ(ld<u32>(c, b + 16 + 2 * 64 + 48), 0x30000000u | (1029 + 261 + 69));
    EXPECT_EQ(ld<u32>(c, b + 16 + 2 * 64 + 60), 0x50000000u | (1029 + 261 + 69));
    EXPECT_EQ(ld<u64>(c, b + 16 + 64 + 32), 2ull << 16 | 1024ull << 32 | 2ull << 48);  // level 1's BITBLTBUF
    u32 h = data();
    for (int n = 0; n < 3; n++) h += 80 + 16 * nloop[n];
    EXPECT_EQ(ld<u64>(c, h + 16), 64ull << 48);  // level 3 at y 64 of the window
    h += 80 + 16 * nloop[3];
    EXPECT_EQ(ld<u64>(c, h + 16), 64ull << 48 | 32ull << 32);
    EXPECT_EQ(ld<u64>(c, h + 32), 16ull | 16ull << 32);
}

TEST_F(SkyCreateTest, MipLevelCounts) {
    struct Case {
        s32 w, h, max;
        u8 levels;
        u32 entries;
    };
    // Small levels share level 0's window. 4 x 4 counts its own levels down
    // to 1 x 1; the layout counts one, so the extra levels have transfers
    // of their own.
    const Case cases[] = {{32, 32, 7, 3, 1}, {32, 32, 2, 2, 1}, {16, 16, 7, 2, 1}, {8, 8, 7, 1, 1}, {4, 4, 7, 3, 3}};
    for (const Case& k : cases) {
        skyMaxMipLevels.set(c, k.max);
        ASSERT_EQ(create(k.w, k.h, 32, 0x8504), 1u);
        EXPECT_EQ(X::tex1Low.get(c, ext()) >> 2, k.levels - 1) << k.w << " max " << k.max;
        EXPECT_EQ(ld<u32>(c, block()), k.entries) << k.w << " max " << k.max;
    }
    // 1 x 1 in PSMCT32 still moves 2 x 1 pixels: 16 bytes of data.
    u32 h = data() + 80 + 64 + 80 + 16;
    EXPECT_EQ(ld<u64>(c, h + 32), 2ull | 1ull << 32);
    EXPECT_EQ(ld<u64>(c, h + 64), 0x0800000000000001ull);
}

TEST_F(SkyCreateTest, PalettisedTextures) {
    // 4-bit 64 x 64 leaves room in its page: the palette takes its last four blocks.
    ASSERT_EQ(create(64, 64, 4, 0x4504), 1u);
    EXPECT_EQ(X::paletteOffset.get(c, ext()), 28u);
    EXPECT_EQ(X::gsWords.get(c, ext()), 2048u);
    EXPECT_EQ(X::tex0Low.get(c, ext()) >> 20 & 0x3F, 0x14u);
    EXPECT_EQ(X::tex0High.get(c, ext()), 1u | 0x20000004u);
    EXPECT_EQ(X::uploadFlags.get(c, ext()), 1 | 4);
    EXPECT_EQ(X::paletteBytes.get(c, ext()), 8u * 3 * 4 + 80);  // 16 entries sent as 8 x 3
    u32 b = block(), texel = X::texelBytes.get(c, ext());
    EXPECT_EQ(R::palette.get(c, RAS), data() + ((texel + 127) & ~127u) + 80);
    EXPECT_EQ(ld<u32>(c, b), 2u);
    EXPECT_EQ(ld<u64>(c, b + 16 + 64 + 32), 1ull << 16 | 28ull << 32 | 1ull << 48);  // CLUT in PSMCT32
    EXPECT_EQ(ld<u32>(c, b + 16 + 64 + 48), 0x30000000u | (6 + 5));
    EXPECT_EQ(ld<u32>(c, b + 16 + 64 + 52), R::palette.get(c, RAS) - 80);
    EXPECT_EQ(ld<u64>(c, R::palette.get(c, RAS) - 80 + 32), 8ull | 3ull << 32);
    // The level goes as PSMCT16 at half the size.
    EXPECT_EQ(ld<u64>(c, data() + 32), 32ull | 32ull << 32);
    EXPECT_EQ(ld<u64>(c, b + 48), 1ull << 16 | 2ull << 24 | 1ull << 48 | 2ull << 56);

    // 4-bit 128 x 128 fills its page: the palette gets a page of its own.
    ASSERT_EQ(create(128, 128, 4, 0x4104), 1u);
    EXPECT_EQ(X::paletteOffset.get(c, ext()), 32u);
    EXPECT_EQ(X::gsWords.get(c, ext()), 4096u);
    EXPECT_EQ(X::paletteBytes.get(c, ext()), 8u * 3 * 2 + 80);
    EXPECT_EQ(X::tex0High.get(c, ext()), 1u | 0x20000004u | 0xAu << 19);
}

TEST_F(SkyCreateTest, EightBitPaletteRidesInTheLastTransfer) {
    ASSERT_EQ(create(128, 64, 8, 0x2504), 1u);
    EXPECT_EQ(X::paletteOffset.get(c, ext()), 32u);
    EXPECT_EQ(X::gsWords.get(c, ext()), 4096u);
    EXPECT_EQ(X::uploadFlags.get(c, ext()), 1 | 2);
    u32 b = block(), nloop = 128 * 64 / 16, pal_nloop = 16 * 16 * 4 / 16;
    EXPECT_EQ(words(b, 3), (std::vector<u32>{1, data(), 2}));
    u32 palette = data() + 80 + 16 * nloop + 80;
    EXPECT_EQ(R::palette.get(c, RAS), palette);
    EXPECT_EQ(ld<u64>(c, palette - 80 + 16), (u64)(4u << 19) << 32);  // DSAY 32 in the PSMCT32 window
    EXPECT_EQ(ld<u32>(c, b + 16 + 48), 0x30000000u | (nloop + 5 + pal_nloop + 5));
    EXPECT_EQ(ld<u64>(c, b + 16 + 64 + 32), ld<u64>(c, b + 16 + 32));  // BITBLTBUF copied
    EXPECT_EQ(ld<u64>(c, data() + 32), 64ull | 32ull << 32);

    // Palette uploaded on its own (raster flag 0x40): its entry stays active, ends with CNT.
    ASSERT_EQ(create(128, 64, 8, 0x2544), 1u);
    b = block();
    EXPECT_EQ(ld<u32>(c, b), 2u);
    EXPECT_EQ(ld<u32>(c, b + 16 + 48), 0x30000000u | (nloop + 5));
    EXPECT_EQ(ld<u32>(c, b + 16 + 64 + 48), 0x10000000u | (pal_nloop + 5));
}

TEST_F(SkyCreateTest, PlainBuffers) {
    // 1024 x 512 x 8 bits is more than one IMAGE transfer carries.
    allocs.clear();
    ASSERT_EQ(create(1024, 512, 8, 0x2504), 1u);
    EXPECT_EQ(allocs, std::vector<u32>{524288 + 1024});
    EXPECT_EQ(X::uploadFlags.get(c, ext()), 2);
    EXPECT_EQ(R::palette.get(c, RAS), R::cpPixels.get(c, RAS) + 524288);
    EXPECT_EQ(block(), R::cpPixels.get(c, RAS));
    ASSERT_EQ(calls_to(addr_of::skyPrepareUploadRaster).size(), 1u);
    EXPECT_EQ((u32)calls_to(addr_of::skyPrepareUploadRaster)[0].a[0], RAS);
    // An old-stream texture gets a plain buffer, and its 16-entry palette 16 entries.
    skyRasterPlainUpload.set(c, 1);
    allocs.clear();
    ASSERT_EQ(create(32, 32, 4, 0x4144), 1u);
    EXPECT_EQ(allocs, std::vector<u32>{512 + 32});
    EXPECT_EQ(R::cFlags.get(c, RAS), 0u);  // no separate palette upload
    skyRasterPlainUpload.set(c, 0);
    // No pixel memory.
    allocs.clear();
    ASSERT_EQ(create(64, 64, 32, 0x0584), 1u);
    EXPECT_TRUE(allocs.empty());
    EXPECT_EQ(R::cpPixels.get(c, RAS), 0u);
    EXPECT_EQ(ld<s32>(c, RAS + 24), 0);
    // 96 x 40 rounds its logs up.
    ASSERT_EQ(create(96, 40, 32, 0x0504), 1u);
    EXPECT_EQ(X::tex0Low.get(c, ext()), 2u << 30 | 1u << 14 | 7u << 26);
    EXPECT_EQ(X::tex0High.get(c, ext()), 1u | 4u);
}

TEST_F(SkyCreateTest, BufferTypes) {
    // Normal: a plain buffer of its own.
    allocs.clear();
    ASSERT_EQ(create(100, 10, 16, 0x0100), 1u);
    EXPECT_EQ(allocs, std::vector<u32>{2000});
    EXPECT_EQ(X::gsWords.get(c, ext()), 2u * 2048);
    EXPECT_EQ(ld<s32>(c, RAS + 48), 200);
    // Camera: no memory, the frame buffer's pitch.
    ASSERT_EQ(create(640, 448, 0, 2), 1u);
    EXPECT_EQ(R::cFlags.get(c, RAS), 0x80);
    EXPECT_EQ(ld<s32>(c, RAS + 24), 2560);
    ASSERT_EQ(create(720, 480, 0, 2), 0u);
    EXPECT_EQ(codes(), std::vector<s32>{(s32)0x80000010u});
    skyFrameBufferRasterCreate.set(c, 1);
    EXPECT_EQ(create(720, 480, 0, 2), 1u);
    skyFrameBufferRasterCreate.set(c, 0);
    // Z buffer: compared in 64-pixel columns times rows.
    EXPECT_EQ(create(704, 400, 0, 1), 1u);  // 11 x 400 <= 10 x 448
    EXPECT_EQ(create(704, 448, 0, 1), 0u);
    EXPECT_EQ(codes(), std::vector<s32>{(s32)0x80000010u});
    // Camera texture: no palette, no larger than the mode.
    EXPECT_EQ(create(64, 64, 32, 0x0505), 1u);
    EXPECT_EQ(X::needsUpload.get(c, ext()), 1);
    EXPECT_EQ(create(64, 64, 0, 0x0505 | 0x2000), 0u);
    EXPECT_EQ(create(1024, 448, 32, 0x0505), 0u);
    EXPECT_EQ(codes(), std::vector<s32>{(s32)0x8000000Du});
    // Type 3 refuses without an error; empty rasters succeed without memory.
    EXPECT_EQ(create(64, 64, 0, 3), 0u);
    EXPECT_TRUE(errors.empty());
    allocs.clear();
    ASSERT_EQ(create(0, 64, 32, 0x0504), 1u);
    EXPECT_EQ(R::cFlags.get(c, RAS), 0x80);
    EXPECT_TRUE(allocs.empty());
}

TEST_F(SkyCreateTest, OutOfMemory) {
    alloc_budget = 0;
    EXPECT_EQ(create(64, 64, 32, 0x0504), 0u);
    u32 size_apart = 16 + 64 + 112 + ((80 + 16384 + 127) & ~127u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], (std::pair<s32, u32>{(s32)0x80000013u, size_apart}));
    EXPECT_EQ(create(16, 16, 16, 0x0100), 0u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], (std::pair<s32, u32>{(s32)0x80000013u, 512u}));
}

}  // namespace

// Pixel conversions between images and raster levels, the box averages,
// the alpha-type and nearest-colour queries, and palette matching and
// release of the quantiser.
#include <SDL3/SDL.h>

#include "support/game/main/rw/rw_fixture.h"
#include "game/main/rw/raster/rwraster.h"

namespace {

// Every pixel test works on one image header in guest memory, with fixed places for its pixels,
// its palette and the raster words. The functions under test are called by guest address, so a
// test fills PIX and PAL, describes them with image(), makes the call and reads DST back, or the
// other way round for the unpackers.
class PixelTest : public RwEngineFixture {
protected:
    // The four regions lie 0x1000 bytes apart, so an image may use at most 4096 bytes of pixels
    // before it runs into PAL.
    static constexpr u32 IMG = 0x00A60000, PIX = 0x00A61000, PAL = 0x00A62000, DST = 0x00A63000;
    void SetUp() override {
        RwEngineFixture::SetUp();
        // The game's table of box averages by depth - 1.
        for (u32 d = 1; d <= 32; d++)
            wr32(c, rwRGBAFromImageTable + 4 * (d - 1),
                 d == 32 ? addr_of::_rwRGBAFromImage32 : addr_of::_rwRGBAFromImage8);
    }
    // Rewrites only the header, so pixels and palette survive a change of size or depth. A stride
    // of 0 asks for the tight one: 4 bytes a pixel at depth 32, otherwise one byte a pixel, and
    // that includes depth 4.
    void image(s32 w, s32 h, s32 d, s32 stride = 0) {
        if (stride == 0) stride = d == 32 ? 4 * w : w;
        put_words(IMG, {0, (u32)w, (u32)h, (u32)d, (u32)stride, PIX, PAL});
    }
};

// The SDL format is the independent reference for the packer beside it, and bytes tells how much
// of the destination word a single pixel covers.
struct FormatCase {
    u32 plain, mip, unpack;
    SDL_PixelFormat sdl;
    u32 bytes;
};
const FormatCase formats[] = {
    {addr_of::_rwRasterSetFromImage8888, addr_of::_rwMipmapRasterSetFromImage8888, addr_of::_rwImageSetFromRaster8888,
     SDL_PIXELFORMAT_ARGB8888, 4},
    {addr_of::_rwRasterSetFromImage4444, addr_of::_rwMipmapRasterSetFromImage4444, addr_of::_rwImageSetFromRaster4444,
     SDL_PIXELFORMAT_ARGB4444, 2},
    {addr_of::_rwRasterSetFromImage1555, addr_of::_rwMipmapRasterSetFromImage1555, addr_of::_rwImageSetFromRaster1555,
     SDL_PIXELFORMAT_ARGB1555, 2},
    {addr_of::_rwRasterSetFromImage565, addr_of::_rwMipmapRasterSetFromImage565, addr_of::_rwImageSetFromRaster565,
     SDL_PIXELFORMAT_RGB565, 2},
};

TEST_F(PixelTest, PackersAgreeWithTheHostLibrary) {
    // The host library reduces channels by truncation: 0x1F -> red field 1 in 4444.
    const SDL_PixelFormatDetails* d4444 = SDL_GetPixelFormatDetails(SDL_PIXELFORMAT_ARGB4444);
    ASSERT_NE(d4444, nullptr);
    // A guard on the reference itself: 0x1F >> 4 is 1, which lands in bits 8 to 11 as 0x100.
    // Rounding would give 2, and every comparison below would then be against the wrong rule.
    ASSERT_EQ(SDL_MapRGBA(d4444, nullptr, 0x1F, 0, 0, 0), 0x100u);
    // The values sit at the edges of the fields. Alpha 127 and 128 fall on either side of the
    // single 1555 alpha bit, and 8, 4, 1 leaves just the lowest red and green bits in 565: 1 << 11
    // | 1 << 5 = 0x0820.
    const u8 samples[][4] = {{0, 0, 0, 0},       {255, 255, 255, 255}, {0x1F, 0x80, 0x7F, 127},
                             {0x12, 0x34, 0x56, 128}, {250, 3, 9, 200},  {8, 4, 1, 15}};
    for (const FormatCase& f : formats) {
        const SDL_PixelFormatDetails* det = SDL_GetPixelFormatDetails(f.sdl);
        for (auto& s : samples) {
            image(1, 1, 32);
            for (u32 k = 0; k < 4; k++) wr8(c, PIX + k, s[k]);
            // The filler matters most for the all-zero sample, where a packer that wrote nothing
            // could otherwise pass on a zero already there.
            wr32(c, DST, 0xEEEEEEEE);
            ASSERT_EQ(call<u32>(c, 0, f.plain, DST, 4, IMG), 1u);
            // A 2-byte format fills only the low half of the word, and the upper half still holds
            // the filler.
            u32 got = f.bytes == 4 ? rd32(c, DST) : rd16(c, DST);
            u32 want = SDL_MapRGBA(det, nullptr, s[0], s[1], s[2], s[3]);
            EXPECT_EQ(got, want) << std::hex << f.plain << " " << (int)s[0] << "," << (int)s[1] << "," << (int)s[2]
                                 << "," << (int)s[3];
        }
    }
    // 888 keeps 0xFF on top whatever the alpha.
    image(1, 1, 32);
    // The bytes are 0x10, 0x20, 0x30 and 0x40, so an alpha of 0x40 that leaked through would show
    // in the top byte.
    for (u32 k = 0; k < 4; k++) wr8(c, PIX + k, (u8)(0x10 * (k + 1)));
    call(c, 0, addr_of::_rwRasterSetFromImage888, DST, 4, IMG);
    EXPECT_EQ(rd32(c, DST), 0xFF102030u);
    // Depths 16 and 24 refuse and write nothing; width 0 succeeds.
    wr32(c, DST, 0x12345678);
    for (s32 d : {16, 24}) {
        image(1, 1, d);
        EXPECT_EQ(call<u32>(c, 0, addr_of::_rwRasterSetFromImage8888, DST, 4, IMG), 0u);
    }
    EXPECT_EQ(rd32(c, DST), 0x12345678u);
    // DST still holds the marker from the refused depths, so the same word shows that an empty
    // image reports success without writing a pixel.
    image(0, 4, 32);
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rwRasterSetFromImage8888, DST, 4, IMG), 1u);
    EXPECT_EQ(rd32(c, DST), 0x12345678u);
}

TEST_F(PixelTest, PalettisedSourcesAndMipmapBoxes) {
    // Depth 4 reads like depth 8: the whole index byte picks the entry.
    for (u32 i = 0; i < 16; i++) wr32(c, PAL + 4 * i, 0x01020304u * i);
    for (u32 i = 0; i < 16; i++) wr8(c, PIX + i, (u8)i);
    // Indexed by d / 8, so depth 4 collects into out[0] and depth 8 into out[1].
    std::vector<u32> out[2];
    for (s32 d : {4, 8}) {
        // The default stride is 16 at both depths, which makes the depth field the only difference
        // between the two runs.
        image(16, 1, d);
        call(c, 0, addr_of::_rwRasterSetFromImage8888, DST, 64, IMG);
        for (u32 i = 0; i < 16; i++) out[d / 8].push_back(rd32(c, DST + 4 * i));
    }
    EXPECT_EQ(out[0], out[1]);
    // Level 1, 1555: alpha 0, 255, 255, 255 averages to 191 (bit set);
    // 0, 0, 255, 255 to 127 (bit clear).
    image(4, 2, 32);
    // Row 0: pixels 0..3; row 1: pixels 4..7. Box 0 is (0,1,4,5), box 1 (2,3,6,7).
    const u8 box_alpha[8] = {0, 255, 0, 0, 255, 255, 255, 255};
    // Red is 16 * i so that a box average reveals which pixels went into it; green and blue stay
    // 0.
    for (u32 i = 0; i < 8; i++) {
        wr8(c, PIX + 4 * i, (u8)(16 * i)), wr8(c, PIX + 4 * i + 1, 0), wr8(c, PIX + 4 * i + 2, 0);
        wr8(c, PIX + 4 * i + 3, box_alpha[i]);
    }
    // The last argument is the level. At level 1 each 2 x 2 box becomes one pixel, so the 4 x 2
    // image gives two 16-bit pixels, exactly the stride of 4 bytes.
    ASSERT_EQ(call<u32>(c, 0, addr_of::_rwMipmapRasterSetFromImage1555, DST, 4, IMG, 1), 1u);
    EXPECT_EQ(rd16(c, DST) >> 15, 1u);      // 0 + 255 + 255 + 255 -> 191
    EXPECT_EQ(rd16(c, DST + 2) >> 15, 0u);  // 0 + 0 + 255 + 255 -> 127
    // Box 1 averages the red of pixels 2, 3, 6, 7: (32 + 48 + 96 + 112) / 4 = 72.
    EXPECT_EQ(rd16(c, DST + 2) >> 10 & 31, 72u >> 3);
    // 8888 at level 0 writes what the plain packer writes.
    call(c, 0, addr_of::_rwMipmapRasterSetFromImage8888, DST, 16, IMG, 0);
    // Pixel 1 is compared because its red of 16 and alpha of 255 are not zero, whereas pixel 0 is
    // zero throughout.
    u32 mip0 = rd32(c, DST + 4);
    call(c, 0, addr_of::_rwRasterSetFromImage8888, DST, 16, IMG);
    EXPECT_EQ(rd32(c, DST + 4), mip0);
    // Five wide at level 1: two pixels per row; narrower than the box: none.
    image(5, 2, 32);
    // 5 / 2 gives two whole boxes, which fill bytes 0 to 7. The marker stands where a third pixel,
    // made from the odd column, would go.
    wr32(c, DST + 8, 0xABABABAB);
    call(c, 0, addr_of::_rwMipmapRasterSetFromImage8888, DST, 64, IMG, 1);
    EXPECT_EQ(rd32(c, DST + 8), 0xABABABABu);
    image(1, 1, 32);
    // A 1 x 1 image holds no whole 2 x 2 box, yet the call still reports success, as it does for
    // width 0.
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rwMipmapRasterSetFromImage8888, DST + 8, 64, IMG, 1), 1u);
    EXPECT_EQ(rd32(c, DST + 8), 0xABABABABu);
}

TEST_F(PixelTest, Unpackers) {
    // The rgba bytes are in image order, while the word has alpha or the unused bits on top.
    struct Case {
        u32 fn, word;
        u8 rgba[4];
    };
    // Fields are shifted up and not replicated: nibble 2 becomes 0x20 rather than 0x22, 31 becomes
    // 31 << 3 = 248, and a 6-bit green of 63 becomes 252. The 1555 alpha bit widens to 0 or 255,
    // and formats without alpha give 255.
    const Case cases[] = {
        {addr_of::_rwImageSetFromRaster8888, 0x80402010, {0x40, 0x20, 0x10, 0x80}},
        {addr_of::_rwImageSetFromRaster888, 0x00FF8040, {0xFF, 0x80, 0x40, 255}},
        {addr_of::_rwImageSetFromRaster4444, 0x1234, {0x20, 0x30, 0x40, 0x10}},
        {addr_of::_rwImageSetFromRaster1555, 0x8000, {0, 0, 0, 255}},
        {addr_of::_rwImageSetFromRaster1555, 0x7FFF, {248, 248, 248, 0}},
        {addr_of::_rwImageSetFromRaster565, 0xFFFF, {248, 252, 248, 255}},
    };
    for (const Case& k : cases) {
        image(1, 1, 32);
        // Here DST plays the raster and PIX receives the result.
        wr32(c, DST, k.word);
        EXPECT_EQ(call<u32>(c, 0, k.fn, IMG, DST, 4), IMG);
        for (u32 ch = 0; ch < 4; ch++) EXPECT_EQ(rd8(c, PIX + ch), k.rgba[ch]) << std::hex << k.fn << " " << k.word;
    }
    // Round trip: the dropped bits come back 0.
    image(1, 1, 32);
    // Red and blue lose three bits and green two: 0x13 & 0xF8 = 0x10, 0x57 & 0xFC = 0x54, 0x9B &
    // 0xF8 = 0x98. The alpha of 0x44 has no field in 565 and comes back as 255.
    wr8(c, PIX, 0x13), wr8(c, PIX + 1, 0x57), wr8(c, PIX + 2, 0x9B), wr8(c, PIX + 3, 0x44);
    call(c, 0, addr_of::_rwRasterSetFromImage565, DST, 4, IMG);
    call(c, 0, addr_of::_rwImageSetFromRaster565, IMG, DST, 4);
    EXPECT_EQ(rd32(c, PIX), 0xFF985410u);  // 0x10, 0x54, 0x98, 255
}

TEST_F(PixelTest, AlphaTypeAndNearestColour) {
    struct Case {
        s32 depth;
        std::vector<u8> alphas;
        s32 want;
    };
    // The answers are 1 for opaque, 2 for alphas near either end and 3 for anything between. The
    // opaque limit depends on the depth: at 32 bits 254 already gives 3, while a palette entry of
    // 245 still counts as opaque. Depth 24 gives 1 without regard to the alpha of 100 in the
    // palette.
    const Case cases[] = {
        {32, {255, 255, 255}, 1}, {32, {255, 254, 255}, 3}, {32, {255, 15, 255}, 2}, {32, {0, 128}, 3},
        {32, {245}, 3},           {8, {245, 250}, 1},       {8, {10, 245}, 2},       {4, {100}, 3},
        {24, {100}, 1},
    };
    for (const Case& k : cases) {
        image((s32)k.alphas.size(), 1, k.depth);
        // Palettised cases give pixel i the index i, so the alphas listed are exactly those of the
        // entries in use.
        for (u32 i = 0; i < k.alphas.size(); i++) {
            if (k.depth == 32) wr32(c, PIX + 4 * i, (u32)k.alphas[i] << 24);
            else wr8(c, PIX + i, (u8)i), wr32(c, PAL + 4 * i, (u32)k.alphas[i] << 24);
        }
        // Its alpha of 64 would turn the 1 expected for 245 and 250 into a 3 if the search walked
        // the whole palette instead of the pixels.
        wr32(c, PAL + 4 * 200, 0x40000000);  // a translucent entry no pixel uses
        EXPECT_EQ(call<s32>(c, 0, _rwImageFindAlphaType, IMG), k.want) << k.depth;
    }
    // Writes the palette and the colour afresh and returns the index chosen.
    auto nearest = [&](std::vector<u32> pal, u32 colour) {
        for (size_t i = 0; i < pal.size(); i++) wr32(c, PAL + 4 * (u32)i, pal[i]);
        wr32(c, DST, colour);
        return call<s32>(c, 0, _rwImageFindNearestPaletteColor, PAL, DST, (s32)pal.size());
    };
    // (r, g, b, a) little-endian: r in the low byte.
    EXPECT_EQ(nearest({0xFF656565, 0xFF000000}, 0xFF646464), 0);
    // Alpha counts in the distance: entry 0 is off by 10 in alpha alone, entry 1 by 7 in red
    // alone, and the smaller difference wins. The checks after it show that the first of two equal
    // entries is taken and that an empty palette gives 0.
    EXPECT_EQ(nearest({0x0A000000, 0x00000007}, 0x00000000), 1);
    EXPECT_EQ(nearest({0x11223344, 0x11223344}, 0x11223344), 0);
    EXPECT_EQ(nearest({0x11223344}, 0x99999999), 0);
    EXPECT_EQ(nearest({}, 0x99999999), 0);
}

// Adds a quantiser at Q whose tree outlives quantise(), since matching walks it. A test sets the
// depth, fills the image, quantises, matches and then terminates Q.
class MatchTest : public PixelTest {
protected:
    static constexpr u32 Q = 0x00A40000, SRC = 0x00A64000;
    void SetUp() override {
        PixelTest::SetUp();
        open_frames();
    }
    void depth(s32 d) { call(c, 0, RwPalQuantSetMaxDepth, (u32)d); }
    // A quantiser of the image's colours resolved to n.
    void quantise(s32 n) {
        // The order is fixed: the tree must exist before colours go in, and the palette can be
        // resolved only once they are all in. It is written at PAL + 0x800, clear of a full
        // 256-entry image palette at PAL.
        ASSERT_EQ(call<u32>(c, 0, RwPalQuantInit, Q), 1u);
        call(c, 0, RwPalQuantAddImage, Q, IMG, 1.0f);
        call<s32>(c, 0, RwPalQuantResolvePalette, PAL + 0x800, n, Q);
    }
};

TEST_F(MatchTest, MatchesIntoBytesAndPackedNibbles) {
    depth(4);
    image(3, 1, 32);
    // Three colours far apart and room for 16 entries, so each keeps an entry of its own and comes
    // back exact.
    const u32 cols[3] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000};
    for (u32 i = 0; i < 3; i++) wr32(c, PIX + 4 * i, cols[i]);
    quantise(16);
    for (u32 i = 0; i < 4; i++) wr8(c, DST + i, 0xAA);
    // After the destination come its stride, its depth and the packing flag. The order of the
    // entries is not assumed: the indices found here serve as the reference for the packed run.
    call(c, 0, RwPalQuantMatchImage, DST, 4, 8, 0, Q, IMG);
    std::vector<u32> idx{rd8(c, DST), rd8(c, DST + 1), rd8(c, DST + 2)};
    EXPECT_NE(idx[0], idx[1]);
    EXPECT_NE(idx[1], idx[2]);
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(rd32(c, PAL + 0x800 + 4 * idx[i]), cols[i]);
    // Packed depth 4, width 3: two bytes, the second with only its low nibble set.
    for (u32 i = 0; i < 4; i++) wr8(c, DST + i, 0xAA);
    call(c, 0, RwPalQuantMatchImage, DST, 4, 4, 1, Q, IMG);
    // The first pixel goes into the low nibble and the second into the high one.
    EXPECT_EQ(rd8(c, DST), (u8)(idx[1] << 4 | idx[0]));
    // The 0xA on top is what is left of the filler, which shows that an odd last pixel keeps its
    // neighbour's nibble.
    EXPECT_EQ(rd8(c, DST + 1), (u8)(0xA0 | idx[2]));
    EXPECT_EQ(rd8(c, DST + 2), 0xAAu);
    // Depth-4 destination without packing: one byte per pixel.
    call(c, 0, RwPalQuantMatchImage, DST, 4, 4, 0, Q, IMG);
    EXPECT_EQ(rd8(c, DST + 2), idx[2]);
    // Sources of depth 16 and 24 leave the destination untouched.
    wr32(c, DST, 0x5A5A5A5A);
    for (s32 d : {16, 24}) {
        // Only the depth field changes; it has to go back to 32 before the next match can read the
        // pixels.
        RwImage::depth.set(c, IMG, d);
        call(c, 0, RwPalQuantMatchImage, DST, 4, 8, 0, Q, IMG);
    }
    EXPECT_EQ(rd32(c, DST), 0x5A5A5A5Au);
    // A colour that was never added finds no node: index 0.
    RwImage::depth.set(c, IMG, 32);
    wr32(c, PIX, 0x80808080);
    call(c, 0, RwPalQuantMatchImage, DST, 4, 8, 0, Q, IMG);
    // DST held 0x5A until now, so the 0 was written and not merely left there.
    EXPECT_EQ(rd8(c, DST), 0u);
    call(c, 0, RwPalQuantTerm, Q);
    EXPECT_EQ(RwPalQuant::root.get(c, Q), 0u);
}

TEST_F(MatchTest, DepthZeroGivesTheRootsIndex) {
    depth(0);
    image(2, 1, 32);
    wr32(c, PIX, 0xFF0000FF);
    wr32(c, PIX + 4, 0x00FF0000);
    quantise(4);
    // Byte 24 of a node holds its palette index. Planting 7 there proves that both pixels, though
    // different colours, stop at the root and take the value from it.
    wr8(c, RwPalQuant::root.get(c, Q) + 24, 7);
    call(c, 0, RwPalQuantMatchImage, DST, 4, 8, 0, Q, IMG);
    EXPECT_EQ(rd8(c, DST), 7u);
    EXPECT_EQ(rd8(c, DST + 1), 7u);
    call(c, 0, RwPalQuantTerm, Q);
}

TEST_F(MatchTest, TermReturnsEveryNode) {
    depth(8);
    image(16, 1, 32);
    // Sixteen distinct greys from 0 to 15 * 13 = 195, so no byte overflows into the next channel.
    for (u32 i = 0; i < 16; i++) wr32(c, PIX + 4 * i, 0x01010101u * (i * 13));
    // Count the nodes handed out and given back through the slots.
    int out = 0, back = 0;
    constexpr u32 A = 0x000F2A00, F = 0x000F2A10;
    // Both fakes forward to the real free-list functions, so the tree is built as usual and only
    // counted.
    fake(A, [&out](EeCtx* c) {
        out++;
        ret(c, call<u32>(c, 0, addr_of::_rwFreeListAllocReal, arg(c, 0), arg(c, 1)));
    });
    fake(F, [&back](EeCtx* c) {
        back++;
        call(c, 0, addr_of::_rwFreeListFreeReal, arg(c, 0), arg(c, 1));
        ret(c, arg(c, 0));
    });
    // The slots must be replaced before quantise(), or the first nodes would be missed and the two
    // counts could not agree.
    rwFreeListAllocFn.set(c, A);
    rwFreeListFreeFn.set(c, F);
    quantise(16);
    call(c, 0, RwPalQuantTerm, Q);
    // Sixteen colours need sixteen leaves and at least one node above them.
    EXPECT_GT(out, 16);
    EXPECT_EQ(back, out);
    EXPECT_EQ(RwPalQuant::root.get(c, Q), 0u);
}

}  // namespace

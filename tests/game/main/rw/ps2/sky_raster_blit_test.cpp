// Raster blits: refusals, bands of the GS method and their sprites, the
// CPU conversions of the six pairings in the three functions, palettes,
// 4-bit rows, scaled stepping, and a GS blit drawn by the software
// rasteriser end to end.
#include "support/game/main/rw/ps2/skytex_fixture.h"
#include "runtime/gs/gpu.h"
#include "runtime/gs/gs.h"

namespace {

using X = RwSkyRasterExt;
using R = ::RwRaster;
using Regs = std::vector<std::pair<u64, u32>>;

// Each test builds source rasters, sends them through blit() to one of the three render functions
// and looks at what comes out. With the type 2 context raster made here the result is a run of
// staged GS registers, which sprites() decodes. The derived CPU fixture swaps in a type 4 context
// and reads its pixels back instead. The two strip rasters stand in the shell slots that a GS blit
// points at one band of its source after another.
class SkyRasterBlitTest : public SkyTexFixture {
protected:
    static constexpr u32 POS = 0x00A00000;
    u32 ctx = 0, strip0 = 0, strip1 = 0;
    // Each entry is {x, y, width, height} within the source, in the order the bands were cut. Only
    // fake_strips() fills it.
    std::vector<std::vector<s32>> bands;  // the rectangles strips were pointed at
    void SetUp() override {
        SkyTexFixture::SetUp();
        open_dma();
        // The strips start without a size. Their numbers lie well away from those the tests use
        // for sources, so that no source takes a strip's place.
        strip0 = raster(60, 0, 0, 0, 0, 4);
        strip1 = raster(61, 0, 0, 0, 0, 4);
        skySubRasterShells.set(c, 0, strip0);
        skySubRasterShells.set(c, 1, strip1);
        skySubRasterShellIndex.set(c, 0);
        set_context(raster(50, 640, 448, 32, 0, 2));
    }
    void set_context(u32 r) {
        ctx = r;
        call(c, 0, _rwSkyRasterSetContext, 0, r, 0);
    }
    void fake_strips() {
        // Records the rectangle and hands back the strip unchanged, so a test sees how the source
        // was cut without a real sub-raster being made. The rectangle is copied here, during the
        // call, because its memory need not hold the same values later.
        fake(addr_of::RwRasterSubRaster, [this](EeCtx* c) {
            u32 rect = arg(c, 2);
            bands.push_back({ld<s32>(c, rect), ld<s32>(c, rect + 4), ld<s32>(c, rect + 8), ld<s32>(c, rect + 12)});
            ret(c, arg(c, 0));
        });
        // These three need no behaviour of their own. Faking them keeps the texture cache out of
        // the test and lets calls_to() show which strip each band used.
        for (u32 a :
             {addr_of::_rwSkyRasterExtRebuild, addr_of::RpSkyTexCacheReleaseRaster, addr_of::RpSkyTexCacheAccessRaster})
            fake(a);
    }
    // Writes {x, y, w, h} at POS and passes its address. The defaults of 0 serve the two unscaled
    // functions, which take their size from the source. A scaled call must give w and h.
    u32 blit(u32 fn, u32 src, s32 x, s32 y, s32 w = 0, s32 h = 0) {
        st<s32>(c, POS, x);
        st<s32>(c, POS + 4, y);
        st<s32>(c, POS + 8, w);
        st<s32>(c, POS + 12, h);
        return call<u32>(c, 0, fn, src, POS, 0);
    }
    // The sprites among the queued registers: {X0, Y0, X1, Y1, U1, V1, PRIM}.
    std::vector<std::vector<u32>> sprites(const Regs& regs) {
        std::vector<std::vector<u32>> out;
        for (size_t i = 0; i + 5 < regs.size(); i++) {
            // A sprite is six registers in a row that start with PRIM (address 0) and UV (address
            // 3). The corners are at offsets 2 and 5 and the second UV at offset 4. The register
            // at offset 3 is passed over.
            if (regs[i].second != 0 || regs[i + 1].second != 3) continue;
            u64 a = regs[i + 2].first, b = regs[i + 5].first, uv = regs[i + 4].first;
            // Corner coordinates carry four fraction bits, so the shifts by 4 and 20 leave whole
            // pixels and 38.5 would show as 38. UV is left in sixteenths of a texel, where 504
            // means 31.5.
            out.push_back({(u32)(a >> 4) & 0xFFF, (u32)(a >> 20) & 0xFFF, (u32)(b >> 4) & 0xFFF,
                           (u32)(b >> 20) & 0xFFF, (u32)uv & 0xFFFF, (u32)(uv >> 16) & 0xFFFF, (u32)regs[i].first});
        }
        return out;
    }
};

TEST_F(SkyRasterBlitTest, RefusalsAndNothingToDraw) {
    fake_strips();
    u32 src = raster(0, 32, 32, 32, 0x800);
    // The position is far off the context, where a drawable source would return 1. A result of 0
    // therefore shows that the flags are tested before the clipping.
    for (u8 flags : {2, 4}) {
        X::uploadFlags.set(c, ext(src), flags);
        EXPECT_EQ(blit(addr_of::_rwSkyRasterRender, src, 10000, 10000), 0u) << (int)flags;
    }
    X::uploadFlags.set(c, ext(src), 0);
    u32 from = mark();
    EXPECT_EQ(blit(addr_of::_rwSkyRasterRender, src, 700, 0), 1u);  // wholly outside
    EXPECT_TRUE(staged_regs(from).empty());
    EXPECT_EQ(X::dmaRefPending.get(c, ext(src)), 0u);
    // For the raster type the order is the other way round. At x = -40 a 32 wide source ends at
    // -8, so clipping returns 1 before the type can refuse it.
    R::cType.set(c, src, 1);
    EXPECT_EQ(blit(addr_of::_rwSkyRasterRender, src, 0, 0), 0u);    // a Z raster that overlaps
    EXPECT_EQ(blit(addr_of::_rwSkyRasterRender, src, -40, 0), 1u);  // ... and one that does not
    // Back to a type that can be drawn, so that the refusals below can only come from the
    // context's type.
    R::cType.set(c, src, 4);
    for (u8 t : {1, 5}) {
        R::cType.set(c, ctx, t);
        EXPECT_EQ(blit(addr_of::_rwSkyRasterRenderFast, src, 0, 0), 0u) << (int)t;
    }
    // No call so far, refused or clipped, may have got as far as cutting a strip.
    EXPECT_TRUE(bands.empty());
}

TEST_F(SkyRasterBlitTest, TwoBandsOfA32By100Source) {
    fake_strips();
    u32 src = raster(0, 32, 100, 32, 0x4000);
    u32 from = mark();
    ASSERT_EQ(blit(addr_of::_rwSkyRasterRender, src, 10, 20), 1u);
    Regs regs = staged_regs(from);
    // Six registers of set-up, six for each of the two bands and five to restore, which puts the
    // first band at index 6 and the restore at 18.
    ASSERT_EQ(regs.size(), 6u + 6 + 6 + 5);
    EXPECT_EQ(regs[0].second, 0x4Cu);  // the set-up first
    EXPECT_EQ(regs[18].second, 0x4Cu);  // the restore last
    auto sp = sprites(regs);
    ASSERT_EQ(sp.size(), 2u);
    // Width 32 at x 10 ends at 42, and U1 is 32 * 16 - 8 = 504, half a texel inside the edge. The
    // band covers 63 screen rows, 20 to 83, though V1 = 64 * 16 - 8 = 1016 belongs to a 64-row
    // strip: from 0.5 to 63.5 is exactly 63 texels. PRIM 0x156 is a textured, blended sprite with
    // UV coordinates.
    EXPECT_EQ(sp[0], (std::vector<u32>{10, 20, 42, 83, 504, 1016, 0x156}));
    EXPECT_EQ(sp[1], (std::vector<u32>{10, 83, 42, 120, 504, 584, 0x156}));
    // The first band's UV, half a texel in on both axes, which matches the inset of U1 and V1 at
    // the other corner.
    EXPECT_EQ(regs[7].first, 0x00080008u);
    // Bands advance by 63 rows but a strip holds up to 64, so source row 63 is in both. The second
    // has 100 - 63 = 37 rows, hence V1 = 37 * 16 - 8 = 584.
    EXPECT_EQ(bands, (std::vector<std::vector<s32>>{{0, 0, 32, 64}, {0, 63, 32, 37}}));
    ASSERT_EQ(calls_to(addr_of::RpSkyTexCacheAccessRaster).size(), 2u);
    EXPECT_EQ(calls_to(addr_of::RpSkyTexCacheAccessRaster)[0].a[0], strip0);
    EXPECT_EQ(calls_to(addr_of::RpSkyTexCacheAccessRaster)[1].a[0], strip1);
    EXPECT_EQ(calls_to(addr_of::RpSkyTexCacheReleaseRaster)[1].a[0], strip1);
    // The index went 0, 1 and round to 0 again, one step per band. The blit after this one uses a
    // single band and leaves it at 1.
    EXPECT_EQ(skySubRasterShellIndex.get(c), 0);
    EXPECT_EQ(X::dmaRefPending.get(c, ext(src)), 1u);
    // Two bands were drawn from this source, yet the use count goes up by one: it counts the blit,
    // not its strips.
    EXPECT_EQ(X::dmaRefUses.get(c, ext(src)), 1u);
    // A 64-row source next takes strip 0 again, Fast draws without blending.
    u32 s64 = raster(1, 16, 64, 32, 0x800);
    from = mark();
    ASSERT_EQ(blit(addr_of::_rwSkyRasterRenderFast, s64, 0, 0), 1u);
    sp = sprites(staged_regs(from));
    ASSERT_EQ(sp.size(), 1u);
    // 0x116 is 0x156 without 0x40, the alpha blending bit.
    EXPECT_EQ(sp[0], (std::vector<u32>{0, 0, 16, 64, 248, 1016, 0x116}));
    EXPECT_EQ(calls_to(addr_of::RpSkyTexCacheAccessRaster)[2].a[0], strip0);
    EXPECT_EQ(skySubRasterShellIndex.get(c), 1);
}

TEST_F(SkyRasterBlitTest, BandTables) {
    fake_strips();
    struct Case {
        s32 rows;
        std::vector<std::vector<u32>> ys;  // {Y0, Y1, V1} per band
    };
    // 64 rows still fit one strip. From 65 on each band but the last draws 63 rows, and the last
    // takes what remains: 65 - 63 = 2 rows, so V1 = 2 * 16 - 8 = 24. For 128 rows the bands start
    // at 0, 63 and 126.
    const Case cases[] = {{64, {{0, 64, 1016}}},
                          {65, {{0, 63, 1016}, {63, 65, 24}}},
                          {128, {{0, 63, 1016}, {63, 126, 1016}, {126, 128, 24}}}};
    u32 n = 0;
    for (const Case& k : cases) {
        u32 src = raster(n++, 8, k.rows, 32, 0x800);
        u32 from = mark();
        ASSERT_EQ(blit(addr_of::_rwSkyRasterRender, src, 0, 0), 1u);
        auto sp = sprites(staged_regs(from));
        ASSERT_EQ(sp.size(), k.ys.size()) << k.rows;
        for (size_t i = 0; i < sp.size(); i++)
            EXPECT_EQ((std::vector<u32>{sp[i][1], sp[i][3], sp[i][5]}), k.ys[i]) << k.rows << " band " << i;
    }
    // Scaled: 100 rows onto 50 from row 7 step 31.5 rows a band.
    u32 src = raster(n++, 8, 100, 32, 0x800);
    u32 from = mark();
    ASSERT_EQ(blit(addr_of::_rwSkyRasterRenderScaled, src, 3, 7, 16, 50), 1u);
    auto sp = sprites(staged_regs(from));
    ASSERT_EQ(sp.size(), 2u);
    // The first band ends at 7 + 31.5 = 38.5, read here as 38, and the second at 7 + 50 = 57. U1
    // and V1 are the same as without scaling, since they follow the 8 x 100 source: 8 * 16 - 8 =
    // 120.
    EXPECT_EQ(sp[0], (std::vector<u32>{3, 7, 19, 38, 120, 1016, 0x156}));
    EXPECT_EQ(sp[1], (std::vector<u32>{3, 38, 19, 57, 120, 584, 0x156}));
}

TEST_F(SkyRasterBlitTest, SourceCutOnTheLeft) {
    fake_strips();
    u32 src = raster(0, 32, 16, 32, 0x800);
    u32 from = mark();
    ASSERT_EQ(blit(addr_of::_rwSkyRasterRender, src, -5, 0), 1u);
    auto sp = sprites(staged_regs(from));
    ASSERT_EQ(sp.size(), 1u);
    // Of 32 columns 27 are left, drawn from x 0. The five lost columns show up as the x of the
    // strip's rectangle below, not in the UVs, so U1 is computed from the 27 that remain.
    EXPECT_EQ(sp[0], (std::vector<u32>{0, 0, 27, 16, 27 * 16 - 8, 248, 0x156}));
    EXPECT_EQ(bands[0], (std::vector<s32>{5, 0, 27, 16}));
}

// ---- The CPU conversions ---------------------------------------------------------------

class SkyCpuBlitTest : public SkyRasterBlitTest {
protected:
    void SetUp() override {
        SkyRasterBlitTest::SetUp();
        // The rasters built here already have pixel memory, so locking needs no effect. The fakes
        // only count the calls.
        fake(addr_of::RwRasterLock);
        fake(addr_of::RwRasterUnlock);
    }
    // A w x h context raster of `depth` bits filled with `fill`.
    u32 dest(s32 w, s32 h, s32 depth, u32 fill) {
        // Type 4 is what sends the blit to the CPU conversions. The raster becomes the context as
        // well, so a test must call this before blit().
        u32 r = raster(40, w, h, depth, 0, 4);
        for (s32 i = 0; i < w * h; i++) {
            if (depth == 32) st<u32>(c, R::cpPixels.get(c, r) + 4 * (u32)i, fill);
            else st<u16>(c, R::cpPixels.get(c, r) + 2 * (u32)i, (u16)fill);
        }
        set_context(r);
        return r;
    }
    u32 pixel(u32 r, u32 i) {
        u32 p = R::cpPixels.get(c, r);
        // Only 32 bits are read as a word. Anything else counts as 16 bits, so this does not suit
        // an 8-bit raster.
        return R::depth.get(c, r) == 32 ? ld<u32>(c, p + 4 * i) : ld<u16>(c, p + 2 * i);
    }
    // A 1 x 1 source of `depth` bits holding v (an index for 4 and 8 bits,
    // with palette entry 0..15 / 0..255 = pal(i)).
    u32 source(s32 depth, u32 v, bool pal16 = false) {
        u32 r = raster(41, 1, 1, depth, 0x800);
        u32 p = R::cpPixels.get(c, r);
        if (depth == 32) st<u32>(c, p, v);
        else if (depth == 16) st<u16>(c, p, (u16)v);
        else st<u8>(c, p, (u8)v);
        if (depth <= 8) {
            // Room for 256 entries of four bytes, the largest palette. The caller fills in the
            // entry it needs through pal_entry, which a later call with 4 or 8 bits replaces.
            u32 pal = pixels_for(1024);
            R::palette.set(c, r, pal);
            R::cFormat.set(c, r, pal16 ? 1 : 5);
            pal_entry = pal;
        }
        return r;
    }
    u32 pal_entry = 0;
};

TEST_F(SkyCpuBlitTest, PixelRulesOfTheSixPairings) {
    struct Case {
        u32 fn;
        s32 dd, sd;
        bool pal16;
        // value is the pixel itself, or the index for a 4 or 8-bit source, in which case entry is
        // the colour stored there. before and after are the destination pixel.
        u32 value, entry, before, after;
    };
    std::vector<Case> cases;
    for (u32 fn : {addr_of::_rwSkyRasterRender, addr_of::_rwSkyRasterRenderScaled}) {
        // Alpha counts 0x80 as one, so 0x40 is a half. Red gives 255 * 64 / 128 = 127 = 0x7F.
        // Alpha is blended by the same rule: 0x20 from the source and 0x40 from the destination
        // make 0x60.
        cases.push_back({fn, 32, 32, false, 0x400000FF, 0, 0x80000000, 0x6000007F});
        cases.push_back({fn, 32, 32, false, 0x7F000001, 0, 0x80FFFFFF, 0x7F000001});  // copied
        // One step below the copied value above. The destination still counts for 1/128, and 255 /
        // 128 is cut to 1 in each colour.
        cases.push_back({fn, 32, 32, false, 0x7F000000, 0, 0x80FFFFFF, 0x7F010101});  // blended
        cases.push_back({fn, 16, 32, false, 0x400000FF, 0, 0x8000, 0x800F});
        // Blending gives 128 * 127 / 128 = 127, or 15 in five bits. A copy would have given 16, as
        // in the next case.
        cases.push_back({fn, 16, 32, false, 0x7F000080, 0, 0x8000, 0x800F});           // blended, not copied
        cases.push_back({fn, 16, 32, false, 0x80000080, 0, 0x0000, 0x8010});
        // A 16-bit source is not blended. Bit 15 decides: clear leaves the destination as it was,
        // set writes the pixel. Five bits widen by a shift of 3, so 31 becomes 0xF8, and the alpha
        // becomes 0x80.
        cases.push_back({fn, 32, 16, false, 0x7FFF, 0, 0x12345678, 0x12345678});
        cases.push_back({fn, 32, 16, false, 0xFFFF, 0, 0x12345678, 0x80F8F8F8});
        cases.push_back({fn, 16, 16, false, 0x7FFF, 0, 0x1234, 0x1234});
        cases.push_back({fn, 16, 16, false, 0x801F, 0, 0x1234, 0x801F});
        cases.push_back({fn, 32, 8, true, 3, 0x7C00, 0x11111111, 0x11111111});         // entry bit 15 clear
        cases.push_back({fn, 32, 8, true, 3, 0xFC00, 0x11111111, 0x80F80000});
        cases.push_back({fn, 16, 8, false, 3, 0x400000FF, 0x8000, 0x800F});
        cases.push_back({fn, 32, 4, false, 3, 0x90ABCDEF, 0, 0x90ABCDEF});
    }
    // Fast has neither test nor blending, so a pixel with bit 15 clear is written too, with alpha
    // 0.
    cases.push_back({addr_of::_rwSkyRasterRenderFast, 32, 16, false, 0x7FFF, 0, 0x12345678, 0x00F8F8F8});
    cases.push_back({addr_of::_rwSkyRasterRenderFast, 32, 16, false, 0xFFFF, 0, 0x12345678, 0x80F8F8F8});
    // Going down to 16 bits, Fast sets bit 15 from alpha 0x40 upwards. This pair sits on either
    // side of that limit.
    cases.push_back({addr_of::_rwSkyRasterRenderFast, 16, 32, false, 0x3FFFFFFF, 0, 0x1234, 0x7FFF});
    cases.push_back({addr_of::_rwSkyRasterRenderFast, 16, 32, false, 0x40000000, 0, 0x1234, 0x8000});
    cases.push_back({addr_of::_rwSkyRasterRenderFast, 32, 32, false, 0x01020304, 0, 0xFFFFFFFF, 0x01020304});
    cases.push_back({addr_of::_rwSkyRasterRenderFast, 16, 16, false, 0x7FFF, 0, 0x1234, 0x7FFF});
    cases.push_back({addr_of::_rwSkyRasterRenderFast, 32, 8, true, 3, 0x7FFF, 0x11111111, 0x00F8F8F8});
    cases.push_back({addr_of::_rwSkyRasterRenderFast, 32, 8, false, 3, 0x01020304, 0x11111111, 0x01020304});
    cases.push_back({addr_of::_rwSkyRasterRenderFast, 16, 8, true, 3, 0x1234, 0, 0x1234});
    cases.push_back({addr_of::_rwSkyRasterRenderFast, 16, 4, false, 3, 0x40000000, 0, 0x8000});
    for (const Case& k : cases) {
        u32 d = dest(1, 1, k.dd, k.before);
        u32 s = source(k.sd, k.value, k.pal16);
        // This has to follow source(), which sets pal_entry. Index 3 has bits 3 and 4 clear, so
        // the swap of those bits for 8-bit indices does not move it.
        if (k.sd <= 8) {
            if (k.pal16) st<u16>(c, pal_entry + 2 * k.value, (u16)k.entry);
            else st<u32>(c, pal_entry + 4 * k.value, k.entry);
        }
        // A size of 1 x 1 makes the scaled call one to one, so the same pixel rules can be checked
        // on it.
        u32 res = k.fn == addr_of::_rwSkyRasterRenderScaled ? blit(k.fn, s, 0, 0, 1, 1) : blit(k.fn, s, 0, 0);
        EXPECT_EQ(res, 1u);
        EXPECT_EQ(pixel(d, 0), k.after) << std::hex << k.fn << " " << k.dd << "/" << k.sd << " " << k.value;
    }
}

TEST_F(SkyCpuBlitTest, PaletteOrderFourBitRowsAndLocks) {
    // 8-bit indices through the bit 3/4 swap.
    u32 d = dest(4, 1, 32, 0);
    u32 s = raster(42, 4, 1, 8, 0x800);
    u32 pal = pixels_for(1024);
    R::palette.set(c, s, pal);
    R::cFormat.set(c, s, 5);
    // Each entry holds its own number in the low byte, so a result tells which entry was read.
    // Alpha 0xFF has the pixel copied, not blended.
    for (u32 i = 0; i < 256; i++) st<u32>(c, pal + 4 * i, 0xFF000000 | i);
    // 0x08 reads entry 0x10 and 0x10 reads entry 0x08. 0x18 has both bits set and 0x01 neither, so
    // those two stay.
    const u8 idx[4] = {0x08, 0x10, 0x18, 0x01};
    for (u32 i = 0; i < 4; i++) st<u8>(c, R::cpPixels.get(c, s) + i, idx[i]);
    ASSERT_EQ(blit(addr_of::_rwSkyRasterRender, s, 0, 0), 1u);
    EXPECT_EQ((std::vector<u32>{pixel(d, 0), pixel(d, 1), pixel(d, 2), pixel(d, 3)}),
              (std::vector<u32>{0xFF000010, 0xFF000008, 0xFF000018, 0xFF000001}));
    EXPECT_EQ(calls_to(addr_of::RwRasterLock).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::RwRasterUnlock).size(), 1u);
    // An already locked source is neither locked nor unlocked.
    R::privateFlags.set(c, s, 2);
    ASSERT_EQ(blit(addr_of::_rwSkyRasterRender, s, 0, 0), 1u);
    EXPECT_EQ(calls_to(addr_of::RwRasterLock).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::RwRasterUnlock).size(), 1u);
    // 4 bits from an odd x: high nibble of byte 0, then byte 1; rows a stride apart.
    d = dest(3, 2, 32, 0);
    u32 s4 = raster(43, 4, 2, 4, 0x800);
    // Four 4-bit pixels take only 2 bytes. With a stride of 8 the second row is found only if the
    // step comes from this field and not from the width.
    st<s32>(c, s4 + 24, 8);
    R::palette.set(c, s4, pal);
    R::cFormat.set(c, s4, 5);
    u32 p = R::cpPixels.get(c, s4);
    // The low nibble is the left pixel, so the rows read 1 2 3 4 and 5 6 7 8. At x = -1 the first
    // column falls away. Index 8 must give entry 8, which shows that 4-bit indices do not go
    // through the bit swap.
    put(p, {0x21, 0x43});
    put(p + 8, {0x65, 0x87});
    ASSERT_EQ(blit(addr_of::_rwSkyRasterRenderFast, s4, -1, 0), 1u);
    std::vector<u32> got;
    for (u32 i = 0; i < 6; i++) got.push_back(pixel(d, i) & 0xFF);
    EXPECT_EQ(got, (std::vector<u32>{2, 3, 4, 6, 7, 8}));
}

TEST_F(SkyCpuBlitTest, ScaledColumns) {
    struct Case {
        s32 sw, dw;
        std::vector<u32> cols;
    };
    // The columns fit i * sw / dw - 0.5 cut to a whole number, with column 0 held at 0. For 8 onto
    // 4 that is -0.5, 1.5, 3.5, 5.5, so 0, 1, 3, 5. Equal widths give 0, 0, 1, 2: column 0 comes
    // twice and column 3 is not reached.
    for (const Case& k : std::vector<Case>{{4, 4, {0, 0, 1, 2}}, {4, 8, {0, 0, 0, 1, 1, 2, 2, 3}}, {8, 4, {0, 1, 3, 5}}}) {
        u32 d = dest(k.dw, 1, 32, 0);
        u32 s = raster(44, k.sw, 1, 32, 0x800);
        for (s32 i = 0; i < k.sw; i++) st<u32>(c, R::cpPixels.get(c, s) + 4 * (u32)i, 0xFF000000 | (u32)i);
        ASSERT_EQ(blit(addr_of::_rwSkyRasterRenderScaled, s, 0, 0, k.dw, 1), 1u);
        std::vector<u32> got;
        for (s32 i = 0; i < k.dw; i++) got.push_back(pixel(d, (u32)i) & 0xFF);
        EXPECT_EQ(got, k.cols) << k.sw << " onto " << k.dw;
    }
}

TEST_F(SkyCpuBlitTest, CpuRefusals) {
    u32 d = dest(2, 2, 32, 0x55);
    u32 s = source(32, 0xFFFFFFFF);
    // A context without pixel memory is refused. The next line makes a new destination, so that
    // later refusals are down to the source.
    R::cpPixels.set(c, d, 0);
    EXPECT_EQ(blit(addr_of::_rwSkyRasterRender, s, 0, 0), 0u);
    d = dest(2, 2, 32, 0x55);
    u32 z = source(32, 0xFFFFFFFF);
    R::depth.set(c, z, 0);  // no bytes per pixel
    EXPECT_EQ(blit(addr_of::_rwSkyRasterRender, z, 0, 0), 0u);
    u32 s24 = source(24, 0);
    EXPECT_EQ(blit(addr_of::_rwSkyRasterRender, s24, 0, 0), 0u);
    EXPECT_EQ(blit(addr_of::_rwSkyRasterRenderScaled, s24, 0, 0, 1, 1), 0u);
    // The refused blits must also have left the destination as it was filled.
    EXPECT_EQ(pixel(d, 0), 0x55u);
    dest(2, 2, 8, 0);  // an 8-bit destination
    EXPECT_EQ(blit(addr_of::_rwSkyRasterRenderFast, source(32, 1), 0, 0), 0u);
}

// ---- End to end: a GS blit drawn by the software rasteriser -------------------------

TEST_F(SkyRasterBlitTest, GsBlitMatchesTheSource) {
    int saved = gpu_on;
    // Has the software rasteriser draw, so that gs_pixel_read() below finds the result. The old
    // setting is put back at the end because it outlives this test.
    gpu_on = 0;
    gs_reset();
    skyTexCacheSlotsAtOpen.set(c, 16);
    ASSERT_EQ(call<u32>(c, 0, skyTexCacheOpenCache, 0x80000, 0x80000), 1u);
    // The strip rasters' sub-raster step: a view of the band in the source's memory.
    fake(addr_of::RwRasterSubRaster, [this](EeCtx* c) {
        u32 sub = arg(c, 0), par = arg(c, 1), rect = arg(c, 2);
        s32 x = ld<s32>(c, rect), y = ld<s32>(c, rect + 4);
        R::width.set(c, sub, ld<s32>(c, rect + 8));
        R::height.set(c, sub, ld<s32>(c, rect + 12));
        R::depth.set(c, sub, R::depth.get(c, par));
        R::cFormat.set(c, sub, R::cFormat.get(c, par));
        st<s32>(c, sub + 24, ld<s32>(c, par + 24));
        // Start of the band: y rows of the parent's stride plus x pixels of 4 bytes, which holds
        // for a 32-bit source only. The strip keeps the parent's stride, since its rows lie in the
        // parent's memory.
        R::cpPixels.set(c, sub, R::cpPixels.get(c, par) + (u32)(y * ld<s32>(c, par + 24) + x * 4));
        st<u32>(c, sub, par);
        ret(c, sub);
    });
    // Frame buffer 0 as 640 pixels wide CT32, drawn without Z.
    st<u64>(c, skyDrawFrameEven, 10ull << 16);
    st<u64>(c, skyDrawFrameOdd, 10ull << 16);
    skyFlipState.set(c, 0);
    // Bit 32 masks Z writes, so the blit cannot write depth values over the frame.
    skyZbuf1Image.set(c, 0x100000000ull | 0x100);
    skyTest1Image.set(c, 0);
    skyXyoffset1Image.set(c, 0);
    // Source over destination by source alpha. The source pixels have alpha 0x80, which counts as
    // one, so blending should return them unchanged.
    skyAlpha1Image.set(c, 0x44);
    skyTex11Image.set(c, 0);
    reg_write(0x40, 639ull << 16 | 447ull << 48);  // SCISSOR_1 over the buffer
    // 70 rows need two bands, so the seam at row 63 is part of the comparison. Red holds the
    // column and green the row, which turns a shifted texel into a colour difference of the same
    // size.
    u32 src = raster(0, 40, 70, 32, 0);
    R::cFormat.set(c, src, 5);
    u32 p = R::cpPixels.get(c, src);
    for (u32 y = 0; y < 70; y++)
        for (u32 x = 0; x < 40; x++) st<u32>(c, p + 4 * (40 * y + x), 0x80000000u | y << 8 | x);
    ASSERT_EQ(blit(addr_of::_rwSkyRasterRender, src, 100, 50), 1u);
    run_frame();
    GsFmt f = gs_fmt(PSMCT32);
    int worst = 0;
    for (u32 y = 0; y < 70; y++)
        for (u32 x = 0; x < 40; x++) {
            u32 v = gs_pixel_read(f, 0, 10, 100 + x, 50 + y);
            int dr = (int)(v & 0xFF) - (int)x, dg = (int)((v >> 8) & 0xFF) - (int)y;
            worst = std::max({worst, std::abs(dr), std::abs(dg)});
        }
    // The half-texel inset spreads 39 texels over 40 columns, so a sample drifts by less than one
    // texel towards the right edge. One step of colour is allowed for that.
    EXPECT_LE(worst, 1) << "the blit differs from its source";
    EXPECT_EQ(gs_pixel_read(f, 0, 10, 99, 50) & 0xFFFFFF, 0u);  // nothing left of it
    gpu_on = saved;
}

}  // namespace

// Texture uploads: the IMAGE chunk chains, the calling packets, kept and
// per-frame chains, row chains, swizzled levels, palettes, prebuilt
// transfers, the use counts, and texels landing in GS memory end to end.
#include "support/game/main/rw/ps2/skytex_fixture.h"
#include "runtime/gs/gs.h"

namespace {

using X = RwSkyRasterExt;
using R = ::RwRaster;
using W = std::vector<u32>;

// Stages texture uploads in the DMA buffer and checks the packets word by word. A test notes the
// write position with mark(), uploads, then decodes what was staged after it: call_packets finds
// each calling packet, and refs follows its chain address to the image data it sends. Chains come
// either from skyPrepareUploadRaster, which keeps them on the heap in the raster's extension, or
// from the upload itself, which builds them in the DMA buffer for one frame. The last two tests
// call run_frame and read the texels back from GS memory.
class SkyUploadTest : public SkyTexFixture {
protected:
    void SetUp() override {
        SkyTexFixture::SetUp();
        open_dma();
        open_cache(0x80000, 0x80000);  // writes the transfer template
    }
    // The quadwords staged since `from`, four words each.
    std::vector<W> staged(u32 from) {
        std::vector<W> out;
        for (u32 a = from; a < dmaWritePtr.get(c); a += 16) out.push_back(words(a, 4));
        return out;
    }
    // The calling packets among them: {CALL address, BITBLTBUF, TRXREG}.
    struct CallPkt {
        u32 chain;
        u64 bitblt, trxreg;
    };
    std::vector<CallPkt> call_packets(u32 from) {
        std::vector<CallPkt> out;
        // A calling packet is seven quadwords: a CALL tag with a count of 6, then the GIF tag and
        // five register writes. The data of BITBLTBUF therefore sits at 48 and that of TRXREG at
        // 80. Other quadwords are stepped over one at a time, and the bound keeps a packet cut off
        // by the write pointer from being read.
        for (u32 a = from; a + 112 <= dmaWritePtr.get(c);) {
            if (ld<u32>(c, a) != 0x50000006) {
                a += 16;
                continue;
            }
            out.push_back({ld<u32>(c, a + 4), ld<u64>(c, a + 48), ld<u64>(c, a + 80)});
            a += 112;
        }
        return out;
    }
    // The REF quadword counts and addresses of a chain up to its RET.
    std::vector<std::pair<u32, u32>> refs(u32 chain) {
        std::vector<std::pair<u32, u32>> out;
        // Each chunk takes three quadwords: a CNT tag, the IMAGE GIF tag it carries, and the REF
        // tag at offset 32 that points at the texels. The walk stops at the RET tag with a count
        // of 2; the size limit ends it if a malformed chain has none.
        for (u32 q = chain; ld<u32>(c, q) != 0x60000002 && out.size() < 100000; q += 48)
            out.push_back({ld<u32>(c, q + 32) & 0xFFFF, ld<u32>(c, q + 36)});
        return out;
    }
    u32 up(u32 r, u32 addr, u32 speculative = 0) {
        call(c, 0, skyUpLoadRaster, r, addr, speculative);
        return 0;
    }
};

TEST_F(SkyUploadTest, ChunksOfTheImageChain) {
    // BUF is 8 bytes off a 64-byte boundary, so the chain has to start at 0x00A00040, while the
    // function still returns the address it was given.
    const u32 BUF = 0x00A00008, IMG = 0x00B00000;
    struct Case {
        u32 bytes;
        std::vector<std::pair<u32, u32>> chunks;
    };
    // Sizes round up to quadwords, so 17 bytes need 2. A chunk holds at most 32750 quadwords: one
    // more opens a second chunk of 1, which starts 32750 * 16 = 524000 bytes into the image.
    for (const Case& k : std::vector<Case>{{0, {}},
                                           {17, {{2, IMG}}},
                                           {32750 * 16, {{32750, IMG}}},
                                           {32751 * 16, {{32750, IMG}, {1, IMG + 524000}}}}) {
        EXPECT_EQ(call<u32>(c, 0, skyFillInPktForUpLoadAlignedContiguousRectangle, BUF, IMG, k.bytes), BUF);
        u32 p = (BUF + 63) & ~63u;
        EXPECT_EQ(refs(p), k.chunks) << k.bytes;
        if (!k.chunks.empty()) {
            EXPECT_EQ(words(p, 4), (W{0x10000001, 0, 0, 0x50000001}));
            // The chunk's quadword count appears three times and must agree: as NLOOP of the IMAGE
            // tag here, as the count of the REF tag, and in the VIF DIRECT code beside it.
            EXPECT_EQ(words(p + 16, 4), (W{k.chunks[0].first, 0x08000000, 0, 0}));
            EXPECT_EQ(ld<u32>(c, p + 44), 0x50000000 + k.chunks[0].first);
        }
        // The closing quadwords follow the last chunk, or stand alone when there are no bytes.
        // They return from the call and write TEXFLUSH (0x3F) under a GIF tag with EOP set; the
        // image tags before it leave EOP clear, so the whole transfer stays one GIF packet.
        u32 end = p + 48 * (u32)k.chunks.size();
        EXPECT_EQ(words(end, 12), (W{0x60000002, 0, 0, 0x50000002, 0x8001, 0x10000000, 0xE, 0, 0, 0, 0x3F, 0}))
            << k.bytes;
    }
}

TEST_F(SkyUploadTest, KeptChainOfA256SquareIsCalledEveryUpload) {
    u32 r = raster(0, 256, 256, 32, 0x10000, 4, 0, 4);
    // With this flag set, skyPrepareUploadRaster builds the chain ahead of time and stores it in
    // levelUpload, where later uploads find it.
    X::needsUpload.set(c, ext(r), 1);
    size_t n0 = allocs.size();
    call(c, 0, skyPrepareUploadRaster, r);
    ASSERT_EQ(allocs.size(), n0 + 1);  // the chain, on the heap
    EXPECT_EQ(allocs.back(), 224u);
    u32 block = X::levelUpload.get(c, ext(r));
    ASSERT_NE(block, 0u);
    u32 chain = (block + 63) & ~63u;
    // 256 x 256 texels of 4 bytes make 0x4000 quadwords, below the chunk limit, so one chunk
    // covers the image and RET follows at 48.
    EXPECT_EQ(words(chain, 12), (W{0x10000001, 0, 0, 0x50000001, 0x4000, 0x08000000, 0, 0, 0x30004000,
                                   R::cpPixels.get(c, r), 0, 0x50004000}));
    EXPECT_EQ(ld<u32>(c, chain + 48), 0x60000002u);
    u32 from = mark();
    up(r, 0x20000);
    up(r, 0x20000);
    auto pk = call_packets(from);
    ASSERT_EQ(pk.size(), 2u);
    EXPECT_EQ(pk[0].chain, chain);
    // The destination block is the upload address divided by 64, 0x20000 >> 6 = 0x800, and the
    // buffer width is 256 / 64 = 4.
    EXPECT_EQ(pk[0].bitblt, 0xA0000ull | 0x800ull << 32 | 4ull << 48);
    EXPECT_EQ(pk[0].trxreg, 256ull | 256ull << 32);
    auto q = staged(from);
    // NLOOP 5 with EOP covers the five address and data pairs that follow: TEXFLUSH, BITBLTBUF,
    // TRXPOS, TRXREG and TRXDIR. TRXDIR comes last because writing it starts the transfer set up
    // by the others.
    EXPECT_EQ(q[1], (W{0x8005, 0x10000000, 0xE, 0}));
    EXPECT_EQ(q[2], (W{0, 0, 0x3F, 0}));
    EXPECT_EQ(q[3][2], 0x50u);
    EXPECT_EQ(q[4], (W{0, 0, 0x51, 0}));
    EXPECT_EQ(q[5][2], 0x52u);
    EXPECT_EQ(q[6], (W{0, 0, 0x53, 0}));
    EXPECT_EQ(allocs.size(), n0 + 1);  // nothing built again
    // Two queued uses; the reference ring took the extension once.
    EXPECT_EQ(X::dmaRefPending.get(c, ext(r)), 2u);
    EXPECT_EQ(X::dmaRefUses.get(c, ext(r)), 2u);
    EXPECT_EQ(dmaRefWrite.get(c), 1u);
    EXPECT_EQ(skyTexCacheSpeculative.get(c), 0u);
}

TEST_F(SkyUploadTest, MipLevelsAndPaletteOfA128SquareBuiltPerFrame) {
    u32 r = raster(0, 128, 128, 8, 0x4000, 4, 0x13, 2);
    // The maximum mip level field starts at bit 2, so this asks for levels 1 and 2 besides the
    // base and makes three level uploads, with the palette as the fourth.
    X::tex1Low.set(c, ext(r), 2 << 2);
    u64 m1 = 0x100ull | 1ull << 14 | 0x140ull << 20 | 1ull << 34;  // TBP1 0x100, TBP2 0x140
    X::miptbp1Low.set(c, ext(r), (u32)m1);
    X::miptbp1High.set(c, ext(r), (u32)(m1 >> 32));
    X::paletteBytes.set(c, ext(r), 1024);
    X::paletteOffset.set(c, ext(r), 0x180);
    R::palette.set(c, r, pixels_for(1024));
    size_t n0 = allocs.size();
    u32 from = mark();
    up(r, 0x40000);
    auto pk = call_packets(from);
    ASSERT_EQ(pk.size(), 4u);
    // The level and palette offsets in the extension are relative to the slot, so this base of
    // 0x1000 is added to each: level 1 lands at 0x1100, level 2 at 0x1140 and the palette at
    // 0x1180.
    const u32 base = 0x40000 >> 6;
    struct Want {
        u32 w, h, dbp, dbw, psm, qwc;
    } want[4] = {{128, 128, base, 2, 0x13, 1024}, {64, 64, base + 0x100, 1, 0x13, 256},
                 {32, 32, base + 0x140, 1, 0x13, 64}, {16, 16, base + 0x180, 1, 0, 64}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(pk[i].trxreg, want[i].w | (u64)want[i].h << 32) << i;
        u64 bb = 0xA0000ull | (u64)want[i].psm << 24 | (u64)want[i].dbp << 32 | (u64)want[i].dbw << 48 |
                 (u64)want[i].psm << 56;
        EXPECT_EQ(pk[i].bitblt, bb) << i;
        ASSERT_EQ(refs(pk[i].chain).size(), 1u) << i;
        EXPECT_EQ(refs(pk[i].chain)[0].first, want[i].qwc) << i;
    }
    EXPECT_EQ(refs(pk[3].chain)[0].second, R::palette.get(c, r));
    // Chains in the DMA buffer last for one frame, so their addresses must not be left in the
    // extension, where a later upload would take them for kept ones.
    for (u32 l = 0; l < 7; l++) EXPECT_EQ(X::levelUpload.get(c, ext(r), l), 0u);
    EXPECT_EQ(X::paletteUpload.get(c, ext(r)), 0u);
    EXPECT_EQ(allocs.size(), n0);  // chains from the DMA buffer, not the heap
}

TEST_F(SkyUploadTest, RowChainsForLevelsThatAreNotContiguous) {
    u32 r = raster(0, 3, 2, 8, 64, 4, 0x13, 1);
    // A 48-byte stride is wider than the one quadword a 3-texel row fills, so a single REF would
    // send the gaps too. Each row gets its own chunk instead, the second one 48 bytes after the
    // first.
    st<s32>(c, r + 24, 48);  // rows 48 bytes apart
    u32 from = mark();
    up(r, 0x40000);
    auto pk = call_packets(from);
    ASSERT_EQ(pk.size(), 1u);
    EXPECT_EQ(pk[0].trxreg, 16ull | 2ull << 32);  // 3 pixels take a whole quadword
    u32 p = R::cpPixels.get(c, r);
    EXPECT_EQ(refs(pk[0].chain), (std::vector<std::pair<u32, u32>>{{1, p}, {1, p + 48}}));
    // Height 0: the calling packet and only the closing quadwords.
    from = mark();
    EXPECT_EQ(call<u32>(c, 0, RpSkyUploadPixelData, 5, 0, p, 0x10, 1, 8, 0x13, 48), 1u);
    pk = call_packets(from);
    ASSERT_EQ(pk.size(), 1u);
    EXPECT_EQ(pk[0].trxreg >> 32, 0u);
    EXPECT_TRUE(refs(pk[0].chain).empty());
    // An unaligned pixel address queues nothing and still says TRUE.
    from = mark();
    EXPECT_EQ(call<u32>(c, 0, RpSkyUploadPixelData, 5, 2, p + 4, 0x10, 1, 8, 0x13, 48), 1u);
    EXPECT_TRUE(call_packets(from).empty());
}

TEST_F(SkyUploadTest, SwizzledLevelsGoAsWiderFormats) {
    u32 t8 = raster(0, 64, 64, 8, 0x800, 4, 0x13, 2);
    // Flag 2 sends the 8-bit level as CT32 and flag 4 the 4-bit level as CT16. Halving both sides
    // keeps the byte count: 64 * 64 = 32 * 32 * 4 = 4096 and 64 * 64 / 2 = 32 * 32 * 2 = 2048. The
    // buffer width halves from 2 to 1 as well.
    X::uploadFlags.set(c, ext(t8), 2);
    u32 t4 = raster(1, 64, 64, 4, 0x800, 4, 0x14, 2);
    X::uploadFlags.set(c, ext(t4), 4);
    u32 from = mark();
    up(t8, 0x40000);
    up(t4, 0x48000);
    auto pk = call_packets(from);
    ASSERT_EQ(pk.size(), 2u);
    EXPECT_EQ(pk[0].trxreg, 32ull | 32ull << 32);
    EXPECT_EQ(pk[0].bitblt, 0xA0000ull | 0x1000ull << 32 | 1ull << 48);  // PSMCT32, half the width
    EXPECT_EQ(refs(pk[0].chain)[0].first, 4096u / 16);
    EXPECT_EQ(pk[1].bitblt, 0xA0000ull | 2ull << 24 | 0x1200ull << 32 | 1ull << 48 | 2ull << 56);
    EXPECT_EQ(refs(pk[1].chain)[0].first, 2048u / 16);
}

TEST_F(SkyUploadTest, FailedAllocationQueuesNoCallToZero) {
    u32 r = raster(0, 64, 64, 32, 0x1000, 4, 0, 1);
    X::needsUpload.set(c, ext(r), 1);
    // No allocation can succeed from here on, so the kept chain stays at address 0. The upload has
    // to notice that, because a CALL to 0 would make the DMA controller read its tags from
    // whatever lies there.
    alloc_budget = 0;
    call(c, 0, skyPrepareUploadRaster, r);
    EXPECT_EQ(X::levelUpload.get(c, ext(r)), 0u);
    EXPECT_EQ(call<u32>(c, 0, skyCreateUpLoadPkt, 8, 8, 0x00B00000, 32, 1), 0u);
    u32 from = mark();
    up(r, 0x40000);
    EXPECT_TRUE(call_packets(from).empty());
    EXPECT_EQ(X::levelUpload.get(c, ext(r)), 0u);
}

TEST_F(SkyUploadTest, PrebuiltTransfersAreCopiedWithTheBlockPatched) {
    u32 r = raster(0, 16, 16, 8, 0x200, 4, 0x13, 1);
    X::uploadFlags.set(c, ext(r), 1);
    R::cFlags.set(c, r, 0x40);  // palette inline
    // The size counts the five-quadword transfer at xfer plus the 64 bytes of palette entries,
    // which are copied from separate addresses.
    X::paletteBytes.set(c, ext(r), 80 + 64);
    u32 pal = pixels_for(64), blk = pixels_for(16 + 128), xfer = pixels_for(80);
    R::palette.set(c, r, pal);
    for (u32 i = 0; i < 16; i++) st<u32>(c, pal + 4 * i, 0xC0DE0000 + i);
    for (u32 i = 0; i < 5; i++) put_qw(c, xfer + 16 * i, 0xFA00 + i, 0, 0, 0);
    st<u32>(c, r + 36, blk);
    // The block starts with a record count in a quadword of its own, followed by records of four
    // quadwords. The third quadword of each holds a block offset to patch, and the last record
    // points at the palette transfer.
    st<u32>(c, blk, 2);
    for (u32 k = 0; k < 2; k++)
        for (u32 q = 0; q < 4; q++) put_qw(c, blk + 16 + 64 * k + 16 * q, 0xE000 + 16 * k + q, q == 2 ? 0x10 : 0, 0, 0);
    st<u32>(c, blk + 16 + 64 + 52, xfer);
    call(c, 0, skyUpLoadRaster, r, 0x40000, 1);
    EXPECT_EQ(skyTexCacheSpeculative.get(c), 1u);
    // Counted back from the chain tail: 8 quadwords for the two records, 5 for the transfer, 4 for
    // the palette entries and 3 closing ones.
    u32 end = dmaGifChainTail.get(c), start = end - 16 * (8 + 5 + 4 + 3);
    EXPECT_EQ(words(start, 4), (W{0xE000, 0, 0, 0}));
    // The slot's block, 0x40000 >> 6 = 0x1000, is added to the stored 0x10 rather than replacing
    // it, and this happens in both records.
    EXPECT_EQ(words(start + 32, 2), (W{0xE002, 0x10 + 0x1000}));
    EXPECT_EQ(words(start + 96, 2), (W{0xE012, 0x10 + 0x1000}));
    EXPECT_EQ(ld<u32>(c, start + 128), 0xFA00u);
    EXPECT_EQ(ld<u32>(c, start + 128 + 64), 0xFA04u);
    EXPECT_EQ(ld<u32>(c, start + 208), 0xC0DE0000u);
    EXPECT_EQ(ld<u32>(c, start + 208 + 60), 0xC0DE000Fu);
    EXPECT_EQ(words(end - 48, 12), (W{0x10000002, 0, 0, 0x50000002, 0x8001, 0x10000000, 0xE, 0, 0, 0, 0x7F, 0}));
    EXPECT_EQ(X::dmaRefUses.get(c, ext(r)), 1u);
}

// ---- End to end: through the DMA manager, the DMA controller, VIF1 and the GIF ----------

TEST_F(SkyUploadTest, TexelsReachTheSlotAndTex0IsPatched) {
    gs_reset();
    u32 r = raster(0, 64, 32, 32, 2048, 4, 0, 1);
    u32 p = R::cpPixels.get(c, r);
    // Each texel encodes its own coordinates, so one that lands in the wrong place is caught as
    // well as one that never arrives.
    for (u32 y = 0; y < 32; y++)
        for (u32 x = 0; x < 64; x++) st<u32>(c, p + 4 * (64 * y + x), 0x80000000u | y << 8 | x);
    skyTextureRaster.set(c, 0x1234);
    ASSERT_EQ(call<u32>(c, 0, RpSkyTexCacheAccessRaster, r, 0), 1u);
    u32 slot_addr = ld<u32>(c, X::cacheEntry.get(c, ext(r)) + 4);
    EXPECT_EQ(slot_addr, 0x80000u);
    // Until the frame runs the texels are only staged, so GS memory has to be read after this.
    run_frame();
    GsFmt f = gs_fmt(PSMCT32);
    u32 bad = 0;
    for (u32 y = 0; y < 32; y++)
        for (u32 x = 0; x < 64; x++) bad += gs_pixel_read(f, slot_addr >> 6, 1, x, y) != (0x80000000u | y << 8 | x);
    EXPECT_EQ(bad, 0u);
    EXPECT_EQ(gs_regs.tex0[0] & 0x3FFF, slot_addr >> 6);
}

TEST_F(SkyUploadTest, SwizzledT8SentAsCt32ReadsBackAsPlainRows) {
    // The swizzled image: plain T8 rows written into GS memory and read back
    // as 32 x 32 CT32 words, as the driver's raster code stores them.
    gs_reset();
    GsFmt t8 = gs_fmt(PSMT8), ct32 = gs_fmt(PSMCT32);
    auto texel = [](u32 x, u32 y) { return (x * 7 + y * 13 + (x ^ y)) & 0xFF; };
    // The T8 view uses buffer width 2 and the CT32 view width 1 over the same blocks, which is
    // what makes 64 x 64 bytes read back as 32 x 32 words.
    for (u32 y = 0; y < 64; y++)
        for (u32 x = 0; x < 64; x++) gs_pixel_write(t8, 0x200, 2, x, y, texel(x, y));
    u32 r = raster(0, 64, 64, 8, 0x800, 4, 0x13, 2);
    X::uploadFlags.set(c, ext(r), 2);
    u32 p = R::cpPixels.get(c, r);
    for (u32 y = 0; y < 32; y++)
        for (u32 x = 0; x < 32; x++) st<u32>(c, p + 4 * (32 * y + x), gs_pixel_read(ct32, 0x200, 1, x, y));
    gs_reset();
    // The caller picks the address here instead of the cache, and the raster's TEX0 must take it
    // as its base block: 0x90000 >> 6 = 0x2400.
    EXPECT_EQ(call<u32>(c, 0, RpSkyTexCacheUploadRaster, r, 0x90000), r);
    EXPECT_EQ(X::tex0Low.get(c, ext(r)) & 0x3FFF, 0x90000u >> 6);
    run_frame();
    u32 bad = 0;
    for (u32 y = 0; y < 64; y++)
        for (u32 x = 0; x < 64; x++) bad += gs_pixel_read(t8, 0x90000 >> 6, 2, x, y) != texel(x, y);
    EXPECT_EQ(bad, 0u);
}

}  // namespace

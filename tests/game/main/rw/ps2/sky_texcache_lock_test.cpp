// Locked slots at the top of the texture cache, unlock order, the register
// re-send, the palette re-send and uploads to a chosen address; and the
// texture register words of a raster.
#include "support/game/main/rw/ps2/skytex_fixture.h"

namespace {

using X = RwSkyRasterExt;
using R = ::RwRaster;
using TC = RwSkyTexCache;
using SE = RwSkyTexCacheEntry;
using W = std::vector<u32>;
using Regs = std::vector<std::pair<u64, u32>>;
// Exercises the texture cache from both ends: rasters made current go into the ring from START,
// while locked ones are packed down from START + SIZE and take their slots from the ring. The
// tests open a cache, build rasters, then lock, access or upload them, and compare slot addresses,
// ring size and the TEX0 words patched in each raster's extension. Uploads are faked and record
// just where they would go. The remaining tests read the staged packets and the register words
// kept with a raster.
constexpr u32 TCA = RwSkyTexCacheAddr;

class SkyTexLockTest : public SkyTexFixture {
protected:
    // Addresses and sizes count 32-bit words of GS memory, since TEX0 wants 64-word blocks: START
    // >> 6 is block 0x2000.
    static constexpr u32 START = 0x80000, SIZE = 0x10000;
    void SetUp() override {
        SkyTexFixture::SetUp();
        open_dma();
        fake_upload();
    }
    u32 lock(u32 r, u32 on) { return call<u32>(c, 0, RpSkyTexCacheRasterLock, r, on); }
    // Gives the address of the raster's slot entry, or 0 when it has none.
    u32 slot_of(u32 r) { return X::cacheEntry.get(c, ext(r)); }
    u32 ring() { return TC::ringSlots.get(c, TCA); }
};

TEST_F(SkyTexLockTest, LocksPackDownwardAndFlushTheRing) {
    // Nine slots let three locks go through before the minimum of six is reached.
    open_cache(START, SIZE, 9);
    u32 ringr = raster(0, 8, 8, 32, 64);
    ASSERT_EQ(call<u32>(c, 0, RpSkyTexCacheAccessRaster, ringr, 0), 1u);
    u32 a = raster(1, 8, 8, 32, 0x1040), b = raster(2, 8, 8, 32, 0x800);
    X::paletteOffset.set(c, ext(a), 3);
    ASSERT_EQ(lock(a, 1), 1u);
    EXPECT_EQ(slot_of(ringr), 0u);                  // the ring was flushed
    EXPECT_EQ(TC::lastRaster.get(c, TCA), 0u);
    EXPECT_EQ(TC::head.get(c, TCA), -1);
    EXPECT_EQ(ring(), 8u);
    EXPECT_EQ(SE::address.get(c, slot_of(a)), START + SIZE - 0x1040);
    EXPECT_EQ(X::cacheLock.get(c, ext(a)), 1u);
    EXPECT_EQ(uploads.back().address, START + SIZE - 0x1040);
    EXPECT_EQ(X::tex0Low.get(c, ext(a)) & 0x3FFF, (START + SIZE - 0x1040) >> 6);
    // CBP starts at bit 5 of the high word and follows the texels: 0x8EFC0 >> 6 is block 0x23BF,
    // and the palette offset of 3 blocks makes 0x23C2.
    EXPECT_EQ((X::tex0High.get(c, ext(a)) >> 5) & 0x3FFF, ((START + SIZE - 0x1040) >> 6) + 3);
    EXPECT_EQ(lock(a, 1), 1u);  // already locked
    EXPECT_EQ(ring(), 8u);
    ASSERT_EQ(lock(b, 1), 1u);
    EXPECT_EQ(SE::address.get(c, slot_of(b)), START + SIZE - 0x1040 - 0x800);
    EXPECT_EQ(check_ring(), "");
    // The ring area now ends at the lowest lock.
    u32 big = raster(3, 8, 8, 32, SIZE - 0x1040 - 0x800 + 1);
    // The two locks take 0x1840 words and leave 0xE7C0; this raster needs one more, so neither the
    // ring nor a lock can hold it.
    EXPECT_EQ(call<u32>(c, 0, RpSkyTexCacheAccessRaster, big, 0), 0u);
    EXPECT_EQ(lock(big, 1), 0u);
    // Never fewer than six ring slots.
    u32 d = raster(4, 8, 8, 32, 64);
    ASSERT_EQ(lock(d, 1), 1u);
    EXPECT_EQ(ring(), 6u);
    EXPECT_EQ(lock(raster(5, 8, 8, 32, 64), 1), 0u);
    EXPECT_EQ(ring(), 6u);
    // Unlocking out of order: the middle one waits for the lowest.
    ASSERT_EQ(lock(b, 0), 1u);
    EXPECT_EQ(ring(), 6u);
    EXPECT_EQ(slot_of(b), 0u);
    EXPECT_EQ(X::cacheLock.get(c, ext(b)), 0u);
    ASSERT_EQ(lock(d, 0), 1u);
    EXPECT_EQ(ring(), 8u);  // d's slot and the freed b's
    // Unlocking a raster that is not locked still succeeds.
    EXPECT_EQ(lock(d, 0), 1u);
    call(c, 0, RpSkyTexCacheRasterUnlockAll);
    EXPECT_EQ(ring(), 9u);
    EXPECT_EQ(slot_of(a), 0u);
    EXPECT_EQ(X::cacheLock.get(c, ext(a)), 0u);
    EXPECT_EQ(check_ring(), "");
}

TEST_F(SkyTexLockTest, SubRasterLocksItsParent) {
    open_cache(START, SIZE);
    u32 p = raster(0, 64, 64, 32, 0x4000), s = raster(1, 32, 32, 32, 0);
    // The first word of a raster points to its parent.
    st<u32>(c, s, p);
    ASSERT_EQ(lock(s, 1), 1u);
    EXPECT_EQ(X::cacheLock.get(c, ext(p)), 1u);
    // The lock and the size belong to the parent, yet the slot records the sub-raster that asked,
    // so closing the cache has to go through it to clear the parent's lock.
    EXPECT_EQ(SE::raster.get(c, slot_of(p)), s);
    EXPECT_EQ(SE::address.get(c, slot_of(p)), START + SIZE - 0x4000);
    call(c, 0, skyTexCacheCloseCache);
    EXPECT_EQ(X::cacheLock.get(c, ext(p)), 0u);
    EXPECT_EQ(slot_of(p), 0u);
}

TEST_F(SkyTexLockTest, DisabledCacheRefusesLocks) {
    TC::enabled.set(c, TCA, 0);
    open_cache(START, SIZE);
    u32 r = raster(0, 8, 8, 32, 64);
    EXPECT_EQ(lock(r, 1), 0u);
    call(c, 0, RpSkyTexCacheRasterUnlockAll);
    // A valid raster of a disabled cache has no slot to re-send a palette to.
    call(c, 0, RpSkyTexCacheValidateRaster, r, 1);
    R::cFlags.set(c, r, 0x40);
    X::uploadFlags.set(c, ext(r), 1);
    u32 tail = dmaGifChainTail.get(c);
    EXPECT_EQ(call<u32>(c, 0, skyTexCacheUploadPalette, r), 0u);
    // An unmoved chain tail shows that the refusal queued nothing.
    EXPECT_EQ(dmaGifChainTail.get(c), tail);
}

TEST_F(SkyTexLockTest, RestoreSendsFourRegistersWithoutFlush) {
    open_cache(START, SIZE);
    call(c, 0, RpSkyTexCacheRestore);  // nothing made current yet
    u32 from = mark();
    EXPECT_TRUE(staged_regs(from).empty());
    u32 r = raster(0, 8, 8, 32, 64);
    // K is the low 12 bits, 5, and L the bits above, 1; TEX1 wants them at bits 32 and 19.
    X::mipmapKL.set(c, ext(r), 0x1005);
    ASSERT_EQ(call<u32>(c, 0, RpSkyTexCacheAccessRaster, r, 1), 1u);
    from = mark();
    call(c, 0, RpSkyTexCacheRestore);
    Regs regs = staged_regs(from);
    ASSERT_EQ(regs.size(), 4u);
    EXPECT_EQ(regs[0].second, 0x07u);
    EXPECT_EQ(regs[0].first & 0x3FFF, START >> 6);
    EXPECT_EQ(regs[1].second, 0x15u);  // TEX1 of context 2
    EXPECT_EQ(regs[1].first >> 32, 5u);
    EXPECT_EQ((regs[1].first >> 19) & 3, 1u);
    // The multiplier puts the block at bits 0, 20 and 40, the three level addresses of MIPTBP1, so
    // offsets of zero all move to the slot's base.
    EXPECT_EQ(regs[2], std::make_pair((u64)((START >> 6) * 0x10000100001ull), 0x35u));
    EXPECT_EQ(regs[3].second, 0x37u);
}

TEST_F(SkyTexLockTest, PaletteResendPatchesTheSlotAndReloadsTex0) {
    open_cache(START, SIZE);
    u32 r = raster(0, 16, 16, 8, 0x200, 4, 0x13, 1);
    R::cFlags.set(c, r, 0x40);
    X::uploadFlags.set(c, ext(r), 1);
    X::paletteBytes.set(c, ext(r), 80 + 1024);
    u32 pal = pixels_for(1024), blk = pixels_for(16 + 64), xfer = pixels_for(80);
    R::palette.set(c, r, pal);
    for (u32 i = 0; i < 256; i++) st<u32>(c, pal + 4 * i, 0xAB000000 + i);
    for (u32 i = 0; i < 5; i++) put_qw(c, xfer + 16 * i, 0xFA00 + i, 0, 0, 0);
    st<u32>(c, r + 36, blk);
    st<u32>(c, blk, 1);
    // The third quadword stands for BITBLTBUF, whose destination block 7 is relative and must come
    // out as 0x2000 + 7.
    for (u32 q = 0; q < 4; q++) put_qw(c, blk + 16 + 16 * q, 0xE000 + q, q == 2 ? 0x7 : 0, 0, 0);
    st<u32>(c, blk + 16 + 52, xfer);
    EXPECT_EQ(call<u32>(c, 0, skyTexCacheUploadPalette, r), 0u);  // not resident
    // The render state names another raster, yet TEX0 is sent below, since the cache's own
    // lastRaster decides.
    skyTextureRaster.set(c, 0x1234);
    ASSERT_EQ(call<u32>(c, 0, RpSkyTexCacheAccessRaster, r, 0), 1u);
    u32 from = mark();
    u32 before = dmaGifChainTail.get(c);
    ASSERT_EQ(call<u32>(c, 0, skyTexCacheUploadPalette, r), 1u);
    // Counted back from the tail: 4 quadwords of block tags, 5 of transfer header, 64 of palette
    // (1024 / 16) and 3 that close the packet. The palette therefore starts at 16 * 9 = 144.
    u32 end = dmaGifChainTail.get(c), start = end - 16 * (4 + 5 + 64 + 3);
    EXPECT_NE(end, before);
    EXPECT_EQ(words(start + 32, 2), (W{0xE002, 0x7 + (START >> 6)}));
    EXPECT_EQ(ld<u32>(c, start + 64), 0xFA00u);
    EXPECT_EQ(ld<u32>(c, start + 144), 0xAB000000u);
    EXPECT_EQ(ld<u32>(c, start + 144 + 1020), 0xAB0000FFu);
    EXPECT_EQ(words(end - 16, 4), (W{0, 0, 0x7F, 0}));
    (void)from;
    u32 wp = dmaWritePtr.get(c);
    EXPECT_EQ(words(wp - 48, 4), (W{0x8002, 0x10000000, 0xE, 0}));
    // TEXFLUSH goes before TEX0, so that the reload picks up the new palette and not buffered
    // data.
    EXPECT_EQ(words(wp - 32, 4), (W{0, 0, 0x3F, 0}));
    EXPECT_EQ(words(wp - 16, 3), (W{X::tex0Low.get(c, ext(r)), X::tex0High.get(c, ext(r)), 0x06}));
    // Not the current texture: the palette goes, TEX0 does not.
    TC::lastRaster.set(c, TCA, 0);
    ASSERT_EQ(call<u32>(c, 0, skyTexCacheUploadPalette, r), 1u);
    EXPECT_NE(ld<u32>(c, dmaWritePtr.get(c) - 48), 0x8002u);
}

TEST_F(SkyTexLockTest, ExplicitUploadPatchesTex0OnlyAndWorksDisabled) {
    TC::enabled.set(c, TCA, 0);
    open_cache(START, SIZE);
    u32 r = raster(0, 8, 8, 32, 64);
    X::paletteOffset.set(c, ext(r), 2);
    // The address lies outside the cache's range, and the raster gets no slot, so the caller alone
    // decides what stays there.
    EXPECT_EQ(call<u32>(c, 0, RpSkyTexCacheUploadRaster, r, 0xC0040), r);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].address, 0xC0040u);
    EXPECT_EQ(uploads[0].speculative, 0u);
    EXPECT_EQ(X::tex0Low.get(c, ext(r)) & 0x3FFF, 0xC0040u >> 6);
    EXPECT_EQ((X::tex0High.get(c, ext(r)) >> 5) & 0x3FFF, (0xC0040u >> 6) + 2);
    EXPECT_EQ(slot_of(r), 0u);
}

// ---- Texture register words ----------------------------------------------------------

TEST_F(SkyTexLockTest, RegisterWordsRoundTrip) {
    u32 r = raster(0, 8, 8, 32, 64);
    const u32 OUT = 0x00A00000;
    // The high word is passed before the low one, here and in the MIPTBP calls; the address is the
    // low word's 14 bits, 0x2BCD.
    EXPECT_EQ(call<u32>(c, 0, RpSkyTexSetTex0, r, 0x11223344, 0x5566ABCD), r);
    EXPECT_EQ(call<u32>(c, 0, RpSkyTexGetTex0, r, OUT, OUT + 4), r);
    EXPECT_EQ(words(OUT, 2), (W{0x11223344, 0x5566ABCD}));
    EXPECT_EQ(call<u32>(c, 0, RpSkyTexCacheRasterGetAddr, r), 0x5566ABCDu & 0x3FFF);
    EXPECT_EQ(call<u32>(c, 0, RpSkyTexSetMiptbp12, r, 1, 2, 3, 4), r);
    EXPECT_EQ(call<u32>(c, 0, RpSkyTexGetMiptbp1, r, OUT, OUT + 4), r);
    EXPECT_EQ(words(OUT, 2), (W{1, 2}));
    EXPECT_EQ(call<u32>(c, 0, RpSkyTexSetMiptbp1, r, 9, 8), r);
    EXPECT_EQ(call<u32>(c, 0, RpSkyTexGetMiptbp12, r, OUT, OUT + 4, OUT + 8, OUT + 12), r);
    // Setting MIPTBP1 alone must leave MIPTBP2's 3 and 4 in place.
    EXPECT_EQ(words(OUT, 4), (W{9, 8, 3, 4}));
    EXPECT_EQ(X::miptbp2High.get(c, ext(r)), 3u);
}

TEST_F(SkyTexLockTest, Tex1ForEachFilterMode) {
    u32 r = raster(0, 8, 8, 32, 64);
    const u32 OUT = 0x00A00000;
    X::mipmapKL.set(c, ext(r), 0x3FFF);  // K 0xFFF, L 3
    X::tex1Low.set(c, ext(r), 0x0C);     // MXL 3
    // The bits are MMAG at bit 5 and MMIN at bit 6: mode 6 gives 0x160, linear with MMIN 5. Modes
    // below 2 give 0, and those above 6 get the same bits as 5.
    const std::pair<s32, u32> modes[] = {{-3, 0}, {0, 0}, {1, 0}, {2, 0x60}, {3, 0x80}, {4, 0x120},
                                         {5, 0xC0}, {6, 0x160}, {7, 0xC0}, {9, 0xC0}};
    for (auto [mode, bits] : modes) {
        EXPECT_EQ(call<u32>(c, 0, RpSkyTexCalcTex1, r, OUT, mode), r);
        EXPECT_EQ(ld<u64>(c, OUT), 0xFFFull << 32 | 3ull << 19 | 0x0C | bits) << mode;
    }
}

}  // namespace

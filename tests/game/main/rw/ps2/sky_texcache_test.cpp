// The GS texture cache: opening and closing, ring placement and eviction,
// the register packets, speculation, releases, flushes, the start address,
// the disabled mode, and the ring invariants over random sequences.
#include <random>

#include "support/game/main/rw/ps2/skytex_fixture.h"

namespace {

using X = RwSkyRasterExt;
using TC = RwSkyTexCache;
using SE = RwSkyTexCacheEntry;
using Regs = std::vector<std::pair<u64, u32>>;
constexpr u32 TCA = RwSkyTexCacheAddr;

// The test cases share this fixture. They drive the cache through its entry points, then check the
// state at TCA, the entry hanging off each raster's extension, and the recorded uploads and staged
// register pairs.
class SkyTexCacheTest : public SkyTexFixture {
protected:
    // START is a word address: START >> 6 gives block 0x2000, the unit of TBP0. SIZE is 0x6000 =
    // 24576 words, room for twelve of the 2048-word slots the tests expect.
    static constexpr u32 START = 0x80000, SIZE = 0x6000;
    void SetUp() override {
        SkyTexFixture::SetUp();
        open_dma();
        fake_upload();
    }
    // Returns 1 when the raster may be used for drawing and 0 when it is refused. ctx 0 is the
    // first drawing context and ctx 1 the second.
    u32 access(u32 r, u32 ctx = 0) { return call<u32>(c, 0, RpSkyTexCacheAccessRaster, r, ctx); }
    u32 slot_of(u32 r) { return X::cacheEntry.get(c, ext(r)); }
    // A raster without a slot yields 0xFFFFFFFF, so an address check on it fails instead of
    // reading an entry at address 0. The function can share its name with the addr_of namespace
    // because lookup before :: ignores functions.
    u32 addr_of(u32 r) { return slot_of(r) ? SE::address.get(c, slot_of(r)) : 0xFFFFFFFFu; }
    s32 head() { return TC::head.get(c, TCA); }
    s32 tail() { return TC::tail.get(c, TCA); }
    // Turns the entry pointer into a ring index by dividing by the 12-byte entry size. It needs a
    // raster that holds a slot, because a null entry would give a meaningless number.
    s32 index_of(u32 r) { return (s32)((slot_of(r) - TC::slots.get(c, TCA)) / 12); }
};

TEST_F(SkyTexCacheTest, OpenEnabledAndDisabled) {
    open_cache(START, SIZE, 9);
    EXPECT_EQ(head(), -1);
    EXPECT_EQ(tail(), -1);
    EXPECT_EQ(TC::ringSlots.get(c, TCA), 9u);
    EXPECT_EQ(TC::slotCount.get(c, TCA), 9u);
    EXPECT_EQ(TC::currentSlot1.get(c, TCA), -1);
    EXPECT_EQ(TC::currentSlot2.get(c, TCA), -1);
    EXPECT_EQ(TC::uploadCallBack.get(c, TCA), addr_of::skyTexCacheMakeResident);
    EXPECT_EQ(allocs.back(), 9u * 12);
    EXPECT_EQ(words(0x4F6840, 16), (std::vector<u32>{0, 0, 0x3F, 0, 0, 0, 0x51, 0, 0, 0, 0x53, 0, 0x8005,
                                                      0x10000000, 0xE, 0}));
    EXPECT_EQ(call<s32>(c, 0, RpSkyTexGetStartAddress), (s32)START);
    EXPECT_EQ(call<s32>(c, 0, RpSkyTexCacheGetStartAddress), (s32)START);
    EXPECT_EQ(call<s32>(c, 0, RpSkyTexGetSize), (s32)SIZE);
    // Disabling while open changes nothing; closing re-enables and clears.
    EXPECT_EQ(call<u32>(c, 0, RpSkyTexCacheDisable, 1), 0u);
    EXPECT_EQ(TC::enabled.get(c, TCA), 1u);
    // The pointer is taken before the close so that it can be compared with the one handed to
    // free.
    u32 slots = TC::slots.get(c, TCA);
    EXPECT_EQ(call<u32>(c, 0, skyTexCacheCloseCache), 1u);
    EXPECT_EQ(frees, (std::vector<u32>{slots}));
    EXPECT_EQ(call<s32>(c, 0, RpSkyTexGetStartAddress), -1);
    EXPECT_EQ(call<u32>(c, 0, RpSkyTexCacheDisable, 1), 1u);
    EXPECT_EQ(TC::enabled.get(c, TCA), 0u);
    size_t n = allocs.size();
    open_cache(START, SIZE);
    EXPECT_EQ(allocs.size(), n);  // nothing allocated
    EXPECT_EQ(call<u32>(c, 0, RpSkyTexCacheGetCallBack), addr_of::skyTexCacheNoUpload);
    // The empty upload routine and the end of a frame change nothing.
    std::vector<u32> before = words(TCA, 15);
    u32 r = raster(0, 8, 8, 32, 64);
    call(c, 0, addr_of::skyTexCacheNoUpload, r, 0);
    call(c, 0, skyTexCacheEndFrame);
    EXPECT_EQ(words(TCA, 15), before);
    EXPECT_EQ(X::cacheEntry.get(c, ext(r)), 0u);
    call(c, 0, skyTexCacheCloseCache);
    EXPECT_EQ(TC::enabled.get(c, TCA), 1u);
    // A slot array that cannot be had.
    alloc_budget = 0;
    // With no allocation budget the open returns 0 and leaves no slot array, yet start already
    // holds the requested address. A valid start alone therefore doesn't prove that slots exist.
    skyTexCacheSlotsAtOpen.set(c, 4);
    EXPECT_EQ(call<u32>(c, 0, skyTexCacheOpenCache, START, SIZE), 0u);
    EXPECT_EQ(TC::slots.get(c, TCA), 0u);
    EXPECT_EQ(TC::start.get(c, TCA), (s32)START);
}

TEST_F(SkyTexCacheTest, ExactFillThenWrapEvictsTheOldest) {
    open_cache(START, 3 * 2048);
    // The middle raster asks for 1500 words but takes a full 2048-word slot, so three slots fill
    // the 6144 words exactly, at START, START + 2048 and START + 4096.
    u32 a = raster(0, 64, 64, 32, 2048), b = raster(1, 64, 64, 32, 1500), cc = raster(2, 64, 64, 32, 2048);
    for (u32 r : {a, b, cc}) ASSERT_EQ(access(r), 1u);
    EXPECT_EQ(addr_of(a), START);
    EXPECT_EQ(addr_of(b), START + 2048);
    EXPECT_EQ(addr_of(cc), START + 4096);
    EXPECT_EQ(uploads.size(), 3u);
    EXPECT_EQ(uploads[1].address, START + 2048);
    // Larger than A's slot: wraps to the start and takes A and B.
    u32 d = raster(3, 64, 64, 32, 3000);
    ASSERT_EQ(access(d), 1u);
    EXPECT_EQ(addr_of(d), START);
    EXPECT_EQ(slot_of(a), 0u);
    EXPECT_EQ(slot_of(b), 0u);
    EXPECT_EQ(addr_of(cc), START + 4096);
    EXPECT_EQ(tail(), index_of(cc));
    EXPECT_EQ(head(), index_of(d));
    EXPECT_EQ(check_ring(), "");
    // TEX0 patched to the slot: TBP0 and CBP = block + palette offset.
    X::paletteOffset.set(c, ext(d), 0x20);
    X::tex0High.set(c, ext(d), 0xFFFFFFFF);
    // Context 1 hasn't seen D yet, so this access isn't skipped as a repeat and TEX0 is patched
    // again with the new palette offset.
    ASSERT_EQ(access(d, 1), 1u);
    EXPECT_EQ(X::tex0Low.get(c, ext(d)) & 0x3FFF, START >> 6);
    // CBP starts at bit 5 of the high word, so the expected value is 0x2000 + 0x20 = 0x2020. The
    // mask 0xFFF8001F on the next line covers all the bits outside that field and shows that they
    // are kept.
    EXPECT_EQ((X::tex0High.get(c, ext(d)) >> 5) & 0x3FFF, (START >> 6) + 0x20);
    EXPECT_EQ(X::tex0High.get(c, ext(d)) & 0xFFF8001Fu, 0xFFF8001Fu);
}

TEST_F(SkyTexCacheTest, SlotSizesAndRastersThatNeverFit) {
    open_cache(START, SIZE);
    u32 tiny = raster(0, 1, 1, 32, 1), big = raster(1, 64, 64, 32, SIZE + 64);
    ASSERT_EQ(access(tiny), 1u);
    EXPECT_EQ(SE::size.get(c, slot_of(tiny)), 2048u);
    EXPECT_EQ(access(big), 0u);
    EXPECT_EQ(slot_of(big), 0u);
    EXPECT_EQ(uploads.size(), 1u);
    // Camera rasters need no slot; rasters marked never-upload are not uploaded.
    u32 cam = raster(2, 64, 64, 32, 0, 2);
    ::RwRaster::cpPixels.set(c, cam, 0);  // a frame buffer
    EXPECT_EQ(access(cam), 1u);
    u32 nope = raster(3, 8, 8, 32, 64, 0x84);
    EXPECT_EQ(access(nope), 0u);
    EXPECT_EQ(uploads.size(), 1u);
}

// The area has room for 64 slots of 2048 words, but the ring has three entries. The fourth raster
// must recycle entry 0, while its address goes on from the previous slot to START + 6144. Entry
// index and address thus wrap independently.
TEST_F(SkyTexCacheTest, FullRingEvictsTheOldestEvenWithRoom) {
    open_cache(START, 0x20000, 3);
    u32 r[4];
    for (u32 i = 0; i < 4; i++) {
        r[i] = raster(i, 8, 8, 32, 64);
        ASSERT_EQ(access(r[i]), 1u);
        EXPECT_EQ(check_ring(), "") << i;
    }
    EXPECT_EQ(slot_of(r[0]), 0u);
    EXPECT_EQ(addr_of(r[3]), START + 3 * 2048);  // behind the head, not wrapped
    EXPECT_EQ(head(), 0);
    EXPECT_EQ(tail(), 1);
}

TEST_F(SkyTexCacheTest, RegisterPacketsAndTheirSkips) {
    open_cache(START, SIZE);
    u32 r = raster(0, 64, 64, 32, 2048, 4, 0, 1);
    X::tex1Low.set(c, ext(r), 0x08);       // MXL 2
    X::mipmapKL.set(c, ext(r), 0x2ABC);    // L 2, K 0xABC
    X::miptbp1Low.set(c, ext(r), 0x10);
    X::miptbp2High.set(c, ext(r), 0x5);
    // All ones in the saved TEX1 image make visible which bits the cache replaces and which it
    // carries over.
    skyTex11Image.set(c, 0xFFFFFFFFFFFFFFFFull);
    // Any value but 0xFFFFFFFF will do here; that one would force a send and spoil the check of
    // the skip below.
    skyTextureRaster.set(c, 0x1234);
    u32 from = mark();
    ASSERT_EQ(access(r, 0), 1u);
    Regs regs = staged_regs(from);
    ASSERT_EQ(regs.size(), 5u);
    u32 b = START >> 6;
    EXPECT_EQ(regs[0], std::make_pair(u64{0}, 0x3Fu));
    EXPECT_EQ(regs[1].second, 0x06u);
    EXPECT_EQ(regs[1].first & 0x3FFF, b);
    // The mask clears MXL (bits 2 to 4), bit 9, L (bits 19 and 20) and K (bits 32 to 43), then the
    // raster's values go in. Here the result is 0xFFFFFABCFFF7FDEB.
    u64 t1 = (u64)((0xFFFFFFFFFFFFFFFFull & 0xFFFFF000FFE7FDE3ull) | 0xABCull << 32 | 2ull << 19 | 0x08);
    EXPECT_EQ(regs[2], std::make_pair(t1, 0x14u));
    EXPECT_EQ(skyTex11Image.get(c), t1);
    // The factor 0x10000100001 has bits 0, 20 and 40 set, where the three mip base pointers of a
    // MIPTBP register begin. One multiplication thus adds the slot's block to all three, and 0x10
    // becomes 0x2010 in the lowest.
    EXPECT_EQ(regs[3], std::make_pair((u64)(0x10 + b * 0x10000100001ull), 0x34u));
    EXPECT_EQ(regs[4], std::make_pair((u64)((5ull << 32) + b * 0x10000100001ull), 0x36u));
    EXPECT_EQ(TC::currentSlot1.get(c, TCA), index_of(r));
    // Again for the same context: nothing; for context 2: four registers.
    ASSERT_EQ(access(r, 0), 1u);
    EXPECT_EQ(staged_regs(from).size(), 5u);
    ASSERT_EQ(access(r, 1), 1u);
    regs = staged_regs(from);
    ASSERT_EQ(regs.size(), 9u);
    // The second context's registers are one above the first's: 0x07 for 0x06, 0x35 for 0x34 and
    // 0x37 for 0x36.
    EXPECT_EQ(regs[6].second, 0x07u);
    EXPECT_EQ(regs[7].second, 0x35u);
    EXPECT_EQ(regs[8].second, 0x37u);
    EXPECT_EQ(TC::currentSlot2.get(c, TCA), index_of(r));
    // A render state that forgot its texture (0xFFFFFFFF) forces a send.
    skyTextureRaster.set(c, 0xFFFFFFFF);
    ASSERT_EQ(access(r, 1), 1u);
    EXPECT_EQ(staged_regs(from).size(), 13u);
}

TEST_F(SkyTexCacheTest, CameraRastersReadTheDrawBuffer) {
    open_cache(START, SIZE);
    st<u64>(c, skyDrawFrameOdd, 0x46);
    st<u64>(c, skyDrawFrameEven, 0x8C);
    u32 cam = raster(0, 64, 64, 32, 0, 2);
    X::tex0Low.set(c, ext(cam), 0x5);
    u32 sub = raster(1, 32, 32, 32, 0, 2);
    for (u32 r : {cam, sub}) ::RwRaster::cpPixels.set(c, r, 0);  // frame buffers
    st<u32>(c, sub, cam);  // a sub-raster of the camera raster
    X::tex0Low.set(c, ext(sub), 0x5);
    skyTextureRaster.set(c, 0x1234);
    for (s32 flip : {1, 2}) {
        skyFlipState.set(c, flip);
        u32 from = mark();
        // Each pass starts with no last raster, so the first access to cam has to send its
        // registers.
        TC::lastRaster.set(c, TCA, 0);
        ASSERT_EQ(access(cam), 1u);
        Regs regs = staged_regs(from);
        ASSERT_EQ(regs.size(), 5u);
        // Frame bases count 2048-word pages and TBP0 counts 64-word blocks, hence the factor 32.
        // Flip state 1 picks the odd frame, 0x46 * 32 + 5 = 2245, and state 2 the even one, 0x8C *
        // 32 + 5 = 4485.
        EXPECT_EQ(regs[1].first & 0x3FFF, (flip & 1 ? 0x46u : 0x8Cu) * 32 + 5) << flip;
        EXPECT_EQ(regs[3].first, 5 * 0x10000100001ull);  // TBP0 added to the mip bases
        ASSERT_EQ(access(cam), 1u);
        EXPECT_EQ(staged_regs(from).size(), 5u);  // skipped
        ASSERT_EQ(access(sub), 1u);
        ASSERT_EQ(access(sub), 1u);
        // Five pairs come from the first access to cam, none from its repeat, and five from each
        // of the two accesses to sub.
        EXPECT_EQ(staged_regs(from).size(), 15u);  // a camera sub-raster every time
    }
}

TEST_F(SkyTexCacheTest, SpeculationNeverEvictsTheCurrentTextures) {
    open_cache(START, 3 * 2048);
    u32 a = raster(0, 64, 64, 32, 2048), b = raster(1, 64, 64, 32, 2048), cc = raster(2, 64, 64, 32, 2048);
    ASSERT_EQ(access(a, 0), 1u);
    ASSERT_EQ(access(b, 1), 1u);
    ASSERT_EQ(access(cc, 0), 1u);  // a stays current for nothing; b for context 2
    u32 d = raster(3, 64, 64, 32, 2048);
    X::uploadFlags.set(c, ext(d), 1);
    // D would wrap and evict A (free of the current slots) only: allowed.
    call(c, 0, RpSkyTexCacheAccessSpeculate, d);
    EXPECT_EQ(addr_of(d), START);
    EXPECT_EQ(uploads.back().speculative, 1u);
    EXPECT_EQ(slot_of(a), 0u);
    // E would evict B, current for context 2: refused, nothing queued.
    u32 e = raster(4, 64, 64, 32, 2048);
    X::uploadFlags.set(c, ext(e), 1);
    size_t n = uploads.size();
    // The refusal must come before anything is evicted or queued, so B keeps its slot and the
    // upload count stays the same.
    call(c, 0, RpSkyTexCacheAccessSpeculate, e);
    EXPECT_EQ(uploads.size(), n);
    EXPECT_EQ(slot_of(e), 0u);
    EXPECT_NE(slot_of(b), 0u);
    // The same placement by a real access goes ahead.
    ASSERT_EQ(access(e, 0), 1u);
    EXPECT_EQ(slot_of(b), 0u);
    EXPECT_EQ(addr_of(e), START + 2048);
    // Without prebuilt transfers a raster is never placed speculatively.
    u32 f = raster(5, 8, 8, 32, 64);
    call(c, 0, RpSkyTexCacheAccessSpeculate, f);
    EXPECT_EQ(slot_of(f), 0u);
    EXPECT_EQ(check_ring(), "");
}

TEST_F(SkyTexCacheTest, HeadSlotReuseCountsAUse) {
    open_cache(START, SIZE);
    u32 a = raster(0, 8, 8, 32, 64);
    ASSERT_EQ(access(a), 1u);
    TC::lastRaster.set(c, TCA, 0);
    // Calling the routine directly bypasses the repeat check of the access function. The raster
    // already sits in the head slot, so its existing transfer is counted once more rather than
    // uploaded again.
    call(c, 0, skyTexCacheMakeResident, a, 0);
    EXPECT_EQ(uploads.size(), 1u);
    EXPECT_EQ(X::dmaRefPending.get(c, ext(a)), 1u);
    EXPECT_EQ(X::dmaRefUses.get(c, ext(a)), 1u);
    EXPECT_EQ(TC::lastRaster.get(c, TCA), a);
    EXPECT_EQ(ld<u32>(c, dmaRefRing.get(c)), ext(a));
    call(c, 0, skyTexCacheMakeResident, a, 0);
    EXPECT_EQ(X::dmaRefUses.get(c, ext(a)), 2u);
    // The pending mark keeps the second call from adding another ring entry; only the use count
    // rises to 2.
    EXPECT_EQ(dmaRefWrite.get(c), 1u);  // registered once
}

TEST_F(SkyTexCacheTest, ReleasesMoveHeadAndTailOrLeaveHoles) {
    open_cache(START, 0x10000);
    u32 r[4];
    for (u32 i = 0; i < 4; i++) ASSERT_EQ(access(r[i] = raster(i, 8, 8, 32, 64)), 1u);
    call(c, 0, RpSkyTexCacheReleaseRaster, r[1]);  // a hole
    EXPECT_EQ(head(), 3);
    EXPECT_EQ(tail(), 0);
    EXPECT_EQ(slot_of(r[1]), 0u);
    EXPECT_EQ(check_ring(), "");
    call(c, 0, RpSkyTexCacheReleaseRaster, r[3]);  // newest
    EXPECT_EQ(head(), 2);
    // Entry 1 is already empty, so the tail moves from 0 past it to 2, which is now also the head.
    call(c, 0, RpSkyTexCacheReleaseRaster, r[0]);  // oldest: tail skips the hole
    EXPECT_EQ(tail(), 2);
    EXPECT_EQ(TC::lastRaster.get(c, TCA), 0u);     // the last sent, released
    call(c, 0, RpSkyTexCacheReleaseRaster, r[2]);  // the only one left
    EXPECT_EQ(head(), -1);
    EXPECT_EQ(tail(), -1);
    // Flush empties the ring and forgets the current texture.
    for (u32 i = 0; i < 3; i++) ASSERT_EQ(access(r[i]), 1u);
    skyTextureRaster.set(c, 0x99);
    call(c, 0, RpSkyTexCacheFlush);
    EXPECT_EQ(head(), -1);
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(slot_of(r[i]), 0u);
    EXPECT_EQ(skyTextureRaster.get(c), 0u);
    EXPECT_EQ(TC::lastRaster.get(c, TCA), 0u);
}

TEST_F(SkyTexCacheTest, StartAddressMovesWithinTheArea) {
    EXPECT_EQ(call<u32>(c, 0, RpSkyTexCacheSetStartAddress, 0x80000), 0u);  // closed
    open_cache(0x70000, 0x90000);
    u32 a = raster(0, 8, 8, 32, 64);
    ASSERT_EQ(access(a), 1u);
    // The address is rounded up to a 2048-word boundary, 0x80001 to 0x80800. The end stays at
    // 0x100000, so the size shrinks to 0x7F800, and the slots held so far are dropped.
    EXPECT_EQ(call<u32>(c, 0, RpSkyTexCacheSetStartAddress, 0x80001), 1u);
    EXPECT_EQ(TC::start.get(c, TCA), 0x80800);
    EXPECT_EQ(TC::size.get(c, TCA), 0x100000 - 0x80800);
    EXPECT_EQ(slot_of(a), 0u);
    EXPECT_EQ(call<u32>(c, 0, RpSkyTexCacheSetStartAddress, 0x6F000), 0u);  // below the open start
    EXPECT_EQ(call<u32>(c, 0, RpSkyTexCacheSetStartAddress, 0x100000), 0u); // at the end
    // The lower limit is the address given at opening, not the current start, so going below
    // 0x80800 is allowed down to 0x70000.
    EXPECT_EQ(call<u32>(c, 0, RpSkyTexCacheSetStartAddress, 0x70000), 1u);  // back down
    EXPECT_EQ(TC::size.get(c, TCA), 0x90000);
}

TEST_F(SkyTexCacheTest, DisabledModeUsesTheCallbacks) {
    TC::enabled.set(c, TCA, 0);
    open_cache(START, SIZE);
    const u32 UP = 0x000F5000, REL = 0x000F5010;
    fake(UP);
    fake(REL);
    EXPECT_EQ(call<u32>(c, 0, RpSkyTexCacheSetCallBack, UP), 1u);
    EXPECT_EQ(call<u32>(c, 0, RpSkyTexCacheSetReleaseCallBack, REL), 1u);
    EXPECT_EQ(call<u32>(c, 0, RpSkyTexCacheGetReleaseCallBack), REL);
    u32 r = raster(0, 8, 8, 32, 64);
    X::tex0Low.set(c, ext(r), 0x123);
    X::miptbp1Low.set(c, ext(r), 0x77);
    EXPECT_EQ(access(r), 0u);  // not valid: the callback was asked, nothing sent
    ASSERT_EQ(calls_to(UP).size(), 1u);
    EXPECT_EQ(calls_to(UP)[0].a[1], 0u);
    // Validation marks the raster as usable, so the next access sends its registers with the
    // addresses it already holds.
    EXPECT_EQ(call<u32>(c, 0, RpSkyTexCacheValidateRaster, r, 1), r);
    skyTextureRaster.set(c, 0x1234);
    u32 from = mark();
    EXPECT_EQ(access(r), 1u);
    Regs regs = staged_regs(from);
    ASSERT_EQ(regs.size(), 5u);
    EXPECT_EQ(regs[1].first & 0x3FFF, 0x123u);  // unpatched
    EXPECT_EQ(regs[3].first, 0x77u);            // MIPTBP absolute
    call(c, 0, RpSkyTexCacheReleaseRaster, r);
    call(c, 0, RpSkyTexCacheReleaseRaster, r);
    // The first release takes the valid mark away, so the second one doesn't reach the callback.
    EXPECT_EQ(calls_to(REL).size(), 1u);
    EXPECT_EQ(slot_of(r), 0u);
    EXPECT_EQ(call<u32>(c, 0, RpSkyTexCacheSetStartAddress, 0x90000), 0u);
    EXPECT_EQ(call<u32>(c, 0, RpSkyTexCacheValidateRaster, r, 1), r);
    call(c, 0, skyTexCacheCloseCache);
    open_cache(START, SIZE);
    EXPECT_EQ(call<u32>(c, 0, RpSkyTexCacheValidateRaster, r, 1), 0u);  // enabled again
}

TEST_F(SkyTexCacheTest, RandomSequencesKeepTheRingSound) {
    for (u32 seed = 1; seed <= 6; seed++) {
        std::mt19937 rng(seed);
        call(c, 0, skyTexCacheCloseCache);
        // The ring gets 8 to 12 entries for fourteen rasters, so entries must be recycled as well
        // as space.
        open_cache(0x80000, 0x10000 + 0x800 * (seed % 3), 8 + seed % 5);
        std::vector<u32> rs;
        for (u32 i = 0; i < 14; i++) {
            // Odd seeds draw sizes up to 0x5000 words, ten slots' worth, and even seeds up to
            // 0x1800, three slots' worth. This mixes evictions of many neighbours with evictions
            // of few.
            u32 words = 1 + rng() % (seed & 1 ? 0x5000 : 0x1800);
            if (rng() % 4 == 0) words = (words + 63) & ~63u;
            u32 r = raster(i, 8, 8, 32, words);
            if (rng() % 2) X::uploadFlags.set(c, ext(r), 1);
            rs.push_back(r);
        }
        for (int step = 0; step < 400; step++) {
            u32 r = rs[rng() % rs.size()];
            // Half of the steps are real accesses. Flushes come about once in 80 steps and
            // unlocking everything once in 100, so the ring has time to fill and locks to pile up.
            switch (rng() % 10) {
            case 0: call(c, 0, RpSkyTexCacheReleaseRaster, r); break;
            case 1: call(c, 0, RpSkyTexCacheAccessSpeculate, r); break;
            case 2: if (rng() % 8 == 0) call(c, 0, RpSkyTexCacheFlush); break;
            case 3: call(c, 0, RpSkyTexCacheRasterLock, r, rng() % 3 != 0 ? 1 : 0); break;
            case 4: if (rng() % 10 == 0) call(c, 0, RpSkyTexCacheRasterUnlockAll); break;
            default: access(r, rng() % 2); break;
            }
            std::string bad = check_ring();
            // The generator's sequence is fixed by its seed, so the printed seed and step are
            // enough to replay a failure.
            ASSERT_EQ(bad, "") << "seed " << seed << " step " << step;
        }
    }
}

}  // namespace

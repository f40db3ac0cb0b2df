// DMA-data slots: the slot list, the packet callbacks and the chains.
#include "game/main/b3d/b3d.h"
#include "game/main/rw/engine/rwengine.h"
#include "support/game/game_fixture.h"

// Checks the list of DMA slots and the packets built from them, comparing guest memory word by
// word with values worked out by hand. SetUp lays out six slots of 60 bytes and answers the
// texture and raster lookups with one 512 by 448 raster of depth 32, so the addresses in a packet
// are known beforehand. A test fills a slot's fields, runs a packet callback and reads the chain
// back through q(); the slot's flags tell whether anything was sent.
class DmaDataTest : public GameFixture {
protected:
    static constexpr u32 POOL = 0x300000, TEX = 0x310000, RASTER = 0x320000, DISP = 0x330000, CHAIN = 0x400000,
                         DEV_SET = 0x11F90;
    void SetUp() override {
        GameFixture::SetUp();
        B3D_DmaPool.set(c, POOL);
        B3D_DmaCount.set(c, 6);
        // The slots carry their own index, which list() can be compared with.
        for (u32 i = 0; i < 6; i++) B3DDmaData::number.set(c, POOL + 60 * i, (s16)i);
        // The index is the depth divided by 4, so 32 leads to entry 8.
        put_words(B3D_PSM_TABLE, {0, 0x14, 0x13, 0, 0x02, 0, 0x01, 0, 0x00});  // entry 8 for depth 32
        wr32(c, RW_DEVICE_SET_RENDER_STATE_SLOT, DEV_SET);
        fake(DEV_SET);
        fake(addr_of::B3D_GetTexture, [](EeCtx* c) { ret(c, TEX); });
        fake(addr_of::RpSkyTexCacheRasterLock, [](EeCtx* c) { ret(c, 1); });
        // Just the texture's raster gets a non-zero address, so in a copy packet 0x1A00 marks the
        // destination and 0 the display buffer.
        fake(addr_of::RpSkyTexCacheRasterGetAddr, [](EeCtx* c) { ret(c, arg(c, 0) == RASTER ? 0x1A00u : 0x0u); });
        fake(addr_of::RpSkyGetDisplayBufferRaster, [](EeCtx* c) { ret(c, DISP); });
        wr32(c, TEX + 8, RASTER);
        wr32(c, RASTER + 12, 512);
        wr32(c, RASTER + 16, 448);
        wr32(c, RASTER + 20, 32);
        wr32(c, DISP + 20, 32);
    }
    u32 slot(u32 n) { return POOL + 60 * n; }
    std::vector<u32> list() {
        std::vector<u32> v;
        // An entry's address is turned back into its slot number by the 60-byte slot size; the
        // limit of 10 ends a walk round a ring.
        for (u32 e = B3D_DmaHead.get(c); e && v.size() < 10; e = B3DDmaData::next.get(c, e)) v.push_back((e - POOL) / 60);
        return v;
    }
    // Reads one 8-byte half of quadword i of the chain, through the uncached view of main memory
    // at 0x20000000.
    u64 q(u32 i, u32 half = 0) { return rd64(c, 0x20000000u | (CHAIN + 16 * i + 8 * half)); }
};

TEST_F(DmaDataTest, TheListStaysInSlotOrder) {
    // The order 3, 1, 2 covers an empty list, a new head and an insertion in the middle.
    for (s32 n : {3, 1, 2}) EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_LinkDmaData, n), n);
    EXPECT_EQ(list(), (std::vector<u32>{1, 2, 3}));
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_UnLinkDmaData, 2), 2);
    EXPECT_EQ(list(), (std::vector<u32>{1, 3}));
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_LinkDmaData, 2), 2);
    EXPECT_EQ(list(), (std::vector<u32>{1, 2, 3}));
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_LinkDmaData, 2), -1);  // linked already
    // Slot 6 is one past the pool. Slot 0 below is inside it but not linked, and is refused with
    // the same -1.
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_LinkDmaData, 6), -1);
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_UnLinkDmaData, 0), -1);
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_UnLinkDmaData, -1), -1);
    EXPECT_EQ(list(), (std::vector<u32>{1, 2, 3}));
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_UnLinkDmaData, 1), 1);  // the head
    EXPECT_EQ(list(), (std::vector<u32>{2, 3}));
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_GetDmaData, 5), slot(5));
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_GetDmaData, 6), 0u);
}

TEST_F(DmaDataTest, AMovieOf320By240SendsTwentyStrips) {
    u32 s = slot(0);
    B3DDmaData::pkt.set(c, s, CHAIN);
    B3DDmaData::picture.set(c, s, 0x500000);
    B3DDmaData::width.set(c, s, 320);
    B3DDmaData::height.set(c, s, 240);
    call(c, 0, addr_of::B3D_MakeMoviePacketCB, 0);
    EXPECT_EQ(B3DDmaData::pktKind.get(c, s), 258u);
    EXPECT_EQ(B3DDmaData::flags.get(c, s) & 2, 2u);
    EXPECT_EQ(rd8(c, TEX + 3), 1u);
    // The head of the chain takes four quadwords: this tag and the three it counts.
    EXPECT_EQ(q(0), 1ull << 28 | 3);                                         // cnt, 3 qw
    // The buffer width is counted in units of 64 pixels: 320 / 64 = 5.
    EXPECT_EQ(q(2), (u64)0x1A00 << 32 | 5ull << 48);  // BITBLTBUF: DBP, DBW 5, PSM entry 8 (0)
    EXPECT_EQ(q(2, 1), 0x50u);
    // A strip is 16 pixels wide and as high as the picture, so 320 pixels need 20 strips.
    EXPECT_EQ(q(3), 16ull | (240ull << 32));
    for (u32 k = 0; k < 20; k++) {
        // A strip takes six quadwords after the four of the head, so strip 19 starts at quadword
        // 118.
        u32 b = 4 + 6 * k;
        EXPECT_EQ(q(b), 1ull << 28 | 4) << k;
        EXPECT_EQ(q(b + 2), (u64)(16 * k) << 32) << k;  // DSAX
        // 16 * 240 pixels of 4 bytes are 15360 bytes, or 960 quadwords. Bit 15 ends the packet and
        // may be set in the last strip alone, since the strips belong to one transfer.
        EXPECT_EQ(q(b + 4), 960ull | (k == 19 ? 1ull << 15 : 0) | 2ull << 58) << k;
        // The pixels are not copied into the chain: a reference tag points at them, 15 * 1024 =
        // 15360 bytes further on for each strip.
        EXPECT_EQ(q(b + 5), 3ull << 28 | 960 | (u64)(0x500000 + 15 * 1024 * k) << 32) << k;
    }
    // The end tag follows at 4 + 6 * 20 = 124 and has the interrupt bit 31 set.
    EXPECT_EQ(q(4 + 120), 7ull << 28 | 1ull << 31);
    // No picture: nothing is sent.
    B3DDmaData::picture.set(c, s, 0);
    call(c, 0, addr_of::B3D_MakeMoviePacketCB, 0);
    EXPECT_EQ(B3DDmaData::flags.get(c, s) & 2, 0u);
}

TEST_F(DmaDataTest, TheScreenGrabIsSentOnce) {
    u32 s = slot(4);
    B3DDmaData::pkt.set(c, s, CHAIN);
    // Bit 0 enables the slot and bit 1 says that a packet was sent, so 1 becomes 2 after the grab.
    B3DDmaData::flags.set(c, s, 1);
    B3DDmaData::grabTexture.set(c, s, 75);
    call(c, 0, addr_of::B3D_MakeFrameBufToTextureRasterPacketCB, 4);
    EXPECT_EQ(B3DDmaData::flags.get(c, s), 2u);  // sent, then disabled
    EXPECT_EQ(q(0), 1ull << 28 | 5);
    EXPECT_EQ(q(1), 4ull | 1ull << 15 | 1ull << 60);
    EXPECT_EQ(q(1, 1), 0xEu);
    // Source and destination are both 512 / 64 = 8 units wide.
    EXPECT_EQ(q(2), 0ull | 8ull << 16 | (u64)0x1A00 << 32 | 8ull << 48);
    EXPECT_EQ(q(3), 512ull | 448ull << 32);
    // Direction 2 copies within the GS's own memory, so no pixel data follows and the end tag
    // comes next.
    EXPECT_EQ(q(5), 2u);
    EXPECT_EQ(q(6), 7ull << 28);
    fake(addr_of::RpSkyGetDisplayBufferRaster, [](EeCtx* c) { ret(c, 0); });
    // Starts with the sent bit set, to show that it is cleared when nothing goes out, while the
    // enable bit stays for a later try.
    B3DDmaData::flags.set(c, s, 3);
    call(c, 0, addr_of::B3D_MakeFrameBufToTextureRasterPacketCB, 4);
    EXPECT_EQ(B3DDmaData::flags.get(c, s), 1u);  // no display buffer: nothing sent
}

TEST_F(DmaDataTest, TagWritersAgainstHandBuiltWords) {
    // The low four bits of the address are dropped, 0x123457 becoming 0x123450, because a tag
    // addresses whole quadwords.
    call(c, 0, addr_of::B3D_SetDmaTag, 0x600000u, 1, 0x123457u, 1, 3, 2, 0x1FF);
    EXPECT_EQ(rd64(c, 0x600000), 0x1FFull | 2ull << 26 | 3ull << 28 | 1ull << 31 | 0x123450ull << 32 | 1ull << 63);
    call(c, 0, addr_of::B3D_SetGifTag, 0x600010u, 0x0000000000000E0Eull, 2, 1, 6, 1, 1, 7);
    EXPECT_EQ(rd64(c, 0x600010), 7ull | 1ull << 15 | 1ull << 46 | 6ull << 47 | 1ull << 58 | 2ull << 60);
    EXPECT_EQ(rd64(c, 0x600018), 0xE0Eull);
    // All six values differ, so two swapped arguments would show up in the result.
    call(c, 0, addr_of::B3D_SetBitBltBuf, 0x600020u, 1, 2, 3, 4, 5, 6);
    EXPECT_EQ(rd64(c, 0x600020), 1ull | 2ull << 16 | 3ull << 24 | 4ull << 32 | 5ull << 48 | 6ull << 56);
    call(c, 0, addr_of::B3D_SetTrxPos, 0x600030u, 1, 2, 3, 4, 3);
    EXPECT_EQ(rd64(c, 0x600030), 1ull | 2ull << 16 | 3ull << 32 | 4ull << 48 | 3ull << 59);
    // The upper half of the quadword names the GS register that the lower half is written to.
    EXPECT_EQ(rd64(c, 0x600038), 0x51u);
    call(c, 0, addr_of::B3D_SetTrxReg, 0x600040u, 640, 448);
    EXPECT_EQ(rd64(c, 0x600040), 640ull | 448ull << 32);
    call(c, 0, addr_of::B3D_SetTrxDir, 0x600050u, 2);
    EXPECT_EQ(rd64(c, 0x600050), 2u);
    EXPECT_EQ(rd64(c, 0x600058), 0x53u);
    call(c, 0, addr_of::B3D_SetAdReg, 0x600060u, 0x3F, 0x123456789ABCull);
    EXPECT_EQ(rd64(c, 0x600060), 0x123456789ABCull);
    EXPECT_EQ(rd64(c, 0x600068), 0x3Fu);
}

// Native instance data in streams, through the engine's memory streams:
// the chunk written for a geometry's or sector's cache, REF addresses as
// offsets and back, the reader's checks, sizes and freeing.
#include "support/game/main/rw/rw_fixture.h"
// (after the fixture)
#include "game/main/rw/ps2all/ps2all.h"

namespace {

// Writes small DMA chains to the engine's memory streams, checks the bytes and reads them back
// into fresh objects. entry_with builds a cache entry with absolute REF addresses; the writer
// stores them as offsets from dmaData and leaves memory absolute again, and the reader allocates a
// new entry and rebases them on its own dmaData. SetUp has to run first, because the functions
// under test find the cache offsets, the reallocation function and their jump tables in memory it
// fills. Damaged copies of one good stream then show what the reader refuses.
class NativeStreamTest : public RwFixture {
protected:
    static constexpr u32 GEOM = 0x00B00000, SECTOR = 0x00B00400, WORLD = 0x00B00800, HEADER = 0x00B00C00;
    void SetUp() override {
        RwFixture::SetUp();
        // The pointer to an object's cache sits at these offsets inside it. The tests use 200 and
        // 140 as plain numbers too, so both places must change together.
        ps2allGeometryCacheOffset.set(c, 200);
        ps2allSectorCacheOffset.set(c, 140);
        st<u32>(c, 0x3C92A0, 4);
        st<u32>(c, 0x3C92A4, 4);
        fake(addr_of::SyncDCache, [](EeCtx*) {});
        // Memory streams grow through the engine's reallocation slot.
        fake(0x000F7100, [](EeCtx* c) { ret(c, call<u32>(c, 0, libc::realloc, arg(c, 0), arg(c, 1))); });
        rwReallocFn.set(c, 0x000F7100);
        // A sector takes its native flag from its world, so the sector under test must lead to
        // WORLD, whose flags the tests set.
        fake(addr_of::RpWorldSectorGetWorld, [](EeCtx* c) { ret(c, WORLD); });
        // The walks' label tables, by tag ID: 1 skip, 3 convert, 6 end, others the next tag.
        struct Table {
            // CNT (1) has its data right behind the tag, which the walk must step over; REF (3)
            // carries the address to convert; RET (6) ends the chain.
            u32 at, skip, convert, end, next;
        };
        // Each walk jumps through an eight-word table indexed by tag ID, so the entries have to be
        // label addresses inside the function itself. A writer has two tables, as it walks the
        // chain once to make the addresses relative and once to restore them; a reader has one.
        for (Table t :
             {Table{0x3BB0D0, addr_of::_rpGeometryNativeWrite + 0x278, addr_of::_rpGeometryNativeWrite + 0x288,
                    addr_of::_rpGeometryNativeWrite + 0x2AC, addr_of::_rpGeometryNativeWrite + 0x2B0},
              Table{0x3BB0F0, addr_of::_rpGeometryNativeWrite + 0x320, addr_of::_rpGeometryNativeWrite + 0x330,
                    addr_of::_rpGeometryNativeWrite + 0x350, addr_of::_rpGeometryNativeWrite + 0x354},
              Table{0x3BB110, addr_of::_rpGeometryNativeRead + 0x238, addr_of::_rpGeometryNativeRead + 0x248,
                    addr_of::_rpGeometryNativeRead + 0x268, addr_of::_rpGeometryNativeRead + 0x26C},
              Table{0x3BB130, addr_of::_rpWorldSectorNativeWrite + 0x280, addr_of::_rpWorldSectorNativeWrite + 0x290,
                    addr_of::_rpWorldSectorNativeWrite + 0x2B4, addr_of::_rpWorldSectorNativeWrite + 0x2B8},
              Table{0x3BB150, addr_of::_rpWorldSectorNativeWrite + 0x328, addr_of::_rpWorldSectorNativeWrite + 0x338,
                    addr_of::_rpWorldSectorNativeWrite + 0x358, addr_of::_rpWorldSectorNativeWrite + 0x35C},
              Table{0x3BB170, addr_of::_rpWorldSectorNativeRead + 0x240, addr_of::_rpWorldSectorNativeRead + 0x250,
                    addr_of::_rpWorldSectorNativeRead + 0x270, addr_of::_rpWorldSectorNativeRead + 0x274}})
            for (u32 id = 0; id < 8; id++)
                st<u32>(c, t.at + 4 * id, id == 1 ? t.skip : id == 3 ? t.convert : id == 6 ? t.end : t.next);
        RpGeometry::flags.set(c, GEOM, 0x1000000);
        RpGeometry::mesh.set(c, GEOM, HEADER);
        RpMeshHeader::numMeshes.set(c, HEADER, 1);
        RpWorldSector::mesh.set(c, SECTOR, HEADER);
        RpWorld::flags.set(c, WORLD, 0x1000000);
    }
    // A cache of one entry whose chain is `chain` (quadwords of 4 words) at a
    // 64-aligned dmaData; REF address words given relative (+ dmaData).
    u32 entry_with(u32 object, s32 off, const std::vector<std::vector<u32>>& chain, std::vector<int> refs = {}) {
        // A cache is a count followed by one pointer per entry, so one entry takes 8 bytes.
        u32 cache = call<u32>(c, 0, libc::malloc, 8u);
        u32 e = call<u32>(c, 0, libc::malloc, 0x400u);
        for (u32 i = 0; i < 0x400; i += 4) st<u32>(c, e + i, 0);
        put_words(cache, {1, e});
        st<u32>(c, object + (u32)off, cache);
        // The chain starts at the first 64-byte boundary from e + 456 on, at most 519 bytes into
        // the entry. The 0x400 bytes therefore hold up to 30 quadwords of chain plus the 24 extra
        // bytes counted in the size.
        u32 dma = (e + 456 + 63) & ~63u;
        PS2AllInstanceData::dmaData.set(c, e + 24, dma);
        // The size counts from the instance data at e + 24 and so ends 24 bytes behind the last
        // quadword of the chain.
        RwResEntry::size.set(c, e, (s32)(dma - e - 24 + 16 * (u32)chain.size() + 24));
        for (u32 q = 0; q < chain.size(); q++) put_words(dma + 16 * q, {chain[q][0], chain[q][1], chain[q][2], chain[q][3]});
        // `refs` lists quadword indexes. dmaData is added with 32-bit wrap-around, so a word given
        // as (u32)-0x20 becomes dma - 0x20.
        for (int q : refs) st<u32>(c, dma + 16 * (u32)q + 4, ld<u32>(c, dma + 16 * (u32)q + 4) + dma);
        return e;
    }
    std::vector<u32> words(u32 at, u32 n) {
        std::vector<u32> out;
        for (u32 i = 0; i < n; i++) out.push_back(ld<u32>(c, at + 4 * i));
        return out;
    }
    u32 dma_of(u32 e) { return PS2AllInstanceData::dmaData.get(c, e + 24); }
    // Stream words are little-endian. The top byte is made unsigned before its shift, so that a
    // set bit 31 does not pass through a signed int.
    static u32 w(const std::vector<u8>& b, u32 at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (u32)b[at + 3] << 24; }
};

TEST_F(NativeStreamTest, NotNativeAndEmpty) {
    RpGeometry::flags.set(c, GEOM, 0);
    u32 s = open_memory_write();
    EXPECT_EQ(call<u32>(c, 0, _rpGeometryNativeSize, GEOM), 0u);
    EXPECT_EQ(call<u32>(c, 0, _rpGeometryNativeWrite, s, GEOM), s);
    EXPECT_TRUE(written(s).empty());
    RpGeometry::flags.set(c, GEOM, 0x1000000);
    // With a count of 0 no pointers follow, so 4 bytes are the whole cache.
    u32 cache = call<u32>(c, 0, libc::malloc, 4u);
    st<u32>(c, cache, 0);
    st<u32>(c, GEOM + 200, cache);
    // A native object with an empty cache still gets a chunk: 12 bytes of header and the 4-byte
    // platform word. The length at byte 4 counts the platform word alone.
    EXPECT_EQ(call<u32>(c, 0, _rpGeometryNativeSize, GEOM), 16u);
    EXPECT_EQ(call<u32>(c, 0, _rpGeometryNativeWrite, s, GEOM), s);
    auto b = written(s);
    ASSERT_EQ(b.size(), 16u);
    EXPECT_EQ(w(b, 0), 1u);
    EXPECT_EQ(w(b, 4), 4u);
    EXPECT_EQ(w(b, 8), 0x1803FFFFu);
    EXPECT_EQ(w(b, 12), 4u);
}

TEST_F(NativeStreamTest, RoundTripOfRelativeReferences) {
    // REF to dmaData + 0x40, REF to dmaData - 0x20, CNT of 1, RET.
    std::vector<std::vector<u32>> chain = {
        {0x30000002, 0x40, 0x01000101, 0x68028000}, {0x30000001, (u32)-0x20, 0, 0},
        {0x10000001, 0, 0, 0}, {0xAAAA, 0xBBBB, 0xCCCC, 0xDDDD}, {0x60000000, 0, 0x11000000, 0x11000000}};
    // The two REF tags are adjacent because their data lie elsewhere. Quadword 3 belongs to the
    // CNT and has to be stepped over to reach the RET in quadword 4.
    u32 e = entry_with(GEOM, 200, chain, {0, 1});
    u32 dma = dma_of(e);
    u32 size = call<u32>(c, 0, _rpGeometryNativeSize, GEOM);
    u32 s = open_memory_write();
    ASSERT_EQ(call<u32>(c, 0, _rpGeometryNativeWrite, s, GEOM), s);
    auto b = written(s);
    ASSERT_EQ(b.size(), size);
    u32 S = w(b, 16);
    EXPECT_GE(S, 5u * 16);  // the record reaches past the RET
    // Behind the 12-byte chunk header come the platform word (4 bytes), the record's size and
    // alignment words (8 bytes) and then, from byte 24, the S bytes of payload.
    EXPECT_EQ(w(b, 4), 4 + 8 + S);
    EXPECT_EQ(w(b, 20), 0u);                  // alignment word: there is a REF
    // Offsets are signed counts of 16 bytes, so a REF may also point in front of the chain: 0x40 /
    // 16 = 4, and -0x20 / 16 = -2.
    EXPECT_EQ(w(b, 24 + 4), 4u);              // +0x40 as quadwords
    EXPECT_EQ(w(b, 24 + 16 + 4), 0xFFFFFFFEu);  // -0x20
    // Memory holds absolute addresses again.
    EXPECT_EQ(ld<u32>(c, dma + 4), dma + 0x40);
    EXPECT_EQ(ld<u32>(c, dma + 20), dma - 0x20);
    // Read into a fresh geometry: a new entry outside the arena, rebased.
    const u32 G2 = 0x00B01000;
    RpGeometry::mesh.set(c, G2, HEADER);
    u32 r = open_memory_read(b);
    ASSERT_EQ(call<u32>(c, 0, _rpGeometryNativeRead, r, G2, (u32)b.size()), G2);
    u32 cache = ld<u32>(c, G2 + 200);
    ASSERT_NE(cache, 0u);
    u32 e2 = ld<u32>(c, cache + 4);
    ASSERT_NE(e2, 0u);
    // Counted from e2 + 24, the size covers S, the 432 bytes in front of the chain and 127 bytes
    // of room for alignment: 432 + 127 = 559. The owner and the address of the cache's pointer
    // follow, so that freeing the entry can clear that pointer.
    EXPECT_EQ(words(e2, 6), (std::vector<u32>{0, 0, S + 559, G2, cache + 4, addr_of::reDestroyCallBack}));
    u32 d2 = dma_of(e2);
    EXPECT_EQ(d2, (e2 + 456 + 63) & ~63u);
    EXPECT_EQ(ld<u32>(c, d2 + 4), d2 + 0x40);
    EXPECT_EQ(ld<u32>(c, d2 + 20), d2 - 0x20);
    // Quadword 3 is the CNT's data and comes through unchanged.
    EXPECT_EQ(ld<u32>(c, d2 + 48), 0xAAAAu);
    EXPECT_EQ(PS2AllInstanceData::numVerts.get(c, e2 + 24), 0u);
}

TEST_F(NativeStreamTest, ChainWithoutReferencesAndSectors) {
    entry_with(SECTOR, 140, {{0x10000003, 0, 0, 0}, {1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12},
                             {0x60000000, 0, 0x11000000, 0x11000000}});
    u32 s = open_memory_write();
    ASSERT_EQ(call<u32>(c, 0, _rpWorldSectorNativeWrite, s, SECTOR), s);
    auto b = written(s);
    EXPECT_EQ(b.size(), call<u32>(c, 0, _rpWorldSectorNativeSize, SECTOR));
    // The word is 1 when the chain has no REF. The reader then puts the new chain on a 128-byte
    // boundary, where a chain with REFs gets a 64-byte one.
    EXPECT_EQ(w(b, 20), 1u);
    EXPECT_EQ(w(b, 24), 0x10000003u);
    const u32 S2 = 0x00B02000;
    RpWorldSector::mesh.set(c, S2, HEADER);
    ASSERT_EQ(call<u32>(c, 0, _rpWorldSectorNativeRead, open_memory_read(b), S2, (u32)b.size()), S2);
    u32 e2 = ld<u32>(c, ld<u32>(c, S2 + 140) + 4);
    EXPECT_EQ(dma_of(e2) % 128, 0u);
    EXPECT_EQ(ld<u32>(c, dma_of(e2) + 16), 1u);
    // Freeing: the entries go through the resources' free, the slot cleared.
    call(c, 0, _rpWorldSectorSkyFreeResEntry, S2);
    // Only the entry is freed. The cache block stays, so its pointer can still be read and must be
    // 0.
    EXPECT_EQ(ld<u32>(c, ld<u32>(c, S2 + 140) + 4), 0u);
    // Clearing the flag in the world is enough to make the size 0, although SECTOR still has its
    // cache.
    RpWorld::flags.set(c, WORLD, 0);
    EXPECT_EQ(call<u32>(c, 0, _rpWorldSectorNativeSize, SECTOR), 0u);
}

TEST_F(NativeStreamTest, ReaderRefusals) {
    // The payload begins at byte 24 of the stream, so the RET in quadword 1 is at 24 + 16, the
    // word the two tag cases overwrite.
    entry_with(GEOM, 200, {{0x30000001, 0x10, 0, 0}, {0x60000000, 0, 0, 0}}, {0});
    u32 s = open_memory_write();
    ASSERT_EQ(call<u32>(c, 0, _rpGeometryNativeWrite, s, GEOM), s);
    const auto good = written(s);
    int after_open = 0;
    // The extension holds the whole buffer unless `ext` says less.
    auto read = [&](std::vector<u8> b, u32 ext = 0) {
        const u32 G2 = 0x00B03000;
        RpGeometry::mesh.set(c, G2, HEADER);
        // The slot is cleared so that each read starts without a cache. alloc_count is noted after
        // the stream is opened, to keep the stream's own allocations out of the count.
        st<u32>(c, G2 + 200, 0);
        u32 r = open_memory_read(b);
        after_open = alloc_count;
        return call<u32>(c, 0, _rpGeometryNativeRead, r, G2, ext ? ext : (u32)b.size());
    };
    auto with_word = [&](u32 at, u32 v) {
        auto b = good;
        for (u32 i = 0; i < 4; i++) b[at + i] = (u8)(v >> (8 * i));
        return b;
    };
    // The undamaged bytes have to be accepted first; otherwise the refusals below would not show
    // that the changed word caused them.
    EXPECT_NE(read(good), 0u);
    struct Case {
        const char* what;
        std::vector<u8> bytes;
        bool error;
        u32 ext = 0;
    };
    // A chunk that claims 4 GiB and a record size whose entry size wraps to
    // 327 bytes, with 4 KiB of payload behind it.
    auto wrapping = with_word(4, 0xFFFFFFFFu);
    // An entry needs 456 bytes in front of the chain and 127 for alignment, 583 in all, and
    // 0xFFFFFF00 + 583 wraps to 327. The chunk length was raised as well, so the record size does
    // not exceed it as it does in the "past the chunk" case.
    for (u32 i = 0; i < 4; i++) wrapping[16 + i] = (u8)(0xFFFFFF00u >> (8 * i));
    wrapping.resize(wrapping.size() + 4096, 0xEE);
    std::vector<Case> cases = {
        {"version 0x33FFF", with_word(8, rw_stamp(0x33FFF, 0xFFFF)), true},
        {"version 0x36004", with_word(8, rw_stamp(0x36004, 0xFFFF)), true},
        {"platform 2", with_word(12, 2), false},
        {"record size past the chunk", with_word(16, w(good, 16) + 16), false},
        {"record size with bit 31", with_word(16, 0x80000010), false},
        {"record size whose entry size wraps", wrapping, false},
        {"record size past the extension", good, false, (u32)good.size() - 8},
        {"tag of ID 2", with_word(24 + 16, 0x20000000), false},
        {"no RET inside the payload", with_word(24 + 16, 0x10000010), false},
        {"short", std::vector<u8>(good.begin(), good.end() - 8), false},
    };
    // The labels steer the checks: one that starts with "record size" also gets the allocation
    // count tested, and "short" skips the error test. Renaming a case can therefore drop a check
    // without notice.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        error();
        EXPECT_EQ(read(k.bytes, k.ext), 0u);
        RwError e = error();
        if (std::string(k.what) != "short")  // the stream itself reports reading past its end
            EXPECT_EQ(e, k.error ? (RwError{0, (s32)0x80000004u}) : NO_ERROR);
        // A damaged size is refused before the entry is allocated: the cache only.
        if (std::string(k.what).find("record size") == 0) EXPECT_EQ(alloc_count, after_open + 1);
    }
    // 0x34000 is the lowest version accepted, since 0x33FFF, one below it, is refused above.
    EXPECT_NE(read(with_word(8, rw_stamp(0x34000, 0xFFFF))), 0u);
}

}  // namespace

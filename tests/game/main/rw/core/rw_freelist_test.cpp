// Free lists and the memory module.
#include "support/game/main/rw/rw_fixture.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/rw/core/rw_freelist.h"

namespace {

class RwFreeListTest : public RwFixture {
protected:
    static constexpr u32 REC_FREE = 0x000F0500;  // a recording free function
    std::vector<u32> freed;

    u32 create(s32 size, s32 per_block, s32 align) {
        return call<u32>(c, 0, RwFreeListCreate, size, per_block, align, 0x40000u);
    }
    u32 alloc(u32 list) { return call<u32>(c, 0, addr_of::_rwFreeListAllocReal, list, 0x30000u); }
    u32 release(u32 list, u32 e) { return call<u32>(c, 0, addr_of::_rwFreeListFreeReal, list, e); }
    std::vector<u32> blocks(u32 list) {
        std::vector<u32> out;
        u32 head = list + 16;
        for (u32 b = rd32(c, head); b != head && out.size() < 100; b = rd32(c, b)) out.push_back(b);
        return out;
    }
    void record_frees() {
        fake(REC_FREE, [this](EeCtx* c) {
            freed.push_back(arg(c, 0));
            call(c, 0, libc::free, arg(c, 0));
        });
        rwFreeFn.set(c, REC_FREE);
    }
};

TEST_F(RwFreeListTest, RecordFields) {
    struct Case {
        s32 size, per_block, align;
        s32 entry, bitmap, stored_align;
    };
    const Case cases[] = {{10, 4, 4, 12, 1, 4}, {10, 4, 0, 16, 1, 16}, {36, 37, 16, 48, 5, 16}, {8, 8, 8, 8, 1, 8}};
    for (const Case& k : cases) {
        u32 l = create(k.size, k.per_block, k.align);
        ASSERT_NE(l, 0u);
        EXPECT_EQ(RwFreeList::entrySize.get(c, l), k.entry);
        EXPECT_EQ(RwFreeList::bitmapBytes.get(c, l), k.bitmap);
        EXPECT_EQ(RwFreeList::alignment.get(c, l), k.stored_align);
        EXPECT_EQ(RwFreeList::flags.get(c, l), 2u);
        EXPECT_EQ(blocks(l).size(), 1u);  // the switch is on: one block
        EXPECT_EQ(rd32(c, rwFreeListChain), l + 28);  // newest first on the chain
    }
}

TEST_F(RwFreeListTest, FirstFitOverBitmapsAndANewBlockWhenFull) {
    call(c, 0, _rwFreeListEnable, 0);
    u32 l = create(16, 37, 16);
    EXPECT_TRUE(blocks(l).empty());
    u32 e0 = alloc(l);
    ASSERT_EQ(blocks(l).size(), 1u);
    u32 b = blocks(l)[0];
    EXPECT_EQ(rd8(c, b + 8), 0x80);
    EXPECT_EQ(e0, (b + 8 + 5 + 15) & ~15u);
    EXPECT_EQ(libc_heap_block_size(b) >= 37 * 16 + 5 + 16 + 7, true);
    for (int i = 1; i < 37; i++) EXPECT_EQ(alloc(l), e0 + 16 * (u32)i);
    EXPECT_EQ(bytes(b + 8, 5), (std::vector<u8>{0xFF, 0xFF, 0xFF, 0xFF, 0xF8}));
    int before = alloc_count;
    u32 e37 = alloc(l);
    EXPECT_EQ(alloc_count, before + 1);
    EXPECT_EQ(blocks(l).size(), 2u);
    EXPECT_EQ(e37, (blocks(l)[0] + 8 + 5 + 15) & ~15u);  // entry 0 of the new block
    // A freed entry in the older block is found again, lowest index first.
    EXPECT_EQ(release(l, e0 + 16 * 9), l);
    EXPECT_EQ(release(l, e0 + 16 * 3), l);
    alloc(l);  // the newest block has room: entry 1 there
    EXPECT_EQ(alloc_count, before + 1);
    // Not an entry of this list: NULL, nothing changed.
    EXPECT_EQ(release(l, 0x00500000), 0u);
    // A refused block leaves the list unchanged.
    for (int i = 2; i < 37; i++) alloc(l);
    alloc(l), alloc(l);  // the two freed in the first block
    alloc_budget = 0;
    EXPECT_EQ(alloc(l), 0u);
    EXPECT_EQ(blocks(l).size(), 2u);
}

// A 19-byte bitmap: two whole words and a 3-byte tail, its last byte
// 6 entries wide.
TEST_F(RwFreeListTest, LongBitmapsFirstFitAndEmptyCheck) {
    call(c, 0, _rwFreeListEnable, 0);
    u32 l = create(16, 150, 16);
    std::vector<u32> e;
    for (int i = 0; i < 150; i++) e.push_back(alloc(l));
    ASSERT_EQ(blocks(l).size(), 1u);
    u32 b = blocks(l)[0];
    EXPECT_EQ(e[149], e[0] + 16 * 149);
    EXPECT_EQ(rd8(c, b + 8 + 18), 0xFC);
    // Holes past runs of whole bytes, lowest first; then a new block.
    release(l, e[149]);
    release(l, e[100]);
    EXPECT_EQ(alloc(l), e[100]);
    EXPECT_EQ(alloc(l), e[149]);
    u32 fresh = alloc(l);
    ASSERT_EQ(blocks(l).size(), 2u);
    release(l, fresh);
    ASSERT_EQ(blocks(l).size(), 1u);
    // The block stays while any bit is set: one in the second word, one in the tail.
    for (int i = 0; i < 150; i++)
        if (i != 70 && i != 148) release(l, e[(size_t)i]);
    EXPECT_EQ(blocks(l).size(), 1u);
    EXPECT_EQ(alloc(l), e[0]);
    release(l, e[0]);
    release(l, e[148]);
    EXPECT_EQ(blocks(l).size(), 1u);
    EXPECT_EQ(bytes(b + 8, 19), (std::vector<u8>{0, 0, 0, 0, 0, 0, 0, 0, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    release(l, e[70]);
    EXPECT_TRUE(blocks(l).empty());
}

// The search within a byte against the entry count the record holds (which
// the game may leave out of step with the bitmap): each bit is reached while
// the count of entries left has not run out, and a count already past zero
// (after whole bytes in use) never runs out.
TEST_F(RwFreeListTest, TheBitSearchFollowsTheStoredEntryCount) {
    struct Case {
        s32 per_block;
        u8 bitmap[2];
        s32 entry;  // -1: a new block
    };
    const Case cases[] = {
        {16, {0xFF, 0x7F}, 8}, {16, {0xF7, 0x00}, 4}, {16, {0xFF, 0xFE}, 15}, {16, {0xFF, 0xFF}, -1},
        {5, {0xF0, 0x00}, 4},  {4, {0xF0, 0x00}, -1},  {3, {0xE0, 0x00}, -1},  {3, {0xFF, 0x00}, 8},
        {3, {0xFF, 0xBF}, 9},  {0, {0x00, 0x00}, -1},  {-2, {0x7F, 0x00}, 0},  {-2, {0xFE, 0x00}, 7},
    };
    for (const Case& k : cases) {
        u32 l = create(16, 16, 16);
        ASSERT_EQ(blocks(l).size(), 1u);
        u32 b = blocks(l)[0];
        RwFreeList::entriesPerBlock.set(c, l, k.per_block);
        wr8(c, b + 8, k.bitmap[0]);
        wr8(c, b + 9, k.bitmap[1]);
        u32 e = alloc(l);
        if (k.entry < 0) {
            EXPECT_EQ(blocks(l).size(), 2u) << k.per_block << " " << (int)k.bitmap[0] << " " << (int)k.bitmap[1];
            EXPECT_EQ(bytes(b + 8, 2), (std::vector<u8>{k.bitmap[0], k.bitmap[1]}));
            continue;
        }
        u32 n = (u32)k.entry;
        EXPECT_EQ(e, ((b + 8 + 2 + 15) & ~15u) + 16 * n) << k.per_block << " " << (int)k.bitmap[0];
        u8 want0 = k.bitmap[0], want1 = k.bitmap[1];
        (n < 8 ? want0 : want1) |= (u8)(0x80u >> (n & 7));
        EXPECT_EQ(bytes(b + 8, 2), (std::vector<u8>{want0, want1})) << k.per_block;
    }
}

// A released pointer clears the bit of its offset past the bitmap divided by
// the entry size (the entries start after the alignment's padding, so that
// is not always the entry it points into), leaving LO and HI as the
// division leaves them, for sizes that are powers of two and not.
TEST_F(RwFreeListTest, ReleaseDividesTheOffsetPastTheBitmap) {
    struct Case {
        s32 size, align;
        u32 esize;
    };
    for (Case k : {Case{16, 16, 16}, Case{10, 4, 12}, Case{36, 16, 48}, Case{64, 64, 64}}) {
        u32 l = create(k.size, 16, k.align);
        std::vector<u32> e;
        for (int i = 0; i < 12; i++) e.push_back(alloc(l));
        ASSERT_EQ(e[1] - e[0], k.esize);
        u32 b = blocks(l)[0], base = b + 8 + 2;
        std::vector<u8> want = bytes(b + 8, 2);
        for (u32 n : {0u, 5u, 9u}) {
            u32 p = e[n] + k.esize - 1 - n;
            u32 q = (p - base) / k.esize;
            EXPECT_EQ(release(l, p), l);
            EXPECT_EQ(c->lo.sd[0], (s64)q) << k.esize << " " << n;
            EXPECT_EQ(c->hi.sd[0], (s64)((p - base) % k.esize)) << k.esize << " " << n;
            want[q / 8] &= (u8)~(0x80u >> (q % 8));
            EXPECT_EQ(bytes(b + 8, 2), want) << k.esize << " " << n;
        }
    }
}

TEST_F(RwFreeListTest, ReleaseEmptyAndFlags) {
    u32 l = create(32, 4, 0);
    u32 e = alloc(l);
    ASSERT_EQ(blocks(l).size(), 1u);
    EXPECT_EQ(release(l, e), l);
    EXPECT_TRUE(blocks(l).empty());  // the only block went with its last entry
    alloc(l);
    EXPECT_EQ(blocks(l).size(), 1u);
    for (u32 f : {0u, 1u}) {
        call(c, 0, RwFreeListSetFlags, l, f);
        EXPECT_EQ(call<u32>(c, 0, RwFreeListGetFlags, l), 2u);
    }
    call(c, 0, RwFreeListSetFlags, l, 0x11u);
    EXPECT_EQ(call<u32>(c, 0, RwFreeListGetFlags, l), 0x12u);
}

// The pointer just past a block's entries is still taken as its own: its bit
// lies in the byte after the bitmap, which is cleared; that byte left
// nonzero does not keep a block whose bitmap is empty.
TEST_F(RwFreeListTest, ReleaseAtTheEntriesEndClearsTheByteAfterTheBitmap) {
    u32 l = create(16, 16, 16);
    ASSERT_EQ(blocks(l).size(), 1u);
    u32 b = blocks(l)[0], base = b + 8 + 2;
    wr8(c, base, 0xFF);
    EXPECT_EQ(release(l, base + 16 * 16), l);
    EXPECT_EQ(rd8(c, base), 0x7Fu);
    EXPECT_TRUE(blocks(l).empty());
}

TEST_F(RwFreeListTest, PreallocationCountsAndCallerRecords) {
    u32 rec = SCRATCH;
    u32 l = call<u32>(c, 0, RwFreeListCreateAndPreallocateSpace, 16, 4, 0, 3, rec, 0x40000u);
    ASSERT_EQ(l, rec);
    EXPECT_EQ(RwFreeList::flags.get(c, l), 3u);
    EXPECT_EQ(blocks(l).size(), 3u);
    EXPECT_EQ(blocks(call<u32>(c, 0, RwFreeListCreateAndPreallocateSpace, 16, 4, 0, 0, 0u, 0u)).size(), 0u);
    call(c, 0, _rwFreeListEnable, 0);
    EXPECT_EQ(blocks(call<u32>(c, 0, RwFreeListCreateAndPreallocateSpace, 16, 4, 0, 3, 0u, 0u)).size(), 0u);
    call(c, 0, _rwFreeListEnable, 1);
    // A negative count is refused before anything is taken.
    int before = alloc_count;
    EXPECT_EQ(call<u32>(c, 0, RwFreeListCreateAndPreallocateSpace, 16, 4, 0, -1, 0u, 0u), 0u);
    EXPECT_EQ(alloc_count, before);
    // A refused block gives every earlier block back; the chain is untouched.
    u32 chain = rd32(c, rwFreeListChain);
    record_frees();
    alloc_budget = 2;
    EXPECT_EQ(call<u32>(c, 0, RwFreeListCreateAndPreallocateSpace, 16, 4, 0, 5, SCRATCH + 0x100, 0u), 0u);
    EXPECT_EQ(freed.size(), 2u);
    EXPECT_EQ(rd32(c, rwFreeListChain), chain);
    // Destroying a caller's record releases its blocks, not the record.
    alloc_budget = -1;
    freed.clear();
    std::vector<u32> b = blocks(l);
    EXPECT_EQ(call<s32>(c, 0, RwFreeListDestroy, l), 1);
    EXPECT_EQ(freed, b);
}

TEST_F(RwFreeListTest, PurgeReleasesEmptyBlocksAndReversesTheRest) {
    u32 l = call<u32>(c, 0, RwFreeListCreateAndPreallocateSpace, 48, 2, 16, 3, 0u, 0u);
    EXPECT_EQ(call<s32>(c, 0, RwFreeListPurge, l), 144);
    EXPECT_TRUE(blocks(l).empty());
    u32 m = call<u32>(c, 0, RwFreeListCreateAndPreallocateSpace, 48, 1, 16, 0, 0u, 0u);
    for (int i = 0; i < 3; i++) alloc(m);
    std::vector<u32> order = blocks(m);
    EXPECT_EQ(call<s32>(c, 0, RwFreeListPurge, m), 0);
    EXPECT_EQ(blocks(m), std::vector<u32>(order.rbegin(), order.rend()));
    // Every list on the chain.
    u32 n = call<u32>(c, 0, RwFreeListCreateAndPreallocateSpace, 16, 2, 16, 2, 0u, 0u);
    // This list's two blocks, and the one empty block of the matrix (64)
    // and stream (36) lists the fixture opened.
    EXPECT_EQ(call<s32>(c, 0, RwFreeListPurgeAllFreeLists), 32 + 64 + 36);
    EXPECT_TRUE(blocks(n).empty());
}

TEST_F(RwFreeListTest, ForAllUsedMayReleaseWhatItVisits) {
    constexpr u32 CB = 0x000F0600;
    u32 l = call<u32>(c, 0, RwFreeListCreateAndPreallocateSpace, 16, 3, 16, 0, 0u, 0u);
    std::vector<u32> used;
    for (int i = 0; i < 7; i++) used.push_back(alloc(l));
    release(l, used[4]);
    used.erase(used.begin() + 4);
    std::vector<u32> seen;
    fake(CB, [&](EeCtx* c) {
        seen.push_back(arg(c, 0));
        EXPECT_EQ(arg(c, 1), 0x99u);
        release(l, arg(c, 0));
    });
    EXPECT_EQ(call<u32>(c, 0, RwFreeListForAllUsed, l, CB, 0x99u), l);
    std::sort(seen.begin(), seen.end());
    std::sort(used.begin(), used.end());
    EXPECT_EQ(seen, used);
    EXPECT_TRUE(blocks(l).empty());
    // A refused snapshot.
    alloc(l);
    alloc_budget = 0;
    EXPECT_EQ(call<u32>(c, 0, RwFreeListForAllUsed, l, CB, 0u), 0u);
}

// A caller that takes and gives back entries through the memory table's
// free-list words runs the free list's bodies in place while the table holds
// them there (rw_freelist_alloc_at, rw_freelist_free_at). From the same
// start, the same steps in place and as calls through other addresses that
// forward to the registered functions give the same entries and leave the
// same registers, bitmaps and blocks, over a new block and a block released
// empty, whose calls out carry the same arguments and ra; and a fake at the
// free list's own address is called, not passed over.
TEST_F(RwFreeListTest, InPlaceRunsLeaveWhatTheCallsLeave) {
    constexpr u32 FWD_ALLOC = 0x000F0700, FWD_FREE = 0x000F0710, FROM = 0x00123450;
    fake(FWD_ALLOC, [](EeCtx* c) { _rwFreeListAllocReal(c); });
    fake(FWD_FREE, [](EeCtx* c) { _rwFreeListFreeReal(c); });
    record_frees();
    call(c, 0, _rwFreeListEnable, 0);
    const u32 l = call<u32>(c, 0, RwFreeListCreateAndPreallocateSpace, 16, 4, 16, 0, SCRATCH, 0x40000u);
    ASSERT_EQ(l, SCRATCH);
    struct Step {
        u32 result;
        u64 regs[32], lo, hi;
        std::vector<u32> blocks;
        std::vector<u8> bitmaps;
    };
    auto run = [&](bool own) {
        std::vector<Step> out;
        std::vector<u32> taken;
        auto step = [&](auto fn) {
            for (int i = 1; i < 32; i++)
                if (i != R_SP) c->r[i].d[0] = 0x0101010101010101ull * (u64)i;
            c->lo.d[0] = 0x4C4C4C4C, c->hi.d[0] = 0x4848484848ull;
            Step s{fn(), {}, 0, 0, blocks(l), {}};
            for (int i = 0; i < 32; i++) s.regs[i] = c->r[i].d[0];
            s.lo = c->lo.d[0], s.hi = c->hi.d[0];
            for (u32 b : s.blocks) s.bitmaps.push_back((u8)rd8(c, b + 8));
            out.push_back(s);
            return s.result;
        };
        const u32 fa = own ? addr_of::_rwFreeListAllocReal : FWD_ALLOC,
                  ff = own ? addr_of::_rwFreeListFreeReal : FWD_FREE;
        for (int i = 0; i < 6; i++) taken.push_back(step([&] { return rw_freelist_alloc_at(c, FROM, fa, l, 0x30000u); }));
        for (u32 e : {taken[1], 0x00500000u, taken[4], taken[5], taken[0], taken[2], taken[3]})
            step([&] {
                rw_freelist_free_at(c, FROM, ff, l, e);
                return (u32)c->r[R_V0].d[0];
            });
        return out;
    };
    calls.clear();
    const std::vector<Step> in_place = run(true);
    std::vector<FakeCall> outs_in_place = calls;
    calls.clear();
    const std::vector<Step> called = run(false);
    std::vector<FakeCall> outs_called;
    for (const FakeCall& k : calls)
        if (k.addr != FWD_ALLOC && k.addr != FWD_FREE) outs_called.push_back(k);
    ASSERT_EQ(in_place.size(), called.size());
    for (size_t i = 0; i < in_place.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(in_place[i].result, called[i].result);
        for (int r = 0; r < 32; r++) EXPECT_EQ(in_place[i].regs[r], called[i].regs[r]) << "register " << r;
        EXPECT_EQ(in_place[i].lo, called[i].lo);
        EXPECT_EQ(in_place[i].hi, called[i].hi);
        EXPECT_EQ(in_place[i].blocks, called[i].blocks);
        EXPECT_EQ(in_place[i].bitmaps, called[i].bitmaps);
    }
    EXPECT_EQ(in_place[4].blocks.size(), 2u);  // the fifth entry took a new block
    EXPECT_TRUE(in_place.back().blocks.empty());  // both went with their last entries
    EXPECT_EQ(in_place[7].result, 0u);  // not an entry of the list
    // Two blocks taken and two given back, from the free list's own calls.
    ASSERT_EQ(outs_in_place.size(), 4u);
    ASSERT_EQ(outs_called.size(), outs_in_place.size());
    for (size_t i = 0; i < outs_in_place.size(); i++) {
        EXPECT_EQ(outs_in_place[i].addr, outs_called[i].addr);
        EXPECT_EQ(outs_in_place[i].a[0], outs_called[i].a[0]);
        EXPECT_EQ(outs_in_place[i].ra, outs_called[i].ra);
    }
    EXPECT_EQ(outs_in_place[0].ra, addr_of::_rwFreeListAllocReal + 8);
    EXPECT_EQ(outs_in_place[2].ra, addr_of::_rwFreeListFreeReal + 8);
    // A fake in the table at the free list's own address gets the calls.
    fake(addr_of::_rwFreeListAllocReal, [](EeCtx* c) { ret(c, 0x4242u); });
    fake(addr_of::_rwFreeListFreeReal, [](EeCtx* c) { ret(c, 0x4343u); });
    EXPECT_EQ(rw_freelist_alloc_at(c, FROM, addr_of::_rwFreeListAllocReal, l, 0x30000u), 0x4242u);
    rw_freelist_free_at(c, FROM, addr_of::_rwFreeListFreeReal, l, 0x4242u);
    EXPECT_EQ(c->r[R_V0].d[0], 0x4343u);
    EXPECT_EQ(calls_to(addr_of::_rwFreeListAllocReal).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::_rwFreeListFreeReal).size(), 1u);
}

TEST_F(RwFreeListTest, MemoryModuleOpenAndClose) {
    // The fixture opened it with the defaults and then put its allocator in.
    EXPECT_EQ(call<u32>(c, 0, RwOsGetMemoryInterface), RW_MEMORY_TABLE);
    EXPECT_EQ(rwFreeFn.get(c), addr_of::free);
    EXPECT_EQ(rwReallocFn.get(c), addr_of::_rwMemoryDefaultRealloc);
    EXPECT_EQ(rwCallocFn.get(c), addr_of::_rwMemoryDefaultCalloc);
    u32 records = rwFreeListRecordList.get(c);
    EXPECT_EQ(records, rwFreeListRecordListStatic);
    EXPECT_EQ(RwFreeList::entrySize.get(c, records), 48);
    EXPECT_EQ(RwFreeList::flags.get(c, records), 3u);

    call(c, 0, _rwResourcesClose, RW_ENGINE, 0, 0);
    call(c, 0, _rwMatrixClose, RW_ENGINE, 0, 0);
    call(c, 0, _rwStreamModuleClose, RW_ENGINE, 0, 0);
    EXPECT_EQ(rd32(c, rwFreeListChain), rwFreeListChain);
    u32 l1 = create(16, 1, 0), l2 = create(16, 1, 0), l3 = create(16, 1, 0);
    // Records of new lists come from the record list: one 793-byte block.
    EXPECT_EQ(RwFreeList::flags.get(c, l1), 2u);
    ASSERT_EQ(blocks(records).size(), 1u);
    EXPECT_EQ(l2, l1 + 48);
    record_frees();
    std::vector<u32> expect = {blocks(l3)[0], blocks(l2)[0], blocks(l1)[0], blocks(records)[0]};
    call(c, 0, _rwMemoryClose);
    EXPECT_EQ(freed, expect);
    EXPECT_EQ(rd32(c, rwFreeListChain), rwFreeListChain);
    EXPECT_EQ(rwFreeListRecordList.get(c), 0u);
    EXPECT_EQ(rwMemoryOpenWord.get(c), 0);

    // A caller's table is copied.
    u32 table = SCRATCH;
    put_words(table, {0x111, 0x222, 0x333, 0x444});
    EXPECT_EQ(call<u32>(c, 0, _rwMemoryOpen, table), 1u);
    wr32(c, table, 0x555);
    EXPECT_EQ(rwAllocFn.get(c), 0x111u);
    EXPECT_EQ(rwCallocFn.get(c), 0x444u);
    EXPECT_EQ(rd32(c, rwFreeListChain), rwFreeListChain);
}

}  // namespace

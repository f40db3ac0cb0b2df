// The pipeline heap: creation sizes, splitting, merging on free, resizing
// in place and by moving, resets, table growth and its failure, checked
// against the heap's invariants after every step of random runs.
#include <random>
#include <set>

#include "support/game/main/rw/pipe/rw_pipe_fixture.h"

namespace {

using H = RxHeap;
using B = RxHeapBlockHeader;
using S = RxHeapSuperBlock;

class HeapTest : public RwPipeFixture {
protected:
    u32 heap = 0;
    void SetUp() override {
        RwPipeFixture::SetUp();
        heap = call<u32>(c, 0, RxHeapCreate, 0u);
        ASSERT_NE(heap, 0u);
    }
    void TearDown() override {
        call(c, 0, RxHeapDestroy, heap);
        RwPipeFixture::TearDown();
    }
    u32 alloc(u32 n) { return call<u32>(c, 0, RxHeapAlloc, heap, n); }
    void free_(u32 b) { call(c, 0, RxHeapFree, heap, b); }
    u32 size_of(u32 b) { return B::size.get(c, b - 32); }
    u32 entries() { return H::entriesUsed.get(c, heap); }

    // Each super-block is tiled by headers from its leading to its trailing
    // boundary; a block is free exactly when it has an entry, which names
    // it with its size; the table holds one entry per free block.
    void check(const std::set<u32>& live) {
        std::set<u32> free_headers;
        u32 sbs = 0;
        for (u32 sb = H::head.get(c, heap); sb; sb = S::next.get(c, sb), sbs++) {
            u32 data = S::data.get(c, sb), size = S::size.get(c, sb);
            ASSERT_EQ(data % 128, 0u);
            ASSERT_EQ(B::size.get(c, data), 0u);
            u32 h = B::next.get(c, data);
            u32 prev = data;
            while (h != data + size - 32) {
                ASSERT_EQ(B::prev.get(c, h), prev);
                ASSERT_EQ(h % 32, 0u);
                u32 next = h + 32 + B::size.get(c, h);
                ASSERT_EQ(B::next.get(c, h), next);
                ASSERT_LT(next, data + size);
                if (B::freeEntry.get(c, h)) free_headers.insert(h);
                else ASSERT_TRUE(live.count(h + 32)) << std::hex << h;
                prev = h;
                h = next;
            }
            ASSERT_EQ(B::prev.get(c, h), prev);
            ASSERT_EQ(B::freeEntry.get(c, h), 0u);
        }
        ASSERT_EQ(entries(), free_headers.size());
        u32 table = H::freeBlocks.get(c, heap);
        std::set<u32> named;
        for (u32 i = 0; i < entries(); i++) {
            u32 e = table + 8 * i, h = rd32(c, e + 4);
            ASSERT_EQ(B::freeEntry.get(c, h), e);
            ASSERT_EQ(rd32(c, e), B::size.get(c, h));
            named.insert(h);
        }
        ASSERT_EQ(named, free_headers);
        ASSERT_LE(entries(), H::entriesAlloced.get(c, heap));
        (void)sbs;
    }
};

TEST_F(HeapTest, CreationSizes) {
    for (auto [asked, size] : std::vector<std::pair<u32, u32>>{{0, 1024}, {1023, 1024}, {1024, 1024}, {1025, 1056}}) {
        u32 h = call<u32>(c, 0, RxHeapCreate, asked);
        ASSERT_NE(h, 0u);
        EXPECT_EQ(H::superBlockSize.get(c, h), size);
        EXPECT_EQ(H::dirty.get(c, h), 0u);
        EXPECT_EQ(H::entriesUsed.get(c, h), 1u);
        EXPECT_EQ(rd32(c, H::freeBlocks.get(c, h)), size - 96);
        call(c, 0, RxHeapDestroy, h);
    }
    call(c, 0, RxHeapDestroy, 0u);  // NULL is ignored
}

TEST_F(HeapTest, SplitsOnlyWhen256BytesRemain) {
    // 928 free: 672 leaves 256 and splits (224 free); 673 leaves 224 and
    // hands the whole block out.
    u32 a = alloc(672);
    EXPECT_EQ(size_of(a), 672u);
    EXPECT_EQ(entries(), 1u);
    EXPECT_EQ(rd32(c, H::freeBlocks.get(c, heap)), 224u);
    EXPECT_EQ(H::dirty.get(c, heap), 1u);
    free_(a);
    check({});
    u32 b = alloc(673);
    EXPECT_EQ(size_of(b), 928u);
    EXPECT_EQ(entries(), 0u);
    // An empty table grows the heap at once: r + 96 below the grow size
    // gives a grow-size super-block, split.
    u32 d = alloc(64);
    EXPECT_EQ(S::size.get(c, H::head.get(c, heap)), 1024u);
    EXPECT_EQ(size_of(d), 64u);
    // r + 96 at least the grow size: exactly r + 96, handed out whole.
    u32 e = alloc(2000);
    EXPECT_EQ(S::size.get(c, H::head.get(c, heap)), 2016u + 96);
    EXPECT_EQ(size_of(e), 2016u);
    check({b, d, e});
}

TEST_F(HeapTest, FreeMergesNeighbours) {
    u32 a = alloc(32), b = alloc(32), d = alloc(32), e = alloc(32);
    (void)e;
    u32 before = entries();
    free_(a);
    free_(d);
    EXPECT_EQ(entries(), before + 2);
    free_(b);  // between two free blocks
    EXPECT_EQ(entries(), before + 1);
    EXPECT_EQ(size_of(a), 32u * 3 + 64);
    check({e});
}

TEST_F(HeapTest, ReallocInPlaceByMoveAndRefused) {
    u32 a = alloc(64);
    EXPECT_EQ(call<u32>(c, 0, RxHeapRealloc, heap, a, 40u), a);  // less than 256 spare: unchanged
    EXPECT_EQ(size_of(a), 64u);
    EXPECT_EQ(call<u32>(c, 0, RxHeapRealloc, heap, a, 300u), a);  // grows into the free block behind
    EXPECT_EQ(size_of(a), 320u);
    check({a});
    u32 b = alloc(64);
    wr32(c, a, 0xABCD1234);
    u32 moved = call<u32>(c, 0, RxHeapRealloc, heap, a, 900u);  // b is in the way
    EXPECT_NE(moved, a);
    EXPECT_EQ(rd32(c, moved), 0xABCD1234u);
    check({b, moved});
    alloc_budget = 0;
    error();
    wr32(c, b, 77);
    EXPECT_EQ(call<u32>(c, 0, RxHeapRealloc, heap, b, 100000u), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000013u}));
    EXPECT_EQ(rd32(c, b), 77u);
    check({b, moved});
    // Shrinking by 256 or more makes a free block.
    alloc_budget = -1;
    u32 big = call<u32>(c, 0, RxHeapRealloc, heap, moved, 64u);
    EXPECT_EQ(big, moved);
    EXPECT_EQ(size_of(moved), 64u);
    check({b, moved});
}

// Requests whose rounding to 32 bytes, or whose super-block, would wrap 32
// bits are refused with the allocation error; the heap is untouched.
TEST_F(HeapTest, SizesThatWrapAreRefused) {
    u32 a = alloc(64);
    for (u32 n : {0xFFFFFFF0u, 0xFFFFFFC0u, 0xFFFFFF20u}) {
        error();
        EXPECT_EQ(alloc(n), 0u) << std::hex << n;
        EXPECT_EQ(error(), (RwError{0, (s32)0x80000013u}));
        EXPECT_EQ(call<u32>(c, 0, RxHeapRealloc, heap, a, n), 0u) << std::hex << n;
        EXPECT_EQ(error(), (RwError{0, (s32)0x80000013u}));
        EXPECT_EQ(size_of(a), 64u);
        check({a});
    }
}

TEST_F(HeapTest, ResetLeavesOneEntryPerSuperBlockNewestLast) {
    std::vector<u32> blocks;
    for (int i = 0; i < 5; i++) blocks.push_back(alloc(900));
    u32 k = 0;
    for (u32 sb = H::head.get(c, heap); sb; sb = S::next.get(c, sb)) k++;
    EXPECT_EQ(k, 5u);
    ASSERT_EQ(call<u32>(c, 0, _rxHeapReset, heap), 1u);
    EXPECT_EQ(entries(), k);
    EXPECT_EQ(H::dirty.get(c, heap), 0u);
    check({});
    // The next allocation takes the newest super-block's block.
    u32 newest = H::head.get(c, heap);
    u32 a = alloc(32);
    EXPECT_EQ(a, S::data.get(c, newest) + 64);
}

TEST_F(HeapTest, ResetMakesRoomBeforeRebuilding) {
    // 40 super-blocks need a second 32-entry step of the table; with the
    // growth refused the reset fails before discarding any entry.
    std::vector<u32> live;
    for (int i = 0; i < 40; i++) live.push_back(alloc(900));
    for (u32 i = 0; i < 40; i += 2) free_(live[i]);
    std::set<u32> kept;
    for (u32 i = 1; i < 40; i += 2) kept.insert(live[i]);
    check(kept);
    u32 used = entries();
    ASSERT_LE(H::entriesAlloced.get(c, heap), 32u);
    constexpr u32 REFUSE = 0x000F4320;
    fake(REFUSE, [](EeCtx* c) { ret(c, 0u); });
    rwReallocFn.set(c, REFUSE);
    EXPECT_EQ(call<u32>(c, 0, _rxHeapReset, heap), 0u);
    EXPECT_EQ(entries(), used);
    EXPECT_EQ(H::dirty.get(c, heap), 1u);
    check(kept);
    rwReallocFn.set(c, addr_of::_rwMemoryDefaultRealloc);
    EXPECT_EQ(call<u32>(c, 0, _rxHeapReset, heap), 1u);
    check({});
}

TEST_F(HeapTest, FailedTableGrowthKeepsTheBlockOut) {
    // Fill the table's 32 entries with separate free blocks, then refuse
    // its growth: the next freed block stays handed out until a reset.
    std::vector<u32> v;
    for (int i = 0; i < 70; i++) v.push_back(alloc(32));
    for (u32 i = 0; entries() < H::entriesAlloced.get(c, heap); i += 2) free_(v[i]);
    constexpr u32 REFUSE = 0x000F4320;
    fake(REFUSE, [](EeCtx* c) { ret(c, 0u); });
    rwReallocFn.set(c, REFUSE);
    u32 used = entries();
    error();
    // A block whose neighbours are both handed out.
    u32 lone = 0;
    for (u32 b : v)
        if (B::freeEntry.get(c, b - 32) == 0 && B::freeEntry.get(c, B::prev.get(c, b - 32)) == 0 &&
            B::freeEntry.get(c, B::next.get(c, b - 32)) == 0 && B::size.get(c, B::prev.get(c, b - 32)) != 0) {
            lone = b;
            break;
        }
    ASSERT_NE(lone, 0u);
    free_(lone);
    EXPECT_EQ(entries(), used);
    EXPECT_EQ(B::freeEntry.get(c, lone - 32), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000013u}));
}

TEST_F(HeapTest, RandomRunsKeepTheInvariants) {
    std::mt19937 rng(12345);
    std::set<u32> live;
    for (int step = 0; step < 600; step++) {
        u32 op = rng() % 10;
        if (op < 5 || live.empty()) {
            u32 b = alloc(rng() % 700);
            ASSERT_NE(b, 0u);
            live.insert(b);
        } else if (op < 8) {
            auto it = std::next(live.begin(), rng() % live.size());
            free_(*it);
            live.erase(it);
        } else if (op < 9) {
            auto it = std::next(live.begin(), rng() % live.size());
            u32 b = call<u32>(c, 0, RxHeapRealloc, heap, *it, rng() % 1500);
            ASSERT_NE(b, 0u);
            live.erase(it);
            live.insert(b);
        } else if (rng() % 8 == 0) {
            ASSERT_EQ(call<u32>(c, 0, _rxHeapReset, heap), 1u);
            live.clear();
        }
        check(live);
        if (HasFatalFailure()) {
            ADD_FAILURE() << "step " << step;
            return;
        }
    }
}

}  // namespace

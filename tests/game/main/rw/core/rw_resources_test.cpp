// The resource arena: the heap with an invariant check after every step,
// the entries and their discarding, the arena's per-frame ageing.
#include <random>

#include "support/game/main/rw/rw_fixture.h"

namespace {

constexpr u32 HEAP = 0x00B00000;  // a heap of the tests' own, at a multiple of 32

class RwResourcesTest : public RwFixture {
protected:
    static constexpr u32 NOTIFY = 0x000F0900;
    std::vector<u32> notified;
    u32 g = RW_ENGINE + OFF_RESOURCES;

    void SetUp() override {
        RwFixture::SetUp();
        fake(NOTIFY, [this](EeCtx* c) { notified.push_back(arg(c, 0)); });
    }
    u32 halloc(u32 heap, u32 n) { return call<u32>(c, 0, _rwResHeapAlloc, heap, n); }
    void hfree(u32 p) { call(c, 0, _rwResHeapFree, p); }
    u32 bsize(u32 data) { return rwResHeapBlock::size.get(c, data - 32); }

    // Blocks tile the heap up to its end, links agree, no free neighbours,
    // the first-free word names the lowest free block.
    void check(u32 heap, u32 size) {
        SCOPED_TRACE("heap invariants");
        u32 end = (heap + size) & ~31u;
        u32 prev = 0, lowest_free = 0, b = rwResHeap::firstBlock.get(c, heap);
        bool prev_free = false;
        for (int n = 0; b; n++) {
            ASSERT_LT(n, 10000);
            ASSERT_EQ(b % 32, 0u);
            ASSERT_EQ(rwResHeapBlock::heap.get(c, b), heap);
            ASSERT_EQ(rwResHeapBlock::prev.get(c, b), prev);
            u32 st = rwResHeapBlock::state.get(c, b);
            ASSERT_LE(st, 1u);
            bool is_free = st == 0;
            ASSERT_FALSE(is_free && prev_free) << "free neighbours at " << std::hex << b;
            if (is_free && !lowest_free) lowest_free = b;
            u32 next = rwResHeapBlock::next.get(c, b);
            u32 after = b + 32 + rwResHeapBlock::size.get(c, b);
            if (next) ASSERT_EQ(next, after);
            else ASSERT_EQ(after, end);
            prev = b, prev_free = is_free, b = next;
        }
        ASSERT_EQ(rwResHeap::firstFree.get(c, heap), lowest_free);
    }
    u32 entry(u32 ref, s32 size) {
        return call<u32>(c, 0, RwResourcesAllocateResEntry, 0x0BE1u, ref, size, NOTIFY);
    }
    std::vector<u32> list(u32 head) {
        std::vector<u32> out;
        for (u32 e = rd32(c, head); e != head && out.size() < 1000; e = rd32(c, e)) out.push_back(e);
        return out;
    }
    u32 older() { return rwResourcesGlobals::olderList.get(c, g); }
    u32 current() { return rwResourcesGlobals::currentList.get(c, g); }
};

TEST_F(RwResourcesTest, InitSizes) {
    struct Case {
        u32 size;
        s32 result;
        u32 block;
    };
    for (Case k : {Case{95, 0, 0}, Case{96, 1, 32}, Case{128, 1, 64}, Case{1000, 1, 928}}) {
        wr32(c, HEAP, 0xAAAA);
        EXPECT_EQ(call<s32>(c, 0, _rwResHeapInit, HEAP, k.size), k.result);
        if (!k.result) {
            EXPECT_EQ(rd32(c, HEAP), 0xAAAAu);
            continue;
        }
        EXPECT_EQ(rwResHeap::firstBlock.get(c, HEAP), HEAP + 32);
        EXPECT_EQ(rwResHeapBlock::size.get(c, HEAP + 32), k.block);
        check(HEAP, k.size);
    }
    // Memory 8 past a multiple of 32: the first block is at the next multiple.
    EXPECT_EQ(call<s32>(c, 0, _rwResHeapInit, HEAP + 8, 200u), 1);
    EXPECT_EQ(rwResHeap::firstBlock.get(c, HEAP + 8), HEAP + 32);
    check(HEAP + 8, 200);
}

TEST_F(RwResourcesTest, AllocationRoundsAndSplitsOnlyAbove64Spare) {
    call(c, 0, _rwResHeapInit, HEAP, 0x1000u);
    u32 a = halloc(HEAP, 1), b = halloc(HEAP, 33);
    EXPECT_EQ(bsize(a), 32u);
    EXPECT_EQ(bsize(b), 64u);
    check(HEAP, 0x1000);
    // A free block of 96 asked for 32: handed out whole. Of 128: split.
    for (u32 block : {96u, 128u}) {
        call(c, 0, _rwResHeapInit, HEAP, block + 64);
        u32 x = halloc(HEAP, 32);
        EXPECT_EQ(x, HEAP + 64);
        EXPECT_EQ(bsize(x), block == 96 ? 96u : 32u);
        EXPECT_EQ(rwResHeap::firstFree.get(c, HEAP), block == 96 ? 0u : HEAP + 96);
        check(HEAP, block + 64);
    }
    // Three neighbours between used blocks, freed in every order.
    for (int order = 0; order < 6; order++) {
        call(c, 0, _rwResHeapInit, HEAP, 0x1000u);
        u32 lo = halloc(HEAP, 32), p[3] = {halloc(HEAP, 32), halloc(HEAP, 64), halloc(HEAP, 96)};
        halloc(HEAP, 32);
        (void)lo;
        int idx[3] = {0, 1, 2};
        for (int k = 0; k < order; k++) std::next_permutation(idx, idx + 3);
        for (int i : idx) {
            hfree(p[idx[i]]);
            check(HEAP, 0x1000);
        }
        EXPECT_EQ(rwResHeapBlock::size.get(c, p[0] - 32), 32u + 64 + 96 + 64);
    }
    // No fit: 0.
    call(c, 0, _rwResHeapInit, HEAP, 256u);
    EXPECT_EQ(halloc(HEAP, 512), 0u);
}

TEST_F(RwResourcesTest, ReallocInPlaceByMoveOrRefused) {
    call(c, 0, _rwResHeapInit, HEAP, 0x800u);
    u32 a = halloc(HEAP, 256);
    u32 guard = halloc(HEAP, 32);
    for (u32 i = 0; i < 64; i++) wr32(c, a + 4 * i, 0x1000 + i);
    // Shrinking: the same pointer, the tail freed.
    EXPECT_EQ(call<u32>(c, 0, _rwResHeapRealloc, a, 64u), a);
    EXPECT_EQ(bsize(a), 64u);
    check(HEAP, 0x800);
    // Growing into the free neighbour, with a remainder and then whole.
    EXPECT_EQ(call<u32>(c, 0, _rwResHeapRealloc, a, 96u), a);
    EXPECT_EQ(bsize(a), 96u);
    check(HEAP, 0x800);
    EXPECT_EQ(call<u32>(c, 0, _rwResHeapRealloc, a, 200u), a);
    EXPECT_EQ(bsize(a), 256u);  // 224 asked: the 32-byte rest is absorbed
    check(HEAP, 0x800);
    for (u32 i = 0; i < 16; i++) EXPECT_EQ(rd32(c, a + 4 * i), 0x1000 + i);
    // Growing past the guard: the data moves, the old block is free.
    u32 b = call<u32>(c, 0, _rwResHeapRealloc, a, 512u);
    EXPECT_NE(b, a);
    EXPECT_GT(b, guard);
    EXPECT_EQ(rwResHeapBlock::state.get(c, a - 32), 0u);
    for (u32 i = 0; i < 16; i++) EXPECT_EQ(rd32(c, b + 4 * i), 0x1000 + i);  // what survived the shrink
    check(HEAP, 0x800);
    // No room anywhere: 0, the data untouched.
    EXPECT_EQ(call<u32>(c, 0, _rwResHeapRealloc, b, 0x4000u), 0u);
    EXPECT_EQ(bsize(b), 512u);
    EXPECT_EQ(rd32(c, b), 0x1000u);
    check(HEAP, 0x800);
    // Stats and calloc.
    u32 out = SCRATCH;
    call(c, 0, _rwResHeapInit, HEAP, 0x800u);
    EXPECT_EQ(call<s32>(c, 0, _rwResHeapGetStats, HEAP, out, out + 4, out + 8, out + 12, out + 16, out + 20), 1);
    u32 whole = rwResHeapBlock::size.get(c, HEAP + 32);
    EXPECT_EQ(rd32(c, out), 0u);
    EXPECT_EQ(rd32(c, out + 4), whole);
    EXPECT_EQ(rd32(c, out + 8), 0u);
    EXPECT_EQ(rd32(c, out + 12), whole);
    EXPECT_EQ(rd32(c, out + 16), 0xFFFFFFFFu);
    EXPECT_EQ(rd32(c, out + 20), whole);
    wr32(c, HEAP + 64, 0xFFFFFFFF);
    u32 z = call<u32>(c, 0, _rwResHeapCalloc, HEAP, 3u, 10u);
    EXPECT_EQ(z, HEAP + 64);
    EXPECT_EQ(rd32(c, z), 0u);
}

TEST_F(RwResourcesTest, RandomSequencesKeepTheInvariants) {
    std::mt19937 rng(5);
    for (int run = 0; run < 20; run++) {
        call(c, 0, _rwResHeapInit, HEAP, 0x4000u);
        std::vector<u32> live;
        for (int step = 0; step < 200; step++) {
            u32 pick = rng() % 3;
            if (pick == 0 || live.empty()) {
                if (u32 p = halloc(HEAP, rng() % 600)) live.push_back(p);
            } else if (pick == 1) {
                size_t i = rng() % live.size();
                hfree(live[i]);
                live.erase(live.begin() + (long)i);
            } else {
                size_t i = rng() % live.size();
                if (u32 p = call<u32>(c, 0, _rwResHeapRealloc, live[i], rng() % 900)) live[i] = p;
            }
            check(HEAP, 0x4000);
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(RwResourcesTest, EntriesAreDiscardedOldestFirst) {
    // A heap with room for four blocks of 64 data bytes, and no more.
    call(c, 0, _rwResHeapInit, HEAP, 4 * 96u + 32);
    ASSERT_EQ(rwResHeapBlock::size.get(c, HEAP + 32), 4 * 96u - 32);
    rwResourcesGlobals::heapMemory.set(c, g, HEAP);
    u32 ref = SCRATCH;
    // Four entries of 40 bytes (64-byte blocks): the heap is full.
    u32 e[4];
    for (u32 i = 0; i < 4; i++) e[i] = entry(ref + 4 * i, 40);
    for (u32 i = 0; i < 4; i++) {
        ASSERT_NE(e[i], 0u);
        EXPECT_EQ(rd32(c, ref + 4 * i), e[i]);
        EXPECT_EQ(RwResEntry::owner.get(c, e[i]), 0x0BE1u);
    }
    EXPECT_EQ(list(current()), (std::vector<u32>{e[3], e[2], e[1], e[0]}));
    EXPECT_EQ(call<u32>(c, 0, RwResourcesGetArenaUsage), 160u);
    // A frame flip: all four are earlier frames' entries.
    call(c, 0, _rwResourcesPurge);
    EXPECT_EQ(call<u32>(c, 0, RwResourcesGetArenaUsage), 0u);
    EXPECT_EQ(list(older()), (std::vector<u32>{e[3], e[2], e[1], e[0]}));
    // The oldest goes first, told and cleared.
    u32 f = entry(ref + 16, 40);
    EXPECT_EQ(notified, (std::vector<u32>{e[0]}));
    EXPECT_EQ(rd32(c, ref), 0u);
    EXPECT_EQ(f, e[0]);
    EXPECT_EQ(rwResourcesGlobals::reuseSize.get(c, g), 0u);
    // Earlier frames' entries all go before this frame's.
    notified.clear();
    u32 big = entry(ref + 20, 3 * 96 - 32 - 24);
    EXPECT_EQ(notified, (std::vector<u32>{e[1], e[2], e[3]}));
    EXPECT_EQ(big, e[1]);
    // Now only this frame's, the oldest first; they count as reused.
    notified.clear();
    u32 g2 = entry(ref + 24, 100);
    EXPECT_EQ(notified, (std::vector<u32>{f, big}));
    EXPECT_EQ(rwResourcesGlobals::reuseSize.get(c, g), 40u + 232);
    EXPECT_EQ(g2, HEAP + 64);
    // Nothing fits even with both lists empty: 0, the owner's word 0, {1, 12}.
    notified.clear();
    wr32(c, ref + 28, 0x1234);
    EXPECT_EQ(entry(ref + 28, 1000), 0u);
    EXPECT_EQ(rd32(c, ref + 28), 0u);
    EXPECT_EQ(error(), (RwError{1, 12}));
    EXPECT_EQ(notified, (std::vector<u32>{g2}));
    EXPECT_EQ(rwResourcesGlobals::currentSize.get(c, g), 0u);
    check(HEAP, 4 * 96 + 32);
    rwResourcesGlobals::heapMemory.set(c, g, 0);  // not the engine's block
}

TEST_F(RwResourcesTest, FreeEmptyAndResize) {
    u32 ref = SCRATCH;
    u32 a = entry(ref, 10), b = entry(ref + 4, 20);
    call(c, 0, _rwResourcesPurge);
    u32 d = entry(ref + 8, 30), e = entry(ref + 12, 40);
    EXPECT_EQ(call<s32>(c, 0, RwResourcesFreeResEntry, d), 1);
    EXPECT_EQ(notified, (std::vector<u32>{d}));
    EXPECT_EQ(rd32(c, ref + 8), 0u);
    EXPECT_EQ(rwResourcesGlobals::currentSize.get(c, g), 70u);
    // An entry outside the arena (next 0) goes to the engine's free function.
    u32 loose = call<u32>(c, 0, libc::malloc, 64u);
    put_words(loose, {0, 0, 99, 0, 0, 0});
    call(c, 0, RwResourcesFreeResEntry, loose);
    EXPECT_EQ(libc_heap_block_size(loose), 0u);
    EXPECT_EQ(rwResourcesGlobals::currentSize.get(c, g), 70u);
    // Emptying: list A (the older list here) first, first to last, then B.
    notified.clear();
    EXPECT_EQ(call<s32>(c, 0, RwResourcesEmptyArena), 1);
    EXPECT_EQ(notified, (std::vector<u32>{b, a, e}));
    EXPECT_EQ(rwResourcesGlobals::currentSize.get(c, g), 0u);
    EXPECT_TRUE(list(older()).empty());
    EXPECT_TRUE(list(current()).empty());
    // Resizing while open rebuilds the heap; while closed it is only kept.
    entry(ref, 10);
    notified.clear();
    EXPECT_EQ(call<s32>(c, 0, RwResourcesSetArenaSize, 4096u), 1);
    EXPECT_EQ(notified.size(), 1u);
    EXPECT_EQ(call<u32>(c, 0, RwResourcesGetArenaSize), 4096u);
    alloc_budget = 0;
    EXPECT_EQ(call<s32>(c, 0, RwResourcesSetArenaSize, 8192u), 0);
    EXPECT_EQ(call<u32>(c, 0, RwResourcesGetArenaSize), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000013u}));
    alloc_budget = -1;
    call(c, 0, _rwResourcesClose, RW_ENGINE, 0, 0);
    EXPECT_EQ(call<s32>(c, 0, RwResourcesSetArenaSize, 777u), 1);
    EXPECT_EQ(rwResArenaSizeNext.get(c), 777);
}

TEST_F(RwResourcesTest, AnArenaWithoutHeapGivesUpAtOnce) {
    call(c, 0, _rwResourcesClose, RW_ENGINE, 0, 0);
    rwResArenaSizeNext.set(c, 0);
    ASSERT_EQ(call<u32>(c, 0, _rwResourcesOpen, RW_ENGINE, OFF_RESOURCES, 40), RW_ENGINE);
    EXPECT_EQ(rwResourcesGlobals::heapMemory.get(c, g), 0u);
    // What a heap at address 0 would offer: a free block.
    u32 decoy = 0x00B10000;
    put_words(decoy, {0, 0, 0, 0x1000, 0});
    wr32(c, 4, decoy);
    wr32(c, SCRATCH, 0x1234);
    EXPECT_EQ(entry(SCRATCH, 16), 0u);
    EXPECT_EQ(rd32(c, SCRATCH), 0u);
    EXPECT_EQ(error(), (RwError{1, 12}));
    EXPECT_EQ(rwResHeapBlock::state.get(c, decoy), 0u);
}

TEST_F(RwResourcesTest, PurgeAgesTheLists) {
    // Both empty: still empty, the words swapped, reuse zeroed.
    u32 o = older(), cur = current();
    rwResourcesGlobals::reuseSize.set(c, g, 55);
    call(c, 0, _rwResourcesPurge);
    EXPECT_EQ(older(), cur);
    EXPECT_EQ(current(), o);
    EXPECT_EQ(rwResourcesGlobals::reuseSize.get(c, g), 0u);
    EXPECT_TRUE(list(older()).empty());
    // Older entries follow this frame's.
    u32 ref = SCRATCH;
    u32 a = entry(ref, 8);
    call(c, 0, _rwResourcesPurge);
    u32 b = entry(ref + 4, 8), d = entry(ref + 8, 8);
    EXPECT_EQ(call<u32>(c, 0, RwResourcesGetArenaUsage), 16u);
    call(c, 0, _rwResourcesPurge);
    EXPECT_EQ(list(older()), (std::vector<u32>{d, b, a}));
    EXPECT_TRUE(list(current()).empty());
    EXPECT_EQ(call<u32>(c, 0, RwResourcesGetArenaUsage), 0u);
    // Back links agree too.
    u32 head = older();
    EXPECT_EQ(rd32(c, head + 4), a);
    EXPECT_EQ(RwResEntry::prev.get(c, a), b);
}

}  // namespace

// The overlay buffer: the allocator's split and merge rules, then random
// allocations and frees against a host model of the block list, with the
// ring's structure checked after every step; the overlay records, the
// overlay file table and the play-time switch.
#include <random>

#include "support/game/game_fixture.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/core/sys_dllbuf.h"

namespace {

using H = SYS_DllBufHdr;
constexpr u32 ANCHOR = SYS_DllBufAnchor, BUF = SYS_DllBuf, SIZE = SYS_DLL_BUF_SIZE;

struct Block {
    u32 addr, size;
    bool used;
    bool operator==(const Block&) const = default;
};

class DllBufTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        call(c, 0, SYS_InitDLL);
    }
    u32 alloc(u32 n) { return call<u32>(c, 0, SYS_AllocDLLBuf, n); }
    void release(u32 p) { call(c, 0, SYS_FreeDLLBuf, p); }

    // The blocks in address order, with the ring's invariants checked: every
    // link answered by its neighbour, addresses rising and contiguous,
    // sizes multiples of 128 summing to the buffer, no two free neighbours,
    // the anchor used with its links on the first and last block.
    std::vector<Block> blocks(u32 start = BUF, u32 total = SIZE) {
        std::vector<Block> out;
        EXPECT_EQ(H::used.get(c, ANCHOR), 1u);
        EXPECT_EQ(H::size.get(c, ANCHOR), 16u);
        EXPECT_EQ(H::prev.get(c, ANCHOR), start);
        u32 expect = start, sum = 0, lower = ANCHOR;
        for (u32 b = H::prev.get(c, ANCHOR); b != ANCHOR; b = H::prev.get(c, b)) {
            EXPECT_EQ(b, expect) << "blocks are not contiguous";
            EXPECT_EQ(H::next.get(c, b), lower) << "at " << std::hex << b;
            u32 size = H::size.get(c, b);
            bool used = H::used.get(c, b) != 0;
            EXPECT_EQ(size % 128, 0u);
            EXPECT_GE(size, 128u);
            EXPECT_FALSE(!used && !out.empty() && !out.back().used) << "two free neighbours at " << std::hex << b;
            out.push_back({b, size, used});
            sum += size;
            expect = b + size;
            lower = b;
            if (out.size() > total / 128) {
                ADD_FAILURE() << "the ring does not close";
                break;
            }
        }
        EXPECT_EQ(H::next.get(c, ANCHOR), lower);
        EXPECT_EQ(sum, total);
        return out;
    }
};

// The model: first fit, split when 128 bytes or more are left, merge on free.
struct Model {
    std::vector<Block> list{{BUF, SIZE, false}};
    u32 alloc(u32 n) {
        u64 need = (((u64)n + 127) & ~127ull) + 128;
        for (size_t i = 0; i < list.size(); i++) {
            Block& b = list[i];
            if (b.used || b.size < need) continue;
            if (b.size - need >= 128) {
                list.insert(list.begin() + (long)i + 1, Block{b.addr + (u32)need, b.size - (u32)need, false});
                list[i].size = (u32)need;
            }
            list[i].used = true;
            return list[i].addr + 128;
        }
        return 0;
    }
    void release(u32 p) {
        size_t i = 0;
        while (list[i].addr != p - 128) i++;
        list[i].used = false;
        if (i + 1 < list.size() && !list[i + 1].used) {
            list[i].size += list[i + 1].size;
            list.erase(list.begin() + (long)i + 1);
        }
        if (i > 0 && !list[i - 1].used) {
            list[i - 1].size += list[i].size;
            list.erase(list.begin() + (long)i);
        }
    }
};

TEST_F(DllBufTest, InitLeavesOneFreeBlockAndChainedRecords) {
    EXPECT_EQ(blocks(), (std::vector<Block>{{BUF, SIZE, false}}));
    EXPECT_EQ(SYS_DllUseTop.get(c), 0u);
    u32 rec = SYS_DllFreeTop.get(c), n = 0;
    for (; rec; rec = rd32(c, rec), n++) EXPECT_EQ(rec, SYS_DllRecPool + 16 * n);
    EXPECT_EQ(n, 32u);
}

TEST_F(DllBufTest, AllocationSplitsAndFreeMerges) {
    EXPECT_EQ(alloc(1), 0x516A80u);
    EXPECT_EQ(blocks(), (std::vector<Block>{{BUF, 256, true}, {0x516B00, SIZE - 256, false}}));
    release(0x516A80);
    EXPECT_EQ(blocks(), (std::vector<Block>{{BUF, SIZE, false}}));

    u32 a = alloc(0x200), b = alloc(0x200);
    EXPECT_EQ(b, a + 0x280);
    release(a);
    EXPECT_EQ(blocks()[0], (Block{BUF, 0x280, false}));
    release(b);
    EXPECT_EQ(blocks(), (std::vector<Block>{{BUF, SIZE, false}}));

    // 0 bytes still takes a header; a remainder of exactly 128 splits off a
    // header-only free block.
    EXPECT_EQ(alloc(0), BUF + 128);
    u32 big = alloc(SIZE - 384);
    EXPECT_EQ(big, BUF + 256);
    auto list = blocks();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2], (Block{BUF + SIZE - 128, 128, false}));
    EXPECT_EQ(alloc(0), BUF + SIZE);  // the header-only block holds a 0-byte request
    EXPECT_EQ(alloc(0), 0u);
}

TEST_F(DllBufTest, WholeBufferAndRefusals) {
    EXPECT_EQ(alloc(SIZE - 128), BUF + 128);
    EXPECT_EQ(blocks(), (std::vector<Block>{{BUF, SIZE, true}}));
    EXPECT_EQ(alloc(1), 0u);
    release(BUF + 128);
    EXPECT_EQ(alloc(SIZE - 127), 0u);
    // A count near 4 GB does not wrap into a small block.
    for (u32 n : {0xFFFFFFFFu, 0xFFFFFF81u, 0xFFFFFF00u}) EXPECT_EQ(alloc(n), 0u) << std::hex << n;
    EXPECT_EQ(blocks(), (std::vector<Block>{{BUF, SIZE, false}}));
}

TEST_F(DllBufTest, RandomAgainstTheModel) {
    std::mt19937 rng(77);
    Model m;
    std::vector<u32> live;
    for (int step = 0; step < 1500; step++) {
        if (live.empty() || rng() % 5 < 3) {
            u32 n = rng() % 4 == 0 ? rng() % 0x80000 : rng() % 0x3000;
            u32 got = alloc(n), want = m.alloc(n);
            ASSERT_EQ(got, want) << "step " << step << " alloc " << n;
            if (got) live.push_back(got);
        } else {
            size_t i = rng() % live.size();
            release(live[i]);
            m.release(live[i]);
            live.erase(live.begin() + (long)i);
        }
        ASSERT_EQ(blocks(), m.list) << "step " << step;
    }
    for (u32 p : live) release(p), m.release(p);
    EXPECT_EQ(blocks(), (std::vector<Block>{{BUF, SIZE, false}}));
}

TEST_F(DllBufTest, ResizeForgetsEverything) {
    alloc(0x1000), alloc(0x2000);
    wr32(c, SYS_DllUseTop.addr, SYS_DllRecPool + 32);
    call(c, 0, SYS_ResizeDLLBuf, 0x100000u);
    EXPECT_EQ(blocks(BUF, 0x100000), (std::vector<Block>{{BUF, 0x100000, false}}));
    EXPECT_EQ(SYS_DllUseTop.get(c), 0u);
    EXPECT_EQ(SYS_DllFreeTop.get(c), SYS_DllRecPool);
    EXPECT_EQ(alloc(0x100000), 0u);
    EXPECT_EQ(alloc(0x100000 - 128), BUF + 128);
}

TEST_F(DllBufTest, FileTable) {
    for (u32 i = 0; i < 8; i++) wr32(c, SYS_DLLFileInfo + 8 * i, 100 + i);
    wr32(c, SYS_DLLFileInfo + 8 * 6, 103);  // a number two entries share
    const u32 sizes = 0x700000;
    put_words(sizes, {0x12345, 0, 1, 128, 129, 0x80, 0xFFFF, 7});
    call(c, 0, SYS_MakeDLLFileInfo, sizes);
    const u32 want[8] = {0x12380, 0, 128, 128, 256, 128, 0x10000, 128};
    for (u32 i = 0; i < 8; i++) {
        EXPECT_EQ(rd32(c, sizes + 4 * i), want[i]);
        EXPECT_EQ(rd32(c, SYS_DLLFileInfo + 8 * i + 4), want[i]);
        EXPECT_EQ(rd32(c, SYS_DLLFileInfo + 8 * i), i == 6 ? 103u : 100 + i);
    }
    EXPECT_EQ(call<u32>(c, 0, SYS_GetDLLFileSize, 100u), 0x12380u);
    EXPECT_EQ(call<u32>(c, 0, SYS_GetDLLFileSize, 103u), 128u);  // the first of the two
    EXPECT_EQ(call<u32>(c, 0, SYS_GetDLLFileSize, 107u), 128u);
    EXPECT_EQ(call<u32>(c, 0, SYS_GetDLLFileSize, 106u), 0u);
    EXPECT_EQ(call<u32>(c, 0, SYS_GetDLLFileSize, 0u), 0u);
}

TEST_F(DllBufTest, PlayTimeStop) {
    GAME_PlayTimeFlag.set(c, 1);
    GAME_PlayTimeStart.set(c, 5);
    GAME_PlayTimeLast.set(c, 9);
    call(c, 0, GAME_PlayTimeCountStop);
    EXPECT_EQ(GAME_PlayTimeFlag.get(c), 0u);
    EXPECT_EQ(GAME_PlayTimeStart.get(c), 5u);
    EXPECT_EQ(GAME_PlayTimeLast.get(c), 9u);
}

TEST_F(DllBufTest, ABrokenRingStopsTheWalk) {
    alloc(0x100);
    H::prev.set(c, 0x516B80, BUF);  // the free block loops back
    EXPECT_THROW(alloc(SIZE), GameStop);
}

}  // namespace

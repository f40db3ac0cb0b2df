// The heap, qsort through a guest comparison, and the number conversions.
#include <algorithm>

#include "support/game/game_fixture.h"

class LibcStdlibTest : public GameFixture {};

TEST_F(LibcStdlibTest, HeapAllocatesFreesAndReuses) {
    u32 a = call<u32>(c, 0, libc::malloc, 100);
    u32 b = call<u32>(c, 0, libc::malloc, 1);
    u32 z = call<u32>(c, 0, libc::malloc, 0);
    EXPECT_EQ(a, HEAP_START);
    EXPECT_EQ(b, a + 112);  // 16-byte units
    EXPECT_EQ(z, b + 16);   // even an empty request gets a block of its own
    call(c, 0, addr_of::free, a);  // free through its guest address
    EXPECT_EQ(libc_heap_block_size(a), 0u);
    EXPECT_EQ(call<u32>(c, 0, libc::malloc, 96), a);  // the freed room is used again
    call(c, 0, libc::free, b);
    call(c, 0, libc::free, z);
    call(c, 0, libc::free, a);
    // Everything coalesced: the whole region is one block again.
    EXPECT_EQ(call<u32>(c, 0, libc::malloc, HEAP_END - HEAP_START), HEAP_START);
    EXPECT_EQ(call<u32>(c, 0, libc::malloc, 16), 0u);  // full
    call(c, 0, libc::free, 0u);                         // nothing happens
    call(c, 0, libc::free, HEAP_START + 16);            // no block starts there: refused
    EXPECT_EQ(libc_heap_block_size(HEAP_START), HEAP_END - HEAP_START);
}

TEST_F(LibcStdlibTest, ReallocKeepsContentsAndCallocZeroes) {
    u32 a = call<u32>(c, 0, libc::malloc, 16);
    u32 fence = call<u32>(c, 0, libc::malloc, 16);
    put_text(a, "0123456789abcde");
    u32 b = call<u32>(c, 0, libc::realloc, a, 64);  // the neighbour is taken: it moves
    EXPECT_NE(b, a);
    EXPECT_EQ(text(b), "0123456789abcde");
    EXPECT_EQ(libc_heap_block_size(a), 0u);
    EXPECT_EQ(call<u32>(c, 0, libc::realloc, b, 200), b);  // room after it: grows in place
    EXPECT_EQ(call<u32>(c, 0, libc::realloc, b, 8), b);
    EXPECT_EQ(libc_heap_block_size(b), 16u);
    EXPECT_EQ(call<u32>(c, 0, libc::realloc, 0u, 8) != 0, true);
    EXPECT_EQ(call<u32>(c, 0, libc::realloc, fence + 4, 8), 0u);  // not a block
    EXPECT_EQ(call<u32>(c, 0, libc::realloc, b, 0x7FFFFFFF), 0u);  // too big: the old block stays
    EXPECT_EQ(libc_heap_block_size(b), 16u);

    rt_fill_guest(HEAP_START, 0xEE, 0x1000);
    libc_heap_reset(HEAP_START, HEAP_END);
    u32 z = call<u32>(c, 0, libc::calloc, 10, 10);
    EXPECT_EQ(z, HEAP_START);
    for (u32 i = 0; i < 112; i++) ASSERT_EQ(rd8(c, z + i), 0u) << i;
    EXPECT_EQ(call<u32>(c, 0, libc::calloc, 0x10000, 0x10001), 0u);  // the product overflows
}

TEST_F(LibcStdlibTest, HeapTakesItsRegionFromSetupHeap) {
    // Without SetupHeap (the kernel stand-in reports no region) nothing is handed out.
    libc_heap_reset(0, 0);
    EXPECT_EQ(call<u32>(c, 0, libc::malloc, 16), 0u);
}

// qsort with a comparison that lives at a guest address.
class QsortTest : public LibcStdlibTest {
protected:
    static constexpr u32 ARR = 0x300000, CMP = 0x210000;
    void SetUp() override {
        LibcStdlibTest::SetUp();
        // Compares the first word of two 8-byte records.
        fake(CMP, [](EeCtx* c) {
            s32 x = ld<s32>(c, arg(c, 0)), y = ld<s32>(c, arg(c, 1));
            ret(c, x < y ? -1 : x > y ? 1 : 0);
        });
    }
    void fill(const std::vector<s32>& keys) {
        for (u32 i = 0; i < keys.size(); i++) {
            wr32(c, ARR + 8 * i, (u32)keys[i]);
            wr32(c, ARR + 8 * i + 4, i);  // where each record started
        }
    }
    std::vector<s32> keys(u32 n) {
        std::vector<s32> k;
        for (u32 i = 0; i < n; i++) k.push_back(ld<s32>(c, ARR + 8 * i));
        return k;
    }
};

TEST_F(QsortTest, SortsThroughTheGuestComparison) {
    for (u32 n : {0u, 1u, 5u, 7u, 8u, 41u, 200u}) {
        std::vector<s32> k;
        for (u32 i = 0; i < n; i++) k.push_back((s32)((i * 7919u) % 101) - 50);
        fill(k);
        calls.clear();
        call(c, 0, addr_of::qsort, ARR, n, 8, CMP);
        std::sort(k.begin(), k.end());
        EXPECT_EQ(keys(n), k) << n;
        if (n > 1) {
            ASSERT_FALSE(calls.empty());
            EXPECT_EQ(calls[0].ra, 0x270708u);  // the comparison is called from qsort
        }
    }
}

TEST_F(QsortTest, EqualKeysEndInTheLibrarysOrder) {
    // Small arrays go through insertion sort, which keeps equal records in order.
    fill({3, 1, 3, 1, 2});
    call(c, 0, libc::qsort, ARR, 5, 8, CMP);
    std::vector<u32> from;
    for (u32 i = 0; i < 5; i++) from.push_back(rd32(c, ARR + 8 * i + 4));
    EXPECT_EQ(from, (std::vector<u32>{1, 3, 4, 0, 2}));
    // A partitioning pass moves equal keys through the ends of the array.
    fill({2, 1, 2, 1, 2, 1, 2, 1});
    call(c, 0, libc::qsort, ARR, 8, 8, CMP);
    from.clear();
    for (u32 i = 0; i < 8; i++) from.push_back(rd32(c, ARR + 8 * i + 4));
    EXPECT_EQ(keys(8), (std::vector<s32>{1, 1, 1, 1, 2, 2, 2, 2}));
    EXPECT_EQ(from, (std::vector<u32>{1, 5, 3, 7, 4, 2, 0, 6}));
    // Above 40 records the pivot is a median of medians.
    std::vector<s32> k;
    for (u32 i = 0; i < 50; i++) k.push_back((s32)((i * 37) % 5));
    fill(k);
    call(c, 0, libc::qsort, ARR, 50, 8, CMP);
    from.clear();
    for (u32 i = 0; i < 50; i++) from.push_back(rd32(c, ARR + 8 * i + 4));
    EXPECT_EQ(from, (std::vector<u32>{30, 45, 25, 5,  0,  40, 10, 35, 15, 20, 18, 48, 28, 23, 38, 13, 33,
                                      43, 8,  3,  6,  1,  11, 16, 21, 26, 31, 36, 41, 46, 29, 49, 34, 14,
                                      39, 9,  44, 24, 4,  19, 22, 2,  32, 17, 42, 7,  47, 37, 12, 27}));
}

TEST_F(LibcStdlibTest, NumberConversions) {
    struct {
        const char* text;
        s32 want;
    } ints[] = {{"  42abc", 42}, {"-17", -17}, {"+8", 8}, {"x1", 0}, {"4294967297", 1}};
    for (auto& k : ints) {
        put_text(0x300000, k.text);
        EXPECT_EQ(call<s32>(c, 0, libc::atoi, 0x300000), k.want) << k.text;
    }
    put_text(0x300000, " 1.5e2xyz");
    EXPECT_EQ(call<double>(c, 0, libc::atof, 0x300000), 150.0);
    put_text(0x300000, "-0.25");
    EXPECT_EQ(dp_round(call<double>(c, 0, libc::atof, 0x300000)), -0.25f);

    struct {
        s32 v, radix;
        const char* want;
    } itoas[] = {{-123, 10, "-123"}, {0, 10, "0"}, {255, 16, "ff"}, {-1, 16, "ffffffff"}, {5, 2, "101"}, {5, 1, ""}};
    for (auto& k : itoas) {
        EXPECT_EQ(call<u32>(c, 0, libc::itoa, k.v, 0x300100, k.radix), 0x300100u);
        EXPECT_EQ(text(0x300100), k.want) << k.v << " radix " << k.radix;
    }
}

// Bit streams: the writer's words, the reader's fields, a writer-to-reader
// round trip of fields of 0 to 31 bits across word boundaries; and the
// successive decoder over packed blocks built by a host-side bit packer.
#include <random>

#include "support/game/game_fixture.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/core/bitstream.h"

namespace {

constexpr u32 OUT = 0x700000, IN = 0x780000, BLOCK = 0x7C0000, DST = 0x7E0000;

// A host bit packer: most significant bit first into little-endian words.
struct Bits {
    std::vector<u32> words;
    u32 used = 0;  // bits in the stream
    void put(u32 v, u32 n) {
        for (u32 i = n; i-- > 0;) {
            if (used % 32 == 0) words.push_back(0);
            if ((v >> i) & 1) words.back() |= 1u << (31 - used % 32);
            used++;
        }
    }
};

class BitTest : public GameFixture {
protected:
    // A packed block: the header, S at +8, the stream at +12.
    void block(s32 size, const Bits& b) {
        put_words(BLOCK, {0x43435553, 0, (u32)size});
        for (size_t i = 0; i < b.words.size(); i++) wr32(c, BLOCK + 12 + 4 * (u32)i, b.words[i]);
        wr32(c, BLOCK + 12 + 4 * (u32)b.words.size(), 0);  // the reader loads one word ahead
    }
    std::vector<u8> out(u32 n) {
        std::vector<u8> v(n);
        EXPECT_TRUE(rt_copy_from_guest(v.data(), DST, n));
        return v;
    }
};

TEST_F(BitTest, WriterStoresCompleteWordsOnly) {
    call(c, 0, BITIO_PutBitInit, OUT);
    call(c, 0, BITIO_PutBit, 1u);
    call(c, 0, BITIO_PutBit, 0u);
    call(c, 0, BITIO_PutBit, 1u);
    EXPECT_EQ(call<u32>(c, 0, BITIO_PutCnt), 0u);
    call(c, 0, BITIO_PutBits, 0u, 29);
    EXPECT_EQ(call<u32>(c, 0, BITIO_PutCnt), 4u);
    u8 b[4];
    ASSERT_TRUE(rt_copy_from_guest(b, OUT, 4));
    EXPECT_EQ(std::vector<u8>(b, b + 4), (std::vector<u8>{0x00, 0x00, 0x00, 0xA0}));
    // Only the low n bits of the value go in.
    call(c, 0, BITIO_PutBits, 0xFFFFFF05u, 4);
    call(c, 0, BITIO_PutBits, 0u, 0);
    call(c, 0, BITIO_PutBits, 0xABCDEFu, 28);
    EXPECT_EQ(rd32(c, OUT + 4), 0x50ABCDEFu);
    EXPECT_EQ(BITIO_PutAdr.get(c), OUT + 8);
    EXPECT_EQ(BITIO_PutRest.get(c), 32);
}

TEST_F(BitTest, ReaderFieldsAcrossWords) {
    put_words(IN, {0x12345678, 0x9ABCDEF0, 0x0F0F0F0F});
    call(c, 0, BITIO_GetBitInit, IN);
    EXPECT_EQ(call<u32>(c, 0, BITIO_GetBits, 12), 0x123u);
    EXPECT_EQ(call<u32>(c, 0, BITIO_GetBits, 24), 0x456789u);
    EXPECT_EQ(BITIO_GetCur.get(c), 0x9ABCDEF0u);
    EXPECT_EQ(call<u32>(c, 0, BITIO_GetCnt), 4u);
    EXPECT_EQ(call<u32>(c, 0, BITIO_GetBits, 0), 0u);  // consumes nothing
    EXPECT_EQ(BITIO_GetRest.get(c), 28);
    EXPECT_EQ(call<u32>(c, 0, BITIO_GetBits, 28), 0xABCDEF0u);
    // Exactly at the word's end the next word is already loaded.
    EXPECT_EQ(BITIO_GetCur.get(c), 0x0F0F0F0Fu);
    EXPECT_EQ(call<u32>(c, 0, BITIO_GetCnt), 8u);
    EXPECT_EQ(call<u32>(c, 0, BITIO_GetBit), 0u);
    EXPECT_EQ(call<u32>(c, 0, BITIO_GetBits, 7), 0x0Fu);
}

TEST_F(BitTest, RoundTripOfRandomFields) {
    std::mt19937 rng(1234);
    struct F {
        u32 v, n;
    };
    std::vector<F> fields;
    call(c, 0, BITIO_PutBitInit, OUT);
    u32 total = 0;
    for (int i = 0; i < 3000; i++) {
        u32 n = rng() % 32, v = rng();
        if (rng() % 8 == 0) {
            n = 1;
            call(c, 0, BITIO_PutBit, v & 1);
        } else {
            call(c, 0, BITIO_PutBits, v, n);
        }
        fields.push_back({n ? v & ((1u << n) - 1) : 0, n});
        total += n;
    }
    EXPECT_EQ(call<u32>(c, 0, BITIO_PutCnt), total / 32 * 4);
    call(c, 0, BITIO_PutBits, 0u, 31);  // complete the last word
    call(c, 0, BITIO_PutBits, 0u, 1);

    call(c, 0, BITIO_GetBitInit, OUT);
    u32 read = 0;
    for (size_t i = 0; i < fields.size(); i++) {
        u32 got = fields[i].n == 1 && i % 2 ? call<u32>(c, 0, BITIO_GetBit) : call<u32>(c, 0, BITIO_GetBits, fields[i].n);
        ASSERT_EQ(got, fields[i].v) << "field " << i << " of " << fields[i].n << " bits";
        read += fields[i].n;
    }
    EXPECT_EQ(call<u32>(c, 0, BITIO_GetCnt), read / 32 * 4);
}

TEST_F(BitTest, ThirtyTwoBitCountsGiveTheConsolesBits) {
    // Outside the contract, but the shifts are taken modulo 32 as MIPS does:
    // a full field at a word's start stores an empty word.
    call(c, 0, BITIO_PutBitInit, OUT);
    call(c, 0, BITIO_PutBits, 0xDEADBEEFu, 32);
    EXPECT_EQ(call<u32>(c, 0, BITIO_PutCnt), 4u);
    EXPECT_EQ(rd32(c, OUT), 0u);
    put_words(IN, {0xDEADBEEF, 0x01234567});
    call(c, 0, BITIO_GetBitInit, IN);
    EXPECT_EQ(call<u32>(c, 0, BITIO_GetBits, 32), 0u);
    EXPECT_EQ(BITIO_GetCur.get(c), 0x01234567u);
}

TEST_F(BitTest, DecSuccLiteralsOnly) {
    Bits b;
    b.put(0, 8), b.put(0, 8), b.put(0, 8), b.put(0, 8), b.put(0, 16);
    for (u32 v = 1; v <= 6; v++) b.put(v, 8);
    block(6, b);
    rt_fill_guest(DST, 0xCC, 16);
    EXPECT_EQ(call<s32>(c, 0, PS_DecSucc, DST, BLOCK), 6);
    EXPECT_EQ(out(8), (std::vector<u8>{1, 2, 3, 4, 5, 6, 0xCC, 0xCC}));
    EXPECT_EQ(call<u32>(c, 0, BITIO_GetCnt), 12u);  // 96 bits: three words used up, the fourth loaded
}

TEST_F(BitTest, DecSuccRunsAndLiterals) {
    // Position delta 2, step 3, count 3, value 9 in S = 10 with F = 0.
    Bits b;
    b.put(0, 8), b.put(4, 8), b.put(2, 8), b.put(2, 8), b.put(1, 16);
    b.put(2, 4), b.put(3 - 1, 2), b.put(3 - 1, 2), b.put(9, 8);
    for (u32 v = 11; v <= 17; v++) b.put(v, 8);
    block(10, b);
    EXPECT_EQ(call<s32>(c, 0, PS_DecSucc, DST, BLOCK), 10);
    EXPECT_EQ(out(10), (std::vector<u8>{11, 12, 9, 13, 14, 9, 15, 16, 9, 17}));
}

TEST_F(BitTest, DecSuccRunEdges) {
    // F = 0x55; zero widths: every run at position 0 with step 1 and count 1;
    // then a run of the fill value itself, which the literals overwrite.
    Bits b;
    b.put(0x55, 8), b.put(0, 8), b.put(0, 8), b.put(0, 8), b.put(2, 16);
    b.put(7, 8);      // run 1: offset 0 := 7
    b.put(0x55, 8);   // run 2: offset 0 := F again
    for (u32 v = 0x60; v < 0x65; v++) b.put(v, 8);
    block(5, b);
    EXPECT_EQ(call<s32>(c, 0, PS_DecSucc, DST, BLOCK), 5);
    EXPECT_EQ(out(5), (std::vector<u8>{0x60, 0x61, 0x62, 0x63, 0x64}));

    // Deltas accumulate; a run may reach past S (no bound is tested).
    Bits d;
    d.put(0, 8), d.put(3, 8), d.put(1, 8), d.put(2, 8), d.put(2, 16);
    d.put(1, 3), d.put(0, 1), d.put(1, 2), d.put(0xA1, 8);  // offsets 1, 2
    d.put(2, 3), d.put(1, 1), d.put(2, 2), d.put(0xB2, 8);  // offsets 3, 5, 7
    for (u32 v = 1; v <= 3; v++) d.put(v, 8);
    rt_fill_guest(DST, 0xCC, 16);
    block(6, d);
    EXPECT_EQ(call<s32>(c, 0, PS_DecSucc, DST, BLOCK), 6);
    EXPECT_EQ(out(9), (std::vector<u8>{1, 0xA1, 0xA1, 0xB2, 2, 0xB2, 0xCC, 0xB2, 0xCC}));
}

TEST_F(BitTest, DecSuccEmptyAndNegativeSizes) {
    Bits b;
    b.put(0x11, 8), b.put(0, 8), b.put(0, 8), b.put(0, 8), b.put(0, 16);
    rt_fill_guest(DST, 0xCC, 8);
    for (s32 size : {0, -5}) {
        block(size, b);
        EXPECT_EQ(call<s32>(c, 0, PS_DecSucc, DST, BLOCK), size);
        EXPECT_EQ(out(8), std::vector<u8>(8, 0xCC));
    }
}

}  // namespace

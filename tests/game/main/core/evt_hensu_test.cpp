// Event variables: one table of kinds and widths read and written as
// scalars at the bottom and top of a word and as array elements (straddling
// two words where the width allows), with the neighbouring bits checked;
// the operand forms of scripts; and the typed comparison.
#include "support/game/game_fixture.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/core/evt.h"

namespace {

// DEFS holds 6-byte definitions and WORDS holds the 4-byte words that carry the variables' bits.
// Both are handed to EvtInit in SetUp, so def, word and set_word address the same memory as the
// functions under test.
constexpr u32 DEFS = 0x2854A0, WORDS = 0x1FFF5B4, SCRIPT = 0x600000;
constexpr u32 PATTERN = 0xA5C3965Au;

// The attribute halfword has width minus 1 in bits 0 to 4, the bit position from bit 8 and the
// kind in bits 13 and 14. Bit 15 stays clear for a scalar: scalar(8, 16, 1) is 0x3007. Storing
// width minus 1 lets 32 fit in five bits.
u16 scalar(u32 width, u32 pos, u32 kind) { return (u16)((width - 1) | pos << 8 | kind << 13); }
// Bit 15 marks an array, and count minus 1 in bits 5 to 12 takes the place of the position, so the
// largest count is 256. array(5, 8, 1) gives 0xA0E4.
u16 array(u32 width, u32 count, u32 kind) { return (u16)(0x8000 | (width - 1) | (count - 1) << 5 | kind << 13); }

class HensuTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        call(c, 0, EvtInit, DEFS, WORDS);
    }
    // Variable n's definition; the word index goes at an odd halfword, as in the table.
    void def(u32 n, u16 attr, u32 word) {
        // Entries are 6 bytes with the attribute first, so for an even n the word index at offset
        // 2 is not 4-byte aligned. Writing it byte by byte, low byte first, avoids an unaligned
        // word store.
        u32 at = DEFS + 6 * n;
        put(at, {(u8)attr, (u8)(attr >> 8), (u8)word, (u8)(word >> 8), (u8)(word >> 16), (u8)(word >> 24)});
    }
    u32 word(u32 k) { return rd32(c, WORDS + 4 * k); }
    void set_word(u32 k, u32 v) { wr32(c, WORDS + 4 * k, v); }
    void script(std::initializer_list<u8> bytes) {
        put(SCRIPT, bytes);
        call(c, 0, EvtStart, SCRIPT);
    }
};

// kind, width, the value stored, the field it leaves, the value read back.
struct Row {
    // store may be wider than the field: 0x1FF in 8 bits leaves 0xFF. The kind matters only on
    // reading. The rows expect kind 0 to sign-extend, kind 1 to zero-extend, kind 2 to turn only
    // an all-ones field into -1, and kind 3 to turn the top two values into -1 and -2, so 5 in
    // three bits stays 5. A one-bit field holding 1 reads as 1, not -1.
    u32 kind, width;
    s32 store;
    u32 field;
    s32 read;
};
const Row rows[] = {
    {0, 1, 1, 1, 1},         {1, 1, 2, 1, 1},          {2, 1, -1, 1, 1},          {3, 1, 0, 0, 0},
    {0, 3, -1, 7, -1},       {0, 3, 3, 3, 3},          {0, 3, -4, 4, -4},         {1, 3, 7, 7, 7},
    {2, 3, 7, 7, -1},        {2, 3, 6, 6, 6},          {3, 3, -1, 7, -1},         {3, 3, 6, 6, -2},
    {3, 3, 5, 5, 5},         {0, 4, 8, 8, -8},         {1, 4, 8, 8, 8},           {2, 4, -1, 15, -1},
    {3, 4, 14, 14, -2},      {0, 5, 0x1F, 0x1F, -1},   {1, 5, 0x1F, 0x1F, 31},    {2, 5, 0x1F, 0x1F, -1},
    {3, 5, -2, 0x1E, -2},    {0, 8, 0x80, 0x80, -128}, {1, 8, 0xFF, 0xFF, 255},   {2, 8, 0xFE, 0xFE, 254},
    {3, 8, -1, 0xFF, -1},    {3, 8, -2, 0xFE, -2},     {3, 8, 0x1FF, 0xFF, -1},   {3, 8, 0x7F, 0x7F, 127},
    {0, 32, INT32_MIN, 0x80000000u, INT32_MIN},        {1, 32, -1, 0xFFFFFFFFu, -1},
    {2, 32, -2, 0xFFFFFFFEu, -2},                      {3, 32, 0x12345678, 0x12345678u, 0x12345678},
};

// Width 32 needs its own case because shifting a 32-bit 1 by 32 is undefined in C++.
u32 mask_of(u32 w) { return w == 32 ? 0xFFFFFFFFu : (1u << w) - 1; }

TEST_F(HensuTest, ScalarsOverKindsAndWidths) {
    for (const Row& r : rows) {
        // The two positions put the field at the bottom and the top of the word; for width 32 both
        // are 0.
        for (u32 pos : {0u, 32 - r.width}) {
            SCOPED_TRACE(testing::Message() << "kind " << r.kind << " width " << r.width << " pos " << pos
                                            << " store " << r.store);
            def(7, scalar(r.width, pos, r.kind), 3);
            u32 m = mask_of(r.width) << pos;
            // Running the pattern and its complement shows each neighbouring bit kept both as 0
            // and as 1.
            for (u32 pat : {PATTERN, ~PATTERN}) {
                set_word(2, 0x11111111), set_word(3, pat), set_word(4, 0x22222222);
                call(c, 0, EvtSetHensu, 7u, r.store);
                // For kind 0, width 3, store -4 at position 29, the mask is 0xE0000000 and the
                // field is 4, so 0xA5C3965A becomes 0x85C3965A.
                EXPECT_EQ(word(3), (pat & ~m) | (r.field << pos));
                EXPECT_EQ(word(2), 0x11111111u);
                EXPECT_EQ(word(4), 0x22222222u);
                EXPECT_EQ(call<s32>(c, 0, EvtGetHensu, 7u), r.read);
                // The script side reads and writes the same way.
                call(c, 0, GetRealData, 0, 7u, 0x700000u);
                EXPECT_EQ(rd32(c, 0x700000), (u32)r.read);
                // The word goes back to the pattern so that the next check sees SetValue's own
                // write, not what EvtSetHensu left.
                set_word(3, pat);
                call(c, 0, SetValue, 0x10007u, r.store);  // the number's low 16 bits
                EXPECT_EQ(word(3), (pat & ~m) | (r.field << pos));
            }
        }
    }
}

TEST_F(HensuTest, ArrayElementsOverKindsAndWidths) {
    for (const Row& r : rows) {
        // The element that crosses the first word's top where the width allows it.
        s32 i = 32 % r.width ? (s32)(32 / r.width) : 3;
        u64 bit = (u64)r.width * (u64)i;
        SCOPED_TRACE(testing::Message() << "kind " << r.kind << " width " << r.width << " element " << i);
        def(300, array(r.width, 40, r.kind), 10);
        u32 k = 10 + (u32)(bit / 32);
        // The two words are modelled as one 64-bit value, low word first, so a straddling field
        // needs no special case in the expected result.
        u64 pair = (u64)~PATTERN << 32 | PATTERN;
        u64 m = (u64)mask_of(r.width) << (bit % 32);
        set_word(k - 1, 0x33333333), set_word(k, (u32)pair), set_word(k + 1, (u32)(pair >> 32)), set_word(k + 2, 0x44444444);
        call(c, 0, EvtSetHairetsu, 300u, i, r.store);
        u64 want = (pair & ~m) | ((u64)r.field << (bit % 32));
        EXPECT_EQ(word(k), (u32)want);
        EXPECT_EQ(word(k + 1), (u32)(want >> 32));
        EXPECT_EQ(word(k - 1), 0x33333333u);
        EXPECT_EQ(word(k + 2), 0x44444444u);
        EXPECT_EQ(call<s32>(c, 0, EvtGetHairetsu, 300u, i), r.read);
    }
}

TEST_F(HensuTest, FiveBitElementSixStraddles) {
    def(2, array(5, 8, 1), 0);
    call(c, 0, EvtSetHairetsu, 2u, 6, 0x1F);
    // Element 6 starts at bit 30: its low two bits fill the top of word 0 and the other three land
    // at the bottom of word 1.
    EXPECT_EQ(word(0), 0xC0000000u);
    EXPECT_EQ(word(1), 0x00000007u);
    EXPECT_EQ(call<s32>(c, 0, EvtGetHairetsu, 2u, 6), 31);
    for (u32 kind : {0u, 2u, 3u}) {
        // Only the kind changes here; the stored bits stay, and the same 0x1F now reads as -1.
        def(2, array(5, 8, kind), 0);
        EXPECT_EQ(call<s32>(c, 0, EvtGetHairetsu, 2u, 6), -1) << "kind " << kind;
    }
    // Elements beyond the count reach the following words.
    call(c, 0, EvtSetHairetsu, 2u, 12, 1);
    // Element 12 starts at bit 60, which is bit 28 of word 1, and element 6's bits below it must
    // survive.
    EXPECT_EQ(word(1), 0x00000007u | 1u << 28);
}

TEST_F(HensuTest, HaichiInfoAndKinds) {
    def(4, scalar(6, 9, 3), 0x01020304);
    def(5, array(2, 256, 2), 77);
    // The result is the word index at offset 0, then one byte each for width, position or count,
    // and kind. Byte 7 is not written, which the 0xEE marker below checks.
    call(c, 0, GetHaichiInfo, 0x700000u, 4u);
    EXPECT_EQ(rd32(c, 0x700000), 0x01020304u);
    EXPECT_EQ(rd8(c, 0x700004), 6u);
    EXPECT_EQ(rd8(c, 0x700005), 9u);
    EXPECT_EQ(rd8(c, 0x700006), 3u);
    wr8(c, 0x700007, 0xEE);
    call(c, 0, GetHaichiInfo, 0x700000u, 5u);
    EXPECT_EQ(rd32(c, 0x700000), 77u);
    EXPECT_EQ(rd8(c, 0x700004), 2u);
    EXPECT_EQ(rd8(c, 0x700005), 0u);  // a count of 256 in its byte
    EXPECT_EQ(rd8(c, 0x700007), 0xEEu);
    EXPECT_EQ(call<s32>(c, 0, GetKakucho, 4u), 3);
    EXPECT_EQ(call<u32>(c, 0, GetDataType, 4u), 0u);
    EXPECT_EQ(call<u32>(c, 0, GetDataType, 5u), 1u);
    EXPECT_EQ(call<u32>(c, 0, GetDataType, 0xBFFFu), 0u);  // reads that definition
    // Numbers from 0xC000 up are immediates, type 2, whatever the definition table holds.
    EXPECT_EQ(call<u32>(c, 0, GetDataType, 0xC000u), 2u);
    EXPECT_EQ(call<u32>(c, 0, GetDataType, 0xFFFFFFFFu), 2u);
}

TEST_F(HensuTest, ValueForms) {
    def(5, scalar(8, 0, 1), 0);
    def(0x102, array(8, 4, 1), 0);
    def(0x3FFF, scalar(8, 0, 1), 0);
    // The first byte picks the form. Below 0x80 it is a variable number by itself; 0x80 to 0xBF
    // starts a 14-bit number, high byte first; 0xC0 to 0xDF starts a 13-bit immediate; from 0xE0
    // four bytes carry a 29-bit immediate that is sign-extended, so F0 00 00 00 gives 0xF0000000.
    // For variables the type comes from bit 15 of the definition.
    struct Form {
        std::vector<u8> bytes;
        u32 raw, type, len;
    } forms[] = {
        {{0x05}, 5, 0, 1},
        {{0x7F}, 0x7F, 0, 1},
        {{0x81, 0x02}, 0x102, 1, 2},
        {{0xBF, 0xFF}, 0x3FFF, 0, 2},
        {{0xC0, 0x05}, 5, 2, 2},
        {{0xDF, 0xFF}, 0x1FFF, 2, 2},
        {{0xE0, 0x00, 0x01, 0x00}, 256, 2, 4},
        {{0xEF, 0xFF, 0xFF, 0xFF}, 0x0FFFFFFF, 2, 4},
        {{0xFF, 0xFF, 0xFF, 0xFE}, 0xFFFFFFFEu, 2, 4},
        {{0xF0, 0x00, 0x00, 0x00}, 0xF0000000u, 2, 4},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(testing::Message() << "first byte " << std::hex << (int)f.bytes[0]);
        ASSERT_TRUE(rt_copy_to_guest(SCRIPT + 9, f.bytes.data(), (u32)f.bytes.size()));
        EvtScriptTop.set(c, SCRIPT);
        // The first argument is an offset from EvtScriptTop, not an address, and the return value
        // is the number of bytes read.
        EXPECT_EQ(call<u32>(c, 0, GetValue, 9, 0x700000u, 0x700004u), f.len);
        EXPECT_EQ(rd32(c, 0x700000), f.raw);
        EXPECT_EQ(rd32(c, 0x700004), f.type);
    }
}

TEST_F(HensuTest, OperandsResolve) {
    def(5, scalar(8, 8, 0), 0);   // scalar: -3
    def(6, scalar(8, 16, 1), 0);  // scalar: 2, an index
    def(0x102, array(8, 8, 0), 1);
    // Byte 1 is 0xFD, which variable 5 reads as -3, and byte 2 is 2, the value of variable 6. The
    // array starts at word 1, so its elements leave these alone.
    set_word(0, 0x0002FD00);
    call(c, 0, EvtSetHairetsu, 0x102u, 2, -7);
    call(c, 0, EvtSetHairetsu, 0x102u, 6, 66);
    using O = EVT_Operand;
    const u32 op = 0x700000;
    struct Case {
        // In the last case the index operand is itself an array, so its number 0x102 serves as the
        // index. Element 258 lies in word 65, which nothing here has set, hence the value 0.
        std::vector<u8> bytes;
        u32 number;
        s32 index, value;
        u32 type, len;
    } cases[] = {
        {{0x05}, 5, 0, -3, 0, 1},                    // a scalar's value
        {{0xC0, 0x05}, 5, 0, 5, 2, 2},               // an immediate
        {{0xFF, 0xFF, 0xFF, 0xFE}, 0xFFFFFFFEu, 0, -2, 2, 4},
        {{0x81, 0x02, 0xC0, 0x06}, 0x102, 6, 66, 1, 4},  // an element by an immediate index
        {{0x81, 0x02, 0x06}, 0x102, 2, -7, 1, 3},        // by the value of an index variable
        {{0x81, 0x02, 0x81, 0x02}, 0x102, 0x102, 0, 1, 4},  // an array as index: its number
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "operand of " << k.bytes.size() << " bytes");
        // Clearing the operand keeps one case's fields from passing for the next one's.
        rt_fill_guest(op, 0, O::SIZE);
        ASSERT_TRUE(rt_copy_to_guest(SCRIPT + 3, k.bytes.data(), (u32)k.bytes.size()));
        EvtScriptTop.set(c, SCRIPT);
        EXPECT_EQ(call<u32>(c, 0, GetData, 3, op), k.len);
        EXPECT_EQ(O::number.get(c, op), k.number);
        EXPECT_EQ(O::type.get(c, op), k.type);
        EXPECT_EQ(O::value.get(c, op), k.value);
        if (k.type == 1) {
            EXPECT_EQ(O::index.get(c, op), k.index);
        }
    }
}

TEST_F(HensuTest, WideningAndComparison) {
    auto widen = [&](u64 v, s32 kind) { return call<u64>(c, 0, ExpValue, v, kind); };
    EXPECT_LT((s64)widen(0x8000, 3), 0);
    // Kind 3 widens from bit 15, so the value is treated as a signed halfword.
    EXPECT_EQ(widen(0x8000, 3), 0xFFFFFFFF00008000ull);
    EXPECT_EQ(widen(0x8000, 1), 0x8000u);
    EXPECT_EQ(widen(sext32(0xFFFFFFFE), 3), 0xFFFFFFFFFFFFFFFEull);
    EXPECT_EQ(widen(0x7FFF, 3), 0x7FFFu);
    EXPECT_EQ(widen(sext32(0xFFFF0000u), 3), 0xFFFF0000u);  // bit 15 clear: upper half cleared
    EXPECT_EQ(widen(sext32(0x80000000u), 1), 0xFFFFFFFF80000000ull);
    EXPECT_EQ(widen(0x7FFFFFFF, 0), 0x7FFFFFFFu);

    // The result is 0 for equal, 1 when the first value is greater and 2 when the second is. Kind
    // 1 on one side only makes a negative value on the other side the smaller.
    auto cmp = [&](u64 a, s32 ka, u64 b, s32 kb) { return call<s32>(c, 0, DaishoHikaku, a, ka, b, kb); };
    const u64 m1 = ~0ull;
    EXPECT_EQ(cmp(0xFFFFFFFF, 1, m1, 0), 1);  // an unsigned value beats a negative one
    EXPECT_EQ(cmp(m1, 0, m1, 0), 0);
    EXPECT_EQ(cmp(m1, 0, 1, 0), 2);
    EXPECT_EQ(cmp(m1, 1, 1, 1), 1);  // both unsigned
    EXPECT_EQ(cmp(1, 1, m1, 1), 2);
    EXPECT_EQ(cmp(m1, 0, 0, 1), 2);  // negative against unsigned
    EXPECT_EQ(cmp(5, 0, 7, 1), 2);
    EXPECT_EQ(cmp(7, 1, 5, 3), 1);
    EXPECT_EQ(cmp(m1, 2, 1, 3), 2);  // different kinds, neither unsigned: signed
    EXPECT_EQ(cmp(3, 3, 3, 3), 0);
}

}  // namespace

/*
 * Packs and unpacks save data in emulated memory and compares the bits with values worked out by
 * hand or by a model. A table is a list of word pairs, an offset and a type word, closed by a
 * TABLE_END pair; a group opens a nested list with an end pair of its own. The helpers write the
 * table at TABLE, pack AREA into STREAM and unpack STREAM into BACK, in that order, since
 * unpacking reads what packing left. The last tests use random tables and call the bit routines
 * singly.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/game/common/save/save_fixture.h"

namespace {

// BACK lies 0x8000 bytes past AREA, twice AREA_BYTES, so unpacked data stays clear of its source
// and one offset names the same element in both.
constexpr u32 TABLE = 0x1A40000, AREA = 0x1A50000, BACK = 0x1A58000, STREAM = 0x1A60000;
constexpr u32 AREA_BYTES = 0x4000;

class SavePackTest : public SaveFixture {
protected:
    // Writes the words as given and adds no end pair: callers put TABLE_END, 0 last or call
    // table_end() afterwards.
    void table(const std::vector<u32>& words) {
        for (size_t i = 0; i < words.size(); i++) wr32(c, TABLE + 4 * (u32)i, words[i]);
    }
    void fill(u32 at, u32 n, u8 v) {
        for (u32 i = 0; i < n; i++) wr8(c, at + i, v);
    }
    void table_end(size_t words) { put_words(TABLE + 4 * (u32)words, {TABLE_END, 0}); }
    // The result counts bits, not bytes.
    s32 pack() { return run(SV.CE_CmpData, {TABLE, AREA, STREAM}); }
    void unpack(u32 into = BACK) { run(SV.CE_ExtData, {TABLE, STREAM, into}); }
    std::vector<u8> bytes(u32 at, u32 n) {
        std::vector<u8> v(n);
        for (u32 i = 0; i < n; i++) v[i] = (u8)rd8(c, at + i);
        return v;
    }
};

TEST_F(SavePackTest, BitOrderFillsBytesFromTheTop) {
    wr32(c, AREA, 5), wr32(c, AREA + 4, 1);
    // 5 in three bits is 101 and 1 in six bits is 000001; joined they are 10100000 1, so the bytes
    // are 0xA0 and 0x80.
    table({0, ce_plain(3), 4, ce_plain(6), TABLE_END, 0});
    fill(STREAM, 4, 0);
    EXPECT_EQ(pack(), 9);
    EXPECT_EQ(bytes(STREAM, 3), (std::vector<u8>{0xA0, 0x80, 0}));
    // Zero bits clear, and bits past the packed ones stay as they were.
    fill(STREAM, 4, 0xFF);
    pack();
    EXPECT_EQ(bytes(STREAM, 3), (std::vector<u8>{0xA0, 0xFF, 0xFF}));
    table({TABLE_END, 0});
    EXPECT_EQ(pack(), 0);
}

// The mode matters on the way back. Mode 0 fills with zeros, mode 1 repeats the top bit, mode 2
// turns all ones into -1, and mode 3 does that and also turns all ones but the lowest bit into -2.
// In four bits, 0xE is thus 14 in mode 2 and -2 in mode 3.
TEST_F(SavePackTest, WideningModes) {
    struct Case {
        u32 bits, size, mode, in, out;
    } cases[] = {
        {5, 4, 1, (u32)-3, (u32)-3},       {5, 4, 0, (u32)-3, 29},
        {4, 4, 3, 0xF, (u32)-1},           {4, 4, 3, 0xE, (u32)-2},          {4, 4, 2, 0xE, 14},
        {4, 4, 2, 0xF, (u32)-1},           {4, 4, 3, 0xD, 13},
        {10, 2, 2, 0xFFFF, 0xFFFF},        {10, 2, 3, 0xFFFF, 0xFFFF},       {10, 2, 0, 0xFFFF, 1023},
        {32, 4, 0, 0x80000001, 0x80000001}, {32, 4, 1, 0xFFFFFFFE, 0xFFFFFFFE}, {7, 1, 1, 0x40, 0xC0},
    };
    for (const Case& k : cases) {
        // The whole word is written even for narrower elements; memory is little-endian, so those
        // at offset 0 see the value's low bytes.
        wr32(c, AREA, k.in);
        table({0, ce_plain(k.bits, 1, k.mode, k.size), TABLE_END, 0});
        EXPECT_EQ(pack(), (s32)k.bits);
        // Cleared so that the result of the case before cannot satisfy the comparison.
        fill(BACK, 4, 0);
        unpack();
        u32 got = k.size == 1 ? rd8(c, BACK) : k.size == 2 ? rd16(c, BACK) : rd32(c, BACK);
        EXPECT_EQ(got, k.out) << k.bits << " bits, mode " << k.mode << ", " << k.in;
    }
    // -3 in five bits is 11101.
    wr32(c, AREA, (u32)-3);
    table({0, ce_plain(5, 1, 1), TABLE_END, 0});
    pack();
    EXPECT_EQ(rd8(c, STREAM) & 0xF8, 0xE8u);
}

TEST_F(SavePackTest, ThreeByteElementsPackZerosAndStoreNothing) {
    fill(AREA, 8, 0xFF);
    wr8(c, AREA + 6, 0x2A);
    // Two 3-byte elements of 7 bits, then the byte after them.
    table({0, ce_plain(7, 2, 0, 3), 6, ce_plain(8, 1, 0, 1), TABLE_END, 0});
    fill(STREAM, 4, 0xFF);
    EXPECT_EQ(pack(), 22);
    // After 14 zero bits comes 0x2A, 00101010: two bits end the second byte and six start the
    // third, whose last two bits keep the ones filled in before, giving 10101011.
    EXPECT_EQ(bytes(STREAM, 3), (std::vector<u8>{0x00, 0x00, 0xAB}));
    fill(BACK, 8, 0x55);
    unpack();
    EXPECT_EQ(bytes(BACK, 8), (std::vector<u8>{0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x2A, 0x55}));
}

TEST_F(SavePackTest, GroupsRepeatAtTheirStrideWithTheFirstOffsetCountedTwice) {
    // Group at 0x100, 3 repetitions of stride 40; members at 4 (F) and 8.
    // Repetition r's base is 0x100 + 4 + 40r: the members sit at 0x108 + 40r
    // and 0x10C + 40r. A plain field after the group follows its terminator.
    for (u32 r = 0; r < 3; r++) wr8(c, AREA + 0x108 + 40 * r, 0x10 + r), wr8(c, AREA + 0x10C + 40 * r, 0x20 + r);
    wr8(c, AREA + 0x104, 0xEE);  // where a single F would put the first member
    wr8(c, AREA, 0x77);
    // The first TABLE_END closes only the group; the offset after it counts from the start of the
    // area again, so the last field reads the 0x77.
    table({0x100, ce_group(3, 40), 4, ce_plain(8, 1, 0, 1), 8, ce_plain(8, 1, 0, 1), TABLE_END, 0, 0,
           ce_plain(8, 1, 0, 1), TABLE_END, 0});
    EXPECT_EQ(pack(), 56);
    EXPECT_EQ(bytes(STREAM, 7), (std::vector<u8>{0x10, 0x20, 0x11, 0x21, 0x12, 0x22, 0x77}));
    fill(BACK, 0x200, 0);
    unpack();
    for (u32 r = 0; r < 3; r++) EXPECT_EQ(rd8(c, BACK + 0x10C + 40 * r), 0x20 + r);
    EXPECT_EQ(rd8(c, BACK + 0x104), 0u);
    EXPECT_EQ(rd8(c, BACK), 0x77u);
}

TEST_F(SavePackTest, BadTablesStop) {
    // A group inside a group, and a table packing more than the save's block.
    table({0, ce_group(2, 8), 0, ce_group(2, 4), TABLE_END, 0, TABLE_END, 0});
    EXPECT_THROW(pack(), GameStop);
    EXPECT_THROW(unpack(), GameStop);
    EXPECT_THROW(ce_table_bits(c, TABLE), GameStop);
    // 0xF066 bytes pass, one bit more does not.
    std::vector<u32> full{0, ce_group(3846, 0), 0, ce_plain(32, 4), TABLE_END, 0, 0, ce_plain(32), 0, ce_plain(16)};
    table(full), table_end(full.size());
    // 3846 repetitions of four 32-bit elements are 61536 bytes, and the two fields after the group
    // add 6, which makes 61542 or 0xF066. With a stride of 0 the repetitions read the same 16
    // bytes, so the source stays small.
    EXPECT_EQ(ce_table_bits(c, TABLE), 0xF066u * 8);
    EXPECT_EQ(pack(), 0xF066 * 8);
    full.insert(full.end(), {0, ce_plain(1)});
    table(full), table_end(full.size());
    EXPECT_THROW(pack(), GameStop);
    EXPECT_THROW(unpack(), GameStop);
    EXPECT_THROW(ce_table_bits(c, TABLE), GameStop);
    // 2 x 1024 x 32 + 8 bits is 65544, which a count kept in 16 bits would turn into 8.
    table({0, ce_plain(32, 1024, 0, 4), 0, ce_plain(32, 1024, 0, 4), 0, ce_plain(8, 1, 0, 1), TABLE_END, 0});
    EXPECT_EQ(ce_table_bits(c, TABLE), 65544u);
}

// Random tables of plain fields and groups over a random area: the stream
// holds each element's low bits in order, and the way back restores each
// covered element widened by its mode, nothing else.
TEST_F(SavePackTest, RandomTablesRoundTrip) {
    struct Element {
        u32 at, size, bits, mode;
    };
    std::mt19937 rng(58);
    auto pick = [&](u32 lo, u32 hi) { return std::uniform_int_distribution<u32>(lo, hi)(rng); };
    for (int round = 0; round < 40; round++) {
        std::vector<u32> words;
        std::vector<Element> elements;
        u32 cursor = 0;
        // Adds one table pair and its elements, and returns the bytes they span so that the caller
        // can move the cursor past them.
        auto field = [&](u32 base, u32 off) {
            u32 size = pick(1, 4), count = pick(1, 6), bits = pick(1, 32), mode = pick(0, 3);
            words.push_back(off), words.push_back(ce_plain(bits, count, mode, size));
            for (u32 e = 0; e < count; e++) elements.push_back({base + off + size * e, size, bits, mode});
            return size * count;
        };
        for (int f = pick(1, 8); f > 0; f--) {
            if (pick(0, 2)) {
                cursor += field(0, cursor);
                continue;
            }
            u32 reps = pick(1, 4), first = pick(0, 6), members = pick(1, 3);
            // The members' spans first, to make the stride.
            size_t at = words.size();
            // The group's type word needs the stride, known only once the members are picked, so a
            // 0 holds its place until then.
            words.push_back(cursor), words.push_back(0);
            std::vector<u32> member_words;
            u32 span = 0;
            for (u32 m = 0; m < members; m++) {
                u32 size = pick(1, 4), count = pick(1, 4), bits = pick(1, 32), mode = pick(0, 3);
                member_words.push_back(first + span), member_words.push_back(ce_plain(bits, count, mode, size));
                span += size * count;
            }
            u32 stride = first + span + pick(0, 3);
            words[at + 1] = ce_group(reps, stride);
            // Repetitions run outside and members inside, as in the stream. The member offsets
            // already contain first, and the base adds it once more.
            for (u32 r = 0; r < reps; r++)
                for (size_t m = 0; m < member_words.size(); m += 2) {
                    u32 t = member_words[m + 1], size = ((t >> 10) & 3) + 1, count = ((t >> 16) & 0x3FF) + 1;
                    for (u32 e = 0; e < count; e++)
                        elements.push_back({cursor + first + r * stride + member_words[m] + size * e, size,
                                            ((t >> 26) & 31) + 1, (t >> 12) & 3});
                }
            words.insert(words.end(), member_words.begin(), member_words.end());
            words.push_back(TABLE_END), words.push_back(0);
            // This is one stride more than the last member's end, which leaves a gap before the
            // next field.
            cursor += 2 * first + reps * stride + span;
        }
        words.push_back(TABLE_END), words.push_back(0);
        ASSERT_LT(cursor, AREA_BYTES);
        table(words);
        for (u32 i = 0; i < cursor + 8; i++) wr8(c, AREA + i, pick(0, 255));

        // The stream, bit by bit.
        std::vector<u8> want(AREA_BYTES);
        u32 pos = 0;
        auto read = [&](u32 at, u32 size) {
            return size == 1 ? rd8(c, at) : size == 2 ? rd16(c, at) : size == 4 ? rd32(c, at) : 0u;
        };
        for (const Element& e : elements) {
            u32 v = read(AREA + e.at, e.size);
            for (u32 b = e.bits; b-- > 0; pos++)
                if ((v >> b) & 1) want[pos / 8] |= (u8)(0x80 >> (pos % 8));
        }
        // Packing leaves the bits after pos in the last byte alone, so they are cleared to match
        // the zeros in want.
        fill(STREAM, (pos + 7) / 8, 0);
        ASSERT_EQ(pack(), (s32)pos) << round;
        ASSERT_EQ(ce_table_bits(c, TABLE), pos) << round;
        EXPECT_EQ(bytes(STREAM, (pos + 7) / 8), std::vector<u8>(want.begin(), want.begin() + (pos + 7) / 8)) << round;

        fill(BACK, cursor + 8, 0xC3);
        unpack();
        std::vector<bool> covered(cursor + 8);
        for (const Element& e : elements) {
            u32 ones = e.bits == 32 ? ~0u : (1u << e.bits) - 1, v = read(AREA + e.at, e.size) & ones;
            if (e.mode == 1 && e.bits < 32 && (v >> (e.bits - 1)) & 1) v |= ~ones;
            // The comparison is made in the packed width: in five bits, 31 becomes -1 in modes 2
            // and 3, and 30 becomes -2 in mode 3. With a single bit in mode 3, 0 gives -2.
            if ((e.mode == 2 || e.mode == 3) && v == ones) v = ~0u;
            else if (e.mode == 3 && v == (ones & ~1u)) v = ~1u;
            // Skipped before covered is marked, so the sweep below demands that these bytes still
            // hold 0xC3.
            if (e.size == 3) continue;
            u32 keep = e.size == 4 ? ~0u : (1u << 8 * e.size) - 1;
            EXPECT_EQ(read(BACK + e.at, e.size), v & keep) << round << " at " << e.at;
            for (u32 k = 0; k < e.size; k++) covered[e.at + k] = true;
        }
        // The 8 bytes past the cursor are swept too, to catch a write running over the end.
        for (u32 i = 0; i < cursor + 8; i++)
            if (!covered[i]) EXPECT_EQ(rd8(c, BACK + i), 0xC3u) << round << " at " << i;
    }
}

TEST_F(SavePackTest, SingleRoutines) {
    // Type word fields of a plain field and of a group.
    u32 t = ce_plain(17, 300, 2, 2), g = ce_group(20000, 0x1234);
    // CE_GetCount and CE_GetSize take 1 as their second argument for a group. CE_ConvValue takes
    // mode, value and bits: 0x10 in five signed bits is -16.
    struct Case {
        const Off* row;
        u32 a0, a1, a2;
        s32 want;
    } cases[] = {
        {&SV.CE_IsGroup, t, 0, 0, 0},        {&SV.CE_IsGroup, g, 0, 0, 1},          {&SV.CE_GetCount, t, 0, 0, 300},
        {&SV.CE_GetCount, g, 1, 0, 20000},   {&SV.CE_GetSize, t, 0, 0, 2},          {&SV.CE_GetSize, g, 1, 0, 0x1234},
        {&SV.CE_GetBits, t, 0, 0, 17},       {&SV.CE_GetMode, t, 0, 0, 2},          {&SV.CE_ConvValue, 1, 0x10, 5, -16},
        {&SV.CE_ConvValue, 3, 0x1E, 5, -2},  {&SV.CE_ConvValue, 0, 0x1F, 5, 31},
    };
    for (const Case& k : cases) EXPECT_EQ(run(*k.row, {k.a0, k.a1, k.a2}), k.want) << k.row->name;

    wr8(c, STREAM, 0x0F);
    // 0x0F becomes 0x8F and then 0x8E; the value 2 does not count as a set bit, so position 1
    // stays 0.
    run(SV.CE_PutBit, {STREAM, 0, 1}), run(SV.CE_PutBit, {STREAM, 7, 0}), run(SV.CE_PutBit, {STREAM, 1, 2});
    EXPECT_EQ(rd8(c, STREAM), 0x8Eu);
    EXPECT_EQ(run(SV.CE_GetBit, {STREAM, 4}), 1);
    EXPECT_EQ(run(SV.CE_GetBit, {STREAM, 7}), 0);
    EXPECT_EQ(run(SV.CE_GetValue, {STREAM, 0, ce_plain(5)}), 0x11);

    // CE_ExtField: one field at the work's offset and bit position.
    u32 work = at(SV.CE_Work);
    // The first word is the output offset and the third the bit position; two one-byte elements of
    // 3 bits move them from 2 to 4 and from 4 to 10.
    put_words(work, {2, 0, 4});
    wr8(c, STREAM, 0x0F), wr8(c, STREAM + 1, 0xC0);
    fill(BACK, 4, 0);
    run(SV.CE_ExtField, {BACK, STREAM, ce_plain(3, 2, 1, 1), work});
    EXPECT_EQ(bytes(BACK, 4), (std::vector<u8>{0, 0, 0xFF, 0xFF}));  // 111, 111 signed
    EXPECT_EQ(rd32(c, work), 4u);
    EXPECT_EQ(rd32(c, work + 8), 10u);
}

}  // namespace

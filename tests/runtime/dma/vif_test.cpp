// VIF command streams, UNPACK and MPG.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "runtime/ee/cpu.h"
#include "runtime/dma/dmac.h"
#include "runtime/dma/vif.h"
#include "runtime/dma/vu.h"

namespace {

// One hook call as the tests compare it. For '2', a is the quadword count, b a hash of the data
// and c is 0. For 'V', a is the start address, b is ITOP and c is VU1's TOP, or 0 for unit 0.
struct Call {
    char kind;  // 'V' microprogram start, '2' PATH2
    int unit;
    u32 a, b, c;
    bool operator==(const Call& o) const {
        return kind == o.kind && unit == o.unit && a == o.a && b == o.b && c == o.c;
    }
};
std::ostream& operator<<(std::ostream& os, const Call& k) {
    return os << k.kind << k.unit << " " << std::hex << k.a << " " << k.b << " " << k.c << std::dec;
}
// Filled by the two hooks below in call order. A test that feeds twice and wants just the second
// part clears it in between, as run_split does.
std::vector<Call> calls;

// 32-bit FNV-1a: the xor comes before the multiply. It stands for the payload in a Call, so
// comparing two logs also compares the data sent to PATH2 without storing it.
u32 fnv(const u8* p, size_t n) {
    u32 h = 2166136261u;
    for (size_t i = 0; i < n; i++) h = (h ^ p[i]) * 16777619u;
    return h;
}
void log_path2(const u8* data, u32 qwc) { calls.push_back({'2', 1, qwc, fnv(data, qwc * 16), 0}); }
// A start of -1 (command 0x17, continue) is logged as 0xFFFFFFFF through the cast. TOP is read
// while the hook runs, so the log holds the value this start sees and not a later one.
void log_start(int unit, int start, u32 itop) {
    calls.push_back({'V', unit, (u32)start, itop, unit == 1 ? vu1_top.load() : 0});
}

class VifTest : public ::testing::Test {
protected:
    // The hooks are saved before they are replaced, and TearDown puts them back. Both units and
    // all VU memories are cleared because the tests check for zero words, exact command counts and
    // the dirty flags.
    void SetUp() override {
        saved = vif_hooks;
        vif_hooks = {log_path2, log_start};
        dmac_reset();
        vif_reset(0);
        vif_reset(1);
        calls.clear();
        std::memset(vu0_mem, 0, sizeof vu0_mem);
        std::memset(vu1_mem, 0, sizeof vu1_mem);
        std::memset(vu0_code, 0, sizeof vu0_code);
        std::memset(vu1_code, 0, sizeof vu1_code);
        vu_code_dirty[0] = vu_code_dirty[1] = 0;
    }
    void TearDown() override {
        vif_hooks = saved;
        // The PATH3 mask is a global shared with the GIF channel, so it is put back to open here
        // for whatever test runs next.
        gif_path3_masked.store(0);
    }
    // One call is one batch, and the length is in words. vif1_dma, used in one test below, takes a
    // byte pointer and a quadword count instead.
    static void feed1(std::vector<u32> w) { vif_feed(&vif_units[1], w.data(), (u32)w.size()); }
    // Does not wrap: q must lie inside the unit's memory, up to 0xFF for VU0 and 0x3FF for VU1.
    static const u32* qw(int unit, u32 q) { return (const u32*)((unit ? vu1_mem : vu0_mem) + 16 * q); }
    VifHooks saved;
};

// ---- Batch splits ----

// A stream of every command with random operands; DIRECT data is placed at
// the next quadword boundary of the stream, as the VIF expects.
std::vector<u32> random_stream(u32 seed, int commands) {
    // Every operand comes from this one seeded generator, so a seed named by a failing test can be
    // run again.
    std::mt19937 rng(seed);
    auto r = [&](u32 n) { return (u32)(rng() % n); };
    std::vector<u32> s;
    static const u32 plain[7] = {0x00, 0x07, 0x10, 0x11, 0x13, 0x08, 0x4B};  // NOP .. FLUSHA, unknown
    static VifState shadow;  // CL/WL for the data lengths
    // The static object keeps its values between calls. Clearing CL and WL stops the last STCYCL
    // of the previous seed from setting the data lengths of UNPACKs that come before this stream's
    // first STCYCL.
    shadow.CL = shadow.WL = 0;
    for (int k = 0; k < commands; k++) {
        u32 cmd;
        // Values 12 to 15 reach the default case, so about a quarter of the commands are UNPACKs.
        switch (r(16)) {
        case 0: cmd = 0x01000000 | r(0x10000); break;  // STCYCL
        case 1: cmd = 0x02000000 | r(0x400); break;   // OFFSET
        case 2: cmd = 0x03000000 | r(0x400); break;   // BASE
        case 3: cmd = 0x04000000 | r(0x400); break;   // ITOP
        case 4: cmd = 0x05000000 | r(4); break;       // STMOD
        case 5: cmd = (0x14 + r(2)) << 24 | r(0x800); break;
        case 6: cmd = 0x17000000; break;
        case 7: cmd = 0x20000000; break;
        case 8: cmd = (0x30 + r(2)) << 24; break;
        // NUM is 0 to 7, and NUM 0 means 512 words of code, so long MPGs that span many small
        // batches occur too.
        case 9: cmd = 0x4A000000 | r(8) << 16 | r(0x800); break;
        // One to four quadwords. A count of 0 would mean 65536 quadwords, which the decoder drops
        // together with the rest of the batch, and the result would then depend on where the
        // stream is cut.
        case 10: cmd = (0x50 + r(2)) << 24 | (1 + r(4)); break;
        case 11: cmd = plain[r(7)] << 24; break;
        // Codes 0x60 to 0x7F cover the 16 formats with and without the mask bit. NUM is 0 to 3,
        // where 0 means 256 vectors.
        default: cmd = (0x60 + r(32)) << 24 | r(4) << 16 | r(0x10000); break;
        }
        // Must happen before the length is asked for below, since later UNPACK lengths depend on
        // it. For example, 0x01000203 sets CL 3 and WL 2.
        if ((cmd >> 24) == 0x01) {
            shadow.CL = cmd & 0xFF;
            shadow.WL = (cmd >> 8) & 0xFF;
        }
        s.push_back(cmd);
        u32 c = cmd >> 24;
        // The command is already in the stream here. A DIRECT at word 5 makes the size 6, so two
        // padding words follow and its data starts at word 8; one in the last word of a quadword
        // gets none.
        if (c == 0x50 || c == 0x51)
            while (s.size() % 4) s.push_back(0xDEAD0000 | r(0x10000));
        // The length comes from the decoder's own function, so stream and decoder agree by
        // construction. Whether the lengths themselves are right is checked by the DataLengths
        // test.
        u32 n = vif_data_words(&shadow, cmd);
        for (u32 i = 0; i < n; i++) s.push_back(rng());
    }
    return s;
}

// Copies of what one run left behind, needed because the next run clears the globals. The state is
// allocated with new, and the caller must delete it.
struct Outcome {
    std::vector<Call> calls;
    std::vector<u8> mem, code;
    VifState* state;
};

// Feeds the stream from a reset unit in batches whose sizes are taken from cuts in rotation. Five
// words with cuts {2} arrive as 2, 2 and 1. The list must not be empty, and a size of 0 makes no
// progress.
Outcome run_split(const std::vector<u32>& s, const std::vector<u32>& cuts) {
    vif_reset(1);
    calls.clear();
    std::memset(vu1_mem, 0, sizeof vu1_mem);
    std::memset(vu1_code, 0, sizeof vu1_code);
    u32 at = 0;
    size_t k = 0;
    while (at < s.size()) {
        u32 n = std::min<u32>(cuts[k++ % cuts.size()], (u32)s.size() - at);
        vif_feed(&vif_units[1], s.data() + at, n);
        at += n;
    }
    Outcome o{calls, std::vector<u8>(vu1_mem, vu1_mem + sizeof vu1_mem),
              std::vector<u8>(vu1_code, vu1_code + sizeof vu1_code), new VifState(vif_units[1])};
    return o;
}

TEST_F(VifTest, EveryBatchSplitDecodesTheSame) {
    int verbose = rt_verbose;
    rt_verbose = 0;  // the random streams hold unknown codes
    for (u32 seed = 1; seed <= 6; seed++) {
        SCOPED_TRACE(seed);
        std::vector<u32> s = random_stream(seed, 400);
        Outcome whole = run_split(s, {(u32)s.size()});
        // A stream that caused few hook calls would make the comparisons below prove little.
        ASSERT_GT(whole.calls.size(), 20u);
        std::mt19937 rng(seed);
        std::vector<u32> random_cuts;
        // Sizes run from 1 to 37; the added 1 keeps out 0, on which run_split would stand still.
        for (int i = 0; i < 64; i++) random_cuts.push_back(1 + rng() % 37);
        for (const auto& cuts : {std::vector<u32>{1}, {2}, {4}, random_cuts}) {
            Outcome part = run_split(s, cuts);
            EXPECT_EQ(part.calls, whole.calls);
            EXPECT_TRUE(part.mem == whole.mem);
            EXPECT_TRUE(part.code == whole.code);
            // Of the unit's state, ROW, the command counts and TOPS are compared. Another field
            // that must not depend on the split needs its own line here.
            EXPECT_EQ(std::memcmp(part.state->ROW, whole.state->ROW, 16), 0);
            EXPECT_EQ(std::memcmp(part.state->counts, whole.state->counts, sizeof whole.state->counts), 0);
            EXPECT_EQ(part.state->TOPS, whole.state->TOPS);
            delete part.state;
        }
        delete whole.state;
    }
    rt_verbose = verbose;
}

// ---- Decoder fixtures ----

TEST_F(VifTest, UnpackSplitAcrossPiecesRunsOnceAtTheLastWord) {
    std::vector<u32> a = {0, 0, 0, 0x6C040000};  // V4-32 NUM 4 as the last word
    std::vector<u32> b(16);
    for (u32 i = 0; i < 16; i++) b[i] = 100 + i;
    vif1_dma((const u8*)a.data(), 1);
    // The UNPACK needs 16 words. With 15 it stays pending and its count stays 0, because a command
    // is counted when it runs. The last word, 115, then lands in lane 3 of quadword 3.
    vif_feed(&vif_units[1], b.data(), 15);
    EXPECT_EQ(vif_units[1].counts[0x6C], 0u);
    EXPECT_EQ(vif1_pending(), 0x6C040000u);
    vif_feed(&vif_units[1], b.data() + 15, 1);
    EXPECT_EQ(vif_units[1].counts[0x6C], 1u);
    EXPECT_EQ(vif1_pending(), VIF_NONE);
    EXPECT_EQ(qw(1, 3)[3], 115u);
}

TEST_F(VifTest, DirectSkipsToTheNextQuadword) {
    // The DIRECT is word 1, so words 2 and 3 are skipped and the data is words 4 to 7. Taking a
    // 0xBAD word as data would change the hash.
    feed1({0, 0x50000001, 0xBAD, 0xBAD, 7, 8, 9, 10, 0, 0, 0, 0x50000001});
    ASSERT_EQ(calls.size(), 1u);
    u32 data[4] = {7, 8, 9, 10};
    EXPECT_EQ(calls[0], (Call{'2', 1, 1, fnv((const u8*)data, 16), 0}));
    // The DIRECT in the last word waits for its data in the next batch.
    EXPECT_EQ(vif1_pending(), 0x50000001u);
    // That DIRECT filled the last word of its quadword, so nothing is skipped and the data starts
    // at the first word here.
    feed1({7, 8, 9, 10});
    EXPECT_EQ(calls.size(), 2u);
    // Tag words are words 2 and 3: a DIRECT in word 2 skips word 3.
    vif_tag(1, std::vector<u32>{0x50000001, 0xBAD}.data());
    feed1({7, 8, 9, 10});
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2], calls[0]);
}

TEST_F(VifTest, DataLengths) {
    struct Case {
        u32 cl, wl, cmd, words;
    };
    // Sizes are rounded up to whole words: five V3-8 vectors are 15 bytes, so 4 words. When WL is
    // above CL, a group of WL writes reads just CL vectors: CL 2, WL 3, NUM 7 reads 2 + 2 + 1 = 5
    // vectors, or 20 words. A count of 0 stands for the maximum, such as 256 vectors.
    const Case cases[] = {
        {4, 4, 0x20000000, 1},    {4, 4, 0x30000000, 4},     {4, 4, 0x31000000, 4},
        {4, 4, 0x4A000000, 512},  {4, 4, 0x4A030000, 6},     {4, 4, 0x50000003, 12},
        {4, 4, 0x6C000000, 1024}, {4, 4, 0x6C040000, 16},    {4, 4, 0x68030000, 9},  // V3-32
        {4, 4, 0x65030000, 3},    {4, 4, 0x6A050000, 4},     {4, 4, 0x6F070000, 4},  // V2-16, V3-8, V4-5
        {4, 4, 0x62030000, 1},    {1, 4, 0x6C080000, 8},     {1, 4, 0x6C070000, 8},  // S-8; filling
        {2, 3, 0x6C070000, 20},   {0, 2, 0x6C040000, 16},    {0, 0, 0x6C040000, 16}, // CL 0: NUM vectors
        {3, 0, 0x6C040000, 16},   {4, 4, 0x14000000, 0},     {4, 4, 0x50000000, 262144},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << k.cmd << " cl " << k.cl << " wl " << k.wl);
        vif_units[1].CL = k.cl;
        vif_units[1].WL = k.wl;
        EXPECT_EQ(vif_data_words(&vif_units[1], k.cmd), k.words);
    }
}

TEST_F(VifTest, FillingUnpackReadsOnlyTheReadCycles) {
    // STCYCL CL 1 WL 4, UNPACK V4-32 NUM 8: 2 vectors; the next word is a command.
    std::vector<u32> s = {0x01000401, 0x6C080000, 1, 2, 3, 4, 5, 6, 7, 8, 0x14000009};
    feed1(s);
    // Eight writes form two groups of four, and the first write of a group reads data. So the
    // vectors go to quadwords 0 and 4, and the rest keep their zeros. The start at address 9 shows
    // that exactly eight data words were consumed.
    EXPECT_EQ(qw(1, 0)[0], 1u);
    EXPECT_EQ(qw(1, 1)[0], 0u);
    EXPECT_EQ(qw(1, 4)[0], 5u);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].a, 9u);
    // CL 0 WL 2: the stream carries NUM vectors, UNPACK reads as CL 1 (the
    // first of each two), and the word after all four is the next command.
    calls.clear();
    std::memset(vu1_mem, 0, sizeof vu1_mem);
    feed1({0x01000200, 0x6C040000, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 0x1400000A});
    EXPECT_EQ(qw(1, 0)[0], 1u);
    EXPECT_EQ(qw(1, 2)[0], 2u);
    EXPECT_EQ(qw(1, 1)[0], 0u);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].a, 10u);
}

TEST_F(VifTest, DoubleBufferTops) {
    feed1({0x03000040, 0x02000100, 0x04000033, 0x14000001, 0x15000002, 0x02000100, 0x17000000});
    // A start takes TOPS as its TOP and then flips DBF, so TOP alternates between BASE 0x40 and
    // BASE + OFFSET 0x140. The second OFFSET puts TOPS back to BASE, and the continue command
    // flips it once more, which leaves DBF 1.
    EXPECT_EQ(calls, (std::vector<Call>{{'V', 1, 1, 0x33, 0x40},
                                         {'V', 1, 2, 0x33, 0x140},
                                         {'V', 1, (u32)-1, 0x33, 0x40}}));
    EXPECT_EQ(vif_units[1].DBF, 1u);
    EXPECT_EQ(vif_units[1].TOPS, 0x140u);
    // UNPACK with FLG adds TOPS.
    feed1({0x6C018001, 0xA, 0xB, 0xC, 0xD});
    EXPECT_EQ(qw(1, 0x141)[0], 0xAu);
    // VIF0 has no TOP and no FLG offset.
    vif_feed(&vif_units[0], std::vector<u32>{0x03000040, 0x14000003, 0x6C018001, 1, 2, 3, 4}.data(), 7);
    // The same command bits that moved VIF1's data to quadword 0x141 leave VIF0's at quadword 1.
    EXPECT_EQ(calls.back(), (Call{'V', 0, 3, 0, 0}));
    EXPECT_EQ(qw(0, 1)[0], 1u);
}

TEST_F(VifTest, Mskpath3OnlyChangesTheMaskWithoutAHeldChain) {
    // Bit 15 of the command sets the mask; the same command without it opens PATH3.
    feed1({0x06008000});
    EXPECT_EQ(gif_path3_masked.load(), 1);
    feed1({0x06000000});
    EXPECT_EQ(gif_path3_masked.load(), 0);
    EXPECT_EQ(dmac_gif_held(), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(VifTest, OverlongDirectIsDroppedWithTheRestOfTheBatch) {
    int verbose = rt_verbose;
    rt_verbose = 1;
    testing::internal::CaptureStderr();
    // The start in word 1 would show up in the log if decoding went on after the dropped command.
    feed1({0x50000000, 0x14000001, 0, 0});
    std::string err = testing::internal::GetCapturedStderr();
    rt_verbose = verbose;
    EXPECT_NE(err.find("VIF1: command 50000000 wants 262144 words, dropped"), std::string::npos) << err;
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(vif1_pending(), VIF_NONE);
    feed1({0x14000001});  // the next batch starts with a command
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(VifTest, UnknownCommandsAreReportedOncePerCode) {
    int verbose = rt_verbose;
    rt_verbose = 1;
    testing::internal::CaptureStderr();
    feed1({0x08000000, 0x08000000, 0x4B000000});
    vif_stats();
    std::string err = testing::internal::GetCapturedStderr();
    rt_verbose = verbose;
    size_t first = err.find("VIF1: unknown command 08");
    ASSERT_NE(first, std::string::npos) << err;
    EXPECT_EQ(err.find("VIF1: unknown command 08", first + 1), std::string::npos);
    EXPECT_NE(err.find("VIF1: unknown command 4B"), std::string::npos);
    // The message appears once per code but the count goes up for every occurrence. The exact
    // numbers rely on the reset in SetUp, and a unit that ran nothing gets no line.
    EXPECT_NE(err.find("VIF1 commands: 08:2 4B:1"), std::string::npos) << err;
    EXPECT_EQ(err.find("VIF0 commands"), std::string::npos);
}

TEST_F(VifTest, StateRoundTripAndDamagedRecords) {
    // The UNPACK wants 16 words and has two, so the saved record includes a half-collected
    // command.
    feed1({0x01000203, 0x03000011, 0x6C040000, 1, 2});  // leaves an UNPACK pending
    VifState before = vif_units[1];
    FILE* f = std::tmpfile();
    ASSERT_TRUE(f);
    vif_state_io(f, 1);
    vif_reset(1);
    // C requires a reposition between writing and reading the same stream, and the record has to
    // be read from its start.
    std::rewind(f);
    vif_state_io(f, 0);
    EXPECT_EQ(std::memcmp(&before, &vif_units[1], sizeof before), 0);
    // A record whose pending command claims more than the buffer is cleared.
    vif_units[1].wanted = 70000;
    std::rewind(f);
    vif_state_io(f, 1);
    std::rewind(f);
    vif_state_io(f, 0);
    EXPECT_EQ(vif_units[1].pending, VIF_NONE);
    // So is one whose count is not what its command needs (a DIRECT of
    // 65535 quadwords claiming four words would read past the buffer).
    vif_units[1].pending = 0x5000FFFF;
    vif_units[1].wanted = 4;
    vif_units[1].collected = 0;
    std::rewind(f);
    vif_state_io(f, 1);
    std::rewind(f);
    vif_state_io(f, 0);
    EXPECT_EQ(vif_units[1].pending, VIF_NONE);
    // A short read zero-fills: the record stays usable.
    std::fclose(f);
    f = std::tmpfile();
    vif_state_io(f, 0);
    // An all-zero record would name unit 0, so loading must set the unit number itself.
    EXPECT_EQ(vif_units[1].unit, 1u);
    EXPECT_EQ(vif_units[1].pending, VIF_NONE);
    std::fclose(f);
}

// ---- UNPACK ----

struct UnpackCase {
    const char* name;
    // The command's top byte holds the format, with 0x10 for the mask. Below it come NUM in bits
    // 16 to 23, 0x4000 for zero extension and the quadword address in the low 10 bits.
    u32 cl, wl, mode, mask, cmd;
    std::vector<u32> data;
    u32 row;
    std::vector<std::pair<u32, std::vector<u32>>> want;  // quadword, lanes (0xEEEEEEEE: untouched)
};

TEST_F(VifTest, UnpackFixtures) {
    const u32 U = 0xEEEEEEEE;
    // The V4-5 case splits 0xFFE1 into 1, 31, 31 and a top bit of 1, which become 0x08, 0xF8, 0xF8
    // and 0x80. Mask 0xE4 holds the two-bit codes 0, 1, 2 and 3 from lane x up: data, ROW, COL,
    // keep.
    const UnpackCase cases[] = {
        {"V4-32 wraps at the end of VU1 memory", 4, 4, 0, 0, 0x6C0403FE,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 0,
         {{0x3FE, {1, 2, 3, 4}}, {0x3FF, {5, 6, 7, 8}}, {0, {9, 10, 11, 12}}, {1, {13, 14, 15, 16}}}},
        {"S-16 sign-extends", 4, 4, 0, 0, 0x61010000, {0x8001}, 0,
         {{0, {0xFFFF8001, 0xFFFF8001, 0xFFFF8001, 0xFFFF8001}}}},
        {"S-16 zero-extends with USN", 4, 4, 0, 0, 0x61014000, {0x8001}, 0, {{0, {0x8001, 0x8001, 0x8001, 0x8001}}}},
        {"V3-32 leaves w", 4, 4, 0, 0, 0x68020000, {1, 2, 3, 4, 5, 6}, 0, {{0, {1, 2, 3, U}}, {1, {4, 5, 6, U}}}},
        {"V2-8 signed", 4, 4, 0, 0, 0x66010000, {0x80FF}, 0, {{0, {0xFFFFFFFF, 0xFFFFFF80, U, U}}}},
        {"V4-5", 4, 4, 0, 0, 0x6F010000, {0xFFE1}, 0, {{0, {0x08, 0xF8, 0xF8, 0x80}}}},
        {"V3-8 vectors are packed", 4, 4, 0, 0, 0x6A020000, {0x04030201, 0x0605}, 0,
         {{0, {1, 2, 3, U}}, {1, {4, 5, 6, U}}}},
        {"CL 4 WL 2 skips", 4, 2, 0, 0, 0x60040000, {1, 2, 3, 4}, 0,
         {{0, {1, 1, 1, 1}}, {1, {2, 2, 2, 2}}, {2, {U, U, U, U}}, {4, {3, 3, 3, 3}}, {5, {4, 4, 4, 4}}}},
        {"CL 1 WL 2 fills with ROW under the mask", 1, 2, 0, 0x5555, 0x70020000, {9}, 7,
         {{0, {7, 7, 7, 7}}, {1, {7, 7, 7, 7}}}},
        {"CL 1 WL 2 fill cycle untouched without the mask", 1, 2, 0, 0x5555, 0x60020000, {9}, 7,
         {{0, {9, 9, 9, 9}}, {1, {U, U, U, U}}}},
        {"CL 0 counts as 1: filling", 0, 2, 0, 0, 0x60040000, {1, 2}, 0,
         {{0, {1, 1, 1, 1}}, {1, {U, U, U, U}}, {2, {2, 2, 2, 2}}, {3, {U, U, U, U}}}},
        {"mode 1 adds ROW", 4, 4, 1, 0, 0x60010000, {5}, 10, {{0, {15, 15, 15, 15}}}},
        {"mask codes: data, ROW, COL, keep", 4, 4, 0, 0xE4, 0x7C010000, {1, 2, 3, 4}, 7, {{0, {1, 7, 0xC0, U}}}},
    };
    for (const UnpackCase& k : cases) {
        SCOPED_TRACE(k.name);
        std::memset(vu1_mem, 0xEE, sizeof vu1_mem);
        // Both functions get this same array. That works because the cases use modes 0 and 1; a
        // mode 2 case writes ROW back and would need a fresh copy for the second call.
        u32 row[4] = {k.row, k.row, k.row, k.row};
        // The values differ so that a wrong index shows. COL is picked by write cycle and not by
        // lane: the mask case expects 0xC0 in lane z during cycle 0.
        const u32 col[4] = {0xC0, 0xC1, 0xC2, 0xC3};
        UnpackArgs a{k.cmd, k.cl, k.wl, k.mode, k.mask, row, col, 0};
        std::vector<u32> data = k.data;
        for (auto fn : {vu_unpack, vu_unpack_reference}) {
            // Filled again before each function, or the second could pass on what the first one
            // wrote. The 0xEE bytes also make untouched lanes read as U.
            std::memset(vu1_mem, 0xEE, sizeof vu1_mem);
            fn(1, &a, data.data());
            for (const auto& [q, lanes] : k.want)
                for (int j = 0; j < 4; j++) EXPECT_EQ(qw(1, q)[j], lanes[j]) << "quadword " << q << " lane " << j;
        }
    }
}

TEST_F(VifTest, DifferenceModeKeepsTheRunningRow) {
    // Mode 2 adds each value to ROW and keeps the sum: 1, then 1 + 2 = 3, then 3 + 3 = 6. ROW
    // starts at 0 after the reset.
    feed1({0x05000002, 0x60030000, 1, 2, 3});
    EXPECT_EQ(qw(1, 0)[0], 1u);
    EXPECT_EQ(qw(1, 1)[1], 3u);
    EXPECT_EQ(qw(1, 2)[3], 6u);
    for (int j = 0; j < 4; j++) EXPECT_EQ(vif_units[1].ROW[j], 6u);
}

// Fast paths against the one general rule over formats, USN, masks, modes,
// CL/WL 0..4 and counts near the ends of both memories.
TEST_F(VifTest, FastPathsEqualTheGeneralRule) {
    std::mt19937 rng(42);
    // Random starting memory lets a stray write or a wrongly skipped lane show up anywhere in the
    // unit, not just at the target.
    std::vector<u8> start0(sizeof vu0_mem), start1(sizeof vu1_mem);
    for (auto& b : start0) b = (u8)rng();
    for (auto& b : start1) b = (u8)rng();
    long runs = 0;
    for (int unit = 0; unit < 2; unit++) {
        u8* mem = unit ? vu1_mem : vu0_mem;
        std::vector<u8>& start = unit ? start1 : start0;
        u32 top = unit ? 0x3FF : 0xFF;
        for (u32 fmt = 0; fmt < 16; fmt++)
            for (u32 flags = 0; flags < 4; flags++)  // USN, M
                for (u32 mode = 0; mode < 4; mode++)
                    for (u32 cl = 0; cl <= 4; cl++)
                        for (u32 wl = 0; wl <= 4; wl++)
                            for (u32 num : {1u, 3u, 0u}) {
                                // A single vector goes to the last quadword. The longer counts
                                // start 2 to 4 quadwords before it, so NUM 0, which means 256, has
                                // to wrap.
                                u32 addr = num == 1 ? top : top - 2 - (rng() % 3);
                                u32 cmd = (0x60 | fmt | (flags & 2 ? 0x10 : 0)) << 24 | num << 16 |
                                          (flags & 1 ? 0x4000 : 0) | (addr & 0x3FF);
                                // Unit 0 serves here just to carry CL and WL into the length
                                // function, also when VU1 is the target.
                                vif_units[0].CL = cl;
                                vif_units[0].WL = wl;
                                std::vector<u32> data(vif_data_words(&vif_units[0], cmd));
                                for (auto& w : data) w = rng();
                                u32 mask = rng(), row0[4], col[4];
                                for (int j = 0; j < 4; j++) row0[j] = rng(), col[j] = rng();
                                u32 row_fast[4], row_ref[4];
                                // Mode 2 writes ROW back, so the two functions need separate
                                // copies, and the final rows are compared as well as the memory.
                                std::memcpy(row_fast, row0, 16);
                                std::memcpy(row_ref, row0, 16);
                                // The offset plays the part of TOPS, which VIF0 does not have.
                                u32 offset = unit ? rng() % 4 : 0;
                                UnpackArgs fast{cmd, cl, wl, mode, mask, row_fast, col, offset};
                                UnpackArgs ref{cmd, cl, wl, mode, mask, row_ref, col, offset};
                                std::memcpy(mem, start.data(), start.size());
                                vu_unpack(unit, &fast, data.data());
                                std::vector<u8> got(mem, mem + start.size());
                                std::memcpy(mem, start.data(), start.size());
                                vu_unpack_reference(unit, &ref, data.data());
                                runs++;
                                if (std::memcmp(got.data(), mem, start.size()) != 0 ||
                                    std::memcmp(row_fast, row_ref, 16) != 0) {
                                    ADD_FAILURE() << "unit " << unit << " cmd " << std::hex << cmd << std::dec
                                                  << " cl " << cl << " wl " << wl << " mode " << mode;
                                    return;
                                }
                            }
    }
    // 38400 combinations; the count fails if a loop is shortened by mistake.
    EXPECT_EQ(runs, 2L * 16 * 4 * 4 * 25 * 3);
}

// ---- MPG ----

TEST_F(VifTest, MpgRewritesOnlyChangedCode) {
    // Every decode entry is marked valid first, so a cleared flag later shows exactly which pairs
    // were invalidated.
    for (auto& row : vu_decs)
        for (auto& d : row) d.valid = 1;
    std::vector<u32> prog(512);
    for (u32 i = 0; i < 512; i++) prog[i] = 0x1000 + i;
    std::memcpy(vu1_code + 0x800, prog.data(), 2048);
    // MPG NUM 0 (512 words) at pair 0x100, equal to what is there.
    std::vector<u32> s = {0x4A000100};
    s.insert(s.end(), prog.begin(), prog.end());
    // Read after the direct copy into code memory and before the MPG, so that any change seen
    // below comes from the MPG.
    u32 version = vu_jit_code_version();
    feed1(s);
    EXPECT_EQ(vu_code_dirty[1], 0);
    EXPECT_EQ(vu_jit_code_version(), version);
    for (u32 p = 0; p < VU1_PAIRS; p++) ASSERT_EQ(vu_decs[1][p].valid, 1) << p;
    // One word changed: exactly its pair.
    s[1 + 37] ^= 1;
    feed1(s);
    EXPECT_EQ(vu_code_dirty[1], 1);
    EXPECT_EQ(vu_jit_code_version(), version + 1);  // once for the whole MPG
    // Word 37 is at byte 0x800 + 148 = 2196, and dividing by the 8 bytes of a pair gives pair 274.
    // The other word of that pair is unchanged, but the pair is invalidated as a whole.
    u32 changed = (0x800 + 4 * 37) / 8;
    for (u32 p = 0; p < VU1_PAIRS; p++) ASSERT_EQ(vu_decs[1][p].valid, p == changed ? 0 : 1) << p;
    u32 w;
    std::memcpy(&w, vu1_code + 0x800 + 4 * 37, 4);
    EXPECT_EQ(w, prog[37] ^ 1);
}

TEST_F(VifTest, MpgWrapsAndInvalidatesAcrossTheEnd) {
    for (auto& row : vu_decs)
        for (auto& d : row) d.valid = 1;
    // VU0: 4 words at the last pair wrap to pair 0.
    vif_feed(&vif_units[0], std::vector<u32>{0x4A0201FF, 1, 2, 3, 4}.data(), 5);
    u32 w[2];
    // Pair 0x1FF is at byte 0xFF8, the last one in VU0. Words 1 and 2 go there, 3 and 4 go to pair
    // 0, and pair 1 must stay valid.
    std::memcpy(w, vu0_code + 0xFF8, 8);
    EXPECT_EQ(w[0], 1u);
    EXPECT_EQ(w[1], 2u);
    std::memcpy(w, vu0_code, 8);
    EXPECT_EQ(w[0], 3u);
    EXPECT_EQ(vu_code_dirty[0], 1);
    EXPECT_EQ(vu_decs[0][511].valid, 0);
    EXPECT_EQ(vu_decs[0][0].valid, 0);
    EXPECT_EQ(vu_decs[0][1].valid, 1);
    // A range longer than the memory touches every pair once.
    vu_code_written(1, 0x3FF8, 0x10000);
    // The MPG above went to VU0, so VU1's entries were still valid until this call cleared them.
    for (u32 p = 0; p < VU1_PAIRS; p++) ASSERT_EQ(vu_decs[1][p].valid, 0);
}

}  // namespace

// Scratchpad fills and copy: the bytes written, the untouched tails and the
// processor's share of the work.
#include "support/game/main/rw/ptank/ptank_fixture.h"

namespace {
constexpr u32 DST = 0x00C00000, SRC = 0x00D00000, VALUE = 0x00B00000;
constexpr u8 CANARY = 0xA5;
}  // namespace

// Records each memcpy the game code makes while still performing it, so a test can tell bytes
// staged through the scratchpad from bytes handed to memcpy. The pattern at VALUE runs from 0x10
// to 0x2F; no byte of it equals the canary, which written_len relies on.
class PTankScratchTest : public PTankFixture {
protected:
    std::vector<std::array<u32, 3>> copies;
    void SetUp() override {
        PTankFixture::SetUp();
        fake(addr_of::memcpy, [this](EeCtx* c) {
            copies.push_back({arg(c, 0), arg(c, 1), arg(c, 2)});
            libc::memcpy(c);
        }, "memcpy");
        for (u32 i = 0; i < 32; i++) st<u8>(c, VALUE + i, (u8)(0x10 + i));
    }
    // Fills whole words, so a length that is not a multiple of 4 is rounded up.
    void canary(u32 n) {
        for (u32 i = 0; i < n; i += 4) st<u32>(c, DST + i, 0xA5A5A5A5u);
    }
    // Bytes written at DST: the first that still holds the canary word.
    u32 written_len(u32 limit) {
        u32 n = 0;
        while (n < limit && ld<u8>(c, DST + n) != CANARY) n++;
        return n;
    }
};

TEST_F(PTankScratchTest, FillsWriteTheirPatternAndOnlyTheWholeUnits) {
    struct Case { u32 fn; u32 size; u32 period; u32 want; };
    // The last column is the size cut down to whole units: 40 bytes in 16-byte units leave 32. The
    // 256-bit fill repeats every 32 bytes but still writes 48, so half a pattern at the end is
    // allowed. 16400 is one scratchpad load of 16384 plus 16.
    const Case cases[] = {
        {addr_of::_rptankscrMemSet32, 0, 4, 0},           {addr_of::_rptankscrMemSet32, 20, 4, 20},
        {addr_of::_rptankscrMemSet32, 16400, 4, 16400},   {addr_of::_rptankscrMemSet64, 24, 8, 24},
        {addr_of::_rptankscrMemSet64, 40, 8, 40},         {addr_of::_rptankscrMemSet128, 40, 16, 32},
        {addr_of::_rptankscrMemSet128, 70000, 16, 70000}, {addr_of::_rptankscrMemSet256, 48, 32, 48},
        {addr_of::_rptankscrMemSet256, 16400, 32, 16400},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << k.fn << std::dec << " " << k.size);
        canary(k.size + 64);
        // The 32-bit fill takes the value itself, the wider ones the address of their pattern.
        u32 v = k.fn == addr_of::_rptankscrMemSet32 ? ld<u32>(c, VALUE) : VALUE;
        call(c, 0, k.fn, DST, k.size, v);
        EXPECT_EQ(written_len(k.size + 64), k.want);
        bool same = true;
        for (u32 i = 0; i < k.want && same; i++) same = ld<u8>(c, DST + i) == ld<u8>(c, VALUE + i % k.period);
        EXPECT_TRUE(same);
        // The scratchpad holds the pattern over its whole 16 KB.
        EXPECT_EQ(ld<u8>(c, 0x70003FFF), ld<u8>(c, VALUE + (0x3FFF % k.period)));
    }
    EXPECT_TRUE(copies.empty());
}

TEST_F(PTankScratchTest, CopyStagesQuadwordsAndCopiesTheRestByMemcpy) {
    // The odd multiplier gives each word a different value, so a block copied from the wrong
    // offset would show.
    for (u32 i = 0; i < 70016; i += 4) st<u32>(c, SRC + i, i * 2654435761u);
    for (u32 size : {0u, 40u, 16384u, 16400u, 70000u, 70008u}) {
        SCOPED_TRACE(size);
        canary(size + 64);
        copies.clear();
        call(c, 0, addr_of::_rptankscrMemCopy, DST, SRC, size);
        bool same = true;
        for (u32 i = 0; i < size && same; i += 4) same = ld<u32>(c, DST + i) == ld<u32>(c, SRC + i);
        EXPECT_TRUE(same);
        bool tail = true;  // nothing past the end
        for (u32 i = size; i < size + 64; i++) tail &= ld<u8>(c, DST + i) == CANARY;
        EXPECT_TRUE(tail);
        // For 40 bytes r is 8: 32 bytes go by quadwords and memcpy gets the last 8 at offset 32.
        // 70000 is 4375 quadwords and needs no memcpy.
        u32 r = size % 16;
        if (r == 0) {
            EXPECT_TRUE(copies.empty());
        } else {
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_EQ(copies[0], (std::array<u32, 3>{DST + size - r, SRC + size - r, r}));
        }
    }
}

TEST_F(PTankScratchTest, ANegativeSizeMovesNothing) {
    canary(64);
    call(c, 0, addr_of::_rptankscrMemSet32, DST, -16, 0x11111111u);
    call(c, 0, addr_of::_rptankscrMemCopy, DST, SRC, -16);
    EXPECT_EQ(written_len(64), 0u);
}

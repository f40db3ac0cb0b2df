#include <gtest/gtest.h>

#include <vector>

#include "support/game/common/save/save_fixture.h"

namespace {

constexpr u32 DATA = 0x1A40000, OUT = 0x1A50000, SWORK = 0x1A60000, SIMAGE = 0x1A70000;

class SaveSumTest : public SaveFixture {
protected:
    void data(u32 n) {
        for (u32 i = 0; i < n; i++) wr8(c, DATA + i, (u8)(i * 7 + (i >> 8) * 13 + 1));
    }
    void fill(u32 at, u32 n, u8 v) {
        for (u32 i = 0; i < n; i++) wr8(c, at + i, v);
    }
    s32 add(u32 n, u32 seed) { return run(SV.BIT_ADDSUM, {DATA, SWORK, SIMAGE, n, seed}); }
    s32 check(u32 n) { return run(SV.BIT_CHKSUM, {SIMAGE, SWORK, OUT, n}); }
    bool same(u32 a, u32 b, u32 n) {
        for (u32 i = 0; i < n; i++)
            if (rd8(c, a + i) != rd8(c, b + i)) return false;
        return true;
    }
    bool all(u32 at, u32 n, u8 v) {
        for (u32 i = 0; i < n; i++)
            if (rd8(c, at + i) != v) return false;
        return true;
    }
};

TEST_F(SaveSumTest, TheSaveImagesStreamAndBlocks) {
    constexpr u32 N = 0xF066, SEED = 0xBEEF;
    data(N);
    fill(SIMAGE, 0xF300, 0xEE);
    EXPECT_EQ(add(N, 0x5BEEF), 1);  // only the seed's low 16 bits count
    // The stream: seed, words under key seed + start + k x step, the sum.
    EXPECT_EQ(rd16(c, SWORK), SEED);
    u32 sum = 0;
    for (u32 k = 0; k < N / 2; k++) {
        u16 key = (u16)(SEED + KEY_START + k * KEY_STEP);
        ASSERT_EQ(rd16(c, SWORK + 2 + 2 * k), (u16)(rd16(c, DATA + 2 * k) ^ key)) << k;
        sum += rd8(c, SWORK + 2 + 2 * k) + rd8(c, SWORK + 3 + 2 * k);
    }
    EXPECT_EQ(rd16(c, SWORK + 2 + N), sum & 0xFFFF);
    // 242 blocks of 255 stream bytes and their sum; the last has 91 stream
    // bytes and 164 zeros; nothing past the image's 61,952 bytes.
    for (u32 k = 0; k < 242; k++) {
        u32 block = SIMAGE + 256 * k, n = k < 241 ? 255 : 91, s = 0;
        ASSERT_TRUE(same(block, SWORK + 255 * k, n)) << k;
        for (u32 b = 0; b < 255; b++) s += rd8(c, block + b);
        ASSERT_EQ(rd8(c, block + 255), s & 0xFF) << k;
    }
    EXPECT_TRUE(all(SIMAGE + 256 * 241 + 91, 164, 0));
    EXPECT_TRUE(all(SIMAGE + 0xF200, 0x100, 0xEE));
    EXPECT_EQ(check(N), 1);
    EXPECT_TRUE(same(OUT, DATA, N));
}

TEST_F(SaveSumTest, BlockCountsFollowTheStreamLength) {
    // 250 bytes make a stream of 254 (one block), 252 one of 256 (two).
    for (auto [n, blocks] : {std::pair<u32, u32>{250, 1}, {252, 2}}) {
        data(n);
        fill(SIMAGE, 0x300, 0xEE);
        add(n, 7);
        EXPECT_EQ(rd8(c, SIMAGE + 256 * blocks), 0xEEu) << n;
        EXPECT_NE(rd8(c, SIMAGE + 256 * blocks - 1), 0xEEu) << n;
        fill(OUT, n, 0);
        EXPECT_EQ(check(n), 1) << n;
        EXPECT_TRUE(same(OUT, DATA, n)) << n;
    }
}

TEST_F(SaveSumTest, AnyChangedByteFailsAndLeavesTheOutputAlone) {
    constexpr u32 N = 252;
    data(N);
    add(N, 0x1234);
    for (u32 at = 0; at < 512; at++) {
        u8 was = (u8)rd8(c, SIMAGE + at);
        wr8(c, SIMAGE + at, was ^ 0x10);
        fill(OUT, N, 0x5A);
        ASSERT_EQ(check(N), -1) << at;
        ASSERT_TRUE(all(OUT, N, 0x5A)) << at;
        wr8(c, SIMAGE + at, was);
    }
    // A change the block sum does not see (one byte up, the seed's byte
    // down) fails the stream's sum; the work holds the copied stream.
    wr8(c, SIMAGE + 5, rd8(c, SIMAGE + 5) + 1);
    wr8(c, SIMAGE, rd8(c, SIMAGE) - 1);
    fill(OUT, N, 0x5A);
    EXPECT_EQ(check(N), -1);
    EXPECT_TRUE(all(OUT, N, 0x5A));
    EXPECT_EQ(rd8(c, SWORK + 5), rd8(c, SIMAGE + 5));
}

// Zeros pass both sums, yet a blank image (a data file left zero-filled or
// never written) is damage; a single byte set fails a block's sum; an image
// that is nearly blank but whose sums hold (seed 1, zero data) is no blank
// one and unscrambles.
TEST_F(SaveSumTest, ABlankImageIsRefusedLikeADamagedOne) {
    constexpr u32 N = 0xF066;
    struct Case {
        const char* what;
        std::vector<std::pair<u32, u8>> set;  // image bytes set on the zeros
        s32 want;
    } cases[] = {{"all zeros", {}, -1},
                 {"the seed's byte", {{0, 0x01}}, -1},
                 {"a block's sum byte", {{256 * 100 + 255, 0x01}}, -1},
                 {"the last block's last stream byte", {{256 * 241 + 90, 0x80}}, -1},
                 {"seed 1 and its block's sum", {{0, 0x01}, {255, 0x01}}, 1}};
    for (const Case& k : cases) {
        fill(SIMAGE, 0xF200, 0);
        for (auto [at, v] : k.set) wr8(c, SIMAGE + at, v);
        fill(OUT, N, 0x5A);
        EXPECT_EQ(check(N), k.want) << k.what;
        if (k.want == -1) {
            EXPECT_TRUE(all(OUT, N, 0x5A)) << k.what;
        }
    }
    // Seed 1 over zero data: each word is its key.
    EXPECT_EQ(rd16(c, OUT), (u16)(1 + KEY_START));
    EXPECT_EQ(rd16(c, OUT + 2), (u16)(1 + KEY_START + KEY_STEP));
}

TEST_F(SaveSumTest, OtherSeedsScrambleOtherwiseAndUnscrambleAlike) {
    constexpr u32 N = 600;
    data(N);
    add(N, 0x0001);
    std::vector<u8> first(1024);
    for (u32 i = 0; i < 1024; i++) first[i] = (u8)rd8(c, SIMAGE + i);
    add(N, 0x7F7F);
    u32 differ = 0;
    for (u32 i = 2; i < N; i++) differ += first[i] != rd8(c, SIMAGE + i);
    EXPECT_GT(differ, N / 2);
    EXPECT_EQ(check(N), 1);
    EXPECT_TRUE(same(OUT, DATA, N));
}

}  // namespace

// The AI's random range, percent test and the two insertion sorts: the
// values drawn, the number of draws, the order of equal keys.
#include <cstdint>

#include "support/game/sento/sento_fixture.h"

namespace {

class AiRandomTest : public SentoFixture {};

TEST_F(AiRandomTest, RandDrawsOnlyForARange) {
    // A high equal to or below low returns low itself, so 7 with 3 gives 7, and no draw is
    // scripted for either call.
    script_draws({});
    EXPECT_EQ(run(S.BLGF_Rand, {5, 5}), 5);
    EXPECT_EQ(run(S.BLGF_Rand, {7, 3}), 7);
    // The state's lowest bit is dropped before the modulo.
    struct { u32 state; s32 low, high, want; } cases[] = {
        {200, 0, 99, 0}, {201, 0, 99, 0}, {202, 0, 99, 1}, {rand_draw(3), 10, 20, 13},
        {0xFFFFFFFF, -5, 5, -5 + (s32)(0x7FFFFFFFu % 11)},
        // The whole signed range: the span wraps to 0 and the draw is added as it is.
        {rand_draw(5), INT32_MIN, INT32_MAX, INT32_MIN + 5},
    };
    // State 202 halves to 101, which modulo the span of 100 leaves 1. State 0xFFFFFFFF halves to
    // 0x7FFFFFFF, which leaves 1 modulo 11, so low -5 gives -4.
    for (auto& k : cases) {
        script_draws({k.state});
        EXPECT_EQ(run(S.BLGF_Rand, {(u32)k.low, (u32)k.high}), k.want) << k.state;
    }
}

TEST_F(AiRandomTest, PercentTestWindowsAndDraws) {
    // The first draw places the start of a window of hits values, wrapping at range, and the
    // second must fall inside it. Zero hits, or a range of 1 or less, is decided without a draw;
    // negative hits still take both draws and fail.
    struct { s32 range, hits; std::initializer_list<u32> draws; s32 want; } cases[] = {
        {100, 0, {}, 0}, {1, 50, {}, 1}, {0, 5, {}, 1},
        {100, 100, {rand_draw(40), rand_draw(39)}, 1}, {100, 250, {rand_draw(99), rand_draw(0)}, 1},
        {100, -5, {rand_draw(0), rand_draw(0)}, 0},
        // range 10, 3 hits from 8: the window is 8, 9, 0.
        {10, 3, {rand_draw(8), rand_draw(0)}, 1}, {10, 3, {rand_draw(8), rand_draw(1)}, 0},
        {10, 3, {rand_draw(8), rand_draw(9)}, 1}, {10, 3, {rand_draw(8), rand_draw(7)}, 0},
        {10, 3, {rand_draw(2), rand_draw(4)}, 1}, {10, 3, {rand_draw(2), rand_draw(5)}, 0},
        {10, 3, {rand_draw(2), rand_draw(1)}, 0},
    };
    for (auto& k : cases) {
        // Draws left by a failed case must not feed the next one.
        scripted.clear();
        script_draws(k.draws);
        EXPECT_EQ(run(S.BLGF_PercentTest, {(u32)k.range, (u32)k.hits}), k.want) << k.range << " " << k.hits;
        // A leftover here means the test took fewer draws than the case lists.
        EXPECT_TRUE(scripted.empty());
    }
}

TEST_F(AiRandomTest, SortsReverseEqualKeys) {
    u32 keys = scratch(16), vals = scratch(16);
    // The sorts work in place, so keys and values are written afresh before each run.
    auto put8 = [&] { wr8(c, keys, 3), wr8(c, keys + 1, 5), wr8(c, keys + 2, 3); wr8(c, vals, 'a'), wr8(c, vals + 1, 'b'), wr8(c, vals + 2, 'c'); };
    put8();
    // Order 0 sorts descending: b with key 5 leads, and the two 3s come out as c, a, the reverse
    // of how they went in.
    run(S.BLGF_InsSortS8, {keys, vals, 3, 0});
    EXPECT_EQ((std::vector<u32>{rd8(c, keys), rd8(c, keys + 1), rd8(c, keys + 2)}), (std::vector<u32>{5, 3, 3}));
    EXPECT_EQ((std::string{(char)rd8(c, vals), (char)rd8(c, vals + 1), (char)rd8(c, vals + 2)}), "bca");
    put8();
    run(S.BLGF_InsSortS8, {keys, vals, 3, 1});
    EXPECT_EQ((std::string{(char)rd8(c, vals), (char)rd8(c, vals + 1), (char)rd8(c, vals + 2)}), "cab");
    // Signed keys, 32-bit values.
    s32 k32[] = {-1, 7, -1, 0x7FFFFFFF};
    for (u32 i = 0; i < 4; i++) wr32(c, keys + 4 * i, (u32)k32[i]), wr32(c, vals + 4 * i, 100 + i);
    // Ascending, both -1 keys come first, which an unsigned compare would put last; their values
    // 100 and 102 swap places.
    run(S.BLGF_InsSortS32, {keys, vals, 4, 1});
    std::vector<u32> got;
    for (u32 i = 0; i < 4; i++) got.push_back(rd32(c, vals + 4 * i));
    EXPECT_EQ(got, (std::vector<u32>{102, 100, 101, 103}));
    // Any order but 1 sorts descending.
    for (u32 i = 0; i < 4; i++) wr32(c, keys + 4 * i, (u32)k32[i]), wr32(c, vals + 4 * i, 100 + i);
    run(S.BLGF_InsSortS32, {keys, vals, 4, 7});
    got.clear();
    for (u32 i = 0; i < 4; i++) got.push_back(rd32(c, vals + 4 * i));
    EXPECT_EQ(got, (std::vector<u32>{103, 101, 102, 100}));
}

TEST_F(AiRandomTest, ByteSortTakesTheCountsLowByteSigned) {
    u32 keys = scratch(4), vals = scratch(4);
    // As signed bytes these counts are 0, 1, -1, -128 and 0, too few to sort. The keys 1, 2 would
    // swap in descending order, so finding them unmoved shows that nothing ran.
    for (u32 count : {0u, 1u, 0xFFu, 0x80u, 0x100u}) {
        wr8(c, keys, 1), wr8(c, keys + 1, 2), wr8(c, vals, 'x'), wr8(c, vals + 1, 'y');
        run(S.BLGF_InsSortS8, {keys, vals, count, 0});
        EXPECT_EQ(rd8(c, keys), 1u) << count;
        EXPECT_EQ(rd8(c, vals + 1), (u32)'y') << count;
    }
    // The keys are still 1, 2 from the last pass of the loop, so this descending sort has to swap
    // them.
    run(S.BLGF_InsSortS8, {keys, vals, 0x102, 0});  // reads as 2
    EXPECT_EQ(rd8(c, keys), 2u);
}

}  // namespace

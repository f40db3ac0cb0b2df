// The palette quantiser: no images, fewer leaves than entries (in
// interleaved-bit order), one entry, depths 0 and 8, box splitting, and
// the paths where a node cannot be had.
#include <algorithm>
#include <array>
#include <random>

#include "support/game/main/rw/rw_fixture.h"
#include "game/main/rw/raster/rwraster.h"

namespace {

using S = RwPalQuantStats;
using Rgba = std::array<u8, 4>;

class RwPalQuantTest : public RwEngineFixture {
protected:
    static constexpr u32 Q = 0x00A40000, PAL = 0x00A50000, IMG = 0x00A51000, PIX = 0x00A52000;
    void SetUp() override {
        RwEngineFixture::SetUp();
        open_frames();
    }
    void depth(s32 d) { call(c, 0, RwPalQuantSetMaxDepth, (u32)d); }
    void init() { ASSERT_EQ(call<u32>(c, 0, RwPalQuantInit, Q), 1u); }
    // A 32-bit image of the colours, one row.
    void add(const std::vector<Rgba>& cols, float w = 1.0f) {
        put_words(IMG, {0, (u32)cols.size(), 1, 32, 4 * (u32)cols.size(), PIX, 0});
        for (size_t i = 0; i < cols.size(); i++)
            for (u32 ch = 0; ch < 4; ch++) wr8(c, PIX + 4 * (u32)i + ch, cols[i][ch]);
        call(c, 0, RwPalQuantAddImage, Q, IMG, w);
    }
    s32 resolve(s32 n) {
        for (u32 i = 0; i < 256; i++) wr32(c, PAL + 4 * i, 0xDDDDDDDDu);
        return call<s32>(c, 0, RwPalQuantResolvePalette, PAL, n, Q);
    }
    Rgba entry(u32 i) { return {(u8)rd8(c, PAL + 4 * i), (u8)rd8(c, PAL + 4 * i + 1), (u8)rd8(c, PAL + 4 * i + 2), (u8)rd8(c, PAL + 4 * i + 3)}; }
    u64 code(Rgba col, u32 d) {
        u64 v = 0;
        for (u32 k = 0; k < d; k++)
            for (u32 ch = 0; ch < 4; ch++) v |= (u64)(col[ch] >> (7 - k) & 1) << (4 * k + 3 - ch);
        return v;
    }
    u32 index_of(Rgba col, u32 d = 8) {
        return call<u32>(c, 0, _rwPalQuantLeafIndex, RwPalQuant::root.get(c, Q), code(col, d), (s32)d);
    }
    // Interleaved bits, highest first: the order leaves are numbered in.
    static u64 key(Rgba col) {
        u64 v = 0;
        for (int k = 7; k >= 0; k--)
            for (int ch = 0; ch < 4; ch++) v = v << 1 | (u64)(col[(size_t)ch] >> k & 1);
        return v;
    }
};

TEST_F(RwPalQuantTest, NoImagesGiveNoColours) {
    init();
    EXPECT_EQ(resolve(16), 0);
    for (u32 i = 0; i < 16; i++) EXPECT_EQ(entry(i), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(rd32(c, PAL + 64), 0xDDDDDDDDu);
}

TEST_F(RwPalQuantTest, FewerLeavesThanEntriesInInterleavedBitOrder) {
    init();
    std::vector<Rgba> cols = {{200, 10, 30, 255}, {0, 255, 0, 0}, {17, 18, 19, 20}, {200, 10, 30, 255}, {128, 0, 0, 1}};
    add(cols);
    EXPECT_EQ(resolve(16), 4);
    std::vector<Rgba> distinct = {cols[0], cols[1], cols[2], cols[4]};
    std::sort(distinct.begin(), distinct.end(), [](Rgba a, Rgba b) { return key(a) < key(b); });
    for (u32 i = 0; i < 4; i++) {
        EXPECT_EQ(entry(i), distinct[i]) << i;
        EXPECT_EQ(index_of(distinct[i]), i);
    }
    for (u32 i = 4; i < 16; i++) EXPECT_EQ(entry(i), (Rgba{0, 0, 0, 0}));
}

TEST_F(RwPalQuantTest, OneEntryIsTheWeightedMean) {
    init();
    add({{10, 20, 30, 40}, {30, 40, 50, 60}});
    add({{100, 0, 0, 0}}, 2.0f);
    EXPECT_EQ(resolve(1), 1);
    // (10 + 30 + 200) / 4 = 60, (20 + 40) / 4 = 15, (30 + 50) / 4 = 20, (40 + 60) / 4 = 25.
    EXPECT_EQ(entry(0), (Rgba{60, 15, 20, 25}));
    for (Rgba col : {Rgba{10, 20, 30, 40}, Rgba{30, 40, 50, 60}, Rgba{100, 0, 0, 0}}) EXPECT_EQ(index_of(col), 0u);
}

TEST_F(RwPalQuantTest, DepthZeroAndDepthsAboveEight) {
    depth(0);
    init();
    add({{10, 20, 30, 40}, {30, 40, 50, 60}});
    EXPECT_EQ(resolve(16), 1);
    EXPECT_EQ(entry(0), (Rgba{20, 30, 40, 50}));
    EXPECT_EQ(call<u32>(c, 0, _rwPalQuantLeafIndex, RwPalQuant::root.get(c, Q), 0ull, 0), 0u);
    // Depth 9 is taken as 8: colours one unit apart still get leaves of their own.
    depth(9);
    init();
    add({{1, 1, 1, 1}, {2, 2, 2, 2}});
    EXPECT_EQ(resolve(16), 2);
    EXPECT_EQ(entry(0), (Rgba{1, 1, 1, 1}));
    EXPECT_EQ(entry(1), (Rgba{2, 2, 2, 2}));
    // and the match gives each its own index too.
    for (u32 i = 0; i < 2; i++) wr8(c, PIX + 0x100 + i, 0xEE);
    call(c, 0, RwPalQuantMatchImage, PIX + 0x100, 2, 8, 0, Q, IMG);
    EXPECT_EQ(rd8(c, PIX + 0x100), 0u);
    EXPECT_EQ(rd8(c, PIX + 0x101), 1u);
}

TEST_F(RwPalQuantTest, BoxesSplitUntilThereAreEnough) {
    init();
    std::mt19937 rng(5);
    std::vector<Rgba> cols;
    for (int i = 0; i < 40; i++) cols.push_back({(u8)rng(), (u8)rng(), (u8)rng(), (u8)(rng() & 0x80 ? 255 : 0)});
    add(cols);
    EXPECT_EQ(resolve(6), 6);
    float total = 0;
    for (u32 i = 0; i < 6; i++) total += ld<float>(c, Q + RwPalQuant::stats + 28 * i);
    EXPECT_EQ(total, 40.0f);
    // Each colour's index names the box that holds it.
    for (Rgba col : cols) {
        u32 i = index_of(col);
        ASSERT_LT(i, 6u);
        u32 box = Q + RwPalQuant::boxes + 32 * i;
        for (u32 ch = 0; ch < 4; ch++) {
            EXPECT_GE((s32)col[ch], ld<s32>(c, box + 4 * ch));
            EXPECT_LT((s32)col[ch], ld<s32>(c, box + 16 + 4 * ch));
        }
    }
    // A box one unit wide in every channel is never split.
    u32 one = SCRATCH, nb = SCRATCH + 0x40, st = SCRATCH + 0x80;
    put_words(one, {5, 5, 5, 5, 6, 6, 6, 6});
    put_words(st, {float_bits(3.0f), 0, 0, 0, 0, float_bits(100.0f), 0});
    EXPECT_EQ(call<u32>(c, 0, _rwPalQuantBoxSplit, RwPalQuant::root.get(c, Q), st, one, nb), 0u);
    EXPECT_EQ(ld<s32>(c, one + 16), 6);
}

// Colours of weight 0 leave every box with error 0: the splitting stops
// with one box, the later entries stay clear and the result is still N.
TEST_F(RwPalQuantTest, SplittingStopsEarlyWhenNoBoxHasError) {
    init();
    add({{7, 7, 7, 7}, {90, 9, 9, 9}, {200, 1, 2, 3}}, 0.0f);
    EXPECT_EQ(resolve(2), 2);
    EXPECT_EQ(entry(0), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(entry(1), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(rd32(c, PAL + 8), 0xDDDDDDDDu);
    EXPECT_EQ(ld<float>(c, Q + RwPalQuant::errors), 0.0f);
}

TEST_F(RwPalQuantTest, NodesThatCannotBeHad) {
    // No node list: Init reports it.
    alloc_budget = 0;
    EXPECT_EQ(call<u32>(c, 0, RwPalQuantInit, Q), 0u);
    alloc_budget = -1;
    // No root.
    fake(SLOT_ALLOC, [](EeCtx* c) { ret(c, 0u); });
    EXPECT_EQ(call<u32>(c, 0, RwPalQuantInit, Q), 0u);
    open_frames();
    init();
    // Nodes for the first colour only: the second is dropped, not added to a missing node.
    slot_budget = 8;
    add({{10, 10, 10, 10}, {250, 250, 250, 250}});
    slot_budget = -1;
    EXPECT_EQ(resolve(16), 1);
    EXPECT_EQ(entry(0), (Rgba{10, 10, 10, 10}));
    EXPECT_EQ(index_of({250, 250, 250, 250}), 0u);  // a missing node on the path
}

}  // namespace

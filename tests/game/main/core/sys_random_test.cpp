// RND_: the game's random numbers, with the vectors of the module's description.
#include <cstdlib>

#include "game/main/core/sys_random.h"
#include "runtime/ee/prof.h"
#include "support/game/game_fixture.h"

void RND_Godo0(EeCtx* c);
void RND_Godo(EeCtx* c);
void RND_M(EeCtx* c);
void RND_Get(EeCtx* c);
void RND_Randomize(EeCtx* c);
void RND_GetBuf(EeCtx* c);

class RandomTest : public GameFixture {
protected:
    static constexpr u32 SEED = 0x437DD0, INDEX = 0x437E0C, TABLE = 0x437E10, MUL = 0x3B3930;
    u32 table(u32 i) { return rd32(c, TABLE + 4 * i); }
};

TEST_F(RandomTest, ChannelZeroFromZero) {
    EXPECT_EQ(call<u32>(c, 0, addr_of::RND_Godo0), 1u);  // RND_Godo0 through its guest address
    EXPECT_EQ(call<u32>(c, 0, RND_Godo0), 69070u);
    EXPECT_EQ(call<u32>(c, 0, RND_Godo0), 475628535u);
    EXPECT_EQ(rd32(c, SEED), 475628535u);
    EXPECT_EQ(c->r[R_V0].d[0], 475628535u);
    wr32(c, SEED, 0xFFFFFFFF);
    EXPECT_EQ(call<u32>(c, 0, RND_Godo0), 0xFFFFFFFFu * 69069u + 1);  // wraps
    EXPECT_EQ(c->r[R_V0].d[0], sext32(0xFFFFFFFFu * 69069u + 1));
}

TEST_F(RandomTest, ChannelsUseTheirMultipliers) {
    put_words(MUL, {69069, 3, 5, 7, 11, 13, 17, 19});
    wr32(c, SEED + 4 * 14, 10);
    wr32(c, SEED + 4 * 9, 2);
    EXPECT_EQ(call<u32>(c, 0, RND_Get, 14), 10u * 17 + 1);  // multiplier entry 14 & 7 = 6
    EXPECT_EQ(call<u32>(c, 0, RND_Godo, 9), 2u * 3 + 1);
    wr32(c, SEED, 0);
    EXPECT_EQ(call<u32>(c, 0, RND_Godo, 0), 1u);  // channel 0 is RND_Godo0's word
    EXPECT_EQ(call<u32>(c, 0, RND_Godo0), 69070u);
}

TEST_F(RandomTest, RandomizeSeedsTheTableAndTheChannels) {
    call(c, 0, RND_Randomize, 0x12345678u);
    EXPECT_EQ(rd32(c, INDEX), 15u);
    for (u32 n = 0; n < 15; n++) EXPECT_EQ(rd32(c, SEED + 4 * n), table(n + 1)) << n;

    // The table's first seventeen words come from the seed's 32-step words;
    // recompute word 0 and the derived words to check the build and the pass.
    u32 s = 0x12345678u, w[17];
    for (u32 i = 0; i < 17; i++) {
        w[i] = 0;
        for (int k = 0; k < 32; k++) s = s * 1566083941u + 1, w[i] = (w[i] << 1) | (s >> 31);
    }
    u32 m[521];
    for (u32 i = 0; i < 16; i++) m[i] = w[i];
    m[16] = (w[16] & 0xFF800000u) | ((w[15] & 0x007FFFFFu) ^ (w[0] >> 9));
    for (u32 j = 17; j < 521; j++) m[j] = m[j - 1] ^ (m[j - 17] << 23) ^ (m[j - 16] >> 9);
    for (u32 i = 0; i < 32; i++) m[i] ^= m[i + 489];
    for (u32 i = 32; i < 521; i++) m[i] ^= m[i - 32];
    for (u32 i = 0; i < 521; i++) ASSERT_EQ(table(i), m[i]) << i;
}

TEST_F(RandomTest, TableGeneratorRefillsAfterItsLastWord) {
    call(c, 0, RND_Randomize, 99u);
    u32 last = table(520), first_before = table(0), lagged = table(489);
    for (int i = 1; i < 505; i++) call(c, 0, RND_M);
    EXPECT_EQ(call<u32>(c, 0, RND_M), last);  // the 505th call
    EXPECT_EQ(rd32(c, INDEX), 520u);
    u32 next = call<u32>(c, 0, RND_M);       // the 506th refills
    EXPECT_EQ(rd32(c, INDEX), 0u);
    EXPECT_EQ(next, table(0));
    EXPECT_EQ(next, first_before ^ lagged);
}

TEST_F(RandomTest, GetChoosesTheGeneratorAndGetBufTheBlock) {
    call(c, 0, RND_Randomize, 7u);
    u32 idx = rd32(c, INDEX);
    call(c, 0, RND_Get, 15);
    call(c, 0, RND_Get, 1000);
    EXPECT_EQ(rd32(c, INDEX), idx + 2);  // both took the table generator
    EXPECT_EQ(call<u32>(c, 0, RND_GetBuf, 0x300000), 2148u);
    EXPECT_EQ(rd32(c, 0x300000), 0x437DD0u);
    rt_fill_guest(0x437DD0, 0xFF, 2148);
    EXPECT_EQ(call<u32>(c, 0, RND_GetBuf, 0x300000), 2148u);
}

static u32 trace_vblank = 0;
static u32 trace_clock() { return trace_vblank; }

// Draws run in place trace as the calls do: with tracing on, the histogram
// counts each of them as a run of RND_Godo0, and the seed steps as the
// calls step it. Its own process: the histogram's switch is read once.
using RandomDeathTest = RandomTest;
TEST_F(RandomDeathTest, DrawsInPlaceAreTracedAsCalls) {
    auto body = [&] {
        setenv("QORVEL_TRACE_COUNT", "100,200", 1);
        perf_vblank_clock = trace_clock;
        trace_vblank = 100;
        rt_trace_on = 1;
        wr32(c, SEED, 0);
        RndGodo0Run draws(c, 0x123450);
        u32 first = draws.next();
        u32 second = draws.next();
        u32 third = call<u32>(c, 0, RND_Godo0);
        if (first != 1u || second != 69070u || third != 475628535u) std::_Exit(1);
        trace_vblank = 200;
        rt_enter(c, 0x480000);  // prints the histogram
        std::fflush(stderr);
        std::_Exit(0);
    };
    EXPECT_EXIT(body(), ::testing::ExitedWithCode(0), "\\[count\\] 0010DF40         3 RND_Godo0\n");
}

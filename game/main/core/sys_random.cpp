// RND_: the game's random numbers. Fifteen linear congruential channels
// (channel 0 is the one the game's modules draw from) and a lagged-XOR
// table generator of 521 words (lags 521 and 32) that seeds them, all in
// one state block. Arithmetic is on u32 words, wrapping; shifts are logical.
//
// Only RND_Godo0's guest address is known; the other functions are called
// directly and are not in the function table.
#include "game/main/core/sys_random.h"

// RND_State, 2148 bytes at 0x437DD0.
constexpr u32 RND_State = 0x437DD0;
constexpr u32 RND_StateSize = 2148;
constexpr Global<u32> godoSeed{RND_GODO0_SEED};  // [15] the channels' states
constexpr Global<u32> mIndex{0x437E0C};    // index in mTable of the word returned last
constexpr Global<u32> mTable{0x437E10};    // [521]
constexpr Global<u32> RND_GodoMul{0x3B3930};  // [8] channel n's multiplier is entry n & 7

constexpr u32 M_WORDS = 521;

void RND_Godo(EeCtx* c);
void RND_M(EeCtx* c);
void RND_MRefill(EeCtx* c);

// RND_Godo0() -> the next value of channel 0.
GAME_FUNC(RND_Godo0, 0x10DF40, SIZE_UNKNOWN) { rnd_godo0_body(c); }

// RND_Godo(n) -> the next value of channel n (0..14).
void RND_Godo(EeCtx* c) {
    s32 n = arg<s32>(c, 0);
    u32 s = godoSeed.get(c, (u32)n) * RND_GodoMul.get(c, (u32)n & 7) + 1;
    godoSeed.set(c, (u32)n, s);
    ret(c, s);
}

// One pass of the lagged XOR over the whole table.
void RND_MRefill(EeCtx* c) {
    for (u32 i = 0; i < 32; i++) {
        mTable.set(c, i, mTable.get(c, i) ^ mTable.get(c, i + 489));
        preempt(c);
    }
    for (u32 i = 32; i < M_WORDS; i++) {
        mTable.set(c, i, mTable.get(c, i) ^ mTable.get(c, i - 32));
        preempt(c);
    }
}

// RND_M() -> the next word of the table generator.
void RND_M(EeCtx* c) {
    u32 i = mIndex.get(c) + 1;
    mIndex.set(c, i);
    if (i > 520) {
        call(c, 0, RND_MRefill);
        mIndex.set(c, 0);
    }
    ret(c, mTable.get(c, mIndex.get(c)));
}

// RND_Get(n) -> channel n for n below 15 (as a signed number), else the
// table generator.
void RND_Get(EeCtx* c) {
    s32 n = arg<s32>(c, 0);
    if (n < 15) ret(c, call<u32>(c, 0, RND_Godo, n));
    else ret(c, call<u32>(c, 0, RND_M));
}

// RND_Randomize(seed): reseeds the table and all fifteen channels.
void RND_Randomize(EeCtx* c) {
    u32 s = arg(c, 0);
    for (u32 w = 0; w < 17; w++) {
        u32 word = 0;
        for (int k = 0; k < 32; k++) {
            s = s * 1566083941u + 1;
            word = (word << 1) | (s >> 31);
        }
        mTable.set(c, w, word);
        preempt(c);
    }
    mTable.set(c, 16, (mTable.get(c, 16) & 0xFF800000u) | ((mTable.get(c, 15) & 0x007FFFFFu) ^ (mTable.get(c, 0) >> 9)));
    for (u32 j = 17; j < M_WORDS; j++) {
        mTable.set(c, j, mTable.get(c, j - 1) ^ (mTable.get(c, j - 17) << 23) ^ (mTable.get(c, j - 16) >> 9));
        preempt(c);
    }
    call(c, 0, RND_MRefill);
    mIndex.set(c, 0);
    for (u32 n = 0; n < 15; n++) {
        godoSeed.set(c, n, call<u32>(c, 0, RND_M));
        preempt(c);
    }
}

// RND_GetBuf(address of a u32) -> 2148; stores the state block's address.
void RND_GetBuf(EeCtx* c) {
    u32 out = arg(c, 0);
    st<u32>(c, out, RND_State);
    ret(c, RND_StateSize);
}

// RND_: the game's random numbers (fifteen linear congruential channels and
// the lagged-XOR table that seeds them).
#pragma once
#include "game/guest.h"

void RND_Godo0(EeCtx* c);      // () -> the next value of channel 0
void RND_Godo(EeCtx* c);       // (channel) -> its next value
void RND_M(EeCtx* c);          // () -> the next table word
void RND_MRefill(EeCtx* c);
void RND_Get(EeCtx* c);
void RND_Randomize(EeCtx* c);  // (seed)
void RND_GetBuf(EeCtx* c);

constexpr u32 RND_GODO0_SEED = 0x437DD0;  // channel 0's state word

// RND_Godo0's body from the value of channel 0's state word, shared by its
// registered function and the callers that run it in place: channel 0
// stepped, its new value stored, put in v0 and returned.
[[gnu::always_inline]] inline u32 rnd_godo0_step(EeCtx* c, u32 seed) {
    enter(c, addr_of::RND_Godo0);
    u32 s = seed * 69069u + 1;
    st<u32>(c, RND_GODO0_SEED, s);
    ret(c, s);
    return s;
}
// The body as the call runs it: the state word read first.
[[gnu::always_inline]] inline u32 rnd_godo0_body(EeCtx* c) { return rnd_godo0_step(c, ld<u32>(c, RND_GODO0_SEED)); }

// Draws of channel 0 one after another by a caller that runs no other guest
// code between them (a shuffle's loop). While the function table's
// RND_Godo0 is the game's own, each draw is its body in place, with ra as
// the call leaves it; otherwise (a replaced entry) every draw is the call
// by address. Nothing but the draws writes the state word during the run,
// so each draw starts from the value the last one stored, kept in a
// register instead of read back.
class RndGodo0Run {
public:
    RndGodo0Run(EeCtx* c, u32 from) : c_(c), from_(from), own_(rt_holds(addr_of::RND_Godo0, RND_Godo0)) {
        if (own_) seed_ = ld<u32>(c, RND_GODO0_SEED);
    }
    u32 next() {
        if (__builtin_expect(own_, 1)) {
            seed_ = run_in_place<u32>(c_, from_, [&]() __attribute__((always_inline)) { return rnd_godo0_step(c_, seed_); });
            return seed_;
        }
        return call<u32>(c_, from_, addr_of::RND_Godo0);
    }

private:
    EeCtx* c_;
    u32 from_;
    bool own_;
    u32 seed_ = 0;
};
